/*
 * Checks the catalogue that turns a column kind and a sub-index into a group caption, a header, a
 * field name and a natural sort direction. General rules are run over all kinds in a loop, and
 * tables of examples cover the kinds that build their field or caption in their own way. Average
 * periods, mode names and the test for existing fields come in through a context, so most tests
 * share one with fixed values. The last test passes a catalogue row in directly and follows it as
 * far as the formatted cell.
 */
#include "app/columns/ListColumns.h"

#include <gtest/gtest.h>

#include <set>

#include "app/columns/ColumnCellFormat.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Gives every period a distinct number, so a caption shows which entry was used.
TColumnContext TestContext() {
  TColumnContext ctx;
  ctx.AvPeriods = {{{5, 25, 75}, {13, 26, 52}, {9, 24, 60}}};
  ctx.Av4Kind = {1, 2, 0};
  // One entry each for day, week and month. The captions expected below read 1 as DEMA, 2 as TEMA
  // and 0 as EMA.
  ctx.Av4SigKind = {3, 0, 2};
  for (int i = 0; i < 34; ++i) ctx.ModeNames << QStringLiteral("モード%1設定").arg(i);
  // The pair texts are made from the periods, so this has to come after AvPeriods is set.
  ctx.PairTexts = ColumnPairTexts(ctx.AvPeriods);
  return ctx;
}

// Counts the parts between commas, so a mode name with a comma in it would count as two.
int SubCount(int kind, const TColumnContext& ctx) { return int(ColumnSubList(kind, ctx).split(',').size()); }

// These kinds are left out of the suffix check because their fields are not one base name with D,
// W or M added.
bool NoSuffixKind(int kind) { return std::set<int>{0, 3, 4, 67, 73, 81, 82}.count(kind) > 0; }

// Every kind against the rules that hold for the whole catalogue: a group
// and a header for every sub-index of its list, a direction 0..2, the bar
// style suffixes of the field and the caption completed by the caption mode.
TEST(ListColumns, EveryKindFollowsTheCatalogueRules) {
  const TColumnContext ctx = TestContext();
  for (int kind = 0; kind < ColumnKindCount; ++kind) {
    SCOPED_TRACE(kind);
    // The list itself says how many sub-indexes a kind has, so a longer list is covered without
    // changing the test.
    const int subs = SubCount(kind, ctx);
    for (int sub = 0; sub < subs; ++sub) {
      const TGetColumn c = GetColumn(kind, sub, ctx);
      EXPECT_FALSE(c.GroupCap.isEmpty());
      EXPECT_FALSE(c.HeaderCap.isEmpty()) << sub;
      EXPECT_GE(c.NatDir, 0);
      EXPECT_LE(c.NatDir, 2);
      EXPECT_FALSE(c.FieldName.isEmpty()) << sub;
    }
    const QString daily = GetColumn(kind, 0, ctx).FieldName;
    // An asterisk marks a computed column, which has no field name that could carry a suffix.
    if (daily == QStringLiteral("*") || NoSuffixKind(kind)) continue;
    // This kind has no daily figure: its sub-indexes start at the week, so 0 gives W and 1 gives
    // M.
    if (kind == 91) {
      EXPECT_EQ(daily, QStringLiteral("SbHW"));
      EXPECT_EQ(GetColumn(kind, 1, ctx).FieldName, QStringLiteral("SbHM"));
      continue;
    }
    // The last letter is cut off next, so the test stops here if it is not the daily suffix.
    ASSERT_TRUE(daily.endsWith('D')) << daily.toStdString();
    const QString base = daily.chopped(1);
    EXPECT_EQ(GetColumn(kind, 1, ctx).FieldName, base + 'W');
    EXPECT_EQ(GetColumn(kind, 2, ctx).FieldName, base + 'M');
    // Sub-index 3 is past day, week and month, and the bare base name is the expected answer, not
    // an empty one.
    EXPECT_EQ(GetColumn(kind, 3, ctx).FieldName, base) << "higher sub-indexes have no suffix";
    switch (ColumnCaptionMode(kind)) {
      case TCaptionMode::Style:
        EXPECT_TRUE(GetColumn(kind, 1, ctx).HeaderCap.endsWith(CRLF + QStringLiteral("(週足)")));
        break;
      case TCaptionMode::Second:
        // Kinds 154 to 157 name the kind of average in their captions and are checked by example
        // in HeaderCaptions.
        if (kind < 154 || kind > 157) {
          EXPECT_TRUE(GetColumn(kind, 2, ctx).HeaderCap.endsWith(QStringLiteral(" (月)")) ||
                      GetColumn(kind, 2, ctx).HeaderCap.endsWith(QStringLiteral("(月)")));
          EXPECT_TRUE(GetColumn(kind, 2, ctx).HeaderCap.contains(CRLF));
        }
        break;
      case TCaptionMode::Change:
        if (kind != 155) EXPECT_TRUE(GetColumn(kind, 0, ctx).HeaderCap.endsWith(CRLF + QStringLiteral("前比 (日)")));
        break;
      case TCaptionMode::None:
        break;
    }
  }
}

TEST(ListColumns, FieldsWithoutStyleSuffixAndOwnFields) {
  const TColumnContext ctx = TestContext();
  // Kind 3 shows how a sub-index can hold two things: three figures for each of three periods, so
  // 8 is 3 x 2 + 2 and gives the monthly field with the digit 2.
  struct TCase {
    const char* Name;
    int Kind, Sub;
    const char* Field;
  } cases[] = {
      {"basic price", 0, 0, "Ed"},
      {"basic unit", 0, 10, "TanG"},
      {"basic settlement computed", 0, 11, "*"},
      {"volume analysis", 3, 0, "ZDkD0"},
      {"turnover monthly", 3, 8, "ZDkM2"},
      {"marks computed", 4, 5, "*"},
      {"divergence computed", 67, 8, "*"},
      {"price change daily", 1, 0, "ZenD"},
      {"slope weekly", 11, 1, "SeA_W"},
      {"margin ratio monthly", 91, 1, "SbHM"},
  };
  for (const TCase& c : cases) EXPECT_EQ(GetColumn(c.Kind, c.Sub, ctx).FieldName, QString::fromUtf8(c.Field)) << c.Name;
}

TEST(ListColumns, MissingFieldOfTheOpenMasterGivesAnEmptyName) {
  TColumnContext ctx = TestContext();
  ctx.HasField = [](const QString& name) { return name == QStringLiteral("ZenD"); };
  EXPECT_EQ(GetColumn(1, 0, ctx).FieldName, QStringLiteral("ZenD"));
  // The weekly field is missing from this master, so its name comes back empty, while the natural
  // direction below stays 2.
  EXPECT_TRUE(GetColumn(1, 1, ctx).FieldName.isEmpty());
  EXPECT_EQ(GetColumn(5, 0, ctx).FieldName, QStringLiteral("*")) << "computed kinds read no field";
  EXPECT_EQ(GetColumn(1, 1, ctx).NatDir, 2);
}

TEST(ListColumns, HeaderCaptions) {
  const TColumnContext ctx = TestContext();
  // Average captions take their number from the periods in the context: kind 59 with sub-index 1
  // is the second weekly period of 13, 26 and 52, hence 26週平均.
  struct TCase {
    const char* Name;
    int Kind, Sub;
    QString Header;
  } cases[] = {
      {"style mode", 10, 0, QStringLiteral("線形回帰１\r\n(日足)")},
      {"second-line mode", 56, 1, QStringLiteral("パタ-ン予想\r\n終値 (週)")},
      {"change mode", 45, 2, QStringLiteral("ＤＭＩ ADX\r\n前比 (月)")},
      {"no mode", 180, 0, QStringLiteral("信用倍率")},
      {"two lines without mode", 194, 0, QStringLiteral("信用残／　\r\n出来高平均")},
      {"basic two lines", 0, 2, QStringLiteral("時価総額\r\n(百万円)")},
      {"price change percent", 1, 1, QStringLiteral("株　価\r\n前週比(％)")},
      {"price change amount", 95, 2, QStringLiteral("株　価\r\n前月比(額)")},
      {"volume", 2, 1, QStringLiteral("出来高\r\n週間 (千株)")},
      {"average deviation from periods", 7, 0, QStringLiteral("5日平均\r\n乖離率")},
      {"average slope weekly second", 59, 1, QStringLiteral("26週平均\r\n傾き(上昇)")},
      {"average counter monthly third", 134, 2, QStringLiteral("60月平均\r\n上下ｶｳﾝﾀｰ")},
      {"average pair", 55, 0, QStringLiteral("5日：25日\r\n乖離率差")},
      {"mode name without settei", 5, 3, QStringLiteral("モード3\r\n買利益(日)")},
      {"divergence mode suffix", 67, 8, QStringLiteral("ダイバー(1)\r\n日　週　月")},
      {"season zone mode 0", 81, 0, QStringLiteral("四季ゾｰﾝ()\r\n日　週　月")},
      {"atr ratio", 88, 1, QStringLiteral("ATR乖離率\r\n(週足) 倍")},
      {"margin ratio month", 91, 1, QStringLiteral("信用倍率\r\n前月比")},
      {"ema kind dema", 154, 0, QStringLiteral("DEMA\r\n傾き (日)")},
      {"ema signal N", 156, 0, QStringLiteral("DEMA\r\nN Signal(日)")},
      {"ema signal tema", 156, 2, QStringLiteral("EMA\r\nSigTEMA(月)")},
      {"ema two lines tema", 157, 1, QStringLiteral("TEMA\r\n2線乖離(週)")},
      {"buy balance ratio", 170, 1, QStringLiteral("買残比率\r\n(％)")},
      {"four prices weekly high", 179, 5, QStringLiteral("高　値\r\n(週足)")},
      {"turnover days month", 192, 1, QStringLiteral("回転日数\r\n前月")},
  };
  for (const TCase& c : cases) EXPECT_EQ(GetColumn(c.Kind, c.Sub, ctx).HeaderCap, c.Header) << c.Name;
}

TEST(ListColumns, KindsOutsideTheCatalogueAreEmpty) {
  const TColumnContext ctx = TestContext();
  // Valid kinds run from 0 to 200, so this tries both sides of the range and a number far outside.
  for (int kind : {-1, 201, 1000}) {
    const TGetColumn c = GetColumn(kind, 0, ctx);
    EXPECT_TRUE(c.GroupCap.isEmpty() && c.HeaderCap.isEmpty() && c.FieldName.isEmpty()) << kind;
    EXPECT_EQ(c.NatDir, 0);
  }
}

TEST(ListColumns, SubIndexLists) {
  const TColumnContext ctx = TestContext();
  const QStringList modes = ColumnSubList(4, ctx).split(',');
  ASSERT_EQ(modes.size(), 34);
  // The context holds モード0設定; the list drops the ending 設定.
  EXPECT_EQ(modes[0], QStringLiteral("モード0"));
  EXPECT_EQ(modes[33], QStringLiteral("モード33"));
  const QStringList divergence = ColumnSubList(73, ctx).split(',');
  ASSERT_EQ(divergence.size(), 34);
  // Modes without this column keep a placeholder and are not left out, so the place in the list is
  // still the mode number. It is the same text that the slot pick refuses.
  EXPECT_EQ(divergence[0], QStringLiteral("---非対応---"));
  EXPECT_EQ(divergence[1], QStringLiteral("---非対応---"));
  EXPECT_EQ(divergence[2], QStringLiteral("モード2"));
  // Nine averages make 9 x 8 / 2 = 36 pairs.
  EXPECT_EQ(ColumnSubList(55, ctx).split(',').size(), 36);
  EXPECT_EQ(ColumnSubList(182, ctx), QStringLiteral("前週比,前月比"));
  // Four prices for each of three periods.
  EXPECT_EQ(ColumnSubList(179, ctx).split(',').size(), 12);
  EXPECT_EQ(ColumnSubList(0, ctx).split(',').size(), 15);
  EXPECT_EQ(ColumnSubList(3, ctx).split(',').size(), 9);
  EXPECT_EQ(ColumnSubList(10, ctx), QStringLiteral("日足,週足,月足"));
}

TEST(ListColumns, PairTextsRunOverTheNineAveragesInOrder) {
  const QStringList pairs = ColumnPairTexts({{{5, 25, 75}, {13, 26, 52}, {9, 24, 60}}});
  ASSERT_EQ(pairs.size(), 36);
  EXPECT_EQ(pairs[0], QStringLiteral("5日：25日"));
  // The first average has eight partners, so its pairs fill places 0 to 7, and place 8 starts with
  // the second average.
  EXPECT_EQ(pairs[7], QStringLiteral("5日：60月"));
  EXPECT_EQ(pairs[8], QStringLiteral("25日：75日"));
  EXPECT_EQ(pairs[35], QStringLiteral("24月：60月"));
}

TEST(ListColumns, GridOrderHoldsEveryKindOnce) {
  const auto& order = ColumnGridOrder();
  // The set drops repeats. As many distinct kinds as the catalogue holds, running from 0 to 200,
  // leave no gap.
  std::set<int> kinds(order.begin(), order.end());
  EXPECT_EQ(kinds.size(), size_t(ColumnKindCount));
  EXPECT_EQ(*kinds.begin(), 0);
  EXPECT_EQ(*kinds.rbegin(), 200);
}

}  // namespace

// A new column of an existing result field is one row of the catalogue: its
// header, its field per bar kind and its cells follow from the row alone.
TEST(ListColumns, AColumnRegisteredFromItsCatalogueRowAlone) {
  // One past the last kind, so no rule tied to an existing kind number applies and the result
  // comes from the row alone.
  const int newKind = ColumnKindCount;
  const TColumnKindRow row{"株価位置　(別表示)",    TCdField::KPos,   "株価位置２", 2, TCaptionMode::Style, false,
                           TCellFormat::Oscillator, TZeroCell::Hidden};
  const TColumnContext ctx = TestContext();
  const TGetColumn weekly = GetColumnOfRow(row, newKind, 1, ctx);
  EXPECT_EQ(weekly.GroupCap, QStringLiteral("株価位置　(別表示)"));
  EXPECT_EQ(weekly.HeaderCap, QStringLiteral("株価位置２") + CRLF + QStringLiteral("(週足)"));
  EXPECT_EQ(weekly.FieldName, QStringLiteral("KPosW"));
  EXPECT_EQ(weekly.NatDir, 2);

  TCellEnv env;
  // The cell is formatted with the field name found for the same sub-index, so both calls describe
  // the weekly column.
  env.FieldName = weekly.FieldName;
  const TCellLook high = FormatColumnCellOfRow(row, newKind, 1, Currency(85), env);
  EXPECT_TRUE(high.Drawn);
  EXPECT_EQ(high.Text, QStringLiteral("85.00 %"));
  EXPECT_EQ(high.Color, clBlue);
  EXPECT_FALSE(FormatColumnCellOfRow(row, newKind, 1, Currency(), env).Drawn) << "a zero position is no value";
}

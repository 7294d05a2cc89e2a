/*
 * Builds the definition of a list column (group title, header text, master field, first sort
 * direction) from a catalogue row, a sub-index and a TColumnContext. ColumnContextFromSettings
 * gathers the part that depends on the settings; GetColumn then finds the catalogue row and
 * GetColumnOfRow fills in the result, handing kinds flagged Own to OwnCaption and completing the
 * rest by caption mode. A field the open master lacks is blanked as the last step. ColumnSubList
 * names the sub-indexes and also feeds some of the headers, so both must count in the same order.
 */
#include "app/columns/ListColumns.h"

#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString U(const char* s) { return QString::fromUtf8(s); }

// The bar style of a sub-index: 0 day, 1 week, 2 month, 3 year; none above.
TChartStyle StyleOf(int subIndex) { return subIndex >= 0 && subIndex <= 3 ? TChartStyle(subIndex + chtDay) : chtNone; }
QString StyleP(int subIndex) { return '(' + GetStyleNam(StyleOf(subIndex), false) + ')'; }
QString Stylep(int subIndex) { return '(' + GetStyleNam(StyleOf(subIndex), true) + ')'; }
QString Pick(const QStringList& items, int i) { return i >= 0 && i < items.size() ? items[i] : QString(); }
QString PickU(std::initializer_list<const char*> items, int i) {
  return i >= 0 && i < int(items.size()) ? U(items.begin()[i]) : QString();
}

// "%d%s" of an average's period and the short style name.
QString AvText(const TColumnContext& ctx, int subIndex, int which) {
  // Periods exist for day, week and month, so another sub-index reads the day's row and stays
  // inside the array. The argument which isn't checked here: callers pass the kind minus the first
  // kind of its group, 0 to 2.
  const int style = subIndex >= 0 && subIndex < 3 ? subIndex : 0;
  return QString::number(ctx.AvPeriods[size_t(style)][size_t(which)]) + GetStyleNam(StyleOf(subIndex), true);
}

QString Av4KindNam(int kind) { return kind == 1 ? U("DEMA") : kind == 2 ? U("TEMA") : U("EMA"); }
QString Av4SigNam(int kind) {
  switch (kind) {
    case 1:
      return U("SigDEMA");
    case 2:
      return U("SigTEMA");
    case 3:
      return U("N Signal");
    default:
      return U("Sig EMA");
  }
}

// Yields 34 entries whatever the context holds: a missing mode name becomes an empty one, so the
// later names keep their positions and sub-index N stays entry N, counted from 0. With
// twoUnsupported, entries 0 and 1 are replaced by a not-supported text but still take up their
// places.
QString ModeList(const TColumnContext& ctx, bool twoUnsupported) {
  QStringList names;
  for (int i = 0; i < 34; ++i) {
    QString n = Pick(ctx.ModeNames, i);
    n.remove(U("設定"));
    if (twoUnsupported && i < 2) n = U("---非対応---");
    names << n;
  }
  return names.join(',');
}

// The headers and fields the catalogue row leaves to the sub-index.
void OwnCaption(int kind, int sub, const TColumnContext& ctx, TGetColumn& c) {
  const QString weekMonth = PickU({"前週比", "前月比"}, sub);
  // The column arrives with the catalogue's caption, field and direction already in it, so a case
  // writes just what differs and an unlisted kind leaves it as it was.
  switch (kind) {
    case 0: {
      c.HeaderCap = PickU({"現在値", "信用倍率", "時価総額\r\n(百万円)", "発行株数\r\n(千株)", "配当利回り",
                           "１株配当\r\n(円)", "ＰＥＲ", "ＰＢＲ", "ＲＯＥ", "最低購入額\r\n(円)", "単元株数",
                           "決算迄日数\r\n決算日", "市場", "株価開始日", "株価最終日"},
                          sub);
      static const TCdField fields[] = {TCdField::Ed,   TCdField::Sb,   TCdField::Jika, TCdField::Hako,
                                        TCdField::Hait, TCdField::Hai1, TCdField::PER,  TCdField::PBR,
                                        TCdField::ROE,  TCdField::MinM, TCdField::TanG};
      c.FieldName = sub >= 0 && sub <= 10 ? CdFieldName(fields[sub]) : sub <= 14 ? U("*") : QString();
      static const int dirs[15] = {1, 1, 2, 2, 2, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1};
      c.NatDir = sub >= 0 && sub < 15 ? dirs[sub] : 0;
      return;
    }
    case 1:
    case 95:
      c.HeaderCap = U("株　価") + CRLF + PickU({"前日比", "前週比", "前月比"}, sub) + U(kind == 1 ? "(％)" : "(額)");
      return;
    case 2:
      c.HeaderCap = U("出来高") + CRLF + PickU({"日別 (株)", "週間 (千株)", "月間 (千株)"}, sub);
      return;
    case 3:
      c.HeaderCap = U("出来高") + CRLF +
                    PickU({"前日比", "前週比", "前月比", "前日100%比", "前週100%比", "前月100%比", "回転率(日)",
                           "回転率(週)", "回転率(月)"},
                          sub);
      // Remainder and quotient split the nine captions: sub % 3 is day, week or month, sub / 3 the
      // figure (change, 100% ratio, turnover rate). Sub-index 7 gives 1 and 2, the weekly turnover
      // rate.
      c.FieldName = sub >= 0 && sub < 9 ? CdFieldName(TCdField::ZDk, sub % 3, sub / 3) : QString();
      return;
    case 4:
    case 5:
    case 6:
    case 164:
    case 167:
    case 168:
    case 169:
    case 173:
    case 174:
    case 175:
    case 176:
    case 177:
    case 178: {
      static const std::pair<int, const char*> second[] = {
          {4, "日　週　月"},     {5, "買利益(日)"},     {6, "売利益(日)"},     {164, "合計利益(日)"},
          {167, "買利益(週)"},   {168, "売利益(週)"},   {169, "合計利益(週)"}, {173, "カウンタ(日)"},
          {174, "カウンタ(週)"}, {175, "カウンタ(月)"}, {176, "買利益(月)"},   {177, "売利益(月)"},
          {178, "合計利益(月)"}};
      QString line2;
      for (const auto& [k, t] : second)
        if (k == kind) line2 = U(t);
      // The first line is the mode name at position sub of the pick list, so header and list can't
      // drift apart; value() gives an empty string past the end.
      c.HeaderCap = ColumnSubList(kind, ctx).split(',').value(sub) + CRLF + line2;
      return;
    }
    case 7:
    case 8:
    case 9:
    case 58:
    case 59:
    case 60:
    case 96:
    case 97:
    case 98:
    case 132:
    case 133:
    case 134: {
      // The first kind of the group, so that kind - first is the average's index: kind 97 has
      // first 96 and therefore index 1, the second average. The comparisons rely on the case
      // labels above to keep other kinds out.
      const int first = kind <= 9 ? 7 : kind <= 60 ? 58 : kind <= 98 ? 96 : 132;
      const char* line2 = first == 7 ? "乖離率" : first == 58 ? "傾き(上昇)" : first == 96 ? "乖離率前比" : "上下ｶｳﾝﾀｰ";
      c.HeaderCap = AvText(ctx, sub, kind - first) + U("平均") + CRLF + U(line2);
      return;
    }
    case 23:
      c.HeaderCap = U("売買代金") + CRLF + PickU({"日別 (百万)", "週間 (百万)", "月間 (百万)"}, sub);
      return;
    case 103:
      c.HeaderCap = U("代金平均") + CRLF + PickU({"日別 (百万)", "週間 (百万)", "月間 (百万)"}, sub);
      return;
    case 130:
      c.HeaderCap = U("出来高平均") + CRLF + PickU({"日足 (株)", "週足 (千株)", "月足 (千株)"}, sub);
      return;
    case 55:
      c.HeaderCap = Pick(ctx.PairTexts, sub) + CRLF + U("乖離率差");
      return;
    case 67:
    case 73:
    case 81:
    case 82: {
      const char* fmt = kind == 67   ? "ダイバー(%s)"
                        : kind == 73 ? "２番天底(%s)"
                        : kind == 81 ? "四季ゾｰﾝ(%s)"
                                     : "四季一致(%s)";
      c.HeaderCap = MakeScrSection(U(fmt), sub) + CRLF + U("日　週　月");
      return;
    }
    case 88:
      c.HeaderCap = U("ATR乖離率") + CRLF + StyleP(sub) + U(" 倍");
      return;
    case 89:
    case 90:
    case 91:
    case 182:
    case 195: {
      // The margin ratio's change has one field per week and month.
      if (kind == 91)
        c.FieldName = sub == 0 ? CdFieldName(TCdField::SbHW) : sub == 1 ? CdFieldName(TCdField::SbHM) : QString();
      const char* name = kind == 89    ? "買残"
                         : kind == 90  ? "売残"
                         : kind == 91  ? "信用倍率"
                         : kind == 182 ? "信用残"
                                       : "信用／出来";
      c.HeaderCap = U(name) + CRLF + weekMonth;
      return;
    }
    case 154:
    case 155:
    case 156:
    case 157: {
      // As in AvText, a sub-index without settings of its own falls back to the day's.
      const int style = sub >= 0 && sub < 3 ? sub : 0;
      const QString line2 = kind == 154   ? U("傾き ")
                            : kind == 155 ? U("前比 ")
                            : kind == 156 ? Av4SigNam(ctx.Av4SigKind[size_t(style)])
                                          : U("2線乖離");
      c.HeaderCap = Av4KindNam(ctx.Av4Kind[size_t(style)]) + CRLF + line2 + Stylep(sub);
      return;
    }
    case 170:
    case 171: {
      const QString name = U(kind == 170 ? "買残" : "売残");
      c.HeaderCap = sub == 0 ? name + CRLF + U("(株)") : sub == 1 ? name + U("比率") + CRLF + U("(％)") : QString();
      return;
    }
    case 179:
      // Four prices per bar style: sub-index 6 has 6 % 4 = 2 and 6 / 4 = 1, the weekly low.
      c.HeaderCap = sub >= 0 && sub < 12 ? PickU({"始　値", "高　値", "安　値", "終　値"}, sub % 4) + CRLF +
                                               PickU({"(日足)", "(週足)", "(月足)"}, sub / 4)
                                         : QString();
      return;
    case 181:
      c.HeaderCap = sub == 0 ? U("信用残\r\n(株)") : sub == 1 ? U("信用残比率\r\n(％)") : QString();
      return;
    case 192:
      c.HeaderCap = U("回転日数") + CRLF + PickU({"前週", "前月"}, sub);
      return;
    default:
      return;
  }
}

}  // namespace

QString StyleSuffix(int subIndex) { return CdStyleLetter(subIndex); }

TCaptionMode ColumnCaptionMode(int kind) {
  const TColumnKindRow* row = ColumnRow(kind);
  return row ? row->Mode : TCaptionMode::None;
}

TGetColumn GetColumn(int kind, int sub, const TColumnContext& ctx) {
  const TColumnKindRow* row = ColumnRow(kind);
  return row ? GetColumnOfRow(*row, kind, sub, ctx) : TGetColumn();
}

// The order matters: catalogue values first, then the header, then the field check, so that fields
// set by OwnCaption are checked against the master too. CdBySubIndex leaves the field empty for
// OwnCaption to supply, while a stem with sub-index 1 gets the letter W appended.
TGetColumn GetColumnOfRow(const TColumnKindRow& row, int kind, int sub, const TColumnContext& ctx) {
  TGetColumn c;
  c.GroupCap = U(row.Group);
  // A field per bar kind is the stem and the sub-index's letter, spelt as
  // the list always spelt it (the master matches names ignoring case).
  if (row.Field == CdComputed)
    c.FieldName = U("*");
  else if (row.Field != CdBySubIndex)
    c.FieldName = QLatin1String(CdFieldRow(row.Field).Name) + StyleSuffix(sub);
  c.HeaderCap = U(row.Header);
  c.NatDir = row.NatDir;
  // Kinds whose captions depend on more than the bar style build the whole
  // header themselves; the others complete the base by their caption mode.
  if (row.Own)
    OwnCaption(kind, sub, ctx, c);
  else
    switch (row.Mode) {
      case TCaptionMode::Style:
        c.HeaderCap += CRLF + StyleP(sub);
        break;
      case TCaptionMode::Second:
        c.HeaderCap += Stylep(sub);
        break;
      case TCaptionMode::Change:
        c.HeaderCap += CRLF + U("前比 ") + Stylep(sub);
        break;
      case TCaptionMode::None:
        break;
    }
  // An empty field already means missing and the computed mark is no field name, so neither is
  // looked up. Without HasField the name stays as it is; otherwise clearing it tells the callers
  // that the open master has no such field.
  if (!c.FieldName.isEmpty() && c.FieldName != U("*") && ctx.HasField && !ctx.HasField(c.FieldName))
    c.FieldName.clear();
  return c;
}

// An entry's position is its sub-index, so the order here must match the captions in OwnCaption,
// and a fixed name must not contain a comma. Kinds with a single name offer sub-index 0 alone.
QString ColumnSubList(int kind, const TColumnContext& ctx) {
  switch (kind) {
    case 0:
      return U(
          "現在値,信用倍率,時価総額,発行株数,利回り,１株配当,ＰＥＲ,ＰＢＲ,ＲＯＥ,最低購入額,単元株数,決算日,市場,"
          "株価開始日,株価最終日");
    case 3:
      return U("前日比,前週比,前月比,前日100%比,前週100%比,前月100%比,回転率(日),回転率(週),回転率(月)");
    case 4:
    case 5:
    case 6:
    case 81:
    case 82:
    case 164:
    case 167:
    case 168:
    case 169:
    case 173:
    case 174:
    case 175:
    case 176:
    case 177:
    case 178:
      return ModeList(ctx, false);
    case 67:
    case 73:
      // The first two modes read as not supported for these two kinds, yet sub-indexes 0 and 1
      // stay reserved for them.
      return ModeList(ctx, true);
    case 55:
      return ctx.PairTexts.join(',');
    case 89:
    case 90:
    case 91:
    case 182:
    case 195:
      return U("前週比,前月比");
    case 170:
      return U("買残,買残比率");
    case 171:
      return U("売残,売残比率");
    case 179:
      return U(
          "始値(日),高値(日),安値(日),終値(日),始値(週),高値(週),安値(週),終値(週),始値(月),高値(月),安値(月),"
          "終値(月)");
    case 180:
      return U("信用倍率");
    case 181:
      return U("信用残,信用残比率");
    case 191:
      return U("回転日数");
    case 192:
      return U("前週,前月");
    case 194:
      return U("信用／出来");
    case 197:
      return U("過去株価");
    default:
      return U("日足,週足,月足");
  }
}

QStringList ColumnPairTexts(const std::array<std::array<int, 3>, 3>& periods) {
  QStringList nine;
  // Average k of a style lands at 3 * style + k, so index 4 is the second weekly average.
  for (int style = 0; style < 3; ++style)
    for (int k = 0; k < 3; ++k)
      nine << QString::number(periods[size_t(style)][size_t(k)]) + GetStyleNam(StyleOf(style), true);
  QStringList pairs;
  // b starts after a, which gives 8 + 7 + ... + 1 = 36 pairs without repeats. Pairs with a = 0
  // take sub-indexes 0 to 7, so sub-index 8 is the pair (1, 2), the day's second and third
  // averages. The values of kind 55 number their pairs by the same rule, and the two have to stay
  // in step for header and value to agree.
  for (int a = 0; a < 9; ++a)
    for (int b = a + 1; b < 9; ++b) pairs << nine[a] + U("：") + nine[b];
  return pairs;
}

const std::array<int, ColumnKindCount>& ColumnGridOrder() {
  static const std::array<int, ColumnKindCount> order = {
      0,   179, 1,   95,  101, 180, 91,  170, 89,  171, 90,  181, 182, 194, 195, 191, 192, 23,  2,   3,   197, 22,  183,
      196, 184, 185, 198, 199, 93,  86,  83,  166, 103, 188, 67,  73,  81,  82,  92,  135, 136, 137, 138, 139, 140, 141,
      58,  132, 7,   96,  59,  133, 8,   97,  60,  134, 9,   98,  55,  165, 154, 155, 156, 157, 158, 159, 160, 161, 148,
      149, 150, 151, 200, 27,  88,  108, 190, 43,  10,  11,  12,  13,  14,  104, 42,  193, 15,  172, 32,  33,  74,  80,
      105, 19,  39,  44,  106, 40,  45,  46,  152, 153, 24,  107, 41,  87,  48,  75,  79,  109, 49,  50,  51,  52,  53,
      54,  26,  47,  110, 34,  111, 17,  94,  112, 142, 143, 25,  113, 114, 115, 100, 35,  116, 18,  117, 16,  36,  37,
      118, 99,  119, 20,  120, 76,  121, 68,  122, 69,  123, 70,  71,  124, 72,  125, 144, 145, 146, 147, 162, 163, 102,
      126, 21,  127, 28,  128, 77,  129, 130, 187, 78,  131, 56,  57,  61,  62,  63,  64,  31,  65,  66,  29,  30,  38,
      84,  85,  186, 189, 4,   173, 174, 175, 5,   6,   164, 167, 168, 169, 176, 177, 178};
  return order;
}

// These are grid rows and not kinds, so a change to ColumnGridOrder that moves the end of a group
// needs the matching number changed here.
const std::array<int, 9>& ColumnGridSeparators() {
  static const std::array<int, 9> rows = {1, 20, 34, 38, 106, 117, 160, 172, 188};
  return rows;
}

TColumnContext ColumnContextFromSettings(std::function<bool(const QString&)> hasField) {
  TColumnContext ctx;
  ctx.HasField = std::move(hasField);
  // A mode index past the chart sets falls back to set 0, which keeps the ChartParams access below
  // from running past the end.
  const int mode = ScrIniMode < ChtSetCount ? ScrIniMode : 0;
  for (int i = 0; i < 3; ++i) {
    const TChartParam& p = ChartParams[size_t(chtDay + i)][size_t(mode)];
    ctx.AvPeriods[size_t(i)] = {p.Ave1, p.Ave2, p.Ave3};
    ctx.Av4Kind[size_t(i)] = p.Ave4D;
    ctx.Av4SigKind[size_t(i)] = p.Ave4D1;
  }
  for (const QString& name : SimNames[0]) ctx.ModeNames << name;
  // The texts are made from the periods, so this has to follow the loop. The periods and names are
  // a snapshot: changed settings show up once a new context is built.
  ctx.PairTexts = ColumnPairTexts(ctx.AvPeriods);
  return ctx;
}

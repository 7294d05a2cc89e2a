// The optimiser result grid's texts and figures without the grid.

#include "signals/optimiser/ResultGridTexts.h"

#include <gtest/gtest.h>

namespace {

// Checks the functions that turn the raw figures of a result row into what the grid and the profit
// curve show. ResultDisplayText does the widest part: from a context holding the signal, the mode
// and the chosen parameter kind it decides whether a cell's number is replaced by a label or shown
// as it is. The other functions need no context and map their arguments straight to a text, an x
// position or a column.
TEST(ResultGridTexts, ScanPrefixesByMode) {
  EXPECT_EQ(ScanSignalPrefix(2, smRs1k), QStringLiteral("△："));
  EXPECT_EQ(ScanSignalPrefix(2, smRs1u), QStringLiteral("▽："));
  EXPECT_EQ(ScanSignalPrefix(3, smRs1k), QStringLiteral("△▽："));
  EXPECT_EQ(ScanSignalPrefix(5, smRs1u), QStringLiteral("　"));
}

// Excursions lose their sign and trailing zeros, so -12.5 and -3 read "12.5 / 3", while the status
// line always writes two decimals.
TEST(ResultGridTexts, ExcursionsAndTheFiveRowStatus) {
  EXPECT_EQ(GyakoText(Currency(-12.5), Currency(-3)), QStringLiteral("12.5 / 3"));
  EXPECT_EQ(GyakoText(Currency(), Currency(-0.25)), QStringLiteral("0 / 0.25"));
  EXPECT_EQ(FiveRowStatusText(4, 2, Currency(12.5), Currency(9)), QStringLiteral("　５行計< 4/2  12.50/9.00 >"));
}

TEST(ResultGridTexts, DisplayTextsByTable) {
  struct TCase {
    const char* Name;
    TSimItem Sim;
    int CalcIdx;
    bool Kikan;
    int Col;
    const char* Text;
    const char* Want;
  };
  // The same text can mean different things: "4" is a rule name for the RSI signal in mode 0 but
  // stays a number in mode 4. A code outside a label list, such as 9, is returned unchanged
  // instead of failing.
  const TCase cases[] = {
      {"rsi rule", smRs1k, 0, true, 2, "4", "4：順張Λ∨"},
      {"rsi rule outside the list", smRs1k, 0, true, 2, "9", "9"},
      {"average cross with close", smAvAk, 1, true, 2, "1", "終値 vs 中期平均"},
      {"average cross of two", smAvAk, 1, true, 3, "5", "中期平均 vs 長期平均"},
      {"price kind", smAv1k, 0, true, 3, "6", "6：３値+終"},
      {"average kind", smAv1k, 0, true, 4, "4", "4：ＶＷＡＰ"},
      {"pivot level", smPv1k, 0, true, 3, "3", "3：Ｐｉｖｏｔ"},
      {"fibonacci level", smFP1k, 0, true, 4, "8", "8：ＦＳ４"},
      {"dr switch on", smDR1k, 0, true, 2, "1", "■：有効　"},
      {"dr switch off", smDR1k, 0, true, 2, "0", "□：無効　"},
      {"vwap start", smVw2k, 0, true, 3, "1", "０スタート "},
      {"dm column 4 below 2", smDmAk, 0, true, 4, "3", "---"},
      {"hl range rule", smHl1k, 0, false, 2, "2", "2：逆張：末尾"},
      {"season", smDv3k, 1, false, 3, "3", "3：冬　　　"},
      {"scan modes show numbers", smRs1k, 4, true, 2, "4", "4"},
      {"range rows of other signals", smRs1k, 0, false, 2, "30", "30"},
  };
  for (const TCase& c : cases) {
    TResultDispContext ctx;
    ctx.Sim = c.Sim;
    ctx.CalcIdx = c.CalcIdx;
    ctx.Kikan = c.Kikan;
    // The value of the first parameter matters to other columns: with 1 here, column 4 of the
    // smDmAk case shows "---" instead of its 3.
    ctx.Para1 = QStringLiteral("1");
    ctx.AvNames = {QStringLiteral("短期"), QStringLiteral("中期"), QStringLiteral("長期")};
    EXPECT_EQ(ResultDisplayText(ctx, c.Col, QString::fromUtf8(c.Text)), QString::fromUtf8(c.Want)) << c.Name;
  }
}

TEST(ResultGridTexts, CandleShapesAndSessions) {
  TResultDispContext ctx;
  ctx.Sim = smAsAk;
  ctx.CandleShape = true;
  EXPECT_EQ(ResultDisplayText(ctx, 5, QStringLiteral("26")), QStringLiteral("26：上影長大陽線"));
  ctx.Kikan = false;
  EXPECT_EQ(ResultDisplayText(ctx, 4, QStringLiteral("26")), QStringLiteral("26"));
  TResultDispContext sess;
  sess.SetSess = 1;
  sess.Sess = 2;
  sess.Para1 = QStringLiteral("14");
  sess.MinuteText = QStringLiteral("5");
  EXPECT_EQ(ResultDisplayText(sess, 1, QStringLiteral("5")), QStringLiteral("2    5 "));
  // An empty first parameter blanks the session cell, although the cell still receives the text
  // "5".
  sess.Para1.clear();
  EXPECT_EQ(ResultDisplayText(sess, 1, QStringLiteral("5")), QString());
}

TEST(ResultGridTexts, CurveXAndUserSets) {
  // All totals negative: every x lies left of the zero line at the right end.
  EXPECT_EQ(ProfitToX(Currency(), 5, 105, Currency(-50), Currency()), 105);
  EXPECT_EQ(ProfitToX(Currency(-50), 5, 105, Currency(-50), Currency()), 5);
  // 25 lies halfway between -25 and 75, hence halfway between 5 and 105: 5 + 100 * 50 / 100 = 55.
  EXPECT_EQ(ProfitToX(Currency(25), 5, 105, Currency(-25), Currency(75)), 55);
  // With both limits 0 there is no span to divide by, and the left edge is returned.
  EXPECT_EQ(ProfitToX(Currency(3), 5, 105, Currency(), Currency()), 5);
  struct TCase {
    int SetSim, First, Last;
  };
  // The ranges are made of blocks of five starting at 8, 13, 18 and 23. Choices 0 and 2 both give
  // the first two blocks, 8..17.
  for (const TCase& c : {TCase{0, 8, 17}, TCase{1, 8, 12}, TCase{2, 8, 17}, TCase{3, 8, 27}, TCase{4, 13, 17},
                         TCase{5, 13, 22}, TCase{6, 18, 22}, TCase{7, 18, 27}}) {
    EXPECT_EQ(UserSetRange(c.SetSim).First, c.First) << c.SetSim;
    EXPECT_EQ(UserSetRange(c.SetSim).Last, c.Last) << c.SetSim;
  }
  EXPECT_EQ(SweptColumn(0), 1);
  EXPECT_EQ(SweptColumn(4), 5);
  // Index 6 leads back to column 3, so the result is not simply the index plus one; -1 gives 0.
  EXPECT_EQ(SweptColumn(6), 3);
  EXPECT_EQ(SweptColumn(-1), 0);
}

}  // namespace

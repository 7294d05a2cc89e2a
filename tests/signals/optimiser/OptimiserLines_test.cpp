// What an evaluated combination leaves: acceptance, session sums and
// averages, the result line, and the treatment of the lines after a run.

#include "signals/optimiser/OptimiserLines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Excursions and the session count keep their defaults; tests that need others set them
// afterwards.
TCandidateFigures Fig(int k, int u, double pk, double pu) {
  TCandidateFigures f;
  f.BuyCnt = k;
  f.SellCnt = u;
  f.BuyProfit = Currency(pk);
  f.SellProfit = Currency(pu);
  return f;
}

// A normal run needs a total above zero and enough trades for the number of sessions. A graph run
// waives both, but still drops a combination for which no session was found.
TEST(OptimiserLines, AcceptanceByTable) {
  struct TCase {
    const char* Name;
    TCandidateFigures Fig;
    bool Graph;
    int MinTrades;
    bool Want;
  };
  // Profitable and with three trades, so that only the missing session can cause the refusal.
  TCandidateFigures none = Fig(2, 1, 5, 5);
  none.Sessions = 0;
  // Seven trades pass a minimum of four for one session but not 4 x 2 = 8 for two.
  TCandidateFigures twoSessions = Fig(4, 3, 5, 5);
  twoSessions.Sessions = 2;
  const TCase cases[] = {
      {"profitable with enough trades", Fig(2, 2, 3, 1), false, 4, true},
      {"three trades below a minimum of four", Fig(2, 1, 3, 1), false, 4, false},
      {"three trades kept in a graph run", Fig(2, 1, 3, 1), true, 4, true},
      {"no minimum", Fig(1, 0, 3, 0), false, 0, true},
      {"no trade at all", Fig(0, 0, 0, 0), false, 0, false},
      {"a loss", Fig(2, 2, -3, 1), false, 0, false},
      {"exactly nothing earned", Fig(2, 2, -1, 1), false, 0, false},
      {"a loss kept in a graph run", Fig(2, 2, -3, 1), true, 0, true},
      {"the minimum doubles over two sessions", twoSessions, false, 4, false},
      {"no session found", none, false, 0, false},
      {"no session found in a graph run", none, true, 0, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(AcceptCandidate(c.Fig, c.Graph, Currency(), c.MinTrades), c.Want) << c.Name;
}

// The first field is the total, 12.5 - 2.25 = 10.25. Parameter 0 is written without decimals and
// the others with two. The last field is 0 although 3 is passed, because the flag before it is
// false.
TEST(OptimiserLines, TheLineHasItsThirteenFieldsWithTwoDecimals) {
  TCandidateFigures f = Fig(3, 2, 12.5, -2.25);
  f.BuyMinExc = Currency(-4.5);
  f.SellMinExc = Currency(-1);
  const TParaVector p{Currency(5), Currency(14), Currency(30), Currency(70), Currency()};
  EXPECT_EQ(ResultLine(f, p, false, 3), QStringLiteral("10.25,5,14.00,30.00,70.00,0.00,3,12.50,2,-2.25,-4.50,-1.00,0,"));
}

TEST(OptimiserLines, SessionsZeroAndTwoAreSummedAndAveraged) {
  // The middle session is not chosen; its large figures would show at once in the sums if it
  // slipped in.
  const std::vector<TSessionFigures> sessions = {
      {3, 1, Currency(2), Currency(1), Currency(-3), Currency(-1)},
      {9, 9, Currency(50), Currency(50), Currency(-50), Currency(-50)},
      {2, 2, Currency(4), Currency(-2), Currency(-2), Currency(-2)},
  };
  // HighNo is the highest number in the list, not the count of entries, and later becomes the last
  // field of the averaged line.
  const TSessionChoice choice = SessionChoiceOf(1, QStringLiteral("0,2"));
  EXPECT_EQ(choice.HighNo, 2);
  const TCandidateFigures f = SumSessions(sessions, choice);
  EXPECT_EQ(f.Sessions, 2);
  // 3 + 2 buys and 1 + 2 sells; the profits are 2 + 4 = 6 and 1 - 2 = -1.
  EXPECT_EQ(f.BuyCnt, 5);
  EXPECT_EQ(f.SellCnt, 3);
  EXPECT_EQ(f.BuyProfit, Currency(6));
  EXPECT_EQ(f.SellProfit, Currency(-1));
  // Five trades a session need ten in all; four need the eight there are.
  EXPECT_FALSE(AcceptCandidate(f, false, Currency(), 5));
  EXPECT_TRUE(AcceptCandidate(f, false, Currency(), 4));
  // Halves of the sums; 2.5 and 1.5 trades round to even.
  const TParaVector p{Currency(5), Currency(14), Currency(), Currency(), Currency()};
  // The total is (6 - 1) / 2 = 2.50, taken from the sums.
  EXPECT_EQ(ResultLine(f, p, true, choice.HighNo),
            QStringLiteral("2.50,5,14.00,0.00,0.00,0.00,2,3.00,2,-0.50,-2.00,-2.00,2,"));
}

TEST(OptimiserLines, AThirdOfASumUsesTheFactorRoundedToMoney) {
  // One side only, so the total and the buy profit must show the same rounded figure.
  TCandidateFigures f = Fig(4, 0, 10, 0);
  f.Sessions = 3;
  // 10 x 0.3333 = 3.333 (shown 3.33); 4 x 0.3333 = 1.3332 trades -> 1.
  EXPECT_EQ(ResultLine(f, {}, true, 2), QStringLiteral("3.33,0,0.00,0.00,0.00,0.00,1,3.33,0,0.00,0.00,0.00,2,"));
}

TEST(OptimiserLines, SessionChoicesSkipWhatTheChartLacks) {
  // Only the numbers 0 and 1 exist here, and Want below is how many sessions end up in the sum.
  const std::vector<TSessionFigures> sessions(2, TSessionFigures{1, 1, Currency(1), Currency(1), {}, {}});
  struct TCase {
    const char* Name;
    int Mode;
    const char* List;
    int Want;
  };
  // In the fourth row the highest number is 1, so two fields are read; the repeated session counts
  // twice and the third field is ignored. In mode 2 the text is a count: three are asked for and
  // two exist.
  const TCase cases[] = {
      {"beyond the last session", 1, "0,5", 1},
      {"negative and no number skipped", 1, "1,-1,x", 1},
      {"stops at the first empty field", 1, "0,,1", 1},
      {"no field beyond the highest number + 1", 1, "1,1,1", 2},
      {"consecutive sessions that exist", 2, "3", 2},
      {"none of the listed sessions", 1, "4,5", 0},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SumSessions(sessions, SessionChoiceOf(c.Mode, QString::fromUtf8(c.List))).Sessions, c.Want) << c.Name;
}

TEST(OptimiserLines, SortedRunsKeepTheBestAndGraphRunsTheFirst) {
  QStringList lines;
  // Each total from 0 to 49 occurs three times, and the third field is the original position,
  // which makes the order among ties visible.
  for (int i = 0; i < 150; ++i) lines << QStringLiteral("%1.00,0,%2,").arg(i % 50).arg(i);
  QStringList sorted = lines;
  // Total 49 sits at positions 49, 99 and 149, so a stable sort puts 49 first and 99 second.
  TrimResultLines(sorted, false, 99);
  ASSERT_EQ(sorted.size(), 99);
  EXPECT_EQ(sorted.front(), QStringLiteral("49.00,0,49,"));  // equal totals keep their order
  EXPECT_EQ(sorted[1], QStringLiteral("49.00,0,99,"));
  QStringList graph = lines;
  // A graph run is neither sorted nor cut to the given limit: with 0 passed, the first hundred
  // lines remain in walk order.
  TrimResultLines(graph, true, 0);
  ASSERT_EQ(graph.size(), 100);
  EXPECT_EQ(graph.back(), lines[99]);
}

TEST(OptimiserLines, SmoothedProfitAndTheGraphRunsBestRow) {
  // Row numbers start at 1, so row 5 is the last element.
  const std::vector<Currency> t = {Currency(4), Currency(8), Currency(0), Currency(12), Currency(12)};
  // Row 1: (4 + 8 + 8) x 3 / 4; the last row counts itself twice more.
  EXPECT_EQ(GetSmoothedProfit(t, 1), Currency(15));
  EXPECT_EQ(GetSmoothedProfit(t, 2), Currency(15));
  EXPECT_EQ(GetSmoothedProfit(t, 5), Currency(36));
  // The graph run picks the largest smoothed value, here 36 in the last row. Otherwise row 1 is
  // the answer whatever the values, which suits lines already sorted best first.
  EXPECT_EQ(BestResultRow(t, true), 5);
  EXPECT_EQ(BestResultRow(t, false), 1);
  // 0 means that there is no row to choose.
  EXPECT_EQ(BestResultRow({}, true), 0);
  // Equal smoothed values: the first.
  const std::vector<Currency> flat(4, Currency(1));
  EXPECT_EQ(BestResultRow(flat, true), 1);
}

TEST(OptimiserLines, TheNoResultMessageNamesTheOtherKindInModesZeroAndOne) {
  // Mode 0 points to the range calculation and mode 1 to the period calculation, as the run to do
  // first.
  EXPECT_TRUE(NoResultMessage(0, true).contains(QStringLiteral("[範囲パラメータの計算]を先に実行するか")));
  EXPECT_TRUE(NoResultMessage(1, false).contains(QStringLiteral("[期間パラメータの計算]を先に実行するか")));
  // Mode 4 has no other kind to suggest, so the message goes from the finding straight to the
  // advice to change the range.
  const QString scan = NoResultMessage(4, true);
  EXPECT_FALSE(scan.contains(QStringLiteral("を先に実行するか")));
  EXPECT_TRUE(scan.startsWith(QStringLiteral("指定した範囲で、最適なパラメータは見つかりません\r\n")));
  EXPECT_TRUE(scan.endsWith(QStringLiteral("\r\n\r\n範囲を変更して再試行して下さい")));
}

}  // namespace

// The parent-bar panels' rows on fixture sessions and parent bars, and the
// bar-count choice the profit panel holds on a loaded chart.

#include "chartwindow/analysis/ParentBarTables.h"

#include <gtest/gtest.h>

#include "chart/ChartFixture.h"

namespace {

// Checks the rows of the two parent-bar panels and the bar-count choice that the profit panel
// borrows. The table tests fill sessions or parent bars directly into a calculation-only chart,
// call the row builder and compare texts, since the builders return finished strings. Both
// builders look at the chart's first displayed bar and leave out what lies before it, so bars,
// range and sessions must fit together. The last test loads a real chart, because TPtComboHold
// changes a chart's settings and gives them back.
class ParentBarTablesTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    C.Code = QStringLiteral("7203");
    C.SetStyle(chtDay);
  }
  void Bars(int n) {
    C.Datas.assign(size_t(n), TData{});
    for (int i = 0; i < n; ++i) {
      C.Datas[size_t(i)].Dt = EncodeDate(2025, 1, 6) + i;
      C.Datas[size_t(i)].Ed = Currency(100);
    }
    C.FCdsHigh = n - 1;
    C.SIndex = 0;
    C.EIndex = C.LastIdx = n - 1;
  }
  // N sessions of two bars each, kept newest first as the chart keeps
  // them; session k (oldest first) had k + 1 buy signals and a buy profit
  // of 10 x (k + 1).
  void Sessions(int n) {
    // Two bars per session, so session k owns bars 2k and 2k + 1; a test can hide the first ten
    // sessions by starting the display at bar 20.
    Bars(2 * n);
    C.Sessions.clear();
    // Counts down so that the newest session goes in first and the oldest ends at the back.
    for (int k = n - 1; k >= 0; --k) {
      TSession s;
      s.BarFrom = 2 * k;
      s.BarTo = 2 * k + 1;
      s.BuyCnt = k + 1;
      s.BuyAmountSum = Currency(10 * (k + 1));
      s.BuyRateSum = Currency(1);
      s.CumMax = Currency(5);
      s.CumMin = Currency(-3);
      C.Sessions.push_back(s);
    }
  }
  TChartA C{true};
};

// The number is padded to four places, so 3 becomes "[   3 ] ".
QString CntText(int n) { return QString::asprintf("[%4d ] ", n); }

}  // namespace

// Session k has k + 1 buy signals, so the count shown in a row tells which session it came from:
// row i must show i. With 25 sessions the rows stop at the twentieth oldest, and with 5 the newest
// is left out, which leaves four.
TEST_F(ParentBarTablesTest, TwentyFiveSessionsListTheOldestTwentyInRange) {
  const struct {
    const char* Name;
    int Sessions;
    int SIndex;
    int FirstRow, LastRow;  // the rows filled
  } cases[] = {
      {"25 sessions, all displayed: the oldest twenty", 25, 0, 1, 20},
      {"25 sessions, the first ten before the display: rows 11..20", 25, 20, 11, 20},
      {"5 sessions: four rows, the newest never", 5, 0, 1, 4},
      {"one session: only the average", 1, 0, 0, -1},
  };
  for (const auto& c : cases) {
    Sessions(c.Sessions);
    C.SIndex = c.SIndex;
    const TPtRiekiTable t = PtRiekiTableOf(C);
    // The case without rows has its last row before its first and counts as 0.
    const int count = c.LastRow >= c.FirstRow ? c.LastRow - c.FirstRow + 1 : 0;
    EXPECT_EQ(t.Count, count) << c.Name;
    for (int i = 1; i <= PtRiekiSessionRows; ++i) {
      // Rows keep their number when earlier sessions lie before the display: rows 1 to 10 stay
      // blank and 11 to 20 are filled, nothing moves up.
      const bool filled = i >= c.FirstRow && i <= c.LastRow;
      EXPECT_EQ(!t.Rows[size_t(i)][prCntK].isEmpty(), filled) << c.Name << ", row " << i;
      if (filled) EXPECT_EQ(t.Rows[size_t(i)][prCntK], CntText(i)) << c.Name << ": row i is the i-th oldest";
    }
    EXPECT_EQ(t.Rows[PtRiekiAverageRow][prCap], QStringLiteral("平均")) << c.Name;
  }
}

TEST_F(ParentBarTablesTest, SessionRowsAndTheirAverages) {
  Sessions(4);                                    // rows 1..3: buy counts 1, 2, 3; profits 10, 20, 30
  C.Sessions[3].SellAmountSum = Currency(-1500);  // the oldest
  C.Sessions[3].SellRateSum = Currency(-2.5);
  C.Sessions[3].SellCnt = 2;
  const TPtRiekiTable t = PtRiekiTableOf(C);
  const auto& r1 = t.Rows[1];
  // The combined cells add both sides: -2.50 + 1.00 = -1.50 % and -1500 + 10 = -1490.
  EXPECT_EQ(r1[prCntU], CntText(2));
  EXPECT_EQ(r1[prRiekiU], QStringLiteral("-1,500"));
  EXPECT_EQ(r1[prRituU], QStringLiteral("-2.50 %"));
  EXPECT_EQ(r1[prRituK], QStringLiteral("1.00 %"));
  EXPECT_EQ(r1[prRituKU], QStringLiteral("-1.50 %"));
  EXPECT_EQ(r1[prRiekiKU], QStringLiteral("-1,490"));
  EXPECT_EQ(r1[prRiMax], QStringLiteral("5"));
  EXPECT_EQ(r1[prRiMin], QStringLiteral("-3"));
  EXPECT_TRUE(r1[prGap].isEmpty());
  const auto& avg = t.Rows[PtRiekiAverageRow];
  // The averages divide by the three listed rows: buy counts (1 + 2 + 3) / 3 = 2, buy profits 60 /
  // 3 = 20 and sell profits -1500 / 3 = -500. Rows without sells still count in the divisor.
  EXPECT_EQ(avg[prCntK], CntText(2));
  EXPECT_EQ(avg[prCntU], CntText(1)) << "2 / 3 rounds to 1";
  EXPECT_EQ(avg[prRiekiK], QStringLiteral("20"));
  EXPECT_EQ(avg[prRiekiU], QStringLiteral("-500"));
  EXPECT_EQ(avg[prRituK], QStringLiteral("1.00 %"));
  EXPECT_EQ(avg[prRiMin], QStringLiteral("-3"));
}

// With no rows there is nothing to divide by, so the average row must show plain zeros.
TEST_F(ParentBarTablesTest, NoSessionsGiveZeroAverages) {
  Bars(4);
  C.Sessions.clear();
  const TPtRiekiTable t = PtRiekiTableOf(C);
  EXPECT_EQ(t.Count, 0);
  EXPECT_EQ(t.Rows[PtRiekiAverageRow][prCntK], CntText(0));
  EXPECT_EQ(t.Rows[PtRiekiAverageRow][prRituKU], QStringLiteral("0.00 %"));
  EXPECT_EQ(t.Rows[PtRiekiAverageRow][prRiekiKU], QStringLiteral("0"));
}

TEST_F(ParentBarTablesTest, AStoppedFillKeepsItsRows) {
  Sessions(10);
  int asked = 0;
  // The callback says stop on its fourth call, after three rows. Stopped is what tells this short
  // table from a complete one.
  const TPtRiekiTable t = PtRiekiTableOf(C, [&] { return ++asked > 3; });
  EXPECT_TRUE(t.Stopped);
  EXPECT_EQ(t.Count, 3);
}

TEST_F(ParentBarTablesTest, GapRowsNewestFirstWithTheAverageLast) {
  Bars(10);
  // Takes the first and last bar, then open, high, low and close.
  auto can = [](int first, int last, int o, int h, int l, int c) {
    TPtCan k;
    k.First = first, k.Last = last;
    k.St = Currency(o), k.Hi = Currency(h), k.Lo = Currency(l), k.Ed = Currency(c);
    return k;
  };
  // Kept oldest first, and each parent's gap is its open less the close of the entry before it:
  // 108 - 105 = 3, 110 - 112 = -2, 100 - 102 = -2. Parent 1 has only the placeholder's 0 before it
  // and gets no row.
  C.PtCans = {
      can(0, 0, 0, 0, 0, 0),          // the placeholder before the oldest parent
      can(0, 1, 100, 110, 95, 105),   // 1: previous close 0, skipped
      can(2, 3, 108, 115, 104, 112),  // 2: bullish, gap +3
      can(4, 5, 110, 113, 100, 102),  // 3: bearish, gap -2
      can(6, 7, 100, 106, 97, 100),   // 4: doji, gap -2
  };
  const auto rows = PtGuGdRowsOf(C);
  ASSERT_EQ(rows.size(), 4u) << "three parent bars and the average";
  EXPECT_EQ(rows[0].Sub[1], QStringLiteral("同値")) << "the newest first";
  // The lower wick is the low less the open, 97 - 100 = -3, and the upper one the high less the
  // open, 106 - 100 = 6. A bullish bar shows the lower wick alone and a bearish bar the upper one.
  EXPECT_EQ(rows[0].Sub[3], QStringLiteral("-3"));
  EXPECT_EQ(rows[0].Sub[4], QStringLiteral("6")) << "a doji has both wicks";
  EXPECT_EQ(rows[0].Sub[5], QStringLiteral("0"));
  EXPECT_EQ(rows[1].Sub[1], QStringLiteral("陰線"));
  EXPECT_EQ(rows[1].Sub[0], QStringLiteral("-2"));
  EXPECT_TRUE(rows[1].Sub[3].isEmpty());
  EXPECT_EQ(rows[1].Sub[4], QStringLiteral("3"));
  EXPECT_EQ(rows[1].Sub[5], QStringLiteral("8"));
  EXPECT_EQ(rows[1].Sub[6], QStringLiteral("10"));
  EXPECT_EQ(rows[1].Sub[7], QStringLiteral("-3"));
  EXPECT_EQ(rows[2].Sub[1], QStringLiteral("陽線"));
  EXPECT_EQ(rows[2].Sub[0], QStringLiteral("3"));
  EXPECT_EQ(rows[2].Sub[3], QStringLiteral("-4"));
  EXPECT_TRUE(rows[2].Sub[4].isEmpty());
  // The gap is averaged over all three bars, but each wick only over the two bars that have one.
  const TPtGuGdRow& avg = rows[3];
  EXPECT_EQ(avg.Cap, QStringLiteral("平均"));
  EXPECT_EQ(avg.Sub[0], QStringLiteral("-0.3")) << "(3 - 2 - 2) / 3";
  // 寄付下髭 over the bullish bar and the doji: (-4 + -3) / 2.
  EXPECT_EQ(avg.Sub[3], QStringLiteral("-3.5"));
  // 寄付上髭 over the bearish bar and the doji: (3 + 6) / 2.
  EXPECT_EQ(avg.Sub[4], QStringLiteral("4.5"));
  EXPECT_TRUE(avg.Sub[1].isEmpty() && avg.Sub[2].isEmpty());
  // The image is chosen by the bar's text, and an empty text, as in the average row, gives -1.
  EXPECT_EQ(PtGuGdImage(rows[0].Sub[1]), 5);
  EXPECT_EQ(PtGuGdImage(rows[1].Sub[1]), 4);
  EXPECT_EQ(PtGuGdImage(rows[2].Sub[1]), 3);
  EXPECT_EQ(PtGuGdImage(QString()), -1);
}

TEST_F(ParentBarTablesTest, GapRowsLeaveOutParentsBeforeTheDisplay) {
  Bars(10);
  TPtCan k;
  // The entry before the first parent gets a close of 100 too, so parent 1 is not skipped for a
  // zero close and its absence below comes from the display range alone.
  k.Ed = Currency(100);
  C.PtCans.assign(4, k);
  // Parent j covers three bars, 3j - 3 to 3j - 1: parent 1 ends on bar 2, just before a display
  // that starts at bar 3.
  for (int j = 1; j < 4; ++j) {
    C.PtCans[size_t(j)].First = 3 * j - 3;
    C.PtCans[size_t(j)].Last = 3 * j - 1;
    C.PtCans[size_t(j)].St = Currency(100);
  }
  C.SIndex = 3;
  EXPECT_EQ(PtGuGdRowsOf(C).size(), 3u) << "parents 2 and 3, and the average";
  C.PtCans.clear();
  const auto rows = PtGuGdRowsOf(C);
  ASSERT_EQ(rows.size(), 1u) << "no parent bars: the average row alone";
  EXPECT_EQ(rows[0].Sub[0], QStringLiteral("0"));
}

// The profit panel's bar count on a loaded chart: the ninth entry while it
// is open, the chart's own choice afterwards; a chart already there is
// left alone.
TEST_F(ParentBarTablesTest, TheBarCountChoiceIsSetAndGivenBack) {
  Write(QStringLiteral("7203"), chtDay, DailyRecs(300));
  TChartA shown;
  shown.SetStyle(chtDay);
  shown.ShowKabuka(QStringLiteral("7203"), true, false);
  ASSERT_TRUE(shown.HasData());
  shown.GetParam().ComboIndex = 3;
  shown.GetParam().ComboVal = 0;
  TPtComboHold hold;
  EXPECT_TRUE(hold.Take(shown));
  EXPECT_EQ(shown.GetComboIndex(), 8);
  EXPECT_EQ(shown.GetComboVal(), 0);
  // A second Take must not store 8 as the chart's own choice, or the 3 would be lost.
  EXPECT_FALSE(hold.Take(shown)) << "a second fill changes nothing";
  hold.Give(shown);
  EXPECT_EQ(shown.GetComboIndex(), 3);
  EXPECT_FALSE(hold.Held());

  // The chart already stands at 8, so Take changes nothing and holds nothing; Give then has no
  // value to put back over the later 5.
  shown.GetParam().ComboIndex = 8;
  TPtComboHold already;
  EXPECT_FALSE(already.Take(shown));
  shown.GetParam().ComboIndex = 5;  // changed by the user meanwhile
  already.Give(shown);
  EXPECT_EQ(shown.GetComboIndex(), 5) << "a panel that changed nothing gives nothing back";
}

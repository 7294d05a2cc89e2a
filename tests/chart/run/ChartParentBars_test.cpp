// The chart's side of the parent bars: hiding the older child bars rewrites
// the loaded bars, so the next run reads the price file again and shows
// them as stored once the hiding is off.

#include "ChartFixture.h"

namespace {

class ChartParentBars : public ChartTest {};

}  // namespace

TEST_F(ChartParentBars, HiddenChildBarsComeBackWithTheNextRead) {
  // Thirty days from a Monday: the newest week begins at bar 28.
  Write("1301", chtDay, DailyRecs(30));
  TRecordingView view;
  TChartA chart;
  chart.SetView(&view);
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  ASSERT_TRUE(chart.HasData());
  const TData stored = chart.Datas[0];
  TChartParam& p = chart.GetParam();
  p.PtCan1 = 2;
  p.PtCanO = 3;
  TChtItems items;
  items.Include(chiPtCan);
  chart.SetChtIndexs(items);
  chart.ShowKabuka(-1, -1, false);
  ASSERT_EQ(chart.PtCans.size(), 3u);
  const int first = chart.PtCans.back().First;
  const Currency open0 = chart.Datas[size_t(first)].St;
  EXPECT_FALSE(chart.Reloaded) << "the next run must read the file";
  for (int i : {0, first - 1}) {
    const TData& b = chart.Datas[size_t(i)];
    EXPECT_EQ(b.St, open0) << i;
    EXPECT_EQ(b.Hi, open0) << i;
    EXPECT_EQ(b.Lo, open0) << i;
    EXPECT_EQ(b.Ed, open0) << i;
    EXPECT_EQ(b.Dk, Currency()) << i;
  }
  EXPECT_EQ(chart.Datas[size_t(first)].Ed, Currency(100 + first)) << "the newest parent keeps its bars";

  p.PtCanO = 0;
  chart.ShowKabuka(-1, -1, false);
  EXPECT_TRUE(chart.Reloaded);
  EXPECT_EQ(chart.Datas[0].Ed, Currency(100)) << "read again from the file";
  EXPECT_EQ(chart.Datas[0].Lo, stored.Lo);
  EXPECT_EQ(chart.Datas[0].Dk, stored.Dk);
  EXPECT_GT(stored.Dk, Currency());
}

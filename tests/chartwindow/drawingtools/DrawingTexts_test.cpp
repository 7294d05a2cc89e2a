// The drawing strip's rows, tab layouts, delete choices, pentagon width
// steps and watch-level calculator on a calc-only chart with fixture bars.

#include <gtest/gtest.h>

#include "chart/ChartFixture.h"
#include "chartwindow/drawingtools/DrawingTexts.h"

namespace {

// Gives each test a fresh chart set to daily bars. Row texts depend on the bar kind as well as on
// the drawing, so a test for another kind sets its own style first.
class DrawingTextsTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    C.CalcOnly = true;
    C.Code = "7203";
    C.SetStyle(chtDay);
  }
  TChartA C;
};

// The dates and prices are the same for all rows, so a difference between two texts comes only
// from the style, the sub-style or the axis. An axis of 1 stands for the point-and-figure chart.
TTrLine Line(int style, int sub, int axis = 0) {
  TTrLine l;
  l.Style = style;
  l.Style_ = sub;
  l.Axis = axis;
  l.StDt = EncodeDate(2025, 6, 2);
  l.EdDt = EncodeDate(2025, 6, 20);
  l.StVal = Currency(1200);
  l.EdVal = Currency(1350);
  return l;
}

// The style picks the prefix and which ends appear: the levels (2 and 3) use only the end price,
// the aggregated candle only the two dates. For a straight line, Style_ 1 or 2 adds the watch
// suffix. Axis 1 drops the date and ends the row with P&F, and then the suffix is left out even
// with Style_ 2.
TEST_F(DrawingTextsTest, RowTextsByKind) {
  const struct {
    const char* Name;
    TTrLine L;
    const char* Text;
  } rows[] = {
      {"memo shows its end date and price", Line(0, 0), "メモ：25/06/20[1,350]"},
      {"point-and-figure memo has no date", Line(0, 0, 1), "メモ：[1,350] P&F"},
      {"plain straight line", Line(1, 0), "直線：25/06/02[1,200]～[1,350]"},
      {"break-below watch line", Line(1, 1), "直線：25/06/02[1,200]～[1,350]下抜監視"},
      {"break-above watch line", Line(1, 2), "直線：25/06/02[1,200]～[1,350]上抜監視"},
      {"point-and-figure line", Line(1, 2, 1), "直線：[1,200]～[1,350] P&F"},
      {"break-below level", Line(2, 0), "下抜：[1,350]以下を監視"},
      {"break-above level", Line(3, 0), "上抜：[1,350]以上を監視"},
      {"pentagon", Line(4, 0), "五角：25/06/02[1,200]～[1,350]"},
      {"three-part channel", Line(5, 0), "分割：25/06/02３分割：[1,200]～[1,350]"},
      {"Fibonacci fan", Line(5, 6), "分割：25/06/02ﾌｨﾎﾞ･ﾌｧﾝ：[1,200]～[1,350]"},
      {"Gann angle", Line(6, 0), "ギャン：25/06/02[1,200]～[1,350]"},
      {"aggregated candle", Line(7, 0), "集合足：25/06/02～25/06/20"},
  };
  for (const auto& r : rows) EXPECT_EQ(DrawingRowText(C, r.L), QString::fromUtf8(r.Text)) << r.Name;
}

// On a chtFun chart the row shows only the time of day, so the date in StDt and EdDt doesn't
// appear.
TEST_F(DrawingTextsTest, MinuteChartRowsShowTheTime) {
  C.SetStyle(chtFun);
  TTrLine l = Line(7, 0);
  l.StDt = EncodeDateTime(2025, 6, 2, 9, 5, 0);
  l.EdDt = EncodeDateTime(2025, 6, 2, 10, 30, 0);
  EXPECT_EQ(DrawingRowText(C, l), QStringLiteral("集合足：09:05～10:30"));
}

// The layout depends on the tab and, for tab 5, also on the sub-kind: 0 and 4 hide the end date
// while 6 shows it, and 4 and 6 make the memo read-only while 0 doesn't.
TEST(DrawingTexts, TabLayouts) {
  const struct {
    const char* Name;
    int Tab, Sub;
    bool EndDate, Tilde, StartEnd, ReadOnly, Calc, HighLow;
  } rows[] = {
      {"memo: end date only", 0, 0, true, false, false, false, false, false},
      {"line: both ends with aids", 1, 0, true, true, true, false, false, false},
      {"watch level: calculator", 2, 0, false, false, false, false, true, false},
      {"three parts hide the end date", 5, 0, false, false, false, false, false, true},
      {"Fibonacci retracement: read-only memo, no end date", 5, 4, false, false, false, true, false, true},
      {"Fibonacci fan shows the end date with ～", 5, 6, true, true, true, true, false, true},
      {"Gann: read-only memo", 6, 0, true, true, true, true, false, true},
      {"aggregated candle: read-only memo", 7, 0, true, false, false, true, false, false},
  };
  for (const auto& r : rows) {
    // The third argument is false for a drawing that is still new, the fourth tells whether a
    // pentagon stands upright.
    const TDrawTabLayout l = DrawTabLayout(r.Tab, r.Sub, false, true);
    EXPECT_EQ(l.EndDate, r.EndDate) << r.Name;
    EXPECT_EQ(l.Tilde, r.Tilde) << r.Name;
    EXPECT_EQ(l.StartEndAids, r.StartEnd) << r.Name;
    EXPECT_EQ(l.MemoReadOnly, r.ReadOnly) << r.Name;
    EXPECT_EQ(l.Calculator, r.Calc) << r.Name;
    EXPECT_EQ(l.HighLowPos, r.HighLow) << r.Name;
  }
  // The memo of a new memo drawing is typed on the chart, not here.
  EXPECT_FALSE(DrawTabLayout(0, 0, false, true).MemoEnabled);
  EXPECT_TRUE(DrawTabLayout(0, 0, true, true).MemoEnabled);
  // Only the memo tab locks the field for a new drawing; a watch level takes its memo before it is
  // placed.
  EXPECT_TRUE(DrawTabLayout(2, 0, false, true).MemoEnabled);
}

// For a pentagon the end date field holds a number of bars, not a date. Its label names the edge
// being counted, the bottom one when upright and the top one when inverted.
TEST(DrawingTexts, PentagonLabelsFollowTheOrientation) {
  const TDrawTabLayout up = DrawTabLayout(4, 0, true, true);
  EXPECT_TRUE(up.EdDtIsWidth);
  EXPECT_EQ(up.StartPriceLabel, "安値");
  EXPECT_EQ(up.EndPriceLabel, "高値");
  EXPECT_EQ(up.EndDateLabel, "正立：底辺の足数");
  EXPECT_EQ(up.MemoWidth, 322);
  EXPECT_EQ(DrawTabLayout(4, 0, true, false).EndDateLabel, "倒立：上辺の足数");
  // The orientation has no effect on other tabs: a line keeps its plain label although the last
  // argument is false.
  EXPECT_EQ(DrawTabLayout(1, 0, true, false).EndDateLabel, "終了");
}

// A step that would go below 2 returns the width unchanged and sets the beep flag. Reaching 2 from
// 3 is still a normal step without a beep.
TEST(DrawingTexts, PentagonWidthStaysAtLeastTwo) {
  bool beep = false;
  EXPECT_EQ(StepPentagonWidth(5, 1, beep), 6);
  EXPECT_FALSE(beep);
  EXPECT_EQ(StepPentagonWidth(3, -1, beep), 2);
  EXPECT_FALSE(beep);
  EXPECT_EQ(StepPentagonWidth(2, -1, beep), 2);
  EXPECT_TRUE(beep);
}

// The ratio is a change in percent, so the level is base × (1 + ratio / 100), rounded to a whole
// price. 100 at 2.5 gives 102.5 and becomes 102, 100 at 3.5 gives 103.5 and becomes 104. Rounding
// halves up would give 103 for the first. 999 at 0.1 gives 999.999 and becomes 1000.
TEST(DrawingTexts, WatchLevelRoundsHalvesToEven) {
  const struct {
    const char* Name;
    int Base;
    double Ratio;
    int Level;
  } rows[] = {
      {"plain rise", 1000, 5.0, 1050},
      {"half rounds down to even", 100, 2.5, 102},
      {"half rounds up to even", 100, 3.5, 104},
      {"fall", 1010, -50.0, 505},
      {"a tenth of a percent", 5, 0.1, 5},
      {"below the half", 999, 0.1, 1000},
  };
  for (const auto& r : rows) EXPECT_EQ(WatchLevelPrice(Currency(r.Base), r.Ratio), Currency(r.Level)) << r.Name;
}

TEST(DrawingTexts, DeleteChoicesInTheChartsOrder) {
  const QStringList items = DeleteChoiceItems();
  // The size is asserted first because the lines below index up to 9.
  ASSERT_EQ(items.size(), 10);
  EXPECT_EQ(items[0], "１描画");
  EXPECT_EQ(items[5], "全ﾍﾟﾝﾀｺﾞﾝ");
  EXPECT_EQ(items[9], "全描画");
  // Seven names cover the sub-kinds 0 to 6; the Fibonacci fan used in the tests above is 6.
  EXPECT_EQ(DivideKindNames().size(), 7);
  EXPECT_EQ(DrawKindPrefix(6), "ギャン");
  // Drawing styles run from 0 to 7, and a number beyond them yields an empty prefix.
  EXPECT_TRUE(DrawKindPrefix(8).isEmpty());
}

}  // namespace

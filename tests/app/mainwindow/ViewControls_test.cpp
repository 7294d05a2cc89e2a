// The rules of the view controls: the interval input, the thumbnail count,
// the last-bar linkage, the window presets and the captions.

#include "app/mainwindow/ViewControls.h"

#include <gtest/gtest.h>

namespace {

// Each row is one call, and the whole TIntervalAct is compared at once, so a flag set by mistake
// fails the row just as a missing one does.
TEST(ViewControls, IntervalInput) {
  struct Case {
    int Target, Mode, Value, Layout;
    // An empty {} stands for no action at all, as for targets 0 and 1 in mode 0. For target 50 the
    // values 1 and 100 give the target back in the last field, while 0 and 101, one step outside,
    // set the first flag and leave that field 0.
    TIntervalAct Want;
  };
  const Case cases[] = {
      {0, 1, 7, 3, {false, true, false, 0}},  {0, 0, 7, 3, {}},
      {1, 1, 7, 0, {false, true, false, 0}},  {1, 1, 7, 2, {false, true, true, 0}},
      {1, 0, 7, 2, {}},                       {50, 0, 0, 0, {true, false, false, 0}},
      {50, 0, 1, 0, {false, false, false, 50}}, {50, 0, 100, 0, {false, false, false, 50}},
      {50, 0, 101, 0, {true, false, false, 0}}, {51, 0, 30, 0, {false, false, false, 51}},
      {51, 0, 500, 0, {true, false, false, 0}},
  };
  // The message prints target and value only, so rows that differ just in mode or layout, such as
  // the three with target 1, look alike when they fail.
  for (const Case& c : cases)
    EXPECT_EQ(IntervalInputAct(c.Target, c.Mode, c.Value, c.Layout), c.Want) << c.Target << " " << c.Value;
  EXPECT_EQ(IntervalInputIncrement(0), 5);
  EXPECT_EQ(IntervalInputIncrement(1), 5);
  EXPECT_EQ(IntervalInputIncrement(50), 1);
  EXPECT_EQ(IntervalInputIncrement(51), 1);
}

TEST(ViewControls, ThumbCountKeepsTheCurrentOutsideRange) {
  // 0 and 11 lie one step outside the range 1 to 10 and give the second argument back; 1 and 10
  // are its edges and are taken as they are.
  EXPECT_EQ(ThumbCountValue(0, 4), 4);
  EXPECT_EQ(ThumbCountValue(11, 4), 4);
  EXPECT_EQ(ThumbCountValue(1, 4), 1);
  EXPECT_EQ(ThumbCountValue(10, 4), 10);
}

TEST(ViewControls, CandleMovePlan) {
  const TPaneStyle day{true, chtDay}, week{true, chtWeek}, mon{true, chtMon}, fun{true, chtFun};
  // The same style as week but not visible, so a row that uses it has only the day pane left to
  // work with.
  const TPaneStyle hiddenWeek{false, chtWeek};
  struct Case {
    std::vector<TPaneStyle> Panes;
    int Tag;
    // A plan is the index of the pane that matches the tag (20 day, 21 week, 22 month), then the
    // indices of the other candle panes. With day, week, month and fun panes, tag 21 gives pane 1
    // and the others 0 and 2; the fun pane at 3 is left out.
    TCandleMovePlan Want;
  };
  const Case cases[] = {
      {{day, week, mon, fun}, 20, {0, {1, 2}}},
      {{day, week, mon, fun}, 21, {1, {0, 2}}},
      {{fun, mon, day, day}, 22, {1, {2}}},       // the first day pane only
      {{day, hiddenWeek, fun, fun}, 20, {}},      // one visible pane of the three
      {{day, day, fun, fun}, 20, {}},             // two panes, one style
      {{day, mon, fun, fun}, 21, {}},             // no week pane to take from
      {{}, 20, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CandleMovePlan(c.Panes, c.Tag), c.Want) << c.Tag;
}

TEST(ViewControls, WindowPresets) {
  const QRect cur(30, 40, 900, 600), work(0, 0, 1920, 1040);
  // SVGA and SXGA come out 32 lower than 600 and 1024, at 568 and 992, and keep the current
  // corner. XGA keeps its full 768 and moves to 0, 0, which is also the corner of the work area
  // here.
  EXPECT_EQ(WindowPresetRect(TWindowPreset::SVGA, cur, work), QRect(30, 40, 800, 568));
  EXPECT_EQ(WindowPresetRect(TWindowPreset::Size800, cur, work), QRect(30, 40, 800, 800));
  EXPECT_EQ(WindowPresetRect(TWindowPreset::XGA, cur, work), QRect(0, 0, 1024, 768));
  EXPECT_EQ(WindowPresetRect(TWindowPreset::SXGA, cur, work), QRect(30, 40, 1280, 992));
  EXPECT_EQ(WindowPresetRect(TWindowPreset::Max, cur, work), work);
}

TEST(ViewControls, Captions) {
  EXPECT_EQ(FunCountUserCaption(7), QStringLiteral("任意 7 分 (&Y)"));
  const QStringList names{QStringLiteral("1分"), QStringLiteral("5分")};
  // An index of -1 selects no name, so the minute count itself becomes the caption; index 1 takes
  // the second name and ignores the 7.
  EXPECT_EQ(MinuteSideCaption(-1, 7, names), QStringLiteral("7"));
  EXPECT_EQ(MinuteSideCaption(1, 7, names), QStringLiteral("5分"));
  QStringList modes;
  // Each mode carries its own index in its name, so the expected texts below show which mode an
  // item came from.
  for (int i = 0; i < 34; ++i) modes << QStringLiteral("M%1設定").arg(i);
  const QStringList items = ThumbIniModeItems(modes);
  // Item i is mode i + 3, so 26 items cover modes 3 to 28. The checks sit on both sides of each
  // change: M16 and M28 keep the ending, M17 and M27 lose it.
  ASSERT_EQ(items.size(), 26);
  EXPECT_EQ(items.front(), QStringLiteral("M3設定"));
  EXPECT_EQ(items[13], QStringLiteral("M16設定"));
  EXPECT_EQ(items[14], QStringLiteral("M17"));
  EXPECT_EQ(items[24], QStringLiteral("M27"));
  EXPECT_EQ(items[25], QStringLiteral("M28設定"));
}

}  // namespace

/*
 * Pins down what a finished scroll reports: a code, the final position and the distance from the
 * last reported position. The first test feeds codes straight into TScrollTracker; the second
 * drives a shown TScrollBarA with mouse and keys and collects what OnAfterScroll delivers. Both
 * depend on the starting position being set before the first move.
 */
#include "controls/bars/ScrollBarA.h"

#include <gtest/gtest.h>

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <vector>

TEST(ScrollTracker, ReportsOnlyFinishedMovesClampedToTheEnds) {
  struct Step {
    TScrollCode code;
    int pos;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;  // the last one ends the scroll
    std::optional<TScrollReport> report;
  };
  // Distances are measured from the 10 set below: 100 - 10 = 90, 0 - 10 = -10 and 41 - 10 = 31. A
  // position beyond an end is clamped before the distance is taken, so -3 counts as 0.
  const Case cases[] = {
      {"back at the same position: nothing", {{scTrack, 30}, {scEndScroll, 10}}, std::nullopt},
      {"at Max: scBottom, Max and the distance",
       {{scTrack, 100}, {scEndScroll, 100}},
       TScrollReport{scBottom, 100, 90}},
      {"below Min: Min with scTop", {{scLineUp, -3}, {scEndScroll, -3}}, TScrollReport{scTop, 0, -10}},
      {"in between: the last code before the end",
       {{scTrack, 40}, {scPosition, 41}, {scEndScroll, 41}},
       TScrollReport{scPosition, 41, 31}},
      {"an end with no step before keeps the end code", {{scEndScroll, 12}}, TScrollReport{scEndScroll, 12, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TScrollTracker t;
    t.SetLastPos(10);
    std::optional<TScrollReport> got;
    // Each answer overwrites the one before, so the comparison sees what the closing scEndScroll
    // returned.
    for (const Step& s : c.steps) got = t.Scroll(s.code, s.pos, 0, 100);
    EXPECT_EQ(got, c.report);
  }
  TScrollTracker t;
  t.SetLastPos(10);
  t.Scroll(scLineDown, 11, 0, 100);
  t.Scroll(scEndScroll, 11, 0, 100);
  // The report at 11 became the new base, hence 15 - 11 = 4. The code scLineDown is still
  // remembered from before that report, unlike in a fresh tracker, which answers scEndScroll.
  EXPECT_EQ(t.Scroll(scEndScroll, 15, 0, 100), (TScrollReport{scLineDown, 15, 4})) << "measured from the last report";
}

namespace {

// Reaches the style option to find the thumb.
class TTestScrollBar : public TScrollBarA {
 public:
  // initStyleOption is protected in QScrollBar, which is why a subclass is needed; the style then
  // gives the thumb's place for the present range and value.
  QPoint ThumbCentre() const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this).center();
  }
};

}  // namespace

TEST(ScrollBarA, DraggingTheThumbReportsOnceOnRelease) {
  TTestScrollBar bar;
  bar.resize(300, 17);
  bar.SetParamsA(0, 0, 100);
  bar.setPageStep(20);
  bar.show();
  std::vector<TScrollReport> reports;
  bar.OnAfterScroll = [&](QObject*, TScrollCode code, int pos, int moving) { reports.push_back({code, pos, moving}); };

  const QPoint thumb = bar.ThumbCentre();
  QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
  QTest::mouseMove(&bar, thumb + QPoint(40, 0));
  QTest::mouseMove(&bar, thumb);
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, thumb);
  EXPECT_TRUE(reports.empty()) << "released where it started";

  // Pressed a little aside, so that the press is not taken as a double click.
  QTest::mousePress(&bar, Qt::LeftButton, {}, thumb + QPoint(10, 0));
  QTest::mouseMove(&bar, thumb + QPoint(150, 0));
  // 400 pixels aside is beyond the 300 pixel bar, so the value stops at Max, 100 away from the
  // start at 0.
  QTest::mouseMove(&bar, thumb + QPoint(400, 0));
  EXPECT_TRUE(reports.empty()) << "nothing while the thumb moves";
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, thumb + QPoint(400, 0));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (TScrollReport{scBottom, 100, 100}));

  // A key step ends with its release.
  bar.setFocusPolicy(Qt::StrongFocus);
  bar.activateWindow();
  // setFocus takes effect only in an active window, so the test stops here if activation fails.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
  bar.setFocus();
  // Home goes from 100 to 0; the distance of -100 shows that the drag's report moved the base.
  QTest::keyClick(&bar, Qt::Key_Home);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1], (TScrollReport{scTop, 0, -100}));
}

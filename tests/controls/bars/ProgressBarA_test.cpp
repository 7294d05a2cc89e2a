/*
 * Checks the progress text first as a plain function of mode, position and maximum, then through a
 * real bar that steps, hides, shows and paints. Setup has to come before stepping or painting,
 * since it gives the range and the starting position.
 */
#include "controls/bars/ProgressBarA.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {
// One table row; Name becomes the test's suffix, so it must be unique and hold only letters,
// digits or underscores.
struct TTextCase {
  const char* Name;
  TStepItMode Mode;
  int Position, Max;
  const char* AddText;
  const char* Expected;
};

class ProgressTextCases : public ::testing::TestWithParam<TTextCase> {};

TEST_P(ProgressTextCases, ShowsCounterOrPercentage) {
  const TTextCase& c = GetParam();
  // "old" stands for the text shown so far; the stpNone row expects it back unchanged.
  EXPECT_EQ(ProgressText(c.Mode, c.Position, c.Max, QString::fromUtf8(c.AddText), QStringLiteral("old")),
            QString::fromUtf8(c.Expected));
}

// Exact halves round to the even number: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
// A Max of 0 gives 0 %, so there is no division by it.
INSTANTIATE_TEST_SUITE_P(ProgressBarA, ProgressTextCases,
                         ::testing::Values(TTextCase{"CounterWithSeparatorsTrimmed", stpCounter, 1234, 5678, "",
                                                     "1,234 / 5,678"},
                                           TTextCase{"CounterWithAddText", stpCounter, 3, 10, "銘柄", "3 / 10  銘柄"},
                                           TTextCase{"PercentHalfDownToEven", stpPercent, 1, 8, "", "12 %"},
                                           TTextCase{"PercentHalfUpToEven", stpPercent, 3, 8, "", "38 %"},
                                           TTextCase{"PercentOfZeroMaxIsZero", stpPercent, 5, 0, "", "0 %"},
                                           TTextCase{"NoneKeepsTheText", stpNone, 3, 8, "", "old"}),
                         [](const auto& info) { return std::string(info.param.Name); });

QImage Shot(QWidget& w) {
  QImage img(w.size(), QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  w.render(&img);
  return img;
}
}  // namespace

TEST(ProgressBarA, StepsRebuildTheTextAndShowingAgainClearsIt) {
  TProgressBarA bar;
  bar.resize(200, 20);
  bar.SetStepItMode(stpCounter);
  // Starts at 1233 with a step of 1, so a single StepItText reaches 1234.
  bar.Setup(5678, 0, 1, 1233, true);
  bar.StepItText();
  EXPECT_EQ(bar.value(), 1234);
  EXPECT_EQ(bar.Text(), QStringLiteral("1,234 / 5,678"));
  bar.SetPositionText(99999);  // beyond the end: held at Max
  EXPECT_EQ(bar.Text(), QStringLiteral("5,678 / 5,678"));

  bar.setVisible(false);
  bar.setVisible(true);
  EXPECT_TRUE(bar.Text().isEmpty());
}

TEST(ProgressBarA, FillsTheRestWithItsColourAndAZeroMaxWhole) {
  TProgressBarA bar;
  bar.resize(100, 20);
  bar.SetColor(QColor(10, 200, 30));
  // Half of 100 pixels is done, so column 25 lies in the filled part and column 75 in the rest.
  bar.Setup(100, 0, 1, 50, true);
  QImage img = Shot(bar);
  EXPECT_EQ(img.pixelColor(75, 10), QColor(10, 200, 30));
  EXPECT_NE(img.pixelColor(25, 10), QColor(10, 200, 30));
  EXPECT_EQ(img.pixelColor(0, 10), QColor(Qt::gray));  // the frame

  bar.SetStepItMode(stpPercent);
  // With an empty range nothing counts as done; the two pixels read below lie three in from
  // opposite corners.
  bar.Setup(0, 0, 1, 0, true);
  bar.SetPositionText(0);
  EXPECT_EQ(bar.Text(), QStringLiteral("0 %"));
  img = Shot(bar);
  EXPECT_EQ(img.pixelColor(3, 3), QColor(10, 200, 30));
  EXPECT_EQ(img.pixelColor(96, 16), QColor(10, 200, 30));
}

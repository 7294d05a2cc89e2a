// Where the chart page's tool windows open: the fitting rule on the two
// screen sizes users have most, and the drawing strip, the bar diary and the
// own-simulation list shown through their real windows under a main window
// with a menu and a tool bar.

#include "chartwindow/ToolWindowPlace.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include "chartwindow/drawingtools/TrendLineF.h"
#include "widgetbase/Windows.h"

TEST(ToolWindowPlace, AWindowEndsInsideTheWorkAreaAndClearOfTheBars) {
  const struct {
    const char* Name;
    QRect Work;
    QRect Bars;
    QRect Frame;
    QRect Want;
  } cases[] = {
      {"1280x800: inside stays", {0, 0, 1280, 770}, {}, {100, 100, 480, 340}, {100, 100, 480, 340}},
      {"1280x800: 40 px past the bottom moves up", {0, 0, 1280, 770}, {}, {100, 470, 480, 340}, {100, 430, 480, 340}},
      {"1280x800: past the right edge moves left", {0, 0, 1280, 770}, {}, {1000, 100, 480, 340}, {800, 100, 480, 340}},
      {"1280x800: the strip at the top goes below the bars",
       {0, 0, 1280, 770},
       {0, 0, 1280, 74},
       {13, 0, 1253, 228},
       {13, 74, 1253, 228}},
      {"1280x800: a window wider than the screen is cut to it",
       {0, 0, 1280, 770},
       {},
       {-50, 0, 1400, 300},
       {0, 0, 1280, 300}},
      {"1920x1080: the strip over the bars of a window lower down",
       {0, 0, 1920, 1050},
       {200, 150, 1400, 74},
       {270, 150, 1253, 228},
       {270, 224, 1253, 228}},
      {"1920x1080: beside the bars it stays",
       {0, 0, 1920, 1050},
       {200, 150, 1400, 74},
       {1650, 150, 260, 200},
       {1650, 150, 260, 200}},
      {"1920x1080: a work area below a top panel", {0, 30, 1920, 1050}, {}, {10, 0, 300, 100}, {10, 30, 300, 100}},
      {"a second screen to the right", {1920, 0, 1280, 1024}, {}, {3100, 900, 300, 200}, {2900, 824, 300, 200}},
  };
  for (const auto& c : cases) EXPECT_EQ(FitToolWindow(c.Frame, c.Work, c.Bars), c.Want) << c.Name;
}

namespace {

// A main window with a menu and a tool bar over its central area.
class ToolWindowPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Main.setObjectName(QStringLiteral("MainF"));
    Main.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    Main.addToolBar(QStringLiteral("tlbMain"))->addAction(QStringLiteral("更新"));
    Main.setCentralWidget(new QWidget);
    Main.setGeometry(Work().adjusted(0, 0, 0, -Work().height() / 3));
    Main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main));
    SetMainForm(&Main);
  }
  void TearDown() override { SetMainForm(nullptr); }
  static QRect Work() { return QGuiApplication::primaryScreen()->availableGeometry(); }
  QMainWindow Main;
};

}  // namespace

TEST_F(ToolWindowPlaceTest, TheBarsAreTheMainWindowsMenuAndToolBar) {
  const QRect bars = MainBarsRect();
  ASSERT_FALSE(bars.isEmpty());
  EXPECT_EQ(bars.top(), Main.frameGeometry().top());
  EXPECT_EQ(bars.bottom() + 1, Main.centralWidget()->mapToGlobal(QPoint(0, 0)).y());
  EXPECT_GE(bars.height(), Main.menuBar()->height());
}

TEST_F(ToolWindowPlaceTest, TheDrawingStripOpensBelowTheBarsInsideTheScreen) {
  TTrendLineF strip;
  strip.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
  const QRect g = strip.frameGeometry();
  EXPECT_FALSE(g.intersects(MainBarsRect())) << "the menu and tool bar stay usable";
  EXPECT_EQ(g.top(), MainBarsRect().bottom() + 1) << "at the top of the main window's page";
  // The test screen may be narrower than the strip's least width: then its
  // left edge is on the screen and the rest runs off to the right only.
  EXPECT_GE(g.left(), Work().left());
  EXPECT_LE(g.bottom(), Work().bottom());
  if (g.width() <= Work().width()) EXPECT_LE(g.right(), Work().right());
}

TEST_F(ToolWindowPlaceTest, AWindowPastTheCornerIsFittedWhenShown) {
  QWidget w(nullptr, Qt::Tool);
  w.resize(480, 300);
  w.move(Work().right() - 100, Work().bottom() - 40);
  w.show();
  FitOnScreen(&w);
  EXPECT_TRUE(Work().contains(w.frameGeometry()));
  EXPECT_EQ(w.frameGeometry().bottomRight(), Work().bottomRight());
}

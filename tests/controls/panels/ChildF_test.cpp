// The page-form base: a redisplay request on a page that is not current
// only marks it; its activation redisplays once.

#include "controls/panels/ChildF.h"

#include <gtest/gtest.h>

#include <QTest>

#include "components/ErrorReport.h"

namespace {

// Counts the calls and then passes the redisplay on to the base, so the base's own handling still
// runs.
struct TCountingPage : TChildF {
  using TChildF::TChildF;
  int Redisplays = 0;
  int PageDowns = 0;
  void PageDownKey() override { ++PageDowns; }
  void ReDspNow() override {
    ++Redisplays;
    TChildF::ReDspNow();
  }
};

struct ChildF : ::testing::Test {
  int Current = 0;
  void SetUp() override {
    // The provider outlives the test unless it is replaced, and it holds this fixture's address;
    // TearDown therefore has to clear it.
    SetCurrentPageProvider([this] { return Current; });
  }
  void TearDown() override { SetCurrentPageProvider({}); }
};

TEST_F(ChildF, ReDspWaitsUntilThePageIsActivated) {
  QWidget host;
  TCountingPage page(3, &host);
  EXPECT_EQ(page.PageNo(), 3);
  // Current is still 0 and the page is 3, so both requests collapse into one pending mark.
  page.ReDsp();
  page.ReDsp();
  EXPECT_EQ(page.Redisplays, 0);
  EXPECT_TRUE(page.ReDspPending());
  Current = 3;
  page.FormActivate();
  EXPECT_EQ(page.Redisplays, 1);
  page.FormActivate();
  EXPECT_EQ(page.Redisplays, 1) << "once";
  page.ReDsp();
  EXPECT_EQ(page.Redisplays, 2) << "the current page redisplays at once";
  EXPECT_FALSE(page.ReDspPending());
}

// Page number and current number are both -1 here, so comparing the two alone would redisplay; a
// page without a parent still has to stay out.
TEST_F(ChildF, FreeWindowIsNeverCurrent) {
  Current = -1;
  TCountingPage page(-1);
  EXPECT_TRUE(page.isWindow());
  page.ReDsp();
  EXPECT_EQ(page.Redisplays, 0);
}

TEST_F(ChildF, PageDownKey) {
  TCountingPage page(0);
  // DebugMode is global, so the test saves it here and puts it back at the end for the tests that
  // follow.
  const bool debug = DebugMode;
  QTest::keyClick(&page, Qt::Key_PageDown);
  EXPECT_EQ(page.PageDowns, 1);
  EXPECT_EQ(DebugMode, debug);
  QTest::keyClick(&page, Qt::Key_PageDown, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(page.PageDowns, 1) << "Ctrl+Alt swallows the key";
  EXPECT_NE(DebugMode, debug) << "and toggles the debug mode";
  DebugMode = debug;
}

}  // namespace

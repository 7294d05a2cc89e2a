// The memo strip: its geometry, the stock memos posted at every change, the
// free memos kept in the settings, the profile copy's text.

#include "chartwindow/panels/MemoStrip.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTabBar>

#include "chartwindow/KBChart.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"

namespace {

// The strip is the panel's width minus 500. Up to 430 it gets tabs of 26 with the buttons at 160,
// and from 431 on tabs of 36 with the buttons at 220.
TEST(MemoStripRules, NarrowStripsGetSmallTabs) {
  struct TCase {
    const char* Name;
    int Panel, Tab, Buttons;
  };
  const TCase cases[] = {{"430 wide", 930, 26, 160}, {"431 wide", 931, 36, 220}, {"narrow", 600, 26, 160}};
  for (const TCase& c : cases) {
    const TMemoStripGeometry g = MemoStripGeometry(c.Panel);
    EXPECT_EQ(g.StripWidth, c.Panel - 500) << c.Name;
    EXPECT_EQ(g.TabWidth, c.Tab) << c.Name;
    EXPECT_EQ(g.ButtonsLeft, c.Buttons) << c.Name;
  }
}

// The answer is split at commas, each part is trimmed, and the parts are joined with CR LF. The
// result follows the old memo directly, without a separator. An answer without a comma is not
// taken as a profile and leaves the memo as it was.
TEST(MemoStripRules, TheProfileIsAppendedOnlyFromAnAnswerWithCommas) {
  EXPECT_EQ(MemoWithProfile("old", ""), "old");
  EXPECT_EQ(MemoWithProfile("old", "no comma"), "old");
  EXPECT_EQ(MemoWithProfile("old", " 水産 , 食品,  海外なし "), "old水産\r\n食品\r\n海外なし");
}

// The data modules are declared before Window, so they exist while it is built and are destroyed
// after it.
class MemoStripWindow : public ::testing::Test {
 protected:
  TSettingsGuard Saved;
  MemoStripWindow() {
    libDm.DataModuleCreate();
    LoadAll();
    Layouts = DefLayouts;
    Window.resize(1000, 662);
    Window.show();
  }
  QString StockMemo(const QString& code) {
    // FindCd_ moves cdsCd_ to the stock's record, and the next line reads the memo from that
    // position. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(FindCd_(code));
    return LibDmF->cdsCd_->FieldByName("Txt")->AsString();
  }
  TScopedProgramFolder Home;
  TKvChartDmF KvChartDm;
  TLibDmF libDm;
  TKBChartF Window;
};

TEST_F(MemoStripWindow, TheStockTabPostsEveryChangeAndTheFreeTabKeepsItsOwn) {
  Window.Code = "1332";
  Window.ShowCdInfo();
  TMemoStrip& s = *Window.MemoStrip;
  s.tabTxtChange(0);
  // Setting the text is itself a change, so the memo is posted without a save step.
  s.TxtM->setPlainText("a");
  EXPECT_EQ(StockMemo("1332"), "a");
  // setPlainText leaves the cursor at the start, so without this move the insertion would give
  // "ba".
  s.TxtM->moveCursor(QTextCursor::End);
  s.TxtM->insertPlainText("b");
  EXPECT_EQ(StockMemo("1332"), "ab");
  EXPECT_EQ(Window.MemoTxt1, "ab");

  // Tab 3 shows free memo 1 in the same text box. The edit must go to ChartZenTxt and leave the
  // stock's memo "ab" alone.
  s.tabTxtChange(3);
  EXPECT_EQ(ChartTxtNo, 3);
  s.TxtM->setPlainText("free");
  EXPECT_EQ(ChartZenTxt[1], "free");
  EXPECT_EQ(StockMemo("1332"), "ab");
  s.btnTxtClearClick();
  EXPECT_EQ(ChartZenTxt[1], "");

  // A code missing from the master keeps its memo in the working copy only.
  Window.Code = "ZZZZ";
  // Returning to tab 0 directs the text box to the stock memo again, now for a code the master
  // does not have.
  s.tabTxtChange(0);
  s.TxtM->setPlainText("kept");
  EXPECT_EQ(Window.MemoTxt1, "kept");
  // The return value tells whether a record was posted, so an unknown code gives false.
  EXPECT_FALSE(PostStockMemo("ZZZZ", 0, "x"));
  EXPECT_FALSE(PostStockMemo("1332", 0, "ab"));  // unchanged: nothing posted
}

}  // namespace

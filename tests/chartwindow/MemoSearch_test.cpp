// The stock memo search over a small code-ordered master: direction, the
// joined memos and the tab a hit opens; the window makes the hit the current
// stock, and the chart window's toggle opens and closes it.

#include "chartwindow/MemoSearch.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "chart/ChartFixture.h"
#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/ChartPageTools.h"
#include "chartwindow/KBChart.h"
#include "chartwindow/MemoSearchF.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"

namespace {

// One stock as UTF-8 literals, decoded when the master is filled. The member order matters,
// because MemoRows fills it positionally: the code, then the three memo texts.
struct TMemoRow {
  const char* Cd;
  const char* Txt;
  const char* Txt2;
  const char* Txt3;
};

// Defines the five string fields from scratch, creates the data set and posts one record per row.
// Clearing the definitions first fixes the schema whatever the data set held before, which matters
// because the window tests pass in the data module's own set. Nam is defined but left unset.
void FillMemoMaster(TClientDataSet& ds, std::initializer_list<TMemoRow> rows) {
  ds.FieldDefs().Clear();
  for (const char* f : {"Cd", "Nam", "Txt", "Txt2", "Txt3"}) ds.FieldDefs().Add(f, TFieldType::ftString, 200);
  ds.CreateDataSet();
  for (const TMemoRow& r : rows) {
    ds.Append();
    ds.FieldByName("Cd")->SetAsString(QString::fromUtf8(r.Cd));
    ds.FieldByName("Txt")->SetAsString(QString::fromUtf8(r.Txt));
    ds.FieldByName("Txt2")->SetAsString(QString::fromUtf8(r.Txt2));
    ds.FieldByName("Txt3")->SetAsString(QString::fromUtf8(r.Txt3));
    ds.Post();
  }
  // The code order comes from this index, not from the order of the rows passed in. The forward
  // and backward cases depend on it.
  ds.SetIndexFieldNames("Cd");
}

// Each text is placed to separate one case from another. 増配 is in the first memo of 1301 and the
// second of 9984, 優待 is only in the third memo of 1332, and 五月 exists only when the first two
// memos of 7203 are joined. AAPL sorts last and has no memo, so it serves as the end of the list.
const std::initializer_list<TMemoRow> MemoRows = {
    {"1301", "増配", "", ""},
    {"1332", "", "", "株主優待あり"},
    {"7203", "決算は五", "月", ""},
    {"9984", "", "増配予想", ""},
    {"AAPL", "", "", ""},
};

}  // namespace

// Tab counts from 0, so 0, 1 and 2 stand for Txt, Txt2 and Txt3. A miss must return an empty code
// and tab 0 as well as Found false. Backward from 9984, for instance, 7203 and 1332 are passed
// over because their memos lack 増配, and 1301 is the hit.
TEST(MemoSearch, FindsByDirectionAndTellsTheTab) {
  TClientDataSet ds;
  FillMemoMaster(ds, MemoRows);
  const struct {
    const char* Name;
    const char* From;
    const char* Text;
    bool Forward;
    bool Found;
    const char* Cd;
    int Tab;
  } rows[] = {
      {"forward from the last stock finds nothing", "AAPL", "増配", true, false, "", 0},
      {"backward from the first stock finds nothing", "1301", "増配", false, false, "", 0},
      {"a hit only in Txt3 opens tab 3", "1301", "優待", true, true, "1332", 2},
      {"a text across Txt and Txt2 opens the first tab", "1301", "五月", true, true, "7203", 0},
      {"a hit in Txt2 opens the second tab", "7203", "増配", true, true, "9984", 1},
      {"backward finds the nearer stock before", "9984", "増配", false, true, "1301", 0},
      {"the code is found ignoring case", "aapl", "増配", false, true, "9984", 1},
      {"the stock itself is not searched", "1332", "優待", true, false, "", 0},
      {"a blank text searches nothing", "1301", "　 ", true, false, "", 0},
      {"an unknown code searches nothing", "0000", "増配", true, false, "", 0},
      {"the match is case-sensitive", "1301", "ABC", true, false, "", 0},
  };
  for (const auto& r : rows) {
    const TStockMemoHit hit = FindStockMemo(ds, QString::fromUtf8(r.From), QString::fromUtf8(r.Text), r.Forward);
    EXPECT_EQ(hit.Found, r.Found) << r.Name;
    EXPECT_EQ(hit.Cd, QString::fromUtf8(r.Cd)) << r.Name;
    EXPECT_EQ(hit.Tab, r.Tab) << r.Name;
  }
}

namespace {

// Takes the main window's place behind the link and keeps the codes in the order they were
// selected, so a test can check both which stock was chosen and how often.
class TPickRecorder : public TMainWindowLink {
 public:
  void SelectCd(const QString& code) override { Picked << code; }
  QStringList Picked;
};

// Fills the code master of the data module and registers the recorder as main window. The link
// holds a plain pointer to Picks, so TearDown clears it before the members are destroyed. Folder
// is declared before Dm and therefore outlives it.
class MemoSearchWindowTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    FillMemoMaster(*Dm.cdsCd_, MemoRows);
    SetMainWindowLink(&Picks);
  }
  void TearDown() override { SetMainWindowLink(nullptr); }
  TScopedProgramFolder Folder;
  TLibDmF Dm;
  TPickRecorder Picks;
};

}  // namespace

TEST_F(MemoSearchWindowTest, AHitBecomesTheCurrentStockWithItsTab) {
  // The window asks for the current stock through the lambda, which reads this variable by
  // reference. Assigning to it later moves the starting point of the next search without reopening
  // the window.
  QString current = QStringLiteral("1301");
  QPointer<TSrcTxtF> ref;
  ShowSrcTxt(ref, nullptr, [&current] { return current; }, QPoint(10, 10));
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->windowTitle(), QStringLiteral("　銘柄メモ検索"));
  // Starts from a tab other than the expected one, so that the 2 checked below can only come from
  // the hit in Txt3 of 1332.
  ChartTxtNo = 0;
  ref->TxtE->setText(QStringLiteral("優待"));
  EXPECT_TRUE(ref->Search(true));
  EXPECT_EQ(Picks.Picked, QStringList{"1332"});
  EXPECT_EQ(ChartTxtNo, 2);

  // Only AAPL follows 9984 and its memo is empty, so the forward search fails and the recorder
  // must still hold just the first pick.
  current = QStringLiteral("9984");
  EXPECT_FALSE(ref->Search(true)) << "no stock further on holds it";
  EXPECT_EQ(Picks.Picked.size(), 1);
  EXPECT_TRUE(ref->isVisible()) << "the window stays open either way";
  ref->close();
  // No event loop runs here, so the deferred deletion has to be delivered by hand. Without this
  // the QPointer would still point to the closed window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(ref) << "closing frees the window";
}

// The memo's Ctrl+F (the main window's action) twice: open, then closed.
TEST(MemoSearchToggle, TwiceOpensAndCloses) {
  // The data modules are declared before the window and so outlive it. The masters are loaded and
  // the layout table is set before the window is constructed.
  TSettingsGuard saved;
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  LoadAll();
  Layouts = DefLayouts;
  TKBChartF window;
  window.resize(1000, 662);
  window.show();
  window.ToggleSrcTxt();
  ASSERT_TRUE(window.SrcTxtForm);
  EXPECT_TRUE(window.SrcTxtForm->isVisible());
  window.ToggleSrcTxt();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window.SrcTxtForm);
}

namespace {

// Writes eight daily bars with a diary text on bars 2 and 6, loads them into the chart and puts
// the cursor on bar 4 between them. One hit therefore lies in each direction. The shown range
// covers the whole data.
class DiarySearchTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    SetChartToolsLink(&Tools);
    std::vector<TPriceRec> recs = DailyRecs(8);
    recs[2].Txt = QStringLiteral("窓埋め");
    recs[6].Txt = QStringLiteral("窓開け");
    Write("1301", chtDay, recs);
    TChartA& c = W.ChartA();
    c.Code = "1301";
    ASSERT_TRUE(c.CdsToMem(false, false));
    c.SIndex = 0;
    c.EIndex = c.LastIdx = c.FCdsHigh;
    c.CursorIdx = 4;
  }
  // The search window is closed while its chart and the base fixture's state still exist, and the
  // link is cleared before Tools is destroyed.
  void TearDown() override {
    Tools.CloseMemoSearch();
    SetChartToolsLink(nullptr);
    ChartTest::TearDown();
  }
  TChartPageTools Tools;
  TChartAWidget W;
};

}  // namespace

// The diary search of a chart: a window of its own, searching both ways
// from the cursor bar, closed with its chart's tools and no other's.
TEST_F(DiarySearchTest, SearchesTheChartsDiaryBothWays) {
  TChartA& c = W.ChartA();
  EXPECT_FALSE(Tools.MemoSearchOpen(c));
  Tools.ShowMemoSearch(c, QPoint(100, 300));
  ASSERT_TRUE(Tools.MemoSearchOpen(c));
  TChartTxtSrcF* f = Tools.MemoSearch(c);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("　メモ検索"));
  // Both diary texts contain this character. The first search goes from bar 4 to bar 6. The second
  // starts on bar 6, which matches too, yet must land on bar 2: the cursor bar itself is not
  // searched.
  f->TxtE->setText(QStringLiteral("窓"));
  EXPECT_TRUE(f->Search(true));
  EXPECT_EQ(c.CursorIdx, 6) << "下を検索: towards the future";
  EXPECT_TRUE(f->Search(false));
  EXPECT_EQ(c.CursorIdx, 2) << "上を検索: towards the past";
  EXPECT_FALSE(f->Search(false)) << "nothing further back";
  EXPECT_EQ(c.CursorIdx, 2);

  // A second chart without a search window: closing by chart must look at which chart is passed,
  // not close whatever is open.
  TChartA other(true);
  Tools.CloseChartMemoSearch(other);
  EXPECT_TRUE(Tools.MemoSearchOpen(c)) << "another chart's close leaves it";
  Tools.CloseChartMemoSearch(c);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Tools.MemoSearchOpen(c));
}

// Moving through stocks on the running window: the list steps on the chart
// page, typing a code anywhere, the browser page's links and the code link
// with another running copy.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <string>

#include "app/CodeCombos.h"
#include "app/CodeLink.h"
#include "app/MainF.h"
#include "app/MainTree.h"
#include "app/StockTree.h"
#include "chartwindow/KBChart.h"
#include "common/TestSupport.h"
#include "components/CommaText.h"
#include "controls/KvComboBoxCd.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"

namespace {

// Pumps the Qt event loop in slices of up to 20 ms, since the window's timers and messages only
// run while events are processed. The predicate is called repeatedly and once more at the end, so
// it must have no side effects, and a condition met in the last slice still counts. A timeout
// returns false.
bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Nothing is started and no browser opened: the addresses are recorded.
class TRecServices : public TMainServices {
 public:
  // Addresses in the order they were opened. The list is not cleared between steps, so the tests
  // index into it or compare its size.
  QStringList Opened;
  bool StartGetWeb(int, bool, bool) override { return false; }
  bool StartFunRead(int, const QString&, bool, bool) override { return false; }
  bool StartScreening(int, const QString&, bool) override { return false; }
  void UpdateNewVersionExe() override {}
  void ExitProgram(int) override {}
  QStringList Wizards;
  void ShowCdWizard(const QString& code, const QPoint&) override { Wizards << code; }
  // Reports success, so the window carries on as if a browser had taken the address.
  bool OpenUrl(const QUrl& url) override {
    Opened << url.toString();
    return true;
  }
};

// Members are destroyed in reverse order, so the window goes before the services and data modules
// it works with, and the program folder outlives them all. TearDown already drops the window
// explicitly.
struct MainWindowNavigation : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(links.isValid());
    // Set before the window is created, so a link it opens uses this test's own temporary folder.
    SetCodeLinkFolder(links.path() + "/link");
    libDm.DataModuleCreate();
    form = std::make_unique<TMainF>();
    // Installed before show(), so that requests made during the first show already reach the
    // recorder.
    form->SetServices(&services);
    // These settings are globals that outlive a test, so they are put into a known state here for
    // each one.
    StartWeb = 0;
    StKakugen = false;
    LastQAShow = false;
    FunStartFlg = false;
    LastTabs = false;
    form->show();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on a
    // finished first show.
    ASSERT_TRUE(WaitFor([&] { return form->FirstShowDone(); }, 20000));
  }
  void TearDown() override {
    form->close();
    form.reset();
    // The window is gone by now, so resetting the link folder and switch cannot disturb it. Both
    // are global and would otherwise carry over to the next test.
    SetCodeLinkFolder({});
    PCCodeLink = 0;
  }
  const TCdNams& List() { return form->StockTree().Tree().TreeList; }
  QString ChartSlot() { return form->StockTree().PageCd(1); }

  QTemporaryDir links;
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  TRecServices services;
  std::unique_ptr<TMainF> form;
};

// The steps run on one window and build on each other: with three stocks the expected indices are
// 0, 1, 1, 0, 0, 2, 2. Both ends clamp instead of wrapping round. Three stocks are the minimum
// that keeps the last index apart from index 1.
TEST_F(MainWindowNavigation, ChartPageStepsThroughTheList) {
  ASSERT_GE(List().size(), 3u);
  form->ChangePage(1);
  const size_t last = List().size() - 1;
  struct {
    const char* Name;
    int Action;
    size_t Index;
  } steps[] = {{"First", NavAction::First, 0},          {"Next", NavAction::Next, 1},
               {"PageForwardDoesNothing", 6, 1},        {"Back", NavAction::Back, 0},
               {"BackAtTheFirst", NavAction::Back, 0},  {"Last", NavAction::Last, last},
               {"NextAtTheLast", NavAction::Next, last}};
  for (const auto& s : steps) {
    form->Navigate(s.Action);
    EXPECT_EQ(ChartSlot(), List()[s.Index].Code) << s.Name;
  }
}

TEST_F(MainWindowNavigation, TypingACodeAnywhere) {
  form->ChangePage(1);
  form->activateWindow();
  // QApplication::focusWidget() is null while no window of the program is active, and the typing
  // below sends its keys there.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  auto* cmbCd = form->findChild<QComboBox*>("cmbCd");
  ASSERT_NE(cmbCd, nullptr);
  TKBChartF* chart = form->ChartWindow();
  // Chart and combo start on a different code, so the test can tell replacing from appending:
  // appended typing would read 99841332.
  chart->Code = "9984";
  cmbCd->setEditText("9984");
  QTreeView* tree = form->StockTree().VTree;
  tree->setFocus();
  ASSERT_TRUE(form->CodeTypingTarget());
  // Each key goes where the focus is: the first one moves it to the combo.
  for (char c : std::string("1332")) QTest::keyClick(QApplication::focusWidget(), c);
  EXPECT_EQ(cmbCd->currentText(), "1332") << "the page's code is replaced by the typing";

  // Typing into an edit stays there.
  auto* edit = form->StockTree().TreeMinME;
  ASSERT_NE(edit, nullptr);
  // With the focus in an edit the window must not claim the key; if it did, the combo would no
  // longer read 1332.
  edit->setFocus();
  EXPECT_FALSE(form->CodeTypingTarget());
  QTest::keyClicks(edit, "5");
  EXPECT_EQ(cmbCd->currentText(), "1332");

  // Enter submits the typed code.
  ChartLayout = 2;
  // Enter is sent to the tree, not to the combo, so the window itself has to submit the combo's
  // text. The chart then moves from 9984 to 1332.
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(chart->Cd(), "1332");
  EXPECT_EQ(form->findChild<QLabel*>("NamL")->text(), GetCdNam("1332"));
}

// The recorded list grows step by step: two visits give two pages, the first Ctrl+B a third, the
// second Ctrl+B none, and the menu a fourth. Inserting a step shifts the indices used further
// down.
TEST_F(MainWindowNavigation, BrowserPageLinks) {
  ChartCd = "1332";
  iBrowseURL = 0;
  form->ChangePage(2);
  EXPECT_EQ(services.Opened, QStringList{"https://finance.yahoo.co.jp/quote/1332"});
  form->ChangePage(1);
  form->ChangePage(2);
  EXPECT_EQ(services.Opened.size(), 2) << "the browser page forgets the last page on each visit";

  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTreeView* tree = form->StockTree().VTree;
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(iBrowseURL, 1);
  // value() yields an empty string when the entry is absent, so a page that was not opened fails
  // the comparison instead of reading out of range.
  EXPECT_EQ(services.Opened.value(2), "https://finance.yahoo.co.jp/quote/1332/history");
  QTest::keyClick(tree, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(services.Opened.size(), 3) << "the same link for the same stock opens once";

  // The tab's menu: its link items choose and open, the others set the
  // browser's habits.
  auto* pop = form->findChild<QMenu*>("popBrowser");
  ASSERT_NE(pop, nullptr);
  // Called directly so that the items exist before they are read; no menu has to be opened on
  // screen.
  form->popBrowserPopup();
  ASSERT_EQ(pop->actions().size(), 26);
  EXPECT_TRUE(pop->actions()[1]->isChecked()) << "the chosen link";
  pop->actions()[4]->trigger();
  EXPECT_EQ(iBrowseURL, 4);
  EXPECT_EQ(services.Opened.value(3), "https://shikiho.toyokeizai.net/stocks/1332");
  pop->actions()[22]->trigger();
  EXPECT_EQ(BrowseKn, 1);
  pop->actions()[25]->trigger();
  EXPECT_EQ(BrowseTab, 1);
  // SetUp does not reset these globals, so the test puts them back itself.
  BrowseKn = 0;
  BrowseTab = 0;
  iBrowseURL = 0;
}

// The tree's search field: a stock of the tree is selected there; anything
// else opens the code wizard.
TEST_F(MainWindowNavigation, SearchFieldOpensTheWizardForWhatTheTreeLacks) {
  ChartToTree = true;
  const QString inTree = List().at(1).Code;
  form->SearchCd(inTree);
  EXPECT_EQ(form->StockTree().TreeCd(), inTree);
  EXPECT_TRUE(services.Wizards.isEmpty());
  form->SearchCd("0001");
  EXPECT_EQ(services.Wizards, QStringList{"0001"}) << "not in the master";
  // With the tree link off, even a code the tree holds goes to the wizard, which makes the count
  // 2.
  ChartToTree = false;
  form->SearchCd(inTree);
  EXPECT_EQ(services.Wizards.size(), 2) << "without the tree link every search opens it";
  ChartToTree = true;

  // The recent codes: at most 30, upper-cased, kept in CdList.
  auto* search = form->findChild<TKvComboBoxCd*>("cmbSearch");
  ASSERT_NE(search, nullptr);
  ASSERT_GE(List().size(), 30u);
  QString lastCode;
  // Feeds up to 40 codes in lower case. At least 30 are needed to fill the list, and with more the
  // oldest must drop out.
  for (size_t i = 0; i < std::min<size_t>(List().size(), 40); ++i) {
    lastCode = List()[i].Code;
    search->SetCd(lastCode.toLower());
  }
  const QStringList recent = SplitCommaText(CdList);
  EXPECT_EQ(recent.size(), 30);
  // The newest code comes first. Including the full-width colon in the prefix keeps 1332 from
  // matching an entry for 13320.
  EXPECT_TRUE(recent.first().startsWith(lastCode.toUpper() + QChar(0xFF1A))) << recent.first().toStdString();
}

// The indices' drop-down: headers toggle their sections, an entry becomes
// the page's stock.
TEST_F(MainWindowNavigation, IndexDropDown) {
  auto* ex = form->findChild<QComboBox*>("cmbCdEx");
  ASSERT_NE(ex, nullptr);
  const TStockTree& tree = form->StockTree().Tree();
  form->CdExDropDown();
  const int entries = int(tree.IdxCds.size() + tree.ExIdxCds.size() + tree.GrpIdxCds.size() + tree.FxCds.size());
  // Four headers plus the entries of all four sections, which holds only while every section is
  // open.
  EXPECT_EQ(ex->count(), 4 + entries);
  const QString before = form->StockTree().PageCd(0);
  for (int s = 0; s < TCdExSections::Count; ++s) form->CdExSelect(TCdExSections::Header(s));
  EXPECT_EQ(form->StockTree().PageCd(0), before) << "a header picks no stock";
  form->CdExDropDown();
  EXPECT_EQ(ex->count(), 4) << "all four closed show only the headers";
  form->CdExSelect(TCdExSections::Header(0));
  if (!tree.IdxCds.isEmpty()) {
    form->CdExDropDown();
    // Only the first section was reopened, so item 0 is its header and item 1 its first entry. The
    // code is the part before the full-width colon.
    const QString entry = ex->itemText(1);
    form->CdExSelect(entry);
    EXPECT_EQ(form->findChild<QComboBox*>("cmbCd")->currentText(), entry.section(QChar(0xFF1A), 0, 0));
  }
}

// The window and a second copy's link in one process.
TEST_F(MainWindowNavigation, CodeLinkWithAnotherCopy) {
  ASSERT_NE(form->CodeLink(), nullptr);
  ASSERT_GE(List().size(), 3u);
  PCCodeLink = 1;
  TCodeLink other;
  QStringList received;
  other.OnCode = [&](const QString& c) { received << c; };
  ASSERT_TRUE(other.Listen());

  form->ChangePage(1);
  const QString target = List()[2].Code;
  // If the page already showed the target, the wait below would succeed without any message having
  // arrived.
  ASSERT_NE(ChartSlot(), target);
  // The result counts the copies reached: the window is one, and the sender does not count itself.
  ASSERT_EQ(other.SendCodeToOthers(target), 1);
  ASSERT_TRUE(WaitFor([&] { return ChartSlot() == target; }, 3000)) << "the chart page follows";
  // An echo can only be ruled out after giving it time to arrive; qWait keeps processing events
  // for both ends meanwhile.
  QTest::qWait(100);
  EXPECT_TRUE(received.isEmpty()) << "nothing is echoed back";

  // Selecting on this chart page tells the other copy.
  form->Navigate(NavAction::First);
  const QString first = List()[0].Code;
  EXPECT_EQ(ChartSlot(), first);
  ASSERT_TRUE(WaitFor([&] { return !received.isEmpty(); }, 3000));
  EXPECT_EQ(received, QStringList{first});

  // Another page ignores it; unknown codes change nothing.
  form->ChangePage(0);
  // Sent while page 0 is showing. The later check on the chart page also proves that the code was
  // not kept and applied on return.
  other.SendCodeToOthers(target);
  QTest::qWait(300);
  form->ChangePage(1);
  other.SendCodeToOthers("0001");
  QTest::qWait(300);
  EXPECT_EQ(ChartSlot(), first);

  PCCodeLink = 0;
  other.SendCodeToOthers(target);
  QTest::qWait(300);
  EXPECT_EQ(ChartSlot(), first) << "the link switched off";
}

}  // namespace

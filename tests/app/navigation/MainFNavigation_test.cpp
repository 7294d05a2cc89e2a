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
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <string>

#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainF.h"
#include "app/navigation/CodeCombos.h"
#include "app/navigation/CodeLink.h"
#include "app/stocktree/MainTree.h"
#include "app/stocktree/StockTree.h"
#include "chart/ChartA.h"
#include "chart/ChartServices.h"
#include "chartwindow/ChartLoad.h"
#include "chartwindow/KBChart.h"
#include "chartwindow/MemoSearchF.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/text/CommaText.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/grid/KvGrid.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"

namespace {

// Nothing is started and no browser opened: the addresses are recorded.
class TRecServices : public TMainServices {
 public:
  QStringList Opened;
  bool StartGetWeb(int, bool, bool) override { return false; }
  bool StartFunRead(int, const QString&, bool, bool) override { return false; }
  bool StartScreening(int, const QString&, bool) override { return false; }
  void UpdateNewVersionExe() override {}
  void ExitProgram(int) override {}
  QStringList Wizards;
  void ShowCdWizard(const QString& code, const QPoint&) override { Wizards << code; }
  bool OpenUrl(const QUrl& url) override {
    Opened << url.toString();
    return true;
  }
};

// Stocks without price files are passed by without a question.
struct TQuietChartEnv : TChartWindowEnv {
  bool AskYesCancel(const QString&) override { return false; }
  void ConfirmOnly(const QString&) override {}
  void Warning(const QString&) override {}
};

struct MainWindowNavigation : ::testing::Test {
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  void SetUp() override {
    ASSERT_TRUE(links.isValid());
    SetCodeLinkFolder(links.path() + "/link");
    libDm.DataModuleCreate();
    form = std::make_unique<TMainF>();
    form->SetServices(&services);
    StartWeb = 0;
    StKakugen = false;
    LastQAShow = false;
    FunStartFlg = false;
    LastTabs = false;
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->FirstShowDone(); }, 20000));
    ASSERT_NE(form->ChartWindow(), nullptr);
    form->ChartWindow()->SetEnv(&chartEnv);
  }
  void TearDown() override {
    form->close();
    form.reset();
    SetCodeLinkFolder({});
  }
  const TCdNams& List() { return form->StockTree().Tree().TreeList; }
  QString ChartSlot() { return form->StockTree().PageCd(1); }

  QTemporaryDir links;
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  TRecServices services;
  TQuietChartEnv chartEnv;
  std::unique_ptr<TMainF> form;
};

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
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  auto* cmbCd = form->findChild<QComboBox*>("cmbCd");
  ASSERT_NE(cmbCd, nullptr);
  TKBChartF* chart = form->ChartWindow();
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
  edit->setFocus();
  EXPECT_FALSE(form->CodeTypingTarget());
  QTest::keyClicks(edit, "5");
  EXPECT_EQ(cmbCd->currentText(), "1332");

  // Enter submits the typed code.
  ChartLayout = 2;
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(chart->Cd(), "1332");
  EXPECT_EQ(form->findChild<QLabel*>("NamL")->text(), GetCdNam("1332"));
}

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
  EXPECT_EQ(services.Opened.value(2), "https://finance.yahoo.co.jp/quote/1332/history");
  QTest::keyClick(tree, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(services.Opened.size(), 3) << "the same link for the same stock opens once";

  // The tab's menu: its link items choose and open, the others set the
  // browser's habits.
  auto* pop = form->findChild<QMenu*>("popBrowser");
  ASSERT_NE(pop, nullptr);
  form->popBrowserPopup();
  // The seven named default links, no line for the unnamed ones.
  ASSERT_EQ(pop->actions().size(), 13);
  for (QAction* a : pop->actions()) EXPECT_FALSE(a->text().startsWith(u'-')) << a->text().toStdString();
  EXPECT_TRUE(pop->actions()[1]->isChecked()) << "the chosen link";
  EXPECT_EQ(pop->actions()[2]->text(), QStringLiteral("四季報オンライン(&E)"));
  pop->actions()[2]->trigger();
  EXPECT_EQ(iBrowseURL, 4);
  EXPECT_EQ(services.Opened.value(3), "https://shikiho.toyokeizai.net/stocks/1332");
  pop->actions()[9]->trigger();
  EXPECT_EQ(BrowseKn, 1);
  pop->actions()[12]->trigger();
  EXPECT_EQ(BrowseTab, 1);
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
  ChartToTree = false;
  form->SearchCd(inTree);
  EXPECT_EQ(services.Wizards.size(), 2) << "without the tree link every search opens it";
  ChartToTree = true;

  // The recent codes: at most 30, upper-cased, kept in CdList.
  auto* search = form->findChild<TKvComboBoxCd*>("cmbSearch");
  ASSERT_NE(search, nullptr);
  ASSERT_GE(List().size(), 30u);
  QString lastCode;
  for (size_t i = 0; i < std::min<size_t>(List().size(), 40); ++i) {
    lastCode = List()[i].Code;
    search->SetCd(lastCode.toLower());
  }
  const QStringList recent = SplitCommaText(CdList);
  EXPECT_EQ(recent.size(), 30);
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
  EXPECT_EQ(ex->count(), 4 + entries);
  const QString before = form->StockTree().PageCd(0);
  for (int s = 0; s < TCdExSections::Count; ++s) form->CdExSelect(TCdExSections::Header(s));
  EXPECT_EQ(form->StockTree().PageCd(0), before) << "a header picks no stock";
  form->CdExDropDown();
  EXPECT_EQ(ex->count(), 4) << "all four closed show only the headers";
  form->CdExSelect(TCdExSections::Header(0));
  if (!tree.IdxCds.isEmpty()) {
    form->CdExDropDown();
    const QString entry = ex->itemText(1);
    form->CdExSelect(entry);
    EXPECT_EQ(form->findChild<QComboBox*>("cmbCd")->currentText(), entry.section(QChar(0xFF1A), 0, 0));
  }
}

// The window and a second copy's link in one process. Every message is
// waited for until the window's link has taken it, so a slow machine cannot
// let one arrive after the page or the setting it is meant to meet.
TEST_F(MainWindowNavigation, CodeLinkWithAnotherCopy) {
  TCodeLink* link = form->CodeLink();
  ASSERT_NE(link, nullptr);
  ASSERT_GE(List().size(), 3u);
  int taken = 0;
  const auto onCode = link->OnCode;
  const auto onRefused = link->OnRefused;
  link->OnCode = [&](const QString& c) {
    ++taken;
    if (onCode) onCode(c);
  };
  link->OnRefused = [&](const QString& text) {
    ++taken;
    if (onRefused) onRefused(text);
  };
  const auto sendAndWait = [&](TCodeLink& from, const QString& code) {
    const int before = taken;
    if (from.SendCodeToOthers(code) != 1) return false;
    return WaitFor([&] { return taken > before; }, 15000);
  };
  PCCodeLink = 1;
  TCodeLink other;
  QStringList received;
  other.OnCode = [&](const QString& c) { received << c; };
  ASSERT_TRUE(other.Listen());

  form->ChangePage(1);
  const QString target = List()[2].Code;
  ASSERT_NE(ChartSlot(), target);
  ASSERT_TRUE(sendAndWait(other, target));
  EXPECT_EQ(ChartSlot(), target) << "the chart page follows";

  // Selecting on this chart page tells the other copy.
  form->Navigate(NavAction::First);
  const QString first = List()[0].Code;
  EXPECT_EQ(ChartSlot(), first);
  ASSERT_TRUE(WaitFor([&] { return !received.isEmpty(); }, 15000));
  EXPECT_EQ(received, QStringList{first}) << "the code that came in was not echoed back";

  // Another page ignores it; unknown codes change nothing.
  form->ChangePage(0);
  ASSERT_TRUE(sendAndWait(other, target));
  form->ChangePage(1);
  ASSERT_TRUE(sendAndWait(other, QStringLiteral("0001")));
  EXPECT_EQ(ChartSlot(), first);

  PCCodeLink = 0;
  ASSERT_TRUE(sendAndWait(other, target));
  EXPECT_EQ(ChartSlot(), first) << "the link switched off";
  link->OnCode = onCode;
  link->OnRefused = onRefused;
}

// The navigation section's buttons: a click moves, a double click on a
// direction starts the page turn (its button shows it), any click stops it,
// a right click opens the interval panel.
TEST_F(MainWindowNavigation, NavigationButtons) {
  ASSERT_GE(List().size(), 4u);
  form->ChangePage(1);
  form->Navigate(NavAction::First);
  form->UpdateActions(true);  // the buttons follow their actions
  for (const char* name : {"btnFirst", "btnBackPg", "btnBack", "btnRef", "btnNext", "btnNextPg", "btnLast"})
    ASSERT_NE(form->findChild<QToolButton*>(name), nullptr) << name;
  auto* next = form->findChild<QToolButton*>("btnNext");
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(ChartSlot(), List()[1].Code) << "a click moves once";
  EXPECT_FALSE(form->Navigator().AutoNavi());

  // A double click: the click above was its first; its second press starts
  // the page turn without moving again.
  QTest::mouseDClick(next, Qt::LeftButton);
  EXPECT_TRUE(form->Navigator().AutoNavi()) << "a double click starts the page turn";
  EXPECT_EQ(next->property("Tag").toInt(), 2) << "its direction's button shows the turn";
  EXPECT_EQ(form->findChild<QToolButton*>("btnBack")->property("Tag").toInt(), -1);
  const QString at = ChartSlot();
  EXPECT_EQ(at, List()[1].Code);
  QTest::mouseClick(form->findChild<QToolButton*>("btnLast"), Qt::LeftButton);
  EXPECT_FALSE(form->Navigator().AutoNavi()) << "any click stops it";
  EXPECT_EQ(ChartSlot(), at) << "without moving";
  EXPECT_EQ(next->property("Tag").toInt(), -1);
  QTest::mouseClick(form->findChild<QToolButton*>("btnLast"), Qt::LeftButton);
  EXPECT_EQ(ChartSlot(), List().back().Code);

  auto* ref = form->findChild<QToolButton*>("btnRef");
  EXPECT_EQ(ref->property("Tag").toInt(), 46);
  EXPECT_EQ(ref->toolTip(), QStringLiteral("最新状態に更新"));

  QTest::mouseClick(next, Qt::RightButton);
  auto* panel = form->findChild<QWidget*>("pnlNavInt");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isHidden()) << "a right click opens the interval panel";

  // The actions of the menu run the same navigation.
  auto* first = form->Actions().Action("actFirst");
  ASSERT_NE(first, nullptr);
  form->UpdateActions(true);
  first->trigger();
  EXPECT_EQ(ChartSlot(), List()[0].Code);
  EXPECT_TRUE(panel->isHidden());
}

// The scroll buttons of the tree and of the column settings grid.
TEST_F(MainWindowNavigation, ScrollButtons) {
  QTreeView* tree = form->StockTree().VTree;
  tree->expandAll();
  QApplication::processEvents();
  QScrollBar* bar = tree->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  QTest::mouseClick(form->findChild<QToolButton*>("VTreeL"), Qt::LeftButton);
  EXPECT_EQ(bar->value(), bar->maximum()) << "bottom";
  QTest::mouseClick(form->findChild<QToolButton*>("VTreeT"), Qt::LeftButton);
  EXPECT_EQ(bar->value(), 0) << "top";
  QTest::mouseClick(form->findChild<QToolButton*>("VTreeN"), Qt::LeftButton);
  EXPECT_EQ(bar->value(), std::min(bar->pageStep(), bar->maximum())) << "page down";

  form->Actions().Action("actExpColumn")->setChecked(true);
  QApplication::processEvents();
  auto* grid = form->findChild<TKvGrid*>("kvgColumns");
  ASSERT_NE(grid, nullptr);
  QScrollBar* gridBar = grid->verticalScrollBar();
  ASSERT_GT(gridBar->maximum(), 0);
  auto* colLast = form->findChild<QToolButton*>("btnColL");
  ASSERT_NE(colLast, nullptr);
  QTest::mouseClick(colLast, Qt::LeftButton);
  EXPECT_EQ(gridBar->value(), gridBar->maximum());
  form->ColNavClick(1);
  EXPECT_EQ(gridBar->value(), std::max(0, gridBar->maximum() - gridBar->pageStep()));
}

// The memo search action opens the stock memo search of the chart page and
// closes it again.
TEST_F(MainWindowNavigation, MemoSearchAction) {
  ChartLayout = 2;
  form->ChangePage(1);
  form->SelectCd("1332");
  // The redisplay of the page switch may still run: the stock follows it.
  ASSERT_TRUE(WaitFor(
      [&] { return form->ChartWindow()->ActiveChart() && form->ChartWindow()->ActiveChart()->HasData(); }, 3000));
  QAction* act = form->Actions().Action("actSrcTxt");
  ASSERT_NE(act, nullptr);
  act->trigger();
  ASSERT_TRUE(form->ChartWindow()->SrcTxtForm);
  EXPECT_TRUE(form->ChartWindow()->SrcTxtForm->isVisible());
  act->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(form->ChartWindow()->SrcTxtForm) << "the second run closes it";
}

}  // namespace

/*
 * Drives the stock tree panel through its public controls and handlers, over a small in-memory
 * master and a host that records what the panel asks of it. Global settings such as TreeDsp,
 * ColumnGyosh and TreeSijos decide which stocks a rebuild by CdsCdToVTree puts into the tree, so
 * tests set them first and then rebuild. Selections travel the other way, from the tree to the
 * host, as thumbnail moves, chart loads and links to others. Assertions therefore look at three
 * places: the tree's lists, the settings the controls wrote, and the host's records.
 */
#include "app/stocktree/MainTree.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/stocktree/TreeCodeLists.h"
#include "common/SettingsGuard.h"
#include "components/ErrorReport.h"
#include "components/ModalCloser.h"
#include "components/text/TextUtils.h"
#include "controls/buttons/GrpButton.h"
#include "controls/combos/ComboBoxAA.h"
#include "controls/edits/KvMemo.h"
#include "datastore/masters/CdLayout.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "datastore/settings/SettingsWindows.h"
#include "platform/ClientDataSet.h"
#include "platform/ProgramFolder.h"

namespace {

// What the tree asks of the window around it, recorded.
struct TRecHost : TMainTreeHost {
  // The tests use 0 as the thumbnail page and 1 as the chart page; SelectCd moves the thumbnails
  // on the first and loads the chart on the second.
  int Page = 0;
  QString ChartCd;
  // Entries are kept in call order, with booleans written as 0 or 1, so "Thumb 1002 1" is a forced
  // move to 1002. Tests clear the list before the step they look at, because SetUp's rebuild has
  // already added entries.
  QStringList Calls;
  QString Status;
  QString ShownCode, ShownName;
  // The test fills this by hand and a ThumbGotoCd call leaves it unchanged, so the first thumbnail
  // stays the same through a whole test.
  QStringList Thumbs;
  int Redisplays = 0;
  bool TimersOn = true;
  int PageNo() const override { return Page; }
  bool TimersEnabled() const override { return TimersOn; }
  // Records the request without touching TimersOn. TimersEnabled thus keeps giving the answer the
  // test chose, whatever the tree has switched before.
  void EnableTimers(bool on) override { Calls << QStringLiteral("Timers %1").arg(on); }
  void SetStatusText(const QString& text) override { Status = text; }
  void ShowCode(const QString& code, const QString& name) override {
    ShownCode = code;
    ShownName = name;
  }
  void ThumbReDsp() override { ++Redisplays; }
  void ThumbGotoCd(const QString& code, bool force) override {
    Calls << QStringLiteral("Thumb %1 %2").arg(code).arg(force);
  }
  QStringList ThumbCodes() const override { return Thumbs; }
  QString ChartWindowCd() const override { return ChartCd; }
  // Storing the code makes ChartWindowCd answer with the loaded stock afterwards, which is how a
  // second pick of the same stock can be seen to load nothing.
  void LoadChart(const QString& code, const QString& name) override {
    ChartCd = code;
    Calls << QStringLiteral("Chart %1 %2").arg(code, name);
  }
  void SendCodeToOthers(const QString& code) override { Calls << QStringLiteral("Link %1").arg(code); }
};

// One row for FillMaster, with members in the order the braces in SetUp list them. An empty string
// is written to its field as an empty text.
struct TCd {
  const char* Cd;
  const char* Kn;
  const char* Sj;
  const char* Gs;
  const char* Grp;
  const char* Dust;
  int Ed;
};

// Builds the master's data set anew from CdFieldDefs, appends the rows in the given order and ends
// with a close and reopen through the data module. Each name is derived from the code, so 1002 is
// called 名1002, and the tests count on that form.
void FillMaster(TLibDmF& dm, std::initializer_list<TCd> rows) {
  TClientDataSet& cd = *dm.cdsCd;
  cd.FieldDefs() = CdFieldDefs();
  cd.CreateDataSet();
  for (const TCd& r : rows) {
    cd.Append();
    cd.FieldByName("Cd")->SetAsString(r.Cd);
    cd.FieldByName("Nam")->SetAsString(QStringLiteral("名") + r.Cd);
    cd.FieldByName("Kn")->SetAsString(r.Kn);
    cd.FieldByName("Sj")->SetAsString(r.Sj);
    cd.FieldByName("Gs")->SetAsString(r.Gs);
    cd.FieldByName("Grp")->SetAsString(r.Grp);
    cd.FieldByName("Dust")->SetAsString(r.Dust);
    cd.FieldByName("Ed")->SetAsCurrency(r.Ed);
    cd.Post();
  }
  dm.cdsCd_CloseOpen();
}

// Members are destroyed in reverse order of declaration: the tree goes first, while the panel, the
// host and the master it works with still exist, and the settings guard goes last. Keep that order
// when adding members.
class MainTreeTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  void SetUp() override {
    // The tree's settings as a fresh settings file has them.
    ColumnGyosh = 0;
    // Set again for each test, since these settings are globals that an earlier test may have
    // changed. With 0 here the tree lists by market alone; 1 turns to the groups and 3 to the dust
    // bin.
    TreeDsp = 0;
    ScrTaishaku = TreeMinM = false;
    TreeCodeDsp = TreeGsDsp = ChartToTree = true;
    PCCodeLink = 0;
    TreeSijos.fill(QString());
    TreeSjGroups.fill(QString());
    TreeSjAndOr.fill(0);
    TreeSjCaps.fill(QString());
    // Presets 0 and 1 both start with P1 only. Of the rows below, 1005 is the one stock with
    // another market, so its presence in a list shows that something other than P1 let it in.
    TreeSijos[0] = TreeSijos[1] = QStringLiteral(",P1");
    MainWindowSettings().SetSijoIndex(0);
    // The rows differ in just what the filters look at: 1002 has group F, 1004 lies in the dust
    // bin, 1005 is in P3 with group 1, and 1003 has no group. A plain rebuild therefore gives
    // 1001, 1002 and 1003. Changing a row shifts the expected lists of many tests.
    FillMaster(dm, {{"0000", "", "", "", "", "", 0},
                    {"1001", "A0", "P1", "3700", "1", "", 900},
                    {"1002", "A0", "P1", "3700", "F", "", 800},
                    {"1003", "A0", "P1", "5250", "", "", 0},
                    {"1004", "A0", "P1", "5250", "", "1", 700},
                    {"1005", "A0", "P3", "5250", "1", "", 600},
                    {"_1", "A4", "", "", "", "", 0},
                    {"_2", "A4", "", "", "", "", 0}});
    panel.setLayout(new QVBoxLayout);
    tree = std::make_unique<TMainTree>(host, &panel);
    panel.resize(400, 600);
    panel.show();
    // A fatal failure here keeps the test body from running on a tree that was never filled.
    ASSERT_TRUE(tree->CdsCdToVTree());
  }
  QStringList TreeCodes() const {
    QStringList out;
    for (const TCdNam& c : tree->Tree().TreeList) out << c.Code;
    return out;
  }
  // The tree is not handed this object, and LocateCd takes none either; both reach the master by
  // themselves. It has to exist and be filled before the first rebuild.
  TLibDmF dm;
  TRecHost host;
  QWidget panel;
  std::unique_ptr<TMainTree> tree;
};

TEST_F(MainTreeTest, RebuildShowsTheTreeItsCountAndTheStoredOptions) {
  EXPECT_EQ(TreeCodes(), QStringList({"1001", "1002", "1003"}));
  EXPECT_EQ(tree->VTree->model()->rowCount(), 3);
  EXPECT_EQ(tree->VTreeCntL->text(), "3");
  EXPECT_EQ(tree->WGL->text(), "[WG：無]");
  EXPECT_EQ(tree->cmbSijo->count(), 10);
  EXPECT_EQ(tree->cmbSijo->itemText(1), "ｽｸﾘｰﾆﾝｸﾞ市場");
  EXPECT_TRUE(tree->rdoTreeDsp[0]->isChecked());
  EXPECT_TRUE(host.Calls.contains("Timers 0"));
  // The rebuild switches the timers off while it works and on again at its end, the latter because
  // TimersEnabled answered true beforehand.
  EXPECT_EQ(host.Calls.last(), "Timers 1");
  host.TimersOn = false;  // off before (a modal tool): they stay off
  host.Calls.clear();
  tree->CdsCdToVTree();
  EXPECT_EQ(host.Calls, QStringList({"Timers 0"}));
  // The controls change the settings and rebuild.
  tree->rdoTreeDsp[1]->click();
  EXPECT_EQ(TreeDsp, 1);
  // 1003 drops out, as it is in P1 but belongs to no group.
  EXPECT_EQ(TreeCodes(), QStringList({"1001", "1002"}));
  tree->grbTree->SetChecked("1");
  tree->grbTreeChange(true, "1");
  EXPECT_EQ(TreeSjGroups[0], "1");
  // Market and group are joined by "or" at first: 1001 and 1002 come in through P1, and 1005
  // through group 1 although its market is P3.
  EXPECT_EQ(TreeCodes(), QStringList({"1001", "1002", "1005"}));
  tree->cmbSjAndOr->setCurrentIndex(1);
  tree->cmbSjAndOrSelect_(true);
  EXPECT_EQ(TreeSjAndOr[0], 1);
  // With "and", 1002 fails on its group F and 1005 on its market P3, which leaves 1001.
  EXPECT_EQ(TreeCodes(), QStringList({"1001"}));
  // A heading of the check-list does nothing; an item sets the markets.
  tree->chkKnSjOp->item(8)->setCheckState(Qt::Checked);  // growth market
  EXPECT_EQ(TreeSijos[0], ",P1,P3");
  // P3 now passes too, so 1005 joins 1001; both carry group 1, which the "and" still demands.
  EXPECT_EQ(TreeCodes(), QStringList({"1001", "1005"}));
}

TEST_F(MainTreeTest, CodeListsOfEveryMode) {
  // Modes 6, 15 and 18 answer with the chart's stock, so they need one here.
  host.ChartCd = "1003";
  struct Case {
    int mode;
    QStringList codes;
  };
  // The price read ignores prices: it is what brings them.
  const Case cases[] = {{0, {"1001", "1002", "1003", "1005"}},
                        {10, {"1001", "1002", "1003", "1005"}},
                        {2, {"1001", "1002", "1003"}},
                        {3, {"1001", "1002", "1003"}},
                        {11, {"1001", "1002", "1003"}},
                        {17, {"1001", "1002", "1003"}},
                        {5, {}},
                        {6, {"1003"}},
                        {15, {"1003"}},
                        {18, {"1003"}},
                        {16, {"1002"}},
                        {19, {}},
                        {20, {"_1"}}};
  // Modes 0 and 10 reach beyond the tree's list to 1005 but still leave out the dust bin's 1004.
  // Mode 16 gives the one stock with group F, and mode 5 is empty here, where nothing has been
  // selected.
  for (const Case& c : cases) {
    QStringList codes;
    for (const TCdNam& e : tree->CdNams(c.mode)) codes << e.Code;
    EXPECT_EQ(codes, c.codes) << c.mode;
  }
  // The host supplies just a code, so the name has to come from the master.
  const TCdNams chart = tree->CdNams(6);
  EXPECT_EQ(chart[0].Nam, "名1003");
  EXPECT_EQ(chart[0].Value, 0);
  // The dust bin: nothing to screen.
  TreeDsp = 3;
  tree->CdsCdToVTree();
  EXPECT_TRUE(tree->CdNams(2).empty());
  EXPECT_EQ(TreeCodes(), QStringList({"1004"}));

  // An unknown mode says so and leaves the list alone.
  QString shown;
  // The closer must be set before the call, because the message box blocks until something closes
  // it.
  OnNextModal([&](QDialog* d) {
    if (auto* box = qobject_cast<QMessageBox*>(d)) shown = box->text();
    d->reject();
  });
  TCdNams list = {{"X", "x", 1}};
  EXPECT_FALSE(tree->CdNams(4, list));
  EXPECT_EQ(shown, "TMainF.CdNams((), Mode:Error");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Code, "X");
}

TEST_F(MainTreeTest, ListsHandedOutStayAfterARebuild) {
  const TCdNams held = tree->CdNams(3);
  TreeDsp = 3;
  tree->CdsCdToVTree();
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(held[2].Code, "1003");
}

TEST_F(MainTreeTest, SelectCdOnTheThumbnailAndChartPages) {
  // 0000 does exist in the master, so it is turned away for its code and not because it cannot be
  // found.
  for (const char* ignored : {"", "   ", "0000"}) {
    tree->SelectCd(ignored, false);
    EXPECT_TRUE(host.Calls.filter("Thumb").isEmpty()) << ignored;
  }
  tree->SelectCd("1002", false);
  // The trailing 0 is the force flag: a pick by code asks for an ordinary move, while clicks and
  // scrolling in the tree ask for a forced one.
  EXPECT_TRUE(host.Calls.contains("Thumb 1002 0"));
  EXPECT_EQ(tree->TreeCd(), "1002");
  EXPECT_EQ(tree->SelectedCodes(), QStringList({"1002"}));
  EXPECT_EQ(host.ShownCode, "1002");
  EXPECT_EQ(host.ShownName, "名1002");
  EXPECT_EQ(tree->SjL->text(), "東証PRM");
  EXPECT_EQ(tree->GsL->text(), "輸送用機器");

  host.Page = 1;
  host.Calls.clear();
  PCCodeLink = 1;
  tree->SelectCd("1003", false);
  // Exactly one load is expected, even though selecting the node in the tree could itself set off
  // another.
  EXPECT_EQ(host.Calls.filter("Chart"), QStringList({"Chart 1003 名1003"}));
  EXPECT_TRUE(host.Calls.contains("Link 1003"));
  EXPECT_EQ(tree->TreeCd(), "1003");
  EXPECT_FALSE(tree->AtFirst());
  EXPECT_TRUE(tree->AtLast());
  host.Calls.clear();
  // The second argument holds back the link to others even while PCCodeLink is on; the chart is
  // still loaded.
  tree->SelectCd("1001", true);  // no link
  EXPECT_FALSE(host.Calls.contains("Link 1001"));
  EXPECT_TRUE(tree->AtFirst());
  EXPECT_FALSE(tree->AtLast());
  host.Calls.clear();
  tree->SelectCd("1001", false);  // already the chart's: nothing loads
  EXPECT_TRUE(host.Calls.filter("Chart").isEmpty());

  struct Pos {
    QStringList list;
    const char* code;
    bool first, last;
  };
  // A list of none or one counts as both first and last, even for a code that is not in it. From
  // two entries on, a code that is missing is neither.
  const Pos table[] = {{{}, "A", true, true},
                       {{"A"}, "A", true, true},
                       {{"A"}, "B", true, true},
                       {{"A", "B"}, "Z", false, false},
                       {{"A", "B", "C"}, "B", false, false}};
  for (const Pos& p : table) {
    TCdNams list;
    for (const QString& c : p.list) AddCdNam(list, c, c, 0);
    const TCdPosFlags f = CdPosFlags(list, p.code);
    EXPECT_EQ(f.AtFirst, p.first) << p.list.join(',').toStdString() << " " << p.code;
    EXPECT_EQ(f.AtLast, p.last) << p.list.join(',').toStdString() << " " << p.code;
  }
}

TEST_F(MainTreeTest, TreeSelectCdCases) {
  EXPECT_TRUE(tree->TreeSelectCd("1001"));
  EXPECT_EQ(host.Status, "");
  // True here means that the code is registered, not that a node was selected; the status text
  // tells the two apart.
  EXPECT_TRUE(tree->TreeSelectCd("1004"));  // in the dust bin: no node
  EXPECT_EQ(host.Status, "銘柄リストへ[1004：名1004]が見つかりません。「ごみ箱」に入っております");
  EXPECT_FALSE(tree->TreeSelectCd("9999"));
  EXPECT_EQ(host.Status, "[9999]はコード登録がありません");
  // One selected gives way; several keep theirs.
  EXPECT_TRUE(tree->TreeSelectCd("1002"));
  EXPECT_EQ(tree->SelectedCodes(), QStringList({"1002"}));
  tree->SelectTop(2);
  EXPECT_TRUE(tree->TreeSelectCd("1003"));
  // SelectTop left 1001 and 1002 selected, and with more than one selected the new stock is added:
  // 2 + 1 = 3.
  EXPECT_EQ(tree->SelectedCount(), 3);
  ChartToTree = false;
  EXPECT_FALSE(tree->TreeSelectCd("1002"));
}

TEST_F(MainTreeTest, TopSelections) {
  ColumnGyosh = 0;
  struct Case {
    const char* name;
    int order;
    int n;
    bool perFolder;
    int want;
  };
  // Orders 2 and 3 build folders, 0 and 1 a flat list. In order 2, 1001 and 1002 share a sector
  // and 1003 has its own, so one per folder gives 2. Asking for more than there is selects what
  // there is.
  const Case cases[] = {{"top 2", 0, 2, false, 2},
                        {"more than shown selects all", 0, 50, false, 3},
                        {"none", 1, 0, false, 0},
                        {"negative", 1, -5, false, 0},
                        {"per folder in a flat order does nothing", 0, 1, true, 0},
                        {"top in a folder order does nothing", 2, 2, false, 0},
                        {"one per folder", 2, 1, true, 2},
                        {"all per folder", 3, 10, true, 3}};
  for (const Case& c : cases) {
    ColumnGyosh = c.order;
    tree->CdsCdToVTree();
    tree->VTree->expandAll();
    if (c.perFolder)
      tree->SelectFolderTop(c.n);
    else
      tree->SelectTop(c.n);
    EXPECT_EQ(tree->SelList().size(), size_t(c.want)) << c.name;
  }
  ColumnGyosh = 0;
  tree->CdsCdToVTree();
  tree->SelectTop(1);
  tree->SelectTopStep(+1);
  EXPECT_EQ(tree->SelList().size(), 2u);
  tree->SelectTopStep(-1);
  EXPECT_EQ(tree->SelList().size(), 1u);
  tree->ClearSelection();
  EXPECT_TRUE(tree->SelList().empty());
  // Refused entries leave the selection alone; an accepted one is stored in TreeTopCnt and applied
  // at once.
  EXPECT_FALSE(tree->TopCntEntered("0"));
  EXPECT_FALSE(tree->TopCntEntered("10001"));
  EXPECT_TRUE(tree->TopCntEntered("2"));
  EXPECT_EQ(TreeTopCnt, 2);
  EXPECT_EQ(tree->SelList().size(), 2u);
}

TEST_F(MainTreeTest, WorkGroupsNarrowTheTreeUntilCleared) {
  tree->actAddWGExecute();  // nothing selected: nothing changes
  EXPECT_EQ(tree->WorkGroups().No(), 0);
  tree->SelectTop(2);
  tree->actAddWGExecute();
  EXPECT_EQ(tree->WGL->text(), "[WG1：2]");
  EXPECT_EQ(TreeCodes(), QStringList({"1001", "1002"}));
  tree->ShowWorkGroup(5);  // never registered
  // A group without codes gives an empty tree instead of falling back to the full list.
  EXPECT_TRUE(TreeCodes().isEmpty());
  tree->ShowWorkGroup(0);
  EXPECT_EQ(tree->WGL->text(), "[WG：無]");
  // Going back to 0 empties the registered groups as well, so the two codes of group 1 are gone
  // too.
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(tree->WorkGroups().CodeCount(n), 0) << n;
}

TEST_F(MainTreeTest, GroupChangesRebuildOnlyForTheMinuteGroup) {
  EXPECT_EQ(tree->GetCdGrp("1003"), "");
  // An unknown code answers the same empty text as a stock without a group, so the answer cannot
  // tell them apart.
  EXPECT_EQ(tree->GetCdGrp("nope"), "");
  host.Calls.clear();
  tree->SetCdGrp("1003", "1");  // no minute change: no rebuild
  EXPECT_FALSE(host.Calls.contains("Timers 0"));
  EXPECT_EQ(tree->GetCdGrp("1003"), "1");
  tree->SetCdGrp("1003", "1f");  // "f" counts as the minute group
  EXPECT_TRUE(host.Calls.contains("Timers 0"));
  EXPECT_EQ(tree->Tree().FunList.size(), 1u);  // the list is case-exact
  host.Calls.clear();
  tree->SetCdGrp("1003", "1F");
  // From "1f" to "1F" the stock stays in the minute group when case is ignored, so nothing has
  // changed that would call for a rebuild.
  EXPECT_FALSE(host.Calls.contains("Timers 0"));
}

TEST_F(MainTreeTest, TheMemoAndDustBoxWriteTheMaster) {
  tree->SelectCd("1001", false);
  tree->TxtM->setPlainText("メモ");
  // The master's cursor may stand on another row after the edit, so the record is located again
  // before its field is read.
  ASSERT_TRUE(LocateCd("1001"));
  EXPECT_EQ(dm.cdsCd->FieldByName("Txt")->AsString(), "メモ");
  tree->chkDust->click();
  ASSERT_TRUE(LocateCd("1001"));
  EXPECT_EQ(dm.cdsCd->FieldByName("Dust")->AsString(), "1");
  // A folder clears the panel.
  ColumnGyosh = 2;
  tree->CdsCdToVTree();
  tree->VTree->setCurrentIndex(tree->VTree->model()->index(0, 0));
  EXPECT_FALSE(tree->TxtM->isEnabled());
  EXPECT_EQ(tree->SjL->text(), "");
}

TEST_F(MainTreeTest, AFailingRebuildIsReportedAndAnswersFalse) {
  TClientDataSet& cd = *dm.cdsCd;
  TFieldDefs defs;
  defs.Add("Nam", TFieldType::ftString, 20);
  cd.Close();
  cd.SetIndexFieldNames(QString());
  cd.FieldDefs() = defs;
  cd.CreateDataSet();  // no code field
  EXPECT_FALSE(tree->CdsCdToVTree());
  // Failure must still run the closing steps: timers back on and the wait cursor taken off, or the
  // window would stay stalled.
  EXPECT_EQ(host.Calls.last(), "Timers 1");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  bool logged = false;
  // The report may be in any of ten log files, so all of them are searched for the method's name.
  for (int i = 0; i < 10; ++i) {
    QFile f(ErrorLogName(i));
    if (f.open(QIODevice::ReadOnly) && f.readAll().contains("TMainF.CdsCdToVTree")) logged = true;
  }
  EXPECT_TRUE(logged);
}

TEST_F(MainTreeTest, ExpandButtonStepsTheSectorTree) {
  ColumnGyosh = 3;
  ColumnNkExp = 0;
  tree->CdsCdToVTree();
  const QModelIndex top = tree->VTree->model()->index(0, 0);
  EXPECT_FALSE(tree->VTree->isExpanded(top));
  tree->btnTreeFullClick(true);
  // ColumnNkExp runs 0, 1, 2 and back to 0: all closed, the top level open, then the second level
  // open as well.
  EXPECT_EQ(ColumnNkExp, 1);
  EXPECT_TRUE(tree->VTree->isExpanded(top));
  EXPECT_FALSE(tree->VTree->isExpanded(tree->VTree->model()->index(0, 0, top)));
  tree->btnTreeFullClick(true);
  EXPECT_EQ(ColumnNkExp, 2);
  EXPECT_TRUE(tree->VTree->isExpanded(tree->VTree->model()->index(0, 0, top)));
  tree->btnTreeFullClick(true);
  EXPECT_EQ(ColumnNkExp, 0);
  EXPECT_FALSE(tree->VTree->isExpanded(top));
}

}  // namespace

namespace {

// Sends a press and a release to the viewport, where the view takes its mouse input. The row must
// be in sight, since the position comes from its visual rectangle. Pending events are run at the
// end so that work the click has queued is done before the caller looks.
void Click(QTreeView* view, const QModelIndex& index, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* vp = view->viewport();
  const QPoint at = view->visualRect(index).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
  QApplication::sendEvent(vp, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, mods);
  QApplication::sendEvent(vp, &release);
  QApplication::processEvents();
}

TEST_F(MainTreeTest, CtrlClickingTheFirstThumbnailsStockMovesThePage) {
  host.Thumbs = {"1001", "1002", "1003"};
  QAbstractItemModel* m = tree->VTree->model();
  Click(tree->VTree, m->index(0, 0));
  Click(tree->VTree, m->index(1, 0), Qt::ControlModifier);
  EXPECT_EQ(tree->SelList().size(), 2u);
  EXPECT_EQ(tree->SjL->text(), "");  // several: the detail panel is cleared
  EXPECT_TRUE(tree->chkDust->isEnabled());
  host.Calls.clear();
  Click(tree->VTree, m->index(0, 0), Qt::ControlModifier);  // the first thumbnail's stock
  // The second Ctrl+click takes 1001 out of the selection. As it was the first thumbnail, the page
  // has to move on, to 1002.
  EXPECT_TRUE(host.Calls.contains("Thumb 1002 1")) << host.Calls.join('|').toStdString();
  host.Calls.clear();
  Click(tree->VTree, m->index(1, 0), Qt::ControlModifier);  // another one: the page stays
  // 1002 is not the first thumbnail, so the move goes to 1001, the stock already on top.
  EXPECT_TRUE(host.Calls.contains("Thumb 1001 1")) << host.Calls.join('|').toStdString();
  EXPECT_TRUE(tree->SelList().empty());
}

TEST_F(MainTreeTest, EnterSelectsAndScrollingMovesTheThumbnails) {
  host.Page = 1;
  // select() marks row 2 without making it the current index, so Enter is shown to go by the
  // selection.
  tree->VTree->selectionModel()->select(tree->VTree->model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
  host.Calls.clear();
  // A chart code unlike 1003 is needed, since a stock that the chart already shows would not be
  // loaded.
  host.ChartCd = "X";
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(tree->VTree, &enter);
  EXPECT_EQ(host.ChartCd, "1003");

  // Room for two of the three rows gives the scroll bar a range; at value 1 the second row, 1002,
  // is on top.
  tree->VTree->setFixedHeight(tree->VTree->sizeHintForRow(0) * 2 + 4);
  QApplication::processEvents();
  ASSERT_GT(tree->VTree->verticalScrollBar()->maximum(), 0);
  host.Calls.clear();
  tree->VTree->verticalScrollBar()->setValue(1);
  EXPECT_TRUE(host.Calls.contains("Thumb 1002 1")) << host.Calls.join('|').toStdString();
  host.Calls.clear();
  tree->TreeTopToCd("1001");  // the page moved the tree: it does not move back
  EXPECT_EQ(tree->TreeTopCd(), "1001");
  EXPECT_TRUE(host.Calls.filter("Thumb").isEmpty());
}

TEST_F(MainTreeTest, SectorSelectionWalksTheFolders) {
  ColumnGyosh = 2;
  tree->CdsCdToVTree();
  ASSERT_EQ(tree->VTree->model()->rowCount(), 2);  // two sectors
  tree->actGyoMultiExecute();
  // With nothing selected before, the first folder is taken whole; the steps then replace the
  // selection with the next or previous folder's stocks instead of adding to it.
  EXPECT_EQ(tree->SelectedCodes(), QStringList({"1001", "1002"}));
  EXPECT_EQ(host.Status, "[ 輸送用機器 ]の全銘柄を選択し、サムネイル表示しました");
  tree->GyoMultiStep(+1);
  EXPECT_EQ(tree->SelectedCodes(), QStringList({"1003"}));
  tree->GyoMultiStep(-1);
  EXPECT_EQ(tree->SelectedCodes(), QStringList({"1001", "1002"}));
}

}  // namespace

namespace {

TEST_F(MainTreeTest, PresetCaptionsAreEditedInTheGridExceptTheFixedTwo) {
  tree->kvgSijoSelectCellEx(3, "自分の市場ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱ");
  // The grid counts rows from 1 and the captions from 0, so row 3 is TreeSjCaps[2]. The text has 5
  // + 17 = 22 characters and loses its last four.
  EXPECT_EQ(TreeSjCaps[2], "自分の市場ＡＢＣＤＥＦＧＨＩＪＫＬＭ");  // at most 18 characters
  EXPECT_EQ(tree->cmbSijo->itemText(2), TreeSjCaps[2]);
  tree->kvgSijoSelectCellEx(1, "変更");
  EXPECT_EQ(tree->cmbSijo->itemText(0), "株価読込市場");
  tree->kvgSijoButtonClick(3);
  // The button puts back the row's default caption. Rows 1 and 2 are fixed, so the user captions
  // are numbered from row 3: index 2 is number 1 and index 9 is number 8.
  EXPECT_EQ(tree->cmbSijo->itemText(2), "ユーザ市場１");
  EXPECT_EQ(tree->cmbSijo->itemText(9), "ユーザ市場８");
}

}  // namespace

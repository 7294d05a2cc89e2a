// The indicator settings panel without a chart (the screening's tool window
// and a panel not yet bound): its style and mode, the tabs, the tree's cells
// and boxes writing into the store's tables, the expand cycle and the tree
// state kept between runs, and the look of the fit-controlled fields.

#include "indicatorwindow/ChartIndexA.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "common/SettingsGuard.h"
#include "components/FormColors.h"
#include "components/ModalCloser.h"
#include "controls/ControlEnvironment.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "indicatorwindow/IdxTree.h"
#include "indicatorwindow/IndexPanelService.h"
#include "indicatorwindow/IndexTreeState.h"

namespace {

// The remembered style and mode are static and outlive a panel. They are set to daily bars and
// mode 8 before and after each test, so the order of the tests does not matter.
class ChartIndexATest : public ::testing::Test {
 protected:
  ChartIndexATest() {
    TChartIndexAF::RememberedStyle = chtDay;
    TChartIndexAF::RememberedMode = 8;
    InitSimNames();
    ResetControlBeepCount();
  }
  ~ChartIndexATest() override {
    TChartIndexAF::RememberedStyle = chtDay;
    TChartIndexAF::RememberedMode = 8;
  }
  TSettingsGuard Saved;
};

// The centre of a cell of Row's node in the tree's viewport.
QPoint CellCentre(TIdxTree& tree, int row, int col) {
  const QModelIndex node = tree.FindNodeByRow(row);
  // visualRect gives viewport coordinates, so the row is scrolled into view first; otherwise a
  // click could fall outside the viewport. A row under a closed parent has no rectangle, so
  // callers open the tree beforehand.
  tree.scrollTo(node);
  return tree.visualRect(node.siblingAtColumn(col)).center();
}

}  // namespace

TEST_F(ChartIndexATest, TheToolWindowStartsOnMode8OfDailyBarsThenWhereItWasLeft) {
  // First opening in a run.
  {
    QString kai, mode;
    TChartStyle style = chtNone;
    int ini = -1;
    // Registered before the window opens, because the dialog is handled while ShowScrSetIndex is
    // still running. What the panel shows is copied into locals and compared after that call
    // returns.
    OnNextModal([&](QDialog* dlg) {
      auto* panel = dlg->findChild<TChartIndexAF*>();
      ASSERT_NE(panel, nullptr);
      kai = panel->KaiL->text();
      mode = panel->cmbIniMode->currentText();
      style = panel->Style();
      ini = panel->IniMode();
      // The user picks "多数決指標" and weekly bars.
      panel->cmbIniMode->setCurrentIndex(1);
      // setCurrentIndex does not emit activated, so the signal is sent by hand to act as the
      // user's pick.
      emit panel->cmbIniMode->activated(1);
      panel->rdoStyle->button(1)->click();
      // Closing by reject still keeps the choice: the second opening starts on weekly bars and
      // mode 1.
      dlg->reject();
    });
    ShowScrSetIndex(nullptr);
    EXPECT_EQ(style, chtDay);
    EXPECT_EQ(ini, 8);
    EXPECT_EQ(mode, QStringLiteral("最適指標"));
    EXPECT_EQ(kai, QStringLiteral(" 選んだ[▲買マーク]で計算する"));
  }
  // The next opening starts there.
  TChartStyle style = chtNone;
  int ini = -1;
  QString kai;
  OnNextModal([&](QDialog* dlg) {
    auto* panel = dlg->findChild<TChartIndexAF*>();
    style = panel->Style();
    ini = panel->IniMode();
    kai = panel->KaiL->text();
    dlg->reject();
  });
  ShowScrSetIndex(nullptr);
  EXPECT_EQ(style, chtWeek);
  EXPECT_EQ(ini, 1);
  EXPECT_EQ(kai, QStringLiteral(" 選んだ[▲買ﾏｰｸ]を選択候補にする"));
}

TEST_F(ChartIndexATest, TheToolWindowRefusesOtherTabsAndHasNoMarkOrOptimiseCells) {
  // True makes it the screening's tool window, which works without a chart. The chart window's
  // panel passes false.
  TChartIndexAF panel(true);
  panel.ShowForChart(nullptr);
  // Each refused tab must leave tab 1 current and beep exactly once.
  for (int tab : {0, 2, 5}) {
    const int beeps = ControlBeepCount();
    panel.SetTab(tab);
    EXPECT_EQ(panel.TabControl->currentIndex(), 1);
    EXPECT_EQ(ControlBeepCount(), beeps + 1);
  }
  EXPECT_FALSE(panel.pnlTop->isHidden());
  EXPECT_TRUE(panel.pnlTool->isHidden());
  auto* model = panel.IdxTree->model();
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("買い"));
  EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QString());
  EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QString());
  panel.resize(284, 700);
  panel.show();
  panel.IdxTree->ExpandTree(1);
  int row = -1;
  // Column 1 answers with its own number. Columns 3 and 4, whose headers are empty here, answer 0,
  // so a click there hits no cell.
  EXPECT_EQ(panel.IdxTree->CellAt(CellCentre(*panel.IdxTree, 0, 1), row), 1);
  EXPECT_EQ(panel.IdxTree->CellAt(CellCentre(*panel.IdxTree, 0, 3), row), 0);
  EXPECT_EQ(panel.IdxTree->CellAt(CellCentre(*panel.IdxTree, 0, 4), row), 0);
}

TEST_F(ChartIndexATest, CellsAndBoxesWriteTheEditedTable) {
  TChartIndexAF panel(true);
  panel.ShowForChart(nullptr);  // mode 8 of daily bars
  panel.resize(284, 800);
  panel.show();
  panel.IdxTree->ExpandTree(1);
  // A reference into the store, so what the panel writes is seen here without reading it back.
  TItemSetRec& table = ChtSlots[chtDay][8];
  table = TItemSetRec{};
  table.ChtIndexs = TChtItems{chiIchi, chiRSI1};
  // The table was changed behind the panel's back, so the panel has to load it again before its
  // cells are clicked.
  panel.Renew();

  // The buy cell of "転換線で判定" toggles its signal only.
  QTest::mouseClick(panel.IdxTree->viewport(), Qt::LeftButton, {}, CellCentre(*panel.IdxTree, 14, 1));
  // The signals come in pairs, smIc1k for buying and smIc1u for selling. A click in column 1 must
  // leave the selling one alone, and the indicator stays in the set.
  EXPECT_TRUE(table.Simulations.Contains(smIc1k));
  EXPECT_FALSE(table.Simulations.Contains(smIc1u));
  EXPECT_TRUE(table.ChtIndexs.Contains(chiIchi));
  QTest::mouseClick(panel.IdxTree->viewport(), Qt::LeftButton, {}, CellCentre(*panel.IdxTree, 14, 1));
  EXPECT_FALSE(table.Simulations.Contains(smIc1k));

  // Checking the RSI's two-line cross unchecks the RSI, in the tree and the table.
  auto* model = static_cast<QStandardItemModel*>(panel.IdxTree->model());
  // Changing the item's state in the model stands for ticking the box. Row 159 is chiRSI2 and row
  // 158 is chiRSI1, and the two exclude each other.
  model->itemFromIndex(panel.IdxTree->FindNodeByRow(159))->setCheckState(Qt::Checked);
  EXPECT_TRUE(table.ChtIndexs.Contains(chiRSI2));
  EXPECT_FALSE(table.ChtIndexs.Contains(chiRSI1));
  EXPECT_FALSE(panel.IdxTree->NodeChecked(panel.IdxTree->FindNodeByRow(158)));

  // Generation bars are refused on weekly bars.
  panel.rdoStyle->button(1)->click();
  // Counted after the switch to weekly bars, so the difference below belongs to the refusal alone.
  const int beeps = ControlBeepCount();
  model->itemFromIndex(panel.IdxTree->FindNodeByRow(152))->setCheckState(Qt::Checked);
  EXPECT_EQ(ControlBeepCount(), beeps + 1);
  // A refusal has to undo the tick in the tree as well as keep the item out of the table. The
  // table is now that of weekly bars, still in mode 8.
  EXPECT_FALSE(panel.IdxTree->NodeChecked(panel.IdxTree->FindNodeByRow(152)));
  EXPECT_FALSE(ChtSlots[chtWeek][8].ChtIndexs.Contains(chiSedai));

  // Selecting a row shows its parameter page; a group shows the empty page.
  EXPECT_EQ(panel.pgcIndex->count(), TreePageLast + 1) << "a page for every page a row names";
  panel.IdxTree->setCurrentIndex(panel.IdxTree->FindNodeByRow(158));
  EXPECT_EQ(panel.pgcIndex->currentIndex(), 67);
  panel.IdxTree->setCurrentIndex(panel.IdxTree->NodeAt(0));
  EXPECT_EQ(panel.pgcIndex->currentIndex(), 0);
}

TEST_F(ChartIndexATest, TheExpandCycleAndTheSelectionSurviveANewPanel) {
  {
    TChartIndexAF panel;
    panel.BuildIdxTree();
    panel.ExpandTree(2);
    // The argument of ExpandTree is not the state it leads to. 2 closes everything and gives state
    // 0, while 0 opens the groups and 1 opens everything. Each click on the button moves the state
    // on, from 0 to 1 to 2 and back to 0.
    EXPECT_EQ(panel.IdxTree->ExpandState(), 0);
    panel.btnTreeExpA->click();  // the groups open
    EXPECT_EQ(panel.IdxTree->ExpandState(), 1);
    panel.btnTreeExpA->click();  // everything opens
    EXPECT_EQ(panel.IdxTree->ExpandState(), 2);
    panel.btnTreeExpA->click();  // everything closes
    EXPECT_EQ(panel.IdxTree->ExpandState(), 0);
    panel.ExpandTree(0);
    // Opens a single row on top of the open groups, a mixture that no step of the cycle gives, so
    // restoring a whole step would be noticed.
    panel.IdxTree->expand(panel.IdxTree->FindNodeByRow(158));
    panel.IdxTree->setCurrentIndex(panel.IdxTree->FindNodeByRow(159));
    panel.SaveTreeState();
  }
  // The first panel is gone by now and the state lives in globals. They are indexed by tree node,
  // not by row, because the groups are nodes too; TreeNodeOfRow converts.
  EXPECT_TRUE(ChartATreeEx[size_t(TreeNodeOfRow(158))]);
  EXPECT_FALSE(ChartATreeEx[size_t(TreeNodeOfRow(12))]);
  EXPECT_FALSE(ChartATreeEx[size_t(TreeNodeOfRow(159))]) << "a node without children is never open";
  EXPECT_EQ(ChartATreeId, TreeNodeOfRow(159));

  TChartIndexAF again;
  // Building the tree also restores the open nodes and the current one; no separate load is
  // called.
  again.BuildIdxTree();
  EXPECT_TRUE(again.IdxTree->isExpanded(again.IdxTree->FindNodeByRow(158)));
  EXPECT_FALSE(again.IdxTree->isExpanded(again.IdxTree->FindNodeByRow(12)));
  EXPECT_TRUE(again.IdxTree->isExpanded(again.IdxTree->NodeAt(0)));
  EXPECT_EQ(again.IdxTree->NodeRow(again.IdxTree->currentIndex()), 159);
}

TEST_F(ChartIndexATest, TheFitFlagLocksItsFieldsByTag) {
  TChartIndexAF panel;
  // Starts with the flag off so that ticking the box below is a real change. A box that is already
  // checked emits no toggled signal.
  ChartParams[chtDay][8].Fitting = false;
  panel.SetStyleNo(chtDay);
  panel.SetIniModeNo(8);
  // The fields are created as children of an indicator page, where the panel has to find them by
  // their tags. The page owns and deletes them.
  QWidget* page = panel.pgcIndex->widget(67);
  struct TField {
    int Tag;
    TKvMaskEdit* Edit;
  } fields[] = {{10, new TKvMaskEdit(page)},
                {30, new TKvMaskEdit(page)},
                {50, new TKvMaskEdit(page)},
                {0, new TKvMaskEdit(page)}};
  for (TField& f : fields) {
    SetTag(f.Edit, f.Tag);
    // They all start with up-down buttons, so a lock that takes the buttons away can be told from
    // one that leaves them.
    f.Edit->SetButtonStyle(ebsUpDown);
  }
  auto* combo = new QComboBox(page);
  SetTag(combo, 10);

  panel.chkFit->setChecked(true);
  EXPECT_TRUE(ChartParams[chtDay][8].Fitting);
  // Expected looks in the order of the fields. Tags 10 and 30 lose their buttons and differ in
  // colour, tag 50 is locked but keeps its button, and tag 0 is left alone. An invalid colour
  // means that the colour is not compared.
  struct TWant {
    bool ReadOnly;
    TEditButtonStyle Button;
    QColor Back;
  } on[] = {{true, ebsNone, QColor(0xFF, 0xEE, 0xEE)},
            {true, ebsNone, QColor(0xEE, 0xFF, 0xEE)},
            {true, ebsUpDown, QColor(0xFF, 0xFF, 0xDD)},
            {false, ebsUpDown, QColor()}};
  for (size_t i = 0; i < std::size(fields); ++i) {
    SCOPED_TRACE(fields[i].Tag);
    EXPECT_EQ(fields[i].Edit->isReadOnly(), on[i].ReadOnly);
    EXPECT_EQ(fields[i].Edit->ButtonStyle(), on[i].Button);
    if (on[i].Back.isValid()) EXPECT_EQ(fields[i].Edit->Color(), on[i].Back);
  }
  // A tag-50 field keeps its up-down but takes no typing.
  fields[2].Edit->setFocus();
  QTest::keyClicks(fields[2].Edit, "7");
  EXPECT_FALSE(fields[2].Edit->text().contains('7'));
  // A combo box has no Color of its own here, so the tag's colour is read from the palette's base.
  EXPECT_EQ(combo->palette().color(QPalette::Base), QColor(0xFF, 0xEE, 0xEE));

  panel.chkFit->setChecked(false);
  for (TField& f : fields) {
    EXPECT_FALSE(f.Edit->isReadOnly());
    EXPECT_EQ(f.Edit->Color(), QColor(Qt::white)) << f.Tag;
  }
  // Unlocking sets the button style by tag and does not bring back the earlier one: this field was
  // given ebsUpDown above and returns as ebsUpDownLR.
  EXPECT_EQ(fields[1].Edit->ButtonStyle(), ebsUpDownLR) << "tag 30 steps left and right";
  EXPECT_EQ(fields[2].Edit->ButtonStyle(), ebsUpDown);
}

TEST_F(ChartIndexATest, TheChartPanelsToolsStandInTheToolRowSideBySide) {
  TChartIndexAF panel(false);
  panel.resize(400, 700);
  panel.show();
  // Positions are compared below, so the test waits until the window is on screen and laid out.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  // Left to right after the expand button: the calculation, initialise and
  // copy buttons, then the three boxes; none covers another.
  const std::vector<QWidget*> row{panel.btnTreeExpA, panel.btnSim, panel.btnDef, panel.btnIniCopy,
                                  panel.chkFit,      panel.chkRev, panel.chkSim};
  for (size_t i = 1; i < row.size(); ++i) {
    // Both rectangles are mapped to the panel, because positions relative to different parents
    // could not be compared.
    const QRect before(row[i - 1]->mapTo(&panel, QPoint()), row[i - 1]->size());
    const QRect here(row[i]->mapTo(&panel, QPoint()), row[i]->size());
    EXPECT_TRUE(row[i]->isVisible()) << row[i]->objectName().toStdString();
    // right() is the last pixel column inside the rectangle: a button at x 10 with width 20 ends
    // at 29, and a neighbour starting at 30 passes.
    EXPECT_LE(before.right(), here.left())
        << row[i - 1]->objectName().toStdString() << " covers " << row[i]->objectName().toStdString();
    // One pixel of play, since the centre of an even height is rounded.
    EXPECT_NEAR(before.center().y(), here.center().y(), 1) << row[i]->objectName().toStdString();
  }
}

// The panel's small tools: the indicator search over the tree, the tree's
// navigation buttons and the search row, and on "1332" of the sample data
// the comparison codes 2 to 5 with the main window's lists.

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "PanelOnSample.h"
#include "chartwindow/ExCdPicker.h"
#include "chartwindow/ExCdPickerF.h"
#include "controls/combos/KvComboBoxCd.h"
#include "indicatorwindow/ChartIndexA.h"
#include "indicatorwindow/IdxTree.h"

namespace {

// Runs the panel unbound to a chart, on tab 1, the tab that has the search row. The tree is built
// before the panel is shown, so the tests find its nodes ready.
class ChartIndexAToolsTest : public ::testing::Test {
 protected:
  ChartIndexAToolsTest() {
    Panel.BuildIdxTree();
    Panel.resize(284, 700);
    Panel.show();
    Panel.SetTab(1);
  }
  QString Caption(const QModelIndex& node) const { return node.data(Qt::DisplayRole).toString(); }
  // An empty string stands for no selection, so a comparison fails plainly instead of reading the
  // first entry of an empty list.
  QString Selected() const {
    const QModelIndexList rows = Panel.IdxTree->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : Caption(rows.first());
  }
  // Declared before Panel, so it is constructed first and destroyed after the panel is gone.
  TSettingsGuard Saved;
  TChartIndexAF Panel;
};

}  // namespace

TEST_F(ChartIndexAToolsTest, EnterVisitsEveryRowHoldingTheTextInTreeOrderAndWraps) {
  TIdxTree& tree = *Panel.IdxTree;
  QStringList want;
  // The expected list comes from the tree itself in NodeAt order, so the test does not fix how
  // many captions hold the text.
  for (int i = 0; i < tree.NodeCount(); ++i)
    if (Caption(tree.NodeAt(i)).contains(QStringLiteral("バンド"))) want << Caption(tree.NodeAt(i));
  // With two matches a step forward and a step back would land on the same row. Three tell the
  // directions apart.
  ASSERT_GE(want.size(), 3);
  Panel.SearchE->setText(QStringLiteral("バンド"));
  QStringList visited;
  for (int i = 0; i < want.size(); ++i) {
    QTest::keyClick(Panel.SearchE, Qt::Key_Return);
    visited << Selected();
    if (i == 0) {
      // The parent is checked as well because a caption alone does not pin down the node.
      const QModelIndex node = tree.selectionModel()->selectedRows().first();
      EXPECT_EQ(Caption(node.parent()), QStringLiteral("移動平均－１"));
    }
  }
  EXPECT_EQ(visited.first(), QStringLiteral("高安値バンド"));
  EXPECT_EQ(visited, want);
  // The loop left the last match selected, so one more Return has to go round to the first.
  QTest::keyClick(Panel.SearchE, Qt::Key_Return);
  EXPECT_EQ(Selected(), want.first()) << "wrapped to the top";
  // Backwards from the first: the last.
  Panel.btnPrior->click();
  EXPECT_EQ(Selected(), want.last());
  EXPECT_EQ(Panel.SearchE->selectedText(), QStringLiteral("バンド"));
}

TEST_F(ChartIndexAToolsTest, AFullWidthBlankSearchDoesNothing) {
  TIdxTree& tree = *Panel.IdxTree;
  // Starts away from the first node, where a search without a match ends, so an unwanted move
  // would show.
  tree.setCurrentIndex(tree.FindNodeByRow(10));
  const QString before = Selected();
  Panel.SearchE->setText(QStringLiteral("　　"));
  // Full-width blanks count as no text: the field is emptied and the selection stays where it was.
  EXPECT_FALSE(Panel.btnNextClick(true));
  EXPECT_EQ(Panel.SearchE->text(), QString());
  EXPECT_EQ(Selected(), before);
  // A text no caption holds ends on the first node.
  Panel.SearchE->setText(QStringLiteral("存在しない指標"));
  // The result is false here too, but the current node has moved. False therefore does not mean
  // that the selection was left alone.
  EXPECT_FALSE(Panel.btnNextClick(true));
  EXPECT_EQ(tree.currentIndex(), tree.NodeAt(0));
}

TEST_F(ChartIndexAToolsTest, TheNavigationButtonsScrollTheTree) {
  Panel.ExpandTree(1);
  QApplication::processEvents();
  QScrollBar* bar = Panel.IdxTree->verticalScrollBar();
  // The next-page button must be able to move a full page from 0. With a shorter range the bar
  // would stop at its maximum and the page check below would fail.
  ASSERT_GT(bar->maximum(), bar->pageStep());
  Panel.NavL->click();
  EXPECT_EQ(bar->value(), bar->maximum());
  Panel.NavT->click();
  EXPECT_EQ(bar->value(), 0);
  Panel.NavN->click();
  EXPECT_EQ(bar->value(), bar->pageStep());
  Panel.NavP->click();
  EXPECT_EQ(bar->value(), 0);
  // Going down first leaves room for the line up. From 0 the bar could not move.
  Panel.NavClick(3);
  const int bottom = bar->value();
  Panel.NavClick(9);
  EXPECT_EQ(bar->value(), bottom - bar->singleStep()) << "another tag: a line up";
}

TEST_F(ChartIndexAToolsTest, TheSearchRowOpensAndClosesByTheBarKindsOption) {
  Panel.SetStyleNo(chtDay);
  StyleInis[chtDay].DspSrc = false;
  // With a null sender the handler applies the option as it stands. The real click below flips the
  // option first and then applies it.
  Panel.btnDspSrcClick(nullptr);
  EXPECT_TRUE(Panel.pnlSearch->isHidden());
  EXPECT_EQ(Panel.btnDspSrc->text(), QStringLiteral("v"));
  Panel.btnDspSrc->click();
  EXPECT_TRUE(StyleInis[chtDay].DspSrc);
  EXPECT_FALSE(Panel.pnlSearch->isHidden());
  EXPECT_EQ(Panel.pnlTool->height(), 42);
  EXPECT_EQ(Panel.btnDspSrc->toolTip(), QStringLiteral("指標検索を閉じる"));
  // Only the settings tab has it.
  Panel.SetTab(0);
  EXPECT_TRUE(Panel.pnlSearch->isHidden());
  EXPECT_TRUE(Panel.btnDspSrc->isHidden());
  Panel.SetTab(1);
  // The option was still on while tab 0 hid the row, so coming back shows it again without a
  // click.
  EXPECT_FALSE(Panel.pnlSearch->isHidden());
}

namespace {

class ExCdToolsTest : public PanelOnSampleTest {};

// Plays the main window's list with one section header and one code, enough to try both kinds of
// entry.
struct TSections : TCdExListLink {
  void CdExDropDown(QComboBox& c) override {
    c.clear();
    c.addItems({QStringLiteral("< 国内 指標・先物 >"), QStringLiteral("998407：日経平均株価")});
  }
  // The code is what stands before the full-width colon: "998407：日経平均株価" gives "998407". A header
  // starts with "<" and gives an empty code.
  QString CdExGetCd(const QString& caption) override {
    return caption.startsWith(u'<') ? QString() : caption.section(QStringLiteral("："), 0, 0);
  }
};

}  // namespace

TEST_F(ExCdToolsTest, TheListButtonsTakeTheMainWindowsCodesAndTheSameCodeDoesNotRedraw) {
  TChartA& c = Load1332();
  TChartIndexAF& panel = Panel();
  TSections sections;
  SetCdExListLink(&sections);
  for (int i = 2; i <= 5; ++i) {
    auto* list = panel.ParamControl<TCdExListCombo>(QStringLiteral("cmbEx%1").arg(i));
    ASSERT_NE(list, nullptr) << i;
    EXPECT_EQ(list->toolTip(), QStringLiteral("指標／グループ指数／為替の一覧"));
  }
  auto* list = panel.ParamControl<TCdExListCombo>(QStringLiteral("cmbEx3"));
  // Opening the popup is what fills the list, so it has to come before an index can be chosen.
  list->showPopup();
  list->hidePopup();
  ASSERT_EQ(list->count(), 2) << "filled by the main window's sections";
  list->setCurrentIndex(0);
  panel.cmbExSelect_(3);
  QString code;
  c.GetExCd(3, code);
  EXPECT_NE(code, QStringLiteral("998407")) << "a section header only toggles";
  list->setCurrentIndex(1);
  // Setting the index from code does not emit activated, so the handler is called by hand.
  panel.cmbExSelect_(3);
  c.GetExCd(3, code);
  EXPECT_EQ(code, QStringLiteral("998407"));
  EXPECT_EQ(panel.ParamControl<TKvComboBoxCd>(QStringLiteral("cmbExCd3"))->GetCd(), QStringLiteral("998407"));
  // The code already set: nothing changes, nothing is redrawn.
  EXPECT_FALSE(panel.cmbExCdFind(3, QStringLiteral("998407")));
  // Sameness is judged per comparison number: 3 already holds this code, while 4 takes it as a
  // change.
  EXPECT_TRUE(panel.cmbExCdFind(4, QStringLiteral("998407")));
  c.GetExCd(4, code);
  EXPECT_EQ(code, QStringLiteral("998407"));
  // The link points at a local object, so it is cleared before that object goes out of scope.
  SetCdExListLink(nullptr);
}

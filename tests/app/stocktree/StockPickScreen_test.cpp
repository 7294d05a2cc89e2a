// Picking a stock on the running main window over the sample data, the way a
// user does it: a click, a double click and Enter in the stock list, a code
// typed with one Enter; the chart follows each pick, and the code box keeps
// the stock over a change of page and of column set. The list's header
// labels stand over their cells at three and at eight columns.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include "app/columns/ColumnHeaderBar.h"
#include "app/columns/ColumnPanel.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainTree.h"
#include "app/stocktree/StockTreeModel.h"
#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/KBChart.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"

namespace {

class StockPickScreen : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  void SetUp() override {
    libDm.DataModuleCreate();
    Form = std::make_unique<TMainF>();
    Form->show();
    ASSERT_TRUE(WaitFor([&] { return Form->FirstShowDone(); }, 20000));
    // A second stock of the list with prices: the sample's daily, weekly and
    // monthly files of 1332 under 7203.
    for (const char* ext : {"d", "w", "m"})
      ASSERT_TRUE(QFile::copy(home.Path() + "Dat/1332." + ext, home.Path() + "Dat/7203." + ext));
    if (!TreePin) Form->Actions().Action("actTreePin")->trigger();
    Form->resize(1400, 900);
    Form->ChangePage(1);
    QApplication::processEvents();
  }
  void TearDown() override {
    if (Form) Form->close();
    Form.reset();
  }

  TMainTree& Tree() { return Form->StockTree(); }
  TStockTreeModel& Model() { return *qobject_cast<TStockTreeModel*>(Tree().VTree->model()); }
  QModelIndex RowOf(const char* code) {
    return Model().IndexOf(Model().Tree().FindStockNode(QString::fromLatin1(code)));
  }
  QPoint CenterOf(const QModelIndex& index) {
    Tree().VTree->scrollTo(index);
    return Tree().VTree->visualRect(index).center();
  }
  // The chart window and each of its visible panes show Code with its bars.
  bool ChartShows(const QString& code) {
    TKBChartF* w = Form->ChartWindow();
    if (!w || w->Code != code) return false;
    int shown = 0;
    for (int i = 0; i < ChartPaneCount; ++i) {
      if (!w->GetPane(i)->isVisible()) continue;
      const TChartA* chart = w->GetChart(i);
      if (!chart || chart->Code != code || !chart->HasData()) return false;
      ++shown;
    }
    return shown > 0;
  }
  QComboBox* CodeCombo() const { return Form->findChild<QComboBox*>(QStringLiteral("cmbCd")); }
  QString CodeBox() const { return CodeCombo()->currentText(); }

  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  std::unique_ptr<TMainF> Form;
};

TEST_F(StockPickScreen, TheChartFollowsEachPick) {
  ASSERT_NE(Form->ChartWindow(), nullptr);
  ASSERT_TRUE(RowOf("7203").isValid());
  ASSERT_TRUE(RowOf("1332").isValid());
  QWidget* rows = Tree().VTree->viewport();

  // A click.
  QTest::mouseClick(rows, Qt::LeftButton, {}, CenterOf(RowOf("7203")));
  EXPECT_TRUE(WaitFor([&] { return ChartShows("7203"); }, 5000))
      << "click: " << Form->ChartWindow()->Code.toStdString();
  EXPECT_EQ(CodeBox(), QStringLiteral("7203"));

  // A double click.
  QTest::mouseDClick(rows, Qt::LeftButton, {}, CenterOf(RowOf("1332")));
  EXPECT_TRUE(WaitFor([&] { return ChartShows("1332"); }, 5000))
      << "double click: " << Form->ChartWindow()->Code.toStdString();
  EXPECT_EQ(CodeBox(), QStringLiteral("1332"));

  // Enter on the list's selected row loads it, also when the chart shows
  // another stock (a rebuilt list keeps its selection).
  Tree().VTree->setFocus();
  Tree().VTree->selectionModel()->setCurrentIndex(RowOf("7203"), QItemSelectionModel::ClearAndSelect);
  ASSERT_TRUE(WaitFor([&] { return ChartShows("7203"); }, 5000));
  Form->ChartWindow()->LoadCd(QStringLiteral("1332"));
  ASSERT_TRUE(WaitFor([&] { return ChartShows("1332"); }, 5000));
  Tree().VTree->setFocus();
  QTest::keyClick(Tree().VTree, Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return ChartShows("7203"); }, 5000))
      << "Enter: " << Form->ChartWindow()->Code.toStdString();
  EXPECT_EQ(CodeBox(), QStringLiteral("7203")) << "Enter keeps the code box";

  // A code typed on the list goes into the code box; one Enter loads it.
  // Each key goes where the keyboard's focus is, as typing does.
  Tree().VTree->setFocus();
  for (QChar c : QStringLiteral("1332")) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  EXPECT_EQ(CodeBox(), QStringLiteral("1332"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return ChartShows("1332"); }, 5000))
      << "typed code: " << Form->ChartWindow()->Code.toStdString();

  // Typed straight into the code box.
  CodeCombo()->setFocus();
  CodeCombo()->lineEdit()->selectAll();
  QTest::keyClicks(CodeCombo()->lineEdit(), QStringLiteral("7203"));
  QTest::keyClick(CodeCombo()->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return ChartShows("7203"); }, 5000))
      << "code box: " << Form->ChartWindow()->Code.toStdString();

  // The code box keeps the stock over a page change and a column set change.
  Form->ChangePage(0);
  Form->ChangePage(1);
  EXPECT_EQ(CodeBox(), QStringLiteral("7203")) << "after a page change";
  Form->Actions().Action("actColumnB")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(CodeBox(), QStringLiteral("7203")) << "after a column set change";
  Form->Actions().Action("actColumnA")->trigger();
  // And over a change of the chart's settings set, as the user picks it.
  auto* sets = Form->findChild<QComboBox*>(QStringLiteral("cmbIniMode"));
  ASSERT_NE(sets, nullptr);
  const int set = sets->currentIndex();
  sets->setCurrentIndex(set == 9 ? 8 : 9);
  emit sets->activated(sets->currentIndex());
  QApplication::processEvents();
  EXPECT_EQ(CodeBox(), QStringLiteral("7203")) << "after a settings set change";
  EXPECT_TRUE(WaitFor([&] { return ChartShows("7203"); }, 5000));
  sets->setCurrentIndex(set);
  emit sets->activated(set);
  QApplication::processEvents();
}

// Each header label stands over its column's cells (the rows' cells start
// behind the tree's frame at the name column's width), at 3 and 8 columns.
TEST_F(StockPickScreen, HeaderLabelsStandOverTheirColumns) {
  TColumnPanel& panel = Form->ColumnPanel();
  QTreeView* view = Tree().VTree;
  for (int count : {2, 7}) {  // 3 and 8 columns with the names
    Form->Actions().Action(QStringLiteral("actColumn%1").arg(count))->trigger();
    QApplication::processEvents();
    ASSERT_EQ(ColumnCount, count);
    const QModelIndex row = RowOf("1332");
    ASSERT_TRUE(row.isValid());
    const QRect rowRect = view->visualRect(row);
    for (int slot = 0; slot < count; ++slot) {
      QLabel* label = panel.Header->Label(slot);
      const QRect cell(TMainF::TreeNameWidth + slot * TMainF::TreeCellWidth, rowRect.top(), TMainF::TreeCellWidth,
                       rowRect.height());
      const QPoint labelLeft = label->mapTo(Form.get(), QPoint(0, 0));
      const QPoint cellLeft = view->viewport()->mapTo(Form.get(), cell.topLeft());
      EXPECT_EQ(labelLeft.x(), cellLeft.x()) << count + 1 << " columns, slot " << slot;
      EXPECT_EQ(label->width(), cell.width()) << count + 1 << " columns, slot " << slot;
      EXPECT_TRUE(label->isVisible()) << count + 1 << " columns, slot " << slot;
    }
    for (int slot = count; slot < ColumnSlotCount; ++slot)
      EXPECT_FALSE(panel.Header->Label(slot)->isVisible()) << "no label over a column the rows do not show";
  }
}

}  // namespace

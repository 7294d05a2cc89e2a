// The optimise cell of a signal row opens the optimiser on the panel's chart
// for the row's buy signal; letting it go without a chart opens nothing.
#include <QLabel>

#include "PanelOnSample.h"
#include "components/ModalCloser.h"
#include "indicatorwindow/ChartIndexA.h"
#include "indicatorwindow/IdxTree.h"
#include "indicatorwindow/IndexCatalogue.h"
#include "screeningui/CalcIndexF.h"

namespace {

int FirstOptimisableRow() {
  for (int r = 0; r < TreeItemCount; ++r)
    if (TreeItems[size_t(r)].HasMarks() && RowBuySim(r) != smNone) return r;
  return -1;
}

}  // namespace

using OptimiserCellTest = PanelOnSampleTest;

TEST_F(OptimiserCellTest, TheOptimiseCellOpensTheOptimiserOnThePanelsChart) {
  TChartA& chart = Load1332();
  const int row = FirstOptimisableRow();
  ASSERT_GE(row, 0);
  TIdxTree* tree = Panel().IdxTree;
  ASSERT_NE(tree, nullptr);

  QString nam;
  bool opened = false;
  OnNextModal([&](QDialog* dlg) {
    auto* form = qobject_cast<TCalcIndexF*>(dlg);
    ASSERT_NE(form, nullptr);
    opened = true;
    nam = form->NamL->text();
    dlg->reject();
  });
  tree->OptRow = row;
  ASSERT_TRUE(tree->OnOptReleased);
  tree->OnOptReleased(row);

  EXPECT_TRUE(opened);
  // "【style】 code：name ＜mode＞"
  EXPECT_TRUE(nam.startsWith(QStringLiteral("【"))) << nam.toStdString();
  EXPECT_TRUE(nam.contains(QStringLiteral(" 1332："))) << nam.toStdString();
  EXPECT_TRUE(nam.endsWith(QStringLiteral("＞"))) << nam.toStdString();
  EXPECT_EQ(tree->OptRow, -1) << "the cell is let go after the window closed";
  EXPECT_EQ(&chart, Window.ActiveChart());
}

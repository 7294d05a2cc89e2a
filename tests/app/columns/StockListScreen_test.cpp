// The painted stock list on the running main window over the sample data:
// page Ａ with the price column sorted, grabbed offscreen and saved as a
// test artefact (artefacts/stock-list.png beside the test program).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeView>

#include "app/columns/ColumnHeaderBar.h"
#include "app/columns/ColumnPanel.h"
#include "app/columns/TreeRowPainter.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainTree.h"
#include "app/stocktree/StockTreeModel.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/numbers/NumberFormat.h"
#include "controls/ControlEnvironment.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"

namespace {

bool Near(const QColor& c, const QColor& want, int tolerance) {
  return std::abs(c.red() - want.red()) <= tolerance && std::abs(c.green() - want.green()) <= tolerance &&
         std::abs(c.blue() - want.blue()) <= tolerance;
}

bool Has(const QImage& img, const QRect& r, const QColor& color, int tolerance) {
  const QRect area = r.intersected(img.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (Near(img.pixelColor(x, y), color, tolerance)) return true;
  return false;
}

void SetChange(const QString& code, double change) {
  TClientDataSet& cds = *LibDmF->cdsCd;
  ASSERT_TRUE(cds.Locate("Cd", code));
  cds.Edit();
  cds.FieldByName("ZenD")->SetAsCurrency(Currency(change));
  cds.Post();
}

TEST(StockListScreen, PageAWithASortedColumnIsPainted) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  const int oldDsp = TreeDsp;
  TMainF form;
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.FirstShowDone(); }, 20000));
  // The sample's price change of the day: one stock up beyond 10 %, one
  // down beyond 10 %.
  SetChange(QStringLiteral("1332"), 12.5);
  SetChange(QStringLiteral("998407"), -11.25);
  ColumnPos = 0;
  ColumnCount = 2;
  // The list pinned open at the left, as wide as its name and two cells.
  if (!TreePin) form.Actions().Action("actTreePin")->trigger();
  form.resize(1200, 900);
  QApplication::processEvents();
  form.SetColumnCount();
  QApplication::processEvents();
  form.Actions().Action("actColumnA")->trigger();
  ASSERT_EQ(ColumnId, 0);

  // The price column sorted by a click on its header.
  TColumnPanel& panel = form.ColumnPanel();
  const QPointF at(panel.Header->Label(0)->geometry().center());
  QMouseEvent press(QEvent::MouseButtonPress, at, panel.Header->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(panel.Header, &press);
  ASSERT_EQ(ColumnSorts[0], 1);

  TMainTree& tree = form.StockTree();
  auto* model = qobject_cast<TStockTreeModel*>(tree.VTree->model());
  ASSERT_NE(model, nullptr);
  tree.ClearSelection();
  tree.VTree->expandAll();
  // The count label equals the stocks the tree lists.
  int listed = 0;
  for (QModelIndex i = model->index(0, 0); i.isValid(); i = tree.VTree->indexBelow(i))
    if (model->RowAt(i)) ++listed;
  EXPECT_GT(listed, 0);
  EXPECT_EQ(tree.VTreeCntL->text(), FormatFloat(QStringLiteral(",0"), listed));

  // The tree as wide as its name and two cells.
  const int width = TMainF::TreeNameWidth + 2 * TMainF::TreeCellWidth + 40;
  tree.VTree->resize(std::max(width, tree.VTree->width()), std::max(400, tree.VTree->height()));
  const QModelIndex up = model->IndexOf(model->Tree().FindStockNode(QStringLiteral("1332")));
  const QModelIndex down = model->IndexOf(model->Tree().FindStockNode(QStringLiteral("998407")));
  ASSERT_TRUE(up.isValid());
  ASSERT_TRUE(down.isValid());
  tree.VTree->scrollTo(up);
  QApplication::processEvents();
  const QImage shot = tree.VTree->viewport()->grab().toImage();
  const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/artefacts");
  QDir().mkpath(dir);
  EXPECT_TRUE(shot.save(dir + QStringLiteral("/stock-list.png")));

  const int name = TMainF::TreeNameWidth, cell = TMainF::TreeCellWidth;
  auto cellRect = [&](const QModelIndex& index, int slot) {
    const QRect row = tree.VTree->visualRect(index);
    return QRect(name + slot * cell + 1, row.top() + 1, cell - 2, row.height() - 3);
  };
  const QRect upPrice = cellRect(up, 0), upChange = cellRect(up, 1), downChange = cellRect(down, 1);
  ASSERT_TRUE(shot.rect().contains(upPrice.topLeft()));
  // The sorted price column's tint (first click on a column sorting upwards).
  EXPECT_EQ(shot.pixelColor(upPrice.topLeft() + QPoint(2, 1)), QColor(0xFF, 0xF0, 0xF0));
  // The change cells: red for the rise, blue for the fall.
  EXPECT_TRUE(Has(shot, upChange, QColor(0xFF, 0, 0), 90));
  EXPECT_FALSE(Has(shot, upChange, QColor(0, 0, 0xFF), 90));
  if (shot.rect().contains(downChange.topLeft())) {
    EXPECT_TRUE(Has(shot, downChange, QColor(0, 0, 0xFF), 90));
    EXPECT_FALSE(Has(shot, downChange, QColor(0xFF, 0, 0), 90));
  }
  // The row texts the export takes.
  const QStringList texts = form.RowPainter().RowTexts(*model, up);
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[1], QStringLiteral("+12.50 %"));

  // Display modes 2 and 3 only beep; with the pages uncoupled from the
  // tree a column sort leaves the tree's code list empty.
  ASSERT_FALSE(model->Tree().TreeList.empty());
  ResetControlBeepCount();
  TreeDsp = 2;
  form.RefreshTreeColumns();
  EXPECT_EQ(ControlBeepCount(), 1);
  EXPECT_FALSE(model->Tree().TreeList.empty());
  TreeDsp = oldDsp;
  ChartToTree = false;
  form.RefreshTreeColumns();
  EXPECT_TRUE(model->Tree().TreeList.empty());
  EXPECT_EQ(tree.VTreeCntL->text(), FormatFloat(QStringLiteral(",0"), listed));

  form.close();
  ClearColumnSort();
}

}  // namespace

// The list columns on the running main window: the header over the tree,
// the page actions, and the tree ordered by a sorted column of the master.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QTreeView>

#include "app/ColumnHeaderBar.h"
#include "app/ColumnPanel.h"
#include "app/MainActions.h"
#include "app/MainF.h"
#include "app/MainTree.h"
#include "app/StockTreeModel.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"

namespace {

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

void Press(TColumnHeaderBar& bar, int slot, Qt::MouseButton button) {
  const QPointF at(bar.Label(slot)->geometry().center());
  QMouseEvent e(QEvent::MouseButtonPress, at, bar.mapToGlobal(at), button, button, Qt::NoModifier);
  QApplication::sendEvent(&bar, &e);
}

// The prices of the stocks in the order the model shows them, per folder
// (and the roots).
std::vector<std::vector<double>> ShownPrices(const TStockTree& t) {
  std::vector<std::vector<double>> lists;
  auto add = [&](const std::vector<int>& kids) {
    std::vector<double> v;
    for (int n : kids)
      if (const TTreeRow* r = t.RowOf(t.Nodes[size_t(n)])) v.push_back(double(r->Ed));
    lists.push_back(v);
  };
  add(t.RootNodes);
  for (const auto& kids : t.Children) add(kids);
  return lists;
}

TEST(MainWindowColumns, PagesAndASortedPriceColumnOrderTheTree) {
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  TMainF form;
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.FirstShowDone(); }, 20000));
  TMainTree& tree = form.StockTree();
  ASSERT_FALSE(tree.Tree().TreeList.empty());
  // The tree-order actions of the list are the tree's own.
  EXPECT_EQ(form.Actions().Action("actColumnGyosh2"), tree.actColumnGyosh[2]);

  TColumnPanel& panel = form.ColumnPanel();
  auto* label = form.findChild<QLabel*>("ColumnAL");
  ASSERT_EQ(label, panel.Header->Label(0));
  form.Actions().Action("actColumnL")->trigger();
  EXPECT_EQ(ColumnId, 11);
  EXPECT_EQ(panel.tbcColumnId->currentIndex(), 11);
  EXPECT_TRUE(label->text().isEmpty());

  Columns[11][0] = {0, 0};  // the price
  form.ApplyColumns();
  EXPECT_FALSE(label->text().isEmpty());
  panel.Header->resize(600, 40);
  Press(*panel.Header, 0, Qt::LeftButton);
  ASSERT_EQ(ColumnSorts[0], 1);
  const TColumnSortStat& stat = ColumnSortStats[0];
  const bool ascending = stat.NatDir == 0 || stat.NatDir == 1;
  auto* model = qobject_cast<TStockTreeModel*>(tree.VTree->model());
  ASSERT_NE(model, nullptr);
  int sortedLists = 0;
  for (const auto& prices : ShownPrices(model->Tree())) {
    if (prices.size() < 2) continue;
    ++sortedLists;
    EXPECT_TRUE(ascending ? std::is_sorted(prices.begin(), prices.end())
                          : std::is_sorted(prices.rbegin(), prices.rend()));
  }
  EXPECT_GT(sortedLists, 0);
  EXPECT_DOUBLE_EQ(double(form.CdsCdByNameAsC("Ed")), double(LibDmF->cdsCd->FieldByName("Ed")->AsCurrency()));
  EXPECT_EQ(double(form.CdsCdByNameAsC(QString())), 0.0);

  // The right button clears the sort: the tree is rebuilt in its own order.
  Press(*panel.Header, 0, Qt::RightButton);
  EXPECT_FALSE(IsColumnSort());
  Columns[11][0] = {};
  ColumnId = 0;
  form.close();
}

}  // namespace

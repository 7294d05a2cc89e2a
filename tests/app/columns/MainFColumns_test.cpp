// The list columns on the running main window: the header over the tree,
// the page actions, and the tree ordered by a sorted column of the master.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QTreeView>

#include "app/columns/ColumnHeaderBar.h"
#include "app/columns/ColumnPanel.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainTree.h"
#include "app/stocktree/StockTreeModel.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"

namespace {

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

// The pixels of a header label's sort mark area (from 12 pixels left of its
// right edge, y 6 on) in the mark's colour: 1 red, 2 blue.
int MarkPixels(QLabel& label, int tint) {
  const QImage img = label.grab().toImage();
  int n = 0;
  for (int y = 6; y < std::min(img.height(), 6 + 16); ++y)
    for (int x = std::max(0, img.width() - 12); x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      const int main = tint == 1 ? c.red() : c.blue(), other = tint == 1 ? c.blue() : c.red();
      if (main > 120 && main > 2 * c.green() + 40 && main > 2 * other + 40) ++n;
    }
  return n;
}

TEST(MainWindowColumns, PagesAndASortedPriceColumnOrderTheTree) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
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
  // The thumbnails follow the sorted list they are tied to.
  struct TRecThumbs : TThumbnailLink {
    int ReDsps = 0;
    void ReDsp() override { ++ReDsps; }
  } thumbs;
  SetThumbnailLink(&thumbs);
  ChartToTree = false;
  Press(*panel.Header, 0, Qt::LeftButton);
  ASSERT_EQ(ColumnSorts[0], 1);
  EXPECT_EQ(thumbs.ReDsps, 0) << "thumbnails not tied to the list";
  ChartToTree = true;
  form.RefreshTreeColumns();
  EXPECT_GE(thumbs.ReDsps, 1);
  SetThumbnailLink(nullptr);
  // The sorted label carries its mark from 12 pixels left of its right edge
  // at y 6: red for tint 1, blue for tint 2.
  const int tint = SortTintOf(0);
  ASSERT_NE(tint, 0);
  EXPECT_GT(MarkPixels(*label, tint), 0);
  EXPECT_EQ(MarkPixels(*label, 3 - tint), 0);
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
  EXPECT_EQ(MarkPixels(*label, 1) + MarkPixels(*label, 2), 0);
  Columns[11][0] = {};
  ColumnId = 0;
  form.close();
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeView>
#include <tuple>

#include "QuietServices.h"
#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainTree.h"
#include "app/stocktree/StockTree.h"
#include "chartwindow/ChartLoad.h"
#include "chartwindow/KBChart.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"

namespace {

// Stocks without price files are shown without a question.
struct TQuietChartEnv : TChartWindowEnv {
  bool AskYesCancel(const QString&) override { return false; }
  void ConfirmOnly(const QString&) override {}
  void Warning(const QString&) override {}
};

// The main road: the program starts on the sample data, the tree lists its
// stocks, and a click on one makes it the chart page's stock.
TEST(MainWindowTree, AClickedStockBecomesTheChartPagesStock) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  TQuietChartEnv chartEnv;
  TMainF form;
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.FirstShowDone(); }, 20000));
  ASSERT_NE(form.ChartWindow(), nullptr);
  form.ChartWindow()->SetEnv(&chartEnv);
  TMainTree& tree = form.StockTree();
  ASSERT_FALSE(tree.Tree().TreeList.empty());
  EXPECT_EQ(tree.VTreeCntL->text().remove(u','), QString::number(tree.Tree().Count));
  EXPECT_EQ(form.CdNams(3).size(), tree.Tree().TreeList.size());

  form.ChangePage(1);
  tree.VTree->expandAll();
  QModelIndex stock = tree.VTree->model()->index(0, 0);
  while (stock.isValid() && tree.VTree->model()->hasChildren(stock)) stock = tree.VTree->indexBelow(stock);
  ASSERT_TRUE(stock.isValid());
  tree.VTree->scrollTo(stock);
  const QRect r = tree.VTree->visualRect(stock);
  QWidget* viewport = tree.VTree->viewport();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, r.center(), viewport->mapToGlobal(r.center()), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
  }
  ASSERT_TRUE(WaitFor([&] { return !form.ChartWindowCd().isEmpty(); }, 5000));
  const QString code = tree.TreeCd();
  EXPECT_EQ(form.ChartWindowCd(), code);
  EXPECT_EQ(ChartCd, code);
  EXPECT_EQ(form.CdNams(6).at(0).Code, code);
  form.close();
}

// The start-up opens the industry tree that the settings keep closed when
// the chart's stock is to be found in it: every folder is open, the tree
// shows its first node, and the open state is what the button stores.
TEST(MainWindowTree, StartUpOpensTheClosedIndustryTreeForTheChartLink) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  TQuietChartEnv chartEnv;
  TQuietServices services;
  TMainF form;
  form.SetServices(&services);
  ColumnGyosh = 2;
  ChartToTree = true;
  TreeExpand = false;
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.FirstShowDone(); }, 20000));
  TMainTree& tree = form.StockTree();
  ASSERT_EQ(tree.Tree().Order, 2);
  QAbstractItemModel* model = tree.VTree->model();
  int folders = 0;
  for (int i = 0; i < model->rowCount(); ++i) {
    const QModelIndex folder = model->index(i, 0);
    if (!model->hasChildren(folder)) continue;
    ++folders;
    EXPECT_TRUE(tree.VTree->isExpanded(folder)) << model->data(folder).toString().toStdString();
  }
  EXPECT_GT(folders, 1);
  EXPECT_TRUE(TreeExpand);
  EXPECT_EQ(tree.VTree->indexAt(QPoint(1, 1)), model->index(0, 0)) << "the first node on top";
  form.close();
}

}  // namespace

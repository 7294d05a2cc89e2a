// The main road of a screening: the main window's "スクリーニング" menu screens
// the market list on the sample data, hidden, and the results land in the
// stock master through the window's write-back.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTreeView>
#include <functional>

#include "app/columns/TreeRowPainter.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainTree.h"
#include "app/stocktree/StockTreeModel.h"
#include "chart/ChartA.h"
#include "chartwindow/KBChart.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/settings/Settings.h"
#include "screeningui/ScrF.h"

namespace {

TEST(MainWindowScreening, TheMenuScreensTheMarketListIntoTheMaster) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  TScrFormLink screeningForms;  // as the program entry registers it
  SetScreeningLink(&screeningForms);
  TMainF form;
  form.show();
  ASSERT_TRUE(WaitFor([&] { return libDm.cdsCd->Active(); }, 10000));
  ASSERT_TRUE(WaitFor([&] { return !JobGateBusy(QString(), false); }, 20000));
  const TCdNams list = form.CdNams(2);
  ASSERT_FALSE(list.empty());

  ScrShowForm = false;  // no form to press: the run starts at once
  CPUkubun = 1;
  QAction* actScr = form.findChild<QAction*>(QStringLiteral("actScr"));
  ASSERT_TRUE(actScr);
  actScr->trigger();

  // Every sample stock with daily prices in the list has its daily results.
  int screened = 0;
  for (const TCdNam& c : list) {
    if (!QFileInfo::exists(home.Path() + "Dat/" + c.Code + ".d")) continue;
    ASSERT_TRUE(LocateCd(c.Code));
    EXPECT_FALSE(libDm.cdsCd->FieldByName("KPosD")->IsNull()) << c.Code.toStdString();
    ++screened;
  }
  EXPECT_GT(screened, 0);
  EXPECT_FALSE(libDm.CdDirty);  // stored
  EXPECT_EQ(form.RunningWorkers(), 0);
  form.close();
  SetScreeningLink(nullptr);
}

// The road of a new user: the sample data, 1332 picked from the list, a
// screening. The list's page Ａ (and the margin ratio of page Ｂ) then show
// the figures the chart shows for the stock.
TEST(MainWindowScreening, PageAShowsTheChartsFiguresAfterAScreening) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  TScrFormLink screeningForms;
  SetScreeningLink(&screeningForms);
  TMainF form;
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.FirstShowDone(); }, 20000));
  ASSERT_TRUE(WaitFor([&] { return !JobGateBusy(QString(), false); }, 20000));
  form.ChangePage(1);
  ColumnCount = 12;
  form.SetColumnCount();
  TMainTree& tree = form.StockTree();
  auto* model = qobject_cast<TStockTreeModel*>(tree.VTree->model());
  ASSERT_NE(model, nullptr);
  const QModelIndex row = model->IndexOf(model->Tree().FindStockNode(QStringLiteral("1332")));
  ASSERT_TRUE(row.isValid());
  tree.VTree->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
  ASSERT_TRUE(WaitFor([&] { return form.ChartWindow() && form.ChartWindow()->Code == u"1332"; }, 5000));

  ScrShowForm = false;
  CPUkubun = 1;
  form.Actions().Action("actScr")->trigger();
  ASSERT_TRUE(WaitFor([&] { return !JobGateBusy(QString(), false); }, 60000));

  // The chart's own figures: the last two daily closes and the margin ratio.
  TKBChartF& chart = *form.ChartWindow();
  const TChartA* daily = nullptr;
  for (int i = 0; i < ChartPaneCount && !daily; ++i)
    if (chart.GetChart(i) && chart.GetChart(i)->Style == chtDay && chart.GetChart(i)->HasData())
      daily = chart.GetChart(i);
  ASSERT_NE(daily, nullptr);
  ASSERT_GE(daily->FCdsHigh, 1);
  const TData& last = daily->Datas[size_t(daily->FCdsHigh)];
  const TData& before = daily->Datas[size_t(daily->FCdsHigh - 1)];
  const double change = (double(last.Ed) - double(before.Ed)) * 100 / double(before.Ed);

  form.Actions().Action("actColumnA")->trigger();
  QStringList a = form.RowPainter().RowTexts(*model, row);
  ASSERT_GE(a.size(), 8);
  form.Actions().Action("actColumnB")->trigger();
  const QStringList b = form.RowPainter().RowTexts(*model, row);
  ASSERT_GE(b.size(), 1);
  form.Actions().Action("actColumnA")->trigger();
  const struct {
    const char* Name;
    QString Text;
    QString Want;
  } cells[] = {
      {"現在値 = the chart's last close", a[0], FormatFloat(QStringLiteral(",0"), double(last.Ed))},
      {"株価 前日比 = the chart's change of the day", a[1],
       FormatFloat(QStringLiteral("+0.00 %;-0.00 %;0.00 %"), change)},
      {"株価 前日比 of the sample", a[1], QStringLiteral("-0.40 %")},
      {"信用倍率 = the chart's margin ratio", b[0], FormatFloat(QStringLiteral(",0.00 倍"), double(last.Sb))},
      {"信用倍率 of the sample", b[0], QStringLiteral("4.79 倍")},
  };
  for (const auto& c : cells) EXPECT_EQ(c.Text, c.Want) << c.Name;
  // The volume and trading-value columns carry figures, not an empty per cent.
  for (int slot : {4, 5, 6}) EXPECT_NE(a[slot], QStringLiteral("0.00 %")) << "出来高 slot " << slot;
  EXPECT_FALSE(a[7].contains(u'%')) << "売買代金 is an amount: " << a[7].toStdString();
  EXPECT_NE(a[7], QStringLiteral("0")) << "売買代金";

  form.close();
  SetScreeningLink(nullptr);
}

}  // namespace

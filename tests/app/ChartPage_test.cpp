// The main road through the main window: its chart page is the chart
// window, and a stock picked in the code box loads into its panes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <array>

#include "QuietServices.h"
#include "app/MainF.h"
#include "chart/ChartA.h"
#include "chartwindow/KBChart.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"

namespace {

TEST(ChartPage, PickingAStockOnTheChartPageShowsItsChart) {
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  TQuietServices services;
  TMainF form;
  form.SetServices(&services);
  StartWeb = 0;
  StKakugen = false;
  LastQAShow = false;
  FunStartFlg = false;
  form.show();
  QElapsedTimer t;
  t.start();
  while (!form.FirstShowDone() && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(form.FirstShowDone());

  auto* chart = form.findChild<TKBChartF*>("KBChartF");
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(&ChartPageLink(), static_cast<TChartPageLink*>(chart)) << "the window registered itself";
  ChartLayout = 2;  // 日
  form.ChangePage(1);
  form.SelectCd("1332：ニッスイ");
  EXPECT_EQ(chart->Cd(), "1332");
  ASSERT_NE(chart->ActiveChart(), nullptr);
  EXPECT_EQ(chart->ActiveStyle(), chtDay);
  EXPECT_EQ(chart->ActiveChart()->Code, "1332");
  EXPECT_TRUE(chart->ActiveChart()->HasData());
  EXPECT_EQ(form.findChild<QLabel*>("NamL")->text(), GetCdNam("1332"));

  // The day pane's last shown bar moved back: the week and month panes
  // show their ranges up to the bar of that date.
  form.SetChartLayout(7);  // 日足＋週足＋月足
  QApplication::processEvents();
  std::array<TChartA*, 5> byStyle{};
  for (int i = 0; i < 4; ++i)
    if (TChartA* c = chart->GetChart(i);
        c && c->HasData() && c->Style >= chtDay && c->Style <= chtMon && !byStyle[c->Style])
      byStyle[c->Style] = c;
  if (byStyle[chtDay] && byStyle[chtWeek] && byStyle[chtMon] && byStyle[chtDay]->EIndex > 300) {
    TChartA* day = byStyle[chtDay];
    day->ShowKabuka(-1, day->EIndex - 250, false);
    const TDateTime date = day->Datas[size_t(day->EIndex)].Dt;
    const int weekBefore = byStyle[chtWeek]->EIndex;
    form.CandleMoveClick(20);
    for (TChartA* other : {byStyle[chtWeek], byStyle[chtMon]}) {
      int expected = -1;
      ASSERT_TRUE(other->DateToIndex(expected, true, date));
      EXPECT_EQ(other->EIndex, expected) << int(other->Style);
    }
    EXPECT_LT(byStyle[chtWeek]->EIndex, weekBefore);
  } else {
    ADD_FAILURE() << "the sample shows no day, week and month panes with enough bars";
  }

  // The bar-style options take a bar kind's required items out of the
  // panes' own sets and put the new ones in.
  if (TChartA* day = byStyle[chtDay]) {
    const TChtItems savedReq = ChtItemSets[chtDay];
    ChtItemSets[chtDay] = {chiMACD};
    form.ChartsAddStyleItems();
    EXPECT_TRUE(day->ItemSets[0].ChtIndexs.Contains(chiMACD));
    form.ChartsSubStyleItems();
    EXPECT_FALSE(day->ItemSets[0].ChtIndexs.Contains(chiMACD));
    ChtItemSets[chtDay] = savedReq;
  }
  form.close();
}

}  // namespace

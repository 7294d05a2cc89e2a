// The main road through the main window: its chart page is the chart
// window, and a stock picked in the code box loads into its panes.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <array>
#include <tuple>

#include "QuietServices.h"
#include "ShownMainWindow.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainTree.h"
#include "app/stocktree/StockTree.h"
#include "chart/ChartA.h"
#include "chart/ChartServices.h"
#include "chartwindow/ChartLoad.h"
#include "chartwindow/KBChart.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/numbers/Dates.h"
#include "controls/bars/StatusBars.h"
#include "controls/buttons/RadioKv.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"

namespace {

TEST(ChartPage, PickingAStockOnTheChartPageShowsItsChart) {
  TShownMainWindow main;
  TMainF& form = main.Form;
  ASSERT_TRUE(main.Show());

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
    ChtItemSets[chtDay] = {chiMACD};
    form.ChartsAddStyleItems();
    EXPECT_TRUE(day->ItemSets[0].ChtIndexs.Contains(chiMACD));
    form.ChartsSubStyleItems();
    EXPECT_FALSE(day->ItemSets[0].ChtIndexs.Contains(chiMACD));
  }
  form.close();
}

// The desktop opener records the addresses; stocks without price files are
// passed by without a question.
struct TUrlServices : TQuietServices {
  QStringList Opened;
  bool OpenUrl(const QUrl& url) override {
    Opened << url.toString();
    return true;
  }
};
struct TQuietChartEnv : TChartWindowEnv {
  bool AskYesCancel(const QString&) override { return false; }
  void ConfirmOnly(const QString&) override {}
  void Warning(const QString&) override {}
};
// The indicator panel as the pane sees it: shown and hidden on request.
struct TPanelTools : TChartToolsLink {
  bool Visible = false;
  bool IndexPanelExists() override { return true; }
  bool IndexPanelVisible() override { return Visible; }
  void ShowIndexPanelFor(TChartA&) override { Visible = true; }
  void HideIndexPanel() override { Visible = false; }
};

// What the chart window tells the main window shows there: the stock's read
// time in the status bar, the layout in the layout selector, the active
// pane's indicator mode in the mode combo, the stock's page on the browser
// page, and the indicator pin as the pane left the panel.
TEST(ChartPage, TheChartWindowsCallsShowOnTheMainWindow) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  TUrlServices services;
  TQuietChartEnv chartEnv;
  TPanelTools tools;
  TMainF form;
  form.SetServices(&services);
  StartWeb = 0;
  StKakugen = false;
  LastQAShow = false;
  FunStartFlg = false;
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.FirstShowDone(); }, 20000));
  TKBChartF* chart = form.ChartWindow();
  ASSERT_NE(chart, nullptr);
  chart->SetEnv(&chartEnv);
  ChartLayout = 2;
  iBrowseURL = 0;
  form.ChangePage(1);
  form.SelectCd("1332");
  ASSERT_NE(chart->ActiveChart(), nullptr);

  // The read time of the stock's master row.
  ASSERT_TRUE(FindCd_("1332"));
  TClientDataSet& cds = *libDm.cdsCd_;
  cds.Edit();
  cds.FieldByName("Up")->SetAsDateTime(EncodeDateTime(2024, 5, 2, 15, 30, 7));
  cds.Post();
  chart->ShowCdInfo();
  auto* bar = form.findChild<TStatusBarA*>("sttBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Panels().at(5).Text, "銘柄読込 24/5/2 15:30:07");

  // The layout selector and the mode combo.
  auto* layouts = form.findChild<TRadioKv*>("rdoChartLayout");
  auto* modes = form.findChild<QComboBox*>("cmbIniMode");
  ASSERT_TRUE(layouts && modes);
  EXPECT_EQ(layouts->ItemIndex(), 2);
  chart->SetLayout(7);
  EXPECT_EQ(layouts->ItemIndex(), 7);
  ASSERT_NE(chart->ActiveChart(), nullptr);
  const int mode = (chart->ActiveIniMode() + 1) % ChtSetCount;
  chart->SetPaneIniMode(chart->ActiveChart(), chart->ActivePaneNo(), mode);
  EXPECT_EQ(modes->currentIndex(), mode);
  EXPECT_EQ(modes->currentText(), SimNames[1][size_t(mode)]);

  // The indicator pin follows the panel the pane showed or hid.
  SetChartToolsLink(&tools);
  IndexPin = false;
  QAction* pin = form.Actions().Action("actIndexPin");
  ASSERT_NE(pin, nullptr);
  chart->ActiveChart()->ToggleIndexAF();
  EXPECT_TRUE(IndexPin);
  EXPECT_TRUE(pin->isChecked());
  chart->ActiveChart()->ToggleIndexAF();
  EXPECT_FALSE(IndexPin);
  EXPECT_FALSE(pin->isChecked());
  SetChartToolsLink(nullptr);

  // On the browser page a stock loaded into the chart opens its page.
  form.ChangePage(2);
  ASSERT_EQ(services.Opened.size(), 1);
  const QString other = form.StockTree().Tree().TreeList.at(1).Code;
  ASSERT_NE(other, "1332");
  chart->LoadCd(other);
  EXPECT_EQ(services.Opened.value(1), "https://finance.yahoo.co.jp/quote/" + other);
  form.ChangePage(1);
  form.close();
}

}  // namespace

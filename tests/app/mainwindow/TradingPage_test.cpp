// The trading record page inside the main window on the sample data: a
// report stored on the page is listed at once and reaches Trading.db when
// the page is left.

#include <gtest/gtest.h>

#include "app/mainwindow/MainF.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"
#include "trading/TradeList.h"
#include "tradingui/TradeEntryGrid.h"
#include "tradingui/TradingF.h"

namespace {

std::set<int> ReportsIn(const QString& file) {
  TClientDataSet ds;
  ds.LoadFromFile(file);
  std::set<int> dens;
  for (ds.First(); !ds.Eof(); ds.Next()) dens.insert(ds.FieldByName(QStringLiteral("Den"))->AsInteger());
  return dens;
}

TEST(TradingPage, AStoredReportIsListedAndWrittenWhenThePageIsLeft) {
  TSettingsGuard guard;
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  TMainF form;
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.FirstShowDone(); }, 20000));
  form.ChangePage(3);
  auto* page = form.findChild<TTradingF*>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(libDm.cdsTrading->Active());
  const std::set<int> before = ReportsIn(GetDatFileName(QStringLiteral("Trading")));

  TEntryRow deposit;
  deposit.Tr = QStringLiteral("8");
  deposit.Mny = deposit.Sum = Currency(100000);
  page->sgDen->WriteRow(1, deposit);
  page->DenUse = page->DenEdit = true;
  const int den = page->AddReport();
  ASSERT_GT(den, 0) << page->MsgL->text().toStdString();
  EXPECT_TRUE(ListedReports(*libDm.cdsTrading).count(den));
  EXPECT_FALSE(ReportsIn(GetDatFileName(QStringLiteral("Trading"))).count(den));

  form.ChangePage(0);
  std::set<int> after = ReportsIn(GetDatFileName(QStringLiteral("Trading")));
  EXPECT_TRUE(after.count(den));
  after.erase(den);
  EXPECT_EQ(after, before);
  form.close();
}

}  // namespace

// The trading record page inside the main window on the sample data: a
// report stored on the page is listed at once and reaches Trading.db when
// the page is left.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <cstdio>

#include "app/mainwindow/MainF.h"
#include "common/FullDisk.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ModalCloser.h"
#include "components/files/Files.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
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

// The trading record on a full disk at the close, with a report entered in
// the run: the box names the file and why; "キャンセル" keeps the program
// open with the report; "無視" closes without saving, which the exit code
// will say. The old file stays whole.
TEST(TradingPage, AFullDiskAtTheCloseTellsKeepsTheProgramOpenAndQuitsOnlyKnowingly) {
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
  page->RetryWait = [](int) {};
  SetRetryWait([](int) {});

  TFullDisk disk;
  const QString full = disk.Path() + "Trading.db";
  ASSERT_TRUE(CopyFile_(GetDatFileName(QStringLiteral("Trading")), full, false));
  libDm.cdsTrading->SetFileName(full);
  const QByteArray old = ReadFileBytes(full);

  TEntryRow deposit;
  deposit.Tr = QStringLiteral("8");
  deposit.Mny = deposit.Sum = Currency(100000);
  page->sgDen->WriteRow(1, deposit);
  page->DenUse = page->DenEdit = true;
  const int den = page->AddReport();
  ASSERT_GT(den, 0) << page->MsgL->text().toStdString();

  const TFullDisk::TResult r = disk.Run([&] {
    QStringList shown;
    auto answerWith = [&shown](const QString& button) {
      OnNextModal([&shown, button](QDialog* dlg) {
        if (auto* label = dlg->findChild<QLabel*>("qt_msgbox_label")) shown << label->text();
        if (auto* b = dlg->findChild<QAbstractButton*>(button))
          QTest::mouseClick(b, Qt::LeftButton);
        else
          dlg->reject();
      });
    };
    answerWith("Cancel");
    const bool closedFirst = form.close();
    const bool keptOpen =
        !closedFirst && form.isVisible() && !form.ClosedUnsaved() && ListedReports(*libDm.cdsTrading).count(den) > 0;
    answerWith("Ignore");
    const bool closed = form.close();
    std::fputs(shown.join("\n----\n").toUtf8().constData(), stderr);
    std::fprintf(stderr, "\nkept open %d, closed %d, unsaved %d\n", keptOpen, closed, form.ClosedUnsaved());
    return shown.size() == 2 && keptOpen && closed && form.ClosedUnsaved();
  });
  SetRetryWait({});
  ASSERT_TRUE(r.Exited) << r.Stderr.toStdString();
  EXPECT_TRUE(r.Ok) << r.Stderr.toStdString();
  EXPECT_EQ(r.Stderr.count("終了時のデータ保存に失敗しました。"), 2) << r.Stderr.toStdString();
  EXPECT_TRUE(r.Stderr.contains(full)) << r.Stderr.toStdString();
  EXPECT_EQ(ReadFileBytes(full), old);
}

}  // namespace

// The trading record page inside the main window on the sample data: a
// report stored on the page is listed at once and reaches Trading.db when
// the page is left.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "app/mainwindow/MainF.h"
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

// The main window on the sample data, shown, on the trading record page.
class TradingPage : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.FirstShowDone(); }, 20000));
    form.ChangePage(3);
    page = form.findChild<TTradingF*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(libDm.cdsTrading->Active());
  }
  // A deposit stored on the page as the user stores it; its report number.
  int AddDeposit() {
    TEntryRow deposit;
    deposit.Tr = QStringLiteral("8");
    deposit.Mny = deposit.Sum = Currency(100000);
    page->sgDen->WriteRow(1, deposit);
    page->DenUse = page->DenEdit = true;
    const int den = page->AddReport();
    EXPECT_GT(den, 0) << page->MsgL->text().toStdString();
    return den;
  }
  TSettingsGuard guard;
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  // The data module opens its tables before the window is built.
  bool libOpen = (libDm.DataModuleCreate(), true);
  TMainF form;
  TTradingF* page = nullptr;
};

TEST_F(TradingPage, AStoredReportIsListedAndWrittenWhenThePageIsLeft) {
  const std::set<int> before = ReportsIn(GetDatFileName(QStringLiteral("Trading")));
  const int den = AddDeposit();
  ASSERT_GT(den, 0);
  EXPECT_TRUE(ListedReports(*libDm.cdsTrading).count(den));
  EXPECT_FALSE(ReportsIn(GetDatFileName(QStringLiteral("Trading"))).count(den));

  form.ChangePage(0);
  std::set<int> after = ReportsIn(GetDatFileName(QStringLiteral("Trading")));
  EXPECT_TRUE(after.count(den));
  after.erase(den);
  EXPECT_EQ(after, before);
  form.close();
}

// The trading record cannot be written at the close (its folder refuses
// the new file, as a full disk would), with a report entered in the run:
// the box names the file and why; "キャンセル" keeps the program open with
// the report; "無視" closes without saving, which the exit code will say.
// The old file stays whole. (In process: a child forked from this
// many-threaded test program can hang on a lock another thread held.)
TEST_F(TradingPage, AFailedSaveAtTheCloseTellsKeepsTheProgramOpenAndQuitsOnlyKnowingly) {
  page->RetryWait = [](int) {};
  SetRetryWait([](int) {});
  const QString old = GetDatFileName(QStringLiteral("Trading"));
  const QByteArray bytes = ReadFileBytes(old);
  // A file where the record's folder should be: no new file can be made there.
  ASSERT_TRUE(WriteFileBytes(home.Path() + "blocked", "a file, not a folder"));
  const QString unwritable = home.Path() + "blocked/Trading.db";
  libDm.cdsTrading->SetFileName(unwritable);
  const int den = AddDeposit();
  ASSERT_GT(den, 0);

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
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.ClosedUnsaved());
  EXPECT_TRUE(ListedReports(*libDm.cdsTrading).count(den)) << "the report is still there";
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("終了時のデータ保存に失敗しました。")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(unwritable)) << shown[0].toStdString();

  answerWith("Ignore");
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(form.ClosedUnsaved());
  EXPECT_EQ(shown.size(), 2);
  SetRetryWait({});
  EXPECT_EQ(ReadFileBytes(old), bytes);
}

}  // namespace

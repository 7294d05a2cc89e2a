// The options dialog offscreen: loading, the range checks in their order,
// the real-time rows' check, the store with the feed restarted, the reset of
// a tab and the broker tool's start test on a missing folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <tuple>

#include "../../components/ModalCloser.h"
#include "app/options/OptionF.h"
#include "app/options/OptionTable.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/settings/IniFile.h"
#include "datastore/settings/SecretStore.h"
#include "datastore/settings/Settings.h"
#include "download/broker/BrokerCommands.h"
#include "download/broker/RssFeedRules.h"
#include "download/broker/SimulatedBroker.h"
#include "download/broker/UpdateDownload.h"

namespace {

QString OptTexts(QDialog* d) {
  QStringList out;
  for (const QLabel* l : d->findChildren<QLabel*>()) out << l->text();
  return out.join(u'|');
}

// Presses a button and answers the message it shows with OK; the message's
// text, empty when none showed.
QString PressAndRead(QPushButton* b) {
  QString text;
  bool shown = false;
  OnNextModal([&](QDialog* d) {
    shown = true;
    text = OptTexts(d);
    if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("OK"))) ok->click();
    else if (auto* yes = d->findChild<QPushButton*>(QStringLiteral("Yes"))) yes->click();
    else d->reject();
  });
  b->click();
  QApplication::processEvents();
  // A press without a message leaves the watcher armed; a harmless dialog
  // answered later is not ours, so give it one to close.
  if (!shown) {
    QDialog dummy;
    QTimer::singleShot(50, &dummy, &QDialog::reject);
    dummy.exec();
  }
  return text;
}

class OptionFTest : public ::testing::Test {
 protected:
  TSettingsGuard Settings{TSettingsGuard::TStart::Defaults};
  TScopedProgramFolder Home;
  TLibDmF LibDm;
  // The broker's programs as if present (the tests stand in for the commands).
  TSimulatedBroker Broker;
  void SetUp() override {
    LibDm.DataModuleCreate();
    SetSecretStore(std::make_unique<TMemorySecretStore>());
    SetBrokerBridge(&Broker);
  }
  void TearDown() override {
    SetSecretStore(nullptr);
    SetBrokerBridge(nullptr);
  }
};

TEST_F(OptionFTest, ChecksInOrderThenStoresAndRestartsTheFeed) {
  TOptionF form;
  int stops = 0, starts = 0, stored = 0;
  form.FeedRunning = [] { return true; };
  form.FeedStop = [&] { ++stops; };
  form.FeedStart = [&] { ++starts; };
  form.OnStored = [&] { ++stored; };
  form.show();
  auto* web = form.findChild<QLineEdit*>("StartWebDtE");
  auto* threads = form.findChild<QLineEdit*>("ThreadCntE");
  auto* left = form.findChild<QLineEdit*>("Chart3LE");
  ASSERT_TRUE(web && threads && left);
  EXPECT_EQ(web->text().trimmed(), QStringLiteral("20"));
  EXPECT_TRUE(form.findChild<QRadioButton*>("rdoStartWeb1")->isChecked());

  // The first failing edit of the order speaks; nothing is stored.
  threads->setText(QStringLiteral("0"));
  left->setText(QStringLiteral("96"));
  EXPECT_TRUE(PressAndRead(form.btnUpdate).contains(QStringLiteral("「１～１００」を指定してください")));
  threads->setText(QStringLiteral("8"));
  EXPECT_TRUE(PressAndRead(form.btnUpdate).contains(QStringLiteral("１００％で週足なし")));
  EXPECT_EQ(ThreadCnt, 4);
  left->setText(QStringLiteral("40"));

  // An active real-time row with an unknown code takes the focus, silently.
  TKvGrid& grid = *form.sgMsRssFun;
  grid.SetCellByName(QStringLiteral("Activ"), 15, true);
  QVariant code = QStringLiteral("zz99");
  bool can = true;
  QString msg;
  int nc = 0, nr = 0;
  QVariant on = true;
  grid.OnSelectCellEx(&grid, 0, 15, csRowA, QStringLiteral("Activ"), chCheck, on, can, msg, nc, nr);
  grid.OnSelectCellEx(&grid, 1, 15, csRowA, QStringLiteral("Code"), chInput, code, can, msg, nc, nr);
  EXPECT_EQ(code.toString(), QStringLiteral("ZZ99")) << "typed codes are upper-cased";
  EXPECT_EQ(PressAndRead(form.btnUpdate), QString());
  EXPECT_EQ(ThreadCnt, 4);
  EXPECT_EQ(form.pgcOption->currentIndex(), int(otRssFun));
  // The row back to its default: stored, and the feed restarted on it.
  grid.OnButtonClick(&grid, 4, 15, csRowA, QStringLiteral("Btn"), {});
  form.findChild<QLineEdit*>("MSLoginPWE")->setText(QStringLiteral("pw-XYZ"));
  EXPECT_TRUE(PressAndRead(form.btnUpdate).isEmpty());
  EXPECT_EQ(ThreadCnt, 8);
  EXPECT_EQ(Chart3L, 40);
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(starts, 1);
  // Written at once, with no password in the file.
  const QByteArray ini = ReadFileBytes(GetIniFileName());
  EXPECT_FALSE(ini.isEmpty());
  EXPECT_FALSE(ini.contains("pw-XYZ"));
  EXPECT_EQ(MsLoginPW, QStringLiteral("pw-XYZ"));
  MsLoginPW.clear();
  form.close();
}

// The settings leave the password in the store; the field asks for it.
TEST_F(OptionFTest, PasswordFieldShowsTheStoredPassword) {
  auto store = std::make_unique<TMemorySecretStore>();
  ASSERT_TRUE(store->Write(QStringLiteral("MsLoginPW"), QStringLiteral("pw-stored")));
  SetSecretStore(std::move(store));
  ReadIni();
  TOptionF form;
  form.show();
  EXPECT_EQ(form.findChild<QLineEdit*>("MSLoginPWE")->text(), QStringLiteral("pw-stored"));
  form.close();
  MsLoginPW.clear();
}

TEST_F(OptionFTest, AnAddressChangeIsNotWrittenAtOnceAndResetKeepsOtherTabs) {
  TOptionF form;
  int stops = 0;
  form.FeedRunning = [] { return true; };
  form.FeedStop = [&] { ++stops; };
  form.show();
  form.sgURL->SetCellByName(QStringLiteral("URL"), 1, QStringLiteral("https://example.com/%s"));
  EXPECT_TRUE(PressAndRead(form.btnUpdate).isEmpty());
  EXPECT_EQ(BrowseURLs[0].URL, QStringLiteral("https://example.com/%s"));
  EXPECT_EQ(stops, 0);
  EXPECT_FALSE(QFile::exists(GetIniFileName()));

  // 初期値 of the system tab: its combos and the folders' opening; the first
  // tab's unsaved edit stays.
  form.findChild<QLineEdit*>("ThreadCntE")->setText(QStringLiteral("9"));
  form.findChild<QComboBox*>("cmbCPUkubun")->setCurrentIndex(6);
  TreeExpand = false;
  form.findChild<QCheckBox*>("chkTreeExpand")->setChecked(false);
  form.pgcOption->setCurrentIndex(otSystem);
  form.btnDef->click();
  EXPECT_EQ(form.findChild<QComboBox*>("cmbCPUkubun")->currentIndex(), 2);
  EXPECT_TRUE(form.findChild<QCheckBox*>("chkTreeExpand")->isChecked());
  EXPECT_EQ(form.findChild<QLineEdit*>("ThreadCntE")->text().trimmed(), QStringLiteral("9"));
  EXPECT_EQ(ThreadCnt, 4) << "shown, not stored";
  // 初期値 of the broker tab withdraws the workbook link's acceptance too.
  form.findChild<QCheckBox*>("chkMsAutoKyoka")->setChecked(true);
  MsAutoKyoka = true;
  form.pgcOption->setCurrentIndex(otRssFun);
  form.btnDef->click();
  EXPECT_FALSE(form.findChild<QCheckBox*>("chkMsAutoKyoka")->isChecked());
  form.close();
}

TEST_F(OptionFTest, BrokerStartTestNamesAMissingFolderOrFile) {
  TOptionF form;
  bool loggedIn = false;
  form.BrokerLogin = [&] {
    loggedIn = true;
    return true;
  };
  form.show();
  form.pgcOption->setCurrentIndex(otRssFun);
  auto* exe = form.findChild<QLineEdit*>("Ms2ExeE");
  auto* start = form.findChild<QPushButton*>("btnMSLaunchS");
  exe->setText(Home.Path() + "none/Tool.exe");
  EXPECT_TRUE(PressAndRead(start).contains(QStringLiteral("ディレクトリが不正です")));
  exe->setText(Home.Path() + "Tool.exe");
  EXPECT_TRUE(PressAndRead(start).contains(QStringLiteral("ファイルが不正です")));
  EXPECT_FALSE(loggedIn);
  ASSERT_TRUE(WriteFileBytes(Home.Path() + "Tool.exe", "x"));
  EXPECT_TRUE(PressAndRead(start).contains(QStringLiteral("「起動コマンド・パスワード」は正常です")));
  EXPECT_TRUE(loggedIn);
  form.close();
}

// The workbook test runs with the link accepted and the combo's window state,
// reports by the log file, and puts both settings back.
TEST_F(OptionFTest, WorkbookTestRestoresTheLinkSettings) {
  TOptionF form;
  QStringList marks;
  form.WorkbookMark = [&](const QString& rssCd, int mark, Currency price, const QString&) {
    marks << QStringLiteral("%1 %2 %3 %4 %5").arg(rssCd).arg(mark).arg(double(price)).arg(MsAutoKyoka).arg(MsAutoState);
    return true;
  };
  const QString log = Home.Path() + "Log.txt";
  form.LogFile = [log] { return log; };
  MsAutoKyoka = false;
  MsAutoState = 2;
  form.show();
  form.pgcOption->setCurrentIndex(otMsAuto);
  form.findChild<QComboBox*>("cmbMsAutoState")->setCurrentIndex(0);
  form.findChild<QComboBox*>("cmbMsAutoUKFlg")->setCurrentIndex(1);
  auto* test = form.findChild<QPushButton*>("btnMsAutoTest");
  EXPECT_TRUE(PressAndRead(test).contains(QStringLiteral("*** 失敗しました ***")));
  ASSERT_TRUE(WriteFileBytes(log, "x"));
  EXPECT_TRUE(PressAndRead(test).contains(QStringLiteral("*** 成功しました ***")));
  ASSERT_EQ(marks.size(), 2);
  EXPECT_EQ(marks[0], QStringLiteral("%1 -2 25000 1 0").arg(RssReals[0].RssCd));
  // The stored state came back, also in the controls.
  EXPECT_FALSE(MsAutoKyoka);
  EXPECT_EQ(MsAutoState, 0) << "stored by the check-and-store before the test";
  EXPECT_FALSE(form.findChild<QCheckBox*>("chkMsAutoKyoka")->isChecked());
  form.close();
}

// Without the broker's programs the tests of the trading tool and of the
// workbook stay on their tabs, name what is missing as their tool tip and,
// pressed, say it, start nothing and store nothing; the downloads of both
// tabs name the missing update service the same way.
TEST_F(OptionFTest, WithoutTheBrokersProgramsTheTestsSayWhatIsMissing) {
  SetBrokerBridge(nullptr);
  SetUpdateServiceUrl(QString());
  TOptionF form;
  int started = 0;
  form.BrokerLogin = form.BrokerStop = form.WorkbookOpen = form.WorkbookClose = [&] { return ++started > 0; };
  form.WorkbookMark = [&](const QString&, int, Currency, const QString&) { return ++started > 0; };
  int tools = 0;
  form.ShowDownloadTool = [&] { ++tools; };
  form.show();
  auto* exe = form.findChild<QLineEdit*>("Ms2ExeE");
  exe->setText(Home.Path() + "changed/Tool.exe");
  const QString before = Ms2Exe;
  const std::pair<int, const char*> tests[] = {{otRssFun, "btnMSLaunchS"},
                                               {otRssFun, "btnMSLaunchE"},
                                               {otMsAuto, "btnMsAutoStart"},
                                               {otMsAuto, "btnMsAutoEnd"},
                                               {otMsAuto, "btnMsAutoTest"}};
  for (const auto& [tab, name] : tests) {
    form.pgcOption->setCurrentIndex(tab);
    auto* b = form.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(b->isVisibleTo(&form) && b->isEnabled()) << name;
    EXPECT_EQ(b->toolTip(), BrokerMissingMsg) << name;
    EXPECT_TRUE(PressAndRead(b).contains(QStringLiteral("Windows のプログラムで、このシステムにはありません"))) << name;
  }
  EXPECT_EQ(started, 0);
  EXPECT_EQ(Ms2Exe, before) << "nothing stored";
  const std::tuple<int, const char*, QString> downloads[] = {{otRssFun, "btnLoadMsRead", CompanionExeName},
                                                             {otMsAuto, "btnSampleMs", MsAutoXL}};
  for (const auto& [tab, name, file] : downloads) {
    form.pgcOption->setCurrentIndex(tab);
    auto* b = form.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->toolTip(), UpdateServiceMissingMsg(QStringLiteral("%1のダウンロード").arg(file))) << name;
    const QString said = PressAndRead(b);
    EXPECT_TRUE(said.contains(file) && said.contains("UpdateUrl")) << name << said.toStdString();
  }
  EXPECT_EQ(tools, 0);
  form.close();
}

}  // namespace

// The main window's price-read roads on the sample data with the read
// dialog of the program: a close during the start-up read, and reads whose
// quote sites are out of reach, across a restart with the automatic read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <map>

#include "app/mainwindow/MainF.h"
#include "common/LoopbackServer.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "components/files/Http.h"
#include "controls/bars/StatusBars.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "download/WebDm.h"
#include "downloadui/GetWeb.h"
#include "platform/ClientDataSet.h"
#include "platform/TextCodec.h"

namespace {

// A program folder after its first start, the read dialog's link and the
// main thread's price-file module as the program sets them up, and quote
// sites on the loopback server.
class PriceReadRoad : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  void SetUp() override {
    libDm.DataModuleCreate();
    WebDmF = &webDm;
    SetDownloadLink(&link);
    {
      TMainF form;
      form.show();
      ASSERT_TRUE(WaitFor([&] { return form.FirstShowDone(); }, 20000));
      ASSERT_TRUE(FirstRun);
      form.close();
    }
    {
      TLoopbackServer gone;
      RefusedUrl = QStringLiteral("http://127.0.0.1:%1/").arg(gone.Port());
    }
    Server.OnOther([](TLoopbackServer::TExchange& ex) { ex.Wait(30000); });  // a site that never answers
    SetHttpTimeOut(3000);
  }
  void TearDown() override {
    SetHttpTimeOut(60000);
    JobCancelled = false;
    SetDownloadLink(nullptr);
    WebDmF = nullptr;
  }

  // A later start: the window reads its settings file, Prepare sets what the
  // case needs, then it shows.
  std::unique_ptr<TMainF> Start(const std::function<void()>& prepare) {
    auto form = std::make_unique<TMainF>();
    ::StKakugen = false;
    ::ThreadCnt = 2;
    prepare();
    form->show();
    return form;
  }
  static void Sites(const QString& url) { ::JPSiteUrl = ::USSiteUrl = ::HKSiteUrl = ::ChartApiUrl = ::JPSite2Url = url; }

  // Every stock's price-read fields of the master (the update time, the
  // current price, the range texts and the read's results), by code.
  static std::map<QString, QStringList> PriceFields() {
    std::map<QString, QStringList> out;
    TClientDataSet& cd = *LibDmF->cdsCd;
    const int cdField = cd.FieldByName(QStringLiteral("Cd"))->Index();
    const std::pair<const char*, const char*> ranges[] = {{"Up", "SHLEM"}, {"InYoD", "BDaiM"}};
    for (int row = 0; row < cd.RecordCount(); ++row) {
      QStringList values;
      for (const auto& [from, to] : ranges)
        for (int f = cd.FieldByName(QLatin1String(from))->Index(); f <= cd.FieldByName(QLatin1String(to))->Index();
             ++f)
          values << cd.ValueAt(row, f).toString();
      out[cd.ValueAt(row, cdField).toString()] = values;
    }
    return out;
  }
  static QString StatusBarText(TMainF& form) {
    auto* bar = form.findChild<TStatusBarA*>(QStringLiteral("sttBar"));
    return bar && !bar->Panels().empty() ? bar->Panels()[0].Text : QString();
  }
  static QString LogText() {
    QString text;
    for (int n = 0; n <= 9; ++n) text += FromSjis(ReadFileBytes(ErrorLogName(n)));
    return text;
  }
  static QStringList VisibleWindows() {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) out << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle();
    return out;
  }

  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  TWebDmF webDm;
  TGetWebLink link;
  TLoopbackServer Server;
  QString RefusedUrl;
};

}  // namespace

// The start-up read runs inside the first show. A close of the main window
// meanwhile cancels it (or drops the dialog still waiting for 実行) and the
// program's event loop ends with no window left, whether the site is slow
// or refuses.
TEST_F(PriceReadRoad, ACloseDuringTheStartUpReadEndsTheEventLoop) {
  struct TCase {
    const char* Name;
    bool Slow;
    bool ShowDialog;  // the dialog shown, waiting for 実行; else the read runs hidden
  };
  const TCase cases[] = {
      {"slow site, hidden read", true, false},
      {"refusing site, hidden read", false, false},
      {"slow site, dialog waiting for 実行", true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto form = Start([&] {
      ::StartWeb = 1;
      ::LastWebDt = 0;
      ::GetShowForm = c.ShowDialog;
      ::AfterWeb = true;
      Sites(c.Slow ? Server.Url(QStringLiteral("/")) : RefusedUrl);
    });
    bool closed = false;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      TGetWebF* dialog = link.Dialog();
      // A refused read may be over before it is seen running: its results
      // then stay on screen.
      if (closed || !dialog || !(dialog->isVisible() || link.ReadDialogReading())) return;
      closed = true;
      form->close();
    });
    closer.start();
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    watchdog.start(60000);
    EXPECT_EQ(QApplication::exec(), 0) << VisibleWindows().join(", ").toStdString();
    closer.stop();
    watchdog.stop();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(form->FirstShowDone());
    EXPECT_TRUE(VisibleWindows().isEmpty()) << VisibleWindows().join(", ").toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(link.Dialog(), nullptr);
    EXPECT_EQ(::LastWebDt, 0) << "a cancelled read records no complete read";
    form.reset();
    JobCancelled = false;
  }
}

// A read whose sites refuse leaves every stock as it was: its master fields
// (現在値 among them, and with them its place under "株価あり") and its
// files; the read counts as failed and says why in the dialog's line, the
// status bar and the error log; no complete read is recorded, so the next
// start reads again, and that automatic read fails the same way without
// taking anything away.
TEST_F(PriceReadRoad, RefusedReadsKeepEveryStockAcrossARestart) {
  std::map<QString, QStringList> before;
  const QByteArray dailyBefore = ReadFileBytes(home.Path() + "Dat/1332.d");
  ASSERT_FALSE(dailyBefore.isEmpty());
  {
    auto form = Start([&] {
      ::StartWeb = 0;
      ::GetShowForm = true;
      ::AfterWeb = true;
      ::JPFrom = 4;
      Sites(RefusedUrl);
    });
    ASSERT_TRUE(WaitFor([&] { return form->FirstShowDone(); }, 20000));
    before = PriceFields();
    ASSERT_FALSE(before.empty());
    // The market read, started and run from its dialog as the user does.
    EXPECT_FALSE(StartGetWeb(0, false, false));
    ASSERT_NE(link.Dialog(), nullptr);
    EXPECT_TRUE(link.Dialog()->isVisible());
    link.Dialog()->btnDo->click();
    EXPECT_FALSE(link.ReadDialogReading());
    EXPECT_TRUE(link.LastReadFailed());
    const QString line = link.Dialog()->lblStatus->text();
    EXPECT_TRUE(line.contains(QStringLiteral("読込失敗")) && line.contains(QStringLiteral("接続できません")))
        << line.toStdString();
    EXPECT_TRUE(StatusBarText(*form).contains(QStringLiteral("接続できません"))) << StatusBarText(*form).toStdString();
    EXPECT_TRUE(LogText().contains(QStringLiteral("接続できません")));
    EXPECT_EQ(PriceFields(), before);
    EXPECT_EQ(::LastWebDt, 0);
    form->close();
  }
  EXPECT_EQ(ReadFileBytes(home.Path() + "Dat/1332.d"), dailyBefore);

  // The restart: the price day has not been read, so the automatic read of
  // the market (from the daily archive's source setting) runs and fails too.
  auto form = Start([&] {
    ::StartWeb = 1;
    ::GetShowForm = false;
    ::AfterWeb = true;
    ::JPFrom = 2;
    Sites(RefusedUrl);
  });
  EXPECT_EQ(::LastWebDt, 0);
  ASSERT_TRUE(WaitFor([&] { return form->FirstShowDone(); }, 60000));
  ASSERT_NE(link.Dialog(), nullptr) << "the read happened";
  EXPECT_TRUE(link.LastReadFailed());
  EXPECT_TRUE(link.Dialog()->lblStatus->text().contains(QStringLiteral("読込失敗")))
      << link.Dialog()->lblStatus->text().toStdString();
  EXPECT_TRUE(StatusBarText(*form).contains(QStringLiteral("読込失敗"))) << StatusBarText(*form).toStdString();
  EXPECT_EQ(PriceFields(), before);
  EXPECT_EQ(::LastWebDt, 0) << "the status bar shows no complete read";
  form->close();
  EXPECT_EQ(ReadFileBytes(home.Path() + "Dat/1332.d"), dailyBefore);
}

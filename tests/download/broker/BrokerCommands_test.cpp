// The broker link's commands on the simulated broker: the tool's start and
// login, the RSS sheets and their connect requests, the auto-trading
// workbook, its log and its mark file.

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "BrokerFixture.h"
#include "datastore/files/DataFolders.h"
#include "download/broker/UnavailableBroker.h"
#include "platform/TextCodec.h"

namespace {

TEST_F(BrokerTest, StartLogsInAtTheLoginWindowAndPlacesTheToolByMs2State) {
  const struct {
    const char* Name;
    int State;
    bool Visible;
    TBrokerWndState Want;
  } rows[] = {{"hidden", 0, false, bwsHide}, {"minimised", 1, true, bwsMinimise}, {"left as it is", 2, true, bwsNormal}};
  for (const auto& r : rows) {
    TSimulatedBroker b;
    SetBrokerBridge(&b);
    S.Ms2State = r.State;
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    Dialogs.Messages.clear();
    EXPECT_TRUE(Ms2Command(0, {}, {}, 0, true)) << r.Name;
    // The password went to the checked login window only, never the clipboard.
    EXPECT_EQ(b.TypedPassword, "pw-123") << r.Name;
    EXPECT_FALSE(b.Log.contains(QStringLiteral("keys pw-123"))) << r.Name;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept") << r.Name;
    EXPECT_EQ(Dialogs.Messages, QStringList{"絵文字認証を実行する\r\n実行後、閉じる"}) << r.Name;
    ASSERT_NE(Ms2Wnd, 0u) << r.Name;
    EXPECT_EQ(b.Windows[Ms2Wnd].Title, "MarketSpeed2") << r.Name;
    EXPECT_EQ(b.Windows[Ms2Wnd].Visible, r.Visible) << r.Name;
    EXPECT_EQ(b.Windows[Ms2Wnd].State, r.Want) << r.Name;
    EXPECT_EQ(b.Window("ホーム")->State, bwsMinimise) << r.Name;
  }
}

TEST_F(BrokerTest, ARunningToolIsTakenAndStoppedWithItsHomeWindow) {
  Broker.AddWindow("MarketSpeed2");
  Broker.AddWindow("ホーム");
  EXPECT_TRUE(Ms2Command(0, {}, {}, 0, true));
  EXPECT_FALSE(Broker.Log.join(',').contains("start"));
  // Stop only closes a tool this run started (Ms2Wnd known).
  EXPECT_FALSE(Ms2Command(1, {}, {}, 0, true));
  EXPECT_NE(Broker.Window("MarketSpeed2"), nullptr);
  Ms2Wnd = Broker.FindWindowExact("MarketSpeed2");
  EXPECT_FALSE(Ms2Command(1, {}, {}, 0, true));
  EXPECT_EQ(Broker.Windows.size(), 0u);
  EXPECT_EQ(Ms2Wnd, 0u);
}

TEST_F(BrokerTest, AStartWithoutLoginWindowFailsWithItsMessage) {
  Broker.LoginAfterMs = 10 * 60 * 1000;  // never within the 101 rounds
  EXPECT_FALSE(Ms2Command(0, {}, {}, 0, true));
  EXPECT_TRUE(Broker.TypedPassword.isEmpty());
  EXPECT_EQ(Dialogs.Messages, QStringList{Ms2StartFailedMsg});
  EXPECT_EQ(Ms2Wnd, 0u);
}

// This platform's bridge: nothing is tried or written; only a start says
// what is missing (the feed's stops run on timers and stay quiet).
TEST_F(BrokerTest, WithoutTheBrokersProgramsTheStartSaysWhatIsMissing) {
  TUnavailableBroker none;
  SetBrokerBridge(&none);
  S.MsAutoKyoka = true;
  EXPECT_FALSE(BrokerAvailable());
  EXPECT_FALSE(Ms2Command(0, {}, {}, 0, true));
  EXPECT_EQ(Dialogs.Messages, QStringList{BrokerMissingMsg});
  EXPECT_TRUE(BrokerMissingMsg.contains("Windows"));
  Dialogs.Messages.clear();
  EXPECT_FALSE(Ms2Command(0, {}, {}, 0, false));
  for (int cmd : {1, 2, 3, 4}) EXPECT_FALSE(Ms2Command(cmd, "7203", "1M", 100, true)) << cmd;
  for (int cmd : {2, 3, 5}) EXPECT_FALSE(AutoCommand(cmd, "7203", 2, Currency(1000), "t")) << cmd;
  EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('|').toStdString();
  EXPECT_FALSE(QFile::exists(RssLogFileName("Log.txt"))) << "not even the log is written";
  EXPECT_FALSE(QFile::exists(RssLogFileName("UKMark.csv")));
  EXPECT_FALSE(BrokerReady());
  EXPECT_EQ(Dialogs.Messages, QStringList{BrokerMissingMsg});

  // A real bridge registered turns the commands on again.
  SetBrokerBridge(&Broker);
  EXPECT_TRUE(BrokerAvailable());
  EXPECT_TRUE(BrokerReady());
}

TEST_F(BrokerTest, OpeningTheRssBookReinstallsTheAddInAndPlacesExcel) {
  ASSERT_TRUE(Ms2Command(2, {}, {}, 0, true));
  EXPECT_EQ(Broker.RssSheetCount(), 16);
  const TSimulatedBroker::TExcel& x = Broker.Excel(TExcelKind::Rss);
  EXPECT_FALSE(x.DisplayAlerts);
  EXPECT_EQ(x.Installed, (std::vector<bool>{true, false, true}));  // not the 32-bit one
  EXPECT_EQ(Broker.Windows[x.Wnd].Rect, QRect(2, 1040 - 755, 1024, 500));
  // Already open: true at once, nothing made again.
  EXPECT_TRUE(Ms2Command(2, {}, {}, 0, true));
  EXPECT_EQ(Broker.Log.count("create excel rss"), 1);
  EXPECT_TRUE(Ms2Command(3, {}, {}, 0, true));
  EXPECT_FALSE(Broker.RssBookOpen());
  EXPECT_FALSE(Broker.ExcelOpen(TExcelKind::Rss));
}

TEST_F(BrokerTest, RssSheetsAndTheirConnectRequests) {
  ASSERT_TRUE(Ms2Command(2, {}, {}, 0, true));
  const QString daily = RssBarKindText(9);
  EXPECT_EQ(daily, "D");

  // Without the add-in's minute bars a sheet holds only its code: the add-in
  // is asked in cycles 0, 3, 6 and 9 and never answers.
  S.RakutenFun = false;
  EXPECT_FALSE(Ms2Command(4, "7203", daily, 100, false));
  EXPECT_EQ(Broker.Sheets[0], (std::map<QString, QString>{{"A1", "7203"}}));
  EXPECT_EQ(Broker.ConnectRequests, 4);

  // A request that could not be sent is sent in the next cycle.
  Broker.ConnectRequests = 0;
  Broker.FrontRefusals = 1;
  EXPECT_FALSE(Ms2Command(4, "7203", daily, 100, false));
  EXPECT_EQ(Broker.ConnectRequests, 4);  // cycles 1, 3, 6, 9

  // With them: titles and formula, delivered at the first request.
  S.RakutenFun = true;
  Broker.ConnectRequests = 0;
  EXPECT_TRUE(Ms2Command(4, "7203", daily, 100, false));
  const auto& cells = Broker.Sheets[0];
  EXPECT_EQ(cells.at("A5"), "=RssChart(H1:N1, A1, \"D\", 100)");
  EXPECT_EQ(cells.at("H1"), "日付");
  EXPECT_EQ(cells.at("N1"), "出来高");
  EXPECT_EQ(Broker.ConnectRequests, 1);
  EXPECT_FALSE(Broker.Excel(TExcelKind::Rss).Visible);

  // A wrong code fails at once; with ShowErr the retry question, Cancel ends it.
  Broker.UnknownCodes = {"9999"};
  Broker.ConnectRequests = 0;
  Dialogs.Answer = mrCancel;
  EXPECT_FALSE(Ms2Command(4, "9999", daily, 100, true));
  EXPECT_EQ(Broker.ConnectRequests, 1);
  ASSERT_EQ(Dialogs.Messages.size(), 1);
  EXPECT_TRUE(Dialogs.Messages[0].startsWith("「エクセル、履歴情報取得」に失敗しました"));
  EXPECT_FALSE(SetRssSheet(16, "7203", 100, daily)) << "no such sheet";
}

QStringList LogLines() {
  QFile f(RssLogFileName("Log.txt"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString text = FromSjis(f.readAll());
  text.chop(2);
  return text.split("\r\n");
}

QByteArray MarkFile() { return ReadFileBytes(GetRakutenDir() + "UKMark.csv"); }

TEST_F(BrokerTest, WithoutAgreementTheWorkbookCommandsOnlyLogButCloseStillCloses) {
  S.MsAutoKyoka = false;
  Broker.CreateExcel(TExcelKind::Auto);
  EXPECT_FALSE(AutoCommand(2, {}, 0, Currency(), {}));
  EXPECT_FALSE(AutoCommand(5, "7203", 2, Currency(1234.5), "最適指標"));
  EXPECT_TRUE(AutoCommand(3, {}, 0, Currency(), {}));
  EXPECT_FALSE(Broker.ExcelOpen(TExcelKind::Auto));
  EXPECT_EQ(Broker.AutoOpens, 0);
  EXPECT_TRUE(MarkFile().isEmpty());
  EXPECT_EQ(LogLines(), (QStringList{"14 10:05 00, ---------------< Start: MsQuorvel.xlsm >-------------",
                                     "14 10:05 00, コード: \"7203\", 売買マーク:  2, 呼出株価: 1234.50, 最適指標",
                                     "14 10:05 00, ---------------< End: MsQuorvel.xlsm >---------------"}));
  EXPECT_TRUE(RssLogFileName("log.TXT").endsWith("/Rakuten/2026_12_Log.txt"));
  EXPECT_TRUE(RssLogFileName("other.txt").isEmpty());
}

TEST_F(BrokerTest, TheWorkbookOpensOnceAndTakesOnlyTradeMarks) {
  S.MsAutoKyoka = true;
  S.MainLeft = 100;
  S.MainWidth = 1200;
  QDir().mkpath(GetRakutenDir());
  ASSERT_TRUE(WriteFileBytes(GetRakutenDir() + "MsQuorvel.xlsm", "book"));
  ASSERT_TRUE(AutoCommand(2, {}, 0, Currency(), {}));
  TSimulatedBroker::TWindow* w = Broker.Window("MsQuorvel.xlsm - Excel");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Rect, QRect(108, 1040 - 580 + 76, 1184, 580));
  // A second open keeps the workbook and places its window again.
  ASSERT_TRUE(AutoCommand(2, {}, 0, Currency(), {}));
  EXPECT_EQ(Broker.AutoOpens, 1);
  EXPECT_EQ(Broker.Log.count("move MsQuorvel.xlsm - Excel"), 2);

  const struct {
    const char* Name;
    int Mark;
    bool Sent;
  } rows[] = {{"buy", 2, true}, {"sell", -2, true}, {"close-out", 9, true}, {"plain buy signal", 1, false}, {"none", 0, false}};
  for (const auto& r : rows) {
    QFile::remove(GetRakutenDir() + "UKMark.csv");
    EXPECT_EQ(AutoCommand(5, "7203", r.Mark, Currency(1500), "t"), r.Sent) << r.Name;
    EXPECT_EQ(MarkFile(), r.Sent ? QStringLiteral("7203, %1, 1500.00\r\n").arg(r.Mark).toLatin1() : QByteArray()) << r.Name;
  }
  // The file holds only the newest mark.
  AutoCommand(5, "7203", 2, Currency(1), "t");
  AutoCommand(5, "7203", -2, Currency(2), "t");
  EXPECT_EQ(MarkFile(), "7203, -2, 2.00\r\n");
  EXPECT_TRUE(AutoCommand(3, {}, 0, Currency(), {}));
  EXPECT_TRUE(Broker.Log.contains("save close auto book"));
}

TEST_F(BrokerTest, AWorkbookOpenInAnotherExcelIsRefused) {
  S.MsAutoKyoka = true;
  Broker.AddWindow("MsQuorvel.xlsm - Excel");
  EXPECT_FALSE(AutoCommand(2, {}, 0, Currency(), {}));
  ASSERT_EQ(Dialogs.Messages.size(), 1);
  EXPECT_TRUE(Dialogs.Messages[0].startsWith("「MsQuorvel.xlsm - Excel」が起動しています"));
  EXPECT_FALSE(Broker.ExcelOpen(TExcelKind::Auto));
}

}  // namespace

/*
 * Starts, stops and watches the broker feed. RssStart and RssStop do the whole switch for the
 * button, the menu, the session timer and the download link. StartMsReader launches the companion
 * and arms tmRSS, whose ticks redraw the minute panes and pass a new bar's mark to AutoCommand.
 * The button state kept by the host records whether the feed is stopped. The timer handlers stop
 * their own timer first and re-arm it only at the end, so a slow pass cannot overlap itself.
 */
#include "app/jobs/RssFeed.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QProcess>

#include "app/jobs/MainTimers.h"
#include "app/program/LocalSockets.h"
#include "chart/ChartA.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/market/Markers.h"
#include "datastore/market/MarketClock.h"
#include "datastore/market/RssReal.h"
#include "datastore/market/Sessions.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/IniFile.h"
#include "datastore/settings/Settings.h"
#include "download/broker/BrokerCommands.h"
#include "download/broker/UpdateDownload.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "widgetbase/Windows.h"

namespace {

int FeedWeekdayOf(TDateTime t) { return DateToQDate(t).dayOfWeek(); }

// Runs its function when the scope ends, also by an exception.
template <class F>
struct TFeedFinally {
  F Run;
  ~TFeedFinally() { Run(); }
};
// Deduces F from the lambda, whose type cannot be written out.
template <class F>
TFeedFinally(F) -> TFeedFinally<F>;

}  // namespace

TRssFeed::TRssFeed(TRssFeedHost& host, TMainTimers& timers, QObject* parent)
    : QObject(parent), Host(host), Timers(timers) {}

TRssFeed::~TRssFeed() {
  // A companion still running is told to end and given a moment for it.
  if (CompanionRunning()) {
    SignalCompanionExit();
    // Up to 3 s to leave by itself, then a kill and up to 1 s more, so destruction can block for
    // about 4 s.
    if (!Companion_->waitForFinished(3000)) Companion_->kill();
    Companion_->waitForFinished(1000);
  }
}

int TRssFeed::RssSessionKind() {
  if (!RakutenKyoka) return 0;
  int kind = 0;
  for (int i = 0; i < RssRealCount; ++i) {
    const int k = GetRssSijoKbn(i, true);
    // Kind 4 outranks kind 1 wherever it stands: rows giving 1, 0, 4 yield 4, while 1, 0 yield 1.
    if (k == 4) return 4;
    if (k == 1) kind = 1;
  }
  return kind;
}

TRssSessionTimes TRssFeed::RssSessionTimes(int kind, TDateTime now) {
  if (kind == 1) return {GetFunStTm1(), GetFunEdTm1(), GetFunStTm2(), GetFunEdTm2(now)};
  if (kind == 4) return {GetSakiStTm1(now), GetSakiEdTm1(now), GetSakiStTm2(now), GetSakiEdTm2(now)};
  return {};
}

bool TRssFeed::InRssAutoTime() {
  const TDateTime now = JapanNow();
  const int kind = RssSessionKind();
  // The :: is needed because the member of the same name hides the free function. One reading of
  // the clock serves both the session times and the test, so they cannot fall on different days.
  return ::InRssAutoTime(kind, RssSessionTimes(kind, now), now);
}

bool TRssFeed::InRssStopTime() {
  const TDateTime now = JapanNow();
  const int kind = RssSessionKind();
  return ::InRssStopTime(kind, RssSessionTimes(kind, now), now);
}

bool TRssFeed::RssAvailable() {
  return RakutenAuto && RakutenKyoka && GetRssActiveCount(QStringLiteral("楽天")) > 0;
}

bool TRssFeed::CompanionRunning() const { return Companion_ && Companion_->state() != QProcess::NotRunning; }

QString TRssFeed::ExitServerName() const {
  // The process id keeps the socket names of two running instances apart.
  return QStringLiteral("%1-%2").arg(CompanionExitMessage).arg(QCoreApplication::applicationPid());
}

bool TRssFeed::StartCompanion() {
  // The server is created once and serves later restarts. After a failed Listen it is dropped, so
  // the next start tries afresh.
  if (!ExitServer_) {
    ExitServer_ = new TLocalServer(this);
    if (!ExitServer_->Listen(ExitServerName())) {
      ReportError(nullptr, ExitServer_->ErrorText(), QStringLiteral("TMainF.StartMsReader"));
      delete ExitServer_;
      ExitServer_ = nullptr;
      return false;
    }
    ExitServer_->OnConnection = [this](TLocalConnection* s) { ExitClientConnected(s); };
  }
  // An exit request left over from an earlier stop must go, or the new companion would be told to
  // end as soon as it connects.
  ExitPending_ = false;
  // This destroys an earlier handle, and destroying a running QProcess kills it; StartMsReader
  // therefore calls here only when no companion runs.
  Companion_ = std::make_unique<QProcess>();
  Companion_->setWorkingDirectory(ProgramFolder());
  Companion_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  Companion_->setStandardOutputFile(QProcess::nullDevice());
  Companion_->start(ExeDirFile(CompanionExeName), {QStringLiteral("--exit-socket"), ExitServer_->FullName()});
  return Companion_->waitForStarted(5000);
}

void TRssFeed::ExitClientConnected(TLocalConnection* s) {
  // Deletion is deferred because the connection is still inside its own callback; the QPointer in
  // ExitClients_ turns null afterwards.
  s->OnDisconnected = [s] { s->deleteLater(); };
  ExitClients_.push_back(s);
  if (ExitPending_) SignalCompanionExit();
}

void TRssFeed::SignalCompanionExit() {
  // Like an auto-reset event: the message waits for the companion's
  // connection when it has none yet.
  ExitPending_ = true;
  // Each connected client gets the line. If there is none, ExitPending_ stays true and
  // ExitClientConnected sends the line later.
  for (const QPointer<TLocalConnection>& s : ExitClients_) {
    if (!s || !s->Connected()) continue;
    s->Write(CompanionExitMessage.toLatin1() + '\n');
    ExitPending_ = false;
  }
  std::erase_if(ExitClients_, [](const QPointer<TLocalConnection>& s) { return !s; });
}

bool TRssFeed::StartMsReader() {
  StatusLink().SetRssConnected(false);
  Ms2Wnd = 0;
  if (!RakutenKyoka) return false;
  bool result = false;
  if (Ms2Command(0, QString(), QString(), 0, true)) {
    for (const TRssRealRec& row : RssReals) {
      if (row.Code.isEmpty()) continue;
      try {
        CreateLockFile(false, row.Code, chtFun);
      } catch (const std::exception& e) {
        // A failure for one code is reported and the loop goes on with the next.
        ReportError(nullptr, ExceptionMessage(e), QStringLiteral("TMainF.StartMsReader"), row.Code);
      }
    }
    const QString exe = ExeDirFile(CompanionExeName);
    if (!QFile::exists(exe) &&
        AskYesNoDefNo(QStringLiteral("「%1」がありません\r\n\r\n最新版をダウンロードしますか？").arg(CompanionExeName)))
      DownloadCompanion(CompanionExeName);
    // The file is looked for again because the download may have been declined or have failed. A
    // companion that already runs is kept.
    if (QFile::exists(exe) && !CompanionRunning()) StartCompanion();
    result = CompanionRunning();
    StatusLink().SetRssConnected(result);
  }
  // With zero here, the first bar tmRSSTimer sees counts as a new minute.
  FLastMarkTime = 0;
  FunPaused = false;
  if (result)
    Timers.tmRSS.start();
  else
    Timers.tmRSS.stop();
  return result;
}

void TRssFeed::StopMsReader() {
  Ms2Command(1, QString(), QString(), 0, true);
  if (ExitServer_) SignalCompanionExit();
  if (Companion_) {
    // The companion ends by itself on the message; its handle goes when it has.
    QProcess* p = Companion_.release();
    if (p->state() == QProcess::NotRunning)
      p->deleteLater();
    else {
      // Until it finishes, the feed owns the process, so it is not leaked if the feed goes first.
      p->setParent(this);
      connect(p, &QProcess::finished, p, &QObject::deleteLater);
    }
  }
  if (BrokerBridge().ExcelOpen(TExcelKind::Auto)) AutoCommand(3, QString(), 0, Currency(), QString());
  StatusLink().SetRssConnected(false);
}

void TRssFeed::RssStart() {
  Host.EnableTimers(false);
  Host.EnableFeedButton(false);
  const bool hidden = Host.FirstShowRunning();
  if (hidden) Host.HideActiveChart();
  // Runs on each way out, also by an exception, so the button and timers cannot stay disabled. It
  // is destroyed after SetFeedStopped below has run, so the glyph refresh shows the final state.
  TFeedFinally done{[this, hidden] {
    if (hidden) Host.ShowActiveChart();
    Host.EnableFeedButton(true);
    btnFunSuspendClick(false);
    StatusLink().SetFunReading(false);
    Host.EnableTimers(true);
  }};
  bool reader = false;
  bool trading = false;
  if (RakutenKyoka) {
    reader = StartMsReader();
    trading = AutoCommand(2, QString(), 0, Currency(), QString());
  }
  if (reader) BeepCount(1320, 2);
  // Without reader and trading, the feed still counts as running while minute codes outside the
  // broker table remain: 3 such codes give false, 0 gives true and the beep.
  const bool stopped = reader || trading ? false : CountFunCdsNoRss() <= 0;
  Host.SetFeedStopped(stopped);
  if (stopped) BeepShort(false);
}

void TRssFeed::RssStop() {
  Host.EnableFeedButton(false);
  // Marking the feed stopped belongs to the cleanup, so it happens even when StopMsReader throws.
  TFeedFinally done{[this] {
    Host.SetFeedStopped(true);
    Host.EnableFeedButton(true);
    btnFunSuspendClick(false);
  }};
  StopMsReader();
}

void TRssFeed::btnFunSuspendClick(bool bySender) {
  if (Host.JobKind() != 0) {
    // The click flipped the button already: it shows the feed as it is.
    if (bySender) Host.SetFeedStopped(!Host.FeedStopped());
    BeepShort(false);
    return;
  }
  Host.ShowFeedGlyph(Host.FeedStopped());
  if (bySender) {
    BeepCount(1320, 1);
    // The button has flipped before the call, so its state is the one wanted. RssStop and RssStart
    // call back here with bySender false, which only refreshes and so ends the recursion.
    if (Host.FeedStopped())
      RssStop();
    else
      RssStart();
  }
  Host.EnableTimers(true);
}

void TRssFeed::tmFunTimer() {
  Timers.tmFun.stop();
  // These returns leave tmFun off until the timers are switched on again.
  if (!Host.WindowAlive() || !FunActiv || Host.FeedStopped() || CountFunCdsNoRss() <= 0) return;
  // A running job skips this read but keeps the timer going, whereas tmRssAutoTimer stays off in
  // that case.
  if (Host.JobKind() == 0) Host.StartFunRead();
  Timers.tmFun.start();
}

void TRssFeed::tmRssAutoTimer() {
  Timers.tmRssAuto.stop();
  if (!Host.WindowAlive() || Host.JobKind() != 0 || !RssAvailable() || FeedWeekdayOf(JapanNow()) == 7) return;
  // Each window is tested only against the opposite state, so later ticks inside the same window
  // do not start or stop the feed again.
  if (Host.FeedStopped() && InRssAutoTime())
    RssStart();
  else if (!Host.FeedStopped() && InRssStopTime())
    RssStop();
  Timers.tmRssAuto.start();
}

void TRssFeed::tmRSSTimer() {
  if (!Host.WindowAlive()) {
    Timers.tmRSS.stop();
    return;
  }
  Timers.tmRSS.stop();
  const bool connected = CompanionRunning();
  StatusLink().SetRssConnected(connected);
  // Returns with tmRSS off; StartMsReader starts it again with a new companion.
  if (!connected) return;
  if (!FunPaused) {
    const QString code = Host.ChartCode();
    try {
      const TChartStyle style = Host.ActiveStyle();
      if (!code.isEmpty() && !IsLockDB(code, style) && IsUpdateMark(code, style)) {
        // The mark is cleared before the panes are redrawn, so a rewrite arriving during the
        // drawing sets it again and is picked up by the next tick.
        SetUpdateMark(false, code, style);
        if (RakutenFun) StatusLink().SetFunReading(true);
        for (TChartA* c : Host.VisibleCharts())
          if (c && c->Style == chtFun) c->ShowRealTime();
        TChartA* a = Host.ActiveChart();
        // The sign test comes first because a negative LastIdx cast to size_t would become a huge
        // index.
        if (a && a->LastIdx >= 0 && size_t(a->LastIdx) < a->Datas.size()) {
          const TData& bar = a->Datas[size_t(a->LastIdx)];
          // The file is rewritten many times within a minute, but a bar is judged once: five
          // rewrites of the 9:01 bar lead to one command at most.
          if (!SameMinute(bar.Dt, FLastMarkTime)) {
            FLastMarkTime = bar.Dt;
            const int mark = a->LastBarMark();
            int row = -1;
            if ((mark == 1 || mark == -1 || mark == 9) && MsAutoKyoka && FindRssRow(a->Code, row))
              SendRssTradeMark(mark, GetRssDspCode(a->Code), a->IniMode, bar.Ed);
          }
        }
      }
    } catch (const std::exception& e) {
      // Catching here keeps the exception out of the timer's event handling and lets the code
      // below clear the reading marks and re-arm the timer.
      ReportError(nullptr, ExceptionMessage(e), QStringLiteral("TMainF.tmRSSTimer(分足)"), code);
    }
  }
  StatusLink().SetTickReading(false);
  StatusLink().SetFunReading(false);
  // Asked again because the companion may have ended during this pass.
  if (CompanionRunning()) Timers.tmRSS.start();
}

void TRssFeed::SendRssTradeMark(int mark, const QString& code, int simIndex, Currency price) {
  if (!MsAutoKyoka) return;
  // An index outside the table gives an empty text instead of a read past the array.
  QString text = simIndex >= 0 && simIndex < ChtSetCount ? SimNames[1][size_t(simIndex)] : QString();
  if (TChartA* a = Host.ActiveChart(); a && (a->IsSimPair(TSimItem(4)) || a->IsSimPair(TSimItem(5)))) {
    QString before, now;
    TColor color{};
    // Bar 0 has no predecessor, so the earlier season stays empty there.
    if (a->LastIdx >= 1) a->GetSeasonAt(a->LastIdx - 1, before, color);
    a->GetSeasonAt(a->LastIdx, now, color);
    // The three-argument arg fills all places in one pass, so a percent sign inside text is not
    // taken for a placeholder.
    text = QStringLiteral("四季一致：(%1)→ %2, %3").arg(before, now, text);
  }
  // Mark 1 goes out as 2 and -1 as -2, while 9 is passed unchanged rather than doubled to 18.
  AutoCommand(5, code, mark == 9 ? 9 : mark * 2, price, text);
}

QMenu* TRssFeed::CreatePopMSCmd(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("PopMSCmd"));
  const auto add = [&](int tag, const QString& caption, bool checkable = false) {
    QAction* a = menu->addAction(caption);
    a->setData(tag);
    a->setCheckable(checkable);
    // The tag is captured by value because the parameter is gone by the time the action fires.
    connect(a, &QAction::triggered, this, [this, tag] { PopMSCmdClick(tag); });
    return a;
  };
  // The commands that need the broker's programs stay; without them their tool tip says why.
  const QString missing = BrokerAvailable() ? QString() : BrokerMissingMsg;
  add(0, QStringLiteral("楽天ＲＳＳ２　自動ログイン起動(&S)"))->setToolTip(missing);
  add(1, QStringLiteral("楽天ＲＳＳ２　自動ログアウト終了(&X)"));
  menu->addSeparator();
  add(5, QStringLiteral("「自動起動と自動終了」を時間帯で実行(&A)"), true);
  add(6, QStringLiteral("分足表示を一時停止する(&W)"), true)
      ->setToolTip(QStringLiteral("楽天・岡三RSS読込を継続し、Tick・分足表示を一時停止する"));
  // QMenu does not show its actions' tool tips unless told to.
  menu->setToolTipsVisible(true);
  menu->addSeparator();
  add(10, QStringLiteral("楽天自動売買 起動(&R)"))->setToolTip(missing);
  add(11, QStringLiteral("楽天自動売買 終了(&C)"))->setToolTip(missing);
  // The check marks are set at each opening, since the globals behind them can change while the
  // menu is closed.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { PopMSCmdPopup(*menu); });
  return menu;
}

void TRssFeed::PopMSCmdPopup(QMenu& menu) {
  for (QAction* a : menu.actions()) {
    const int tag = a->data().toInt();
    if (a->isSeparator()) continue;
    if (tag == 5) a->setChecked(RakutenAuto);
    if (tag == 6) a->setChecked(FunPaused);
    if (tag == 10 || tag == 11) a->setEnabled(MsAutoKyoka);
  }
  Host.HideInputPanels();
}

void TRssFeed::PopMSCmdClick(int tag) {
  switch (tag) {
    case 0:
      RssStart();
      break;
    case 1:
      RssStop();
      break;
    case 5:
      RakutenAuto = !RakutenAuto;
      // tmRssAutoTimer leaves its timer off while RakutenAuto is false, so switching the option on
      // has to arm it again.
      Host.EnableTimers(true);
      break;
    case 6:
      // While paused, tmRSSTimer leaves the update mark alone, so a rewrite made meanwhile is
      // drawn on the first tick after resuming.
      FunPaused = !FunPaused;
      break;
    case 10:
      // The workbook is started only when the trading tool's command succeeded.
      if (Ms2Command(0, QString(), QString(), 0, true)) AutoCommand(2, QString(), 0, Currency(), QString());
      if (!BrokerReady()) break;
      break;
    case 11:
      Ms2Command(1, QString(), QString(), 0, true);
      AutoCommand(3, QString(), 0, Currency(), QString());
      break;
    default:
      break;
  }
}

namespace {
QPointer<TRssFeed>& CurrentRssFeedRef() {
  static QPointer<TRssFeed> feed;
  return feed;
}
}  // namespace

void SetCurrentRssFeed(TRssFeed* feed) { CurrentRssFeedRef() = feed; }
TRssFeed* CurrentRssFeed() { return CurrentRssFeedRef().data(); }

void TFeedDownloadLink::RssStart() {
  if (TRssFeed* f = CurrentRssFeed()) f->RssStart();
}

void TFeedDownloadLink::RssStop() {
  if (TRssFeed* f = CurrentRssFeed()) f->RssStop();
}

void TFeedDownloadLink::FunSuspendClick(bool) {
  // The argument is ignored and false passed on: this is a refresh, whereas true would count as a
  // click and start or stop the feed.
  if (TRssFeed* f = CurrentRssFeed()) f->btnFunSuspendClick(false);
}

TBrokerSettings BrokerSettingsFromGlobals() {
  TBrokerSettings s;
  s.Ms2Exe = Ms2Exe;
  s.Ms2State = Ms2State;
  s.Ms2ShCut = Ms2ShCut;
  s.MsRssAsiShu = MsRssAsiShu;
  s.MsAutoXL = MsAutoXL;
  s.MsAutoKyoka = MsAutoKyoka;
  s.MsAutoState = MsAutoState;
  s.MsAutoHeight = MsAutoHeight;
  s.RakutenFun = RakutenFun;
  // The other settings are copied now; this one is read at each call.
  s.LoginPassword = [] {
    ReadLoginPassword();
    return MsLoginPW;
  };
  // Without a main window, the position fields keep their defaults.
  if (const QWidget* main = MainForm()) {
    s.MainLeft = main->frameGeometry().left();
    s.MainWidth = main->frameGeometry().width();
  }
  return s;
}

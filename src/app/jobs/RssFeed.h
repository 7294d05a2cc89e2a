#pragma once
// The broker live feed of the main window: the trading tool, the companion
// reader and the auto-trading workbook started and stopped together (by the
// suspend button, its menu PopMSCmd, or by the session windows every 50 s),
// the minute panes refreshed every second when the companion has rewritten
// the shown minute file, each new mark of the active minute chart handed to
// the workbook, and the quote-site minute read every 20 s.
//
// The broker's programs are reached through the broker link
// (download/broker/BrokerCommands.h). The companion reader is a program of
// the program folder (CompanionExeName), run as a QProcess that counts as
// connected while it runs; it writes the minute files of the broker table's
// codes under their "_Lock" marker and sets "_Update" after each rewrite. It
// is given the name of a local socket as "--exit-socket <name>" and ends when
// the line "MsReadExitEvent" arrives there.
//
// The window it serves is reached through TRssFeedHost (the main window, or a
// test's). Main thread only.

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "datastore/chartsettings/ChartStyle.h"
#include "download/broker/RssFeedRules.h"
#include "downloadui/GetWeb.h"
#include "platform/Currency.h"

class TLocalConnection;
class TLocalServer;
class QMenu;
class QProcess;
class QWidget;
class TChartA;
class TMainTimers;

class TRssFeedHost {
 public:
  virtual ~TRssFeedHost() = default;
  // The suspend button: pressed means the feed is stopped.
  virtual bool FeedStopped() const = 0;
  virtual void SetFeedStopped(bool stopped) = 0;
  virtual void EnableFeedButton(bool on) = 0;
  // The button's glyph (the running or the stopped mark).
  virtual void ShowFeedGlyph(bool stopped) = 0;
  // The four main timers together, the status bar repainted.
  virtual void EnableTimers(bool on) = 0;
  virtual int JobKind() const = 0;
  // False while the window is being created or destroyed.
  virtual bool WindowAlive() const = 0;
  virtual bool FirstShowRunning() const = 0;
  // The active pane hidden while a start runs inside the first show, and
  // shown again when it has ended.
  virtual void HideActiveChart() {}
  virtual void ShowActiveChart() {}
  virtual void HideInputPanels() {}
  // The chart window: its code, the active pane's bar kind and chart, the
  // visible panes.
  virtual QString ChartCode() const = 0;
  virtual TChartStyle ActiveStyle() const = 0;
  virtual TChartA* ActiveChart() const = 0;
  virtual std::vector<TChartA*> VisibleCharts() const = 0;
  // The quote-site minute read of the minute list (job kind 16).
  virtual void StartFunRead() {}
};

class TRssFeed : public QObject {
  Q_OBJECT
 public:
  TRssFeed(TRssFeedHost& host, TMainTimers& timers, QObject* parent = nullptr);
  ~TRssFeed() override;

  // The session kind of the broker table (RssFeedRules.h) and its times on
  // the day of Now.
  static int RssSessionKind();
  static TRssSessionTimes RssSessionTimes(int kind, TDateTime now);
  static bool InRssAutoTime();
  static bool InRssStopTime();
  // The broker link and its automatic start are on and the table has an
  // active row.
  static bool RssAvailable();

  bool StartMsReader();
  void StopMsReader();
  void RssStart();
  void RssStop();
  // The suspend button's click (BySender: the user's click, which has
  // already flipped the button) or a glyph refresh.
  void btnFunSuspendClick(bool bySender);
  void tmFunTimer();
  void tmRssAutoTimer();
  void tmRSSTimer();
  void SendRssTradeMark(int mark, const QString& code, int simIndex, Currency price);
  // The button's menu (tags 0, 1, 5, 6, 10, 11), owned by Parent.
  QMenu* CreatePopMSCmd(QWidget* parent);
  void PopMSCmdPopup(QMenu& menu);
  void PopMSCmdClick(int tag);

  // The companion reader runs.
  bool CompanionRunning() const;
  // The local socket the companion listens to for its exit.
  QString ExitServerName() const;
  TDateTime FLastMarkTime = 0;

 private:
  TRssFeedHost& Host;
  TMainTimers& Timers;
  std::unique_ptr<QProcess> Companion_;
  TLocalServer* ExitServer_ = nullptr;
  std::vector<QPointer<TLocalConnection>> ExitClients_;
  bool ExitPending_ = false;
  bool StartCompanion();
  void SignalCompanionExit();
  void ExitClientConnected(TLocalConnection* s);
};

// The feed the program's download link forwards to (the main window's);
// nullptr: none. Forgotten by itself when the feed goes.
void SetCurrentRssFeed(TRssFeed* feed);
TRssFeed* CurrentRssFeed();

// The program's download link: the read dialog's and the workers' calls, and
// the broker feed's calls forwarded to the current feed (without one: not
// available, nothing started).
class TFeedDownloadLink : public TGetWebLink {
 public:
  bool RssAvailable() const override { return TRssFeed::RssAvailable(); }
  bool InRssAutoTime() const override { return TRssFeed::InRssAutoTime(); }
  void RssStart() override;
  void RssStop() override;
  void FunSuspendClick(bool pressed) override;
};

// The broker link's settings from the settings globals (the password read
// only when the login asks for it); registered by the program entry.
struct TBrokerSettings;
TBrokerSettings BrokerSettingsFromGlobals();

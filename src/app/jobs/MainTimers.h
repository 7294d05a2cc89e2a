#pragma once
// The four main timers: the LAN poll timCS (3 s), the minute-bar timer
// tmFun (20 s), the broker feed's start/stop timer tmRssAuto (50 s) and its
// minute timer tmRSS (1 s). They are switched together: on once the stock
// tree is built, off while a modal tool runs, off for good at the close.
//
// The feed's handlers are set by the feed (OnFun, OnRssAuto, OnRss); until
// then each tick is only counted.

#include <QObject>
#include <QTimer>
#include <functional>

class TMainTimers : public QObject {
  Q_OBJECT
 public:
  explicit TMainTimers(QObject* parent = nullptr);

  // Switches all four (refused to switch on after Close).
  void EnableTimers(bool on);
  bool Enabled() const { return On_; }
  // The close: off for good.
  void Close();
  bool Closed() const { return Closed_; }

  QTimer timCS;
  QTimer tmFun;
  QTimer tmRssAuto;
  QTimer tmRSS;

  // The LAN poll's step: false leaves the poll timer off.
  std::function<bool()> OnLanPoll;
  std::function<void()> OnFun;
  std::function<void()> OnRssAuto;
  std::function<void()> OnRss;

  int FunTicks = 0;
  int RssAutoTicks = 0;
  int RssTicks = 0;

  // The poll timer alone (a modal form opened through the data store); it
  // restarts only while the timers are switched on.
  void StopLanPoll() { timCS.stop(); }
  void StartLanPoll();

  // Runs one poll as the timer does: off meanwhile, re-armed unless the
  // poll says otherwise or the timers were closed.
  void timCSTimer();

 private:
  bool Closed_ = false;
  bool On_ = false;
  bool LanPollOff = false;  // standalone: the first poll switched it off
};

// A modal tool's run: the timers off meanwhile, switched back on only when
// they were on before.
class TTimersOff {
 public:
  explicit TTimersOff(TMainTimers& timers) : Timers(timers), WasOn(timers.Enabled()) { Timers.EnableTimers(false); }
  ~TTimersOff() {
    if (WasOn) Timers.EnableTimers(true);
  }
  TTimersOff(const TTimersOff&) = delete;
  TTimersOff& operator=(const TTimersOff&) = delete;

 private:
  TMainTimers& Timers;
  bool WasOn;
};

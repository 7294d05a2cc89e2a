/*
 * Runs four repeating timers and hands their timeouts to callbacks. EnableTimers switches them
 * together, but LanPollOff, set when the poll callback returns false, keeps timCS out. After
 * Close, calls to turn them on do nothing.
 */
#include "app/jobs/MainTimers.h"

TMainTimers::TMainTimers(QObject* parent) : QObject(parent) {
  timCS.setObjectName(QStringLiteral("timCS"));
  tmFun.setObjectName(QStringLiteral("tmFun"));
  tmRssAuto.setObjectName(QStringLiteral("tmRssAuto"));
  tmRSS.setObjectName(QStringLiteral("tmRSS"));
  timCS.setInterval(3000);
  tmFun.setInterval(20000);
  tmRssAuto.setInterval(50000);
  tmRSS.setInterval(1000);
  connect(&timCS, &QTimer::timeout, this, &TMainTimers::timCSTimer);
  connect(&tmFun, &QTimer::timeout, this, [this] {
    ++FunTicks;
    if (OnFun) OnFun();
  });
  connect(&tmRssAuto, &QTimer::timeout, this, [this] {
    ++RssAutoTicks;
    if (OnRssAuto) OnRssAuto();
  });
  connect(&tmRSS, &QTimer::timeout, this, [this] {
    ++RssTicks;
    if (OnRss) OnRss();
  });
}

void TMainTimers::EnableTimers(bool on) {
  if (on && Closed_) return;
  On_ = on;
  for (QTimer* t : {&timCS, &tmFun, &tmRssAuto, &tmRSS}) {
    if (on && !(t == &timCS && LanPollOff))
      t->start();
    else
      t->stop();
  }
}

void TMainTimers::Close() {
  Closed_ = true;
  EnableTimers(false);
}

void TMainTimers::StartLanPoll() {
  if (On_ && !LanPollOff) timCS.start();
}

void TMainTimers::timCSTimer() {
  // Stopped during the poll, so a reload that runs the event loop cannot start a second one inside
  // it.
  timCS.stop();
  const bool keep = OnLanPoll ? OnLanPoll() : true;
  if (!keep) {
    LanPollOff = true;
    return;
  }
  // On_ is read after the callback, which may have switched the timers off.
  if (On_) timCS.start();
}

// The four main timers: switched together, off during a modal tool, off for
// good after the close, and the LAN poll's own re-arming.

#include "app/jobs/MainTimers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// With false this asks that all four are stopped, not merely that one is, so it is no plain
// negation of the true call.
bool AllActive(const TMainTimers& t, bool active) {
  return t.timCS.isActive() == active && t.tmFun.isActive() == active && t.tmRssAuto.isActive() == active &&
         t.tmRSS.isActive() == active;
}

TEST(MainTimers, IntervalsAndSwitching) {
  TMainTimers t;
  EXPECT_EQ(t.timCS.interval(), 3000);
  EXPECT_EQ(t.tmFun.interval(), 20000);
  EXPECT_EQ(t.tmRssAuto.interval(), 50000);
  EXPECT_EQ(t.tmRSS.interval(), 1000);
  EXPECT_TRUE(AllActive(t, false));
  t.EnableTimers(true);
  EXPECT_TRUE(AllActive(t, true));
  {
    // The guard stops the timers when built and starts them again at the end of its block, which
    // the check after the block relies on.
    TTimersOff modal(t);
    EXPECT_TRUE(AllActive(t, false));
    t.StartLanPoll();  // a modal form inside the tool
    EXPECT_FALSE(t.timCS.isActive());
  }
  EXPECT_TRUE(AllActive(t, true));
  t.Close();
  EXPECT_TRUE(AllActive(t, false));
  // Neither this call, nor a guard reaching the end of its block, nor StartLanPoll may bring a
  // timer back after Close.
  t.EnableTimers(true);
  { TTimersOff modal(t); }
  t.StartLanPoll();
  EXPECT_TRUE(AllActive(t, false)) << "the close stops them for good";
}

TEST(MainTimers, FeedTicksAreCounted) {
  TMainTimers t;
  int fun = 0;
  t.OnFun = [&] { ++fun; };
  // The real intervals run up to 50 seconds; 1 ms lets each feed tick at least once within the
  // loop's limit of 5 seconds.
  for (QTimer* timer : {&t.tmFun, &t.tmRssAuto, &t.tmRSS}) timer->setInterval(1);
  t.EnableTimers(true);
  QElapsedTimer clock;
  clock.start();
  while ((t.FunTicks == 0 || t.RssAutoTicks == 0 || t.RssTicks == 0) && clock.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  t.EnableTimers(false);
  EXPECT_GE(t.FunTicks, 1);
  EXPECT_EQ(fun, t.FunTicks);
  EXPECT_GE(t.RssAutoTicks, 1);
  EXPECT_GE(t.RssTicks, 1);
}

TEST(MainTimers, StandalonePollStaysOff) {
  TMainTimers t;
  int polls = 0;
  t.OnLanPoll = [&] {
    ++polls;
    return false;
  };
  t.EnableTimers(true);
  // Called directly instead of waiting 3 seconds for the timer. A false from OnLanPoll stops timCS
  // but leaves tmFun running.
  t.timCSTimer();
  EXPECT_EQ(polls, 1);
  EXPECT_FALSE(t.timCS.isActive());
  EXPECT_TRUE(t.tmFun.isActive());
  t.EnableTimers(false);
  t.EnableTimers(true);
  EXPECT_FALSE(t.timCS.isActive()) << "off for the rest of the run";
}

TEST(MainTimers, PollRearms) {
  TMainTimers t;
  t.OnLanPoll = [] { return true; };
  t.EnableTimers(true);
  t.timCSTimer();
  EXPECT_TRUE(t.timCS.isActive());
}

}  // namespace

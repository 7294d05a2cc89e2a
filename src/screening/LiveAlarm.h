#pragma once
// The alarms of a live minute chart: after new minute data, a new buy or
// sell mark on the last two bars and a break of a trend line sound once per
// code and last-bar time.
//
// Every sound goes through one replaceable sink. The sink of the program
// plays a tone as the standard beep (the platform offers no tone of a chosen
// pitch: without a tone device, or on a desktop without a bell, nothing is
// heard) and a sound kind through the data module's sounds.

#include <QString>
#include <functional>

#include "platform/Currency.h"
#include "platform/DateTime.h"

class TChartA;

class TAlarmSound {
 public:
  virtual ~TAlarmSound() = default;
  virtual void Tone(int hz, int ms);
  // Sound kind 1 the program's sound, 2 the standard beep, 3 the two-tone beep.
  virtual void Play(int kind);
};

// The sink in use; a test sets its recorder (nullptr restores the program's).
void SetAlarmSound(TAlarmSound* sink);
TAlarmSound& AlarmSound();

// What the alarms read of a chart's last two priced bars.
struct TAlarmBars {
  QString Key;  // "<code> yyyy/mm/dd hh:nn" of the last bar; empty without one
  bool LastValid = false;
  bool PrevValid = false;
  bool Buy = false;  // the last bar or the one before has buy signals
  bool Sell = false;
};

// The key of Code's bar at At ("%s %s", the time as "yyyy/mm/dd hh:nn").
QString AlarmKey(const QString& code, TDateTime at);

// The bars of Chart; SignalCounts answers the combined buy and sell signal
// counts of a bar index (an empty function: none).
using TBarSignalCounts = std::function<void(const TChartA& chart, int index, int& buys, int& sells)>;
TAlarmBars AlarmBarsOf(const TChartA& chart, const TBarSignalCounts& signalCounts);

// The two alarms and their last keys, which live as long as the main window.
class TLiveAlarms {
 public:
  // FunBeep / FunUDBeep: 0 silent, 1..2 one sound of that kind, 3 the two
  // tones. TrendMark answers the trend-line mark of the chart's code.
  void Check(const TAlarmBars& bars, int funBeep, int funUDBeep, const std::function<int()>& trendMark);
  const QString& SignalKey() const { return SignalKey_; }
  const QString& TrendKey() const { return TrendKey_; }

 private:
  static void Sound(int choice, bool buy, bool sell);
  QString SignalKey_;
  QString TrendKey_;
};

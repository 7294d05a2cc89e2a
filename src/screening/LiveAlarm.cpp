/*
 * Decides when a live chart sounds an alarm and sends the sound to the sink in use. AlarmBarsOf
 * reduces the chart to a key and flags, and TLiveAlarms::Check compares that key with the one kept
 * for each alarm, so repeated updates of the same bar stay silent.
 */
#include "screening/LiveAlarm.h"

#include "chart/ChartA.h"
#include "components/Dialogs.h"
#include "components/numbers/Dates.h"
#include "datastore/services/DataModuleServices.h"

namespace {

TAlarmSound ProgramSound;
TAlarmSound* Sink = &ProgramSound;

constexpr int BuyHz = 1760, BuyMs = 50;
constexpr int SellHz = 370, SellMs = 100;

}  // namespace

void TAlarmSound::Tone(int hz, int /*ms*/) { BeepCount(hz, 1); }

void TAlarmSound::Play(int kind) { WuviWav(kind); }

// The sink is kept as a plain pointer and not owned, so it has to live until another one is set.
void SetAlarmSound(TAlarmSound* sink) { Sink = sink ? sink : &ProgramSound; }

TAlarmSound& AlarmSound() { return *Sink; }

QString AlarmKey(const QString& code, TDateTime at) {
  return QStringLiteral("%1 %2").arg(code, FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn"), at));
}

TAlarmBars AlarmBarsOf(const TChartA& chart, const TBarSignalCounts& signalCounts) {
  TAlarmBars bars;
  TData last, prev;
  chart.GetLastBar(last);
  chart.GetPrevBar(prev);
  bars.LastValid = last.Dt > 0;
  bars.PrevValid = prev.Dt > 0;
  if (bars.LastValid) bars.Key = AlarmKey(chart.Code, last.Dt);
  if (signalCounts) {
    for (int idx : {chart.LastIdx, chart.LastIdx - 1}) {
      // Skips what lies outside the bars, such as index -1 on a chart with a single bar.
      if (idx < 0 || idx >= int(chart.Datas.size())) continue;
      int buys = 0, sells = 0;
      signalCounts(chart, idx, buys, sells);
      bars.Buy = bars.Buy || buys > 0;
      bars.Sell = bars.Sell || sells > 0;
    }
  }
  return bars;
}

void TLiveAlarms::Sound(int choice, bool buy, bool sell) {
  if (choice == 3) {
    if (buy) AlarmSound().Tone(BuyHz, BuyMs);
    if (sell) AlarmSound().Tone(SellHz, SellMs);
  } else if (buy || sell) {
    AlarmSound().Play(choice);
  }
}

void TLiveAlarms::Check(const TAlarmBars& bars, int funBeep, int funUDBeep, const std::function<int()>& trendMark) {
  if (funBeep > 0 && bars.LastValid && bars.PrevValid && bars.Key != SignalKey_) {
    // Kept even when no sound follows: the first check of a bar time settles it.
    SignalKey_ = bars.Key;
    Sound(funBeep, bars.Buy, bars.Sell);
  }
  if (funUDBeep > 0 && bars.LastValid && bars.Key != TrendKey_) {
    TrendKey_ = bars.Key;
    // The mark is asked for only when the key is new; 7 sounds as a buy, 6 and 8 as a sell.
    const int mark = trendMark ? trendMark() : 0;
    Sound(funUDBeep, mark == 7, mark == 6 || mark == 8);
  }
}

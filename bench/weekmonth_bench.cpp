// Weekly and monthly files from a daily file of 5,000 bars.
//
//   FullRebuild  empties the weekly and monthly tables and builds them from
//                every daily bar (the first read of a stock, or on request);
//   UpdateRun    the run after a normal read of the last five days: only
//                the ten weeks before the first day read are walked again.
// The tables live in memory, so the figures are the build alone.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchMain.h"
#include "components/numbers/Dates.h"
#include "datastore/files/PriceFile.h"
#include "datastore/settings/Settings.h"
#include "download/WeekMonthFiles.h"

namespace {

constexpr int Bars = 5000;

struct TTables {
  TClientDataSet Kabu, Week, Mon;
  int LastDt = 0;
};

void Fill(TTables& r) {
  for (TClientDataSet* ds : {&r.Kabu, &r.Week, &r.Mon}) {
    ds->FieldDefs() = PriceFieldDefs(false);
    ds->CreateDataSet();
    ds->SetIndexFieldNames("Dt");
  }
  TField* f[12];
  for (int i = 0; i < 12; ++i) f[i] = r.Kabu.Fields(i);
  int day = int(EncodeDate(2006, 1, 2));
  for (int n = 0; n < Bars; ++day) {
    if (DayOfTheWeek(day) > 5) continue;
    r.Kabu.Append();
    f[0]->SetAsInteger(day);
    const Currency px = Currency(1000 + (n * 37) % 400);
    for (int k = 1; k <= 4; ++k) f[k]->SetAsCurrency(px + Currency(k));
    f[5]->SetAsCurrency(Currency(10000 + n));
    f[6]->SetAsCurrency(px);
    if (n % 5 == 1)
      for (int k = 7; k <= 11; ++k) f[k]->SetAsCurrency(Currency(500 + n + k));
    r.Kabu.Post();
    r.LastDt = day;
    ++n;
  }
}

TTables& Tables() {
  static TTables* t = [] {
    auto* r = new TTables;  // lives for the whole run
    Fill(*r);
    return r;
  }();
  return *t;
}

void FullRebuild(benchmark::State& state) {
  DekiSuitei = true;
  TTables& t = Tables();
  TGetKB kb;
  for (auto _ : state) {
    DayToWeekMon(t.Kabu, t.Week, t.Mon, true, 0, kb, true);
    benchmark::DoNotOptimize(kb.Ret);
  }
  state.counters["bars"] = kb.Ret;
}

void UpdateRun(benchmark::State& state) {
  DekiSuitei = true;
  TTables& t = Tables();
  TGetKB kb;
  DayToWeekMon(t.Kabu, t.Week, t.Mon, true, 0, kb, true);
  for (auto _ : state) {
    DayToWeekMon(t.Kabu, t.Week, t.Mon, false, t.LastDt - 6, kb, true);
    benchmark::DoNotOptimize(kb.Ret);
  }
  state.counters["bars"] = kb.Ret;
}

}  // namespace

BENCHMARK(FullRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(UpdateRun)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunBenchmarksIn<QCoreApplication>(argc, argv); }

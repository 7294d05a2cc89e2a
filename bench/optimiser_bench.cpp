// The optimiser's parameter search on every core: one period-parameter run
// of the RSI signal (smRs1k: its rule mode 0..5 and period 4..24, the ranges
// the window derives, 126 combinations) on a 5,000-bar daily file, each
// combination a full recomputation on a worker's own chart, in combinations
// per second:
//   SearchOnWorkers/1   one worker;
//   SearchOnWorkers/N   one worker per hardware thread.
// The speed-up is the ratio of the two rates. And the scans, in candidates
// per second:
//   SignalScanModeFour/N   every signal kind alone on the same daily file,
//                          one worker per hardware thread;
//   MinuteScan             the minute-chart scan's workers for 5..30 step 5
//                          (six lengths, each trying every signal kind) on a
//                          generated minute file of 60 sessions, all at once.
// Writes its own files into a temporary program folder.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <atomic>
#include <thread>

#include "BenchMain.h"
#include "chart/ChartA.h"
#include "chart/ChartServices.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/settings/IniKeys.h"
#include "platform/ProgramFolder.h"
#include "signals/FunCalcThread.h"
#include "signals/SimCalc.h"
#include "signals/optimiser/SignalScans.h"
#include "signals/optimiser/OptimiserRun.h"
#include "signals/optimiser/ParamDescriptors.h"
#include "../tests/common/XorShift.h"

namespace {

constexpr int DailyBars = 5000;
constexpr int MinuteSessions = 60;

void Setup() {
  static QTemporaryDir home;
  static const bool once = [] {
    SetProgramFolder(home.path());
    QDir().mkpath(home.path() + "/Dat");
    for (const TIniKey& k : IniKeys())
      if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
    InitParamSetDefaults();
    for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
    SetChartSignals(&SimCalcService());
    TXorShift next;
    std::vector<TPriceRec> daily;
    int64_t close = 1000;
    TDateTime d = EncodeDate(2000, 1, 3);
    for (int i = 0; i < DailyBars; ++i) {
      TPriceRec r;
      r.Dt = d;
      const int64_t open = close + int64_t(next() % 11) - 5;
      close = std::max<int64_t>(100, close + int64_t(next() % 41) - 20);
      r.St = Currency(open);
      r.Ed = Currency(close);
      r.Hi = Currency(std::max(open, close) + int64_t(next() % 8));
      r.Lo = Currency(std::min(open, close) - int64_t(next() % 8));
      r.Ch = r.Ed;
      r.Dk = Currency(int64_t(100000 + next() % 50000));
      daily.push_back(r);
      d += DayOfWeek(d) == 6 ? 3 : 1;
    }
    WritePriceFile(GetKabukaFileName("1332", chtDay), daily, false);
    // Sixty sessions of one-minute bars, 9:00..11:30 and 12:30..15:00.
    std::vector<TPriceRec> minutes;
    TDateTime day = EncodeDate(2024, 1, 4);
    int64_t price = 2000;
    for (int s = 0; s < MinuteSessions; ++s) {
      for (int m = 0; m < 300; ++m) {
        const int at = m < 150 ? 9 * 60 + m : 12 * 60 + 30 + (m - 150);
        TPriceRec r;
        r.Dt = day + (at / 60) / 24.0 + (at % 60) / 1440.0;
        const int64_t open = price;
        price = std::max<int64_t>(500, price + int64_t(next() % 9) - 4);
        r.St = Currency(open);
        r.Ed = Currency(price);
        r.Hi = Currency(std::max(open, price) + int64_t(next() % 3));
        r.Lo = Currency(std::min(open, price) - int64_t(next() % 3));
        r.Dk = Currency(int64_t(1000 + next() % 5000));
        minutes.push_back(r);
      }
      day += DayOfWeek(day) == 6 ? 3 : 1;
    }
    WritePriceFile(GetKabukaFileName("1332", chtFun), minutes, false);
    return true;
  }();
  (void)once;
}

// The walk writes into the working chart, as the window's does.
class TChartTarget : public TSearchTarget {
 public:
  explicit TChartTarget(TChartA& AChart) : Chart_(AChart) {}
  void Apply(int AIndex, Currency AValue) override { SetParamRec(Chart_, Chart_, smRs1k, true, AIndex, AValue); }
  const TChartParam& Param() const override { return Chart_.GetParam(); }

 private:
  TChartA& Chart_;
};

void SearchOnWorkers(benchmark::State& state) {
  Setup();
  TChartA work(true);
  work.SetSettingsCopy(TChartSettingsCopy::Take());
  work.Code = QStringLiteral("1332");
  work.Style = chtDay;
  work.IniMode = 2;
  work.CalcOnly = true;
  work.SetChtIndexs(TChtItems{chiRSI1, chiSim});
  work.SetSimulations(TSimItems{smRs1k, smRs1u});
  auto seed = std::make_shared<TWorkerSeed>();
  seed->Copy = work.SettingsCopy();
  seed->Code = work.Code;
  seed->Style = work.Style;
  seed->IniMode = work.IniMode;
  seed->Param = work.GetParam();
  seed->ItemSets = work.GetItemSets();
  seed->SimThs = work.GetSimThs();
  seed->Sim = smRs1k;
  seed->Graph = true;
  TSearchSpec spec;
  spec.Sim = smRs1k;
  spec.Count = 2;
  spec.Start = {Currency(), Currency(0), Currency(4), Currency(), Currency()};
  spec.End = {Currency(), Currency(5), Currency(24), Currency(), Currency()};
  spec.Step = {Currency(), Currency(1), Currency(1), Currency(), Currency()};
  TChartTarget target(work);
  int64_t combinations = 0;
  for (auto _ : state) {
    const TSearchOutcome out = RunSearch(spec, target, int(state.range(0)), ChartEvaluatorFactory(seed), true, {});
    combinations += out.Visited;
    benchmark::DoNotOptimize(out.Lines);
  }
  state.counters["combinations/s"] = benchmark::Counter(double(combinations), benchmark::Counter::kIsRate);
}

// Every signal kind alone on the daily file, its variants included.
void SignalScanModeFour(benchmark::State& state) {
  Setup();
  TChartA work(true);
  work.SetSettingsCopy(TChartSettingsCopy::Take());
  work.Code = QStringLiteral("1332");
  work.Style = chtDay;
  work.IniMode = 2;
  work.CalcOnly = true;
  auto seed = std::make_shared<TWorkerSeed>();
  seed->Copy = work.SettingsCopy();
  seed->Code = work.Code;
  seed->Style = work.Style;
  seed->IniMode = work.IniMode;
  seed->Param = work.GetParam();
  seed->ItemSets = work.GetItemSets();
  seed->SimThs = work.GetSimThs();
  seed->Scan = TScanKind::Signals;
  seed->ScanMode = 4;
  TSignalScanSpec spec;
  spec.Mode = 4;
  TScanVariants variants;
  variants.MaxMode = [&work](TSimItem s) {
    int amax = 0;
    work.GetSimParam(s, amax, true);
    return amax;
  };
  const std::vector<TCandidate> candidates = EnumerateSignalScan(spec, variants);
  int64_t done = 0;
  for (auto _ : state) {
    const TSearchOutcome out = RunCandidates(candidates, int(state.range(0)), ChartEvaluatorFactory(seed), {});
    done += out.Visited;
    benchmark::DoNotOptimize(out.Lines);
  }
  state.counters["candidates/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
}

// The minute scan's six workers, each loading its length and trying every
// signal kind in each of its variants, all running at once.
void MinuteScan(benchmark::State& state) {
  Setup();
  TOptimiserSettings settings;
  settings.CalcIdx = 4;
  settings.CalcSetSess = 1;
  const auto copy = TChartSettingsCopy::Take();
  TChartParam param;
  TItemSetRec items;
  TSimThRec ths;
  {
    TChartA source(true);
    source.SetSettingsCopy(TChartSettingsCopy::Take());
    source.Style = chtFun;
    source.ReadParam(FunCalcIniMode, param);
    source.ReadItemSets(FunCalcIniMode, items);
    source.ReadSimThs(FunCalcIniMode, ths);
  }
  int64_t variants = 0;
  for (auto _ : state) {
    std::vector<std::thread> threads;
    std::atomic<int64_t> evaluated{0};
    for (int m = 5; m <= 30; m += 5) {
      threads.emplace_back([&, m] {
        TFunCalcJob job;
        job.Code = QStringLiteral("1332");
        job.Values[0] = Currency(m);
        job.Sessions = QStringLiteral("1,3,5");
        job.Kind = 3;
        job.Param = param;
        job.Items = items;
        job.Ths = ths;
        job.Settings = settings;
        job.Copy = copy;
        TChartA chart(true);
        if (!LoadFunChart(chart, job)) return;
        QStringList lines;
        RunFunSignals(chart, job, lines, {}, {});
        // One candidate per variant tried: the signals times their modes.
        for (int s = ScanFirstSim; s <= ScanLastSim; ++s) {
          if (!FunWorkerTriesSim(static_cast<TSimItem>(s), settings)) continue;
          int amax = 0;
          chart.GetSimParam(static_cast<TSimItem>(s), amax, true);
          evaluated += amax + 1;
        }
        benchmark::DoNotOptimize(lines);
      });
    }
    for (std::thread& t : threads) t.join();
    variants += evaluated.load();
  }
  state.counters["candidates/s"] = benchmark::Counter(double(variants), benchmark::Counter::kIsRate);
}

BENCHMARK(SignalScanModeFour)->Arg(OptimiserWorkerCount())->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(MinuteScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK(SearchOnWorkers)
    ->Arg(1)
    ->Arg(OptimiserWorkerCount())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QCoreApplication>(argc, argv); }

// The memory of one screening worker over a long code list: a worker
// (TChartThread, one calculation-only chart per bar kind) screens 1,000
// codes of daily, weekly and monthly bars with the simulation search, as a
// screening of a whole market gives one worker. Its resident memory is taken
// as each code's results are written back (on the main thread, the worker
// waiting), and the figure to watch is its growth between the 100th code and
// the last: a worker that keeps what it should give back grows with the list.
//
// The market holds 25 generated codes (RandomWalkBars, 5,000 daily bars);
// the other codes are hard links to their files, so 1,000 codes cost the disk
// of 25.
//
//   build/release/bench/workermemory_bench
//   RUVELO_BENCH_CODES=2000 RUVELO_BENCH_BARS=3000 build/release/bench/workermemory_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "../tests/screening/GeneratedMarket.h"
#include "chart/ChartServices.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/settings/IniKeys.h"
#include "screening/ChartThread.h"
#include "screening/ScreeningHost.h"
#include "screening/ScreeningSearch.h"
#include "signals/SimCalc.h"

namespace {

constexpr int DistinctCodes = 25;

int EnvInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue(name, &ok);
  return ok && v > 0 ? v : fallback;
}

// The resident memory of the process in MiB.
double ResidentMiB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// The resident memory after each written-back chart (one per code and bar
// kind).
class TMemoryHost : public TScreeningHost {
 public:
  void ClearScrFields(const QString&) override {}
  void ChartAfterScr(const TChartA&) override { Resident.push_back(ResidentMiB()); }
  std::vector<double> Resident;
};

QStringList Codes;
int Bars = 0;

void WorkerMemory(benchmark::State& state) {
  TMemoryHost host;
  SetScreeningHost(&host);
  const TScrStyles styles{true, true, true};
  for (auto _ : state) {
    for (const QString& code : Codes) QFile::remove(GetCodeChtFileName(code));
    host.Resident.clear();
    TChartThread worker(Codes, styles, false, TJobSettings::Take(), *TChartSettingsCopy::Take(),
                        CurrentScreeningStep());
    worker.Start();
    worker.WaitFor();
  }
  SetScreeningHost(nullptr);
  const std::vector<double>& r = host.Resident;
  const size_t perCode = 3;
  if (r.size() < 100 * perCode) {
    state.SkipWithError("fewer than 100 codes were written back");
    return;
  }
  // The 100th code's figure and the last one's, beside the highest.
  const double at100 = r[100 * perCode - 1], last = r.back(), most = *std::max_element(r.begin(), r.end());
  state.counters["codes"] = double(Codes.size());
  state.counters["MiB at 100"] = at100;
  state.counters["MiB at last"] = last;
  state.counters["MiB most"] = most;
  state.counters["growth MiB"] = last - at100;
  std::printf(
      "worker memory: %lld codes x %d daily bars (day, week, month): resident %.0f MiB at code 100, "
      "%.0f MiB at code %zu, at most %.0f MiB\n",
      static_cast<long long>(Codes.size()), Bars, at100, last, r.size() / perCode, most);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // The market lives in a temporary program folder, never the user's.
  QTemporaryDir home;
  qputenv("RUVELO_HOME", home.path().toUtf8());
  QCoreApplication app(argc, argv);
  QDir().mkpath(home.path() + QStringLiteral("/Dat"));
  for (const TIniKey& k : IniKeys())
    if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
  InitChartDefaults();
  InitParamSetDefaults();
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  SetChartSignals(&SimCalcService());
  SetScreeningStep(&SearchStock);

  Bars = EnvInt("RUVELO_BENCH_BARS", 5000);
  const int codes = EnvInt("RUVELO_BENCH_CODES", 1000);
  const QStringList distinct = WriteGeneratedMarket(std::min(codes, DistinctCodes), Bars);
  Codes = distinct;
  for (int i = int(distinct.size()); i < codes; ++i) {
    const QString code = QString::number(1000 + i);
    const QString from = distinct[i % distinct.size()];
    for (TChartStyle st : {chtDay, chtWeek, chtMon})
      std::filesystem::create_hard_link(GetKabukaFileName(from, st).toStdString(),
                                        GetKabukaFileName(code, st).toStdString());
    Codes << code;
  }

  benchmark::RegisterBenchmark("WorkerMemory/day+week+month", WorkerMemory)->Iterations(1)->Unit(benchmark::kSecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetChartSignals(nullptr);
  return 0;
}

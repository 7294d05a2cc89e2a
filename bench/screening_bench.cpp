// Speed of a screening: a market of made-up stocks (by default 200 codes x
// 5,000 daily bars, a seeded random walk each, with their weekly and monthly
// bars) is written into a temporary program folder, then every code is
// screened (the simulation search) by the screening's workers (TChartThread,
// as many as a run's split gives, taking the codes from one shared list, and
// waited for as a run waits), each on its own calculation-only chart:
// first day, week and month alone, then all three together over a curve of
// thread counts. Every screened chart is written into a master row on the
// main thread, as the program's write-back does, and folded into a digest of
// the results, which must not change when the screening gets faster.
//
// Per run it prints the process CPU time per code, codes per second per core
// (wall time), the projection to 4,000 codes on 8 cores, the speed-up over
// the curve's first thread count, the resident memory after the run, and
// what a worker spends between two charts' searches (processor time and time
// asleep waiting for the main thread).
//
//   build/release/bench/screening_bench
//   RUVELO_BENCH_CODES=40 RUVELO_BENCH_BARS=5000 RUVELO_BENCH_THREADS=1,2,4,8 build/release/bench/screening_bench
//   RUVELO_BENCH_STYLES=0 (only the curve over day, week and month together)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "../tests/screening/GeneratedMarket.h"
#include "../tests/screening/ScreeningResultLine.h"
#include "chart/ChartServices.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/settings/IniKeys.h"
#include "screening/ChartThread.h"
#include "screening/ScreeningHost.h"
#include "screening/ScreeningSearch.h"
#include "screening/ScreeningSplits.h"
#include "signals/SimCalc.h"

namespace {

int EnvInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue(name, &ok);
  return ok && v >= 0 ? v : fallback;
}

std::vector<int> ThreadCurve() {
  std::vector<int> curve;
  const QString text = qEnvironmentVariable("RUVELO_BENCH_THREADS", QStringLiteral("1,2,4,8"));
  for (const QString& part : text.split(u',', Qt::SkipEmptyParts))
    if (const int n = part.trimmed().toInt(); n > 0) curve.push_back(n);
  if (curve.empty()) curve.push_back(int(std::max(1u, std::thread::hardware_concurrency())));
  return curve;
}

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The resident memory of the process in MiB.
double ResidentMiB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// What a worker does between two charts' searches (the write-back of the
// chart just searched, waiting for the main thread to take it, the code's
// progress call, the next file's check), from the thread's own scheduler
// figures: its processor time, its time waiting for a core, and the rest,
// the time it slept, which is the wait for the main thread. The sleep does
// not grow with the machine's load the way wall times do.
struct TGapTotals {
  std::atomic<int64_t> Wall{0}, Cpu{0}, Queued{0}, Count{0};
  void Clear() {
    Wall = 0;
    Cpu = 0;
    Queued = 0;
    Count = 0;
  }
} Gaps;

struct TThreadClock {
  int64_t Wall = 0, Cpu = 0, Queued = 0;
  bool Valid = false;
};
thread_local TThreadClock LastStepEnd;

TThreadClock ReadThreadClock() {
  TThreadClock c;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  c.Wall = int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
  if (FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
    long long cpu = 0, queued = 0;
    c.Valid = std::fscanf(f, "%lld %lld", &cpu, &queued) == 2;
    c.Cpu = cpu;
    c.Queued = queued;
    std::fclose(f);
  }
  return c;
}

bool TimedSearchStock(TChartA& chart, const QString& code, TChartStyle style, const TJobSettings& settings) {
  const TThreadClock start = ReadThreadClock();
  if (LastStepEnd.Valid && start.Valid) {
    Gaps.Wall += start.Wall - LastStepEnd.Wall;
    Gaps.Cpu += start.Cpu - LastStepEnd.Cpu;
    Gaps.Queued += start.Queued - LastStepEnd.Queued;
    ++Gaps.Count;
  }
  const bool ok = SearchStock(chart, code, style, settings);
  LastStepEnd = ReadThreadClock();
  return ok;
}

// Writes each screened chart into a master row and keeps its line. The
// master is made once, as the program's is, so the main thread's share of a
// chart is the write-back and not the making of a master layout.
class TDigestHost : public TScreeningHost {
 public:
  void ClearScrFields(const QString&) override {}
  void ChartAfterScr(const TChartA& chart) override { Lines[ScreenedKey(chart)] = ScreenedLine(chart, Rows); }
  QString Digest() const {
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const auto& [key, line] : Lines) h.addData((line + u'\n').toUtf8());
    return QString::fromLatin1(h.result().toHex().left(16));
  }
  std::map<QString, QString> Lines;
  TScreenedMaster Rows;
};

struct TMarket {
  QStringList Codes;
  int Bars = 0;
};
TMarket Market;
// The digest of day, week and month over the default market (200 codes x
// 5,000 bars), as the screening gave it before it was made faster.
const QString StoredDigest = QStringLiteral("fa89e25e0787729b");
double CurveBase = 0;  // codes per second of the curve's first run

const char* StylesName(TScrStyles s) {
  if (s.Day && s.Week && s.Mon) return "day+week+month";
  return s.Day ? "day" : (s.Week ? "week" : "month");
}

void ScreenMarket(benchmark::State& state, TScrStyles styles, int threads, bool curve) {
  TDigestHost host;
  SetScreeningHost(&host);
  const std::vector<QStringList> parts = ListsAdd(Market.Codes, threads);
  const int codes = int(Market.Codes.size());
  double secs = 0, cpu = 0;
  for (auto _ : state) {
    // Each run starts from the default sets, not the last run's saved ones.
    for (const QString& code : Market.Codes) QFile::remove(GetCodeChtFileName(code));
    host.Lines.clear();
    Gaps.Clear();
    const double cpu0 = ProcessCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<TChartThread>> workers;
    const TJobSettingsPtr settings = TJobSettings::Take();
    const auto chartCopy = TChartSettingsCopy::Take();
    const auto queue = std::make_shared<TScreeningQueue>(Market.Codes);
    for (const QStringList& part : parts)
      if (!part.isEmpty())
        workers.push_back(
            std::make_unique<TChartThread>(queue, styles, false, settings, *chartCopy, CurrentScreeningStep()));
    for (auto& w : workers) w->Start();
    WaitForWorkers(workers);
    secs = double(timer.elapsed()) / 1000.0;
    cpu = ProcessCpuSeconds() - cpu0;
    state.SetIterationTime(secs);
  }
  SetScreeningHost(nullptr);
  const double perCore = secs > 0 ? double(codes) / secs / threads : 0;
  const double cpuPerCode = codes > 0 ? cpu / codes : 0;
  const double projected = perCore > 0 ? 4000.0 / (perCore * 8) : 0;
  const double rate = secs > 0 ? double(codes) / secs : 0;
  if (curve && CurveBase == 0) CurveBase = rate;
  const double speedUp = curve && CurveBase > 0 ? rate / CurveBase : 0;
  state.counters["threads"] = threads;
  state.counters["cpu ms/code"] = cpuPerCode * 1000;
  state.counters["codes/s/core"] = perCore;
  state.counters["4000 on 8 s"] = projected;
  if (curve) state.counters["speed-up"] = speedUp;
  const double gaps = double(std::max<int64_t>(Gaps.Count, 1));
  const double gapCpu = double(Gaps.Cpu) / gaps / 1e6;
  const double gapSlept = double(Gaps.Wall - Gaps.Cpu - Gaps.Queued) / gaps / 1e6;
  state.counters["between ms cpu"] = gapCpu;
  state.counters["between ms slept"] = gapSlept;
  std::printf(
      "screening %s: %d codes x %d daily bars on %d threads: %.1f s wall, %.1f ms CPU per code, "
      "%.2f codes/s per core, 4,000 codes on 8 cores %.0f s%s, resident %.0f MiB, results %s (%zu charts); "
      "a worker between two searches: %.2f ms CPU, %.2f ms asleep\n",
      StylesName(styles), codes, Market.Bars, threads, secs, cpuPerCode * 1000, perCore, projected,
      curve ? qPrintable(QStringLiteral(", speed-up %1x").arg(speedUp, 0, 'f', 2)) : "", ResidentMiB(),
      qPrintable(host.Digest()), host.Lines.size(), gapCpu, gapSlept);
  if (styles.Day && styles.Week && styles.Mon && codes == 200 && Market.Bars == 5000)
    std::printf("results %s the stored digest %s\n", host.Digest() == StoredDigest ? "match" : "DIFFER FROM",
                qPrintable(StoredDigest));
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
  // Each code runs the simulation search, as in the program (timed between
  // the searches).
  SetScreeningStep(&TimedSearchStock);

  Market.Bars = EnvInt("RUVELO_BENCH_BARS", 5000);
  QElapsedTimer writeTimer;
  writeTimer.start();
  Market.Codes = WriteGeneratedMarket(EnvInt("RUVELO_BENCH_CODES", 200), Market.Bars);
  std::printf("market: %lld codes x %d daily bars with weekly and monthly files written in %.1f s\n",
              static_cast<long long>(Market.Codes.size()), Market.Bars, double(writeTimer.elapsed()) / 1000.0);

  const std::vector<int> curve = ThreadCurve();
  const int most = *std::max_element(curve.begin(), curve.end());
  if (EnvInt("RUVELO_BENCH_STYLES", 1) != 0)
    for (TScrStyles s : {TScrStyles{true, false, false}, TScrStyles{false, true, false}, TScrStyles{false, false, true}})
      benchmark::RegisterBenchmark(QStringLiteral("Screen/%1/threads:%2").arg(StylesName(s)).arg(most).toStdString().c_str(),
                                   [s, most](benchmark::State& st) { ScreenMarket(st, s, most, false); })
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kSecond);
  for (int n : curve)
    benchmark::RegisterBenchmark(QStringLiteral("Screen/day+week+month/threads:%1").arg(n).toStdString().c_str(),
                                 [n](benchmark::State& st) { ScreenMarket(st, TScrStyles{true, true, true}, n, true); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetChartSignals(nullptr);
  return 0;
}

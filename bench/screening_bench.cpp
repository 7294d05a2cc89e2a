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
// "again" screens the market once more over the settings files the runs
// before it saved, as a daily screening does (day alone, and day, week and
// month, at the curve's most threads). The search starts from the saved
// sets, so its results differ from the first run's, and its lines hash the
// settings files' bytes: its digest must not change when the screening
// gets faster either.
//
// With RUVELO_BENCH_CPU_KIND=K it also screens the market as a run of CPU
// kind K splits it: when that run would use child processes (200 codes or
// more), the children's parts are screened by copies of this program (each
// with the workers a child takes for its part) while this process screens
// its own part, and the same market is screened in this process alone with
// the workers the whole list would take. The copies start faster than the
// program (no window, no master), so this favours the child processes.
//
//   build/release/bench/screening_bench
//   RUVELO_BENCH_CODES=40 RUVELO_BENCH_BARS=5000 RUVELO_BENCH_THREADS=1,2,4,8 build/release/bench/screening_bench
//   RUVELO_BENCH_STYLES=0 (only the curve over day, week and month together)
//   RUVELO_BENCH_CURVE=0 (no curve), RUVELO_BENCH_AGAIN=N (N runs before the timed "again" one; 0: no "again")
//   RUVELO_BENCH_CPU_KIND=4 RUVELO_BENCH_CODES=200 (one process against child processes)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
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

// Screens Codes with Threads workers taking from one list, as a run does.
void RunWorkers(const QStringList& codes, TScrStyles styles, int threads) {
  std::vector<std::unique_ptr<TChartThread>> workers;
  const TJobSettingsPtr settings = TJobSettings::Take();
  const auto chartCopy = TChartSettingsCopy::Take();
  const auto queue = std::make_shared<TScreeningQueue>(codes);
  for (int k = 0; k < std::max(threads, 1); ++k)
    workers.push_back(
        std::make_unique<TChartThread>(queue, styles, false, settings, *chartCopy, CurrentScreeningStep()));
  for (auto& w : workers) w->Start();
  WaitForWorkers(workers);
}

void RemoveSettingsFiles() {
  for (const QString& code : Market.Codes) QFile::remove(GetCodeChtFileName(code));
}

void ScreenMarket(benchmark::State& state, TScrStyles styles, int threads, bool curve, bool again = false) {
  TDigestHost host;
  SetScreeningHost(&host);
  // As many workers as the list's split gives (threads of them).
  int workerCount = 0;
  for (const QStringList& part : ListsAdd(Market.Codes, threads)) workerCount += part.isEmpty() ? 0 : 1;
  const int codes = int(Market.Codes.size());
  double secs = 0, cpu = 0;
  for (auto _ : state) {
    // Each run starts from the default sets, not the last run's saved ones;
    // the second run starts from the sets the first saved.
    RemoveSettingsFiles();
    // RUVELO_BENCH_AGAIN=N: N runs before the timed one.
    for (int k = 0; again && k < std::max(1, EnvInt("RUVELO_BENCH_AGAIN", 1)); ++k) {
      host.Lines.clear();
      RunWorkers(Market.Codes, styles, workerCount);
      std::printf("again: run %d before, results %s\n", k + 1, qPrintable(host.Digest()));
    }
    host.Lines.clear();
    Gaps.Clear();
    const double cpu0 = ProcessCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    RunWorkers(Market.Codes, styles, workerCount);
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
      "screening %s%s: %d codes x %d daily bars on %d threads: %.1f s wall, %.1f ms CPU per code, "
      "%.2f codes/s per core, 4,000 codes on 8 cores %.0f s%s, resident %.0f MiB, results %s (%zu charts); "
      "a worker between two searches: %.2f ms CPU, %.2f ms asleep\n",
      StylesName(styles), again ? " again" : "", codes, Market.Bars, threads, secs, cpuPerCode * 1000, perCore, projected,
      curve ? qPrintable(QStringLiteral(", speed-up %1x").arg(speedUp, 0, 'f', 2)) : "", ResidentMiB(),
      qPrintable(host.Digest()), host.Lines.size(), gapCpu, gapSlept);
  if (!again && styles.Day && styles.Week && styles.Mon && codes == 200 && Market.Bars == 5000)
    std::printf("results %s the stored digest %s\n", host.Digest() == StoredDigest ? "match" : "DIFFER FROM",
                qPrintable(StoredDigest));
  std::fflush(stdout);
}

// ---- one process against child processes ----

// A part's codes and its screened lines pass through files in the program
// folder: "part<j>.txt" (one code a line) and "lines<j>.txt" (key, tab, line).
QString PartFile(const QString& home, int j) { return home + QStringLiteral("/part%1.txt").arg(j); }
QString LinesFile(const QString& home, int j) { return home + QStringLiteral("/lines%1.txt").arg(j); }

void WriteLines(const QString& path, const QStringList& lines) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  f.write((lines.join(u'\n') + u'\n').toUtf8());
}

QStringList ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A copy of this program screening part J (RUVELO_BENCH_CHILD="home;J;workers").
int RunChildPart(const QString& spec) {
  const QStringList f = spec.split(u';');
  if (f.size() != 3) return 2;
  const QString home = f[0];
  const int j = f[1].toInt(), workers = f[2].toInt();
  TDigestHost host;
  SetScreeningHost(&host);
  RunWorkers(ReadLines(PartFile(home, j)), TScrStyles{true, true, true}, workers);
  SetScreeningHost(nullptr);
  QStringList out;
  for (const auto& [key, line] : host.Lines) out << key + u'\t' + line;
  WriteLines(LinesFile(home, j), out);
  return 0;
}

double ChildrenCpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_CHILDREN, &ru);
  return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

QString Home;

// Day, week and month of the market as a run of CPU kind Kind divides it,
// with child processes where the run would start them, or in this process
// alone.
void ScreenSplit(benchmark::State& state, int kind, bool children) {
  TDigestHost host;
  SetScreeningHost(&host);
  const QStringList& all = Market.Codes;
  const int parts = CpuWorkers(kind);
  const bool useChildren = children && UseChildProcesses(false, true, parts, int(all.size()));
  const auto workersOf = [kind](const QStringList& codes) {
    const int split = ThreadSplitCount(kind, int(codes.size()));
    if (split == 0) return 1;
    int n = 0;
    for (const QStringList& l : ListsAdd(codes, split)) n += l.isEmpty() ? 0 : 1;
    return n;
  };
  double secs = 0, cpu = 0;
  int childWorkers = 0;
  QStringList own = all;
  for (auto _ : state) {
    RemoveSettingsFiles();
    host.Lines.clear();
    std::vector<std::unique_ptr<QProcess>> procs;
    std::vector<QStringList> lists;
    if (useChildren) {
      lists = ExeListsAdd(all, parts);
      own = lists[size_t(parts - 1)];
      for (int j = 1; j < parts; ++j) {
        WriteLines(PartFile(Home, j), lists[size_t(j - 1)]);
        QFile::remove(LinesFile(Home, j));
      }
    }
    const double cpu0 = ProcessCpuSeconds(), childCpu0 = ChildrenCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    if (useChildren) {
      for (int j = 1; j < parts; ++j) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const int w = workersOf(lists[size_t(j - 1)]);
        childWorkers = std::max(childWorkers, w);
        env.insert(QStringLiteral("RUVELO_BENCH_CHILD"), QStringLiteral("%1;%2;%3").arg(Home).arg(j).arg(w));
        p->setProcessEnvironment(env);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start();
        procs.push_back(std::move(p));
      }
    }
    RunWorkers(own, TScrStyles{true, true, true}, workersOf(own));
    for (auto& p : procs) p->waitForFinished(-1);
    secs = double(timer.elapsed()) / 1000.0;
    cpu = ProcessCpuSeconds() - cpu0 + ChildrenCpuSeconds() - childCpu0;
    for (int j = 1; useChildren && j < parts; ++j)
      for (const QString& l : ReadLines(LinesFile(Home, j))) {
        const qsizetype tab = l.indexOf(u'\t');
        if (tab > 0) host.Lines[l.left(tab)] = l.mid(tab + 1);
      }
    state.SetIterationTime(secs);
  }
  SetScreeningHost(nullptr);
  const int codes = int(all.size());
  state.counters["cpu ms/code"] = codes > 0 ? cpu / codes * 1000 : 0;
  state.counters["codes/s"] = secs > 0 ? codes / secs : 0;
  if (useChildren)
    std::printf(
        "screening kind %d with %d child processes (%d codes each, up to %d workers) and %d codes on %d workers "
        "here: ",
        kind, parts - 1, int(ExeListsAdd(all, parts)[0].size()), childWorkers, int(own.size()), workersOf(own));
  else
    std::printf("screening kind %d in one process, %d codes on %d workers: ", kind, codes, workersOf(all));
  std::printf("%.2f s wall, %.1f ms CPU per code (children's included), %.1f codes/s, results %s%s\n", secs,
              codes > 0 ? cpu / codes * 1000 : 0, secs > 0 ? codes / secs : 0, qPrintable(host.Digest()),
              codes == 200 && Market.Bars == 5000
                  ? (host.Digest() == StoredDigest ? " (match the stored digest)" : " (DIFFER FROM the stored digest)")
                  : "");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // The market lives in a temporary program folder, never the user's; a
  // child part screens in its parent's.
  const QString childSpec = qEnvironmentVariable("RUVELO_BENCH_CHILD");
  QTemporaryDir home;
  Home = childSpec.isEmpty() ? home.path() : childSpec.section(u';', 0, 0);
  qputenv("RUVELO_HOME", Home.toUtf8());
  QCoreApplication app(argc, argv);
  QDir().mkpath(Home + QStringLiteral("/Dat"));
  for (const TIniKey& k : IniKeys())
    if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
  InitChartDefaults();
  InitParamSetDefaults();
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  SetChartSignals(&SimCalcService());
  // Each code runs the simulation search, as in the program (timed between
  // the searches).
  SetScreeningStep(&TimedSearchStock);
  if (!childSpec.isEmpty()) {
    const int rc = RunChildPart(childSpec);
    SetChartSignals(nullptr);
    return rc;
  }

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
  if (EnvInt("RUVELO_BENCH_CURVE", 1) != 0)
    for (int n : curve)
      benchmark::RegisterBenchmark(QStringLiteral("Screen/day+week+month/threads:%1").arg(n).toStdString().c_str(),
                                   [n](benchmark::State& st) { ScreenMarket(st, TScrStyles{true, true, true}, n, true); })
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kSecond);
  if (EnvInt("RUVELO_BENCH_AGAIN", 1) != 0)
    for (TScrStyles s : {TScrStyles{true, false, false}, TScrStyles{true, true, true}})
      benchmark::RegisterBenchmark(
          QStringLiteral("Screen/%1/again/threads:%2").arg(StylesName(s)).arg(most).toStdString().c_str(),
          [s, most](benchmark::State& st) { ScreenMarket(st, s, most, false, true); })
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kSecond);
  if (const int kind = EnvInt("RUVELO_BENCH_CPU_KIND", -1); kind >= 0)
    for (const bool children : {false, true, false, true})
      benchmark::RegisterBenchmark(
          QStringLiteral("Screen/kind:%1/%2").arg(kind).arg(children ? "children" : "one-process").toStdString().c_str(),
          [kind, children](benchmark::State& st) { ScreenSplit(st, kind, children); })
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kSecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetChartSignals(nullptr);
  return 0;
}

// Naming a per-code file that does not exist yet in a data folder of many
// price files (the live-feed timer asks for markers every second; downloads
// and screening name new files for every code).
//
// Makes 4,000 codes x 4 price files in a temporary folder (RUVELO_BENCH_FILES
// sets another code count) whose time is an hour old, then times
//   MissingFile  the path of a code's update marker (never present), and
//   PresentFile  the path of a code's daily file (present).
#include <benchmark/benchmark.h>
#include <sys/time.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "datastore/files/CodeFiles.h"

namespace {

struct TFolder {
  QTemporaryDir Dir;
  int Codes = 0;
  QString Path() const { return Dir.path() + u'/'; }
};

TFolder& Folder() {
  static TFolder f = [] {
    TFolder t;
    t.Codes = qEnvironmentVariableIntValue("RUVELO_BENCH_FILES");
    if (t.Codes <= 0) t.Codes = 4000;
    for (int i = 0; i < t.Codes; ++i)
      for (const char* ext : {"f", "d", "w", "m"}) {
        QFile file(t.Path() + QStringLiteral("%1.%2").arg(1000 + i).arg(QLatin1String(ext)));
        if (!file.open(QIODevice::WriteOnly)) std::abort();
      }
    timeval times[2] = {};
    times[0].tv_sec = times[1].tv_sec = QDateTime::currentSecsSinceEpoch() - 3600;
    utimes(QFile::encodeName(t.Dir.path()).constData(), times);
    return t;
  }();
  return f;
}

void MissingFile(benchmark::State& state) {
  TFolder& f = Folder();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CodeFilePath(f.Path(), QString::number(1000 + i), QStringLiteral("f_Update")));
    i = (i + 1) % f.Codes;
  }
}
BENCHMARK(MissingFile);

void PresentFile(benchmark::State& state) {
  TFolder& f = Folder();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CodeFilePath(f.Path(), QString::number(1000 + i), QStringLiteral("d")));
    i = (i + 1) % f.Codes;
  }
}
BENCHMARK(PresentFile);

}  // namespace

BENCHMARK_MAIN();

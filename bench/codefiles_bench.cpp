// Naming a per-code file that does not exist yet in a data folder of many
// price files (the live-feed timer asks for markers every second; downloads
// and screening name new files for every code).
//
// Makes 4,000 codes x 4 price files in a temporary folder (RUVELO_BENCH_FILES
// sets another code count) whose time is an hour old, then times
//   MissingFile  the path of a code's update marker (never present), and
//   PresentFile  the path of a code's daily file (present).
//   SaveThenLookUp/events:N  one stock of a screening: its settings file is
//                saved into the folder (so the folder has just changed), then
//                40 paths of files that are missing in the folder's case
//                (markers, comparison codes' files) are named; events:1 keeps
//                the listing by the folder's change events, events:0 by the
//                folder's time (which reads the folder on every lookup).
#include <benchmark/benchmark.h>
#include <sys/time.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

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

void SaveThenLookUp(benchmark::State& state) {
  TFolder& f = Folder();
  UseFolderEvents(state.range(0) != 0);
  int i = 0;
  for (auto _ : state) {
    {
      QFile file(f.Path() + QStringLiteral(".save.tmp"));
      if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1) std::abort();
    }
    const QString saved = f.Path() + QStringLiteral("%1.cht").arg(1000 + i);
    if (std::rename(QFile::encodeName(f.Path() + QStringLiteral(".save.tmp")).constData(),
                    QFile::encodeName(saved).constData()) != 0)
      std::abort();
    for (int k = 0; k < 40; ++k)
      benchmark::DoNotOptimize(
          CodeFilePath(f.Path(), QString::number(1000 + (i + k) % f.Codes), QStringLiteral("f_Lock")));
    i = (i + 1) % f.Codes;
  }
  UseFolderEvents(true);
}
BENCHMARK(SaveThenLookUp)->ArgName("events")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

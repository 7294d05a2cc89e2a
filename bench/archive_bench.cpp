// The daily archive read's two costs, each beside a baseline of the same
// work without our logic, measured in the same run:
//
//   ParseDay     a 4,000-line day CSV read (TArchiveDay) and every code's
//                bar taken, against RawLines: the same bytes only cut into
//                lines and fields;
//   Merge20Days  20 new days merged into 1,000 daily files of a year of
//                bars each (TWebDmF::KabukasToCds: the bars, the gap test,
//                the weekly and monthly files, three files stored), against
//                RewriteFiles: the same 1,000 daily, weekly and monthly
//                files only opened and stored again.
// The margin read is left out: the Japanese site is marked limited, so it
// answers at once with nothing.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "components/numbers/Dates.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/settings/IniKeys.h"
#include "download/ArchiveCsv.h"
#include "download/WebDm.h"
#include "platform/ProgramFolder.h"

namespace {

constexpr int Lines = 4000;
constexpr int Files = 1000;
constexpr int OldBars = 250;
constexpr int NewDays = 20;

QByteArray DayCsv() {
  QByteArray csv;
  for (int i = 0; i < Lines; ++i) {
    const int px = 500 + i % 3000;
    csv += "2024/03/06," + QByteArray::number(1300 + i) + ",11,\x83\x67\x83\x88\x83\x5e\x8e\xa9\x93\xae\x8e\xd4," +
           QByteArray::number(px) + "," + QByteArray::number(px + 10) + "," + QByteArray::number(px - 10) + "," +
           QByteArray::number(px + 5) + "," + QByteArray::number(100000 + i) + "\r\n";
  }
  return csv;
}

void RawLines(benchmark::State& state) {
  const QByteArray csv = DayCsv();
  for (auto _ : state) {
    int fields = 0;
    for (const QByteArray& line : csv.split('\n')) fields += static_cast<int>(line.split(',').size());
    benchmark::DoNotOptimize(fields);
  }
}

void ParseDay(benchmark::State& state) {
  const QByteArray csv = DayCsv();
  QStringList codes;
  for (int i = 0; i < Lines; ++i) codes << QString::number(1300 + i);
  for (auto _ : state) {
    const TArchiveDay day(csv);
    int bars = 0;
    TKabuka row;
    for (const QString& c : codes) bars += day.Take(c, row) == TArchiveDay::TTake::Bar;
    benchmark::DoNotOptimize(bars);
  }
}

// A program folder with 1,000 codes' daily, weekly and monthly files, kept
// aside so each round starts from the same files.
struct TFolder {
  QTemporaryDir Home;
  QString Dat, Saved;
  std::vector<TKabukas> Rows;
  TFolder() {
    SetProgramFolder(Home.path());
    for (const TIniKey& k : IniKeys())
      if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
    Dat = Home.path() + "/Dat/";
    Saved = Home.path() + "/Saved/";
    QDir().mkpath(Dat);
    QDir().mkpath(Saved);
    const int first = static_cast<int>(EncodeDate(2023, 1, 2));
    for (int f = 0; f < Files; ++f) {
      const QString code = QString::number(1300 + f);
      std::vector<TPriceRec> recs;
      int day = first;
      for (int n = 0; n < OldBars; ++day) {
        if (DayOfTheWeek(day) > 5) continue;
        TPriceRec r;
        r.Dt = day;
        r.St = r.Hi = r.Lo = r.Ed = r.Ch = Currency(1000 + n % 20);
        r.Dk = Currency(10000);
        recs.push_back(r);
        ++n;
      }
      WritePriceFile(GetCdFileName(code, QStringLiteral("d")), recs, false);
      WritePriceFile(GetCdFileName(code, QStringLiteral("w")), {recs.front()}, false);
      WritePriceFile(GetCdFileName(code, QStringLiteral("m")), {recs.front()}, false);
      TKabukas rows;
      for (int n = 0; n < NewDays; ++day) {
        if (DayOfTheWeek(day) > 5) continue;
        TKabuka k;
        k.Cd = code;
        k.Dt = day;
        k.St = k.Hi = k.Lo = k.Ed = k.Ch = Currency(1010 + n % 7);
        k.Dk = Currency(20000);
        rows.push_back(k);
        ++n;
      }
      Rows.push_back(std::move(rows));
    }
    for (const QString& f : QDir(Dat).entryList(QDir::Files)) QFile::copy(Dat + f, Saved + f);
  }
  void Restore() const {
    for (const QString& f : QDir(Saved).entryList(QDir::Files)) {
      QFile::remove(Dat + f);
      QFile::copy(Saved + f, Dat + f);
    }
  }
};

TFolder& Folder() {
  static TFolder* f = new TFolder;  // lives for the whole run
  return *f;
}

void RewriteFiles(benchmark::State& state) {
  TFolder& f = Folder();
  TWebDmF dm;
  for (auto _ : state) {
    for (const TKabukas& rows : f.Rows)
      for (const char* ext : {"d", "w", "m"}) {
        dm.MakeCds(rows.front().Cd, QString::fromLatin1(ext), dm.cdsKabu, true, false);
        dm.cdsKabu->Close();
      }
  }
}

void Merge20Days(benchmark::State& state) {
  TFolder& f = Folder();
  TWebDmF dm;
  dm.Options.WebSinyo = 0;
  SiteOkJP = false;  // the margin read answers at once
  int written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.Restore();
    state.ResumeTiming();
    written = 0;
    for (const TKabukas& rows : f.Rows) {
      TGetKB kb;
      dm.KabukasToCds(rows, kb);
      written += kb.Ret;
    }
  }
  SiteOkJP = true;
  state.counters["bars"] = written;
}

BENCHMARK(RawLines)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseDay)->Unit(benchmark::kMillisecond);
BENCHMARK(RewriteFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Merge20Days)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// ruvelo_samplegen <folder> [<manual>]: writes the sample data of the program
// (the master tables and the price files of the four codes that a first start
// copies into the data folder) and the short manual, converted from UTF-8. Everything is made up by seeded random
// walks; the same program always writes the same files.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <map>

#include "SampleMasters.h"
#include "SamplePrices.h"
#include "datastore/files/PriceFile.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"

namespace {

void WritePrices(const QString& path, const std::vector<TSampleBar>& bars, bool minute) {
  std::vector<TPriceRec> recs;
  recs.reserve(bars.size());
  for (const TSampleBar& b : bars) {
    TPriceRec r;
    r.Dt = b.Dt;
    r.St = Currency::FromRaw(b.St);
    r.Hi = Currency::FromRaw(b.Hi);
    r.Lo = Currency::FromRaw(b.Lo);
    r.Ed = Currency::FromRaw(b.Ed);
    r.Dk = Currency::FromRaw(b.Dk);
    r.Ch = Currency::FromRaw(b.Ch);
    r.Uz = Currency::FromRaw(b.Uz);
    r.Kz = Currency::FromRaw(b.Kz);
    r.Uzz = Currency::FromRaw(b.Uzz);
    r.Kzz = Currency::FromRaw(b.Kzz);
    r.Sb = Currency::FromRaw(b.Sb);
    recs.push_back(r);
  }
  WritePriceFile(path, recs, minute);
}

// The four codes whose prices ship with the program.
const TSampleSpec Specs[] = {
    {"1332", 1332, TSampleCalendar::Tokyo, TSampleSession::Tokyo, 380, 880, 0.016, 10000, 1.5e6, 100, true},
    {"998407", 998407, TSampleCalendar::Tokyo, TSampleSession::Tokyo, 15900, 39500, 0.012, 100, 1.0e9, 1000, false},
    {"USDJPY=X", 0x555344, TSampleCalendar::Fx, TSampleSession::AllDay, 104, 144, 0.005, 10, 0, 0, false},
    {"%5EDJI", 0x444A49, TSampleCalendar::NewYork, TSampleSession::NewYork, 16500, 43000, 0.010, 100, 3.2e8, 1000,
     false},
};

// The last bar with a close and the one before it.
void LastTwo(const std::vector<TSampleBar>& bars, Currency& st, Currency& hi, Currency& lo, Currency& ed, Currency& ed0,
             Currency& dk, Currency& dk0) {
  size_t i = bars.size();
  while (i > 0 && bars[i - 1].Ed <= 0) --i;
  if (i == 0) return;
  const TSampleBar& b = bars[i - 1];
  st = Currency::FromRaw(b.St), hi = Currency::FromRaw(b.Hi), lo = Currency::FromRaw(b.Lo);
  ed = Currency::FromRaw(b.Ed), dk = Currency::FromRaw(b.Dk);
  if (i >= 2) ed0 = Currency::FromRaw(bars[i - 2].Ed), dk0 = Currency::FromRaw(bars[i - 2].Dk);
}

// The summary a price read of the series would hand over: the last daily,
// weekly and monthly bars against the ones before, the margin ratio of the
// last day and the margin balances of the last week.
TGetKB SampleSummary(const QString& code, const TSampleSeries& s) {
  TGetKB r;
  InitGetKB(r, 4, code);
  r.Ret = int(s.Day.size());
  LastTwo(s.Day, r.StD, r.HiD, r.LoD, r.EdD, r.EdD0, r.DkD, r.DkD0);
  LastTwo(s.Week, r.StW, r.HiW, r.LoW, r.EdW, r.EdW0, r.DkW, r.DkW0);
  LastTwo(s.Month, r.StM, r.HiM, r.LoM, r.EdM, r.EdM0, r.DkM, r.DkM0);
  for (auto d = s.Day.rbegin(); d != s.Day.rend(); ++d)
    if (d->Ed > 0) {
      r.Sb = Currency::FromRaw(d->Sb);
      break;
    }
  if (!s.Week.empty()) r.KzW = Currency::FromRaw(s.Week.back().Kz), r.UzW = Currency::FromRaw(s.Week.back().Uz);
  if (!s.Day.empty()) r.FirstDt = int(s.Day.front().Dt), r.EndDt = int(s.Day.back().Dt);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: ruvelo_samplegen <folder> [<manual>]\n");
    return 2;
  }
  const QString folder = QDir::cleanPath(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "ruvelo_samplegen: cannot create %s\n", argv[1]);
    return 1;
  }
  try {
    const QDate first(2014, 1, 6), last(2025, 6, 27);
    std::map<QString, TGetKB> summaries;
    for (const TSampleSpec& spec : Specs) {
      const TSampleSeries s = MakeSampleSeries(spec, first, last, 3);
      const QString base = JoinPath(folder, spec.Code + ".");
      WritePrices(base + "d", s.Day, false);
      WritePrices(base + "w", s.Week, false);
      WritePrices(base + "m", s.Month, false);
      WritePrices(base + "f", s.Minute, true);
      // The code's own chart settings: none yet, so every value is the default.
      QFile cht(base + "cht");
      if (!cht.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw Exception("cannot write " + cht.fileName());
      summaries[spec.Code] = SampleSummary(spec.Code, s);
    }
    WriteSampleMasters(folder, summaries);
    // The short manual of the help viewer, in the program's text code.
    if (argc == 3) {
      QFile src(QString::fromLocal8Bit(argv[2]));
      if (!src.open(QIODevice::ReadOnly)) throw Exception("cannot read " + src.fileName());
      QString text = QString::fromUtf8(src.readAll());
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
      QFile dst(JoinPath(folder, "Ruvelo.txt"));
      if (!dst.open(QIODevice::WriteOnly | QIODevice::Truncate) || dst.write(ToSjis(text)) < 0)
        throw Exception("cannot write " + dst.fileName());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ruvelo_samplegen: %s\n", e.what());
    return 1;
  }
  return 0;
}

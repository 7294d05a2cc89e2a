// The archive's day CSV over arbitrary bytes: a bar is only ever taken from
// a line of its own code, with a date and a close, and only plain
// four-character codes pass as new listings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "download/ArchiveCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray s(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const TArchiveDay day(s);
  QStringList codes{QStringLiteral("7203"), QStringLiteral("130A")};
  for (size_t i = 0; i < day.Lines().size() && i < 64; ++i) codes << day.Lines()[i].Cd;
  for (const QString& code : codes) {
    TKabuka row;
    if (day.Take(code, row) != TArchiveDay::TTake::Bar) continue;
    if (row.Cd != code || row.Dt <= 0 || row.Ed <= Currency() || row.Ch != row.Ed) std::abort();
  }
  for (const TArchiveLine& l : day.Lines()) {
    if (l.Cd.isEmpty()) std::abort();
    if (IsPlainListingCode(l.Cd) && (l.Cd.size() != 4 || l.Cd.contains(QLatin1Char('.')))) std::abort();
  }
  return 0;
}

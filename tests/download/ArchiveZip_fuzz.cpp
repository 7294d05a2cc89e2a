// The day's zip over arbitrary bytes: unpacking gives the whole entry within
// its limit or nothing at all, and never touches the disk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "download/ArchiveZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray zip(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QByteArray csv = "x";
  QString why;
  const bool ok = UnpackArchiveCsv(zip, QStringLiteral("T240306.csv"), csv, &why);
  if (ok && (csv.size() > MaxArchiveEntryBytes || !why.isEmpty())) std::abort();
  if (!ok && (!csv.isEmpty() || why.isEmpty())) std::abort();
  ArchiveBodyMissing(zip);
  return 0;
}

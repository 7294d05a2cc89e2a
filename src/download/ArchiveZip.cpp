/*
 * Recognises a reply that stands for a missing day, and unpacks the day's CSV from a zip held in
 * memory. UnpackArchiveCsv opens the bytes through libzip, finds the entry by name, checks its
 * announced size and reads it block by block into a local array. The caller's Csv is filled only
 * once the whole entry has been read and its length agrees; each refusal passes through ZipFail,
 * which leaves Csv empty.
 */
#include "download/ArchiveZip.h"

#include <zip.h>

#include <memory>

#include "platform/TextCodec.h"

namespace {

// Discards instead of closing, since the archive is only read and has nothing to write back.
struct TArchiveZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct TArchiveEntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

bool ZipFail(QByteArray& csv, QString* why, const QString& text) {
  csv.clear();
  if (why) *why = text;
  return false;
}

}  // namespace

bool ArchiveBodyMissing(const QByteArray& Body) {
  static const QByteArray notFound("404 Not Found");
  static const QByteArray noFileUtf8 = QStringLiteral("ファイルなし").toUtf8();
  static const QByteArray noFileSjis = ToSjis(QStringLiteral("ファイルなし"));
  return Body.contains(notFound) || Body.contains(noFileUtf8) || Body.contains(noFileSjis);
}

bool UnpackArchiveCsv(const QByteArray& Zip, const QString& EntryName, QByteArray& Csv, QString* Why) {
  Csv.clear();
  if (Zip.isEmpty()) return ZipFail(Csv, Why, QStringLiteral("empty zip"));
  zip_error_t err;
  zip_error_init(&err);
  // The 0 for freep leaves the bytes owned by Zip, so they must stay unchanged until the archive
  // is discarded on return.
  zip_source_t* src = zip_source_buffer_create(Zip.constData(), static_cast<zip_uint64_t>(Zip.size()), 0, &err);
  if (!src) {
    zip_error_fini(&err);
    return ZipFail(Csv, Why, QStringLiteral("zip source"));
  }
  std::unique_ptr<zip_t, TArchiveZipCloser> zip(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err));
  if (!zip) {
    const QString text = QString::fromUtf8(zip_error_strerror(&err));
    // A failed open leaves the source with the caller; after a successful one the archive owns it
    // and zip_discard releases it.
    zip_source_free(src);
    zip_error_fini(&err);
    return ZipFail(Csv, Why, QStringLiteral("not a zip: ") + text);
  }
  zip_error_fini(&err);

  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  zip_int64_t index = -1;
  zip_stat_t st;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_init(&st);
    if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
    // Entry names are only compared, never used as paths; a name with a
    // folder part is another file than the day's.
    const QString name = QString::fromUtf8(st.name);
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) continue;
    if (name.compare(EntryName, Qt::CaseInsensitive) == 0) {
      index = i;
      break;
    }
  }
  if (index < 0) return ZipFail(Csv, Why, QStringLiteral("no entry ") + EntryName);
  // st still describes the matching entry, because the search loop breaks right after filling it.
  if (!(st.valid & ZIP_STAT_SIZE) || st.size > static_cast<zip_uint64_t>(MaxArchiveEntryBytes))
    return ZipFail(Csv, Why, QStringLiteral("entry too large: %1").arg(st.size));

  // Declared after zip and so destroyed before it: the entry is closed while its archive still
  // exists.
  std::unique_ptr<zip_file_t, TArchiveEntryCloser> file(
      zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(index), 0));
  if (!file) return ZipFail(Csv, Why, QString::fromUtf8(zip_strerror(zip.get())));
  // Read to the end (libzip checks the CRC there), never beyond the limit,
  // whatever the header announced.
  QByteArray out;
  out.reserve(static_cast<qsizetype>(st.size));
  char buffer[64 * 1024];
  for (;;) {
    const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) return ZipFail(Csv, Why, QString::fromUtf8(zip_file_strerror(file.get())));
    if (n == 0) break;
    // Tested before the append, so out never grows past 67,108,864 bytes.
    if (out.size() + n > MaxArchiveEntryBytes) return ZipFail(Csv, Why, QStringLiteral("entry unpacks too large"));
    out.append(buffer, static_cast<qsizetype>(n));
  }
  if (static_cast<zip_uint64_t>(out.size()) != st.size) return ZipFail(Csv, Why, QStringLiteral("entry size mismatch"));
  Csv = std::move(out);
  return true;
}

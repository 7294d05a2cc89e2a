#pragma once
// The daily archive's files as the tests build them: zips made in memory
// with libzip, and day CSVs from a few lines.

#include <zip.h>

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// A zip of the named entries (stored with deflate, as the service sends).
inline QByteArray MakeZip(const std::vector<std::pair<QByteArray, QByteArray>>& entries) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  zip_source_keep(out);
  zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &err);
  for (const auto& [name, data] : entries) {
    zip_source_t* s = zip_source_buffer(z, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
    zip_file_add(z, name.constData(), s, ZIP_FL_ENC_UTF_8);
  }
  zip_close(z);  // the entries' data must live until here
  QByteArray bytes;
  if (zip_source_open(out) == 0) {
    zip_source_seek(out, 0, SEEK_END);
    bytes.resize(static_cast<qsizetype>(zip_source_tell(out)));
    zip_source_seek(out, 0, SEEK_SET);
    zip_source_read(out, bytes.data(), static_cast<zip_uint64_t>(bytes.size()));
    zip_source_close(out);
  }
  zip_source_free(out);
  zip_error_fini(&err);
  return bytes;
}

// One CSV line of the archive: date, code, market, name (Shift_JIS bytes
// in the name as the service writes them), open, high, low, close, volume.
inline QByteArray ArchiveLine(const char* date, const char* code, double st, double hi, double lo, double ed,
                              long long dk) {
  return QByteArray(date) + "," + code + ",11,\x83\x67\x83\x88\x83\x5e," + QByteArray::number(st) + "," +
         QByteArray::number(hi) + "," + QByteArray::number(lo) + "," + QByteArray::number(ed) + "," +
         QByteArray::number(dk) + "\r\n";
}

#pragma once
// The day's zip of the archive, unpacked in memory: nothing is written to
// disk and no outside program runs. The zip is downloaded and so untrusted:
// only the one entry of the day's CSV is read, by its plain name; an entry
// name with a folder part never matches, an entry announcing or unpacking to
// more than MaxArchiveEntryBytes is refused, and a damaged, encrypted or
// otherwise unreadable entry (a checksum that does not match included) gives
// nothing at all rather than part of the text.

#include <QByteArray>
#include <QString>

inline constexpr qint64 MaxArchiveEntryBytes = 64LL << 20;

// Whether a downloaded body is the service's answer for a day without a
// file: it holds "404 Not Found" or "ファイルなし" (in UTF-8 or Shift_JIS).
bool ArchiveBodyMissing(const QByteArray& Body);

// The entry EntryName (compared ignoring case) of Zip into Csv. False, with
// Csv empty and the reason in Why (for the log), when it cannot be had.
bool UnpackArchiveCsv(const QByteArray& Zip, const QString& EntryName, QByteArray& Csv, QString* Why = nullptr);

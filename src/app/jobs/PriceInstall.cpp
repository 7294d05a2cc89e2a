#include "app/jobs/PriceInstall.h"

#include <QFile>

TKBInstallResult InstallKBFiles(const QStringList& codes, const std::function<QString(const QString&)>& dayFile,
                                const std::function<qint64(const QString&)>& download,
                                const std::function<void()>& step) {
  TKBInstallResult result;
  for (const QString& code : codes) {
    const QString day = dayFile(code);
    const QString bak = day + QStringLiteral("_bak");
    bool aside = false;
    if (QFile::exists(day)) {
      // A rename keeps the file whole or leaves it where it was; a stale
      // aside copy is never overwritten (it may be the only history left).
      if (!QFile::rename(day, bak)) {
        result.Skipped << code;
        if (step) step();
        continue;
      }
      aside = true;
    }
    const qint64 bytes = download(code);
    if (bytes < 1) {
      result.Failed << code;
      if (aside) {
        // Whatever the failed download left goes; the old file comes back.
        QFile::remove(day);
        if (!QFile::rename(bak, day)) {
          // Leave the copy where it is rather than lose it.
          result.Skipped << code;
          if (step) step();
          continue;
        }
      }
    } else {
      ++result.Count;
      result.Bytes += bytes;
      if (aside) QFile::remove(bak);
    }
    if (step) step();
  }
  return result;
}

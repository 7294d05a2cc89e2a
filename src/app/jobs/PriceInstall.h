#pragma once
// Price installation of a list of stocks: each stock's day file is replaced
// by what the price archive holds for it.
//
// The day file is set aside (renamed to ".d_bak") before the download, so a
// failed download never costs the price history: the aside copy is put back
// byte for byte. A stock whose file cannot be set aside is skipped and
// named in the result. No ".d_bak" stays behind.

#include <QString>
#include <QStringList>
#include <functional>

struct TKBInstallResult {
  int Count = 0;        // stocks installed
  qint64 Bytes = 0;     // bytes installed
  QStringList Failed;   // codes whose download failed (their day file kept)
  QStringList Skipped;  // codes whose day file could not be set aside
};

// DayFile names a code's day file; Download installs a code's archive into
// it (bytes installed, below 1 on failure); Step runs after each code.
TKBInstallResult InstallKBFiles(const QStringList& codes, const std::function<QString(const QString&)>& dayFile,
                                const std::function<qint64(const QString&)>& download,
                                const std::function<void()>& step = {});

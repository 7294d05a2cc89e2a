/*
 * Coordinates through empty files whose names are the price file's name plus "_Lock" or "_Update".
 * Creating and testing use the one path that MarkerPath gives, whereas removal goes through every
 * letter case of the name. Nothing is remembered in memory, so each call looks at the folder
 * again. Locks matter for chtFun only; CreateLockFile and IsLockDB clear a marker found for
 * another style.
 */
#include "datastore/market/Markers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "components/Windows.h"
#include "components/files/Files.h"
#include "datastore/chartshared/ChartLookups.h"
#include "datastore/files/CodeFiles.h"
#include "datastore/files/DataFolders.h"
#include "platform/Exception.h"
#include "platform/Thread.h"

namespace {

void PumpEvents() {
  if (OnMainThread()) QCoreApplication::processEvents();
}

// The kind is joined to the suffix, not to the code: 7203 with suffix "f" gives "7203.f_Lock".
QString MarkerPath(const QString& code, TChartStyle style, const QString& kind) {
  return CodeFilePath(GetChtDatDir(), code, GetStyleExt(style) + kind);
}

// Removes the marker in every letter case; true when one existed and all
// went.
bool RemoveMarkers(const QString& path) {
  const QFileInfo fi(path);
  const QStringList found = FindFilesNoCase(fi.path(), fi.fileName());
  if (found.isEmpty()) return false;
  bool ok = true;
  // DeleteFiles stands before "&& ok" so that one failed deletion does not skip the remaining
  // files.
  for (const QString& f : found) ok = DeleteFiles(f) && ok;
  return ok;
}

bool MarkerExists(const QString& path) { return QFileInfo::exists(path); }

[[noreturn]] void RaiseCreateError(const QFile& f) {
  throw Exception(QStringLiteral("目印ファイル「%1」を作成できません：%2").arg(f.fileName(), f.errorString()));
}

}  // namespace

bool CreateLockFile(bool create, const QString& code, TChartStyle style) {
  const QString path = MarkerPath(code, style, QStringLiteral("_Lock"));
  if (style != chtFun) {
    RemoveMarkers(path);
    return true;
  }
  if (!create) return RemoveMarkers(path);
  // Test and creation in one step: two parties can never both take the lock.
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    f.close();
    return true;
  }
  // A failed open has two meanings. If the marker is there, another party holds the lock; if not,
  // the cause is something else, such as a missing folder, and is raised.
  if (MarkerExists(path)) return false;
  RaiseCreateError(f);
}

bool IsLockDB(const QString& code, TChartStyle style) {
  const QString path = MarkerPath(code, style, QStringLiteral("_Lock"));
  if (style != chtFun) {
    RemoveMarkers(path);
    return false;
  }
  return MarkerExists(path);
}

bool RemoveStaleLockFile(const QString& code, TChartStyle style, int maxAgeSecs) {
  if (style != chtFun) return false;
  const QString path = MarkerPath(code, style, QStringLiteral("_Lock"));
  const QFileInfo fi(path);
  const QStringList found = FindFilesNoCase(fi.path(), fi.fileName());
  if (found.isEmpty()) return false;
  // Widened before the multiplication, since an int would overflow above 2,147,483 seconds, about
  // 24.8 days.
  const qint64 limit = QDateTime::currentMSecsSinceEpoch() - qint64(maxAgeSecs) * 1000;
  for (const QString& f : found) {
    const QDateTime written = QFileInfo(f).lastModified();
    // One marker that is fresh or has no valid time keeps them all. With maxAgeSecs 60, a marker
    // exactly 60 seconds old still counts as fresh.
    if (!written.isValid() || written.toMSecsSinceEpoch() >= limit) return false;
  }
  return RemoveMarkers(path);
}

bool SetUpdateMark(bool create, const QString& code, TChartStyle style) {
  const QString path = MarkerPath(code, style, QStringLiteral("_Update"));
  bool result = false;
  if (create) {
    QFile f(path);
    // Unlike the lock, a mark that already exists is no failure: it is opened again and emptied.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) RaiseCreateError(f);
    f.close();
    result = MarkerExists(path);
  } else {
    result = RemoveMarkers(path);
  }
  PumpEvents();
  return result;
}

bool IsUpdateMark(const QString& code, TChartStyle style) {
  return MarkerExists(MarkerPath(code, style, QStringLiteral("_Update")));
}

bool WaitFileExists(const QString& fileName) {
  for (int round = 0; round < 51; ++round) {
    // The wait comes before the test, so even a file that already exists costs one round.
    WaitProcessing(100);
    if (QFileInfo::exists(fileName)) return true;
  }
  return false;
}

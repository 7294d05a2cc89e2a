// The backup copy that stands in for the backup component until the
// maintenance windows are registered: the masters, the settings file and
// the chart settings files.

#include <QDir>
#include <QFileInfo>

#include "components/ErrorReport.h"
#include "components/files/Files.h"
#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/IniFile.h"
#include "platform/Exception.h"

bool TMaintenanceLink::CopyBackupItems(const QString& source, const QString& target) {
  // The close saved the masters already; the settings carry the backup
  // generation just chosen.
  try {
    CallWriteIni();
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("TKBBackRestore.CopyItems"));
  }
  QStringList files;
  for (const char* kind : {"Cd", "Kz", "Tr", "Trading"}) files << source + GetFileName(QString::fromLatin1(kind));
  files << GetIniFileName();
  const QString chtFolder = GetChtFolder();
  for (const QString& name : QDir(chtFolder).entryList({QStringLiteral("*.cht")}, QDir::Files))
    files << chtFolder + name;
  bool ok = true;
  for (const QString& file : files) {
    if (!QFileInfo::exists(file)) continue;
    const QString dst = target + QFileInfo(file).fileName();
    if (!CopyFile_(file, dst, false)) {
      ok = false;
      ReportError(nullptr, QStringLiteral("「%1」を「%2」へコピーできません").arg(file, dst),
                  QStringLiteral("TKBBackRestore.CopyItems"));
    }
  }
  return ok;
}

/*
 * Carries out the file work of the recovery remedies and tells whether a table or settings file
 * can be read. The functions share no state and work on the folder or file they are given; the
 * read checks turn exceptions into false, so a damaged file is an answer and not an error.
 */
#include "maintenance/RecoveryRemedies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "components/files/Files.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "platform/ClientDataSet.h"
#include "platform/MemIniFile.h"
#include "platform/ProgramFolder.h"

// A plain substring search that respects case: "cdscd" is not found, while a name inside a longer
// path is.
bool ErrTextNamesTable(const QString& errMsg) {
  if (errMsg.isEmpty()) return false;
  for (const char* name : {"cdsCd", "cdsCd_", "Cd.db", "cdsKz", "Kz.db", "cdsTr", "Tr.db", "cdsTrading", "Trading.db"})
    if (errMsg.contains(QLatin1String(name))) return true;
  return false;
}

bool ResetChartFiles(const QString& folder, QString* error) {
  const QString defIni = JoinPath(folder, QStringLiteral("DefIni.cht"));
  const QString bak = JoinPath(folder, QStringLiteral("DefIni.bak"));
  QString why;
  if (!CopyFile_(defIni, bak, false, &why)) {
    if (error) *error = why.isEmpty() ? QStringLiteral("「%1」の安全用コピーを作成できません").arg(defIni) : why;
    return false;
  }
  const QDir dir(folder);
  // The comparison ignores case, so the general settings are spared under a spelling such as
  // "defini.CHT" too.
  for (const QString& name : dir.entryList({QStringLiteral("*.cht")}, QDir::Files | QDir::Hidden))
    if (name.compare(QStringLiteral("DefIni.cht"), Qt::CaseInsensitive) != 0) QFile::remove(dir.filePath(name));
  // The copy takes DefIni.cht's place in one rename, so no moment leaves the
  // folder without it.
  if (std::rename(QFile::encodeName(bak).constData(), QFile::encodeName(defIni).constData()) != 0) {
    // By now the other chart files have been through the deletion; unlike a failed safety copy,
    // this false does not mean an untouched folder.
    if (error) *error = QStringLiteral("「%1」を「%2」へ戻せません").arg(bak, defIni);
    return false;
  }
  return true;
}

int ClearDrawingFiles(const QString& folder) {
  int removed = 0;
  const QDir dir(folder);
  // The second pattern takes two-character extensions ending in 0: "x.10" matches, "x.100" does
  // not.
  for (const QString& name :
       dir.entryList({QStringLiteral("*.lin"), QStringLiteral("*.?0")}, QDir::Files | QDir::Hidden))
    if (QFile::remove(dir.filePath(name))) ++removed;
  return removed;
}

bool TableFileOpens(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) return false;
  try {
    TClientDataSet cds;
    cds.LoadFromFile(fileName);
    return cds.Active();
  } catch (...) {  // a damaged table is what the mark reports
    return false;
  }
}

bool ChtFileUsable(const QString& fileName) {
  try {
    const TMemIniFile ini(fileName);
    // An empty file can be read without an error, so a section is asked for as well.
    return !ini.ReadFailed() && !ini.ReadSections().isEmpty();
  } catch (...) {  // unreadable counts as unusable
    return false;
  }
}

bool MadeOnNeedChtFileUsable(const QString& fileName) { return !QFile::exists(fileName) || ChtFileUsable(fileName); }

/*
 * Builds the rows of a list of backup folders and picks the newest of them. ReadBackupGeneration
 * gathers file times and a record count from one folder into a TBackupGeneration, which
 * BackupGenerationText turns into a display line and LatestBackupGeneration compares by its Time.
 * A folder that is not there keeps its zero times, so it can still be shown but is never picked.
 */
#include "maintenance/BackupGenerations.h"

#include <QFileInfo>
#include <algorithm>

#include "components/files/Files.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "platform/ClientDataSet.h"

QString BackupTimeText(TDateTime t) {
  return t != 0 ? FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), t) : QStringLiteral("-------------------");
}

int CdRecordCount(const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return 0;
  try {
    TClientDataSet cds;
    cds.LoadFromFile(fileName);
    return cds.RecordCount();
  } catch (...) {  // a damaged or unreadable table: its count is unknown
    return -1;
  }
}

TBackupGeneration ReadBackupGeneration(int no, const QString& folder) {
  TBackupGeneration g;
  g.No = no;
  g.Folder = folder;
  g.Exists = !folder.isEmpty() && QFileInfo(folder).isDir();
  if (!g.Exists) return g;
  // The file names are appended directly, so folder must end with a separator.
  g.IniTime = GetFileDate(folder + QStringLiteral("Ruvelo.ini"));
  g.TradingTime = GetFileDate(folder + QStringLiteral("Trading.db"));
  g.CdTime = GetFileDate(folder + QStringLiteral("Cd.db"));
  g.DefTime = GetFileDate(folder + QStringLiteral("DefIni.cht"));
  g.UserTime = GetFileDate(folder + QStringLiteral("UserScr.cht"));
  g.Time = std::max({g.IniTime, g.DefTime, g.UserTime, g.CdTime});
  g.CdCount = CdRecordCount(folder + QStringLiteral("Cd.db"));
  return g;
}

QString BackupGenerationText(const TBackupGeneration& g) {
  QString state;
  // A count of 0 needs the time to tell its cause: a missing file shows dashes, while an existing
  // file without records is shown as possibly damaged.
  if (g.CdCount >= 1 && g.CdTime > 0)
    state = QStringLiteral("　　正常　") + BackupTimeText(g.CdTime) +
            FormatFloat(QStringLiteral("　,0 Rec"), static_cast<double>(g.CdCount));
  else if (g.CdCount < 0)
    state = QStringLiteral("　　件数不明");
  else if (g.CdTime <= 0)
    state = QStringLiteral("　　----");
  else
    state = QStringLiteral("　　破損の可能性");
  return QStringLiteral("バックアップ－%1　　").arg(g.No) + BackupTimeText(g.Time) + QStringLiteral("　　") +
         BackupTimeText(g.TradingTime) + state;
}

int LatestBackupGeneration(const std::vector<TBackupGeneration>& list) {
  int best = -1;
  TDateTime bestTime = 0;
  // Starting from 0 with a strict comparison, times 0, 5, 5 give index 1.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Time > bestTime) {
      bestTime = list[i].Time;
      best = static_cast<int>(i);
    }
  return best;
}

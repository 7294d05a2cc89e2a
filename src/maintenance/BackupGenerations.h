#pragma once
// The automatic backup generations "BackUp0/" .. "BackUp9/" of the program
// folder as the restore window lists them: the files' times, the record
// count of the generation's stock master and the line of text shown for it.

#include <QString>
#include <vector>

#include "platform/DateTime.h"

inline constexpr int kBackupGenerations = 10;

struct TBackupGeneration {
  int No = 0;
  QString Folder;
  bool Exists = false;
  // Last-write times, 0 for a missing file.
  TDateTime IniTime = 0, TradingTime = 0, CdTime = 0, DefTime = 0, UserTime = 0;
  // The generation's time: the latest of the settings, chart settings and
  // stock master files (the trading record is shown, not counted).
  TDateTime Time = 0;
  // Records of its Cd.db: 0 when missing, -1 when it cannot be opened.
  int CdCount = 0;
};

// "yyyy/mm/dd hh:nn:ss", or "-------------------" for 0.
QString BackupTimeText(TDateTime t);
// The records of a stock-master file: 0 when it is missing, -1 when it
// cannot be opened.
int CdRecordCount(const QString& fileName);
// Reads generation No in Folder.
TBackupGeneration ReadBackupGeneration(int no, const QString& folder);
// The list line of a generation.
QString BackupGenerationText(const TBackupGeneration& g);
// The generation with the greatest time (the first on a tie), -1 when every
// time is 0.
int LatestBackupGeneration(const std::vector<TBackupGeneration>& list);

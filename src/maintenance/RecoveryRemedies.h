#pragma once
// The file work of the recovery wizard's remedies and its status checks,
// without widgets: which error texts name a master table, the reset of every
// chart setting (only after its safety copy succeeded), the clearing of the
// drawings and own-simulation inputs, and whether a table or a chart
// settings file can be read.

#include <QString>

// The error text names one of the tables a restore of a backup mends
// (cdsCd, Cd.db, cdsKz, Kz.db, cdsTr, Tr.db, cdsTrading, Trading.db).
bool ErrTextNamesTable(const QString& errMsg);

// The reset of every chart setting in Folder: DefIni.cht is copied to
// DefIni.bak first; only when that succeeded is every other "*.cht" deleted
// and the copy renamed back over DefIni.cht, so the general chart settings
// survive and the indicator choices of every stock go. False (Error set,
// nothing deleted) when the safety copy failed.
bool ResetChartFiles(const QString& folder, QString* error);

// Deletes every drawing ("*.lin") and own-simulation input ("*.?0") of
// Folder; answers how many files went.
int ClearDrawingFiles(const QString& folder);

// The table file opens (it is closed again at once).
bool TableFileOpens(const QString& fileName);
// The chart settings file has at least one section.
bool ChtFileUsable(const QString& fileName);
// A settings file the program writes when it first saves (DefIni.cht,
// UserScr.cht): missing is fine, a file that is there must be usable.
bool MadeOnNeedChtFileUsable(const QString& fileName);

#pragma once
// Taking in another PC's data folder: its masters ("*.db"), its two chart
// settings files and every file of each stock of the market list replace
// this PC's, as one TFileListCopy, so a failure or a cancel midway puts every
// replaced file back. Every table must load before anything is replaced,
// and the copy keeps the restore's journal across a kill. The own data
// folder is refused as the source.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "maintenance/FileListCopy.h"

// The files of the take-in from Source into Target: first the masters and
// chart settings files, then the files of Codes ("<code>.*").
std::vector<TFileCopyPair> TakeInFiles(const QString& source, const QString& target, const QStringList& codes,
                                       int* firstPartCount = nullptr);

struct TTakeInResult {
  bool Ok = false;
  bool Aborted = false;
  int Count = 0;
  QString Error;
};

// Copies the take-in; Progress as TFileListCopy's. Refuses (Error set,
// nothing copied) a source that is the target itself.
TTakeInResult TakeInData(const QString& source, const QString& target, const QStringList& codes,
                         const std::function<bool(int done, int total)>& progress = {},
                         const std::function<bool(const QString&, const QString&, QString*)>& copyOne = {});

#pragma once
// The folders of the program folder, the data folder in use (the server's
// in the LAN client modes), the master and work files by kind, and the
// per-code files of a stock. Folder texts always end with "/". Nothing here
// creates a folder.

#include <QString>

#include "datastore/chartsettings/ChartStyle.h"

// The data folders of the calling thread, taken once: while a scope lives,
// this thread's GetLocalDatDir and GetDatDir (and every name built on them:
// price files, per-code files, markers, settings files) answer the folders
// as they were when the scope began, instead of asking the program folder
// and the LAN settings again for every file. A screening worker holds one
// for its whole run, during which the job gate keeps the folders as they
// are. Other threads are not affected; scopes nest.
class TDataFolderScope {
 public:
  TDataFolderScope();
  ~TDataFolderScope();
  TDataFolderScope(const TDataFolderScope&) = delete;
  TDataFolderScope& operator=(const TDataFolderScope&) = delete;

  const QString& LocalDatDir() const { return LocalDatDir_; }
  const QString& DatDir() const { return DatDir_; }

 private:
  QString LocalDatDir_;
  QString DatDir_;
  const TDataFolderScope* Outer_;
};

// The first and second command-line parameters, stored by the main window
// at start. A screening child process gets its part number as the second
// one, and works on its own copy of the stock master ("Cd.db7").
extern QString CmdParam1;
extern QString CmdParam2;

// Folders: program folder + "Dat/", "Sample/", "Rakuten/", "ExtData/",
// "Download/"; GetDatDir is the server data folder SvDatDir in the LAN
// client modes (2, 3; a missing trailing "/" is added) and the local one
// otherwise. GetBackUpDir: program folder + "BackUp<AutoBackNo>/", empty when
// AutoBackNo is below 0.
QString GetLocalDatDir();
QString GetDatDir();
QString GetSampleDir();
QString GetRakutenDir();
QString GetExtDataDir();
QString GetDownloadDir();
QString GetBackUpDir();

// The file name of a master or work file kind (compared ignoring case),
// without folder; "Work" gives a complete path of a work file that does not
// exist yet. An unknown kind gives the empty text and shows the internal
// error dialog.
QString GetFileName(const QString& kind);
QString GetLocalFileName(const QString& kind);   // GetLocalDatDir + GetFileName
QString GetDatFileName(const QString& kind);     // GetDatDir + GetFileName
QString GetSampleFileName(const QString& kind);  // GetSampleDir + GetFileName, without CmdParam2

// Per-code files in the data folder (see CodeFiles.h for the code's case and
// the refusal of codes that are no plain file name).
QString GetCdFileName(const QString& code, const QString& ext);
QString GetCdStyleFileName(const QString& code, TChartStyle style);
QString GetLinFileName(const QString& code);
QString GetTreeSjJunFileName(int n);

// Checks a server data folder: true when Msg stays empty; otherwise Msg holds
// the reason ("Error：...").
bool CheckSvDatDir(const QString& path, QString& msg);

// The data folder and sample folder as the chart routines see them (the
// same folders as GetDatDir and GetSampleDir).
QString GetChtDatDir();
QString GetChtSampleDir();

// The path of a price file: data folder + code + "." + Ext. An empty Ext
// becomes "f_" + IntervalText for minute files of one interval, otherwise
// the suffix of the bar kind. DirOnly gives the data folder alone.
QString GetKabukaFileName(const QString& code, TChartStyle style, const QString& ext = {}, bool dirOnly = false,
                          const QString& intervalText = {});

#pragma once
// The price CSV import without widgets: the lines of a file turned into
// price rows (minute or day bars, the day and night sessions merged, the
// margin changes), and one file written into a stock's price files under
// backup. The files are copied aside before anything changes and put back
// byte for byte when the import is stopped, a bar is refused or a step
// fails; after success the weekly and monthly files follow the daily one.

#include <QString>
#include <QStringList>
#include <functional>

#include "maintenance/PriceCsv.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

class TWebDmF;

struct TImportOptions {
  int Style = 2;  // 1 minute, 2 day
  TPortColumns Columns;
  int TitleLines = 0;
  int DateFormat = 0;       // the date radio, the last resort of a date text
  bool HasSession = false;  // day file with a session column ("日中", "夜間")
  bool Uz = false, Kz = false, Txt = false;  // margin balances and memo read (day bars)
  bool Conv4 = false;  // the four prices multiplied by Conv4Factor
  int Conv4Factor = 0;
  int OldDataMode = 0;  // 0 add, 1 delete all first, 2 delete the file's period first (minute bars)
};

// One row as it is written (Dt a day serial, or a date-time for minute bars).
struct TImportRow {
  TDateTime Dt = 0;
  Currency St, Hi, Lo, Ed, Dk, Uz, Kz;
  QString Txt;
};

// Builds the rows of one file's data lines in order; holds the day-session
// row until its night line comes.
class TImportRowBuilder {
 public:
  explicit TImportRowBuilder(const TImportOptions& Options) : Opt_(Options), DateFormat_(Options.DateFormat) {}
  // The row of Line; false when nothing is to be written for it (no date or
  // no close, a held day-session line, another session text).
  bool Build(const QString& Line, TImportRow& Row);
  int DateFormat() const { return DateFormat_; }

 private:
  TImportOptions Opt_;
  int DateFormat_;
  bool Guessed_ = false;
  bool HaveHeld_ = false;
  TImportRow Held_;
};

// The timestamp of a minute line (the date plus the time of Time); a stamp
// on a Monday between 00:00 and the futures night close moves back to the
// Saturday. 0 when either part cannot be read.
TDateTime ImportMinuteStamp(int Day, const QString& Time);

// The warning text of a row whose high or low does not cover its open and
// close; empty for a sound row.
QString AbnormalBarText(const QString& Path, const QString& Code, const TImportRow& Row);

// What the caller answers during the import of one file.
struct TImportHooks {
  // A bar is abnormal: true writes it anyway, false stops the file.
  std::function<bool(const QString& Text)> Abnormal;
  // Polled between lines: true stops the file.
  std::function<bool()> Cancelled;
  // Lines read so far, every 100 lines.
  std::function<void(int Lines)> Progress;
  // A step is about to run ("store"); a raise here fails the import (tests).
  std::function<void(const QString& Step)> Step;
};

struct TImportFileResult {
  bool Done = false;     // written and stored
  bool Aborted = false;  // stopped by the user or at an abnormal bar
  int Rows = 0;          // data lines read
  QString Error;         // the failure's text; the files are as they were
};

// Imports the data lines of Lines (after Options.TitleLines) into Code's
// price files of Options.Style. Path only names the file in messages.
TImportFileResult ImportPriceLines(TWebDmF& Dm, const QString& Code, const QString& Path, const QStringList& Lines,
                                   const TImportOptions& Options, const TImportHooks& Hooks);

// The clipboard import: the text trimmed, split into lines, TABs made
// commas.
QStringList ClipboardImportLines(const QString& Text);
// The file of a clipboard import in Folder: "N225_" and the first ten
// characters of the first line, keeping only ASCII letters, digits, "_" and
// "-" (the text comes from anywhere and becomes a file name), or the time
// stamp Now ("yyyymmdd_hhnnss") when nothing is left.
QString ClipboardImportName(const QString& Folder, const QString& FirstLine, TDateTime Now);

// At the start, before anything reads prices: the backups of price files
// ("<code>.<kind>Bak") that a killed import or read left in Folder are put
// back over their price files (what the run had written half is undone)
// and logged. The files put back.
QStringList PutBackLeftOverKBBackups(const QString& Folder);

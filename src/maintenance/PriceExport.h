#pragma once
// The price CSV export without widgets: one stock's bars of a price file
// written as a Shift_JIS CSV text (CR LF), fields in the header's order,
// dates in one of the five forms, numbers with or without decimals and
// thousands separators, oldest or newest first, optionally in the layout of
// the MT4 trading platform ("yyyy.mm.dd,00:00" and no quotes anywhere).

#include <QString>
#include <QStringList>
#include <functional>

#include "maintenance/PriceCsv.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

class TWebDmF;

struct TExportOptions {
  int Style = 2;  // 1 minute, 2 day, 3 week, 4 month
  TPortColumns Columns;
  int DateFormat = 0;  // the date radio
  int TitleLines = 0;  // 0..3: that many minus one empty lines, then the captions
  bool Uz = false, Kz = false, Txt = false;
  bool SortAsc = true;
  bool NumComma = false;
  bool Decimal = true;
  bool Mt4 = false;  // day bars only
};

// A number by the pattern of the two switches: up to two decimals or whole,
// with or without thousands separators; 0 gives an empty field.
QString ExportNumber(Currency Value, bool Decimal, bool Comma);
// A date (or date-time for minute bars) in the radio's form; with Mt4
// "yyyy.mm.dd,00:00".
QString ExportDate(TDateTime Dt, int DateFormat, bool Mt4);
// Fields joined by ","; a field holding a blank, a control character, a
// quote or a comma is quoted with its quotes doubled; with Mt4 the quotes are
// taken out and the line split and joined again; trailing commas removed.
QString ExportJoin(const QStringList& Fields, bool Mt4);
// The caption line of the header order (PortCaption of each position; a
// "---" caption, the session item and the margin and memo items whose switch
// is off give empty fields), joined like a data line.
QString ExportTitleLine(const TExportOptions& Options);

// One bar as the export reads it from a price file.
struct TExportBar {
  TDateTime Dt = 0;
  Currency St, Hi, Lo, Ed, Dk, Uz, Kz;
  QString Txt;
};
QString ExportBarLine(const TExportBar& Bar, const TExportOptions& Options);

// The lines of a whole file for Bars (oldest first in the price file).
QStringList ExportLines(const std::vector<TExportBar>& Bars, const TExportOptions& Options);

// Writes Code's price file of Options.Style into FileName (replaced in one
// step). The number of bar lines written; 0 and no file when the price
// file cannot be opened; -1 with Error when the file cannot be written.
// Step is called after each bar (for a progress bar).
int ExportPriceFile(TWebDmF& Dm, const QString& Code, const QString& FileName, const TExportOptions& Options,
                    QString* Error = nullptr, const std::function<void(int Done, int Total)>& Step = {});

// The export may write into Folder: it exists and is none of the data
// folder, the sample folder and the program folder (any case).
bool ExportFolderAllowed(const QString& Folder);

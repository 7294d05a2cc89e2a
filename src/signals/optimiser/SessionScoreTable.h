#pragma once
// The results table of the session scores: the day and night score lines of
// the minute scan gathered in "Calc.db" (ExtData folder), keyed by date,
// session and line, and written out again as "Trade.csv".

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Currency.h"

class TClientDataSet;

// One score line: the key of its first field and the seven figures.
struct TScoreLine {
  int Ymd = 0;   // day serial
  int NiYa = 0;  // 0 day session, 1 night session
  int No = 0;
  Currency Corr, StdCorr, Stable, Profit, Risk, Score, Trade;
};

// Reads a score line. The first field is taken by its Shift_JIS bytes: 1..10
// the date "yyyy/mm/dd", 12..13 the session ("日" the day session, anything
// else the night session), 15..16 the line number (0 when not a number);
// fields 1..7 as money (empty or unreadable: 0). Nothing for a line whose
// date does not read, so a damaged line never lands in the table under day 0.
std::optional<TScoreLine> ParseScoreLine(const QString& ALine);

// "Calc.db" in the ExtData folder.
QString CalcDbFileName();
// "Trade.csv" in the ExtData folder.
QString TradeCsvFileName();
// The file's name with its extension replaced by ".bak".
QString BakFileName(const QString& AFileName);

// Opens the table on AFileName, made empty when the file is missing, ordered
// "Ymd;NiYa;No". Throws when an existing file does not open.
void OpenCalcTable(TClientDataSet& ACds, const QString& AFileName);

// Writes the lines into the table: a record of the same date, session and
// number is edited, any other appended. Empty and unreadable lines are
// skipped. Leaves the table unfiltered in key order on its first record;
// answers the lines written. The caller saves.
int MergeScoreLines(TClientDataSet& ACds, const QStringList& ALines);

// Saves the table to its file, a copy of the old file kept as ".bak" first.
// False (with AError) when the copy or the save failed.
bool BackupCalcTable(const QString& AFileName, QString* AError = nullptr);

// "yyyy/mm/dd 日(01), Corr, ..., Trade" per record in the view's order, after
// the header; two decimals.
QStringList TradeCsvLines(TClientDataSet& ACds);
// The lines as Shift_JIS with CR LF, replaced atomically.
bool WriteTradeCsv(const QString& AFileName, const QStringList& ALines, QString* AError = nullptr);

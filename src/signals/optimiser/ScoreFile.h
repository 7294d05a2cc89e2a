#pragma once
// The day and night score files the minute-chart scan writes for the session
// score window: "CorrNi.csv" (day) or "CorrYa.csv" (night) in the ExtData
// folder, Shift_JIS, CR LF, a header and one line per result row:
//   "yyyy/mm/dd 日(01), Corr, StdCorr, Stable, Profit, Risk, Score, "
// The reader takes bytes 1..10 of the key as the date, 12..13 as 日 or 夜 and
// 15..16 as the row, so the key keeps exactly this layout.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// The most rows a score file holds.
inline constexpr int ScoreFileRows = 20;

// The day (0) or night (1) choice of the last minute scan; it chooses the
// score file. Main thread only.
extern int CalcNiYa;

// "yyyy/mm/dd 日(nn)" or "yyyy/mm/dd 夜(nn)".
QString ScoreFileKey(const QDate& ADate, int ANiYa, int ARow);

// The lines of a score file for the minute scan's result lines (24 fields,
// in grid order, at most ScoreFileRows), the key correlation chosen by
// AKind: the header first.
QStringList ScoreFileLines(const QStringList& AResultLines, int AKind, const QDate& ADate, int ANiYa);

// The bytes of the file: Shift_JIS, each line ended by CR LF.
QByteArray ScoreFileBytes(const QStringList& ALines);

// Replaces the score file of ANiYa atomically; false (with AError) when it
// could not be written.
bool WriteScoreFile(int ANiYa, const QStringList& ALines, QString* AError = nullptr);

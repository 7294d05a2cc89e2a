#pragma once
// Stocks with failed or stale prices, without the window: which stocks are
// candidates (no price date, or a last price date at least a threshold of
// days before the day whose prices should be complete), the list lines, and
// the actions on the ticked ones (to the trash, out of the master, into a
// group). Main thread only.

#include <QString>
#include <QStringList>
#include <optional>

class TClientDataSet;

// The last price date of a master row: the whole number in the fourth
// comma-separated place of its SHLEW field (0: none).
int LastPriceDate(const QString& shlew);

struct TErrGetKBLine {
  QString Cd, Nam;
  int Dt = 0;   // last price date (day number), 0 none
  int Gap = 0;  // days before the expected date
  // "code：name(12),yyyy/mm/dd,gap" ("****/**/**" and "×：ＮＧ" without a date).
  QString Text() const;
};

// The candidate test. Name and Dt come with the stock lists; without Name
// (Known false) both are read from Master (a stock not in it has neither).
// Group-index codes are never candidates.
std::optional<TErrGetKBLine> ErrGetKBCandidate(const QString& cd, bool known, const QString& nam, int dt, int expected,
                                               int threshold, TClientDataSet* master);

// The code of a list line: the text before "：".
QString ErrGetKBLineCode(const QString& line);
// The copy text: every line with "：" as ",", trimmed, one per line.
QString ErrGetKBCopyText(const QStringList& lines);

enum class TErrGetKBAction { Dust, Delete, Group };
// Carries the action out on the codes in Master (missing ones skipped);
// answers how many rows changed: to the trash only rows whose Dust is
// exactly "0", into a group only rows without GrpChar.
int ApplyErrGetKB(TClientDataSet& master, const QStringList& codes, TErrGetKBAction action, const QString& grpChar);

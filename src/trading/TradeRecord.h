#pragma once
// The trade reports in the open trading record (Trading.db): report numbers,
// the lines of a report from the entry rows and back, storing and deleting a
// report.
//
// The plain fields (Ta, Mny, Te, Sum) always hold yen and the underscored
// ones the account's currency. An entry row of a foreign account holds the
// account's currency on its upper line and yen on its lower line, so the
// upper cells go to the underscored fields and the lower cells to the plain
// ones; a domestic row's single line goes to the plain fields and the
// underscored fields and the rate are 0.
//
// The record may be ordered and filtered for its list; numbering and storing
// look at every line whatever the filter, and leave order and filter as
// they found them.

#include <QString>
#include <vector>

#include "trading/TradeEntryRow.h"

class TClientDataSet;

// What every line of one report shares.
struct TReportHead {
  QString Kz;  // account code "1".."9"
  int Yt = 0;  // the account's use when the report is stored
  int Dt = 0;  // contract date, day serial
};

// The dust-bin flag as stored: 1 stays, anything else is 0.
inline int StoredDst(int dst) { return dst == 1 ? 1 : 0; }

// A row is stored when it has a quantity or a settlement (on a foreign
// account also a yen settlement alone).
bool IsStoredRow(const TEntryRow& row, bool foreign);

// The highest report number of the whole record + 1 (1 when it is empty).
int NextDen(TClientDataSet& trading);
// Deletes every line of report Den; answers how many.
int DeleteReport(TClientDataSet& trading, int den);
// Appends the stored rows of Rows as lines of report Den (Gyo = the row's
// number from 1). Throws std::range_error when a domestic amount is not 32-bit
// yen; nothing is appended then. Answers the lines appended.
int AppendReport(TClientDataSet& trading, const TReportHead& head, int den, const std::vector<TEntryRow>& rows);
// A correction: the lines of report Den replaced by the stored rows of Rows
// under Head (account and date as shown now). A correction without any
// stored row is refused (false) with the report's lines untouched: deleting
// a report is its own step. Throws like AppendReport before anything changes.
bool ReplaceReport(TClientDataSet& trading, const TReportHead& head, int den, const std::vector<TEntryRow>& rows);
// A new report: the next number, its lines appended; 0 (nothing stored) when
// no row is stored.
int AddReport(TClientDataSet& trading, const TReportHead& head, const std::vector<TEntryRow>& rows);

// The report a move button shows from the shown number Shown: the first,
// the last, the nearest existing number below Shown, the nearest at or
// above Shown + 1. 0 when there is none.
enum class TReportStep { First, Prior, Next, Last };
int StepReport(TClientDataSet& trading, int shown, TReportStep step);

// The lines of report Den in line order, as entry rows (row index = Gyo - 1,
// blank rows between); Head gets the report's account, use and date. Empty
// when the report has no lines.
std::vector<TEntryRow> LoadReport(TClientDataSet& trading, int den, TReportHead& head);

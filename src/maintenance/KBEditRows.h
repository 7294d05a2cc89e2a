#pragma once
// The price file editor's row work on an open price dataset (ordered by
// Dt): the date text of its date column, the deletes before and after a
// date, the row copy, and the close that deletes a file left without rows.

#include <QString>

#include "platform/DateTime.h"

class TClientDataSet;

// The date text: minute bars "yyyy/mm/dd hh:nn", others "yyyy/mm/dd"; the
// empty mask's blanks for a date not above 0.
QString KBDtText(TDateTime dt, bool minute);
// The date of a typed text: minute bars a date and time above 0, others a
// valid date (its day serial at least 1). False when the text is no such
// date ("2024/02/30"): the row's edit is then cancelled.
bool KBDtFromText(const QString& text, bool minute, TDateTime& dt);

// Deletes the rows whose Dt is not after D (from the first row on) or, with
// After, not before D (from the last row back); the rows deleted. The
// cursor ends on the first or the last row.
int DeleteKBRows(TClientDataSet& cds, TDateTime d, bool after);
// Inserts a copy of the current row (every field, the date included) and
// posts it; the copy becomes the current row.
void CopyKBRow(TClientDataSet& cds);
// Posts a pending edit and closes the dataset (writing its file); a file
// left without rows is deleted, so it is never taken for a damaged one.
// True when the file was deleted.
bool CloseKBFile(TClientDataSet& cds);

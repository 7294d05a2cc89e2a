#pragma once
// Comma-separated fields of the price and list files that the readers and
// importers parse. A comma always separates (there is no quoting: a comma
// inside quotation marks separates too), so does a TAB, and CR-LF when
// asked for. Fields are trimmed of blanks and control characters. A line
// that does not end in a comma reads as if it did: "a,b" and "a,b," both
// have two fields, "" has none. Field numbers count from 0.

#include <QString>
#include <QStringList>

#include "platform/Currency.h"
#include "platform/DateTime.h"

// Number of fields; counting stops at 100,001.
int GetCsvCount(const QString& s);
// Field N, trimmed; empty when there is no field N.
QString GetCsvField(const QString& s, int n, bool crLfSep = false);
// Field N (CR-LF separating too) as an integer; 0 when it is no number.
int GetCsvInt(const QString& s, int n);
// Field N as money; 0 when it is no number.
Currency GetCsvCurr(const QString& s, int n);
// Field N as a date, "-" and "." read as "/"; 0 when it is no date.
TDateTime GetCsvDate(const QString& s, int n);
// Sorts the lines by the number in field Field (0 when it is none),
// ascending or descending; lines with equal keys keep their order. A
// negative Field sorts by field 0 and then cuts every line after its first
// comma. False when the sort failed.
bool SortCsvList(QStringList& list, int field, bool desc);

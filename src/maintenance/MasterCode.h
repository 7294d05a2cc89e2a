#pragma once
// The one check of a stock code before it enters the stock master, shared by
// the editor's input row, the direct edit of its grid and the CSV import.
//
// A master code becomes the stem of the stock's file names (prices, drawings,
// settings), so a code the data folder cannot hold as a plain file name must
// never be stored: on top of IsSafeFileCode (no path separators, wildcards,
// control characters, leading "." or "..") the characters that other file
// systems reserve (< > : " |) and the device names (PRN, CON, AUX, NUL,
// COM1-9, LPT1-9, also before an extension, as in "CON.HK") are refused, as
// is the control row's code "0000". Codes are unique ignoring case, except
// the group-index codes ("_" and a group character), whose character case
// names a different group.

#include <QString>

class TClientDataSet;

// The code as the master stores it: trimmed, ASCII letters upper-cased;
// group-index codes ("_" and one character) stay as given.
QString MasterCodeForm(const QString& code);

// Whether Code (or the part of it before its first ".") is a device name.
bool IsDeviceCode(const QString& code);

// Why Code (already in its stored form) cannot name a stock; empty when it
// can. An empty code is refused too.
QString MasterCodeFault(const QString& code);

// Whether another row of the master under Cds holds Code (ignoring case, but
// exactly for group-index codes); the row whose code equals Own the same way
// is not counted (empty Own: every row counts). Cds's cursor, order and
// filter stay as they are: the search runs on an unfiltered clone.
bool MasterCodeTaken(TClientDataSet& cds, const QString& code, const QString& own = {});

// Whether two codes name the same stock (the rule of MasterCodeTaken).
bool SameMasterCode(const QString& a, const QString& b);

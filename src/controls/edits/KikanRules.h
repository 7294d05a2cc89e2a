#pragma once
// The rules of the from-to period field that need no widget: the layout of
// each style, the repair of unfilled digit positions and the reading of a
// field's text as a day (and time).

#include <QString>
#include <optional>

#include "platform/DateTime.h"

// Width of each up-down of the period field.
inline constexpr int kKikanUpDownWidth = 28;

struct TKikanLayout {
  int EditWidth = 0;
  QString Mask;          // edit mask of both fields
  QString Format;        // date format of both fields
  int ControlWidth = 0;  // the whole field with its two up-downs
};

// Styles 0 and 1 date and time, 2 and 3 date, 4 year and month; nothing for
// any other style.
std::optional<TKikanLayout> KikanLayoutOf(int style);

// Every blank at a '#' position of Mask becomes '0'.
QString ZeroFillBlanks(const QString& text, const QString& mask);

// Reads a field's text by the style: date and time, date, or year and month
// (the first day of that month). False for a text that does not read and
// for an unknown style.
bool ReadKikanDate(const QString& text, int style, TDateTime& value);

#pragma once
// The price CSV's column model and reading rules, shared by the price import
// and export windows: the eleven column items of a bar kind with their
// captions, the order of the items in a line (the header's order, which the
// user rearranges), the cleaning of a loaded file, the preview's search for
// the title lines, and the five date forms.
//
// A line is split by SplitCommaText (components/text/CommaText.h): quoted
// fields with doubled quotes, a bare blank splitting a field (a date and a
// time written with a blank between them are two fields), an empty field
// between two commas, one more empty field for a trailing comma. The text is
// Shift_JIS decoded first, so a double-byte character never splits.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "components/text/CommaText.h"

inline constexpr int PortItemCount = 11;

// Items of day, week and month bars (minute bars: see PortMinute*).
enum TPortItem : int {
  piDate = 0,
  piOpen = 1,
  piHigh = 2,
  piLow = 3,
  piClose = 4,
  piVolume = 5,
  piUz = 6,
  piKz = 7,
  piTxt = 8,
  piSession = 9,
};
// Items of minute bars.
enum TPortMinuteItem : int {
  pmDate = 0,
  pmTime = 1,
  pmOpen = 2,
  pmHigh = 3,
  pmLow = 4,
  pmClose = 5,
  pmVolume = 6,
};

// The caption of Item for bar kind Style (1 minute, 2 day, 3 week, 4 month);
// the memo caption names the bar kind ("日足　誌").
QString PortCaption(int Style, int Item);
// The item is right-aligned (a number), else centred.
bool PortRightAligned(int Style, int Item);
// The item that holds the open and the close of Style.
inline int PortOpenItem(int Style) { return Style == 1 ? int(pmOpen) : int(piOpen); }
inline int PortCloseItem(int Style) { return Style == 1 ? int(pmClose) : int(piClose); }

// The order of the items in a line: Items[position] is the item carried at
// that position of the header.
class TPortColumns {
 public:
  TPortColumns() { Reset(); }
  void Reset();
  // The position that carries Item, -1 when none does.
  int ColumnIndex(int Item) const;
  int ItemAt(int Position) const { return Position >= 0 && Position < PortItemCount ? Items_[Position] : -1; }
  // The section at From moves to To, the ones between shift by one.
  void Move(int From, int To);
  const std::array<int, PortItemCount>& Items() const { return Items_; }

 private:
  std::array<int, PortItemCount> Items_{};
};

// A file's text cleaned for reading: trimmed of leading and trailing blanks
// and empty lines, lines of nothing but commas and blanks dropped.
QStringList CleanPortLines(const QString& Text);
// The text names a trading session ("日中" or "夜間").
bool HasSessionText(const QString& Text);
// Puts the session item at position 1 for a file with a session column, and
// back at position 9 for one without.
void ApplySessionColumn(TPortColumns& Columns, bool HasSession);

// The fields of one CSV line.
inline QStringList PortFields(const QString& Line) { return SplitCommaText(Line); }

// The date radios: 0 "2008年4月19日", 1 "2008-4-19", 2 "2008/4/19",
// 3 "2008.4.19", 4 "20220401".
inline constexpr int PortDateFormatCount = 5;
// The date radio that fits Text (first match: "年", "-", "/", ".", eight
// characters), or Current when none does.
int GuessDateFormat(const QString& Text, int Current);
// The day serial of a date text, read by its own form first and then by the
// form of radio Format; 0 or less when it is no date.
int PortParseDate(const QString& Text, int Format);

// What the preview makes of the first lines of a file.
struct TPortPreview {
  std::vector<QStringList> Rows;  // up to five lines' fields
  int TitleLines = 0;             // lines before the first with an open and a close above 0
  int DateFormat = -1;            // the guessed radio, -1 when unchanged
};
// Looks at up to five Lines with the item order Columns for bar kind Style;
// the date form is guessed from each line that has an open and a close,
// starting from CurrentFormat.
TPortPreview PreviewPortLines(const QStringList& Lines, const TPortColumns& Columns, int Style, int CurrentFormat);

// The lines of a text file in Shift_JIS or UTF-8 (another program's), cleaned
// (CleanPortLines). False with the reason in Error when it cannot be read
// or is in UTF-16 or neither code.
bool ReadPortFile(const QString& Path, QStringList& Lines, QString* Error = nullptr);

#pragma once
// The indicator catalogue of the indicator settings panel: 256 fixed rows
// that tie each row of the panel's tree to a chart item (its check box), a
// buy/sell signal pair (its buy and sell cells) and a parameter page, under
// one of twelve groups. The rows never change; what a row currently shows
// (checked, signals on, mark counts) is kept per panel (IndexTreeRows.h).

#include <QString>
#include <QStringView>
#include <array>

#include "datastore/chartshared/ChartItems.h"

inline constexpr int TreeItemCount = 256;
inline constexpr int TreeGroupCount = 12;
// Groups 0..10 are built into the tree; group 11 (row 255, chiSim) is
// switched by the panel's check box "シミュレ" instead.
inline constexpr int TreeBuiltGroups = 11;
// Pages of the parameter page control: 0 is the empty page, the rows use
// 1..TreePageLast.
inline constexpr int TreePageLast = 119;

struct TTreeItem {
  const char16_t* Caption;  // text of the tree row
  int Group;                // 0..11
  const char16_t* ChtName;  // item of the check box; "" none, " " a row without its own item
  const char16_t* SimStem;  // +"k" the buy signal, +"u" the sell signal; "" no signal cells
  int PageNo;               // parameter page
  const char16_t* Parent;   // "" a top row of its group, else a child of the last top row
  const char16_t* NoCheck;  // "None": no check box
  const char16_t* Marks;    // "*": the mark and optimise cells

  QString CaptionText() const { return QString::fromUtf16(Caption); }
  QString ChtText() const { return QString::fromUtf16(ChtName); }
  QString SimText() const { return QString::fromUtf16(SimStem); }
  bool IsTop() const { return *Parent == 0; }
  bool HasCheck() const { return *NoCheck == 0; }
  bool HasSignal() const { return *SimStem != 0; }
  bool HasMarks() const { return *Marks == u'*'; }
  // A stem of the forecast signals ("ys..."), drawn with their own images.
  bool IsForecast() const { return SimStem[0] == u'y' && SimStem[1] == u's'; }
};

extern const std::array<TTreeItem, TreeItemCount> TreeItems;
extern const std::array<QStringView, TreeGroupCount> TreeGroups;

// The chart item of a name (its enumeration name, ignoring case), looked for
// among 0..248. Any other name, "chiNone" included, tells the user
// "GetChtOfName(%s)Error" and answers chiNone.
TChtItem GetChtOfName(const QString& name);
// The signal of a name among 2..255; 0 for any other, silently.
TSimItem GetSimOfName(const QString& name);
// The chart item a row's check box shows; chiNone for a row without one of
// its own ("" or " "), without a message.
TChtItem RowChtItem(int row);
// The buy and sell signals of a row; smNone without signal cells.
TSimItem RowBuySim(int row);
TSimItem RowSellSim(int row);
// The first row whose item is Item (-1 none).
int FirstRowOfItem(TChtItem item);
// The item name of the first row on page Page ("" none).
QString PageItemName(int page);

#pragma once
// The stock list's value columns: 201 column kinds (0..200), each with its
// group caption (the settings grid), its field of the stock master (or "*"
// for a value computed from other fields), its header caption per sub-index
// (usually the bar style: daily, weekly, monthly), its natural sort
// direction and the names of its sub-indexes.
//
// The kinds' rows come from the master's column catalogue (CdColumns). What depends
// on the settings or the open master (average periods, indicator-mode names,
// which fields exist) comes in through TColumnContext, resolved once per
// rebuild, never per cell.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "datastore/masters/CdColumns.h"

// One column definition.
struct TGetColumn {
  QString GroupCap;   // the catalogue's group title (settings grid)
  QString HeaderCap;  // one or two lines, separated by CR LF
  QString FieldName;  // master field, "*" computed, empty when missing
  int NatDir = 0;     // 0 none, 1 ascending, 2 descending: the first sort click
};

// What the captions and fields need of the settings and the open master.
struct TColumnContext {
  // Whether the open master has a field; empty when no master is open (every
  // field is then kept).
  std::function<bool(const QString&)> HasField;
  // Periods of averages 1..3 per bar style (day, week, month) of the list's
  // indicator mode.
  std::array<std::array<int, 3>, 3> AvPeriods{};
  // The fourth average's kind (0 EMA, 1 DEMA, 2 TEMA) and its signal kind
  // (0 EMA, 1 DEMA, 2 TEMA, 3 N signal) per bar style.
  std::array<int, 3> Av4Kind{};
  std::array<int, 3> Av4SigKind{};
  // The 34 indicator-mode names (as the settings hold them, with "設定").
  QStringList ModeNames;
  // The 36 pair texts of the moving-average difference kind (ColumnPairTexts).
  QStringList PairTexts;
};

// The definition of Kind with SubIndex; kinds outside 0..200 give an empty
// definition with natural direction 0.
TGetColumn GetColumn(int kind, int subIndex, const TColumnContext& ctx);
// The definition of catalogue row Row as kind Kind (the kind only matters
// for the kinds that build their own header).
TGetColumn GetColumnOfRow(const TColumnKindRow& row, int kind, int subIndex, const TColumnContext& ctx);

// The comma list of the names of a kind's sub-indexes (the settings grid's
// pick list).
QString ColumnSubList(int kind, const TColumnContext& ctx);

// The caption mode of a kind's catalogue row (None outside 0..200).
TCaptionMode ColumnCaptionMode(int kind);

// The 36 pair texts of the nine averages (day, week, month; averages 1..3):
// "%d%s：%d%s" for every pair a before b, in the order (1,2), (1,3) .. (8,9).
QStringList ColumnPairTexts(const std::array<std::array<int, 3>, 3>& periods);

// The order of the kinds in the settings grid (201 rows) and the rows after
// which a group separator line is drawn.
const std::array<int, ColumnKindCount>& ColumnGridOrder();
const std::array<int, 9>& ColumnGridSeparators();

// The context of the settings: averages and the fourth average's kinds of
// the list's indicator mode (ScrIniMode) per bar style, the mode names and
// the pair texts; HasField as given (the open master, or empty).
TColumnContext ColumnContextFromSettings(std::function<bool(const QString&)> hasField);

// The field-name suffix of a bar style sub-index: "D", "W", "M" for 0..2,
// empty otherwise.
QString StyleSuffix(int subIndex);

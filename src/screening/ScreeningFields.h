#pragma once
// The screening results of one computed chart (daily, weekly or monthly
// bars) copied into the stock's master row: one row of the field table per
// master field (CdFields), written in the table's order into the field of
// the chart's bar kind (a single field, the past close, has no kind).
//
// A row without a value routine stands for a chart read-out that the chart
// does not offer yet: its field is left as it is.

#include <QString>
#include <array>
#include <span>
#include <vector>

#include "datastore/chartshared/BarData.h"
#include "datastore/masters/CdFields.h"
#include "platform/ClientDataSet.h"

class TChartA;

// What the value routines read: the chart, its last priced bar and the bar
// before it, and the setting "screen with a past end date".
struct TScrContext {
  const TChartA& Chart;
  TData Last;
  TData Prev;
  bool ScrOldLim = false;
};

using TScrWriteFn = void (*)(TField& field, const TScrContext& context);

struct TScrFieldRow {
  TCdField Id;
  TScrWriteFn Write;  // null: not offered by the chart yet
  // The catalogue's name and whether the field has one per bar kind.
  const char* Base = CdFieldRow(Id).Name;
  bool Suffix = CdFieldRow(Id).Shape != TCdFieldShape::Single;
};

std::span<const TScrFieldRow> ScreeningFieldRows();

// The chart can be written: daily, weekly or monthly bars with a last
// priced bar dated after 0.
bool IsScreenableChart(const TChartA& chart);

// Kept field positions of the table (MasterWrites.h), per row and bar kind.
class TScrFieldHandles {
 public:
  // The field of table row Row for bar-kind suffix index Kind (0 D, 1 W, 2 M).
  TField* Field(const TClientDataSet& cds, size_t row, int kind);

 private:
  std::vector<std::array<int, 3>> Slots_;
  // The rows' field names per bar kind, made on a row's first write: a name
  // depends only on the row and the kind, so every later row reuses it.
  std::vector<std::array<QString, 3>> Names_;
};

// Writes the chart's results into the current row of Cds (edit, every
// field of the table, post); false when the chart cannot be written. An
// exception posts the fields written before it and is raised again.
bool WriteScreeningRow(TClientDataSet& cds, TScrFieldHandles& handles, const TChartA& chart, bool scrOldLim);

#pragma once
// The rows the series construction reads: for each shown item (or group of
// items sharing a pane) the series it draws, their kind, pen and own
// condition, and the pane axis with its format kind and fixed range. The
// rows are in set-up order; a series created later is drawn later.

#include <array>
#include <span>
#include <vector>

#include "chart/series/ChartSeriesFields.h"
#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartshared/ChartItems.h"

class TChartA;

using TRowTest = bool (*)(const TChartA&);
using TRowPen = int (*)(const TChartA&);

enum class TSlotKind {
  Line,       // price line (row without axis) or pane line
  Points,     // price points
  Bars,       // pane bars, dark outline
  LightBars,  // pane bars, light fill
};

// One series of a row: a single field or an element of an array field.
struct TSeriesSlot {
  TChartSeries* TChartSeriesFields::*Single = nullptr;
  TSeriesArray TChartSeriesFields::*Array = nullptr;
  int Index = 0;
  TSlotKind Kind = TSlotKind::Line;
  int Pen = 0;
  int AltPen = -1;          // the pen while the row's Swap test holds (-1: Pen)
  TRowPen PenOf = nullptr;  // a pen chosen by the settings (replaces Pen)
  TChtItem Item = chiNone;  // the series also needs this item on
  TRowTest Test = nullptr;  // and this condition
  int BarWidth = 0;         // bar width percent (0: the default 55)
  bool SolidLine = false;   // line style (or bar outline) forced solid
  int OutlineWidth = 0;     // bar outline width replacing the pen's (0: the pen's)
  bool LineHidden = false;  // the line itself is not drawn (read-outs only)

  TChartSeries*& Field(TChartSeriesFields& F) const { return Single ? F.*Single : (F.*Array)[size_t(Index)]; }
};

// Up to three items of a row. The places a row does not name hold chiNone:
// left to a plain array they would be item 0 (chiDvr1), and every row of
// one or two items would come on with the trend divergence.
class TRowItems {
 public:
  constexpr TRowItems() = default;
  constexpr TRowItems(TChtItem A, TChtItem B = chiNone, TChtItem C = chiNone) : Items_{A, B, C} {}
  constexpr const TChtItem* begin() const { return Items_.data(); }
  constexpr const TChtItem* end() const { return Items_.data() + Items_.size(); }

 private:
  std::array<TChtItem, 3> Items_{chiNone, chiNone, chiNone};
};

struct TSeriesRow {
  TRowItems Items;                        // any of them on
  bool NeedDk = false;                    // needs a file with volume
  TRowTest Test = nullptr;                // row condition besides the items
  TChtItem Axis = chiNone;                // the pane's key item; chiNone: price pane
  int Kind = 0;                           // axis format kind
  int TChartParam::*KindParam = nullptr;  // kind chosen by a parameter
  const char* Format = nullptr;           // a value format replacing the kind's
  TRowTest PriceKindIf = nullptr;         // the price format (kind 0) while this holds
  bool Fixed = false;
  TRowTest FixedIf = nullptr;  // the fixed range only while this holds
  double Min = 0, Max = 0;
  bool Inverted = false;
  bool GridHidden = false;
  bool LabelsOff = false;
  TRowTest Swap = nullptr;  // the slots take their AltPen
  std::vector<TSeriesSlot> Slots;
};

// The price-pane rows, then the price-pane and volume-weighted rows.
std::span<const TSeriesRow> PriceSeriesRows();
// The lower-pane rows (and the price-pane lines of the same indicators).
std::span<const TSeriesRow> PaneSeriesRows();

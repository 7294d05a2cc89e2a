#pragma once
// The series fill of a display run as data: per indicator family the rows
// "series <- value [warm-up]", whether a 0 is drawn (Force) and on which
// bars the family runs. The fill pass (ChartSeriesFill.cpp) walks the
// displayed bars once and, for every row whose series exists, adds one
// point through AddSeriesPoint. Families that split a value over bar series
// or add a second point at the same x are code in the pass.

#include <span>

#include "chart/series/ChartSeriesFields.h"
#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartshared/BarData.h"
#include "platform/Currency.h"

class TChartA;
class TChartSeries;
class TIndicatorContext;

// One bar of the fill as the rows see it.
struct TFillBar {
  const TChartA& Chart;
  const TIndicatorContext& C;
  const TData& D;     // the bar
  const TData& Prev;  // the bar before (a cleared bar before bar 0)
  const TChartParam& P;
  int I;        // its index
  bool PrevOk;  // the bar before has a price
};

using TFillValue = Currency (*)(const TFillBar&);
using TFillMinX = int (*)(const TFillBar&);
using TFillGate = bool (*)(const TFillBar&);

// A series field: a single one, or element Idx of an array.
struct TSeriesRef {
  TChartSeries* TChartSeriesFields::*One = nullptr;
  TSeriesArray TChartSeriesFields::*Arr = nullptr;
  int Idx = 0;
  TChartSeries* Get(const TChartSeriesFields& F) const { return One ? F.*One : (F.*Arr)[size_t(Idx)]; }
};

struct TFillRow {
  TSeriesRef Series;
  TFillValue Value;
  TFillMinX MinX;            // the point's x must lie above it
  bool Force;                // a 0 is drawn
  TFillGate Gate = nullptr;  // the row runs only where it holds
};

enum class TFillScope {
  Every,   // every displayed bar, future bars included
  Priced,  // only bars with a close above 0
};

struct TFillFamily {
  const char* Name;
  TFillScope Scope;
  std::span<const TFillRow> Rows;
};

// The families of the table in fill order.
std::span<const TFillFamily> SeriesFillTable();

// Adds (AX, AValue) to ASeries: nothing when there is no series, when the
// value is 0 and AForce is off, or when AX is not above AMinX.
void AddSeriesPoint(TChartSeries* ASeries, bool AForce, Currency AValue, double AX, double AMinX);


#pragma once
// The item catalogue as data: which bar field holds an item's value, which
// series draws it, how many bars warm it up, where its pane is centred and
// its display name. One row per item (items absent from a table have no
// answer there); TChartA's look-ups (ChartItemValues.cpp,
// ChartItemCatalogue.cpp) read these tables and the tests walk every row.
// Members are named by pointers, so a row with a field of the wrong type
// does not compile; each row also carries its target's name for review.

#include <array>
#include <span>

#include "chart/series/ChartSeriesFields.h"
#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartshared/BarData.h"
#include "datastore/chartshared/ChartItems.h"

// ---- the lower-pane items with one comparable value per bar, in their
// order (the first a mode shows names its divergence signals)
std::span<const TChtItem> ValuedLowerItems();

// ---- item to bar field
struct TItemFieldRow {
  TChtItem Item;
  TIdxField Field;
  const char* FieldName;  // the field's name: the item's without "chi", or the shared line's
};
std::span<const TItemFieldRow> ItemFieldRows();

// ---- item to series
// A series field of the chart: a single series or element Index of an array.
struct TItemSeriesRef {
  TChartSeries* TChartSeriesFields::*Single = nullptr;
  TSeriesArray TChartSeriesFields::*Array = nullptr;
  int Index = 0;
  const char* Name = nullptr;  // "FLineSrAv1U", "FLineSrMACD[1]"
  TChartSeries* Get(const TChartSeriesFields& F) const {
    if (Single) return F.*Single;
    if (Array) return (F.*Array)[size_t(Index)];
    return nullptr;
  }
};

// When the series counts: always (the item being shown), when a period
// parameter is positive, when the bars carry volume, when trades are shown;
// sgDeki: the force bars while chiDkFo is shown, else the volume line, and
// only with volume.
enum TSeriesGate { sgAlways, sgAve1, sgAve2, sgAve3, sgAveMax, sgAveZ3, sgVolume, sgTrade, sgDeki };

struct TItemSeriesRow {
  TChtItem Item;
  TSeriesGate Gate;
  // The first of these that exists is the item's series.
  std::array<TItemSeriesRef, 5> Refs;
};
std::span<const TItemSeriesRow> ItemSeriesRows();

// ---- item to warm-up span
// srSum: the sum of the parameters times Mul; srMax: the largest of them;
// srConst: Mul; the others are the chart's own spans (the HMA period of the
// first line, the largest KAMA period, the SVR span).
enum TSpanRule { srSum, srMax, srConst, srHmaFirst, srKamaMax, srSvr };

struct TItemSpanRow {
  TChtItem Item;
  TSpanRule Rule;
  std::array<int TChartParam::*, 3> Params;
  int Mul;
};
std::span<const TItemSpanRow> ItemSpanRows();

// ---- item to pane centre
// crConst: Value; crRangeMid: the middle of the displayed range's high and
// low; the pair rules: the mean of the run's highest and lowest value of
// that line; crDkAv1: the scaled mean of the volume average's extremes with
// the raw average, else 50; crDeki: the volume pane's centre.
enum TCentreRule { crConst, crRangeMid, crSnkAW, crBoAW, crBoBW, crC1, crC2, crDkAv1, crCvd, crCpvd, crDeki };

struct TItemCentreRow {
  TChtItem Item;
  TCentreRule Rule;
  double Value;
};
std::span<const TItemCentreRow> ItemCentreRows();

// ---- item to display name
// nbText: Name as it stands; nbSlope and nbDeviation: the legend name of
// moving average Avg followed by " (傾き)" or " (乖離)"; nbAv4: the fourth
// average's legend.
enum TNameBuild { nbText, nbSlope, nbDeviation, nbAv4 };

struct TItemNameRow {
  TChtItem Item;
  TNameBuild Build;
  const char* Name;  // UTF-8; null for a built name
  int Avg;           // 1..3 for the built average names
};
std::span<const TItemNameRow> ItemNameRows();

#pragma once
// The tables that turn the indicator slots of a thumbnail chart into series:
// which series an item activates and with which line pen (activation), which
// slot goes into which series point by point (fill), and which lower-pane
// axis takes its range from which series (pane ranges). The pass walks them;
// a new indicator adds its rows here and nothing else.
//
// Parameter tests and values are plain functions, mostly the templates
// below over a member of the parameter record or of the bar row, so a row
// that names a wrong member does not compile.

#include <cstdint>
#include <span>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"
#include "thumbnails/ThumbPanes.h"
#include "thumbnails/ThumbPass.h"

// ---- series of the chart by group and index

enum TThumbSeriesGroup : uint8_t {
  tsgNone,
  tsgItems,   // FSrItems[0..125]
  tsgLinesA,  // FSrLinesA[0..14]
  tsgLinesB,  // FSrLinesB[0..2]
  tsgBars,    // FSrBars[0..9]
  tsgLine,    // FSrLine
  tsgPos,     // FSrPos
  tsgDk,      // FSrDk
  tsgKaDk1,   // FSrKaDk1 .. 3
  tsgKaDk2,
  tsgKaDk3,
};

struct TThumbSeriesRef {
  TThumbSeriesGroup Group = tsgNone;
  int Index = 0;
};
constexpr TThumbSeriesRef SrItem(int i) { return {tsgItems, i}; }
constexpr TThumbSeriesRef SrLineA(int i) { return {tsgLinesA, i}; }
constexpr TThumbSeriesRef SrLineB(int i) { return {tsgLinesB, i}; }
constexpr TThumbSeriesRef SrBar(int i) { return {tsgBars, i}; }
constexpr TThumbSeriesRef SrLine() { return {tsgLine, 0}; }
constexpr TThumbSeriesRef SrPos() { return {tsgPos, 0}; }
constexpr TThumbSeriesRef SrDk() { return {tsgDk, 0}; }
constexpr TThumbSeriesRef SrKaDk(int k) { return {TThumbSeriesGroup(tsgKaDk1 + k - 1), 0}; }

// The series named; null for none or an index outside its group.
TChartSeries* ThumbSeriesOf(const TChartB& Chart, TThumbSeriesRef Ref);

// ---- parameter tests

// A condition over the run's copy and whether the shown bars have volume.
using TThumbTest = bool (*)(const TThumbPassIn& In, bool HasDk);

template <auto Member>
bool ParamAbove0(const TThumbPassIn& In, bool /*HasDk*/) {
  return In.Param.*Member > 0;
}
template <int K>
bool GmmaAbove0(const TThumbPassIn& In, bool /*HasDk*/) {
  return In.Param.Gmma[size_t(K)] > 0;
}
inline bool HasVolume(const TThumbPassIn& /*In*/, bool HasDk) { return HasDk; }
template <TChtItem Item>
bool ItemOn(const TThumbPassIn& In, bool /*HasDk*/) {
  return In.IsItem(Item);
}

// ---- activation

// A series and its line pen; with Only, the series is left out unless it
// holds; with ActiveWhen, it decides for this series instead of the row's.
struct TThumbSeriesPen {
  TThumbSeriesRef Series;
  int Pen = -1;
  TThumbTest Only = nullptr;
  TThumbTest ActiveWhen = nullptr;
};

inline constexpr int ThumbMaxSeriesPerItem = 7;

// Activation of an item that is on: every series gets its pen, active when
// ActiveWhen holds (null: always), inactive otherwise. With Guard the row
// counts only when it holds; Extra does what the item needs beyond its
// series (a pane axis shown, a value format).
struct TThumbActivation {
  TChtItem Item;
  TThumbSeriesPen Series[ThumbMaxSeriesPerItem];
  TThumbTest ActiveWhen = nullptr;
  TThumbTest Guard = nullptr;
  void (*Extra)(TChartB& Chart, const TThumbPassIn& In) = nullptr;
};

// In item order; the pass applies the rows of the items that are on in that
// order, so of two items sharing series the later decides the pens.
std::span<const TThumbActivation> ThumbActivations();

// ---- fill

// Block C takes the shown rows with a positive close, block A every shown
// row.
enum TThumbFillBlock : uint8_t { tfbClose, tfbAll };

struct TThumbFillArgs {
  const TDataRowB& R;
  const TThumbPassIn& In;
};
using TThumbFillValue = Currency (*)(const TThumbFillArgs& A);
// The warm-up of a series in bars: bar numbers up to it take no point.
using TThumbMinX = int (*)(const TChartParam& P);

// One series of the fill: with Force a value of 0 is drawn too.
struct TThumbFill {
  TThumbFillBlock Block;
  TThumbSeriesRef Series;
  TThumbMinX MinX;
  bool Force;
  TThumbFillValue Value;
  TThumbTest Guard = nullptr;
};

template <auto Member>
Currency SlotOf(const TThumbFillArgs& A) {
  return A.R.*Member;
}
template <auto Member>
int MinXOf(const TChartParam& P) {
  return int(P.*Member);
}
template <int V>
int MinXConst(const TChartParam& /*P*/) {
  return V;
}

// Block C rows first, then block A rows; within a block in table order.
std::span<const TThumbFill> ThumbFills();

// ---- ranges of the lower panes

// With its item on (When), the pane axis gets the range of the largest and
// the smallest value of the series named, widened by 10 %.
struct TThumbPaneRange {
  TThumbTest When;
  TThumbSeriesRef Series[4];
  TAxisMember Axis;
};
std::span<const TThumbPaneRange> ThumbPaneRanges();

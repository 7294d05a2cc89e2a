#pragma once
// The right-edge scale labels of band indicators on the price pane: which
// one band is labelled (the first shown item of a fixed order whose
// right-scale option is on), the texts of its lines, and which labels fit
// without overlapping.

#include <QString>
#include <span>
#include <vector>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"

class TChartA;

// What a labelled item's labels are.
enum class TScaleLabels : uint8_t { Averages, Pivots, FiboPivots, Bands, Bo4Table };

struct TScaleLabelRow {
  TChtItem Item;
  bool TChartParam::*Option;  // the right-scale option
  TScaleLabels Kind;
  int FirstLine = 0;  // band items: the first of the lines L0..L5 they have
};

// The label items in their order of priority.
std::span<const TScaleLabelRow> ScaleLabelRows();
// The item whose labels are painted: the first row shown with its option
// on; chiNone when there is none or the parent bars' display is on.
TChtItem GetScaleLabelItem(const TChartA& AChart);

// The text of band line ALine (0..5: +3σ, the sell threshold, +1σ, the
// centre, -1σ, the buy threshold) with U and K the thresholds; AAtr halves
// them for the inner lines.
QString BandLineText(int ALine, Currency U, Currency K, bool AAtr, const QString& APrice);

// One candidate label: its y (top of the text) and whether it is a starred
// threshold label, which is written even when it overlaps.
struct TScaleLabel {
  int Y = 0;
  bool Starred = false;
  bool Written = false;
};
// Marks the labels that are written, in the given order (highest first):
// inside APaneTop..APaneBottom - ATextH, and not within a text line less
// two pixels below the last written one unless starred.
void PlaceScaleLabels(std::vector<TScaleLabel>& ALabels, int APaneTop, int APaneBottom, int ATextH);

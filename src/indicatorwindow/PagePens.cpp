#include "indicatorwindow/PagePens.h"

#include <array>

#include "chart/series/SeriesBuildTable.h"
#include "datastore/chartshared/ChartPens.h"
#include "indicatorwindow/IndexCatalogue.h"

namespace {

struct TPagePen {
  int Page;
  int Pen;
};

// Pages whose lines the painting draws without a series of the chart:
// the Fibonacci division, channel and fan and the Gann angles.
constexpr TPagePen PaintedPens[] = {{111, 310}, {112, 325}, {113, 334}, {114, 87}};

// Lines the chart draws outside its series table: Kagi's rising line, the
// inverse watch curve, the volume's bars, the pattern forecast's first
// projection, the exits' buy line, the first comparison chart and the first
// old-price shift.
constexpr TPagePen OwnLinePens[] = {{56, 149}, {58, 117}, {93, 82}, {95, 154}, {105, 141}, {108, 96}, {110, 56}};

// Chart kinds the painting draws as candles of their own colours (averaged
// candles, new-price bars, Renko, variable bars, parent-chart bars): their
// rising candle's line, for pages whose items have no line series.
constexpr TPagePen CandlePens[] = {{53, 233}, {54, 393}, {55, 395}, {61, 179}, {62, 351}};

// The bands the painting fills for the band pages: Ichimoku's clouds, the
// envelopes of the three averages, the regression channel, the ATR band's
// upper zone, the high-low band, the two regression trends, the two
// Bollinger bands and the safe zone.
constexpr TPagePen PageBands[] = {{8, 0},   {9, 30},  {10, 3},  {11, 6},  {12, 9},  {24, 20}, {26, 70},
                                  {30, 23}, {34, 11}, {35, 14}, {36, 17}, {37, 53}, {104, 68}};

}  // namespace

int ItemLinePen(TChtItem item) {
  for (auto rows : {PriceSeriesRows(), PaneSeriesRows()})
    for (const TSeriesRow& r : rows) {
      bool drawn = false;
      for (TChtItem i : r.Items) drawn = drawn || i == item;
      if (!drawn || r.Slots.empty()) continue;
      for (const TSeriesSlot& s : r.Slots)
        if (s.Kind == TSlotKind::Line && !s.LineHidden) return s.Pen;
      return r.Slots.front().Pen;
    }
  return -1;
}

int PageLinePen(int page) {
  for (const TPagePen& p : PaintedPens)
    if (p.Page == page) return p.Pen;
  for (int row = 0; row < TreeItemCount; ++row) {
    if (TreeItems[size_t(row)].PageNo != page) continue;
    const int pen = ItemLinePen(RowChtItem(row));
    if (pen >= 0 && pen < LinePenCount) return pen;
  }
  for (const TPagePen& p : OwnLinePens)
    if (p.Page == page) return p.Pen;
  for (const TPagePen& p : CandlePens)
    if (p.Page == page) return p.Pen;
  return -1;
}

int PageBand(int page) {
  for (const TPagePen& p : PageBands)
    if (p.Page == page) return p.Pen;
  return -1;
}

// Dotted guide lines into the empty right margin of the chart (the
// "右余白へ予想補助線を引く" option): the finished segments of the regression
// and trend channels continue with the slope of their centre line (in the
// foreground pass), every other line or bar series with the slope of its
// last segment (in the background pass).

#include <algorithm>
#include <cmath>

#include "chartpaint/ChartPainting.h"
#include "datastore/chartshared/ChartPens.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"

namespace {

// The lines of a channel kind top to bottom with their pens; the centre line
// is at Centre.
struct TChannelKind {
  // The loops over a kind's lines stop at Count, so the entries of Pens beyond it are not read:
  // the third kind fills five of its seven.
  int Count;
  int Centre;
  int Pens[7];
};
// The index is the channel kind that ChannelValue, ChannelGuideOn and C.ChannelWins share; a new
// order here needs the same order in those three.
constexpr TChannelKind ChannelKinds[3] = {
    {7, 3, {290, 31, 32, 33, 34, 35, 291}},
    {7, 3, {292, 36, 37, 38, 39, 40, 293}},
    {5, 2, {111, 112, 113, 114, 115}},
};

// Reads one line's value at one bar. Kinds 0 and 1 have their own tables and any other kind reads
// TreSk. ALine is not checked, so callers keep it below the kind's Count.
Currency ChannelValue(const TData& B, int AKind, int ALine) {
  const TDataIdx& BX = B.X();
  switch (AKind) {
    case 0:
      return BX.SenkA[size_t(ALine)];
    case 1:
      return BX.SenkB[size_t(ALine)];
    default:
      return BX.TreSk[size_t(ALine)];
  }
}

// Clipping comes off however the drawing ends.
class TClipGuard {
 public:
  // Sets no clip itself. The owner calls ClipRectangle after creating the guard, and the
  // destructor undoes it on each way out, early returns included.
  explicit TClipGuard(TChartCanvas& c) : C_(c) {}
  ~TClipGuard() { C_.UnClipRectangle(); }
  TClipGuard(const TClipGuard&) = delete;
  TClipGuard& operator=(const TClipGuard&) = delete;

 private:
  TChartCanvas& C_;
};

}  // namespace

// Called for both passes; P.Back decides which half of the guides a call draws.
void TChartPainting::PhaseRightLines() {
  if (!C.GetRightLine()) return;
  if (P.Back)
    DrawSeriesGuides();
  else
    DrawChannelGuides();
}

// Kinds 0 and 1 need their chart item switched on and a setting of at least 1; any other kind
// number is answered by the chiTreSk item alone.
bool TChartPainting::ChannelGuideOn(int AKind) const {
  const TChartParam& p = C.GetParam();
  switch (AKind) {
    case 0:
      return C.IsItem(chiSenkA) && p.SenkAr >= 1;
    case 1:
      return C.IsItem(chiSenkB) && p.SenkBr >= 1;
    default:
      return C.IsItem(chiTreSk);
  }
}

// Takes the slope of each segment's centre line in pixels, runs that line on to the right edge,
// and then draws the kind's other lines parallel to it.
void TChartPainting::DrawChannelGuides() {
  if (!ChannelGuideOn(0) && !ChannelGuideOn(1) && !ChannelGuideOn(2)) return;
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  TClipGuard guard(c);
  // QRect's right() and bottom() name the last pixel inside the rectangle, so one is added to keep
  // that pixel in the clip.
  c.ClipRectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  const int right = r.right();
  const int n = int(C.Datas.size());
  const auto y = [this](Currency v) { return C.GetYPos(v.ToDouble()); };
  for (int kind = 0; kind < 3; ++kind) {
    if (!ChannelGuideOn(kind)) continue;
    const TChannelKind& k = ChannelKinds[kind];
    for (const TChartA::TChannelWindow& w : C.ChannelWins[size_t(kind)]) {
      // An index of 0 or below marks a window as unused. For the first two kinds the first such
      // window ends the list; the third kind may have used ones after it, so the loop goes on.
      if (w.First <= 0 || w.Last <= 0) {
        if (kind < 2) break;
        continue;
      }
      const int s = w.First, e = w.Last;
      // Only finished segments that reach into the shown bars continue.
      if (e >= C.LastIdx || e < C.SIndex || e >= n || s >= n) continue;
      // A segment that began left of the shown bars is measured from the first shown bar. Its end
      // needs no clamp, as the test above has dropped ends before SIndex.
      const int from = std::max(s, C.SIndex);
      const int x1 = C.GetXPos(from - C.SIndex);
      const int y1 = y(ChannelValue(C.Datas[size_t(from)], kind, k.Centre));
      const TData& end = C.Datas[size_t(e)];
      const int x2 = C.GetXPos(e - C.SIndex);
      const int y2 = y(ChannelValue(end, kind, k.Centre));
      // Both ends on one column give no slope, and the division below would be by zero.
      if (x2 == x1) continue;
      // Stretches the run from x1 to x2 out to the right edge. With x1 100, x2 300 and right 400
      // the ratio is 1.5; rows y1 200 and y2 150 then give yR = 200 + 1.5 * -50 = 125.
      const Currency ratio = Currency(double(right - x1) / double(x2 - x1));
      const int yR = y1 + int(std::nearbyint(ratio.ToDouble() * (y2 - y1)));
      c.Pen = TChartPen{.Color = LinePens[size_t(k.Pens[k.Centre])].Color, .Style = psDot, .Width = 1};
      c.Line(x2, y2, right, yR);
      for (int line = 0; line < k.Count; ++line) {
        if (line == k.Centre) continue;
        const Currency v = ChannelValue(end, kind, line);
        // A line without a positive value at the segment's end gets no guide.
        if (!(v > Currency())) continue;
        c.Pen.Color = LinePens[size_t(k.Pens[line])].Color;
        const int yl = y(v);
        // Keeps the pixel distance from the centre line at both ends. With y2 150, yR 125 and a
        // line at row 130, the guide ends at 125 - 20 = 105.
        c.Line(x2, yl, right, yR + (yl - y2));
      }
    }
  }
  // Puts the shared canvas pen back to a solid style; colour and width stay as last set.
  c.Pen.Style = psSolid;
}

// Draws nothing while a channel of kind 0 or 1 is on, since those have guides of their own. Kind 2
// does not hold the series guides back.
void TChartPainting::DrawSeriesGuides() {
  if (ChannelGuideOn(0) || ChannelGuideOn(1)) return;
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  TClipGuard guard(c);
  for (int i = 0; i < C.SeriesCount(); ++i) {
    const TChartSeries* s = C.Series(i);
    const TSeriesKind kind = s->Kind();
    const bool line = kind == skFastLine || kind == skLine;
    // The cast relies on both line kinds being TFastLineSeries, so the kind is tested first. A
    // line whose pen is not drawn gets no guide.
    if (line && !static_cast<const TFastLineSeries*>(s)->LinePen.Drawn()) continue;
    if (!line && kind != skBar) continue;
    // Set afresh for each series because DrawDottedExtension undoes clipping through its own guard
    // before it returns.
    c.ClipRectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    DrawSeriesExtension(s);
  }
}

// Finds the last two values of a series and hands them to DrawDottedExtension. Members of a
// histogram group take them from the bar data, other series from their own points.
void TChartPainting::DrawSeriesExtension(const TChartSeries* ASeries) {
  const TChartSeries* excluded[] = {C.FLineSrSmTr[1], C.FLineSrSmTr[2], C.FBarSrSmTr[1], C.FBarSrSmTr[2],
                                    C.FLineSrSim[1],  C.FLineSrSim[2],  C.FBarSrSim[1],  C.FBarSrSim[2]};
  if (std::find(std::begin(excluded), std::end(excluded), ASeries) != std::end(excluded)) return;
  const int count = ASeries->Count();
  const int last = C.LastIdx;
  // Must come before the array reads below: two points are needed for a slope, and both of the
  // last two bars must exist.
  if (count < 2 || !C.InDataRange(last - 1) || !C.InDataRange(last) || !ASeries->Active) return;
  const int n1 = count - 2, n2 = count - 1;
  const TData& b1 = C.Datas[size_t(last - 1)];
  const TData& b2 = C.Datas[size_t(last)];
  const TDataIdx& b2X = b2.X();
  // A histogram group continues on the series of its last bar's sign only.
  const auto group = [&](const TSeriesArray& AGroup, Currency TDataIdx::*AField, Currency AScale, bool& AFound,
                         Currency& V1, Currency& V2) {
    // Slot 1 continues when the last bar's value is zero or above, slot 2 when it is below zero,
    // and slot 3 does not continue.
    for (int k = 1; k <= 3; ++k) {
      if (AGroup[size_t(k)] != ASeries) continue;
      // Set before the sign is tested, so a member that is not drawn still counts as found and
      // does not fall through to its raw points at the end.
      AFound = true;
      const bool positive = b2X.*AField >= Currency();
      if ((k == 1 && positive) || (k == 2 && !positive)) {
        // Multiplied by the group's scale, so that the guide's values are on the scale that is
        // passed in for the bars.
        V1 = b1.X().*AField * AScale;
        V2 = b2X.*AField * AScale;
        return true;
      }
      return false;
    }
    return false;
  };
  bool found = false, draw = false;
  Currency v1, v2;
  draw = group(C.FBarSrMACD, &TDataIdx::MACD, C.MacdHistScale, found, v1, v2);
  if (!found) draw = group(C.FBarSrMACB, &TDataIdx::MACB, C.MacBHistScale, found, v1, v2);
  if (!found) draw = group(C.FBarSrDmiA, &TDataIdx::DmiDiff, Currency(1), found, v1, v2);
  if (!found) {
    // Six series in two halves: 1 to 3 read Eld and 4 to 6 read EldBear. In each half the first
    // slot takes values from zero up, the second takes negative ones, and the third draws nothing.
    for (int k = 1; k <= 6; ++k) {
      if (C.FBarSrEld[size_t(k)] != ASeries) continue;
      found = true;
      const bool bull = k <= 3;
      const Currency TDataIdx::*field = bull ? &TDataIdx::Eld : &TDataIdx::EldBear;
      const bool positive = b2X.*field >= Currency();
      const int pos = bull ? 1 : 4, neg = bull ? 2 : 5;
      draw = (k == pos && positive) || (k == neg && !positive);
      v1 = b1.X().*field;
      v2 = b2X.*field;
      break;
    }
  }
  if (!found) {
    draw = true;
    v1 = Currency(ASeries->YValues[n1]);
    v2 = Currency(ASeries->YValues[n2]);
  }
  if (draw) DrawDottedExtension(ASeries, n1, n2, v1, v2);
}

// Extends in values rather than pixels: the value at the right edge is worked out first and then
// mapped to a row by the series.
void TChartPainting::DrawDottedExtension(const TChartSeries* ASeries, int N1, int N2, Currency V1, Currency V2) {
  const int x1 = ASeries->CalcXPosValue(ASeries->XValues[N1]);
  const int x2 = ASeries->CalcXPosValue(ASeries->XValues[N2]);
  const int right = C.ChartRect().right();
  if (x2 >= right) return;
  // Change per pixel times the pixels left. From 100 at x 380 to 110 at x 400 with right 450, dv
  // is 10 * 50 / 20 = 25, so the guide ends at 135. Points on one column give a level guide.
  const Currency dv = x2 == x1 ? Currency() : Currency((V2 - V1).ToDouble() * (right - x2) / double(x2 - x1));
  const int y2 = ASeries->CalcYPosValue(V2.ToDouble());
  const int y3 = ASeries->CalcYPosValue((V2 + dv).ToDouble());
  const TChartAxis* axis = ASeries->GetVertAxis();
  if (!axis) return;
  TChartCanvas& c = Canvas();
  // The series' own colour: the guide continues the line it belongs to.
  c.Pen = TChartPen{.Color = ASeries->SeriesColor, .Style = psDot, .Width = 1};
  TClipGuard guard(c);
  // Limited to the rows of the series' own axis, so that a steep guide does not run into a
  // neighbouring pane.
  c.ClipRectangle(x2, axis->IStartPos(), right + 1, axis->IEndPos() + 1);
  c.Line(x2, y2, right, y3);
}

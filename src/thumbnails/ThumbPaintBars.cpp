// The bars of a thumbnail and the mouse cursor, painted after the axes and
// before the indicator series (so indicator lines lie on the bars), and the
// geometry every painting step shares: bar width, its half, the bar under
// the mouse.

#include <algorithm>
#include <cmath>

#include "components/numbers/MoneyMath.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/chartshared/ColorPresets.h"
#include "thumbnails/ThumbPaint.h"

namespace {

// Turns price rows into pixels, with BeforeDrawSeries as the entry point: it sizes the point marks
// of the tkPF kind, then draws the cursor, then the bars. ThumbBarWidth and ThumbBarHalf give the
// widths that both the cursor band and the candles use, so the two stay matched. Two numberings
// run side by side: a row index into FDatas and a point number counted from the first shown row,
// which differ by FStartIndex. Rounding goes through nearbyint, in the default mode halves to
// even, so 2.5 gives 2 and 3.5 gives 4.
int BarRound(double v) { return int(std::nearbyint(v)); }

}  // namespace

// The room per bar sets the width. A plot of 300 with 30 points has 10 per bar and gives 8,
// leaving a gap of 2; with 50 points it gives 6 with no gap; with 100 points the 3 is raised to
// the minimum of 4. The test on Points also keeps the division away from zero.
int ThumbBarWidth(int PlotWidth, int Points) {
  if (Points <= 0) return 4;
  const int w = BarRound(double(PlotWidth) / Points);
  if (w < 4) return 4;
  if (w >= 8) return w - 2;
  return w;
}

// The added 0.5 keeps the quotient off an exact half, so the result does not hang on the rounding
// rule: 4 gives 2.25 and so 2, 5 gives 2.75 and so 3, and 0 stays 0.
int ThumbBarHalf(int W) { return BarRound((W + 0.5) / 2); }

int TThumbPainter::GetBarWidth() const {
  if (!C.FSrKabu) return 4;
  const TChartAxis* b = C.BottomAxis();
  return ThumbBarWidth(b->IEndPos() - b->IStartPos(), C.FSrKabu->Count());
}

// Both edges of the plot rectangle count as inside. A ValHLineTh of 3 or more means no cursor,
// which fits DrawCursor, where only modes 0 to 2 draw something.
bool TThumbPainter::MouseInPlot(const QPoint& pos) const {
  if (StyleInis[size_t(TChartB::GetStyle())].ValHLineTh >= 3 || TChartB::GetChartKind() >= tkArms) return false;
  QRect r;
  C.GetPlotRect(r);
  return pos.x() >= r.left() && pos.x() <= r.right() && pos.y() >= r.top() && pos.y() <= r.bottom();
}

// Bar comes back as a row index, not a point number, and is -1 whenever the result is false. Only
// the main price series is accepted.
bool TThumbPainter::PointAtX(const TChartSeries* Series, int MouseX, int& Bar) const {
  Bar = -1;
  if (!Series || Series != C.FSrKabu) return false;
  const TChartAxis* b = C.BottomAxis();
  if (MouseX < b->IStartPos() || MouseX > b->IEndPos()) return false;
  const int n = Series->Count();
  for (int i = 0; i < n; ++i) {
    const double x = Series->XValues[i];
    // A bar reaches to the midpoint between its own x value and the next one, so values 3 and 4
    // meet at 3.5. The last bar has no neighbour and takes one and a half times its own value
    // instead. The first boundary right of the mouse wins, which relies on the points running from
    // left to right.
    double v = i + 1 < n ? (x + Series->XValues[i + 1]) / 2 : x * 1.5;
    v = std::nearbyint(v * 10000) / 10000;
    if (Series->CalcXPosValue(v) > MouseX) {
      Bar = i + C.FStartIndex;
      return true;
    }
  }
  return false;
}

// StartBar is left untouched when no record ends at Bar, so use it only after a true result.
bool TThumbPainter::FindSinNeStart(int Bar, int& StartBar) const {
  for (const TSinNeRec& r : C.FSinNes)
    if (r.End == Bar) {
      StartBar = r.Start;
      return true;
    }
  return false;
}

void TThumbPainter::BeforeDrawSeries() {
  try {
    const int kind = TChartB::GetChartKind();
    if (kind == tkPF) {
      auto* circle = dynamic_cast<TPointSeries*>(C.FSrItems[124]);
      auto* cross = dynamic_cast<TPointSeries*>(C.FSrItems[125]);
      const int pandF2 = TChartB::Param().PandF2;
      // Both divisors below come from PandF2 and the number of FPfDatas, so this test also keeps
      // them from being zero.
      if (circle && cross && !C.FPfDatas.empty() && pandF2 > 0) {
        const int plotW = GetSeriesRect(circle).width();
        // The size is limited by height and by column width. With height 200, PandF2 20, width 300
        // and 50 columns, the height allows 5 and the width 3, so 3 is used; the next line keeps
        // at least 2.
        int s = std::min(BarRound(C.ChartHeight() / (2.0 * pandF2)), plotW / (int(C.FPfDatas.size()) * 2));
        s = std::max(s, 2);
        for (TPointSeries* p : {circle, cross}) p->Pointer.HorizSize = p->Pointer.VertSize = s;
      }
    }
    QPoint mouse;
    // The cursor goes first so that the bars painted next lie over its band and lines.
    if (MousePos && MousePos(mouse) && MouseInPlot(mouse)) DrawCursor(mouse);
    DrawBars();
  } catch (...) {
    // A fault in one paint leaves the bars out of it; the series still come.
  }
}

void TThumbPainter::DrawCursor(const QPoint& mouse) {
  int bar = -1;
  if (!PointAtX(C.FSrKabu, mouse.x(), bar) || !C.HasPoint(bar - C.FStartIndex)) return;
  const TStyleIni& ini = StyleInis[size_t(TChartB::GetStyle())];
  const int mode = ini.ValHLineTh;
  TChartCanvas& cv = C.Canvas();
  const QRect r = C.ChartRect();
  const int right = r.left() + r.width(), bottom = r.top() + r.height();
  const int x = C.BarX(bar - C.FStartIndex);
  cv.Pen.Style = psSolid;
  cv.Pen.Width = 1;
  // Mode 0 shows just this band, mode 1 adds the horizontal line and price tag, and mode 2
  // replaces the band with a vertical line. The band centres on the bar, while the vertical line
  // follows the mouse itself.
  if (mode == 0 || mode == 1) {
    const int half = GetBarHalf(GetBarWidth());
    FillGradient3D(cv, x - half - 1, r.top(), x + half + 2, bottom, ini.BkColorA, false);
  }
  if (mode == 2) {
    C.SetLinePen(209);
    cv.Line(mouse.x(), r.top() + 1, mouse.x(), bottom - 1);
  }
  if (mode == 1 || mode == 2) {
    C.SetLinePen(252);
    cv.Line(r.left(), mouse.y(), right, mouse.y());
    QString price;
    C.PriceText(price, Currency(C.FSrKabu->YScreenToValue(mouse.y())));
    cv.Font.Size = 9;
    cv.Brush = TChartBrush{.Color = clWhite, .Style = bsSolid};
    const int h = C.TextH();
    // The tag centres on the mouse line: at y 100 with text height 14 the text starts at 93 and
    // the box runs from 92 to 107.
    const int t = mouse.y() - h / 2;
    cv.RoundRect(right + 1, t - 1, C.Width(), t + h, 5, 5);
    cv.Brush.Style = bsClear;
    cv.Font.Color = clBlack;  // on the white tag, whatever the captions left
    cv.TextOut(right + 5, t, price);
  }
}

void TThumbPainter::DrawBars() {
  if (C.FDatas.empty() || !C.FSrKabu || C.FStartIndex < 0) return;
  // The candle colours of the thumbnails' style: the chart page sets the
  // same shared colours for its own style at each of its paints.
  TStyleIniColors style = StyleInis[size_t(TChartB::GetStyle())];
  GetCandleColors(style, style.CandleNo, MarkUpPen, MarkUpBrush, MarkDnPen, MarkDnBrush);

  const int kind = TChartB::GetChartKind();
  const TChartAxis* bottom = C.BottomAxis();
  const int plotW = bottom->IEndPos() - bottom->IStartPos();
  const int w0 = GetBarWidth(), half0 = GetBarHalf(w0);
  const bool arms = TChartB::IsItem(chiArms) && C.FHasDk;
  const bool canAv = TChartB::IsItem(chiCanAv);
  const TChartParam& p = TChartB::Param();
  TChartCanvas& cv = C.Canvas();
  auto y = [this](Currency v) { return C.FSrKabu->CalcYPosValue(v.ToDouble()); };
  const int last = std::min(C.FLastIndex, int(C.FDatas.size()) - 1);
  for (int i = C.FStartIndex; i <= last; ++i) {
    const TDataRowB& row = C.FDatas[size_t(i)];
    // A row without a close is skipped but keeps its place, because the x position comes from the
    // row index and not from a count of drawn bars.
    if (row.Ed <= Currency()) continue;
    const int n = i - C.FStartIndex;
    const TDataRowB& prev = C.FDatas[size_t(i > 0 ? i - 1 : 0)];
    const int x = C.BarX(n);
    const int prevX = i > 0 ? C.BarX(n - 1) : 0;
    int half = half0;
    bool boxOnly = false;
    if (arms) {
      // The width follows ArmW as a share of FXArm: a plot of 300, ArmW 2 and FXArm 100 give 6, so
      // half is 3. A zero FXArm gives width 0 instead of a division by zero.
      const int w = C.FXArm == Currency() ? 0 : BarRound(plotW * row.ArmW.ToDouble() / C.FXArm.ToDouble());
      half = GetBarHalf(w);
      boxOnly = p.ArmD == 0;
    }
    Currency open = row.St, high = row.Hi, low = row.Lo, close = row.Ed;
    if (canAv) {
      open = row.CanAv[0].CaO;
      close = row.CanAv[0].CaC;
      // The averaged open and close can lie outside the row's real range, so the range is widened
      // to hold them: a high of 105 with an averaged open of 106 becomes 106.
      high = std::max(row.Hi, std::max(open, close));
      low = std::min(row.Lo, std::min(open, close));
    }
    switch (kind) {
      case tkBar:
        if (n > 0) DrawPriceBar(cv, x, half, y(row.St), y(row.Hi), y(row.Lo), y(row.Ed));
        break;
      case tkLine:
        if (n > 0 && prev.Ed > Currency()) {
          C.SetLinePen(354);
          cv.Line(prevX, y(prev.Ed), x, y(row.Ed));
        }
        break;
      case tkSinNe: {
        int start = 0;
        // A mark is drawn once, at the row where its record ends, and spans from the start bar to
        // this one. Rows inside the span draw nothing.
        if (FindSinNeStart(i, start))
          DrawCandle(*this, C.BarX(start - C.FStartIndex), x, half, row.SinNeFrom, Currency(), Currency(),
                     row.SinNeTo, false, Currency(), 0);
        break;
      }
      case tkRenko:
      case tkKagi:
      case tkPF:
      case tkAnWt:
        // These kinds draw their own marks; the pass leaves no price points.
        break;
      default:
        DrawCandle(*this, x, 0, half, open, high, low, close, boxOnly, Currency(), 0);
        break;
    }
  }
}

// The shift projection: the three past stretches that best match the
// latest bars, each drawn in a band of its own stacked down from the price
// pane's top (and, when its toggle is on, as candles at the real price
// level after the current bar), with the markers of the pattern window's
// start, the current bar and the forecast horizon. The bands' toggle
// buttons are placed by the host after the paint.

#include <algorithm>
#include <cmath>

#include "chartpaint/ChartPainting.h"
#include "chartpaint/MainCandleChart.h"

namespace {

// A projection's price range over its window; 0 when it holds no prices.
Currency ProjectionRange(const TShiftRec& R) {
  if (R.MaxHi <= Currency() || R.MinLo > R.MaxHi) return Currency();
  return R.MaxHi - R.MinLo;
}

}  // namespace

void TChartPainting::DrawShiftProjection() {
  if (P.Back || !C.IsItem(chiShift) || !C.FArrowKabuka) return;
  const TChartParam& prm = C.GetParam();
  const int pn = C.GetSimThs().SimShPn;
  const bool bands = prm.ShiftD == 1;
  QRect main;
  C.GetMainRect(main);
  const int paneTop = main.top(), paneBottom = main.top() + main.height();
  const int paneRight = main.left() + main.width();
  TChartCanvas& c = Canvas();
  c.ClipRectangle(main.left(), paneTop, paneRight, paneBottom);
  struct TUnclip {
    TChartCanvas& Canvas;
    ~TUnclip() { Canvas.UnClipRectangle(); }
  } unclip{c};

  const int topY = paneTop + int(std::lround(2.0 * main.height() / 100.0));
  const Currency top(C.FArrowKabuka->YScreenToValue(topY));
  const int current = C.GetShiftLast();
  const int windowStart = current - pn + 1;
  const int half = C.GetCandleHalf(0, false);
  const int nData = int(C.Datas.size());
  TMainCandleChart candles(C);
  const auto marker = [&](TColor AColor, int AX) {
    c.Pen = TChartPen{.Color = AColor, .Style = psDot, .Width = 1, .Mode = pmCopy};
    c.Brush.Style = bsClear;
    c.Line(AX, paneTop, AX, paneBottom);
  };
  const auto candle = [&](const TKbData& AK, Currency AOffset, int AX) {
    DrawCandle(candles, AX, 0, half, AK.St, AK.Hi, AK.Lo, AK.Ed, false, AOffset, -9999);
  };

  Currency bottom = top;
  for (int k = 0; k < 3; ++k) {
    const TShiftRec& rec = C.ShiftRecs[size_t(k)];
    const Currency range = ProjectionRange(rec);
    bottom -= range;
    if (bands) {
      int p = C.LastIdx - pn + 1 - C.SIndex;
      if (p < 0) p = 3;
      TAfterPaint::TShiftButton b;
      b.Visible = C.IsSeriesIdx(p);
      if (b.Visible) b.RightMid = QPoint(C.GetXPos(p) - 4, C.GetYPos((bottom + range / Currency(2)).ToDouble()));
      After.ShiftButtons[size_t(k)] = b;
    }
    // Without prices in its window the projection only takes its place.
    if (rec.MaxHi <= Currency()) continue;
    // The projection's lowest price lands on the band's bottom.
    const Currency offset = bottom - rec.MinLo;
    const int lastShown = std::min(C.EIndex, nData - 1);
    for (int j = std::max(windowStart, 0); j <= lastShown; ++j) {
      if (!C.InDspRange(j)) continue;
      const int past = rec.Last + (j - current);
      if (past < 0 || past >= nData) continue;
      const TKbData& slot = C.Datas[size_t(j)].X().KbDatas[size_t(k)];
      if (slot.Ed <= Currency()) continue;
      const Currency close = slot.Ed + offset;
      Currency prevClose;
      if (j >= 1) {
        const TKbData& before = C.Datas[size_t(j - 1)].X().KbDatas[size_t(k)];
        if (before.Ed > Currency()) prevClose = before.Ed + offset;
      }
      const int x = C.GetXPos(j - C.SIndex);
      if (j > current) {
        if (bands) candle(slot, offset, x);
        if (k == 0 && j == current + prm.ShYoso) marker(GetBandColor(28, 128), x + half - 1);
        if (C.PaneCandle[size_t(k)]) candle(slot, Currency(), x);
        continue;
      }
      if (prevClose <= Currency() || close <= Currency() || j <= C.SIndex) continue;
      const int prevX = C.GetXPos(j - 1 - C.SIndex);
      if (bands) {
        C.SetLinePen(154 + k);
        if (j > windowStart) {
          if (prm.ShftD1 == 1)
            candle(slot, offset, x);
          else
            c.Line(prevX, C.GetYPos(prevClose.ToDouble()), x, C.GetYPos(close.ToDouble()));
        }
      }
      if (j < current && j == windowStart && k == 0) marker(GetBandColor(27, 128), prevX + half - 1);
      if (j == current) {
        C.SetLinePen(154 + k);
        c.Brush.Style = bsClear;
        if (bands) {
          const int y = C.GetYPos(close.ToDouble());
          c.Line(x, y, paneRight, y);
        }
        if (k == 0) marker(c.Pen.Color, x + half - 1);
      }
    }
  }
}

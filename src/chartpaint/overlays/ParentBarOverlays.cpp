// The parent-chart bars left of the time series: their candles, dates,
// the price-band volume rows of the newest parents, the own-simulation bars
// and amount lines in the simulation pane, and the pivot candles.

#include <algorithm>
#include <cmath>

#include "chartpaint/ChartPainting.h"
#include "chartpaint/MainCandleChart.h"
#include "components/ShadedDrawing.h"
#include "datastore/chartshared/CandleDrawing.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/Sessions.h"

// Paints the parent bars and what belongs to them, all placed by the points of one series,
// C.FArrowPtCan. PhasePtCan runs in the foreground pass, walks the bars from the second one on,
// and gives the newest ones rows of volume whose height comes from PtKDkRowHeight. It ends with
// DrawPtCanSimBars, which reuses the same columns on the rows of another pane. Both loops stop at
// the shorter of the data and the series, so the two may differ in length for a while.
int TChartPainting::PtKDkRowHeight() const {
  // One band or none still gives rows a pixel high: no division by zero.
  const TChartAxis* axis = C.FArrowPtCan ? C.FArrowPtCan->GetVertAxis() : nullptr;
  if (!axis) return 1;
  // Rows count downwards, so the low price has the larger one. A span of 120 with KaDk1 13 gives
  // 120 / 12 = 10 pixels a row; an inverted axis gives a negative span and falls back to 1.
  const int span = axis->CalcPosValue(C.PtCanLo.ToDouble()) - axis->CalcPosValue(C.PtCanHi.ToDouble());
  return std::max(span / std::max(C.GetParam().KaDk1 - 1, 1), 1);
}

void TChartPainting::PhasePtCan() {
  const TChartSeries* s = C.FArrowPtCan;
  if (P.Back || !s || !C.IsPtCanShown(true) || C.PtCans.size() < 2) return;
  const TChartParam& prm = C.GetParam();
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  QRect main;
  C.GetMainRect(main);
  const TChartAxis* axis = s->GetVertAxis();
  const int n = std::min(int(C.PtCans.size()), s->Count());
  const bool kdk = C.IsPtKDkOn();
  const bool minute = C.IsFunStyle();
  // For intraday charts of market kind 4 the label takes the date of the parent's last bar instead
  // of its first, unless PtCan3 is 1.
  const bool secondDate = minute && GetSijoKbn(C.Code) == 4 && prm.PtCan3 != 1;
  const bool sessionColours = minute && prm.PtCan3 == 1;
  const int w = C.GetCandleWidth(s);
  const int half = C.GetCandleHalf(w, false);
  const int rowH = PtKDkRowHeight();
  const int spacing = n >= 2 ? std::abs(s->CalcXPos(1) - s->CalcXPos(0)) : w;
  // The gap between neighbouring candles is the full length of a volume row; without a gap the
  // rows shrink to nothing.
  const int room = std::max(spacing - w, 0);
  TMainCandleChart candles(C);
  const auto colours = [&](TDateTime ADate) {
    const uint8_t session = sessionColours ? GetSession(C.Code, ADate) : 0;
    SetCandleColors(session == 2 || session == 4 || session == 5 ? chiPtCan : chiNone);
  };

  // The oldest parent, index 0, is not drawn, though its column serves to measure the spacing.
  for (int k = 1; k < n; ++k) {
    const TPtCan& e = C.PtCans[size_t(k)];
    const int bar = secondDate ? e.Last : e.First;
    // A parent whose bar lies outside the loaded data gets date 0 instead of a read past the
    // array.
    const TDateTime date = bar >= 0 && bar < int(C.Datas.size()) ? C.Datas[size_t(bar)].Dt : 0;
    if (kdk || k == C.PtCanCursor) DrawDateLabel(s, k, false, minute, date);
    c.ClipRectangle(r.left(), r.top(), r.right(), main.top() + main.height());
    const int x = s->CalcXPos(k);
    // Age counts back from the newest parent, which is 0, and is the index into PtKDkTbl.
    const int age = n - 1 - k;
    colours(date);
    if (kdk && age < PtKDkAges) {
      int left = 0, right = 0;
      C.GetPtCanXRange(k, left, right);
      DrawCandle(candles, x, 0, half, e.St, e.Hi, e.Lo, e.Ed, false, Currency(), -9999, axis);
      // The volume of each price band, one colour per slot, side by side.
      for (const TPtKDkRec& row : C.PtKDkTbl[size_t(age)]) {
        if (!(row.Price > Currency()) || !axis) continue;
        // Centres the row on its price.
        const int top = axis->CalcPosValue(row.Price.ToDouble()) - rowH / 2;
        int at = left;
        for (size_t slot = 0; slot < row.Vol.size(); ++slot) {
          if (!(row.Vol[slot] > Currency()) || !(C.PtKDkMax > Currency())) continue;
          // Scaled by the largest volume: 300 of a maximum of 600 with room 40 gives 20 pixels.
          const int len = int(std::lround(row.Vol[slot].ToDouble() / C.PtKDkMax.ToDouble() * room));
          const TColor col = ChartBands[76 + slot].Color;
          c.Pen = TChartPen{.Color = col, .Style = psSolid, .Width = 1, .Mode = pmCopy};
          c.Brush = TChartBrush{.Color = col, .Style = bsSolid};
          c.Rectangle(at, top, at + len, top + rowH);
          // The next slot starts where this one ended, so the row's length adds up over its slots.
          at += len;
        }
      }
    } else {
      DrawCandle(candles, x, 0, half, e.St, e.Hi, e.Lo, e.Ed, false, Currency(), -9999, axis);
    }
    // Lifted before the pivot candle, which stands on its own axis and would be cut off at the
    // main pane's bottom.
    c.UnClipRectangle();
    if (C.IsPtPvShown() && C.FAxisPtPv) {
      colours(date);
      // With the volume rows on, the pivot candle moves right by three half widths; otherwise it
      // shares the parent's column.
      DrawCandle(candles, kdk ? x + 3 * half : x, 0, half, e.PvSt, e.PvHi, e.PvLo, e.PvEd, false, Currency(), -9999,
                 C.FAxisPtPv);
    }
  }
  DrawPtCanSimBars();
}

// Measures the maxima in a first loop and draws in a second, since no bar can be scaled before
// they are known. Counts are scaled for each side, amounts by one maximum for both.
void TChartPainting::DrawPtCanSimBars() {
  const TChartSeries* s = C.FArrowPtCan;
  const TChartSeries* pane = C.GetItemSeries(chiSmTr);
  if (!s || !pane || !C.IsItem(chiSmTr)) return;
  const TChartAxis* axis = pane->GetVertAxis();
  if (!axis) return;
  const int n = std::min(int(C.PtCans.size()), s->Count());
  // The largest count and amount of each side scale the bars and lines; a
  // side without any is left out.
  int maxCnt[2] = {0, 0};
  double maxAmt = 0;
  for (int k = 1; k < n; ++k)
    for (int side : {MySimBuySide, MySimSellSide}) {
      const TMySimSums& m = C.PtCans[size_t(k)].MySim[size_t(side)];
      maxCnt[side] = std::max(maxCnt[side], std::abs(m.FilledQty));
      maxAmt = std::max(maxAmt, std::abs(m.Realised.ToDouble()));
    }
  TChartCanvas& c = Canvas();
  const int zero = axis->CalcPosValue(0);
  const int h = axis->IAxisSize();
  const int w = C.GetCandleWidth(s);
  // The first amount step has no bar before it and starts one candle width to the left.
  int prevX = n >= 2 ? s->CalcXPos(1) - w : 0;
  for (int k = 1; k < n; ++k) {
    const TPtCan& e = C.PtCans[size_t(k)];
    const int x = s->CalcXPos(k);
    for (int side : {MySimBuySide, MySimSellSide}) {
      const TMySimSums& m = e.MySim[size_t(side)];
      const int dir = side == MySimBuySide ? 1 : -1;
      if (maxCnt[side] > 0) {
        // The largest count takes 35 percent of the pane: at height 200, 5 filled of a maximum of
        // 10 gives 35 pixels. Buys go up from the zero line and sells down.
        const int len = int(std::lround(h * 0.35 * m.FilledQty / maxCnt[side]));
        const TColor pen = LinePens[side == MySimBuySide ? 85 : 86].Color;
        c.Pen = TChartPen{.Color = pen, .Style = psSolid, .Width = 1, .Mode = pmCopy};
        c.Brush = TChartBrush{.Color = QColorToColor(DarkenColor(ColorToQColor(pen), -64)), .Style = bsSolid};
        const int end = zero - dir * len;
        if (len != 0) c.Rectangle(x - w, std::min(end, zero), x + w, std::max(end, zero));
      }
      if (maxAmt > 0) {
        // The amount is drawn as a level step from the previous column, up to 45 percent of the
        // pane from zero. At height 200, -500 against a maximum of 1000 lies 45 pixels below it.
        const int y = zero - int(std::lround(h * 0.45 * m.Realised.ToDouble() / maxAmt));
        C.SetLinePen(side == MySimBuySide ? 83 : 84);
        c.Line(prevX, y, x, y);
      }
    }
    prevX = x;
  }
}

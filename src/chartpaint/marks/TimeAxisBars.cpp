// Variants of the price bars drawn along the time axis, bar by bar in the
// foreground pass: averaged candles of the chosen set, new-price boxes,
// brick boxes with their inner brick lines, kagi segments, point-and-figure
// crosses and rings, the in-out candles of four and five value lines and
// the three base-bar panes (pivot-based, from the previous close, from the
// open). Each sits on its own pane under the candles, the in-out candles
// also over them; the last priced bar gets a pointer on the box panes.

#include <algorithm>
#include <array>
#include <span>

#include "chartpaint/BarLoop.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/MainCandleChart.h"
#include "chartpaint/PaintHelpers.h"
#include "platform/chart/ChartAxis.h"

const TSinNeData* TBarPhases::FindSinNeBox(int AIndex) const {
  const TSinNeDatas& boxes = C.SinNes;
  // The box that holds the bar: the last one starting at or before it.
  const auto it =
      std::upper_bound(boxes.begin(), boxes.end(), AIndex, [](int i, const TSinNeData& d) { return i < d.First; });
  if (it == boxes.begin()) return nullptr;
  const TSinNeData& box = *(it - 1);
  return box.Last == AIndex ? &box : nullptr;
}

bool TBarPhases::FindSinNeStart(int AIndex, int& AStart) const {
  const TSinNeData* box = FindSinNeBox(AIndex);
  if (box) AStart = box->First;
  return box != nullptr;
}

bool TBarPhases::FindRenkoStart(int AIndex, int& AStart) const {
  // A box starts at a bar that completes bricks and ends before the next
  // such bar or at the last priced bar.
  if (L.RenkoStart < 0 || AIndex < L.RenkoStart) return false;
  const bool last = AIndex >= C.LastIdx || AIndex + 1 >= int(C.Datas.size());
  if (!last && C.Datas[size_t(AIndex + 1)].X().RenkoNew == 0) return false;
  AStart = L.RenkoStart;
  return true;
}

void TBarPhases::DrawLastPointer(int AIndex, const TChartAxis* AAxis) {
  if (AIndex != C.LastIdx || !AAxis) return;
  const int p = L.X + L.H;
  const int y = AAxis->CalcPosValue(L.Bar->Ed.ToDouble());
  P.SetPenBrush(clBlack, clBlack);
  Cv.Brush.Style = bsSolid;
  const QPoint tri[] = {{p + 1, y}, {p + 7, y - 3}, {p + 7, y + 3}};
  Cv.Polygon(tri);
  Cv.Rectangle(p + 6, y - 1, p + 16, y + 1);
}

void TBarPhases::OrderPair(Currency& AHigh, Currency& ALow, int APenA, int APenB, Currency AValue1, Currency AValue2) {
  AHigh = std::max(AValue1, AValue2);
  ALow = AValue1 < AValue2 ? AValue1 : AValue2;
  MarkUpPen = LinePens[size_t(APenA)].Color;
  MarkDnBrush = clWhite;
  MarkDnPen = MarkUpBrush = LinePens[size_t(APenB)].Color;
}

bool TBarPhases::TimeAxisBarsOn() {
  // The gate of TimeAxisBars.
  const auto on = [this](TChtItem AItem) { return C.IsItem(AItem) && C.FAxis(AItem); };
  return on(chiCaAvC) || on(chiSinNC) || on(chiRenkC) || (C.IsKagiCShown() && C.FAxis(chiKagiC)) ||
         (C.IsPFCShown(true) && C.FAxisPFC) || C.IsItem(chiInYo) || C.IsItem(chiKInYo) || on(chiInYoC) ||
         on(chiKInYC) || on(chiPvDn) || on(chiKjEd) || on(chiKjSt);
}

void TBarPhases::TimeAxisBars() {
  const TData& b = *L.Bar;
  const TDataIdx& bX = b.X();
  if (bX.RenkoNew != 0) L.RenkoStart = L.I;
  const auto axisOf = [this](TChtItem AItem) -> const TChartAxis* {
    return C.IsItem(AItem) ? C.FAxis(AItem) : nullptr;
  };
  const TChartAxis* caAvAxis = axisOf(chiCaAvC);
  const TChartAxis* sinNeAxis = axisOf(chiSinNC);
  const TChartAxis* renkoAxis = axisOf(chiRenkC);
  const TChartAxis* kagiAxis = C.IsKagiCShown() ? C.FAxis(chiKagiC) : nullptr;
  const TChartAxis* pfAxis = C.IsPFCShown(true) ? C.FAxisPFC : nullptr;
  const bool inYo = C.IsItem(chiInYo), kInYo = C.IsItem(chiKInYo);
  const TChartAxis* inYoAxis = axisOf(chiInYoC);
  const TChartAxis* kInYoAxis = axisOf(chiKInYC);
  const TChartAxis* pvAxis = axisOf(chiPvDn);
  const TChartAxis* kjEdAxis = axisOf(chiKjEd);
  const TChartAxis* kjStAxis = axisOf(chiKjSt);
  if (!caAvAxis && !sinNeAxis && !renkoAxis && !kagiAxis && !pfAxis && !inYo && !kInYo && !inYoAxis && !kInYoAxis &&
      !pvAxis && !kjEdAxis && !kjStAxis)
    return;

  TMainCandleChart candles(C);
  const auto candle = [&](int AX2, Currency AOpen, Currency AHigh, Currency ALow, Currency AClose, bool ABoxOnly,
                          const TChartAxis* AAxis) {
    DrawCandle(candles, L.X, AX2, L.H, AOpen, AHigh, ALow, AClose, ABoxOnly, Currency(), -9999, AAxis);
  };
  const auto box = [&](int AStart, Currency AOpen, Currency AClose, const TChartAxis* AAxis) {
    // From the start bar's x to this bar's; a box of one bar has no end x.
    const int xs = AStart >= 0 ? XPos(AStart - C.SIndex) : L.X;
    DrawCandle(candles, xs, xs != L.X ? L.X : 0, L.H, AOpen, std::max(AOpen, AClose), std::min(AOpen, AClose), AClose,
               true, Currency(), -9999, AAxis);
  };
  P.SetCandleColors(chiNone);

  // 1. Averaged candles of the chosen set.
  const int set = P.P.Param->CanAvS;
  if (caAvAxis && set >= 1 && set <= 9) {
    P.SetCandleColors(chiCaAvC);
    const TCaAvRec& a = bX.CaAv[size_t(set)];
    candle(0, a.Op, a.Hi, a.Lo, a.Ed, false, caAvAxis);
    DrawLastPointer(L.I, caAvAxis);
  }

  // 2. New-price boxes, drawn once at the box's last bar.
  if (const TSinNeData* d = sinNeAxis ? FindSinNeBox(L.I) : nullptr) {
    P.SetCandleColors(chiSinNC);
    box(d->First, d->Start, d->End, sinNeAxis);
    DrawLastPointer(L.I, sinNeAxis);
  }

  // 3. Brick boxes with a line between each two bricks of the box.
  int start = 0;
  if (renkoAxis && FindRenkoStart(L.I, start) && C.Datas[size_t(start)].X().RenkoNew != 0) {
    const TData& s = C.Datas[size_t(start)];
    const int n = s.X().RenkoNew;
    P.SetCandleColors(chiRenkC);
    box(start, s.X().RenkoSt, s.X().RenkoEd, renkoAxis);
    if (std::abs(n) >= 2) {
      P.SetPenBrush(LinePens[size_t(n > 0 ? 395 : 396)].Color, 0);
      const Currency size = C.GetRenkoSize();
      const int xs = XPos(start - C.SIndex);
      for (int k = 2; k <= std::abs(n); ++k) {
        const Currency step = size * Currency(k - 1);
        const int y = renkoAxis->CalcPosValue((n > 0 ? s.X().RenkoSt + step : s.X().RenkoSt - step).ToDouble());
        Line(xs - L.H, y, L.X + L.H, y);
      }
    }
  }
  if (renkoAxis) DrawLastPointer(L.I, renkoAxis);

  // 4. Kagi: the line from the bar before to this bar, thick (yang) from
  // the bar it broke above the last shoulder, thin (yin) from the bar it
  // broke below the last waist; before the first break the line's
  // direction decides. The break level is where the line changes pen.
  const Currency turnUp = Positive(bX.KgBrk) && bX.KgCnt > 0 ? bX.KgBrk : Currency();
  const Currency turnDown = Positive(bX.KgBrk) && bX.KgCnt < 0 ? bX.KgBrk : Currency();
  if (kagiAxis && !L.First) {
    const auto y = [&](Currency v) { return kagiAxis->CalcPosValue(v.ToDouble()); };
    const int y0 = y(L.Prev->X().KagiEd), y1 = y(bX.KagiEd);
    if (Positive(turnUp) || Positive(turnDown)) {
      const int y2 = y(Positive(turnUp) ? turnUp : turnDown);
      C.SetLinePen(Positive(turnUp) ? 150 : 149);
      Line(L.X - L.W, y0, L.X - L.H, y2);
      C.SetLinePen(Positive(turnUp) ? 149 : 150);
      Line(L.X - L.H, y2, L.X, y1);
    } else {
      const int state = L.KagiState != 0 ? L.KagiState : (bX.KagiCnt >= 1 ? 1 : -1);
      C.SetLinePen(state >= 1 ? 149 : 150);
      Line(L.X - L.W, y0, L.X, y1);
    }
    DrawLastPointer(L.I, kagiAxis);
  }
  if (Positive(turnUp)) L.KagiState = 1;
  if (Positive(turnDown)) L.KagiState = -1;

  // 5. Point and figure: the boxes this bar added, crosses rising and rings
  // falling, counted back from the column's end.
  if (pfAxis && bX.PfNew != 0) {
    const Currency boxSize = C.GetPFBoxSize();
    const Currency base = bX.PfEd;
    const auto y = [&](Currency v) { return pfAxis->CalcPosValue(v.ToDouble()); };
    int r = std::min(std::abs(y(base + boxSize) - y(base)) / 2, L.H);
    if (r < 3) r = 2;
    const int c = bX.PfNew;
    const Currency half(0.5);
    C.SetLinePen(c > 0 ? 54 : 53);
    Cv.Brush.Style = bsClear;
    for (int k = 1; k <= std::abs(c); ++k) {
      const Currency offs = c > 0 ? boxSize * (half - Currency(k)) : boxSize * (Currency(k) - half);
      const int yy = y(base + offs);
      if (c > 0) {
        Line(L.X - L.H, yy - r, L.X + L.H, yy + r);
        Line(L.X - L.H, yy + r, L.X + L.H, yy - r);
      } else {
        Cv.Ellipse(L.X - L.H, yy - r, L.X + L.H, yy + r);
      }
    }
  }

  // 6, 7. In-out candles: each value line from the bar before to this bar.
  const auto inOut = [&](std::span<const Currency> ACur, std::span<const Currency> APrev, int APenA, int APenB,
                         bool APrice, const TChartAxis* AAxis, bool ADown) {
    const int n = int(ACur.size());
    for (int i = 0; i < n; ++i) {
      const int k = ADown ? n - 1 - i : i;
      const Currency cur = ACur[size_t(k)], prev = APrev[size_t(k)];
      if (!Positive(prev) || !Positive(cur)) continue;
      Currency high, low;
      OrderPair(high, low, APenA + k, APenB + k, cur, prev);
      if (APrice) candle(0, prev, high, low, cur, false, nullptr);
      if (AAxis) candle(0, prev, high, low, cur, false, AAxis);
    }
  };
  if (inYo || inYoAxis) {
    const std::array<Currency, 4> cur{bX.InYoAv1, bX.InYoAv2, bX.InYoAv3, bX.InYoAv4};
    const std::array<Currency, 4> prev{L.Prev->X().InYoAv1, L.Prev->X().InYoAv2, L.Prev->X().InYoAv3, L.Prev->X().InYoAv4};
    inOut(cur, prev, 362, 366, inYo, inYoAxis, true);
  }
  if (kInYo || kInYoAxis) {
    const TData& a = *L.Prev;
    const std::array<Currency, 5> cur{bX.KInYoAv1, bX.KInYoAv2, bX.KInYoAv3, bX.KInYoAv4, bX.KInYoAv5};
    const std::array<Currency, 5> prev{a.X().KInYoAv1, a.X().KInYoAv2, a.X().KInYoAv3, a.X().KInYoAv4, a.X().KInYoAv5};
    inOut(cur, prev, 432, 437, kInYo, kInYoAxis, false);
  }

  // 8. The base-bar panes.
  P.SetCandleColors(chiNone);
  const bool pivot =
      bX.PivoSt != Currency() || bX.PivoHi != Currency() || bX.PivoLo != Currency() || bX.PivoEd != Currency();
  if (pvAxis && pivot) candle(0, bX.PivoSt, bX.PivoHi, bX.PivoLo, bX.PivoEd, false, pvAxis);
  if (kjEdAxis && Positive(b.Ed) && Positive(L.Prev->Ed)) {
    const Currency pc = L.Prev->Ed;
    candle(0, b.St - pc, b.Hi - pc, b.Lo - pc, b.Ed - pc, false, kjEdAxis);
  }
  if (kjStAxis && Positive(b.Ed)) candle(0, Currency(), b.Hi - b.St, b.Lo - b.St, b.Ed - b.St, false, kjStAxis);
}

// The user's own trades and own-simulation entries on the price pane, in
// the foreground pass after the signal phases: deposit and withdrawal
// blocks and trade marks at the pane's top, arrows at the trade prices,
// entry, close, limit and cancel marks with the position's average step,
// and red and blue blocks on the memo strip.

#include <algorithm>

#include "chartpaint/BarLoop.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "platform/chart/ChartAxis.h"

namespace {

// Bit n of an own-simulation record: 1 buy entry, 2 close of a long,
// 3 buy limit, 4 its cancel, 5 sell entry, 6 close of a short, 7 sell
// limit, 8 its cancel.
bool Bit(uint16_t AState, int N) { return (AState >> N) & 1; }

}  // namespace

void TBarPhases::DrawPriceArrow(bool ABuy, int AX, int AY, bool AHollow, bool AFlag, int AHalf) {
  const int e = AHalf != 0 ? AHalf : L.H;
  const TColor color = ABuy ? clRed : clBlue;
  P.SetPenBrush(color, 0);
  Cv.Brush = TChartBrush{.Color = color, .Style = AHollow ? bsClear : bsSolid};
  if (ABuy != AFlag) {
    const QPoint tri[] = {{AX, AY}, {AX + e + 1, AY - e - 1}, {AX + e + 1, AY + e + 1}};
    Cv.Polygon(tri);
  } else {
    const QPoint tri[] = {{AX - 1, AY}, {AX - e - 2, AY - e - 1}, {AX - e - 2, AY + e + 1}};
    Cv.Polygon(tri);
  }
}

void TBarPhases::DrawTradeBlock(bool ABuy, int ATop) {
  const TColor color = ABuy ? clFuchsia : clAqua;
  P.SetPenBrush(color, 0);
  Cv.Brush = TChartBrush{.Color = color, .Style = bsSolid};
  if (ABuy)
    Cv.Rectangle(L.X - L.H, ATop, L.X + L.H, ATop + L.W);
  else
    Cv.Rectangle(L.X - L.H, ATop + L.W, L.X + L.H, ATop + 2 * L.W);
}

void TBarPhases::OwnMarks() {
  const bool trMk = C.IsTrMkShown(), trAv = C.IsTrAvShown();
  const bool smMk = On(chiSmMk), smAv = On(chiSmAv);
  if (!trMk && !trAv && !smMk && !smAv) return;
  const TData& b = *L.Bar;
  const TDataSim& bS = b.S();
  const TDataIdx& bX = b.X();
  const TData& a = *L.Prev;
  const TDataIdx& aX = a.X();
  const int top = std::min(C.LeftAxis()->IStartPos(), C.LeftAxis()->IEndPos());
  const auto y = [this](Currency v) { return YPos(v.ToDouble()); };
  const auto mark = [this](bool ABuy, bool AFlip, TSimItem ASim, int AY) {
    P.DrawSignalMark(ABuy, L.X, false, false, false, AFlip, false, ASim, AY);
  };

  // Own trades.
  if (Positive(bS.InPrice) && trMk) DrawTradeBlock(true, top);
  if (Positive(bS.BuyPrice)) {
    if (trAv) DrawPriceArrow(true, L.X, y(bS.BuyPrice), false, false, 0);
    if (trMk) mark(true, false, smNon1, top);
  }
  if (Positive(bS.OutPrice) && trMk) DrawTradeBlock(false, top);
  if (Positive(bS.SellPrice)) {
    if (trAv) DrawPriceArrow(false, L.X, y(bS.SellPrice), false, false, 0);
    if (trMk) mark(false, false, smNon1, top + 6);
  }

  // Own simulation: the long record, then the short one.
  const auto closeStep = [&](int APen, int ACount, Currency AAmount, Currency AExit) {
    const Currency average = ACount > 0 ? AAmount / Currency(ACount) : Currency();
    if (!smAv || !Positive(average)) return false;
    DrawStepMark(APen, L.PrevX, L.X, psSolid, 0, y(average));
    DrawStepMark(APen, L.X, L.X, psSolid, y(AExit), y(average));
    return true;
  };
  const uint16_t ls = bX.MySimBuyState;
  if (Bit(ls, 1)) {
    if (smAv) DrawPriceArrow(true, L.X, y(bX.MySimBuyEntry), false, false, 0);
    if (smMk) mark(true, false, smNone, top + 4);
  } else if (Bit(ls, 2)) {
    if (smMk) mark(true, true, smNone, top + 10);
    if (closeStep(58, aX.MySimBuyCnt, aX.MySimBuyAmount, bX.MySimBuyExit))
      DrawPriceArrow(true, L.X, y(bX.MySimBuyExit), false, true, L.H);
  }
  if (Bit(ls, 3)) {
    if (smAv) DrawPriceArrow(true, L.X, y(bX.MySimBuyLimit), true, false, L.H);
  } else if (Bit(ls, 4)) {
    if (smAv) DrawPriceArrow(true, L.X, y(aX.MySimBuyLimit), true, true, L.H);
  }
  const uint16_t ss = bX.MySimSellState;
  if (Bit(ss, 5)) {
    if (smAv) DrawPriceArrow(false, L.X, y(bX.MySimSellEntry), false, true, L.H);
    if (smMk) mark(false, true, smNone, top + 4);
  } else if (Bit(ss, 6)) {
    if (smMk) mark(false, false, smNone, top + 10);
    if (closeStep(59, aX.MySimSellCnt, aX.MySimSellAmount, bX.MySimSellExit))
      DrawPriceArrow(false, L.X, y(bX.MySimSellExit), false, false, 0);
  }
  if (!Bit(ss, 7)) {
    if (Bit(ss, 8) && smAv) DrawPriceArrow(false, L.X, y(aX.MySimSellLimit), true, false, L.H);
  } else if (smAv) {
    DrawPriceArrow(false, L.X, y(bX.MySimSellLimit), true, true, L.H);
  }

  // The trade's day on the memo strip.
  if (!trMk) return;
  TColor color = 0;
  if (Positive(bS.BuyPrice) || Positive(bS.InPrice))
    color = clRed;
  else if (Positive(bS.SellPrice) || Positive(bS.OutPrice))
    color = clBlue;
  if (color != 0) FillMemoStrip(color, L.H);
}

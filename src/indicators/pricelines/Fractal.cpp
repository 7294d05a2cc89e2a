#include "indicators/pricelines/Fractal.h"

#include <algorithm>

#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"

namespace {

// The running high and low since the last mark, for one run.
struct TFractalState {
  Currency RunHi;
  Currency RunLo;
};

// The price code each averaged rule compares: 4 close, 5 (H + L) / 2,
// 6 (H + L + C) / 3, 7 (H + L + 2C) / 4.
int RuleSource(int Rule) {
  switch (Rule) {
    case 5:
      return psHL2;
    case 6:
      return psHLC3;
    case 7:
      return psHLCC4;
    default:
      return psClose;
  }
}

// Clears Top and Bottom as bar K compares with bar I under the rule.
void Compare(const TIndicatorContext& C, int Rule, bool EqualOk, int I, int K, bool& Top, bool& Bottom) {
  const TData& b = C.Bar(I);
  const TData& k = C.Bar(K);
  if (Rule >= 4) {
    const int src = RuleSource(Rule);
    const Currency v = AveValue(C, I, src, 0);
    const Currency vk = AveValue(C, K, src, 0);
    if (EqualOk ? vk > v : vk >= v) Top = false;
    if (EqualOk ? vk < v : vk <= v) Bottom = false;
    return;
  }
  if (EqualOk) {
    // Equal values are allowed; the further prices rescue the bar.
    switch (Rule) {
      case 1:
        if (k.Hi > b.Hi && k.Ed >= b.Ed) Top = false;
        if (k.Lo < b.Lo && k.Ed <= b.Ed) Bottom = false;
        break;
      case 2:
        if (k.Hi > b.Hi && k.Lo > b.Lo) Top = false;
        if (k.Lo < b.Lo && k.Hi < b.Hi) Bottom = false;
        break;
      case 3:
        if (k.Hi > b.Hi && k.Ed > b.Ed && k.Lo > b.Lo) Top = false;
        if (k.Lo < b.Lo && k.Ed < b.Ed && k.Hi < b.Hi) Bottom = false;
        break;
      default:
        if (k.Hi > b.Hi) Top = false;
        if (k.Lo < b.Lo) Bottom = false;
        break;
    }
    return;
  }
  // Equal values disqualify; a later bar also disqualifies on an equal
  // close (low, high), an earlier one only when it is beyond.
  const bool after = K > I;
  auto above = [after](Currency x, Currency y) { return after ? x >= y : x > y; };
  auto below = [after](Currency x, Currency y) { return after ? x <= y : x < y; };
  if (k.Hi >= b.Hi) Top = false;
  if (k.Lo <= b.Lo) Bottom = false;
  switch (Rule) {
    case 1:
      if (above(k.Ed, b.Ed)) Top = false;
      if (below(k.Ed, b.Ed)) Bottom = false;
      break;
    case 2:
      if (above(k.Lo, b.Lo)) Top = false;
      if (below(k.Hi, b.Hi)) Bottom = false;
      break;
    case 3:
      if (above(k.Ed, b.Ed) || above(k.Lo, b.Lo)) Top = false;
      if (below(k.Ed, b.Ed) || below(k.Hi, b.Hi)) Bottom = false;
      break;
    default:
      break;
  }
}

// The stop-and-reverse rules; P is the phase count of the bar before.
void Reverse(TIndicatorContext& C, TFractalState& St, int I, int P, bool& Top, bool& Bottom) {
  const TChartParam& p = C.P();
  const TData& b = C.Bar(I);
  if (p.FrcD2 == 1) {
    if (St.RunHi.Raw() == 0 || St.RunLo.Raw() == 0) {
      St.RunHi = b.Hi;
      St.RunLo = b.Lo;
    }
    St.RunHi = std::max(St.RunHi, b.Hi);
    St.RunLo = std::min(St.RunLo, b.Lo);
    const bool hasNext = C.InData(I + 1);
    if (P >= 1 && b.Lo <= St.RunHi - Currency(p.FrcHiM) && b.Ed < b.St) {
      // Unless the next bar recovers above the close and the open.
      if (!(hasNext && C.Bar(I + 1).Ed > b.Ed && C.Bar(I + 1).Ed >= b.St)) {
        Top = true;
        Bottom = false;
      }
    } else if (P < 0 && b.Hi >= St.RunLo + Currency(p.FrcLoP) && b.St < b.Ed) {
      if (!(hasNext && C.Bar(I + 1).Ed < b.Ed && C.Bar(I + 1).Ed <= b.St)) {
        Top = false;
        Bottom = true;
      }
    }
  } else if (p.FrcD2 == 2) {
    if (P >= 1 && b.Hi - b.Lo >= Currency(p.FrcHiM) && b.Ed < b.St) {
      Top = true;
      Bottom = false;
    } else if (P < 0 && b.Hi - b.Lo >= Currency(p.FrcLoP) && b.St < b.Ed) {
      Top = false;
      Bottom = true;
    }
  }
}

}  // namespace

void FractalBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TDataIdx& PrevX = Prev.X();
  TData& bar = C.Bar(I);
  TDataIdx& barX = bar.X();
  if (bar.Ed <= 0 || !PrevOk) return;
  const TChartParam& p = C.P();
  TFractalState& st = C.Pass.State<TFractalState>();
  barX.FrcLo = PrevX.FrcLo;
  barX.FrcHi = PrevX.FrcHi;
  const int p1 = PrevX.FrcCnt;

  const int a = I - p.FrcBe;
  const int b = I + p.FrcAf;
  if (C.Priced(a) && C.Priced(b)) {
    const int rule = p.FrcD1 >= 0 && p.FrcD1 <= 7 ? p.FrcD1 : 0;
    const bool equalOk = p.FrcD == 1;
    bool top = true;
    bool bottom = true;
    // Bars inside the window count even without prices.
    for (int k = a; k <= b && (top || bottom); ++k)
      if (k != I) Compare(C, rule, equalOk, I, k, top, bottom);
    Reverse(C, st, I, p1, top, bottom);
    barX.FrcMk = top == bottom ? QLatin1Char(' ') : top ? QLatin1Char('U') : QLatin1Char('D');
  }

  if (barX.FrcMk == QLatin1Char('D')) {
    barX.FrcSt = 1;
    barX.FrcLo = bar.Lo;
  } else if (barX.FrcMk == QLatin1Char('U')) {
    barX.FrcSt = 5;
    barX.FrcHi = bar.Hi;
  } else if (PrevX.FrcSt == 1 || PrevX.FrcSt == 9) {
    barX.FrcSt = 9;
  } else if (PrevX.FrcSt == 5 || PrevX.FrcSt == 10) {
    barX.FrcSt = 10;
  } else {
    barX.FrcSt = 0;
  }

  if (barX.FrcSt == 1 || barX.FrcSt == 9)
    barX.FrcCnt = p1 >= 1 ? p1 + 1 : 1;
  else if (barX.FrcSt == 5 || barX.FrcSt == 10)
    barX.FrcCnt = p1 < 0 ? p1 - 1 : -1;
  else
    barX.FrcCnt = 0;

  if (barX.FrcMk == QLatin1Char('U') || barX.FrcMk == QLatin1Char('D')) {
    st.RunHi = bar.Hi;
    st.RunLo = bar.Lo;
  }
}

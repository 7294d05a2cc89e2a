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

// Clears Top and Bottom as bar K compares with bar I under an averaged rule
// (4 to 7).
void CompareAveraged(const TIndicatorContext& C, int Rule, bool EqualOk, int I, int K, bool& Top, bool& Bottom) {
  const int src = RuleSource(Rule);
  const Currency v = AveValue(C, I, src, 0);
  const Currency vk = AveValue(C, K, src, 0);
  if (EqualOk ? vk > v : vk >= v) Top = false;
  if (EqualOk ? vk < v : vk <= v) Bottom = false;
}

// The price rules (0 to 3) for bar K against bar B, K after B or not: a
// higher high (lower low) rules B out as a top (bottom); equal values are
// allowed with EqualOk, the further prices then rescue B; without it equal
// values disqualify, and a later bar also disqualifies on an equal close
// (low, high), an earlier one only when it is beyond. The flags are cleared
// without a branch on the values (the comparisons have no side effects, so
// they are all made), since which one fails first changes from bar to bar.
template <int Rule, bool EqualOk, bool After>
[[gnu::always_inline]] inline void PriceRules(const TData& b, const TData& k, bool& Top, bool& Bottom) {
  bool noTop = false, noBottom = false;
  if constexpr (EqualOk) {
    if constexpr (Rule == 1) {
      noTop = (k.Hi > b.Hi) && (k.Ed >= b.Ed);
      noBottom = (k.Lo < b.Lo) && (k.Ed <= b.Ed);
    } else if constexpr (Rule == 2) {
      noTop = (k.Hi > b.Hi) && (k.Lo > b.Lo);
      noBottom = (k.Lo < b.Lo) && (k.Hi < b.Hi);
    } else if constexpr (Rule == 3) {
      noTop = (k.Hi > b.Hi) && (k.Ed > b.Ed) && (k.Lo > b.Lo);
      noBottom = (k.Lo < b.Lo) && (k.Ed < b.Ed) && (k.Hi < b.Hi);
    } else {
      noTop = k.Hi > b.Hi;
      noBottom = k.Lo < b.Lo;
    }
  } else {
    const auto above = [](Currency x, Currency y) { return After ? x >= y : x > y; };
    const auto below = [](Currency x, Currency y) { return After ? x <= y : x < y; };
    noTop = k.Hi >= b.Hi;
    noBottom = k.Lo <= b.Lo;
    if constexpr (Rule == 1) {
      noTop |= above(k.Ed, b.Ed);
      noBottom |= below(k.Ed, b.Ed);
    } else if constexpr (Rule == 2) {
      noTop |= above(k.Lo, b.Lo);
      noBottom |= below(k.Hi, b.Hi);
    } else if constexpr (Rule == 3) {
      noTop |= above(k.Ed, b.Ed) || above(k.Lo, b.Lo);
      noBottom |= below(k.Ed, b.Ed) || below(k.Hi, b.Hi);
    }
  }
  Top &= !noTop;
  Bottom &= !noBottom;
}

// The price rules over bars From..To (all before bar I, or all after it):
// every bar is compared, with no test whether a flag is left (the answer is
// the same, as bars only clear flags; the windows are a few bars).
template <int Rule, bool EqualOk, bool After>
[[gnu::always_inline]] inline void ScanSide(const TData* Bars, const TData& b, int From, int To, bool& Top,
                                            bool& Bottom) {
  for (int k = From; k <= To; ++k) PriceRules<Rule, EqualOk, After>(b, Bars[k], Top, Bottom);
}

// The price rules over the window A..B of bar I (rule 0 to 3); the
// window's bars are in the data.
template <int Rule, bool EqualOk>
void ScanPrices(const TIndicatorContext& C, int A, int B, int I, bool& Top, bool& Bottom) {
  const TData* bars = &C.Bar(0);
  const TData& b = bars[I];
  ScanSide<Rule, EqualOk, false>(bars, b, A, std::min(B, I - 1), Top, Bottom);
  ScanSide<Rule, EqualOk, true>(bars, b, std::max(A, I + 1), B, Top, Bottom);
}

template <bool EqualOk>
void ScanPricesOf(const TIndicatorContext& C, int Rule, int A, int B, int I, bool& Top, bool& Bottom) {
  switch (Rule) {
    case 1:
      return ScanPrices<1, EqualOk>(C, A, B, I, Top, Bottom);
    case 2:
      return ScanPrices<2, EqualOk>(C, A, B, I, Top, Bottom);
    case 3:
      return ScanPrices<3, EqualOk>(C, A, B, I, Top, Bottom);
    default:
      return ScanPrices<0, EqualOk>(C, A, B, I, Top, Bottom);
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
    if (rule >= 4) {
      for (int k = a; k <= b && (top || bottom); ++k)
        if (k != I) CompareAveraged(C, rule, equalOk, I, k, top, bottom);
    } else if (equalOk) {
      ScanPricesOf<true>(C, rule, a, b, I, top, bottom);
    } else {
      ScanPricesOf<false>(C, rule, a, b, I, top, bottom);
    }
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

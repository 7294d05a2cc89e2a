/*
 * Walks the priced bars of a range once for their averages, extremes and two tables of opening
 * gaps, up and down. CalcRangeStats clears the result, adds each bar to running sums and sends its
 * gap from the close before to one of two TGapSums. The sums are divided only after the walk, when
 * each TGapSums fills its table.
 */
#include "indicators/RangeStats.h"

#include <algorithm>

namespace {

// A / B to four decimals; 0 for a zero divisor.
Currency Div(Currency A, Currency B) { return B == 0 ? Currency() : A / B; }
// A / B to four decimals, then times 100 (a percent with two decimals).
Currency GapPct(Currency A, Currency B) { return Div(A, B) * 100; }

// The sums of one gap table.
struct TGapSums {
  int Cnt = 0, UpCnt = 0, DnCnt = 0;
  Currency Gap, Base, UpBody, UpClose, DnBody, DnClose;

  void Add(Currency AGap, Currency APrev, Currency AOpen, Currency AClose) {
    ++Cnt;
    Gap += AGap;
    Base += APrev;
    if (AOpen < AClose) {
      ++UpCnt;
      UpBody += AClose - AOpen;
      UpClose += AClose;
    } else if (AClose < AOpen) {
      ++DnCnt;
      DnBody += AOpen - AClose;
      DnClose += AClose;
    }
  }
  // N is the number of bars compared with a bar before, not of gaps. T[4] and T[7] together fall
  // short of 100 when a gap bar closes at its open.
  void Fill(std::array<Currency, 10>& T, int N) const {
    const Currency c(Cnt);
    T[0] = c;
    T[1] = GapPct(c, Currency(N));
    T[2] = Div(Gap, c);
    T[3] = GapPct(Gap, Base);
    T[4] = GapPct(Currency(UpCnt), c);
    T[5] = Div(UpBody, Currency(UpCnt));
    T[6] = GapPct(UpBody, UpClose);
    T[7] = GapPct(Currency(DnCnt), c);
    T[8] = Div(DnBody, Currency(DnCnt));
    T[9] = GapPct(DnBody, DnClose);
  }
};

}  // namespace

// Tested from the largest down, so the first match decides: 2,500,000 gives 0.001, while exactly
// 100 gives 1000.
double VolumeScale(Currency AMaxDk) {
  if (AMaxDk >= Currency(1000000000)) return 0.000001;
  if (AMaxDk >= Currency(1000000)) return 0.001;
  if (AMaxDk > Currency(100)) return 1;
  return 1000;
}

void CalcRangeStats(const TIndicatorContext& C, TRangeStats& S) {
  S = TRangeStats{};
  Currency edSum, dkSum, daikinSum, bodySum;
  Currency hiMax = Currency::Min(), loMin = Currency::Max();
  TGapSums up, dn;
  int n = 0;
  const int first = std::max(C.SIndex, 0);
  const int last = std::min(C.EIndex, C.High());
  for (int b = first; b <= last; ++b) {
    const TData& d = C.Bar(b);
    if (d.Ed <= 0) continue;
    S.LastIdx = b;
    ++S.PricedCnt;
    edSum += d.Ed;
    // Close x volume in thousands, / 1,000: turnover in millions, one rounding.
    daikinSum += Currency::FromRaw(Currency::DivRoundEven(static_cast<__int128>(d.Ed.Raw()) * d.Dk.Raw(),
                                                          static_cast<__int128>(Currency::Scale) * 1000));
    dkSum += d.Dk;
    S.MaxDk = std::max(S.MaxDk, d.Dk);
    // On equal highs the later bar wins, and so it does for the lows below.
    if (d.Hi >= hiMax) {
      hiMax = d.Hi;
      S.HiIdx = b;
    }
    if (d.Lo <= loMin) {
      loMin = d.Lo;
      S.LoIdx = b;
    }
    S.EdMin = std::min(S.EdMin, d.Ed);
    S.EdMax = std::max(S.EdMax, d.Ed);
    bodySum += d.Ed >= d.St ? d.Ed - d.St : d.St - d.Ed;
    if (b >= 1) {
      const Currency p = std::max(C.Bar(b - 1).Ed, Currency());
      // Counted before the comparison, so a bar opening exactly at the close before enters the
      // divisor of T[1] but neither table.
      ++n;
      if (p < d.St)
        up.Add(d.St - p, p, d.St, d.Ed);
      else if (d.St < p)
        dn.Add(p - d.St, p, d.St, d.Ed);
    }
  }
  // Without a priced bar the averages stay as reset, and no division by a zero count runs.
  if (S.PricedCnt > 0) {
    const Currency cnt(S.PricedCnt);
    S.DspAveDk = dkSum / cnt;
    S.AveDaikin = daikinSum / cnt;
    S.AveBody = bodySum / cnt;
    S.AveEd = edSum / cnt;
    S.MinDkBar = S.DspAveDk / Currency(5);
  }
  S.DkScale = VolumeScale(S.MaxDk);
  up.Fill(S.CntTbl[0], n);
  dn.Fill(S.CntTbl[1], n);
}

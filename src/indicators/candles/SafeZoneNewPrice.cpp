#include "indicators/candles/SafeZoneNewPrice.h"

#include <algorithm>
#include <cstdlib>

#include "indicators/WholeDivision.h"
#include "indicators/WindowSums.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The start values of a run's extremes: any price beats them.
const Currency LowStart = Currency(-2147483647);
const Currency HighStart = Currency(2147483647);

// A new high against the extreme high AHi and extreme close AEd: a higher
// high and close on a white candle, on a doji that closed above the close
// before (with ASm), or on a one-price bar at least 10 % above AEd.
// Inlined with IsNewLow at the counts' steps, which test a bar up to four
// times: most tests end at the first comparison, cheaper than a call.
[[gnu::always_inline]] inline bool IsNewHigh(const TData& B, const TData& Prev, Currency AHi, Currency AEd, bool ASm) {
  if (!(B.Hi > AHi && B.Ed > AEd)) return false;
  if (B.Ed > B.St) return true;
  if (ASm && B.St == B.Ed && B.Ed > Prev.Ed) return true;
  return B.St == B.Ed && B.Ed == B.Hi && Div4(B.Ed - AEd, AEd) >= Currency(0.1);
}

[[gnu::always_inline]] inline bool IsNewLow(const TData& B, const TData& Prev, Currency ALo, Currency AEd, bool ASm) {
  if (!(B.Lo < ALo && B.Ed < AEd)) return false;
  if (B.Ed < B.St) return true;
  if (ASm && B.St == B.Ed && B.Ed < Prev.Ed) return true;
  return B.St == B.Ed && B.Ed == B.Lo && Div4(B.Ed - AEd, AEd) <= Currency(-0.1);
}

// The marks of count A; count B keeps none. A mark only moves to a bar
// above 0 inside the displayed range. Most marks go to the step's own bar
// I, which is tested once for the step.
class TMarks {
 public:
  TMarks(const TIndicatorContext& C, std::array<int, 4>* ABars, int I)
      : C_(C), Bars_(ABars), I_(I), IMarked_(ABars && I > 0 && C.InDspRange(I)) {}
  void Set(int AWhich, int ABar) {
    if (Bars_ && ABar > 0 && C_.InDspRange(ABar)) (*Bars_)[size_t(AWhich)] = ABar;
  }
  // Set(AWhich, I).
  void SetHere(int AWhich) {
    if (IMarked_) (*Bars_)[size_t(AWhich)] = I_;
  }
  int Get(int AWhich) const { return Bars_ ? (*Bars_)[size_t(AWhich)] : 0; }

 private:
  const TIndicatorContext& C_;
  std::array<int, 4>* Bars_;
  int I_;
  bool IMarked_;
};

// Inlined at its two calls: count B keeps no marks, so its copy drops
// every step of theirs.
[[gnu::always_inline]] inline void CountStep(TNewPriceCount& S, const TData& B, const TData& Prev, int T, bool ASm,
                                             TMarks M) {
  if (S.Cnt == 0) {
    S.Rising = B.Ed >= Prev.Ed;
    if (S.Rising)
      S.ExHi = S.ExEd = LowStart;
    else
      S.ExLo = S.ExEd = HighStart;
  }
  if (S.Rising) {
    if (IsNewHigh(B, Prev, S.ExHi, S.ExEd, ASm)) {
      ++S.Cnt;
      S.Rev = 0;
      M.SetHere(0);
    } else if (S.Cnt >= 1 && IsNewLow(B, Prev, S.CoLo, S.CoEd, ASm)) {
      --S.Rev;
      M.SetHere(3);
    }
    if (S.Cnt >= 1) {
      if (B.Hi > S.ExHi) M.SetHere(0);
      S.ExHi = std::max(S.ExHi, B.Hi);
      S.ExEd = std::max(S.ExEd, B.Ed);
    }
    if (S.Rev != 0) {
      if (B.Lo < S.CoLo) M.SetHere(3);
      S.CoLo = std::min(S.CoLo, B.Lo);
      S.CoEd = std::min(S.CoEd, B.Ed);
    } else {
      S.CoLo = S.CoEd = HighStart;
    }
  } else {
    if (IsNewLow(B, Prev, S.ExLo, S.ExEd, ASm)) {
      --S.Cnt;
      S.Rev = 0;
      M.SetHere(1);
    } else if (S.Cnt < 0 && IsNewHigh(B, Prev, S.CoHi, S.CoEd, ASm)) {
      ++S.Rev;
      M.SetHere(2);
    }
    if (S.Cnt < 0) {
      if (B.Lo < S.ExLo) M.SetHere(1);
      S.ExLo = std::min(S.ExLo, B.Lo);
      S.ExEd = std::min(S.ExEd, B.Ed);
    }
    if (S.Rev != 0) {
      if (B.Hi > S.CoHi) M.SetHere(2);
      S.CoHi = std::max(S.CoHi, B.Hi);
      S.CoEd = std::max(S.CoEd, B.Ed);
    } else {
      S.CoHi = S.CoEd = LowStart;
    }
  }
  if (std::abs(S.Rev) >= T) {
    // The counter-run becomes the run.
    const bool wasRising = S.Rising;
    S.Rising = !S.Rising;
    S.Cnt = S.Rev;
    S.ExHi = S.CoHi;
    S.ExLo = S.CoLo;
    S.ExEd = S.CoEd;
    S.Rev = 0;
    if (wasRising)
      S.CoHi = S.CoEd = LowStart;
    else
      S.CoLo = S.CoEd = HighStart;
    M.Set(0, M.Get(2));
    M.Set(1, M.Get(3));
    M.SetHere(2);
    M.SetHere(3);
  }
}

}  // namespace

void SafeZoneBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TChartParam& p = C.P();
  if (I - p.EldSz2 - 1 < 0) return;
  // Penetrations of the window before the bar: lows below the low before,
  // highs above the high before. They are prices, fixed while the pass runs,
  // so the window's sums move on by the bar that joins less the one that
  // leaves (sums of money are exact) whenever the bar before had its window
  // in the same pass.
  TSafeZoneState& s = C.Pass.State<TSafeZoneState>();
  TPenetrations& w = s.Pen;
  const int n = p.EldSz2;
  const bool pass = C.Pass.State<TWindowSums>().On;
  if (pass && n >= 1 && w.Last == I - 1 && w.N == n) {
    w.Add(C.Bar(I - 1), C.Bar(I - 2), 1);
    w.Add(C.Bar(I - n - 1), C.Bar(I - n - 2), -1);
  } else {
    w = TPenetrations{};
    for (int j = I - 1; j >= I - n; --j) w.Add(C.Bar(j), C.Bar(j - 1), 1);
  }
  w.Last = I;
  w.N = n;
  const Currency downSum = w.Sum(w.DownSum), upSum = w.Sum(w.UpSum);
  const int downCnt = w.DownCnt, upCnt = w.UpCnt;
  // Money's quotients by the counts (MoneyQuot(Sum, Currency(Cnt)) has the
  // value and rounding of the sum by the whole count), by reciprocals.
  const Currency downMean = downCnt == 0 ? Currency() : DivWholeSmall(downSum, downCnt);
  const Currency upMean = upCnt == 0 ? Currency() : DivWholeSmall(upSum, upCnt);
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  bX.EldSzU = Prev.Lo + p.SimSz1u * downMean;
  bX.EldSzK = Prev.Hi + p.SimSz1k * upMean;

  if (bX.EldSzU > Currency() && bX.EldSzK > Currency()) ++s.StopCnt;
  if (p.EldSz3 < 1 || s.StopCnt < p.EldSz3) return;
  Currency uMax = bX.EldSzU, kMin = bX.EldSzK;
  for (int j = I - 1; j >= I - p.EldSz3 + 1 && j >= 0; --j) {
    uMax = std::max(uMax, C.Bar(j).X().EldSzU);
    kMin = std::min(kMin, C.Bar(j).X().EldSzK);
  }
  bX.EldSzUMax = uMax;
  bX.EldSzKMin = kMin;
}

void NewPriceCountBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (!PrevOk) return;
  const TChartParam& p = C.P();
  TSafeZoneState& s = C.Pass.State<TSafeZoneState>();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  CountStep(s.A, b, Prev, p.Sin8Sp, p.Sin8Sm, TMarks(C, &s.Sin8Bars, I));
  CountStep(s.B, b, Prev, 1, p.Sin8Sm, TMarks(C, nullptr, I));
  bX.Sin8Cnt = s.A.Cnt;
  bX.Sin8Rev = s.A.Rev;
  bX.Sin8Cnt1 = s.B.Cnt;
}

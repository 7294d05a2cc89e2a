#include "indicators/candles/SafeZoneNewPrice.h"

#include <algorithm>
#include <cstdlib>

#include "indicators/WindowSums.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The start values of a run's extremes: any price beats them.
const Currency LowStart = Currency(-2147483647);
const Currency HighStart = Currency(2147483647);

// A new high against the extreme high AHi and extreme close AEd: a higher
// high and close on a white candle, on a doji that closed above the close
// before (with ASm), or on a one-price bar at least 10 % above AEd.
bool IsNewHigh(const TData& B, const TData& Prev, Currency AHi, Currency AEd, bool ASm) {
  if (!(B.Hi > AHi && B.Ed > AEd)) return false;
  if (B.Ed > B.St) return true;
  if (ASm && B.St == B.Ed && B.Ed > Prev.Ed) return true;
  return B.St == B.Ed && B.Ed == B.Hi && Div4(B.Ed - AEd, AEd) >= Currency(0.1);
}

bool IsNewLow(const TData& B, const TData& Prev, Currency ALo, Currency AEd, bool ASm) {
  if (!(B.Lo < ALo && B.Ed < AEd)) return false;
  if (B.Ed < B.St) return true;
  if (ASm && B.St == B.Ed && B.Ed < Prev.Ed) return true;
  return B.St == B.Ed && B.Ed == B.Lo && Div4(B.Ed - AEd, AEd) <= Currency(-0.1);
}

// The marks of count A; count B keeps none. A mark only moves to a bar
// above 0 inside the displayed range.
class TMarks {
 public:
  TMarks(const TIndicatorContext& C, std::array<int, 4>* ABars) : C_(C), Bars_(ABars) {}
  void Set(int AWhich, int ABar) {
    if (Bars_ && ABar > 0 && C_.InDspRange(ABar)) (*Bars_)[size_t(AWhich)] = ABar;
  }
  int Get(int AWhich) const { return Bars_ ? (*Bars_)[size_t(AWhich)] : 0; }

 private:
  const TIndicatorContext& C_;
  std::array<int, 4>* Bars_;
};

void CountStep(TNewPriceCount& S, const TData& B, const TData& Prev, int I, int T, bool ASm, TMarks M) {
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
      M.Set(0, I);
    } else if (S.Cnt >= 1 && IsNewLow(B, Prev, S.CoLo, S.CoEd, ASm)) {
      --S.Rev;
      M.Set(3, I);
    }
    if (S.Cnt >= 1) {
      if (B.Hi > S.ExHi) M.Set(0, I);
      S.ExHi = std::max(S.ExHi, B.Hi);
      S.ExEd = std::max(S.ExEd, B.Ed);
    }
    if (S.Rev != 0) {
      if (B.Lo < S.CoLo) M.Set(3, I);
      S.CoLo = std::min(S.CoLo, B.Lo);
      S.CoEd = std::min(S.CoEd, B.Ed);
    } else {
      S.CoLo = S.CoEd = HighStart;
    }
  } else {
    if (IsNewLow(B, Prev, S.ExLo, S.ExEd, ASm)) {
      --S.Cnt;
      S.Rev = 0;
      M.Set(1, I);
    } else if (S.Cnt < 0 && IsNewHigh(B, Prev, S.CoHi, S.CoEd, ASm)) {
      ++S.Rev;
      M.Set(2, I);
    }
    if (S.Cnt < 0) {
      if (B.Lo < S.ExLo) M.Set(1, I);
      S.ExLo = std::min(S.ExLo, B.Lo);
      S.ExEd = std::min(S.ExEd, B.Ed);
    }
    if (S.Rev != 0) {
      if (B.Hi > S.CoHi) M.Set(2, I);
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
    M.Set(2, I);
    M.Set(3, I);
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
  const Currency downMean = downCnt == 0 ? Currency() : MoneyQuot(downSum, Currency(downCnt));
  const Currency upMean = upCnt == 0 ? Currency() : MoneyQuot(upSum, Currency(upCnt));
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
  CountStep(s.A, b, Prev, I, p.Sin8Sp, p.Sin8Sm, TMarks(C, &s.Sin8Bars));
  CountStep(s.B, b, Prev, I, 1, p.Sin8Sm, TMarks(C, nullptr));
  bX.Sin8Cnt = s.A.Cnt;
  bX.Sin8Rev = s.A.Rev;
  bX.Sin8Cnt1 = s.B.Cnt;
}

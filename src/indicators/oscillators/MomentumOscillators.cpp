#include "indicators/oscillators/MomentumOscillators.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "indicators/WindowSums.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The typical price (H + L + C) / 3 of bar I; 0 outside the bar array.
Currency Typical(const TIndicatorContext& C, int I) { return AveValue(C, I, 5, 0); }

// The midpoint of open and close of bar I.
Currency OpenCloseMid(const TData& B) { return Halved(B.St + B.Ed); }

// 100 x Base / Old - 100, Old the base of the reference bar, when that bar
// has a base.
bool SRoc(Currency Old, Currency Base, Currency& Out) {
  if (Old <= Currency()) return false;
  Out = Hundredfold(Div4(Base, Old)) - Currency(100);
  return true;
}

// CciAv of the priced bars From..Last: AveSimple of the typical price over
// N bars, which outside the per-bar pass adds the window up at every bar.
// Here the window of a bar after one that had its sum moves on by one bar
// (the newest value in, the one before the window out) while every value of
// it is small enough that no sum of N + 1 of them leaves 64 bits (KeepBound): then the
// moved-on sum is the walk's sum, and the walk would not have thrown. Any
// other bar adds its window up as AveSimple does, in the same order (a bar
// without a price reads no typical price, as before).
void CciAverages(TIndicatorContext& C, int N, int From, int Last) {
  const uint64_t bound = TWindowSums::KeepBound(N);
  const auto keepable = [bound](Currency V) { return TWindowSums::Keepable(V, bound); };
  const int high = C.High();
  int64_t sum = 0;
  int summed = std::numeric_limits<int>::min();  // the bar whose window sum holds
  for (int i = From; i <= Last; ++i) {
    TData& b = C.Bar(i);
    if (!(b.Ed > Currency())) continue;
    const int first = i - N + 1;
    if (first < 0 || i > high) {
      b.CciAv = AveSimple(C, N, i, 5, 0);
      summed = std::numeric_limits<int>::min();
      continue;
    }
    if (summed == i - 1 && first >= 1) {
      const Currency newest = Typical(C, i);
      if (keepable(newest)) {
        sum += newest.Raw() - Typical(C, first - 1).Raw();
        summed = i;
        b.CciAv = DivWholeSmall(Currency::FromRaw(sum), N);
        continue;
      }
    }
    Currency walked;
    bool keep = true;
    for (int j = first; j <= i; ++j) {
      const Currency v = Typical(C, j);
      keep = keep && keepable(v);
      walked += v;
    }
    b.CciAv = DivWholeSmall(walked, N);
    sum = walked.Raw();
    summed = keep ? i : std::numeric_limits<int>::min();
  }
}

// Div4(100 x (A - B), |A| + |B|), 0 for a zero divisor.
[[gnu::always_inline]] inline Currency Intensity(Currency A, Currency B) {
  return Div4(Hundredfold(A - B), AbsCurr(A) + AbsCurr(B));
}

}  // namespace

void CciCoppockPhase(TIndicatorContext& C) {
  const TChartParam& p = C.P();
  if (p.Cci1 >= 1 && p.Cci2 >= 1) {
    const int last = std::min(C.LastIdx, C.High());
    CciAverages(C, p.Cci1, std::max(0, C.SIndex - p.Cci1 - p.Cci2), last);
  }
  if (p.Cop1 >= 1 && p.Cop1 <= C.High()) {
    // The midpoint of bar j is the base of bar j + Cop1 again: the last Cop1
    // midpoints are kept in a ring (slot k holds bar j's while j is in the
    // window), so a base is worked out from its bar only before the first
    // comes round. The loop writes nothing a midpoint reads.
    std::vector<Currency> mids(size_t(p.Cop1));
    size_t k = 0;
    // The period, the bars and their count read once: the loop's writes to
    // the bars would otherwise have them read again at every bar.
    const int n = p.Cop1, high = C.High();
    TData* const bars = C.Datas->data();
    for (int j = n; j <= high; ++j) {
      const Currency m = OpenCloseMid(bars[j]);
      const Currency m0 = j >= 2 * n ? mids[k] : OpenCloseMid(bars[j - n]);
      mids[k] = m;
      if (++k == mids.size()) k = 0;
      // The change is taken against the current midpoint.
      bars[j].CopRoc = Hundredfold(Div4(m - m0, m));
    }
  }
}

void SRocBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TChartParam& p = C.P();
  TMomentumState& s = C.Pass.State<TMomentumState>();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  // Each line's base of SRoc2 (SRoc4) bars before, kept by the line as it
  // was written.
  Currency old;
  if (p.SRoc1 >= 1) {
    bX.SRocBase = CalcEma(p.SRoc1, b.Ed, Prev.Ed, Prev.X().SRocBase);
    if (s.SRoc1Bases.Step<&TDataIdx::SRocBase>(C, I, p.SRoc2, bX.SRocBase, old) && SRoc(old, bX.SRocBase, bX.SRoc1))
      bX.SRocU = ProjBase(bX.SRocBase, bX.SRoc1, 0);
  }
  if (p.SRoc3 >= 1) {
    bX.SRocBase2 = CalcEma(p.SRoc3, b.Ed, Prev.Ed, Prev.X().SRocBase2);
    if (s.SRoc2Bases.Step<&TDataIdx::SRocBase2>(C, I, p.SRoc4, bX.SRocBase2, old))
      SRoc(old, bX.SRocBase2, bX.SRocLine2);
  }
}

void CciBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  if (!PrevOk || p.Cci1 < 1 || p.Cci2 < 1) return;
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  const TWindowSums& cols = C.Pass.State<TWindowSums>();
  Currency dev, typical;
  const Currency av = b.CciAv;
  if (cols.On && I - p.Cci1 + 1 >= 0 && size_t(I) < cols.Typicals.size()) {
    // The window within the pass's column: the same values without a test
    // per value. The terms are never below 0, so adding them oldest first
    // throws where adding them newest first does.
    const Currency* col = cols.Typicals.data();
    for (int k = I - p.Cci1 + 1; k <= I; ++k) dev += AbsCurr(col[size_t(k)] - av);
    typical = col[size_t(I)];
  } else {
    for (int k = 0; k < p.Cci1; ++k) dev += AbsCurr(PassValue(C, cols, I - k, 5) - av);
    typical = Typical(C, I);
  }
  // Div4 by Currency(Cci1) is the sum over the whole count Cci1 (1 or
  // more here), rounded alike.
  const Currency md = DivWholeSmall(dev, p.Cci1);
  bX.Cci1 = Div4(typical - av, Currency(0.015) * md, PrevX.Cci1);
  bX.CciSg = CalcEma(p.Cci2, bX.Cci1, PrevX.Cci1, PrevX.CciSg);
}

void CoppockBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  if (!PrevOk || p.Cop1 < 1 || p.Cop2 < 1 || p.Cop3 < 1) return;
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  // The weighted sum is divided by the count, not by the sum of the weights.
  C.Pass.State<TMomentumState>().Coppock.Wma(p.Cop2, b.CopRoc, bX.Co1);
  bX.CoSg = CalcEma(p.Cop3, bX.Co1, PrevX.Co1, PrevX.CoSg);
  bX.CoBase = CalcEma(p.Cop1, b.Ed, Prev.Ed, PrevX.CoBase);
  bX.CoU = ProjBase(bX.CoBase, bX.Co1, 0);
}

void ShinoharaBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (!PrevOk) return;
  const int n = C.P().Shino1;
  TMomentumState& s = C.Pass.State<TMomentumState>();
  TData& b = C.Bar(I);
  const std::array<Currency, 4> x{b.Hi - b.Ed, b.Ed - b.Lo, b.Hi - Prev.Ed, Prev.Ed - b.Lo};
  Currency hc, cl, hp, pl;
  if (s.Shin.Takes(n)) {
    if (!s.Shin.Step(n, x)) return;
    hc = s.Shin.Sum(0);
    cl = s.Shin.Sum(1);
    hp = s.Shin.Sum(2);
    pl = s.Shin.Sum(3);
  } else {
    bool full = s.ShinHC.Sum(n, x[0], hc);
    full &= s.ShinCL.Sum(n, x[1], cl);
    full &= s.ShinHP.Sum(n, x[2], hp);
    full &= s.ShinPL.Sum(n, x[3], pl);
    if (!full) return;
  }
  // Normalised differences of the two sides, -100..100.
  b.X().Shin1 = Intensity(hc, cl);
  b.X().Shin2 = Intensity(hp, pl);
}

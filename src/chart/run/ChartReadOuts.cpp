// Read-outs of the displayed bars: the screening columns (range position and
// shape, counts, correlation and beta, the Gann position), the current
// signal for the real-time timer. They never change the bars; they read what
// the last display run and the signal simulation left in the chart.

#include <cmath>

#include "chart/ChartA.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartLookups.h"
#include "datastore/chartshared/ChartPens.h"

namespace {

// Integer Round of a money value, halves to even (the platform's Round).
int64_t RoundWhole(Currency A) { return static_cast<int64_t>(std::nearbyint(A.ToLongDouble())); }

}  // namespace

// Gives Ed of the last bar as a percentage of the way from the range low to the range high: low
// 80, high 120 and Ed 110 give 75. The value -1 means no answer, as 0 is a real result (Ed at the
// low). A flat range is refused because h - l is the divisor.
Currency TChartA::GetKPos() const {
  if (!InDspRange(LastIdx) || SIndex >= LastIdx) return Currency(-1);
  const Currency l = GetRangeLow(), h = GetRangeHigh();
  if (!(l > Currency()) || !(h > Currency()) || l == h) return Currency(-1);
  return (Datas[size_t(LastIdx)].Ed - l) / (h - l) * Currency(100);
}

// Both counts include the bar of the extreme itself, and the count from the low is negated. With
// LastIdx 50, HiIdx 41 and LoIdx 30 the text is "10,-21". It is empty if one of the three bars
// lies outside the displayed range.
QString TChartA::GetHLCnt() const {
  if (!InDspRange(HiIdx) || !InDspRange(LoIdx) || !InDspRange(LastIdx)) return {};
  return QStringLiteral("%1,%2").arg(LastIdx - HiIdx + 1).arg(-(LastIdx - LoIdx + 1));
}

// Signed percentage distance of the last Ed from the range high, then from the range low. Ed 90
// with high 120 and low 80 gives "-25,12.5". A zero high or low yields 0 for its part instead of a
// division by zero.
QString TChartA::GetVsHL() const {
  if (!InDspRange(HiIdx) || !InDspRange(LoIdx) || !InDspRange(LastIdx)) return {};
  const Currency e = Datas[size_t(LastIdx)].Ed, h = GetRangeHigh(), l = GetRangeLow();
  const Currency a = h == Currency() ? Currency() : (e - h) * Currency(100) / h;
  const Currency b = l == Currency() ? Currency() : (e - l) * Currency(100) / l;
  return QStringLiteral("%1,%2").arg(FormatCurr(QStringLiteral("0.##"), a), FormatCurr(QStringLiteral("0.##"), b));
}

// Bars from TrendLastPeak to the last bar, both included: peak 95 and last bar 100 give 6. A
// negative TrendLastPeak means there is none, and the result is 0.
int TChartA::GetUpCnt() const {
  if (!InDspRange(LastIdx) || TrendLastPeak < 0) return 0;
  return LastIdx - TrendLastPeak + 1;
}

// Counts like GetUpCnt but from TrendLastTrough, and returns the count negated, so the sign tells
// the two apart.
int TChartA::GetDnCnt() const {
  if (!InDspRange(LastIdx) || TrendLastTrough < 0) return 0;
  return -(LastIdx - TrendLastTrough + 1);
}

// Classifies the displayed bars as a shape from 1 to 27, by the average Ed of the first third,
// that of the second third, and the last positive Ed. Fewer than three bars give 0. Left-over bars
// go to the final part: 11 bars split into 3, 3 and 5.
int TChartA::GetShapeNo() const {
  const int count = int(Datas.size());
  if (SIndex < 0 || SIndex >= count || LastIdx < 0 || LastIdx >= count) return 0;
  const int n = (LastIdx - SIndex + 1) / 3;
  if (n <= 0) return 0;
  Currency hi, lo, sum1, sum2, c;
  bool seen = false;
  for (int i = SIndex; i <= LastIdx; ++i) {
    const Currency e = Datas[size_t(i)].Ed;
    if (!(e > Currency())) continue;
    if (!seen || e > hi) hi = e;
    if (!seen || e < lo) lo = e;
    seen = true;
    // Overwritten by each priced bar, so after the loop c holds the last positive Ed even when
    // unpriced bars follow it.
    c = e;
    if (i < SIndex + n)
      sum1 += e;
    else if (i < SIndex + 2 * n)
      sum2 += e;
  }
  if (!seen) return 0;
  const Currency a1 = sum1 / Currency(n), a2 = sum2 / Currency(n);
  // The width of the low and high zones, rounded to a whole number. With lo 200 and hi 300 it is
  // 33: values below 233 rate 1, above 267 rate 3, the rest 2. With hi 201 it rounds to 0, and c
  // then rates 2.
  const Currency t(static_cast<long long>(RoundWhole((hi - lo) / Currency(3))));
  auto rate = [&](Currency v) { return v < lo + t ? 1 : (v > hi - t ? 3 : 2); };
  // Result by (A1, A2, C), each rated 1 low, 2 middle, 3 high.
  static const int shapes[3][3][3] = {
      // A1 = 1: A2 = 1, 2, 3; C = 1, 2, 3
      {{16, 7, 2}, {22, 13, 1}, {24, 19, 10}},
      // A1 = 2
      {{17, 8, 3}, {23, 14, 5}, {25, 20, 11}},
      // A1 = 3
      {{18, 9, 4}, {27, 15, 6}, {26, 21, 12}},
  };
  return shapes[rate(a1) - 1][rate(a2) - 1][rate(c) - 1];
}

// Percentage change of Ed from the first to the last displayed bar: 200 to 230 gives 15. Zero
// stands both for no change and for no answer.
Currency TChartA::GetKnUp() const {
  if (!InDspRange(SIndex) || !InDspRange(LastIdx) || SIndex >= LastIdx) return Currency();
  const Currency s = Datas[size_t(SIndex)].Ed;
  if (s == Currency()) return Currency();
  return (Datas[size_t(LastIdx)].Ed - s) / s * Currency(100);
}

// Width of the range as a percentage of its midpoint: low 80 and high 120 give 40 / 100, so 40.
// The value -1 means no answer.
Currency TChartA::GetKMov() const {
  if (!InDspRange(LastIdx) || SIndex >= LastIdx) return Currency(-1);
  const Currency l = GetRangeLow(), h = GetRangeHigh();
  if (!(l > Currency()) || !(h > Currency()) || l == h) return Currency(-1);
  return (h - l) / ((l + h) / Currency(2)) * Currency(100);
}

// Pearson correlation of the Ed levels with the first comparison code, built from running sums in
// one pass. A bar counts only if both values are positive, so the pairs stay aligned.
Currency TChartA::GetCorr() const {
  if (!InDspRange(LastIdx) || SIndex < 0) return Currency();
  double sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
  int n = 0;
  for (int i = SIndex; i <= LastIdx; ++i) {
    const TData& b = Datas[size_t(i)];
    const Currency y = b.ExDatas[0].ExEd;  // comparison code 1
    if (!(b.Ed > Currency()) || !(y > Currency())) continue;
    const double x = b.Ed.ToDouble(), yy = y.ToDouble();
    sx += x;
    sy += yy;
    sxy += x * yy;
    sxx += x * x;
    syy += yy * yy;
    ++n;
  }
  // The root is zero with a single pair or when one side never changes. Rounding can also push the
  // product slightly below zero, which makes the root NaN; both cases return 0.
  const double root = std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
  if (!std::isfinite(root) || root == 0) return Currency();
  const double r = (n * sxy - sx * sy) / root;
  return std::isfinite(r) ? Currency(r) : Currency();
}

// Covariance of the bar-to-bar returns divided by the variance of the comparison code's returns. A
// return needs both codes priced on both bars, so one unpriced bar inside the range drops two
// returns. Starting at SIndex + 1 keeps k - 1 inside the range.
Currency TChartA::GetBeta() const {
  if (!InDspRange(LastIdx) || SIndex < 0) return Currency();
  std::vector<double> rs, rm;
  for (int k = SIndex + 1; k <= LastIdx; ++k) {
    const TData& b = Datas[size_t(k)];
    const TData& p = Datas[size_t(k - 1)];
    const Currency y = b.ExDatas[0].ExEd, py = p.ExDatas[0].ExEd;
    if (!(b.Ed > Currency()) || !(p.Ed > Currency()) || !(y > Currency()) || !(py > Currency())) continue;
    rs.push_back((b.Ed.ToDouble() - p.Ed.ToDouble()) / p.Ed.ToDouble());
    rm.push_back((y.ToDouble() - py.ToDouble()) / py.ToDouble());
  }
  const size_t n = rs.size();
  if (n == 0) return Currency();
  double ms = 0, mm = 0;
  for (size_t i = 0; i < n; ++i) {
    ms += rs[i];
    mm += rm[i];
  }
  ms /= double(n);
  mm /= double(n);
  double cov = 0, var = 0;
  for (size_t i = 0; i < n; ++i) {
    cov += (rs[i] - ms) * (rm[i] - mm);
    var += (rm[i] - mm) * (rm[i] - mm);
  }
  if (var == 0) return Currency();
  const double beta = (cov / double(n)) / (var / double(n));
  return std::isfinite(beta) ? Currency(beta) : Currency();
}

// AFlag matters only while AveZD is set: a count of 3 then comes back as 10003.
int TChartA::GetAvZFg(int AIndex, bool AFlag) const {
  if (!InDspRange(AIndex)) return 0;
  const TData& b = Datas[size_t(AIndex)];
  if (GetParam().AveZD) return b.X().AvZCnt + (AFlag ? 10000 : 0);
  return b.S().SimRuns[smAvZk];
}

bool TChartA::GannLevels(std::array<Currency, 9>& ALevels, Currency& AStart, Currency& AEnd) { return false; }

int TChartA::GetGannPos(int AIndex) {
  if (!InDspRange(AIndex)) return 0;
  if (CalcOnly) CursorIdx = LastIdx;
  std::array<Currency, 9> l{};
  Currency start, end;
  if (!GannLevels(l, start, end)) return 0;
  if (l[0] == Currency() || l[8] == Currency()) return 0;
  const Currency c = Datas[size_t(AIndex)].Ed;
  if (end >= start) {
    for (int k = 1; k <= 9; ++k)
      if (c <= l[size_t(k - 1)]) return k;
    return 10;
  }
  if (c >= l[0]) return 255;
  for (int k = 2; k <= 9; ++k)
    if (c >= l[size_t(k - 1)]) return 256 - k;
  return 246;
}

// Reads the bar before LastIdx and returns 1, -1, 9 for an exit, or 0 for nothing.
int TChartA::GetCurSignal() {
  const int p = LastIdx - 1;
  if (p < 0 || p >= int(Datas.size())) return 0;
  const TData& b = Datas[size_t(p)];
  const TDataSim& bS = b.S();
  const TChartParam& prm = GetParam();
  const TSimItems& sims = GetItemSets().Simulations;
  int result = 0;
  if (prm.SimYosumi == 1 && (bS.SimFlags[smYsmk] || bS.SimFlags[smYsmu])) {
    result = 9;
  } else if (prm.SimDtn == 1) {
    result = bS.SimSide == 1 ? 1 : (bS.SimSide == -1 ? -1 : 0);
  } else {
    // The range 2..124 is searched first and a hit ends both loops, so a bar with chosen signals
    // in both ranges gives 1.
    for (int s = 2; s <= 124 && result == 0; ++s)
      if (bS.SimFlags[size_t(s)] && sims.Contains(TSimItem(s))) result = 1;
    for (int s = 129; s <= 251 && result == 0; ++s)
      if (bS.SimFlags[size_t(s)] && sims.Contains(TSimItem(s))) result = -1;
  }
  if (result != 1 && result != -1) {
    // An exit fired on the bar while its pair is simulated; the Dip and
    // Rally stops fire as the loss-cut exit.
    const bool kt1 = IsSimPair(smKt1k) || IsSimPair(smDR1k);
    if (((bS.SimFlags[smKt1k] || bS.SimFlags[smKt1u]) && kt1) ||
        ((bS.SimFlags[smKt2k] || bS.SimFlags[smKt2u]) && IsSimPair(smKt2k)) ||
        ((bS.SimFlags[smKt3k] || bS.SimFlags[smKt3u]) && IsSimPair(smKt3k)))
      result = 9;
  }
  // CurSignal keeps the last nonzero signal, while the caller still gets 0 for a quiet bar.
  if (result != 0) CurSignal = result;
  return result;
}

// Name and colour get their defaults first, so they are set on every return path; 4 means no
// season.
int TChartA::GetSeasonAt(int AIndex, QString& AName, TColor& AColor) const {
  AName = GetSeasonNam(4);
  AColor = 0;
  if (Seasons.empty() || AIndex < 0 || AIndex >= int(Datas.size())) return 4;
  // The newest zone that holds the bar.
  for (auto z = Seasons.rbegin(); z != Seasons.rend(); ++z) {
    if (AIndex < z->First || AIndex > z->Last || z->Season < 0 || z->Season > 3) continue;
    AName = GetSeasonNam(z->Season);
    // Seasons 0..3 use the entries 39..42; the test above keeps the index within them.
    AColor = ChartBands[size_t(39 + z->Season)].Color;
    return z->Season;
  }
  return 4;
}

// Unlike GetSeasonAt, the first match in stored order wins. The name stays empty when there are no
// zones or no such bar, and becomes that of season 4 when no zone of the kind holds the bar.
void TChartA::GetZoneSeason(int AIndex, uint8_t AKind, QString& AName) const {
  AName.clear();
  if (KindSeasons.empty() || AIndex < 0 || AIndex >= int(Datas.size())) return;
  for (const TSeasonZone& z : KindSeasons)
    if (z.Kind == AKind && AIndex >= z.First && AIndex <= z.Last) {
      AName = GetSeasonNam(z.Season);
      return;
    }
  AName = GetSeasonNam(4);
}

/*
 * Reduces a variant's newest-first session sums and risks to a few figures, a pass verdict and a
 * score, and prints them as a result line. FunSessionStats correlates six pairs of series in each
 * of thirty overlapping windows; KeyCorr picks one correlation per window, and the spread of those
 * picks measures steadiness. FunResultLine then extends ResultLine's text with the finished
 * figures.
 */
#include "signals/optimiser/FunCalcStats.h"

#include <cmath>

#include "components/numbers/MoneyMath.h"
#include "signals/optimiser/OptimiserScore.h"

namespace FunCalcStatsUnit {
namespace {

const Currency kWeight(0.2);

QString Money(Currency v) { return QString::asprintf("%.2f", v.ToDouble()); }

}  // namespace
}  // namespace FunCalcStatsUnit

// The slots follow from an offset per group: kind 4 gives 4 - 2 = 2, kind 12 gives 12 - 9 = 3. The
// default shares slot 4 with kind 13.
Currency KeyCorr(const std::array<Currency, 6>& ACorrs, int AKind) {
  switch (AKind) {
    case 2:
    case 3:
    case 4:
      return ACorrs[size_t(AKind - 2)];
    case 12:
    case 13:
    case 14:
      return ACorrs[size_t(AKind - 9)];
    default:
      return ACorrs[4];
  }
}

std::optional<TFunStats> FunSessionStats(std::span<const Currency> ASums, std::span<const Currency> ARisks,
                                         int AKind, const TOptimiserSettings& ASettings) {
  using FunCalcStatsUnit::kWeight;
  // The furthest read below is n + i + k = 9 + 29 + 9 = 47, so 48 sessions are just enough; a
  // longer window needs a larger FunStatSessions.
  if (int(ASums.size()) < FunStatSessions || int(ARisks.size()) < FunStatSessions) return std::nullopt;
  TFunStats st;
  // Twelve series of ten points per window; window i starts at session i.
  std::array<std::array<Currency, 10>, 12> series{};
  std::array<Currency, 30> corr{};
  for (int i = 29; i >= 0; --i) {
    for (int n = 9; n >= 0; --n) {
      const auto S = [&](int k) { return ASums[size_t(n + i + k)]; };
      const size_t p = size_t(n);
      series[0][p] = S(1) + S(3);
      series[1][p] = S(3) + S(5);
      series[2][p] = S(1) + S(3) + S(5);
      series[3][p] = S(3) + S(5) + S(7);
      series[4][p] = S(1) + S(3) + S(5) + S(7);
      series[5][p] = S(3) + S(5) + S(7) + S(9);
      series[6][p] = S(0) + S(1);
      series[7][p] = S(1) + S(2);
      series[8][p] = S(0) + S(1) + S(2);
      series[9][p] = S(1) + S(2) + S(3);
      series[10][p] = S(0) + S(1) + S(2) + S(3);
      series[11][p] = S(1) + S(2) + S(3) + S(4);
    }
    std::array<Currency, 6> c{};
    for (size_t pair = 0; pair < 6; ++pair) c[pair] = EwCorrelCurr(series[pair * 2], series[pair * 2 + 1], kWeight);
    corr[size_t(i)] = KeyCorr(c, AKind);
    // Only the newest window's correlations are reported; the older windows count through the
    // spread alone.
    if (i == 0) st.Corrs = c;
  }
  st.Corr = KeyCorr(st.Corrs, AKind);
  st.StdCorr = StdDevCurr(corr);
  st.Stable = DivCurrDef(st.Corr, st.StdCorr, Currency());

  std::array<Currency, 10> profit{}, risk{};
  for (int n = 9; n >= 0; --n) {
    // With CalcSetSess 1 the points run from old to new over odd sessions: n = 0 reads session 19,
    // n = 9 session 1.
    const int j = ASettings.CalcSetSess == 1 ? (9 - n) * 2 + 1 : ASettings.CalcSetSess == 2 ? 8 : 0;
    profit[size_t(n)] = ClampCurr(ASums[size_t(j)], Currency(-3), Currency(3));
    // The sign is dropped before the clamp, so a risk of -5 counts as 3.
    risk[size_t(n)] = ClampCurr(ARisks[size_t(j)] < Currency() ? -ARisks[size_t(j)] : ARisks[size_t(j)],
                                Currency(-3), Currency(3));
  }
  st.Profit = EmaCurr(profit, kWeight);
  st.Risk = EmaCurr(risk, kWeight);
  const Currency slope = RegSlopeCurr(profit);
  // A value equal to its limit passes; the slope must be at least 0.1.
  st.Pass = !(st.Corr < ASettings.CalcCorr) && !(st.Profit < ASettings.CalcProfit) &&
            !(slope * Currency(100) < Currency(10)) && !(st.Risk > ASettings.CalcRisk);
  const double key = CalcScore(ASettings.CalcKey, st.Corr.ToDouble(), st.StdCorr.ToDouble(), st.Stable.ToDouble(),
                               st.Profit.ToDouble(), st.Risk.ToDouble());
  // A fractional power of a negative base is NaN, so this relies on Risk not being negative.
  const double divisor = std::pow(st.Risk.ToDouble(), 1.2);
  st.Score = DivCurrDef(std::abs(st.Profit.ToDouble() - key), divisor, 0.0);
  return st;
}

QString FunResultLine(const TCandidateFigures& AFig, const TParaVector& APara, bool ASessionRun, int AHighNo,
                      const TFunStats& AStats) {
  using FunCalcStatsUnit::Money;
  QString base = ResultLine(AFig, APara, ASessionRun, AHighNo);
  // The driver's line, its total replaced by the score.
  QString line = Money(AStats.Score) + base.mid(base.indexOf(QLatin1Char(',')));
  // ResultLine's text ends in a comma, so the correlations can follow directly.
  for (Currency c : AStats.Corrs) line += Money(c) + QLatin1Char(',');
  line += Money(AStats.StdCorr) + QLatin1Char(',') + Money(AStats.Stable) + QLatin1Char(',') +
          Money(AStats.Profit) + QLatin1Char(',') + Money(AStats.Risk) + QLatin1Char(',') + Money(AStats.Score);
  return line;
}

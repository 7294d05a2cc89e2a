#pragma once
// How the minute-chart scan judges one signal variant: the steadiness of its
// profits over the chart's recent sessions (rolling correlations of session
// sums, their spread, the smoothed profit and risk with the slope filter and
// the score), and the 24-field result line of an accepted variant. Chart-free:
// the worker (signals/FunCalcThread.h) reads the session figures and hands
// them in.
//
// Result line: "%f,%d,%f,%f,%f,%f,%d,%f,%d,%f,%f,%f,%d," + eleven "%f" (two
// decimals): Score, the minute length, the signal, the variant (-1 none),
// two further values, buy count and profit, sell count and profit, the buy
// and sell lowest excursions, the highest session number, CorrD2, CorrD3,
// CorrD4, CorrR2, CorrR3, CorrR4, StdCorr, Stable, Profit, Risk, Score.

#include <QString>
#include <array>
#include <optional>
#include <span>

#include "platform/Currency.h"
#include "signals/optimiser/OptimiserLines.h"
#include "signals/optimiser/OptimiserSettings.h"

// The sessions the statistics read (0 = the newest).
inline constexpr int FunStatSessions = 48;
// A worker keeps at most this many lines.
inline constexpr int FunLineLimit = 2000;

struct TFunStats {
  // CorrD2, CorrD3, CorrD4, CorrR2, CorrR3, CorrR4 of the newest window.
  std::array<Currency, 6> Corrs{};
  Currency Corr, StdCorr, Stable, Profit, Risk, Score;
  // No filter turned the variant down.
  bool Pass = false;
};

// The correlation of AKind among ACorrs: 2..4 CorrD2..CorrD4, 12..14
// CorrR2..CorrR4, any other CorrR3.
Currency KeyCorr(const std::array<Currency, 6>& ACorrs, int AKind);

// The statistics of per-session profit sums ASums (session k = buy + sell
// profit) and risk figures ARisks, both newest first, under ASettings
// (CalcSetSess, CalcCorr, CalcProfit, CalcRisk, CalcKey) and key
// correlation AKind. Nothing when fewer than FunStatSessions sessions exist:
// missing sessions are never read.
std::optional<TFunStats> FunSessionStats(std::span<const Currency> ASums, std::span<const Currency> ARisks,
                                         int AKind, const TOptimiserSettings& ASettings);

// The line of an accepted variant: the figures (per-session averages in a
// session run) with APara (minute length, signal, variant, two values).
QString FunResultLine(const TCandidateFigures& AFig, const TParaVector& APara, bool ASessionRun, int AHighNo,
                      const TFunStats& AStats);

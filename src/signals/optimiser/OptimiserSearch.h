#pragma once
// The plain parameter search of the optimiser: the nested walk over the
// start..end..step rows of parameters 0..4, the ties of "同値計算" between
// the buy-side and sell-side parameters, and the validity rules of the
// period parameters. Widget-free and chart-free: the walk writes each value
// through a TSearchTarget (the working chart in the window, a plain record
// in tests) and hands every combination to a callback in the order the
// results are listed.

#include <array>
#include <cstdint>
#include <functional>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"

using TParaVector = std::array<Currency, 5>;

// What the walk needs of a run: the rows (index 0 the minute length of a
// tick-mode minute chart, 1..4 the signal's parameters), the parameter count,
// the signal (its buy side) and the run's switches.
struct TSearchSpec {
  TParaVector Start{}, End{}, Step{};
  // The parameter count N (Count of parameter 1).
  int Count = 0;
  TSimItem Sim = smNone;
  // Period parameters (true) or range parameters (false).
  bool Kikan = true;
  // "同値計算".
  bool SameVal = false;
  // The minute length is swept: a tick-mode minute chart with CalcTickFun.
  bool TickSweep = false;
  // The centre level of the optimised indicator item (GetItemCenter, whole).
  int Center = 0;
};

// Where the walk writes a parameter value, and the parameter set the
// validity rules read afterwards.
class TSearchTarget {
 public:
  virtual ~TSearchTarget() = default;
  virtual void Apply(int AIndex, Currency AValue) = 0;
  virtual const TChartParam& Param() const = 0;
};

// One enumerated combination. Evaluate is false when the validity rule
// refused it (it still counts as one progress step).
struct TCandidate {
  int64_t Index = 0;
  TParaVector Para{};
  bool Evaluate = true;
};

// The rows as a run reads them from the edits: a negative step fixes the
// parameter at its current value AValues[i] (start := value); when the end
// is not above the start the step becomes 0. Rows below AFirst are left.
void NormaliseRanges(TSearchSpec& ASpec, const TParaVector& AValues, int AFirst);

// The same-value partner of a sell-side threshold for the buy-side value P1
// by the indicator's centre level (-999 the same value, -50 mirrored at -50,
// 50 mirrored at 50, any other the negated value); smDv3k, smDv3Ik and
// smRsBBk have their own rule; smAvAk, ysAvAk and smDR1k count as centre
// -999.
Currency SameValuePartner(TSimItem ASim, int ACenter, Currency AP1);

// The validity rule of a period combination P (1..4) for ASim under AParam;
// smSR2k may tie a long line to its short one (P3 := P1 or P4 := P2), which
// the walk then fixes and writes. Signals without a rule pass.
struct TRuleResult {
  bool Pass = true;
  int TieIndex = 0;  // 3 or 4 when a value was tied
};
TRuleResult CheckPeriodRule(TSimItem ASim, const TChartParam& AParam, TParaVector& P);

// The walk. AVisit gets every combination in order and answers false to stop
// (a cancel). Returns the number of combinations visited. A step of 0 or
// less at any level runs that level once; the minute length runs once unless
// TickSweep and its step is above 0. Nothing is stepped past its end.
int64_t EnumerateCandidates(const TSearchSpec& ASpec, TSearchTarget& ATarget,
                            const std::function<bool(const TCandidate&)>& AVisit);

// The signals that close a position (smKt1k..smKt3k, smYsmk) on either side.
bool IsOptimiserExitSim(TSimItem ASim);

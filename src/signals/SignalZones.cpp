/*
 * Decides from its arguments alone whether zone steps run, and scales a zone's annualised move by
 * chart style.
 */
#include "signals/SignalZones.h"

#include "components/numbers/MoneyMath.h"

bool ZoneStepsRun(bool ACalcOnly, int AIniMode, int AScrAutoMode, bool AOptimiserRun, bool ADivergenceChosen) {
  // Tested first, so a chosen divergence pair outweighs even an optimiser run.
  if (ADivergenceChosen) return true;
  return (!ACalcOnly || AIniMode > 1 || AScrAutoMode != 0) && !AOptimiserRun;
}

Currency ZoneStrength(TChartStyle AStyle, Currency AAnnualized) {
  switch (AStyle) {
    case chtFun:
      return DivCurrDef(AAnnualized, Currency(2000), Currency());
    case chtDay:
      // An annualised 100 gives 2 here, but 10 for chtWeek.
      return DivCurrDef(AAnnualized, Currency(50), Currency());
    case chtWeek:
      return DivCurrDef(AAnnualized, Currency(10), Currency());
    case chtMon:
      return DivCurrDef(AAnnualized, Currency(2), Currency());
    default:
      return AAnnualized;
  }
}

#include "signals/SignalZones.h"

#include "components/MoneyMath.h"

bool ZoneStepsRun(bool ACalcOnly, int AIniMode, int AScrAutoMode, bool AOptimiserRun, bool ADivergenceChosen) {
  if (ADivergenceChosen) return true;
  return (!ACalcOnly || AIniMode > 1 || AScrAutoMode != 0) && !AOptimiserRun;
}

Currency BarsPerYear(TChartStyle AStyle, int AFunMinutes) {
  switch (AStyle) {
    case chtFun:
      // Half-day bars: two a trading day.
      if (AFunMinutes == HalfDayMinutes) return Currency(492.4);
      return AFunMinutes > 0 ? DivCurrDef(Currency(88632), Currency(AFunMinutes), Currency()) : Currency();
    case chtDay:
      return Currency(246.2);
    case chtWeek:
      return Currency(52.179);
    case chtMon:
      return Currency(12);
    default:
      return Currency();
  }
}

Currency AnnualizeValue(Currency ABarsPerYear, int ABars, Currency AValue) {
  if (ABars == 0) return Currency();
  return AValue * DivCurrDef(ABarsPerYear, Currency(ABars), Currency());
}

Currency ZoneStrength(TChartStyle AStyle, Currency AAnnualized) {
  switch (AStyle) {
    case chtFun:
      return DivCurrDef(AAnnualized, Currency(2000), Currency());
    case chtDay:
      return DivCurrDef(AAnnualized, Currency(50), Currency());
    case chtWeek:
      return DivCurrDef(AAnnualized, Currency(10), Currency());
    case chtMon:
      return DivCurrDef(AAnnualized, Currency(2), Currency());
    default:
      return AAnnualized;
  }
}

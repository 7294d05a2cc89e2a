/*
 * Turns a chart style into bars per year and scales a value over some bars to a yearly figure.
 */
#include "chart/simulation/ZoneFigures.h"

#include "components/numbers/MoneyMath.h"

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
  // A value of 2 over 20 daily bars gives 2 x (246.2 / 20) = 24.62.
  return AValue * DivCurrDef(ABarsPerYear, Currency(ABars), Currency());
}

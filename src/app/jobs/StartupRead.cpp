/*
 * Chooses the start-up read from its arguments alone: the refusals come first and return an empty
 * plan, then StartWeb picks the kind.
 */
#include "app/jobs/StartupRead.h"

#include "app/jobs/PriceDay.h"
#include "components/numbers/Dates.h"

TStartupRead PlanStartupRead(const TStartupReadArgs& a) {
  TStartupRead plan;
  if (a.FirstRun || (a.StartWeb != 1 && a.StartWeb != 2) || IsLanClient(a.LanMode) ||
      !PriceDayPassed(a.LastWebDt, a.Now, a.StartWebDt))
    return plan;
  if (a.StartWeb == 1) {
    plan.Kind = TStartupReadKind::PriceRead;
    plan.ReadMode = a.JPFrom == 2 ? 1 : 0;
    return plan;
  }
  const int weekday = DayOfTheWeek(a.Now);  // 1 Monday .. 7 Sunday
  int hour = 0, min = 0, sec = 0, msec = 0;
  DecodeTime(a.Now, hour, min, sec, msec);
  // With cut-off 20, Friday 19:59 still gives RealUpdate, Friday 20:00 gives PriceRead.
  if ((weekday == 5 && hour >= a.StartWebDt) || weekday >= 6)
    plan.Kind = TStartupReadKind::PriceRead;  // read mode 0
  else
    plan.Kind = TStartupReadKind::RealUpdate;
  return plan;
}

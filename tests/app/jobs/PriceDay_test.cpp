/*
 * Checks how a clock time becomes a price day and how the start-up read is chosen. LastTradeDate
 * maps a time and a cut-off hour to a date, PriceDayPassed tells from two times whether a new
 * price day has come since the last read, and PlanStartupRead turns settings and clock into a kind
 * of read and a mode. The clock times are fixed values built by At, so the real date has no
 * influence.
 */
#include "app/jobs/PriceDay.h"

#include <gtest/gtest.h>

#include "app/jobs/StartupRead.h"
#include "components/numbers/Dates.h"

namespace {

// A week of December 2026: Friday the 11th .. Monday the 14th.
TDateTime At(int day, int hour, int min = 0) { return EncodeDateTime(2026, 12, day, hour, min, 0); }
constexpr int Fri = 11, Sat = 12, Sun = 13, Mon = 14, Tue = 15;

TEST(PriceDay, LastTradeDateStepsBackBeforeTheCutOffAndOnSundays) {
  struct {
    const char* Name;
    TDateTime At;
    int CutOff;
    // Day of December 2026. Monday 19:59 is before the cut-off and steps back over the weekend to
    // 11; at 20:00 it stays 14.
    int Expected;
  } cases[] = {
      {"Monday 19:59 is still Friday's", At(Mon, 19, 59), 20, Fri},
      {"Monday 20:00 is Monday's", At(Mon, 20), 20, Mon},
      {"Tuesday morning is Monday's", At(Tue, 8), 20, Mon},
      {"Friday evening is Friday's", At(Fri, 21), 20, Fri},
      {"any hour of a Saturday is Saturday's", At(Sat, 3), 20, Sat},
      {"Sunday night is Friday's", At(Sun, 23), 20, Fri},
      {"an earlier cut-off", At(Mon, 16), 16, Mon},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LastTradeDate(c.At, c.CutOff), static_cast<int>(EncodeDate(2026, 12, c.Expected))) << c.Name;
}

// Friday 21:00 belongs to the 11th and Saturday 10:00 to the 12th, so the day has passed. Sunday
// falls back to the 11th, behind Saturday's 12th, and a lower day must not count as passed.
TEST(PriceDay, PassedWhenTheDayMovedOnSinceTheLastRead) {
  struct {
    const char* Name;
    TDateTime LastWebDt;
    TDateTime Now;
    bool Expected;
  } cases[] = {
      {"no read recorded", 0, At(Mon, 10), true},
      {"Saturday after a Friday-evening read", At(Fri, 21), At(Sat, 10), true},
      {"Sunday after a Saturday read", At(Sat, 10), At(Sun, 10), false},
      {"Monday before the cut-off after a Friday-evening read", At(Fri, 21), At(Mon, 19, 59), false},
      {"Monday at the cut-off after a Friday-evening read", At(Fri, 21), At(Mon, 20), true},
      {"twice on a Monday morning", At(Mon, 9), At(Mon, 11), false},
  };
  for (const auto& c : cases) EXPECT_EQ(PriceDayPassed(c.LastWebDt, c.Now, 20), c.Expected) << c.Name;
}

TEST(StartupRead, PlanByModeClockAndLanMode) {
  using K = TStartupReadKind;
  struct {
    const char* Name;
    // Under StartWeb 1, JPFrom 2 gives mode 1 and JPFrom 1 gives mode 0; under StartWeb 2 the
    // Saturday row expects 0 although JPFrom is 2.
    TStartupReadArgs Args;
    TStartupRead Expected;
  } cases[] = {
      {"first start installs instead", {.FirstRun = true, .Now = At(Mon, 10)}, {}},
      {"StartWeb 0 reads nothing", {.StartWeb = 0, .Now = At(Mon, 10)}, {}},
      {"StartWeb 1 with the second source", {.StartWeb = 1, .JPFrom = 2, .Now = At(Mon, 10)}, {K::PriceRead, 1}},
      {"StartWeb 1 with the first source", {.StartWeb = 1, .JPFrom = 1, .Now = At(Mon, 10)}, {K::PriceRead, 0}},
      {"StartWeb 2 on a weekday", {.StartWeb = 2, .Now = At(Mon, 10)}, {K::RealUpdate, 0}},
      {"StartWeb 2 on Friday before the cut-off", {.StartWeb = 2, .Now = At(Fri, 19, 59)}, {K::RealUpdate, 0}},
      {"StartWeb 2 on Friday at the cut-off", {.StartWeb = 2, .Now = At(Fri, 20)}, {K::PriceRead, 0}},
      {"StartWeb 2 on Saturday", {.StartWeb = 2, .JPFrom = 2, .Now = At(Sat, 10)}, {K::PriceRead, 0}},
      {"StartWeb 2 on Sunday", {.StartWeb = 2, .Now = At(Sun, 10)}, {K::PriceRead, 0}},
      {"LAN server reads", {.LanMode = TLanMode::Server, .Now = At(Mon, 10)}, {K::PriceRead, 1}},
      {"LAN client never", {.LanMode = TLanMode::Client, .Now = At(Mon, 10)}, {}},
      {"LAN price client never", {.LanMode = TLanMode::PriceClient, .Now = At(Mon, 10)}, {}},
      {"same price day", {.LastWebDt = At(Mon, 9), .Now = At(Mon, 10)}, {}},
  };
  for (const auto& c : cases) {
    const TStartupRead plan = PlanStartupRead(c.Args);
    // Empty braces in a row mean a default plan, which stands for no read, so ReadMode must keep
    // its default there too.
    EXPECT_EQ(plan.Kind, c.Expected.Kind) << c.Name;
    EXPECT_EQ(plan.ReadMode, c.Expected.ReadMode) << c.Name;
  }
}

}  // namespace

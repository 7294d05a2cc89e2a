/*
 * Checks the start and end day that PLPeriod writes for a chosen period item, and that it answers
 * false for an item past the end of its list. Each table row holds an input and the two expected
 * days as serials counted from 1899-12-30, and one loop runs them all.
 */
#include "trading/PLPeriod.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

int D(int y, int m, int d) { return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

struct TPeriodCase {
  const char* Name;
  int Item;
  TPLPeriodInput In;
  int Start, End;
};

TEST(PLPeriod, ItemsGiveTheirDates) {
  // In order: today, first trade, last trade, stored start and stored end, with 0 for none. A week
  // after 25 March is 1 April, so the year runs to 30 April; a week after 10 March is still March.
  const TPLPeriodInput march25{D(2025, 3, 25), D(2019, 6, 3), D(2025, 2, 28), 0, 0};
  const TPeriodCase cases[] = {
      {"one year: the week ahead reaches April", 2, march25, D(2024, 5, 1), D(2025, 4, 30)},
      {"five years", 6, march25, D(2020, 5, 1), D(2025, 4, 30)},
      {"one year from mid-month stays in it", 2, {D(2025, 3, 10), 0, 0, 0, 0}, D(2024, 4, 1), D(2025, 3, 31)},
      {"the current year", 7, march25, D(2025, 1, 1), D(2025, 12, 31)},
      {"five years back", 11, march25, D(2021, 1, 1), D(2021, 12, 31)},
      {"everything ends with the month ahead, not the last trade", 1, march25, D(2019, 6, 3), D(2025, 4, 30)},
      {"free period: first to last trade", 0, march25, D(2019, 6, 3), D(2025, 2, 28)},
      {"free period: a stored start of 0 keeps the first trade", 0,
       {D(2025, 3, 25), D(2019, 6, 3), D(2025, 2, 28), 0, D(2024, 12, 31)}, D(2019, 6, 3), D(2024, 12, 31)},
      {"free period without a record", 0, {D(2025, 3, 25), 0, 0, D(2023, 1, 1), 0}, D(2023, 1, 1), D(2025, 4, 30)},
  };
  for (const TPeriodCase& c : cases) {
    int start = 0, end = 0;
    ASSERT_TRUE(PLPeriod(c.Item, c.In, start, end)) << c.Name;
    EXPECT_EQ(start, c.Start) << c.Name;
    EXPECT_EQ(end, c.End) << c.Name;
  }
  int s = 0, e = 0;
  EXPECT_FALSE(PLPeriod(12, march25, s, e));
  EXPECT_EQ(PLPeriodItems().size(), 12);
}

}  // namespace

// The broker feed's automatic start and stop windows by session kind and day.

#include <gtest/gtest.h>

#include "components/numbers/Dates.h"
#include "download/broker/RssFeedRules.h"

namespace {

// 2026-12-14 is a Monday.
TDateTime At(int day, int h, int m) { return EncodeDate(2026, 12, day) + EncodeTime(h, m, 0, 0); }

// Each list gives two sessions as open, close, open, close. The windows are derived from these
// times: 11:30 gives a stop window from 11:40 to 12:00.
const TRssSessionTimes Stocks{"09:00", "11:30", "12:30", "15:30"};
// The second session closes at 06:00 on the following day, so its stop window, 06:10 to 06:30,
// also has to work on a Saturday morning.
const TRssSessionTimes Futures{"08:45", "15:45", "17:00", "06:00"};

// The rows sit on the edges of the windows. A start window opens ten minutes before an open (09:00
// gives 08:50, 17:00 gives 16:50). A stop window runs from ten to thirty minutes after a close,
// both ends included (15:45 gives 15:55 to 16:15).
TEST(RssFeedRules, StartAndStopWindows) {
  const struct {
    const char* Name;
    int Kind;
    TDateTime Now;
    bool Start, Stop;
  } rows[] = {
      {"stocks before 08:50", 1, At(14, 8, 49), false, false},
      {"stocks from 08:50", 1, At(14, 8, 50), true, false},
      {"stocks until the morning close", 1, At(14, 11, 29), true, false},
      {"stocks stop from 11:40", 1, At(14, 11, 40), false, true},
      {"stocks stop until 12:00", 1, At(14, 12, 0), false, true},
      {"stocks no stop after 12:00", 1, At(14, 12, 1), false, false},
      {"stocks restart at 12:20", 1, At(14, 12, 20), true, false},
      {"stocks afternoon close", 1, At(14, 15, 30), false, false},
      {"stocks stop 15:40", 1, At(14, 15, 40), false, true},
      {"stocks stop until 16:00", 1, At(14, 16, 0), false, true},
      {"stocks on Saturday", 1, At(19, 11, 45), false, false},
      {"futures before 08:35", 4, At(14, 8, 34), false, false},
      {"futures day from 08:35", 4, At(14, 8, 35), true, false},
      {"futures stop 15:55", 4, At(14, 15, 55), false, true},
      {"futures stop until 16:15", 4, At(14, 16, 15), false, true},
      {"futures no stop 16:16", 4, At(14, 16, 16), false, false},
      {"futures night from 16:50", 4, At(14, 16, 50), true, false},
      {"futures night until midnight", 4, At(14, 23, 59), true, false},
      {"futures after midnight", 4, At(15, 3, 0), false, false},
      {"futures night stop 06:10", 4, At(15, 6, 10), false, true},
      {"futures night stop until 06:30", 4, At(15, 6, 30), false, true},
      {"futures night stop on Saturday", 4, At(19, 6, 20), false, true},
      {"futures day stop on Saturday", 4, At(19, 15, 55), false, true},
      {"futures no start on Saturday", 4, At(19, 8, 40), false, false},
      {"futures on Sunday", 4, At(20, 6, 20), false, false},
      {"nothing active", 0, At(14, 10, 0), false, false},
  };
  for (const auto& r : rows) {
    // Kind 0 gets the stock times too, so its false results come from the kind and not from unset
    // times.
    const TRssSessionTimes& t = r.Kind == 4 ? Futures : Stocks;
    EXPECT_EQ(InRssAutoTime(r.Kind, t, r.Now), r.Start) << r.Name;
    EXPECT_EQ(InRssStopTime(r.Kind, t, r.Now), r.Stop) << r.Name;
  }
}

TEST(RssFeedRules, UnsetTimes) {
  // No start without all four times; on an allowed day without the closes
  // every moment is a stop time.
  const TRssSessionTimes unset{"09:00", "", "12:30", "15:30"};
  // With the morning close filled in, 10:00 on this Monday would lie inside the start window, so
  // the one empty text decides the result.
  EXPECT_FALSE(InRssAutoTime(1, unset, At(14, 10, 0)));
  EXPECT_TRUE(InRssStopTime(1, unset, At(14, 10, 0)));
  // The 20th is a Sunday: the day is ruled out even though the closes are incomplete.
  EXPECT_FALSE(InRssStopTime(1, unset, At(20, 10, 0)));
}

}  // namespace

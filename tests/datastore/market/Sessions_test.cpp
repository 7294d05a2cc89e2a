/*
 * Covers the trading-session rules: which session a time stamp falls in, when sessions start and
 * end, how minute bars are cut from them and whether a market is open. A code selects the rule
 * family, and the date selects the opening hours, either built-in ones that change on 2024-11-05
 * or those in the settings from SakiKaitei on. Functions that ask for the current time read a
 * replaceable clock, which the fixture resets after each test. TCodeSessions gives the same
 * answers for one code over many stamps and is compared with the plain functions.
 */
#include "datastore/market/Sessions.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <ctime>
#include <vector>

#include "common/SettingsGuard.h"
#include "components/numbers/Dates.h"
#include "datastore/market/MarketClock.h"
#include "datastore/settings/Settings.h"

namespace {

// Every session test runs with the machine's zone set to UTC and to Tokyo:
// the rules must not care.
class SessionsTest : public ::testing::TestWithParam<const char*> {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    OldTz_ = qgetenv("TZ");
    // qgetenv gives an empty value both for an unset variable and for an empty one, so this flag
    // is needed to restore the right state. Both are read before TZ is overwritten.
    HadTz_ = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", GetParam());
    // The C library picks up a changed TZ only when told to, here and again on restoring.
    tzset();
  }
  void TearDown() override {
    // An empty function brings back the system clock, so a fixed time does not leak into the next
    // test.
    SetMarketClock({});
    if (HadTz_)
      qputenv("TZ", OldTz_);
    else
      qunsetenv("TZ");
    tzset();
  }
  // "now" as a Japan wall-clock time.
  static void SetJapanNow(int y, int mo, int d, int h, int mi) {
    // Japan is nine hours ahead of UTC all year, so 10:00 there is stored as 01:00 UTC.
    const QDateTime utc = QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).addSecs(-9 * 3600);
    // Captured by value, since the clock is called after this function has returned.
    SetMarketClock([utc] { return utc; });
  }

 private:
  QByteArray OldTz_;
  bool HadTz_ = false;
};

TDateTime At(int y, int mo, int d, int h, int mi, int s = 0) { return EncodeDateTime(y, mo, d, h, mi, s); }
QString Text(TDateTime t) { return FormatDateTime("yyyy/mm/dd hh:nn:ss", t); }

// One code for each rule family: domestic stocks, futures, currency rates, US stocks and Hong
// Kong.
const QString Stock = "7203";
const QString Futures = "5040469";
const QString Rate = "USDJPY=X";
const QString Us = "AAPL";
const QString Hk = "0700.HK";

TEST_P(SessionsTest, JapanTimeWhateverTheMachineZone) {
  const QDateTime instant(QDate(2024, 11, 5), QTime(6, 10), Qt::UTC);
  SetMarketClock([instant] { return instant; });
  EXPECT_EQ(Text(JapanNow()), "2024/11/05 15:10:00");
  EXPECT_EQ(Text(JapanToday()), "2024/11/05 00:00:00");
  // A local-time instant means the same moment.
  SetMarketClock([instant] { return instant.toLocalTime(); });
  EXPECT_EQ(Text(JapanNow()), "2024/11/05 15:10:00");
  // The system clock, read the same way.
  SetMarketClock({});
  const TDateTime expected = QDateTimeToDateTime(QDateTime::currentDateTimeUtc().addSecs(9 * 3600));
  // The two clock reads are a moment apart. A TDateTime counts days, so this allows five seconds.
  EXPECT_NEAR(JapanNow(), expected, 5.0 / 86400);
}

TEST_P(SessionsTest, SessionOfATimeStamp) {
  // 1 and 2 are the morning and afternoon sessions, 3 the futures day session, 4 the night up to
  // midnight, 5 the night after it, 6 an all-day market and 0 no session. The closing minute
  // belongs to the session in full: with a 15:00 close, 15:00:59 is still 2 and 15:01 is 0.
  struct {
    const QString& Code;
    TDateTime T;
    int Session;
  } cases[] = {
      // The afternoon close moved from 15:00 to 15:30 on 2024-11-05.
      {Stock, At(2024, 11, 1, 15, 0), 2},
      {Stock, At(2024, 11, 1, 15, 0, 59), 2},
      {Stock, At(2024, 11, 1, 15, 1), 0},
      {Stock, At(2024, 11, 1, 15, 10), 0},
      {Stock, At(2024, 11, 5, 15, 10), 2},
      {Stock, At(2024, 11, 5, 15, 30), 2},
      {Stock, At(2024, 11, 5, 15, 31), 0},
      {Stock, At(2024, 11, 5, 8, 59), 0},
      {Stock, At(2024, 11, 5, 9, 0), 1},
      {Stock, At(2024, 11, 5, 11, 30), 1},
      {Stock, At(2024, 11, 5, 12, 0), 0},
      {Stock, At(2024, 11, 5, 12, 30), 2},
      {Stock, At(2024, 11, 4, 10, 0), 1},  // a public holiday is a weekday like any other
      {Stock, At(2024, 11, 9, 10, 0), 0},  // Saturday
      // Futures: day and night sessions, no weekday test.
      {Futures, At(2024, 11, 6, 23, 30), 4},
      {Futures, At(2024, 11, 6, 1, 0), 5},
      {Futures, At(2024, 11, 6, 7, 0), 0},
      {Futures, At(2024, 11, 10, 23, 30), 4},  // Sunday
      {Futures, At(2024, 11, 10, 1, 0), 5},
      {Futures, At(2024, 11, 10, 7, 0), 0},
      {Futures, At(2024, 11, 1, 8, 45), 3},
      {Futures, At(2024, 11, 1, 15, 15), 3},
      {Futures, At(2024, 11, 1, 15, 16), 0},
      {Futures, At(2024, 11, 1, 16, 30), 4},
      {Futures, At(2024, 11, 5, 15, 45), 3},
      {Futures, At(2024, 11, 5, 16, 30), 0},
      {Futures, At(2024, 11, 5, 17, 0), 4},
      {Futures, At(2024, 11, 5, 6, 0), 5},
      {Futures, At(2024, 11, 5, 6, 1), 0},
      // Rates: Tuesday to Saturday; US: every day but Sunday.
      {Rate, At(2024, 11, 4, 12, 0), 0},
      {Rate, At(2024, 11, 5, 0, 0), 6},
      {Rate, At(2024, 11, 9, 23, 59), 6},
      {Rate, At(2024, 11, 10, 12, 0), 0},
      {Us, At(2024, 11, 4, 3, 0), 6},
      {Us, At(2024, 11, 10, 3, 0), 0},
      // Hong Kong times as stored.
      {Hk, At(2024, 11, 5, 9, 29), 0},
      {Hk, At(2024, 11, 5, 9, 30), 1},
      {Hk, At(2024, 11, 5, 12, 0), 1},
      {Hk, At(2024, 11, 5, 12, 30), 0},
      {Hk, At(2024, 11, 5, 13, 0), 2},
      {Hk, At(2024, 11, 5, 16, 0), 2},
      {Hk, At(2024, 11, 9, 10, 0), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetSession(c.Code, c.T), c.Session) << c.Code.toStdString() << " " << Text(c.T).toStdString();
  EXPECT_EQ(GetSessionNam(1), "前場");
  EXPECT_EQ(GetSessionNam(5), "夜間");
  EXPECT_EQ(GetSessionNam(6), "終日");
  EXPECT_EQ(GetSessionNam(0), "");
  // Numbers outside 1 to 6 have no name and give an empty string.
  EXPECT_EQ(GetSessionNam(7), "");
}

TEST_P(SessionsTest, SettingsTimesApplyFromTheSwitchDate) {
  // From this date on the settings decide; before it the built-in hours hold, whatever the
  // settings say.
  SakiKaitei = EncodeDate(2025, 1, 6);
  FunEdTm2 = "15:25";
  EXPECT_EQ(GetFunEdTm2(At(2024, 11, 1, 0, 0)), "15:00");
  EXPECT_EQ(GetFunEdTm2(At(2025, 1, 5, 23, 0)), "15:30");
  EXPECT_EQ(GetFunEdTm2(At(2025, 1, 6, 0, 0)), "15:25");
  // 15:26 is past the 15:25 of the settings. The same time on 27 December falls under the built-in
  // 15:30 and is still in session.
  EXPECT_EQ(GetSession(Stock, At(2025, 1, 6, 15, 26)), 0);
  EXPECT_EQ(GetSession(Stock, At(2024, 12, 27, 15, 26)), 2);
  // The futures hours change on the same day as the stock close.
  EXPECT_EQ(GetSakiEdTm1(At(2024, 11, 4, 9, 0)), "15:15");
  EXPECT_EQ(GetSakiEdTm1(At(2024, 11, 5, 9, 0)), "15:45");
  EXPECT_EQ(GetSakiStTm2(At(2024, 11, 4, 9, 0)), "16:30");
  EXPECT_EQ(GetSakiStTm2(At(2024, 11, 5, 9, 0)), "17:00");
  EXPECT_EQ(GetSakiEdTm2(At(2024, 11, 5, 9, 0)), "06:00");
  FunEdTm2 = "nonsense";
  // The bad text raises when a session is computed from it, not when it is assigned.
  EXPECT_THROW(GetSession(Stock, At(2025, 1, 6, 13, 0)), std::exception);
}

TEST_P(SessionsTest, SettingsTimesReadInEveryFormTheyTakeTheSameMinute) {
  SakiKaitei = EncodeDate(2025, 1, 6);
  for (const char* open : {"09:00", "9:00", "09:00:00", "9:00:00"}) {
    SCOPED_TRACE(open);
    FunStTm1 = open;
    // 7 January is after the switch date, so the text under test is the one in use. A form read
    // wrongly would move the opening away from the edge between 8:59 and 9:00.
    EXPECT_EQ(GetSession(Stock, At(2025, 1, 7, 8, 59)), 0);
    EXPECT_EQ(GetSession(Stock, At(2025, 1, 7, 9, 0)), 1);
  }
  for (const char* bad : {"24:00", "09:60", "0a:00"}) {
    SCOPED_TRACE(bad);
    FunStTm1 = bad;
    // An impossible time must raise. Taking it for a closed market would hide a wrong setting.
    EXPECT_THROW(GetSession(Stock, At(2025, 1, 7, 9, 0)), std::exception);
  }
}

TEST_P(SessionsTest, SessionStartAndEnd) {
  // Session 5 begins on the evening before its stamp, so the start lies on the previous date.
  EXPECT_EQ(Text(GetSessionStart(Futures, 5, At(2024, 11, 6, 2, 0))), "2024/11/05 17:00:00");
  // The night session after midnight opened at the evening's own time.
  EXPECT_EQ(Text(GetSessionStart(Futures, 5, At(2024, 11, 5, 2, 0))), "2024/11/04 16:30:00");
  // The end, in contrast, lies on the stamp's own date.
  EXPECT_EQ(Text(GetSessionEnd(Futures, 5, At(2024, 11, 6, 2, 0))), "2024/11/06 06:00:00");
  EXPECT_EQ(Text(GetSessionStart(Futures, 4, At(2024, 11, 6, 20, 0))), "2024/11/06 17:00:00");
  // Session 4 stops at the last minute of the day because midnight already belongs to session 5.
  EXPECT_EQ(Text(GetSessionEnd(Futures, 4, At(2024, 11, 6, 20, 0))), "2024/11/06 23:59:00");
  EXPECT_EQ(Text(GetSessionStart(Futures, 3, At(2024, 11, 6, 10, 0))), "2024/11/06 08:45:00");
  EXPECT_EQ(Text(GetSessionEnd(Futures, 3, At(2024, 11, 1, 10, 0))), "2024/11/01 15:15:00");
  EXPECT_EQ(Text(GetSessionStart(Stock, 2, At(2024, 11, 1, 13, 0))), "2024/11/01 12:30:00");
  EXPECT_EQ(Text(GetSessionEnd(Stock, 2, At(2024, 11, 1, 13, 0))), "2024/11/01 15:00:00");
  EXPECT_EQ(Text(GetSessionEnd(Stock, 2, At(2024, 11, 5, 13, 0))), "2024/11/05 15:30:00");
  EXPECT_EQ(Text(GetSessionStart(Hk, 1, At(2024, 11, 5, 10, 0))), "2024/11/05 09:30:00");
  EXPECT_EQ(Text(GetSessionEnd(Hk, 2, At(2024, 11, 5, 14, 0))), "2024/11/05 16:00:00");
  EXPECT_EQ(Text(GetSessionStart(Rate, 6, At(2024, 11, 5, 14, 0))), "2024/11/05 00:00:00");
  EXPECT_EQ(Text(GetSessionEnd(Rate, 6, At(2024, 11, 5, 14, 0))), "2024/11/05 23:59:00");
  // Without a session the stamp comes back unchanged, seconds included.
  EXPECT_EQ(Text(GetSessionStart(Stock, 0, At(2024, 11, 5, 14, 1, 7))), "2024/11/05 14:01:07");
  // This variant works out the session number from the stamp itself.
  EXPECT_EQ(Text(GetSessionStartAt(Stock, At(2024, 11, 5, 10, 0))), "2024/11/05 09:00:00");
}

TEST_P(SessionsTest, SameSessionSameDayAndNewSession) {
  const TDateTime mon23 = At(2024, 11, 4, 23, 0), tue01 = At(2024, 11, 5, 1, 0);
  // Sessions 4 and 5 are two halves of one night, so Monday 23:00 and Tuesday 01:00 belong
  // together.
  EXPECT_TRUE(IsSameSession(Futures, mon23, tue01));
  // The earlier stamp has to come first; swapped, the two are not joined.
  EXPECT_FALSE(IsSameSession(Futures, tue01, mon23));
  EXPECT_TRUE(IsSameSession(Futures, At(2024, 11, 5, 0, 10), tue01));
  EXPECT_FALSE(IsSameSession(Futures, At(2024, 11, 3, 23, 0), tue01));
  EXPECT_TRUE(IsSameSession(Stock, At(2024, 11, 5, 9, 0), At(2024, 11, 5, 11, 0)));
  EXPECT_FALSE(IsSameSession(Stock, At(2024, 11, 5, 11, 0), At(2024, 11, 5, 13, 0)));
  // Outside trading hours there is no session to share, even for two equal stamps.
  EXPECT_FALSE(IsSameSession(Stock, At(2024, 11, 5, 12, 0), At(2024, 11, 5, 12, 0)));

  // A day session belongs to the night before it, also across a weekend.
  const TDateTime fri23 = At(2024, 11, 8, 23, 0), sat01 = At(2024, 11, 9, 1, 0), mon09 = At(2024, 11, 11, 9, 0);
  EXPECT_TRUE(IsSameSessionDay(Futures, fri23, mon09));
  EXPECT_TRUE(IsSameSessionDay(Futures, sat01, mon09));
  EXPECT_TRUE(IsSameSessionDay(Futures, fri23, sat01));
  // Friday's day session belongs to the night from Thursday, not to the one that leads to Monday.
  EXPECT_FALSE(IsSameSessionDay(Futures, At(2024, 11, 8, 10, 0), mon09));
  // The evening opens the next trading day, so Monday 23:00 no longer counts with Monday morning.
  EXPECT_FALSE(IsSameSessionDay(Futures, mon09, At(2024, 11, 11, 23, 0)));
  EXPECT_TRUE(IsSameSessionDay(Stock, At(2024, 11, 5, 9, 0), At(2024, 11, 5, 14, 0)));
  EXPECT_FALSE(IsSameSessionDay(Stock, At(2024, 11, 5, 12, 0), At(2024, 11, 5, 14, 0)));

  // New tells that B opens another session than A, DayStart that it opens another trading day. The
  // lunch break sets only the first; for futures, 15:45 to 17:00 sets both, and passing midnight
  // within a night sets neither.
  struct {
    const QString& Code;
    TDateTime A, B;
    bool New, DayStart;
  } cases[] = {
      {Stock, At(2024, 11, 5, 11, 30), At(2024, 11, 5, 12, 30), true, false},
      {Stock, At(2024, 11, 5, 15, 30), At(2024, 11, 6, 9, 0), true, true},
      {Stock, At(2024, 11, 5, 9, 0), At(2024, 11, 5, 9, 1), false, false},
      {Futures, At(2024, 11, 5, 15, 45), At(2024, 11, 5, 17, 0), true, true},
      {Futures, At(2024, 11, 5, 23, 59), At(2024, 11, 6, 0, 0), false, false},
      {Futures, At(2024, 11, 6, 6, 0), At(2024, 11, 6, 8, 45), true, true},
      {Futures, At(2024, 11, 8, 10, 0), At(2024, 11, 11, 10, 0), true, true},
      {Rate, At(2024, 11, 5, 23, 59), At(2024, 11, 6, 0, 0), true, true},
      {Us, At(2024, 11, 5, 1, 0), At(2024, 11, 5, 23, 0), false, false},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected value, so a call that leaves the out-parameter
    // untouched fails.
    bool dayStart = !c.DayStart;
    EXPECT_EQ(IsNewSession(c.Code, dayStart, c.A, c.B), c.New) << Text(c.A).toStdString();
    EXPECT_EQ(dayStart, c.DayStart) << Text(c.A).toStdString();
  }
}

// The per-code walk answers as the plain functions do, over stamps newest
// first (as a minute load asks) across a weekend, both switch dates, stamps
// between whole minutes and stamps far from the usual days.
TEST_P(SessionsTest, CodeSessionsAnswerAsThePlainFunctions) {
  // Puts the settings' switch two days after the built-in one of 5 November, so the walk crosses
  // both.
  SakiKaitei = EncodeDate(2024, 11, 7);
  FunEdTm2 = "15:25";
  // Two stamps near the zero point of TDateTime, one of them negative. The walk then jumps from
  // there to 2024, which tests it on neighbours that are far apart and out of order.
  std::vector<TDateTime> stamps{0.25, -1.5};
  // A step of 53 minutes does not divide an hour, so the stamps meet the session edges at changing
  // offsets. One stamp in three is moved by 29.5 seconds to fall between whole minutes.
  for (TDateTime t = At(2024, 11, 8, 23, 59); t > At(2024, 11, 2, 0, 0); t -= 53.0 / 1440)
    stamps.push_back(stamps.size() % 3 ? t : t + 29.5 / 86400);
  for (const QString& code : {Stock, Futures, Rate, Us, Hk}) {
    // One object serves the whole walk, so anything it remembers from an earlier stamp must not
    // spoil a later answer.
    TCodeSessions sessions(code);
    for (size_t i = 1; i < stamps.size(); ++i) {
      const TDateTime a = stamps[i], b = stamps[i - 1];
      SCOPED_TRACE((code + " " + Text(a) + " " + Text(b)).toStdString());
      bool dayStart = false, plainDayStart = false;
      // ASSERT stops at the first difference, and the trace names the code and both stamps.
      ASSERT_EQ(sessions.IsNewSession(dayStart, a, b), IsNewSession(code, plainDayStart, a, b));
      ASSERT_EQ(dayStart, plainDayStart);
      ASSERT_EQ(sessions.IsSameSession(a, b), IsSameSession(code, a, b));
      for (int interval : {1, 5, 60, -99})
        ASSERT_EQ(sessions.GetFunBarStart(interval, a), GetFunBarStart(code, interval, a));
    }
  }
}

TEST_P(SessionsTest, MinuteBars) {
  TDateTime start = 0;
  const TDateTime t0907 = At(2024, 11, 5, 9, 7, 30);
  // Bars are counted from the session's open: 7 whole minutes after 09:00 is one full bar of 5, so
  // the bar starts at 09:05.
  EXPECT_EQ(Text(GetFunBarStart(Stock, 5, t0907)), "2024/11/05 09:05:00");
  // A bar is stamped with its last minute, 09:05 + 5 - 1 = 09:09, and its start comes back through
  // the third argument.
  EXPECT_EQ(Text(GetFunBarTime(Stock, 5, start, t0907)), "2024/11/05 09:09:00");
  EXPECT_EQ(Text(start), "2024/11/05 09:05:00");
  // Counting begins again at 12:30 for the afternoon.
  EXPECT_EQ(Text(GetFunBarStart(Stock, 5, At(2024, 11, 5, 12, 34))), "2024/11/05 12:30:00");
  // The closing minute stays in the last bar: 150 minutes hold two full hours, so its bar starts
  // at 11:00.
  EXPECT_EQ(Text(GetFunBarStart(Stock, 60, At(2024, 11, 5, 11, 30))), "2024/11/05 11:00:00");
  // An interval of 0 gives the session's open.
  EXPECT_EQ(Text(GetFunBarStart(Stock, 0, At(2024, 11, 5, 11, 30))), "2024/11/05 09:00:00");
  // One-minute bars keep the stamp as it is, with its seconds.
  EXPECT_EQ(Text(GetFunBarTime(Stock, 1, start, t0907)), "2024/11/05 09:07:30");
  EXPECT_EQ(Text(start), "2024/11/05 09:07:30");
  // One bar per session: from the session's open to its close.
  EXPECT_EQ(Text(GetFunBarTime(Stock, -99, start, At(2024, 11, 5, 10, 0))), "2024/11/05 11:30:00");
  EXPECT_EQ(Text(start), "2024/11/05 09:00:00");
  // Futures night bars count from the evening's open across midnight.
  EXPECT_EQ(Text(GetFunBarStart(Futures, 60, At(2024, 11, 6, 2, 10))), "2024/11/06 02:00:00");
  // The evening of 4 November opened at 16:30, so nine full hours lead to 01:30 and not to 02:00.
  EXPECT_EQ(Text(GetFunBarStart(Futures, 60, At(2024, 11, 5, 2, 10))), "2024/11/05 01:30:00");
  EXPECT_EQ(Text(GetFunBarStart(Futures, 15, At(2024, 11, 5, 8, 0))), "2024/11/05 08:00:00");  // no session

  EXPECT_EQ(Text(TruncToMinute(At(2024, 11, 5, 10, 7, 45))), "2024/11/05 10:07:00");
  EXPECT_TRUE(SameMinute(At(2024, 11, 5, 10, 7, 1), At(2024, 11, 5, 10, 7, 59)));
  EXPECT_FALSE(SameMinute(At(2024, 11, 5, 10, 7, 59), At(2024, 11, 5, 10, 8, 0)));
  // A number far beyond the calendar matches no minute, not even its own.
  EXPECT_FALSE(SameMinute(1e9, 1e9));
}

TEST_P(SessionsTest, BarsOfADayUseTodaysTimes) {
  // The hours come from the clock's date, so it has to be fixed before counting.
  SetJapanNow(2025, 1, 6, 10, 0);
  // With both ends counted the morning has 151 minutes and the afternoon 181, together 332.
  EXPECT_EQ(GetFunBarCnt(Stock, 2, 1), 332);
  // Each session adds its length plus one interval before the division: (155 + 185) / 5 = 68. This
  // makes room for the closing minute.
  EXPECT_EQ(GetFunBarCnt(Stock, 2, 5), 68);
  EXPECT_EQ(GetFunBarCnt(Stock, 1, 5), 37);  // 185 / 5
  // The second argument is a number of sessions. Three of them take in the afternoon twice and the
  // morning once.
  EXPECT_EQ(GetFunBarCnt(Stock, 3, 7), 76);  // (187 + 157 + 187) / 7 rounded up
  EXPECT_EQ(GetFunBarCnt(Stock, 2, 0), 330);
  // One bar per session, so the count of sessions comes back.
  EXPECT_EQ(GetFunBarCnt(Stock, 4, -99), 4);
  // A futures night counts as one session here: 17:00 to 06:00 is 780 minutes and 08:45 to 15:45
  // is 420, each with one added.
  EXPECT_EQ(GetFunBarCnt(Futures, 2, 1), 781 + 421);
  // Before the closing time changed the afternoon was half an hour shorter.
  SetJapanNow(2024, 11, 4, 23, 59);
  EXPECT_EQ(GetFunBarCnt(Stock, 2, 1), 302);
  EXPECT_EQ(GetFunBarCnt(Futures, 2, 1), (810 + 1) + (390 + 1));
}

TEST_P(SessionsTest, OpenMarketTests) {
  auto inRange = [](int h, int m, int s = 0) {
    // The two offsets widen the range to 08:55 .. 11:35, and the last minute counts in full.
    return IsInTimeRange("09:00", "11:30", -5, 5, At(2024, 11, 5, h, m, s));
  };
  EXPECT_FALSE(inRange(8, 54, 59));
  EXPECT_TRUE(inRange(8, 55));
  EXPECT_TRUE(inRange(11, 35, 59));
  EXPECT_FALSE(inRange(11, 36));
  // Five minutes before 00:02 wraps round to 23:57 of the same day's clock instead of going
  // negative.
  EXPECT_TRUE(IsInTimeRange("00:02", "23:59", -5, 0, At(2024, 11, 5, 23, 58)));  // 23:57 .. 23:59

  EXPECT_TRUE(IsJpSessionTime(At(2024, 11, 9, 10, 0)));  // no weekday test
  EXPECT_FALSE(IsJpSessionTime(At(2024, 11, 5, 12, 0)));
  EXPECT_TRUE(IsHkSessionTime(At(2024, 11, 5, 15, 0)));
  EXPECT_TRUE(IsSakiSessionTime(At(2024, 11, 5, 3, 0)));
  // 16:00 falls in the gap between the 15:45 close and the 17:00 open.
  EXPECT_FALSE(IsSakiSessionTime(At(2024, 11, 5, 16, 0)));

  // A stamp just outside a session is moved into it by the given minutes: 11:32 goes back to
  // 11:27, and 08:58 goes forward to 09:03. At 12:00 no edge is within 5 minutes, so nothing
  // changes.
  EXPECT_EQ(Text(ShiftFunTime(Stock, 5, At(2024, 11, 5, 11, 32))), "2024/11/05 11:27:00");
  EXPECT_EQ(Text(ShiftFunTime(Stock, 5, At(2024, 11, 5, 8, 58))), "2024/11/05 09:03:00");
  EXPECT_EQ(Text(ShiftFunTime(Stock, 5, At(2024, 11, 5, 12, 0))), "2024/11/05 12:00:00");
  EXPECT_EQ(Text(ShiftFunTime(Stock, 5, At(2024, 11, 5, 10, 0))), "2024/11/05 10:00:00");
  EXPECT_EQ(Text(ShiftFunTime(Futures, 20, At(2024, 11, 5, 16, 50))), "2024/11/05 17:10:00");
  EXPECT_EQ(Text(ShiftFunTime(Hk, 10, At(2024, 11, 5, 9, 25))), "2024/11/05 09:35:00");
  // Rates trade all day, so there is no edge to move across.
  EXPECT_EQ(Text(ShiftFunTime(Rate, 5, At(2024, 11, 5, 8, 58))), "2024/11/05 08:58:00");

  FunStDay = 1;
  FunEdDay = 5;
  const TDateTime tue = At(2024, 11, 5, 12, 0), sat = At(2024, 11, 9, 10, 0);
  // The fourth argument turns on the test of the weekday range in FunStDay and FunEdDay. Without
  // it Saturday 10:00 passes on its time alone.
  EXPECT_TRUE(IsJpTradeTime(0, 0, false, false, sat));
  EXPECT_FALSE(IsJpTradeTime(0, 0, false, true, sat));
  EXPECT_FALSE(IsJpTradeTime(0, 0, false, true, tue));
  // The third argument lets the lunch break count as open.
  EXPECT_TRUE(IsJpTradeTime(0, 0, true, true, tue));
  EXPECT_TRUE(IsJpTradeTime(-5, 5, false, true, At(2024, 11, 5, 8, 55)));
  EXPECT_TRUE(IsJpTradeTime(-5, 5, false, true, At(2024, 11, 5, 15, 35)));
  // On 1 November the close was 15:00, so five extra minutes reach 15:05 and 15:06 is out.
  EXPECT_FALSE(IsJpTradeTime(-5, 5, false, true, At(2024, 11, 1, 15, 6)));
  // Days are numbered from Monday as 1, so 6 takes in Saturday.
  FunEdDay = 6;
  EXPECT_TRUE(IsJpTradeTime(0, 0, false, true, sat));

  // Takes Japan time, an hour ahead of Hong Kong, whereas GetSession above takes Hong Kong stamps
  // as stored.
  EXPECT_FALSE(IsHkTradeTime(0, 0, At(2024, 11, 5, 10, 29)));  // 09:29 in Hong Kong
  EXPECT_TRUE(IsHkTradeTime(0, 0, At(2024, 11, 5, 10, 30)));
  EXPECT_TRUE(IsHkTradeTime(-5, 5, At(2024, 11, 5, 10, 25)));
  EXPECT_TRUE(IsHkTradeTime(-5, 5, At(2024, 11, 5, 17, 5)));
  EXPECT_FALSE(IsHkTradeTime(0, 0, At(2024, 11, 10, 11, 0)));  // Sunday
  EXPECT_TRUE(IsNotSunday(At(2024, 11, 9, 1, 0)));
  EXPECT_FALSE(IsNotSunday(At(2024, 11, 10, 1, 0)));
}

TEST_P(SessionsTest, PreviousWeekday) {
  EXPECT_EQ(Text(PrevWeekday(1, At(2024, 11, 4, 10, 0))), "2024/11/01 00:00:00");   // Monday -> Friday
  // Even with no day to go back, a weekend date falls back to Friday.
  EXPECT_EQ(Text(PrevWeekday(0, At(2024, 11, 10, 10, 0))), "2024/11/08 00:00:00");  // Sunday -> Friday
  EXPECT_EQ(Text(PrevWeekday(1, At(2024, 11, 6, 10, 0))), "2024/11/05 00:00:00");
  // A negative count goes forward, here from Wednesday to Thursday. The time of day is dropped in
  // all four cases.
  EXPECT_EQ(Text(PrevWeekday(-1, At(2024, 11, 6, 10, 0))), "2024/11/07 00:00:00");
}

// Test names may hold only letters, digits and underscores, so "Asia/Tokyo" cannot serve as a
// suffix and a short name is made from the first letter.
INSTANTIATE_TEST_SUITE_P(MachineZones, SessionsTest, ::testing::Values("UTC", "Asia/Tokyo"),
                         [](const auto& info) { return std::string(info.param[0] == 'U' ? "UTC" : "Tokyo"); });

}  // namespace

#pragma once
// Trading sessions and minute-bar times. Time stamps are day serials in
// Japan time (the bars' own stamps; "now" comes from MarketClock). Times of
// day are "hh:nn" texts; weekdays 1 Monday .. 7 Sunday. The session times
// come from the settings from SakiKaitei on and are fixed before it.
//
// Sessions: 0 none, 1 morning, 2 afternoon, 3 futures day, 4 futures night
// up to 23:59, 5 futures night after midnight, 6 whole-day market.
//
// Safe to call from worker threads (the settings are only read). A session
// time in the settings that is no "hh:nn" time raises Exception.

#include <QString>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/DateTime.h"

// Session times.
QString GetFunStTm1();
QString GetFunEdTm1();
QString GetFunStTm2();
QString GetFunEdTm2(TDateTime date);
QString GetHkFunStTm1();
QString GetHkFunEdTm1();
QString GetHkFunStTm2();
QString GetHkFunEdTm2();
QString GetSakiStTm1(TDateTime date);  // futures day open
QString GetSakiEdTm1(TDateTime date);  // futures day close
QString GetSakiStTm2(TDateTime date);  // futures night open
QString GetSakiEdTm2(TDateTime date);  // futures night close (next morning)

// Sessions of a code.
uint8_t GetSession(const QString& code, TDateTime t);
QString GetSessionNam(int session);
TDateTime GetSessionStart(const QString& code, int session, TDateTime t);
TDateTime GetSessionEnd(const QString& code, int session, TDateTime t);
TDateTime GetSessionStartAt(const QString& code, TDateTime t);
// A is the earlier, B the later time stamp.
bool IsSameSession(const QString& code, TDateTime a, TDateTime b);
bool IsSameSessionDay(const QString& code, TDateTime a, TDateTime b);
bool IsNewSession(const QString& code, bool& dayStart, TDateTime a, TDateTime b);
// IsSameSession, IsNewSession and GetFunBarStart for one code over many time
// stamps, with the same answers (a minute load asks them of every bar): the
// code's market is worked out once, and the session of a minute of the day
// once for each kind of day (its weekday and the session times it has).
class TCodeSessions {
 public:
  explicit TCodeSessions(const QString& code);
  bool IsSameSession(TDateTime a, TDateTime b);
  bool IsNewSession(bool& dayStart, TDateTime a, TDateTime b);
  TDateTime GetFunBarStart(int interval, TDateTime t);

 private:
  struct TAt {
    int Day;
    uint8_t Session;
  };
  TAt At(TDateTime t);
  uint8_t Kbn();
  static constexpr uint8_t Unknown = 0xFF;
  static constexpr int DayKinds = 8 * 2 * 2;
  QString Code_;
  uint8_t Kbn_ = 0;
  int Day_ = std::numeric_limits<int>::min();                   // the day last asked about
  int DayKind_ = 0;                                             // and its kind
  std::vector<uint8_t> Minutes_;                                // by kind of day and minute
  TDateTime LastT_ = std::numeric_limits<double>::quiet_NaN();  // the stamp last asked about
  TAt Last_{};
};

// T when it lies in a session of the code's market, else T + Minutes, else
// T - Minutes when that does, else T.
TDateTime ShiftFunTime(const QString& code, int minutes, TDateTime t);

// Minute bars of Interval minutes (1: one-minute bars, -99: one bar per
// session), counted from the start of their session.
TDateTime GetFunBarStart(const QString& code, int interval, TDateTime t);
// The stamp of that bar: its last minute (for -99 the session's close).
TDateTime GetFunBarTime(const QString& code, int interval, TDateTime& start, TDateTime t);
// Bars of N sessions (the afternoon or night session counted first), with
// today's (Japan) session times.
int GetFunBarCnt(const QString& code, int n, int interval);
TDateTime TruncToMinute(TDateTime t);
bool SameMinute(TDateTime a, TDateTime b);

// Open-market tests. IsInTimeRange: Open moved by OpenShift minutes <= the
// time of day of T <= Close moved by CloseShift, to the minute.
bool IsInTimeRange(const QString& open, const QString& close, int openShift, int closeShift, TDateTime t);
bool IsJpSessionTime(TDateTime t);
bool IsHkSessionTime(TDateTime t);
bool IsSakiSessionTime(TDateTime t);
bool IsJpTradeTime(int openShift, int closeShift, bool wholeDay, bool enabled, TDateTime t);
bool IsHkTradeTime(int openShift, int closeShift, TDateTime t);
bool IsNotSunday(TDateTime t);

// Date less Days, moved back to the nearest weekday (Monday..Friday).
TDateTime PrevWeekday(int days, TDateTime date);

/*
 * Places time stamps in trading sessions and derives bar starts, bar stamps and bar counts from
 * them. A code gives its market class, the class and the minute of the day give a session number,
 * and that number gives the start from which bars are counted. TCodeSessions takes the same path
 * but remembers earlier answers, while the trade-time tests skip the session numbers and compare
 * shifted opening and closing times directly. Session times come from the settings or, for dates
 * before SakiKaitei, from fixed texts.
 */
#include "datastore/market/Sessions.h"

#include <cmath>

#include "components/numbers/Dates.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/MarketClock.h"
#include "datastore/settings/Settings.h"
#include "platform/Exception.h"

namespace {

constexpr int MinutesPerDay = 24 * 60;
// The futures night is tested in two halves, up to this minute and from FirstMinute on, because
// InRange cannot span midnight.
const QString LastMinute = QStringLiteral("23:59");
const QString FirstMinute = QStringLiteral("00:00");

// The switch date of the exchange's closing time.
TDateTime CloseChangeDate() {
  static const TDateTime date = EncodeDate(2024, 11, 5);
  return date;
}

// The time of day is cut off first, so the whole of the switch day already counts as after the
// switch.
bool BeforeSakiKaitei(TDateTime date) { return DateOf(date) < SakiKaitei; }
bool BeforeCloseChange(TDateTime date) { return DateOf(date) < CloseChangeDate(); }

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Minutes of the day of an "hh:nn" text.
int TextMinutes(const QString& text) {
  // The session times are read for every bar of a minute load: their usual
  // two-digit form is taken without the general parse, to the same minutes.
  if (text.size() == 5 && text[2] == u':' && IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[3]) &&
      IsDigit(text[4])) {
    const int h = (text[0].unicode() - u'0') * 10 + (text[1].unicode() - u'0');
    const int n = (text[3].unicode() - u'0') * 10 + (text[4].unicode() - u'0');
    // A text such as "24:00" has the right form but fails here; it goes on to the parses below and
    // is not rejected at this point.
    if (h < 24 && n < 60) return h * 60 + n;
  }
  const qsizetype colon = text.indexOf(u':');
  if (colon > 0) {
    bool okH = false, okN = false;
    const int h = QStringView(text).left(colon).toInt(&okH);
    const int n = QStringView(text).mid(colon + 1, 2).toInt(&okN);
    // Takes one-digit hours, "9:00" giving 540. The minutes must be exactly two characters, so a
    // text with seconds is left to TryStrToTime.
    if (okH && okN && h >= 0 && h < 24 && n >= 0 && n < 60 && text.size() - colon - 1 == 2) return h * 60 + n;
  }
  TDateTime v = 0;
  if (!TryStrToTime(text, v)) throw Exception(QStringLiteral("取引時間「%1」が時刻ではありません").arg(text));
  int h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(v, h, n, s, ms);
  return h * 60 + n;
}

// The time of day of T to the minute, as its "hh:nn" text reads.
int TimeMinutes(TDateTime t) {
  // Seconds are dropped, so a closing time of 15:00 still includes 15:00:59.
  int h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(t, h, n, s, ms);
  return h * 60 + n;
}

// The remainder of a negative number is negative in C++, hence the added day: -30 becomes 1410
// (23:30) and 1450 becomes 10.
int Wrap(int minutes) { return ((minutes % MinutesPerDay) + MinutesPerDay) % MinutesPerDay; }

// Both ends are inclusive and are wrapped separately. If the moved close passes midnight and the
// open does not, as with 23:30 to 00:10, no minute satisfies both tests.
bool InRange(const QString& open, const QString& close, int openShift, int closeShift, int t) {
  return Wrap(TextMinutes(open) + openShift) <= t && t <= Wrap(TextMinutes(close) + closeShift);
}

int DayNo(TDateTime t) { return static_cast<int>(DateOf(t)); }

TDateTime AtTime(TDateTime day, const QString& time) {
  return DateOf(day) + static_cast<double>(TextMinutes(time)) / MinutesPerDay;
}

TDateTime AddMinutes(TDateTime t, int minutes) { return t + static_cast<double>(minutes) / MinutesPerDay; }

// The start of T's bar of Interval minutes (not 1) in the session that
// starts at S.
TDateTime FunBarStartIn(int interval, TDateTime t, TDateTime s) {
  // One bar per session: each stamp belongs to the bar that begins with the session.
  if (interval == -99) return s;
  // The difference is read as a time of day, so T must lie less than a day after S. For a session
  // start of 09:00 and T at 09:07, m is 7, and with an interval of 5 k is 5, which gives 09:05.
  const int m = TimeMinutes(t - s);
  // Interval 0 is caught before the division and gives the session start.
  const int k = interval == 0 ? 0 : (m / interval) * interval;
  return AddMinutes(s, k);
}

// Looks at the time of day only; T's date merely selects the closing time, and weekends are not
// excluded.
bool JpSession(TDateTime t, int m) {
  return InRange(GetFunStTm1(), GetFunEdTm1(), 0, 0, m) || InRange(GetFunStTm2(), GetFunEdTm2(t), 0, 0, m);
}
bool HkSession(int m) {
  return InRange(GetHkFunStTm1(), GetHkFunEdTm1(), 0, 0, m) || InRange(GetHkFunStTm2(), GetHkFunEdTm2(), 0, 0, m);
}
bool SakiSession(TDateTime t, int m) {
  return InRange(GetSakiStTm1(t), GetSakiEdTm1(t), 0, 0, m) || InRange(GetSakiStTm2(t), LastMinute, 0, 0, m) ||
         InRange(FirstMinute, GetSakiEdTm2(t), 0, 0, m);
}

// An inclusive weekday range that does not wrap: with FunStDay above FunEdDay no day passes.
bool InReadingDays(TDateTime t) {
  const int wd = DayOfTheWeek(t);
  return wd >= FunStDay && wd <= FunEdDay;
}

// Negative when To is past midnight; GetFunBarCnt adds a day for the futures night.
int MinutesBetween(const QString& from, const QString& to) { return TextMinutes(to) - TextMinutes(from); }

}  // namespace

QString GetFunStTm1() { return FunStTm1; }
QString GetFunEdTm1() { return FunEdTm1; }
QString GetFunStTm2() { return FunStTm2; }
// Three periods: two fixed closes, split by CloseChangeDate, up to SakiKaitei, and the setting
// from then on. The SakiKaitei test comes first, so the setting wins from that date whatever
// CloseChangeDate says.
QString GetFunEdTm2(TDateTime date) {
  if (BeforeSakiKaitei(date)) return BeforeCloseChange(date) ? QStringLiteral("15:00") : QStringLiteral("15:30");
  return FunEdTm2;
}
QString GetHkFunStTm1() { return HkFunStTm1; }
QString GetHkFunEdTm1() { return HkFunEdTm1; }
QString GetHkFunStTm2() { return HkFunStTm2; }
QString GetHkFunEdTm2() { return HkFunEdTm2; }
QString GetSakiStTm1(TDateTime date) { return BeforeSakiKaitei(date) ? QStringLiteral("08:45") : RssFunStTm1; }
QString GetSakiEdTm1(TDateTime date) {
  if (BeforeSakiKaitei(date)) return BeforeCloseChange(date) ? QStringLiteral("15:15") : QStringLiteral("15:45");
  return RssFunEdTm1;
}
QString GetSakiStTm2(TDateTime date) {
  if (BeforeSakiKaitei(date)) return BeforeCloseChange(date) ? QStringLiteral("16:30") : QStringLiteral("17:00");
  return RssFunStTm2;
}
// Has one fixed text only, as CloseChangeDate does not affect the morning close. For session 5 the
// date to pass is that of the morning itself.
QString GetSakiEdTm2(TDateTime date) { return BeforeSakiKaitei(date) ? QStringLiteral("06:00") : RssFunEdTm2; }

namespace {

// The market of a code, worked out once where one call asks for the
// sessions of two times.
struct TCodeMarket {
  explicit TCodeMarket(const QString& code) : Code(code), Kbn(GetSijoKbn(code, false, -1, -1)) {}
  TCodeMarket(const QString& code, uint8_t kbn) : Code(code), Kbn(kbn) {}
  // A reference, not a copy: the string must outlive this object.
  const QString& Code;
  const uint8_t Kbn;
};

// Classes 4, 6 and 8 are settled inside the switch with their own day rules; the others go on to
// the Monday-to-Friday test and the morning and afternoon times. Minutes outside the sessions,
// such as a midday break, give 0.
uint8_t SessionOf(const TCodeMarket& market, TDateTime t) {
  const int m = TimeMinutes(t);
  switch (market.Kbn) {
    case 4:
      // No weekday is tested for this class, so the hours after midnight on a Saturday still count
      // as session 5.
      if (InRange(GetSakiStTm1(t), GetSakiEdTm1(t), 0, 0, m)) return 3;
      if (InRange(GetSakiStTm2(t), LastMinute, 0, 0, m)) return 4;
      if (InRange(FirstMinute, GetSakiEdTm2(t), 0, 0, m)) return 5;
      return 0;
    case 6: {
      const int wd = DayOfTheWeek(t);
      // Tuesday to Saturday count as one whole-day session; class 8 below also takes Monday.
      return wd >= 2 && wd <= 6 ? 6 : 0;
    }
    case 8:
      return DayOfTheWeek(t) != 7 ? 6 : 0;
    default:
      break;
  }
  if (DayOfTheWeek(t) > 5) return 0;
  // Compares with the Hong Kong times exactly as set, without the hour that IsHkTradeTime adds.
  if (IsHkCd(market.Code)) {
    if (InRange(GetHkFunStTm1(), GetHkFunEdTm1(), 0, 0, m)) return 1;
    if (InRange(GetHkFunStTm2(), GetHkFunEdTm2(), 0, 0, m)) return 2;
    return 0;
  }
  if (InRange(GetFunStTm1(), GetFunEdTm1(), 0, 0, m)) return 1;
  if (InRange(GetFunStTm2(), GetFunEdTm2(t), 0, 0, m)) return 2;
  return 0;
}

// The answers of IsSameSession and IsNewSession from the sessions and days
// of their two times (A the earlier).
bool SameSessionOf(int sa, int sb, int da, int db) {
  if (sa == 0 || sb == 0) return false;
  // A night is one session across midnight: 22:00 on Monday (4) and 02:00 on Tuesday (5) match,
  // because the days differ by one. Two evening stamps of one day are handled by the next line.
  if (sb == 5) return (sa == 5 && da == db) || (sa == 4 && da == db - 1);
  return da == db && sa == sb;
}

bool NewSessionOf(uint8_t kbn, bool& dayStart, int sa, int sb, int da, int db) {
  bool isNew = false;
  switch (kbn) {
    case 4:
      // A change of date alone is not a new session, since the night runs over midnight: 22:00 (4)
      // followed by 02:00 (5) gives false. Going from day to night or back does, and so does a gap
      // of two days or more.
      isNew = std::abs(db - da) >= 2 || (sa == 3 && (sb == 4 || sb == 5)) || ((sa == 4 || sa == 5) && sb == 3);
      dayStart = isNew && (sb == 3 || sb == 4);
      break;
    case 6:
    case 8:
      isNew = da != db;
      dayStart = isNew;
      break;
    default:
      // Morning to afternoon on one day is a new session but not a day start; the next morning is
      // both.
      isNew = da != db || sa != sb;
      dayStart = isNew && sb == 1;
      break;
  }
  return isNew;
}

}  // namespace

uint8_t GetSession(const QString& code, TDateTime t) { return SessionOf(TCodeMarket(code), t); }

// Sessions 4 and 5 share a name because they are the two halves of one night. Unknown numbers and
// 0 give an empty string.
QString GetSessionNam(int session) {
  switch (session) {
    case 1:
      return QStringLiteral("前場");
    case 2:
      return QStringLiteral("後場");
    case 3:
      return QStringLiteral("日中");
    case 4:
    case 5:
      return QStringLiteral("夜間");
    case 6:
      return QStringLiteral("終日");
    default:
      return {};
  }
}

// Session must be the one GetSession gives for the same T, since T supplies only the date. Session
// 0 returns T itself, so a stamp outside the sessions becomes the start of its own bar.
TDateTime GetSessionStart(const QString& code, int session, TDateTime t) {
  const TDateTime d = DateOf(t);
  const bool hk = IsHkCd(code);
  switch (session) {
    case 1:
      return AtTime(d, hk ? GetHkFunStTm1() : GetFunStTm1());
    case 2:
      return AtTime(d, hk ? GetHkFunStTm2() : GetFunStTm2());
    case 3:
      return AtTime(d, GetSakiStTm1(d));
    case 4:
      return AtTime(d, GetSakiStTm2(d));
    case 5:
      // The session opened the evening before, at that evening's time.
      return AtTime(d - 1, GetSakiStTm2(d - 1));
    case 6:
      return d;
    default:
      return t;
  }
}

// Session 4 ends at 23:59 of its own day and session 5 at the morning close, although
// GetSessionStart gives both halves the same evening opening.
TDateTime GetSessionEnd(const QString& code, int session, TDateTime t) {
  const TDateTime d = DateOf(t);
  const bool hk = IsHkCd(code);
  switch (session) {
    case 1:
      return AtTime(d, hk ? GetHkFunEdTm1() : GetFunEdTm1());
    case 2:
      return AtTime(d, hk ? GetHkFunEdTm2() : GetFunEdTm2(d));
    case 3:
      return AtTime(d, GetSakiEdTm1(d));
    case 4:
    case 6:
      return AtTime(d, LastMinute);
    case 5:
      return AtTime(d, GetSakiEdTm2(d));
    default:
      return t;
  }
}

TDateTime GetSessionStartAt(const QString& code, TDateTime t) { return GetSessionStart(code, GetSession(code, t), t); }

bool IsSameSession(const QString& code, TDateTime a, TDateTime b) {
  const TCodeMarket market(code);
  const int sa = SessionOf(market, a), sb = SessionOf(market, b);
  if (sa == 0 || sb == 0) return false;
  return SameSessionOf(sa, sb, DayNo(a), DayNo(b));
}

// For futures the trading day begins with the evening before: a night and the day session after it
// belong together, but a day session and the evening that follows it do not.
bool IsSameSessionDay(const QString& code, TDateTime a, TDateTime b) {
  const TCodeMarket market(code);
  const int sa = SessionOf(market, a), sb = SessionOf(market, b);
  if (sa == 0 || sb == 0) return false;
  const int da = DayNo(a), db = DayNo(b);
  switch (sb) {
    case 3:
      // The gap has no upper limit, which lets Friday's evening and the hours after midnight on
      // Saturday join Monday's day session.
      return (da == db && sa == 3) || (da <= db && sa == 5) || (da < db && sa == 4);
    case 4:
      return da == db && sa == 4;
    case 5:
      return (da == db && sa == 5) || (da == db - 1 && sa == 4);
    default:
      return da == db;
  }
}

bool IsNewSession(const QString& code, bool& dayStart, TDateTime a, TDateTime b) {
  const TCodeMarket market(code);
  const int sa = SessionOf(market, a), sb = SessionOf(market, b);
  return NewSessionOf(market.Kbn, dayStart, sa, sb, DayNo(a), DayNo(b));
}

TCodeSessions::TCodeSessions(const QString& code) : Code_(code) {}

uint8_t TCodeSessions::Kbn() {
  // Worked out at the first question: a load of daily bars asks none.
  if (Minutes_.empty()) {
    Kbn_ = GetSijoKbn(Code_, false, -1, -1);
    // One byte for each of 32 kinds of day and 1,440 minutes, 46,080 in all. The filled vector
    // also marks that Kbn_ is known.
    Minutes_.assign(size_t(DayKinds) * MinutesPerDay, Unknown);
  }
  return Kbn_;
}

TCodeSessions::TAt TCodeSessions::At(TDateTime t) {
  // LastT_ starts as NaN, which equals nothing, so the first call cannot return the empty Last_.
  if (t == LastT_) return Last_;
  const TCodeMarket market(Code_, Kbn());
  // A stamp more than 86 ms inside the day last asked about rounds to a
  // millisecond of that day.
  constexpr double Inside = 1e-6;
  // Spares the date calculation for stamps of the same day. Day_ > 1 rules out its starting value,
  // the smallest int.
  const bool sameDay = Day_ > 1 && t >= Day_ + Inside && t <= Day_ + 1 - Inside;
  TAt at{sameDay ? Day_ : DayNo(t), 0};
  // SessionOf reads of a stamp its minute of the day, its weekday and which
  // side of the two switch dates its day lies: days alike in those share
  // the sessions of their minutes. Stamps far from the usual days take the
  // plain way.
  if (t > 1 && t < 1e6) {
    if (at.Day != Day_) {
      Day_ = at.Day;
      // Packs weekday and both switch dates into one number: a Monday after both gives 4, a Sunday
      // before both gives 31, the last of the 32 kinds.
      DayKind_ = (DayOfTheWeek(t) * 2 + (BeforeSakiKaitei(t) ? 1 : 0)) * 2 + (BeforeCloseChange(t) ? 1 : 0);
    }
    uint8_t& s = Minutes_[size_t(DayKind_) * MinutesPerDay + static_cast<size_t>(TimeMinutes(t))];
    // SessionOf returns 0 to 6, so Unknown (0xFF) cannot be mistaken for an answer, and a stored 0
    // is not worked out again.
    if (s == Unknown) s = SessionOf(market, t);
    at.Session = s;
  } else {
    at.Session = SessionOf(market, t);
  }
  // The stamp and its answer must change together, or the test at the top would return another
  // stamp's session.
  LastT_ = t;
  Last_ = at;
  return at;
}

// B first: a walk newest first asks next about the stamp before A, with A
// as the later one, which the stamp last asked about then answers.
bool TCodeSessions::IsSameSession(TDateTime a, TDateTime b) {
  const TAt y = At(b), x = At(a);
  return SameSessionOf(x.Session, y.Session, x.Day, y.Day);
}

bool TCodeSessions::IsNewSession(bool& dayStart, TDateTime a, TDateTime b) {
  const TAt y = At(b), x = At(a);
  return NewSessionOf(Kbn(), dayStart, x.Session, y.Session, x.Day, y.Day);
}

// Interval 1 needs no session, so it returns before the market is worked out.
TDateTime TCodeSessions::GetFunBarStart(int interval, TDateTime t) {
  if (interval == 1) return t;
  return FunBarStartIn(interval, t, GetSessionStart(Code_, At(t).Session, t));
}

TDateTime ShiftFunTime(const QString& code, int minutes, TDateTime t) {
  const uint8_t kbn = GetSijoKbn(code, false, -1, -1);
  if (kbn == 6) return t;
  const bool hk = IsHkCd(code);
  auto passes = [&](TDateTime x) {
    if (kbn == 4) return IsSakiSessionTime(x);
    return hk ? IsHkSessionTime(x) : IsJpSessionTime(x);
  };
  // An unmoved stamp has priority, then the later one. With an opening time of 09:00 and Minutes
  // 5, 08:57 becomes 09:02. Weekdays play no part in the test.
  if (passes(t)) return t;
  const TDateTime later = AddMinutes(t, minutes), earlier = AddMinutes(t, -minutes);
  if (passes(later)) return later;
  if (passes(earlier)) return earlier;
  return t;
}

TDateTime GetFunBarStart(const QString& code, int interval, TDateTime t) {
  if (interval == 1) return t;
  return FunBarStartIn(interval, t, GetSessionStartAt(code, t));
}

TDateTime GetFunBarTime(const QString& code, int interval, TDateTime& start, TDateTime t) {
  if (interval == 1) {
    start = t;
    return t;
  }
  start = GetFunBarStart(code, interval, t);
  // One bar per session ends where its session ends.
  if (interval == -99) return GetSessionEnd(code, GetSession(code, t), t);
  // A five-minute bar that starts at 09:05 is stamped 09:09.
  return AddMinutes(start, interval - 1);
}

// Each session gets one interval more than its length. With sessions of 150 and 180 minutes and
// Interval 5, these are 155 and 185; three sessions count 185 + 155 + 185 = 525 minutes, or 105
// bars.
int GetFunBarCnt(const QString& code, int n, int interval) {
  if (interval == -99) return n;
  const TDateTime today = JapanToday();
  int a = 0, b = 0;
  if (IsSakimonoCd(code, false)) {
    a = MinutesBetween(GetSakiStTm1(today), GetSakiEdTm1(today)) + interval;
    // The night closes on the next morning: 17:00 to 06:00 gives -660, and the added day makes it
    // 780.
    b = MinutesBetween(GetSakiStTm2(today), GetSakiEdTm2(today)) + MinutesPerDay + interval;
  } else {
    a = MinutesBetween(GetFunStTm1(), GetFunEdTm1()) + interval;
    b = MinutesBetween(GetFunStTm2(), GetFunEdTm2(today)) + interval;
  }
  int64_t sum = 0;
  for (int i = 0; i < n; ++i) sum += (i % 2 == 0) ? b : a;
  // For interval 0 the sum of minutes is returned as it is, which also avoids dividing by zero.
  if (interval == 0) return static_cast<int>(sum);
  return static_cast<int>(std::ceil(static_cast<double>(sum) / interval));
}

TDateTime TruncToMinute(TDateTime t) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  DecodeDateTime(t, y, mo, d, h, mi, s, ms);
  // A serial that decodes to no valid date comes back unchanged, since it could not be encoded
  // again.
  if (!IsValidDate(y, mo, d)) return t;
  return EncodeDateTime(y, mo, d, h, mi, 0);
}

// Compares decoded fields, as serials within one minute differ by their seconds. Two stamps
// without a valid date are never the same minute, even if equal.
bool SameMinute(TDateTime a, TDateTime b) {
  int ya = 0, moa = 0, dA = 0, ha = 0, mia = 0, sa = 0, msa = 0;
  int yb = 0, mob = 0, dB = 0, hb = 0, mib = 0, sb = 0, msb = 0;
  DecodeDateTime(a, ya, moa, dA, ha, mia, sa, msa);
  DecodeDateTime(b, yb, mob, dB, hb, mib, sb, msb);
  if (!IsValidDate(ya, moa, dA) || !IsValidDate(yb, mob, dB)) return false;
  return ya == yb && moa == mob && dA == dB && ha == hb && mia == mib;
}

bool IsInTimeRange(const QString& open, const QString& close, int openShift, int closeShift, TDateTime t) {
  return InRange(open, close, openShift, closeShift, TimeMinutes(t));
}

bool IsJpSessionTime(TDateTime t) { return JpSession(t, TimeMinutes(t)); }
bool IsHkSessionTime(TDateTime t) { return HkSession(TimeMinutes(t)); }
bool IsSakiSessionTime(TDateTime t) { return SakiSession(t, TimeMinutes(t)); }

bool IsJpTradeTime(int openShift, int closeShift, bool wholeDay, bool enabled, TDateTime t) {
  // With the test switched off any time passes, weekends included.
  if (!enabled) return true;
  if (!InReadingDays(t)) return false;
  const int m = TimeMinutes(t);
  // One range from the morning open to the afternoon close, so the midday break counts as open.
  if (wholeDay) return InRange(GetFunStTm1(), GetFunEdTm2(t), openShift, closeShift, m);
  return InRange(GetFunStTm1(), GetFunEdTm1(), openShift, closeShift, m) ||
         InRange(GetFunStTm2(), GetFunEdTm2(t), openShift, closeShift, m);
}

bool IsHkTradeTime(int openShift, int closeShift, TDateTime t) {
  if (!InReadingDays(t)) return false;
  // Hong Kong time is an hour behind Japan's.
  constexpr int HkToJp = 60;
  const int m = TimeMinutes(t);
  return InRange(GetHkFunStTm1(), GetHkFunEdTm1(), HkToJp + openShift, HkToJp + closeShift, m) ||
         InRange(GetHkFunStTm2(), GetHkFunEdTm2(), HkToJp + openShift, HkToJp + closeShift, m);
}

bool IsNotSunday(TDateTime t) { return DayOfTheWeek(t) != 7; }

// Days are calendar days, taken off before the weekend is skipped: Monday less 1 is Sunday, which
// gives Friday. Holidays are not considered.
TDateTime PrevWeekday(int days, TDateTime date) {
  const TDateTime d = DateOf(date) - days;
  for (int i = 0; i < 7; ++i) {
    const int wd = DayOfTheWeek(d - i);
    if (wd != 6 && wd != 7) return d - i;
  }
  return d;
}

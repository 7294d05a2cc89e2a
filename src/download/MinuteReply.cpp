/*
 * Turns the text of a minute-bar reply into bars stamped in Japan time. ParseMinuteReply cuts out
 * six parallel arrays, joins them by index and turns each readable time into a stamp. A stamp is a
 * day number plus a fraction, so MinuteKey is there to compare two of them as whole minutes
 * instead of as floating-point values.
 */
#include "download/MinuteReply.h"

#include <QList>
#include <cmath>

#include "download/WebText.h"

namespace {

// Unix seconds of a bar: a whole number within the years the stamps can
// carry (1970 .. about 2200).
bool ReadMinuteSeconds(const QByteArray& s, int64_t& v) {
  bool ok = false;
  v = s.trimmed().toLongLong(&ok);
  return ok && v > 0 && v < 7'300'000'000LL;
}

}  // namespace

TDateTime MinuteStamp(int Day, int Minutes) { return Day + Minutes / 1440.0; }

TDateTime JapanMinuteOfUnix(int64_t Seconds) {
  const int64_t japan = Seconds + int64_t(9) * 3600;
  // The division rounds down before 1970 too. 1704412800 becomes 1704445200 in Japan time: day
  // 19727 and 540 minutes, so the stamp is 25569 + 19727 = 45296 plus 0.375, which is 9:00.
  const int64_t day = japan >= 0 ? japan / 86400 : (japan - 86399) / 86400;
  const int minutes = static_cast<int>((japan - day * 86400) / 60);
  return MinuteStamp(static_cast<int>(25569 + day), minutes);
}

int64_t MinuteKey(TDateTime Dt) { return std::llround(Dt * 1440.0); }

std::vector<TMinuteBar> ParseMinuteReply(const QByteArray& Text) {
  std::vector<TMinuteBar> bars;
  QList<QByteArray> ts, st, hi, lo, ed, dk;
  if (!ReadReplyArray(Text, "\"timestamp\":[", ts) || !ReadReplyArray(Text, "\"open\":[", st) ||
      !ReadReplyArray(Text, "\"high\":[", hi) || !ReadReplyArray(Text, "\"low\":[", lo) ||
      !ReadReplyArray(Text, "\"close\":[", ed) || !ReadReplyArray(Text, "\"volume\":[", dk))
    return bars;
  const qsizetype n = ts.size();
  if (n < 1 || n > MaxMinuteBars) return bars;
  // Index k joins the arrays, so one missing item would shift prices onto the wrong minutes.
  for (const auto* a : {&st, &hi, &lo, &ed, &dk})
    if (a->size() != n) return bars;
  bars.reserve(static_cast<size_t>(n));
  for (qsizetype k = 0; k < n; ++k) {
    int64_t seconds = 0;
    // A bar without a readable time has no minute: it is not written (rather
    // than landing on 1 January 1970).
    if (!ReadMinuteSeconds(ts[k], seconds)) continue;
    TMinuteBar b;
    b.Dt = JapanMinuteOfUnix(seconds);
    b.St = WebFixed(StrToFloatDef_(st[k]));
    b.Hi = WebFixed(StrToFloatDef_(hi[k]));
    b.Lo = WebFixed(StrToFloatDef_(lo[k]));
    b.Ed = WebFixed(StrToFloatDef_(ed[k]));
    b.Dk = WebFixed(StrToFloatDef_(dk[k]));
    bars.push_back(b);
  }
  return bars;
}

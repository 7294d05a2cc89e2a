/*
 * Turns the text of a daily chart reply into dated bars, or into a split flag without bars when a
 * split falls within the window. Positions are handled as 1-based with 0 for not found, which is
 * why mid takes the position less one. The split test runs first and ends the parse when it
 * succeeds.
 */
#include "download/ChartReply.h"

#include <QList>
#include <cmath>

#include "download/WebText.h"

namespace {

// Unix seconds; false when unreadable or far beyond any date a bar can carry.
bool ReadDaySeconds(const QByteArray& s, int64_t& v) {
  bool ok = false;
  v = s.trimmed().toLongLong(&ok);
  // Within these bounds UnixDay stays below about 4.7 million in size, so its cast to int cannot
  // overflow.
  return ok && v < 400'000'000'000LL && v > -400'000'000'000LL;
}

}  // namespace

// Day 25569 is 1 January 1970: 86,399 seconds still give 25569, and -1 second gives 25568.
int UnixDay(int64_t Seconds) { return static_cast<int>(std::floor(25569.0 + static_cast<double>(Seconds) / 86400.0)); }

int64_t DayUnix(int Day) { return (static_cast<int64_t>(Day) - 25569) * 86400; }

TChartReply ParseChartReply(const QByteArray& Text, bool DetectSplit, int StartDay, int EndDay) {
  TChartReply r;
  if (DetectSplit && Text.contains("\"splits\"")) {
    const int splits = PosFrom("\"splits\":{", Text);
    const int date = splits == 0 ? 0 : PosFrom("\"date\":", Text, splits);
    if (date > 0) {
      // The key with its quotes and colon is 7 characters long, so this is the first character of
      // the number; the 17 below is the same for firstTradeDate.
      const int from = date + 7;
      const int comma = PosFrom(",", Text, from);
      const QByteArray number = comma == 0 ? Text.mid(from - 1) : CopyFrom(Text, from, comma - from);
      int64_t seconds = 0;
      const int day = ReadDaySeconds(number, seconds) ? UnixDay(seconds) : 0;
      if (day > 0 && day >= StartDay && day <= EndDay) {
        r.SplitInWindow = true;
        const int first = PosFrom("\"firstTradeDate\":", Text);
        if (first > 0) {
          const int f = first + 17;
          const int c = PosFrom(",", Text, f);
          r.FirstTradeDate = (c == 0 ? Text.mid(f - 1) : CopyFrom(Text, f, c - f)).trimmed();
        }
        return r;
      }
    }
  }
  QList<QByteArray> ts, st, hi, lo, ed, dk, ch;
  if (!ReadReplyArray(Text, "\"timestamp\":[", ts) || !ReadReplyArray(Text, "\"open\":[", st) ||
      !ReadReplyArray(Text, "\"high\":[", hi) || !ReadReplyArray(Text, "\"low\":[", lo) ||
      !ReadReplyArray(Text, "\"close\":[", ed) || !ReadReplyArray(Text, "\"volume\":[", dk) ||
      !ReadReplyArray(Text, "\"adjclose\":[{\"adjclose\":[", ch))
    return r;
  // Values are paired across the arrays by position alone, so a single differing length would put
  // prices on wrong days.
  const qsizetype n = ts.size();
  for (const auto* a : {&st, &hi, &lo, &ed, &dk, &ch})
    if (a->size() != n) return r;
  const Currency top = Currency(1'000'000'000);
  for (qsizetype k = 0; k < n; ++k) {
    TChartBar b;
    int64_t seconds = 0;
    // A bar without a readable time has no day: it is not written (rather
    // than landing on 1 January 1970).
    if (!ReadDaySeconds(ts[k], seconds)) continue;
    b.Dt = UnixDay(seconds);
    b.St = WebFixed(StrToFloatDef_(st[k]));
    b.Hi = WebFixed(StrToFloatDef_(hi[k]));
    b.Lo = WebFixed(StrToFloatDef_(lo[k]));
    b.Ed = WebFixed(StrToFloatDef_(ed[k]));
    b.Dk = WebFixed(StrToFloatDef_(dk[k]));
    b.Ch = WebFixed(StrToFloatDef_(ch[k]));
    if (b.Dt > 0 && b.Ed > Currency() && b.Ed < top) r.Bars.push_back(b);
  }
  return r;
}

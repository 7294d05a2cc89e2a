/*
 * Picks a day's quote and company figures out of quote-page bytes by searching for fixed marks.
 * Each parser settles the day first; the US and Hong Kong ones then read prices only when a day
 * was found, while the Japanese one reads them in any case. FirstOf runs through a table of tries,
 * and the Hong Kong parser has further marks for where it gives nothing. Positions from PosFrom
 * count from 1, with 0 for not found. The company figures come last because some are worked out
 * from the last price.
 */
#include "download/QuotePage.h"

#include <QList>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "components/numbers/Dates.h"
#include "components/text/TextUtils.h"
#include "datastore/chartshared/BarMath.h"
#include "download/WebScrape.h"
#include "download/WebText.h"

namespace {

struct TTry {
  const char* Mark;
  const char* Mark2;
  int N, Mode;
};

// The first value above 0 of the tries, in order.
template <size_t K>
Currency FirstOf(const QByteArray& page, const TTry (&tries)[K]) {
  for (const TTry& t : tries) {
    const Currency v = NumAfterMark(page, Sjis(t.Mark), t.Mark2 ? Sjis(t.Mark2) : QByteArray(), t.N, t.Mode);
    if (v > Currency()) return v;
  }
  return {};
}

// 25569 is the day serial of 1 January 1970. 1704488400 seconds are 19727.875 days, which gives
// 45296, 5 January 2024.
int UnixSecondsDay(int64_t seconds) {
  return static_cast<int>(std::floor(25569.0 + static_cast<double>(seconds) / 86400.0));
}

// The ten digits from the "1" that ends Mark, as a day (UTC); 0 when absent.
int TenDigitDay(const QByteArray& page, const QByteArray& mark) {
  const int at = PosFrom(mark, page);
  if (at == 0) return 0;
  // The mark's own last character is the first digit: a mark of 21 bytes found at 101 ends at 121,
  // and the copy starts there. So only times from 1000000000 to 1999999999 are read.
  const QByteArray digits = CopyFrom(page, at + static_cast<int>(mark.size()) - 1, 10);
  if (digits.size() != 10) return 0;
  for (char c : digits)
    if (c < '0' || c > '9') return 0;
  return UnixSecondsDay(digits.toLongLong());
}

// The day of the regular market time, else of the post-market time (a
// weekend day moved back to Friday).
int MarketTimeDay(const QByteArray& page) {
  int day = TenDigitDay(page, "\"regularMarketTime\":1");
  if (day > 0) return day;
  day = TenDigitDay(page, "\"postMarketTime\" data-trend=\"none\" value=\"1");
  if (day <= 0) return 0;
  // Friday evening in the US can already be Saturday in UTC. Days count from Monday as 1, so 6
  // goes back one day and 7 two.
  const int dow = DayOfTheWeek(day);
  if (dow == 6) return day - 1;
  if (dow == 7) return day - 2;
  return day;
}

// Candidate days of a month-and-day text: tomorrow back to ten days ago.
template <class Match>
int RecentDay(int today, Match match) {
  // The short span makes a year unnecessary: with today 3 January 2024, a text for 28 December is
  // met at today - 6, in 2023.
  for (int d = today + 1; d >= today - 10; --d)
    if (match(d)) return d;
  return 0;
}

const char* const MonthAbbr[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "Fri, Jan 5, 2024, 4:00PM EST": the second field matched against recent
// days, accepted when the third is their year.
int UsMarketTimeDay(const QByteArray& text, int today) {
  const QList<QByteArray> f = text.split(',');
  if (f.size() < 3) return 0;
  const QByteArray md = f[1].trimmed();
  bool ok = false;
  const int year = f[2].trimmed().toInt(&ok);
  if (!ok) return 0;
  return RecentDay(today, [&](int d) {
    const QByteArray want = QByteArray(MonthAbbr[MonthOf(d) - 1]) + ' ' + QByteArray::number(DayOf(d));
    return want.compare(md, Qt::CaseInsensitive) == 0 && YearOf(d) == year;
  });
}

// "m月d日" with or without leading zeros, matched against recent days.
int KanjiMonthDay(const QByteArray& text, int today) {
  const QByteArray tsuki = Sjis("月"), nichi = Sjis("日");
  // The kanji take two bytes each in Shift_JIS, hence the steps of 2. In "1月5日" m is 2 and d is 5,
  // so the month is the one byte at 1 and the day the one byte at 4.
  const int m = PosFrom(tsuki, text);
  const int d = m == 0 ? 0 : PosFrom(nichi, text, m + 2);
  if (m == 0 || d == 0) return 0;
  bool okM = false, okD = false;
  const int month = CopyFrom(text, 1, m - 1).trimmed().toInt(&okM);
  const int dom = CopyFrom(text, m + 2, d - m - 2).trimmed().toInt(&okD);
  if (!okM || !okD) return 0;
  return RecentDay(today, [&](int day) { return MonthOf(day) == month && DayOf(day) == dom; });
}

// "(m/d)" read with the current year; 0 when unreadable.
int MonthSlashDay(const QByteArray& text, int today) {
  const QList<QByteArray> md = text.trimmed().split('/');
  if (md.size() != 2) return 0;
  bool okM = false, okD = false;
  const int m = md[0].trimmed().toInt(&okM), d = md[1].trimmed().toInt(&okD);
  TDateTime v = 0;
  if (!okM || !okD || !TryEncodeDate(YearOf(today), m, d, v)) return 0;
  return static_cast<int>(v);
}

// The text between the first "(" from From and the next ")".
QByteArray Parenthesised(const QByteArray& text, int from) {
  const int open = PosFrom("(", text, from);
  if (open == 0) return {};
  const int close = PosFrom(")", text, open + 1);
  if (close == 0) return {};
  return CopyFrom(text, open + 1, close - open - 1);
}

// Market value, shares issued, P/E and the dividend of the US layout.
void UsFigures(const QByteArray& page, TQuotePage& q) {
  q.Jika = StrToKAmount(QString::fromLatin1(CellAfterMark(page, "\"MARKET_CAP-value\"", {}, 1)));
  // Needs q.Ed to be read already. Jika counts in thousands here: 2,000,000 at a price of 100
  // gives 20,000,000 shares.
  if (q.Ed > Currency() && q.Jika > Currency()) q.Hako = WebFixed(q.Jika.ToDouble() * 1000.0 / q.Ed.ToDouble());
  q.PER = NumAfterMark(page, "\"PE_RATIO-value\"", {}, 3, 0);
  const QByteArray div = CellAfterMark(page, "\"DIVIDEND_AND_YIELD-value\"", {}, 1);
  // "0.96 (0.52%)" gives Hai1 0.96 and Hait 0.52. Without a "%)" after the bracket, as in "N/A
  // (N/A)", both stay 0.
  const qsizetype open = div.indexOf('('), close = div.indexOf("%)");
  if (open >= 0 && close > open) {
    q.Hai1 = WebValue(div.left(open));
    q.Hait = WebValue(div.mid(open + 1, close - open - 1));
  }
}

const TTry UsEd[] = {{"data-test=\"qsp-price\" data-field=\"regularMarketPrice\"", "active=\"\"", 0, 0},
                     {"active=\"\" data-reactid=\"29\"", nullptr, 1, 0},
                     {"\"Trsdu(0.3s) Fw(b) Fz(36px) Mb(-4px) D(ib)\"", nullptr, 1, 0},
                     {"\"time_rtq_ticker\"", nullptr, 2, 0},
                     {":value\"", nullptr, 2, 0}};
const TTry UsSt[] = {{" data-test=\"OPEN-value\"", nullptr, 1, 0},
                     {">Open<", nullptr, 3, 0},
                     {"Open:", nullptr, 3, 0},
                     {"\"C-darkGrey\">Open", nullptr, 3, 0}};
const TTry UsDk[] = {{"\"regularMarketVolume\"", nullptr, 5, 0},
                     {">Volume<", nullptr, 5, 0},
                     {"Volume:", nullptr, 5, 0},
                     {"\"volume\":", nullptr, 5, 1}};
// Low and high stand in one range text. The first try of each table uses the same mark and tells
// them apart by Mode alone, -1 for the low and -2 for the high.
const TTry UsLo[] = {{"Day&#x27;s Range", nullptr, 4, -1}, {"Day's Range", nullptr, 3, 0}, {":low\"", nullptr, 2, 0}};
const TTry UsHi[] = {{"Day&#x27;s Range", nullptr, 4, -2}, {"Day's Range", "-", 1, 0}, {":high\"", nullptr, 2, 0}};

const TTry HkEd[] = {UsEd[0], UsEd[1], UsEd[2]};
const TTry HkSt[] = {{">開市", nullptr, 4, 0}};
const TTry HkDk[] = {{">成交量", nullptr, 4, 0}};
const TTry HkLo[] = {{">今日波幅", "data-test=\"DAYS_RANGE-value\"", 4, -1}};
const TTry HkHi[] = {{">今日波幅", "data-test=\"DAYS_RANGE-value\"", 4, -2}};

}  // namespace

TQuotePage ParseUsQuote(const QByteArray& Page, int Today) {
  TQuotePage q;
  q.Day = MarketTimeDay(Page);
  if (q.Day > 0) {
    const QByteArray asOf = TextAfterMark(Page, ">As of");
    if (asOf.contains(':')) {
      // Just the part before the first dot is kept: "4:00PM EST. Market open." becomes "4:00PM
      // EST".
      const qsizetype dot = asOf.indexOf('.');
      q.T = dot < 0 ? asOf : asOf.left(dot);
    } else {
      const QByteArray atClose = TextAfterMark(Page, ">At close:");
      if (atClose.contains(':')) q.T = atClose;
    }
  } else {
    q.Day = UsMarketTimeDay(TextAfterMark(Page, "\"yfs_market_time\">"), Today);
  }
  if (q.T.isEmpty()) q.T = CellAfterMark(Page, "\"time_rtq\"", {}, 3);
  if (q.Day > 0) {
    q.Ed = FirstOf(Page, UsEd);
    q.St = FirstOf(Page, UsSt);
    q.Dk = FirstOf(Page, UsDk);
    q.Lo = FirstOf(Page, UsLo);
    q.Hi = FirstOf(Page, UsHi);
    // Without a day's range there is no quote for the day, so Day goes back to 0. The prices stay
    // set, and UsFigures below still uses Ed for the share count.
    if (q.Lo <= Currency() && q.Hi <= Currency()) q.Day = 0;
  }
  UsFigures(Page, q);
  return q;
}

TQuotePage ParseHkQuote(const QByteArray& Page, int Today) {
  TQuotePage q;
  q.Day = MarketTimeDay(Page);
  if (q.Day > 0) {
    const QByteArray open = TextAfterMark(Page, Sjis(">市場開市"));
    if (open.contains(':')) {
      const QByteArray shi = Sjis("至");
      const int from = PosFrom(shi, open);
      if (from > 0) {
        const int start = from + static_cast<int>(shi.size());
        // The time runs from behind 至 up to and including the first of these endings that is
        // found, tried in this order and not by their place in the text.
        for (const QByteArray& zone : {QByteArray("HKT"), QByteArray("CST"), QByteArray("BST"), Sjis("。")}) {
          const int z = PosFrom(zone, open, start);
          if (z > 0) {
            q.T = CopyFrom(open, start, z + static_cast<int>(zone.size()) - start).trimmed();
            break;
          }
        }
      }
    } else {
      const QByteArray closing = TextAfterMark(Page, Sjis(">收市價："));
      if (closing.contains(':')) q.T = closing;
    }
  }
  // Tries other markup when the day or the time is missing. Both are cleared first so that they
  // come from one place; if neither mark is on the page, the day stays 0 and no price is read.
  for (const char* mark : {"<span class=\"time_rtq\"> <span><span>", "<span class=\"time_rtq\"> <span>"}) {
    if (q.Day > 0 && !q.T.isEmpty()) break;
    q.Day = 0;
    q.T.clear();
    int lt = 0;
    const QByteArray text = TextAfterMark(Page, mark, &lt);
    if (lt == 0) continue;
    const QList<QByteArray> f = text.split(',');
    q.Day = KanjiMonthDay(f[0], Today);
    if (f.size() > 2) q.T = f.mid(2).join(',').trimmed();
  }
  if (q.Day > 0) {
    q.Ed = FirstOf(Page, HkEd);
    if (q.Ed <= Currency()) q.Ed = WebValue(TextAfterMark(Page, "<span class=\"time_rtq_ticker\"><span>"));
    q.St = FirstOf(Page, HkSt);
    if (q.St <= Currency()) q.St = NumAfterMarks(Page, Sjis("開市:"), "<td class=\"yfnc_tabledata1\">");
    q.Dk = FirstOf(Page, HkDk);
    if (q.Dk <= Currency()) q.Dk = WebValue(TextAfterMark(Page, Sjis("成交量:</th><td class=\"yfnc_tabledata1\"><span>")));
    const QByteArray range = Sjis("今日波幅:</th><td class=\"yfnc_tabledata1\"><span><span>");
    q.Lo = FirstOf(Page, HkLo);
    if (q.Lo <= Currency()) q.Lo = WebValue(TextAfterMark(Page, range));
    q.Hi = FirstOf(Page, HkHi);
    if (q.Hi <= Currency()) q.Hi = NumAfterMarks(Page, range, "</span></span> - <span><span>");
    UsFigures(Page, q);
  }
  return q;
}

TQuotePage ParseJpQuote(const QByteArray& Page, const QByteArray& Plain, uint8_t Class, bool Figures, int Today) {
  TQuotePage q;
  if (Class == 1) {
    const int label = PosFrom(Sjis("値幅制限用語"), Plain);
    const int day = label == 0 ? 0 : MonthSlashDay(Parenthesised(Plain, label), Today);
    // The date in brackets after the label has to be today's; a page still showing another day
    // gives Day 0.
    q.Day = day == Today ? day : 0;
  } else {
    const QByteArray text = FindLabelText(Page, Sjis("前日終値"), 400, Sjis("用語"));
    const int prev = MonthSlashDay(Parenthesised(text, 10), Today);
    // The page dates the previous close, so the quote's day is taken as the day after: (1/4)
    // stands for 5 January, kept only when that is Today and no weekend day.
    const int day = prev > 0 ? prev + 1 : 0;
    q.Day = day == Today && DayOfTheWeek(day) <= 5 ? day : 0;
  }

  const QByteArray change = Sjis("前日比");
  const int atPage = PosFrom(change, Page);
  if (atPage > 0) {
    // The last price stands before the label. The 300 bytes ahead of it are stripped of tags and
    // walked backwards, first to the last digit, comma or dot, then to the start of that run, so
    // "株価 2,650.5 円" gives 2,650.5. Second bytes of Shift_JIS characters start at 0x40, above the
    // digits, comma and dot, so half a character is not taken for one.
    const int from = std::max(1, atPage - 300);
    const QByteArray before = StripTags(CopyFrom(Page, from, atPage - from));
    qsizetype end = before.size();
    while (end > 0) {
      const char c = before[end - 1];
      if ((c >= '0' && c <= '9') || c == ',' || c == '.') break;
      --end;
    }
    qsizetype start = end;
    while (start > 0) {
      const char c = before[start - 1];
      if (!((c >= '0' && c <= '9') || c == ',' || c == '.')) break;
      --start;
    }
    q.Ed = CommaStrToCurr(QString::fromLatin1(before.mid(start, end - start)), Currency());
  }
  const int atPlain = PosFrom(change, Plain);
  if (atPlain > 0) {
    const QByteArray span = CopyFrom(Plain, atPlain, 100);
    for (const char* mark : {"リアルタイム株価", "ディレイ株価"}) {
      const QByteArray m = Sjis(mark);
      const int at = PosFrom(m, span);
      if (at == 0) continue;
      const int from = at + static_cast<int>(m.size());
      const int colon = PosFrom(":", span, from);
      // Two minute digits follow the colon: with from at 10 and the colon at 12, 12 + 3 - 10 = 5
      // bytes are copied, as in "15:00".
      if (colon > 0) q.T = CopyFrom(span, from, colon + 3 - from).trimmed();
      break;
    }
  }
  q.St = NumAfterLabel(Plain, Sjis("始値用語"));
  q.Hi = NumAfterLabel(Plain, Sjis("高値用語"));
  q.Lo = NumAfterLabel(Plain, Sjis("安値用語"));
  q.Dk = NumAfterLabel(Plain, Sjis("出来高用語"));

  if (Figures && Class == 1) {
    q.Hako = WholeNumber(DigitsAfterLabel(Plain, Sjis("発行済株式数")));
    q.TanG = WholeNumber(DigitsAfterLabel(Plain, Sjis("単元株数")));
    q.MinM = WholeNumber(DigitsAfterLabel(Plain, Sjis("最低購入代金")));
    q.Hait = NumAfterLabel(Plain, Sjis("配当利回り"));
    q.Hai1 = NumAfterLabel(Plain, Sjis("1株配当"));
    q.PER = NumAfterLabel(Plain, "PER");
    q.PBR = NumAfterLabel(Plain, "PBR");
    if (q.Ed > Currency() && q.Hako > Currency()) q.Jika = WebFixed(q.Ed.ToDouble() * q.Hako.ToDouble());
    if (q.Hako > Currency() && q.TanG <= Currency()) q.TanG = Currency(1);
    // A page's figures can be anything: a quotient beyond the fixed point
    // leaves the return on equity at 0, as an out-of-range figure is.
    if (q.PBR != Currency() && q.PER != Currency()) {
      try {
        // A PBR of 1.2 and a PER of 15 give 1.2 * 100 / 15 = 8. The test above keeps a PER of 0
        // out of the division.
        q.ROE = q.PBR * Currency(100) / q.PER;
      } catch (const std::overflow_error&) {
        q.ROE = Currency();
      }
    }
  }
  return q;
}

/*
 * Looks up yen amounts for a price in sorted band tables, rounds prices to 5 yen and shortens fund
 * names by a fixed replacement list. Tick and limit look-ups share one band search, and the entry
 * step falls back on the size of a single tick. Nothing is kept between calls, so they can come in
 * any order.
 */
#include "datastore/market/PriceRules.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

struct TBand {
  int64_t From;  // yen, inclusive
  int Value;
};

// Sorted by lower bound; the first band starts at the bottom of the range.
constexpr TBand TickBands[] = {
    {0, 1},         {3000, 5},       {5000, 10},       {30000, 50},       {50000, 100},       {300000, 500},
    {500000, 1000}, {3000000, 5000}, {5000000, 10000}, {30000000, 50000}, {50000000, 100000},
};

constexpr TBand LimitBands[] = {
    {0, 30},
    {100, 50},
    {200, 80},
    {500, 100},
    {700, 150},
    {1000, 300},
    {1500, 400},
    {2000, 500},
    {3000, 700},
    {5000, 1000},
    {7000, 1500},
    {10000, 3000},
    {15000, 4000},
    {20000, 5000},
    {30000, 7000},
    {50000, 10000},
    {70000, 15000},
    {100000, 30000},
    {150000, 40000},
    {200000, 50000},
    {300000, 70000},
    {500000, 100000},
    {700000, 150000},
    {1000000, 300000},
    {1500000, 400000},
    {2000000, 500000},
    {3000000, 700000},
    {5000000, 1500000},
    {10000000, 3000000},
    {15000000, 4000000},
    {20000000, 5000000},
    {30000000, 7000000},
    {50000000, 10000000},
};

// Keeps the value of the last band whose lower bound the price reaches, so a table must be in
// rising order. In TickBands 3,000 yen gives 5 but 2,999.5 gives 1, since raw units keep the
// fraction. A price below zero stops at the first band and still gets that band's value.
template <size_t N>
int BandValue(const TBand (&bands)[N], Currency price) {
  int value = bands[0].Value;
  for (const TBand& b : bands) {
    if (price.Raw() < b.From * Currency::Scale) break;
    value = b.Value;
  }
  return value;
}

// Replaces every occurrence of From, ignoring the case of ASCII letters only.
void ReplaceAsciiNoCase(QString& text, const QString& from, const QString& to) {
  auto fold = [](char16_t c) -> char16_t { return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c; };
  QString out;
  qsizetype i = 0;
  const qsizetype n = from.size();
  while (i < text.size()) {
    bool hit = i + n <= text.size();
    for (qsizetype k = 0; hit && k < n; ++k) hit = fold(text.at(i + k).unicode()) == fold(from.at(k).unicode());
    if (hit) {
      out += to;
      // Goes on after the match, so inserted text is not searched again in this pass. From must
      // not be empty: a match of length 0 would never move i.
      i += n;
    } else {
      out += text.at(i++);
    }
  }
  text = out;
}

}  // namespace

bool PriceEntryHasDecimals(int sijoKbn, const QString& code) {
  return (sijoKbn == 4 || sijoKbn == 6 || sijoKbn == 8 || sijoKbn == 13) && code != QStringLiteral("5040469");
}

Currency PriceEntryStep(bool decimals, Currency price) {
  if (decimals && price <= Currency(100)) return Currency(0.01);
  if (decimals && price <= Currency(1000)) return Currency(0.1);
  return Currency(GetTickValue(1, price));
}

// The tick size is the one at Price even when the ticks lead into another band: 3 ticks at 2,999
// yen give 3.
int GetTickValue(int ticks, Currency price) {
  int r = 0;
  if (__builtin_mul_overflow(ticks, BandValue(TickBands, price), &r)) throw std::overflow_error("Integer overflow");
  return r;
}

int GetNehabaSeigen(Currency price) { return BandValue(LimitBands, price); }

// 1,002.5 becomes 1,002 and then 1,000, while 1,003.5 becomes 1,004 and then 1,005.
int RoundTo5(Currency price) {
  if (price.Raw() <= 0) return 0;
  const int64_t y = Currency::DivRoundEven(price.Raw(), Currency::Scale);
  // Tested before the cast. The largest value let through, 2147483647, has remainder 2 and goes
  // down to 2147483645, so the result fits too.
  if (y > std::numeric_limits<int>::max()) throw std::out_of_range("Range check error");
  const int64_t q = y / 5, r = y % 5;
  return static_cast<int>(r >= 3 ? 5 * q + 5 : 5 * q);
}

QString ShortenFundNam(const QString& name) {
  struct TRepl {
    const char16_t* From;
    const char16_t* To;
  };
  // The order matters: iシェアーズ･コア must come before iシェアーズ, which would otherwise turn it into
  // iシェア･コア and leave the longer entry nothing to match.
  static constexpr TRepl repls[] = {
      {u"(ET)", u"(E)"},
      {u"(NEXT FUNDS)", u"(NextF)"},
      {u"iシェアーズ･コア", u"iシ･コア"},
      {u"iシェアーズ", u"iシェア"},
      {u"ダイワ -", u"ダ-"},
      {u"ダイワ-", u"ダ-"},
      {u"楽天 -", u"楽-"},
      {u"WisdomTree", u"Wisdom"},
      {u"NEXT NOTES", u"NNotes"},
      {u"スマート ESG30", u"スESG30"},
      {u"グローバルX", u"グロX"},
  };
  QString r = name;
  for (const TRepl& p : repls) ReplaceAsciiNoCase(r, QString::fromUtf16(p.From), QString::fromUtf16(p.To));
  return r;
}

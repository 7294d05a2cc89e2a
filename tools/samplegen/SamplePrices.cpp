#include "SamplePrices.h"

#include <algorithm>
#include <cmath>

#include "components/numbers/DateTexts.h"
#include "components/numbers/Dates.h"

namespace {

constexpr int64_t Scale = 10000;

// A small seeded generator (splitmix64): the same seed gives the same
// numbers on every platform.
class TRandom {
 public:
  explicit TRandom(uint64_t seed) : State_(seed) {}
  uint64_t Next() {
    uint64_t z = (State_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  double Normal() {
    const double u1 = std::max(Uniform(), 1e-12), u2 = Uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  }

 private:
  uint64_t State_;
};

int64_t ToTick(double price, int64_t tick) {
  const double raw = price * Scale;
  const int64_t n = static_cast<int64_t>(std::llround(raw / static_cast<double>(tick)));
  return std::max<int64_t>(n, 1) * tick;
}

int64_t ToLot(double volume, int64_t lot) {
  if (volume <= 0 || lot <= 0) return 0;
  return std::max<int64_t>(std::llround(volume / static_cast<double>(lot)), 1) * lot * Scale;
}

double DaySerial(const QDate& d) { return QDateToDate(d); }

// Minutes of the day (JST) of one trading day's sessions; a minute of 1440
// or more lies on the next calendar day.
std::vector<int> SessionMinutes(TSampleSession session) {
  std::vector<int> m;
  const auto range = [&](int from, int to) {
    for (int t = from; t <= to; ++t) m.push_back(t);
  };
  switch (session) {
    case TSampleSession::Tokyo:
      range(9 * 60, 11 * 60 + 30);
      range(12 * 60 + 30, 15 * 60 + 30);
      break;
    case TSampleSession::NewYork:  // 9:30 to 16:00 in New York, summer time
      range(22 * 60 + 30, 29 * 60);
      break;
    case TSampleSession::AllDay:
      range(0, 1439);
      break;
  }
  return m;
}

// Minute bars of one day going from the day's open to its close (a bridge),
// and the day bar made to agree with them.
void MakeMinutes(const TSampleSpec& spec, TRandom& rnd, TSampleBar& day, std::vector<TSampleBar>& out) {
  const std::vector<int> minutes = SessionMinutes(spec.Session);
  const size_t n = minutes.size();
  const double open = static_cast<double>(day.St) / Scale, close = static_cast<double>(day.Ed) / Scale;
  const double step = spec.Volatility / std::sqrt(static_cast<double>(n));
  std::vector<double> walk(n + 1, 0.0);
  for (size_t i = 1; i <= n; ++i) walk[i] = walk[i - 1] + rnd.Normal() * step;
  const double drift = std::log(close / open);
  int64_t hi = 0, lo = INT64_MAX, volume = 0;
  int64_t prev = day.St;
  for (size_t i = 0; i < n; ++i) {
    const double frac = static_cast<double>(i + 1) / static_cast<double>(n);
    const double logp = std::log(open) + drift * frac + walk[i + 1] - walk[n] * frac;
    TSampleBar b;
    b.Dt = day.Dt + minutes[i] / 1440.0;
    b.St = prev;
    b.Ed = i + 1 == n ? day.Ed : ToTick(std::exp(logp), spec.Tick);
    const double wiggle = std::abs(rnd.Normal()) * step * 0.6;
    b.Hi = std::max({b.St, b.Ed, ToTick(std::exp(logp + wiggle), spec.Tick)});
    b.Lo = std::min({b.St, b.Ed, ToTick(std::exp(logp - wiggle), spec.Tick)});
    // Volume is heavier at the open and the close of the day.
    const double u = frac - 0.5;
    const double share = (1.0 + 6.0 * u * u) / static_cast<double>(n) * 0.67;
    b.Dk = ToLot(spec.Volume * share * std::exp(0.4 * rnd.Normal()), spec.Lot);
    b.Ch = 0;
    hi = std::max(hi, b.Hi);
    lo = std::min(lo, b.Lo);
    volume += b.Dk;
    prev = b.Ed;
    out.push_back(b);
  }
  day.Hi = hi;
  day.Lo = lo;
  day.Dk = volume;
}

}  // namespace

TSampleSeries MakeSampleSeries(const TSampleSpec& spec, const QDate& first, const QDate& last, int minuteDays) {
  TRandom rnd(spec.Seed);
  TSampleSeries s;
  const std::vector<QDate> days = TradingDays(spec.Calendar, first, last);
  const size_t n = days.size();
  const double logStart = std::log(spec.StartPrice), logEnd = std::log(spec.EndPrice);
  double dev = 0.0;
  int64_t prevClose = ToTick(spec.StartPrice, spec.Tick);
  // Margin balances (shares) of the week, published on its first trading day.
  // They wander around two days' volume (buy) and half a day's (sell).
  double buyDev = 0.0, sellDev = 0.0;
  int64_t kz = 0, uz = 0, kzz = 0, uzz = 0, sb = 0;
  s.Day.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const double trend = logStart + (logEnd - logStart) * static_cast<double>(i) / static_cast<double>(n - 1);
    // The deviation from the trend returns slowly: the walk wanders but ends
    // near where the trend ends.
    const double shock = rnd.Normal() * spec.Volatility;
    dev = dev * 0.995 + shock;
    const double close = std::exp(trend + dev);
    TSampleBar b;
    b.Dt = DaySerial(days[i]);
    b.St = i == 0 ? prevClose
                  : ToTick(static_cast<double>(prevClose) / Scale * std::exp(rnd.Normal() * spec.Volatility * 0.3),
                           spec.Tick);
    b.Ed = ToTick(close, spec.Tick);
    b.Hi = std::max(b.St, b.Ed) +
           spec.Tick * static_cast<int64_t>(std::abs(rnd.Normal()) * close * spec.Volatility * 0.5 * Scale / spec.Tick);
    b.Lo = std::min(b.St, b.Ed) -
           spec.Tick * static_cast<int64_t>(std::abs(rnd.Normal()) * close * spec.Volatility * 0.5 * Scale / spec.Tick);
    b.Lo = std::max(b.Lo, spec.Tick);
    const double move = std::abs(shock) / spec.Volatility;
    b.Dk = ToLot(spec.Volume * std::exp(0.35 * rnd.Normal()) * (0.8 + 0.25 * move), spec.Lot);
    b.Ch = b.Ed;
    if (spec.Margin) {
      const bool newWeek = i == 0 || !SameWeek(DaySerial(days[i - 1]), b.Dt);
      if (newWeek && i > 0) {
        buyDev = buyDev * 0.9 + rnd.Normal() * 0.08;
        sellDev = sellDev * 0.85 + rnd.Normal() * 0.15;
        const int64_t newKz = ToLot(spec.Volume * 2.0 * std::exp(buyDev), 100);
        const int64_t newUz = ToLot(spec.Volume * 0.5 * std::exp(sellDev), 100);
        kzz = kz ? newKz - kz : 0;
        uzz = uz ? newUz - uz : 0;
        kz = newKz;
        uz = newUz;
        sb = std::llround(static_cast<double>(kz) / static_cast<double>(uz) * 100.0) * 100;  // two decimals
      }
      b.Kz = kz, b.Uz = uz, b.Kzz = kzz, b.Uzz = uzz, b.Sb = sb;
    }
    prevClose = b.Ed;
    s.Day.push_back(b);
  }
  const size_t from = n > static_cast<size_t>(minuteDays) ? n - static_cast<size_t>(minuteDays) : 0;
  for (size_t i = from; i < n; ++i) MakeMinutes(spec, rnd, s.Day[i], s.Minute);
  s.Week = AggregateBars(s.Day, false);
  s.Month = AggregateBars(s.Day, true);
  return s;
}

std::vector<TSampleBar> AggregateBars(const std::vector<TSampleBar>& days, bool monthly) {
  std::vector<TSampleBar> out;
  for (const TSampleBar& d : days) {
    const bool same = !out.empty() && (monthly ? SameMonth(out.back().Dt, d.Dt) : SameWeek(out.back().Dt, d.Dt));
    if (!same) {
      out.push_back(d);
      continue;
    }
    TSampleBar& b = out.back();
    b.Hi = std::max(b.Hi, d.Hi);
    b.Lo = std::min(b.Lo, d.Lo);
    b.Ed = d.Ed;
    b.Ch = d.Ch;
    b.Dk += d.Dk;
    b.Uz = d.Uz, b.Kz = d.Kz, b.Uzz = d.Uzz, b.Kzz = d.Kzz, b.Sb = d.Sb;
  }
  return out;
}

#include "indicators/WindowSums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "IndicatorFixture.h"
#include "common/XorShift.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/WholeDivision.h"

namespace {

// Sixty bars of a deterministic walk with volume and a computed field.
void Walk(TIndicatorFixture& f) {
  TXorShift next;
  double close = 1000;
  for (int i = 0; i < 60; ++i) {
    const double open = close + double(next() % 11) - 5;
    close = close + double(next() % 41) / 3 - 6;
    f.Add({open, std::max(open, close) + 2.5, std::min(open, close) - 1.25, close, double(next() % 500)});
  }
  for (TData& b : f.Datas) b.MacdLine = Currency::FromRaw(int64_t(next() % 2000000) - 1000000);
  f.Bind();
}

struct TKind {
  int N, Dsp, Shift;
};

// Every kind of window the families use: price sources, volume, a computed
// field (never slid), shifted windows, a window of one bar; and two kinds
// whose home slots meet (the second one's entry lies beyond its home).
const TKind Kinds[] = {{25, 0, 0},  {5, 0, 0},  {1, 0, 0}, {9, 4, 0}, {20, 5, 0}, {13, 6, 0}, {7, 7, 0},   {10, 8, 0},
                       {12, 10, 0}, {9, 20, 0}, {6, 0, 2}, {6, 5, 3}, {2, 1, 0},  {3, 2, 1},  {20, 10, 0}, {14, 0, 0}};
static_assert(TWindowSums::Home(20, 10, 0) == TWindowSums::Home(14, 0, 0));

// What each kind gives on every bar with the sums off: the full sums.
std::vector<Currency> FullSums(TIndicatorFixture& f) {
  std::vector<Currency> r;
  for (int i = 0; i < int(f.Datas.size()); ++i)
    for (const TKind& k : Kinds) r.push_back(AveSimple(f.C, k.N, i, k.Dsp, k.Shift));
  return r;
}

TEST(WindowSums, SlidingSumsEqualTheFullSums) {
  TIndicatorFixture f;
  Walk(f);
  const std::vector<Currency> want = FullSums(f);
  std::vector<Currency> got;
  {
    const TWindowSumsScope sums(f.C);
    for (int i = 0; i < int(f.Datas.size()); ++i)
      for (const TKind& k : Kinds) {
        // A second call on the same bar gives the same.
        const Currency a = AveSimple(f.C, k.N, i, k.Dsp, k.Shift);
        EXPECT_EQ(AveSimple(f.C, k.N, i, k.Dsp, k.Shift), a) << "bar " << i;
        got.push_back(a);
      }
  }
  EXPECT_EQ(got, want);
}

// A window kind not asked for on some bars starts its sum anew; more kinds
// than the table holds share its entries.
TEST(WindowSums, GapsAndMoreKindsThanEntries) {
  TIndicatorFixture f;
  Walk(f);
  std::vector<Currency> want, got;
  for (int i = 0; i < int(f.Datas.size()); ++i)
    for (int n = 1; n <= 2 * int(TWindowSums::Size); ++n)
      if ((i + n) % 7 != 0) want.push_back(AveSimple(f.C, n % 30 + 1, i, n % 2 == 0 ? 0 : 5, n / 30));
  const TWindowSumsScope sums(f.C);
  for (int i = 0; i < int(f.Datas.size()); ++i)
    for (int n = 1; n <= 2 * int(TWindowSums::Size); ++n)
      if ((i + n) % 7 != 0) got.push_back(AveSimple(f.C, n % 30 + 1, i, n % 2 == 0 ? 0 : 5, n / 30));
  EXPECT_EQ(got, want);
}

// Windows over values at money's limits, of every length from empty to
// longer than the data, against a plain walk over the bars: the same average,
// or the same overflow where a partial sum of the walk leaves the money range.
// The sums slide over the close, the volume and a field the pass writes, and
// walk while a value too large to keep is in the window.
TEST(WindowSums, WindowsAtMoneysLimitsEqualAPlainWalk) {
  constexpr int64_t Top = std::numeric_limits<int64_t>::max(), Bottom = std::numeric_limits<int64_t>::min();
  const int64_t values[] = {5,       -3,          Top / 2,  Top / 2,   Top / 3, -(Top / 3), 7,         Top,  1,
                            Bottom,  -1,          0,        Top / 41,  Top / 9, Top / 9,    Top / 9,   2,    Top / 7,
                            -Top / 7, 123456789, 11,       -987654321, 4,       Top / 100, Top / 100, 3,    8};
  TIndicatorFixture f;
  for (int64_t v : values) {
    TData& b = f.Datas.emplace_back();
    b.Ed = b.Dk = b.MacdLine = Currency::FromRaw(v);
  }
  // Runs of small values between and after the large ones, so that windows
  // slide again once the large values have left them.
  for (int i = 0; i < 40; ++i) {
    TData& b = f.Datas.emplace_back();
    b.Ed = b.Dk = b.MacdLine = Currency::FromRaw(i % 3 == 0 ? -(i * 1000) : i * 77);
  }
  f.Bind();
  const int bars = int(f.Datas.size());
  using TGet = Currency (*)(const TData&);
  const auto walk = [&f](int N, int I, TGet F) -> std::optional<Currency> {
    if (N <= 0 || I - N + 1 < 0) return Currency();
    Currency sum;
    try {
      for (int j = I - N + 1; j <= I; ++j) sum += F(f.Datas[size_t(j)]);
    } catch (const std::overflow_error&) {
      return std::nullopt;
    }
    return DivWhole(sum, N);
  };
  const int lengths[] = {-2, 0, 1, 2, 3, 4, 9, 40, bars, bars + 1};
  const std::pair<int, TGet> codes[] = {{0, [](const TData& b) { return b.Ed; }},
                                        {10, [](const TData& b) { return b.Dk; }},
                                        {20, [](const TData& b) { return b.MacdLine; }}};
  const TWindowSumsScope sums(f.C);
  for (int i = 0; i < bars; ++i)
    for (const auto& [code, field] : codes)
      for (int n : lengths) {
        const std::optional<Currency> want = walk(n, i, field);
        if (want)
          EXPECT_EQ(AveSimple(f.C, n, i, code, 0), *want) << "bar " << i << " code " << code << " length " << n;
        else
          EXPECT_THROW(AveSimple(f.C, n, i, code, 0), std::overflow_error)
              << "bar " << i << " code " << code << " length " << n;
      }
}

// Outside the pass the sums are off: a changed bar counts at once.
TEST(WindowSums, OffOutsideThePass) {
  TIndicatorFixture f;
  Walk(f);
  {
    const TWindowSumsScope sums(f.C);
    for (int i = 0; i < 30; ++i) AveSimple(f.C, 5, i, 0, 0);
  }
  const Currency before = AveSimple(f.C, 5, 30, 0, 0);
  f.Datas[28].Ed += Currency(5);
  EXPECT_EQ(AveSimple(f.C, 5, 30, 0, 0), before + Currency(1));
}

// The pass's column of a field it writes bar by bar: every window walk over
// the column reads what a walk over the bars reads, also over bars the pass
// skipped (their old values), with the bar the pass is at written twice.
TEST(PassColumn, WalksReadWhatTheBarsHold) {
  TIndicatorFixture f;
  Walk(f);
  const TWindowSumsScope sums(f.C);
  TPassColumn column;
  for (int i = 0; i < int(f.Datas.size()); ++i) {
    if (i % 5 == 3) continue;  // a bar the step leaves alone keeps its value
    TData& b = f.Datas[size_t(i)];
    b.X().RsiB = Currency::FromRaw(b.Ed.Raw() % 977 - 400);
    ASSERT_NE(column.Follow(f.C, i, &TDataIdx::RsiB), nullptr);
    b.X().RsiB += Currency(1);  // written again on its own bar
    const Currency* col = column.Follow(f.C, i, &TDataIdx::RsiB);
    ASSERT_NE(col, nullptr);
    for (int k = 0; k <= i; ++k) ASSERT_EQ(col[size_t(k)], f.Datas[size_t(k)].X().RsiB) << "bar " << k << " at " << i;
  }
  // A bar behind the ones taken, or outside the bars, walks the bars.
  EXPECT_EQ(column.Follow(f.C, 10, &TDataIdx::RsiB), nullptr);
  EXPECT_EQ(column.Follow(f.C, int(f.Datas.size()), &TDataIdx::RsiB), nullptr);
}

// A walk asks for the bars of its window only: windows that start anew far
// ahead, reach back behind the bars taken, shrink and grow read what the
// bars hold over every bar they ask for.
TEST(PassColumn, WindowsReadWhatTheBarsHoldFromTheirFirstBar) {
  TIndicatorFixture f;
  Walk(f);
  const int n = int(f.Datas.size());
  ASSERT_GE(n, 60);
  for (int i = 0; i < n; ++i) f.Datas[size_t(i)].X().RsiB = Currency::FromRaw(f.Datas[size_t(i)].Ed.Raw() % 977 - 400);
  struct TAsk {
    int I, From;
  };
  const std::vector<std::vector<TAsk>> runs{
      {{30, 25}, {31, 26}, {31, 10}, {32, 0}, {40, 38}, {41, 41}, {42, 45}, {50, 40}},
      {{0, -3}, {1, 0}, {5, 5}, {6, 2}, {20, 19}, {21, 0}},
      {{59, 55}, {n - 1, n - 3}, {n - 1, n - 40}},
  };
  for (size_t r = 0; r < runs.size(); ++r) {
    const TWindowSumsScope sums(f.C);
    TPassColumn column;
    for (const TAsk& a : runs[r]) {
      f.Datas[size_t(a.I)].X().RsiB += Currency(1);  // the bar the pass is at, written again
      const Currency* col = column.Follow(f.C, a.I, &TDataIdx::RsiB, a.From);
      ASSERT_NE(col, nullptr) << r << " " << a.I;
      for (int k = std::clamp(a.From, 0, a.I); k <= a.I; ++k)
        ASSERT_EQ(col[size_t(k)], f.Datas[size_t(k)].X().RsiB) << "run " << r << " bar " << k << " at " << a.I;
    }
  }
}

// The columns' values are AveValue's: the close and the typical price, 0
// before the first bar, and other codes from the bars.
TEST(PassColumn, PassValueEqualsAveValue) {
  TIndicatorFixture f;
  Walk(f);
  const TWindowSumsScope sums(f.C);
  const TWindowSums& w = f.C.Pass.State<TWindowSums>();
  for (int d : {0, 5, 4, 20})
    for (int j = -2; j < int(f.Datas.size()); ++j) EXPECT_EQ(PassValue(f.C, w, j, d), AveValue(f.C, j, d, 0)) << d;
}

}  // namespace

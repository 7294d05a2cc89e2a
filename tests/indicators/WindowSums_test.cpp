#include "indicators/WindowSums.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "IndicatorFixture.h"
#include "common/XorShift.h"
#include "indicators/IndicatorHelpers.h"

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
// field (never slid), shifted windows, a window of one bar.
const TKind Kinds[] = {{25, 0, 0}, {5, 0, 0},   {1, 0, 0},  {9, 4, 0}, {20, 5, 0}, {13, 6, 0}, {7, 7, 0},
                       {10, 8, 0}, {12, 10, 0}, {9, 20, 0}, {6, 0, 2}, {6, 5, 3},  {2, 1, 0},  {3, 2, 1}};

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

}  // namespace

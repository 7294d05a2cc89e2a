#pragma once
// A run of the thumbnail indicator pass over hand-made rows, without a
// chart: the rows, the copy of the parameter record and items it reads, and
// columns of the slots it wrote.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/XorShift.h"
#include "thumbnails/ThumbPass.h"

struct TBar {
  double O, H, L, C;
};

inline TDatas_ RowsOfBars(const std::vector<TBar>& bars) {
  TDatas_ rows(bars.size());
  for (size_t i = 0; i < bars.size(); ++i) {
    rows[i].St = Currency(bars[i].O);
    rows[i].Hi = Currency(bars[i].H);
    rows[i].Lo = Currency(bars[i].L);
    rows[i].Ed = Currency(bars[i].C);
  }
  return rows;
}

// Bars from closes: open = close, high = close + 1, low = close - 1.
inline std::vector<TBar> BarsOfCloses(const std::vector<double>& closes) {
  std::vector<TBar> bars;
  for (double c : closes) bars.push_back({c, c + 1, c - 1, c});
  return bars;
}

// A random walk of bars around 1,000: opens at the last close, closes up to
// 20 away, highs and lows up to 5 beyond; prices in tenths.
inline std::vector<TBar> WalkBars(int n, uint64_t seed = 88172645463325252ull) {
  TXorShift next{seed};
  std::vector<TBar> bars;
  double c = 1000;
  for (int i = 0; i < n; ++i) {
    const double o = c;
    c = std::round((c + double(int(next() % 401) - 200) / 10.0) * 10) / 10;
    const double h = std::round((std::max(o, c) + double(next() % 50) / 10.0) * 10) / 10;
    const double l = std::round((std::min(o, c) - double(next() % 50) / 10.0) * 10) / 10;
    bars.push_back({o, h, l, c});
  }
  return bars;
}

struct TPassRun {
  TDatas_ Rows;
  TThumbPassIn In;
  TThumbExtremes Ext;
  explicit TPassRun(const std::vector<TBar>& bars) : Rows(RowsOfBars(bars)) {
    In.StartIndex = 0;
    In.LastIndex = int(Rows.size()) - 1;
  }
  TPassRun& On(TChtItem item) {
    In.Items.Include(item);
    return *this;
  }
  // The pass up to the rescaling (Normalise too when asked).
  void Run(bool normalise = false) {
    TThumbPass pass(Rows, In);
    pass.ClearSlots();
    pass.RangePass();
    pass.BarLoop();
    pass.RegressionChannels();
    if (normalise) pass.Normalise();
    Ext = pass.Ext;
  }
  std::vector<double> Column(Currency TDataRowB::*slot) const {
    std::vector<double> v;
    for (const TDataRowB& r : Rows) v.push_back((r.*slot).ToDouble());
    return v;
  }
  double At(int row, Currency TDataRowB::*slot) const { return (Rows[size_t(row)].*slot).ToDouble(); }
};

// After the warm-up the pass follows an independent computation within Tol.
inline void ExpectFollows(const std::vector<double>& got, const std::vector<double>& want, size_t from, double tol,
                          const char* name) {
  ASSERT_EQ(got.size(), want.size()) << name;
  for (size_t i = from; i < got.size(); ++i) ASSERT_NEAR(got[i], want[i], tol) << name << " row " << i;
}

// New-price bars: the worked walk with its records, marks and counts, a
// ring too long to fill, the warm-up that depends only on what the bar
// before SIndex hands on, and agreement with the textbook close-only
// three-line break on the sample daily bars.

#include "indicators/barkinds/NewPriceBars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "IndicatorFixture.h"
#include "OscillatorFixture.h"

namespace {

struct TCloses : TIndicatorFixture {
  TCloses(std::initializer_list<double> closes, int ASinne1) {
    for (double c : closes) Add({c, c, c, c});
    Bind();
    Param.Sinne1 = ASinne1;
    Param.SinneD = 0;
    C.LastIdx = int(Datas.size()) - 1;
  }
};

TEST(NewPriceBars, ThreeLineWalk) {
  // Bar 0 has no previous price; bars 1..3 fill the ring of three.
  TCloses f({5, 10, 11, 12, 13, 14, 12.5, 9, 10}, 3);
  TSinNeDatas r;
  BuildNewPriceBars(f.C, r);
  EXPECT_EQ(f.Datas[3].X().SinNeHH, Cur(12)) << "filled with the closes 10, 11, 12";
  EXPECT_EQ(f.Datas[3].X().SinNeLL, Cur(10));
  EXPECT_EQ(f.Datas[2].X().SinNeHH, Currency()) << "0 while the ring is not full";
  ASSERT_EQ(r.size(), 3u);
  // 13 and 14 break the highest end and continue upwards.
  EXPECT_EQ(r[0].First, 0);
  EXPECT_EQ(r[0].Last, 4);
  EXPECT_EQ(r[0].Start, Cur(12));
  EXPECT_EQ(r[0].End, Cur(13));
  EXPECT_EQ(r[0].LowMark, Cur(11));
  EXPECT_EQ(r[0].HighMark, Cur(13));
  EXPECT_EQ(r[1].First, 5);
  EXPECT_EQ(r[1].Last, 6) << "12.5 breaks nothing";
  EXPECT_EQ(r[1].Start, Cur(13));
  EXPECT_EQ(r[1].End, Cur(14));
  // 9 falls below the lowest end (12): a falling bar from the previous
  // bar's start.
  EXPECT_EQ(r[2].First, 7);
  EXPECT_EQ(r[2].Start, Cur(13));
  EXPECT_EQ(r[2].End, Cur(9));
  EXPECT_EQ(r[2].Last, 8) << "the current record reaches the last bar";
  EXPECT_EQ(f.Datas[6].X().SinNeEd, Cur(14)) << "no new bar: the newest bar stays";
  EXPECT_EQ(f.Datas[6].X().SinNeHH, Cur(14));
  EXPECT_EQ(f.Datas[8].X().SinNeLL, Cur(9)) << "the last bar keeps the levels it was handed";
  EXPECT_EQ(f.Datas[8].X().SinNeHH, Cur(14));
  const int cnt[] = {0, 0, 0, 0, 1, 2, 3, -1, -2};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f.Datas[size_t(i)].X().SinNeCnt, cnt[i]) << i;
}

// The price a bar offers by SinneD: the close, the typical price, or its
// high and low (both of which must then break).
TEST(NewPriceBars, PriceKinds) {
  struct {
    const char* Name;
    int SinneD;
    double End;
  } const cases[] = {{"the close", 0, 12}, {"the typical price", 1, 11.6667}, {"high and low", 2, 13}};
  for (const auto& k : cases) {
    TIndicatorFixture f{{10, 10, 10, 10}, {10, 12, 9, 11}, {11, 13, 10, 12}, {12, 14, 8, 12}};
    f.Param.Sinne1 = 1;
    f.Param.SinneD = k.SinneD;
    f.C.LastIdx = 3;
    TSinNeDatas r;
    BuildNewPriceBars(f.C, r);
    // Bar 2 continues upwards from bar 1's close; bar 3 breaks nothing (its
    // high and low break on both sides at once).
    ASSERT_EQ(r.size(), 1u) << k.Name;
    EXPECT_EQ(r[0].Start, Cur(11)) << k.Name;
    EXPECT_EQ(r[0].End, Cur(k.End)) << k.Name;
    EXPECT_EQ(r[0].Last, 3) << k.Name;
  }
}

TEST(NewPriceBars, RingTooLongToFillBuildsNothing) {
  TCloses f({5, 10, 11, 12, 13, 14, 9}, 402);
  f.Datas[4].X().SinNeHH = Cur(77);  // a stale field is not kept
  TSinNeDatas r{TSinNeData{}};
  BuildNewPriceBars(f.C, r);
  EXPECT_TRUE(r.empty());
  for (const TData& b : f.Datas) {
    EXPECT_EQ(b.X().SinNeHH, Currency());
    EXPECT_EQ(b.X().SinNeLL, Currency());
    EXPECT_EQ(b.X().SinNeCnt, 0);
  }
}

// Textbook three-line break on closes: a line continues when the close
// passes the last line's end; it reverses when the close passes the other
// end of the last three lines, starting where the last line started.
struct TLine {
  Currency Open, Close;
};
std::vector<TLine> ThreeLineBreak(const TDatas& D, int AFrom, int ATo, std::vector<int>& ABar) {
  std::vector<TLine> lines;
  const Currency base = D[size_t(AFrom)].Ed;
  for (int i = AFrom + 1; i <= ATo; ++i) {
    const Currency c = D[size_t(i)].Ed;
    if (lines.empty()) {
      if (c != base) {
        lines.push_back({base, c});
        ABar.push_back(i);
      }
      continue;
    }
    const TLine last = lines.back();
    const bool up = last.Close > last.Open;
    Currency hi = std::max(last.Open, last.Close), lo = std::min(last.Open, last.Close);
    for (size_t k = lines.size() - std::min<size_t>(3, lines.size()); k < lines.size(); ++k) {
      hi = std::max({hi, lines[k].Open, lines[k].Close});
      lo = std::min({lo, lines[k].Open, lines[k].Close});
    }
    bool made = true;
    if (up ? c > last.Close : c < last.Close)
      lines.push_back({last.Close, c});
    else if (up ? c < lo : c > hi)
      lines.push_back({last.Open, c});
    else
      made = false;
    if (made) ABar.push_back(i);
  }
  return lines;
}

TEST(NewPriceBars, AgreesWithTheTextbookThreeLineBreakOnTheSample) {
  TDatas bars = SampleDailyBars();
  ASSERT_GT(bars.size(), 800u);
  TChartParam param{};
  TSimThRec th{};
  param.Sinne1 = 3;
  param.SinneD = 0;
  TIndicatorContext c;
  c.Datas = &bars;
  c.Param = &param;
  c.SimThs = &th;
  c.FCdsHigh = c.EIndex = c.LastIdx = int(bars.size()) - 1;
  c.SIndex = int(bars.size()) - 300;
  TSinNeDatas r;
  BuildNewPriceBars(c, r);
  // Both from the first bar the walk reads; the textbook's lines from the
  // first displayed bar on must be the records, once both histories have
  // met (they meet at the first line both draw alike).
  std::vector<int> at;
  const std::vector<TLine> lines = ThreeLineBreak(bars, c.SIndex - 3 - 402, c.LastIdx, at);
  std::vector<TLine> shown;
  for (size_t k = 0; k < lines.size(); ++k)
    if (at[k] >= c.SIndex) shown.push_back(lines[k]);
  ASSERT_GT(r.size(), 20u);
  ASSERT_EQ(r.size(), shown.size());
  for (size_t k = 0; k < r.size(); ++k) {
    EXPECT_EQ(r[k].Start, shown[k].Open) << k;
    EXPECT_EQ(r[k].End, shown[k].Close) << k;
  }
  // What the walk hands on at SIndex - 1 alone decides the shown bars: a
  // change before the walk's first bar changes nothing.
  bars[size_t(c.SIndex - 3 - 403)].Ed = Cur(1);
  TSinNeDatas again;
  BuildNewPriceBars(c, again);
  ASSERT_EQ(again.size(), r.size());
  for (size_t k = 0; k < r.size(); ++k) EXPECT_EQ(again[k].End, r[k].End) << k;
}

}  // namespace

// Parent-chart and generation bars: the records, their extremes, the pivot
// pane, the band volume, the hiding of older child bars and the generation
// levels.

#include "indicators/barkinds/ParentBars.h"

#include <gtest/gtest.h>

#include "IndicatorFixture.h"
#include "common/SettingsGuard.h"
#include "components/numbers/Dates.h"
#include "indicators/IndicatorHelpers.h"

namespace {

// Day bars on the weekdays from a start date, priced from a small walk.
class TDayBars : public TIndicatorFixture {
 public:
  void AddDay(TDateTime d, double st, double hi, double lo, double ed, double dk = 0) {
    Add({st, hi, lo, ed, dk});
    Datas.back().Dt = d;
  }
  // N weekdays from Start on (Start itself when a weekday).
  void AddWeekdays(TDateTime Start, int N) {
    TDateTime d = Start;
    for (int i = 0; i < N; ++i) {
      while (DayOfTheWeek(d) > 5) d += 1;
      const double p = 100 + (i * 7) % 23;
      AddDay(d, p, p + 3, p - 2, p + 1, 10 + i % 5);
      d += 1;
    }
  }
  void Go(int PtCan1) {
    Param.PtCan1 = PtCan1;
    Bind();
    C.Style = chtDay;
    C.LastIdx = int(Datas.size()) - 1;
  }
  bool Build(bool bandOn = false) {
    PtPvHi = Currency();
    PtPvLo = Currency(TrackLowStart);
    return BuildParentBars(C, {true, bandOn}, R, PtPvHi, PtPvLo);
  }
  TParentBars R;
  Currency PtPvHi, PtPvLo;
};

TEST(ParentBars, WeeksUpToAWednesdayNewestLast) {
  TDayBars f;
  f.AddWeekdays(EncodeDate(2024, 1, 1), 23);  // Mon 1 Jan .. Wed 31 Jan
  f.Go(3);
  EXPECT_FALSE(f.Build());
  const TPtCans& p = f.R.PtCans;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[3].First, 20);  // Mon 29 Jan
  EXPECT_EQ(p[3].Last, 22);   // Wed 31 Jan
  EXPECT_EQ(p[2].First, 15);
  EXPECT_EQ(p[2].Last, 19);
  EXPECT_EQ(p[1].First, 10);
  EXPECT_EQ(p[1].Last, 14);
  EXPECT_EQ(p[0].First, 0);
  EXPECT_EQ(p[0].Last, 9);
  EXPECT_EQ(p[0].Ed, Currency());
  // A parent's open is its oldest child's, its close its newest child's.
  EXPECT_EQ(p[2].St, f.Datas[15].St);
  EXPECT_EQ(p[2].Ed, f.Datas[19].Ed);
  Currency hi, lo = Currency(9999);
  for (int i = 15; i <= 19; ++i) {
    hi = std::max(hi, f.Datas[size_t(i)].Hi);
    lo = std::min(lo, f.Datas[size_t(i)].Lo);
  }
  EXPECT_EQ(p[2].Hi, hi);
  EXPECT_EQ(p[2].Lo, lo);
  EXPECT_EQ(p[3].Kn, 0);
}

// Hourly bars of a futures code over Monday's day session, Monday's night
// session past midnight and Tuesday's day session: one parent per session
// with PtCan3 1, else one per trading day (a day session belongs to the
// night before it).
TEST(ParentBars, MinuteParentsPerSessionOrTradingDay) {
  TSettingsGuard settings;
  TDayBars f;
  auto hours = [&](int day, int from, int to) {
    for (int h = from; h <= to; ++h) f.AddDay(EncodeDateTime(2024, 11, day, h, 0, 0), 100, 101, 99, 100);
  };
  hours(4, 10, 15);  // Monday's day session: bars 0..5
  hours(4, 18, 23);  // its night session: bars 6..11
  hours(5, 0, 5);    //   after midnight: bars 12..17
  hours(5, 10, 15);  // Tuesday's day session: bars 18..23
  f.Go(10);
  f.C.Style = chtFun;
  f.C.Code = QStringLiteral("5040469");
  f.C.FunMinutes = 60;
  struct {
    const char* Name;
    int PtCan3;
    std::vector<int> Firsts;  // of entries 1..
  } const cases[] = {{"per session", 1, {0, 6, 18}}, {"per trading day", 0, {0, 6}}};
  for (const auto& k : cases) {
    f.Param.PtCan3 = k.PtCan3;
    f.Build();
    std::vector<int> firsts;
    for (size_t j = 1; j < f.R.PtCans.size(); ++j) firsts.push_back(f.R.PtCans[j].First);
    EXPECT_EQ(firsts, k.Firsts) << k.Name;
    EXPECT_EQ(f.R.PtCans.back().Last, 23) << k.Name;
  }
}

TEST(ParentBars, NoBuildLeavesEverythingEmpty) {
  TDayBars f;
  f.AddWeekdays(EncodeDate(2024, 1, 1), 10);
  f.Go(0);
  f.R.PtCans.resize(3);
  f.R.PtCanHiIdx = 2;
  EXPECT_FALSE(f.Build());
  EXPECT_TRUE(f.R.PtCans.empty());
  EXPECT_EQ(f.R.PtCanHiIdx, -1);
  EXPECT_EQ(f.R.PtCanLo, Currency(TrackLowStart));
  f.Param.PtCan1 = 3;
  EXPECT_FALSE(BuildParentBars(f.C, {false, false}, f.R, f.PtPvHi, f.PtPvLo));
  EXPECT_TRUE(f.R.PtCans.empty());
}

TEST(ParentBars, AtMost403Parents) {
  TDayBars f;
  for (int w = 0; w < 450; ++w) f.AddDay(EncodeDate(2000, 1, 3) + 7 * w, 100, 101, 99, 100);
  f.Go(500);
  f.Build();
  ASSERT_EQ(f.R.PtCans.size(), 404u);
  EXPECT_EQ(f.R.PtCans[1].First, 450 - 403);
  EXPECT_EQ(f.R.PtCans[0].Last, 450 - 404);
}

// The same ISO week number a year apart is two parents; so is the same
// calendar week split by nothing but a year (Mon 30 Dec 2024 and Thu 2 Jan
// 2025 share ISO week 1 of 2025 and stay one parent).
TEST(ParentBars, WeeksCompareTheIsoYear) {
  TDayBars f;
  f.AddDay(EncodeDate(2023, 3, 15), 100, 101, 99, 100);  // ISO week 11 of 2023
  f.AddDay(EncodeDate(2024, 3, 13), 100, 101, 99, 100);  // ISO week 11 of 2024
  f.AddDay(EncodeDate(2024, 12, 30), 100, 101, 99, 100);
  f.AddDay(EncodeDate(2025, 1, 2), 100, 101, 99, 100);
  f.Go(10);
  f.Build();
  ASSERT_EQ(f.R.PtCans.size(), 4u);
  EXPECT_EQ(f.R.PtCans[3].First, 2);
  EXPECT_EQ(f.R.PtCans[3].Last, 3);
}

TEST(ParentBars, ZeroLowChildAndTies) {
  TDayBars f;
  const TDateTime mon = EncodeDate(2024, 1, 8);
  f.AddDay(mon - 7, 90, 110, 95, 100);  // previous week: the same high
  f.AddDay(mon, 99, 104, 98, 100);      // older child of the newest week
  f.AddDay(mon + 1, 100, 0, 0, 105);    // newest child without high and low
  f.Go(5);
  f.Build();
  ASSERT_EQ(f.R.PtCans.size(), 3u);
  EXPECT_EQ(f.R.PtCans[2].Hi, Cur(105));
  EXPECT_EQ(f.R.PtCans[2].Lo, Cur(98));
  // Equal lows and highs: the newer parent wins.
  f.Datas[2].Hi = Cur(110);
  f.Datas[1].Lo = Cur(90);
  f.Build();
  EXPECT_EQ(f.R.PtCanHiIdx, 2);
  EXPECT_EQ(f.R.PtCanLoIdx, 2);
  EXPECT_EQ(f.R.PtCanHi, Cur(110));
  EXPECT_EQ(f.R.PtCanLo, Cur(90));

  // Only the child without high and low: the parent's low is 0.
  TDayBars g;
  g.AddDay(mon - 7, 100, 101, 99, 100);
  g.AddDay(mon, 100, 0, 0, 105);
  g.Go(5);
  g.Build();
  ASSERT_EQ(g.R.PtCans.size(), 3u);
  EXPECT_EQ(g.R.PtCans[2].Hi, Cur(105));
  EXPECT_EQ(g.R.PtCans[2].Lo, Currency());
  EXPECT_EQ(g.R.PtCanLoIdx, 2);
}

TEST(ParentBars, PivotPaneModes) {
  TDayBars f;
  const TDateTime mon = EncodeDate(2024, 1, 8);
  f.AddDay(mon - 7, 100, 110, 95, 104);
  f.AddDay(mon, 105, 112, 101, 108);
  f.Go(5);
  f.Param.PtPvD1 = 1;
  f.Build();
  const TPtCans& p = f.R.PtCans;
  EXPECT_EQ(p[1].PvSt, Currency());
  EXPECT_EQ(p[1].PvHi, Currency());
  EXPECT_EQ(p[1].PvLo, Currency());
  EXPECT_EQ(p[1].PvEd, Currency());
  EXPECT_EQ(p[2].PvSt, Cur(1));
  EXPECT_EQ(p[2].PvHi, Cur(8));
  EXPECT_EQ(p[2].PvLo, Cur(-3));
  EXPECT_EQ(p[2].PvEd, Cur(4));
  EXPECT_EQ(f.PtPvHi, Cur(8));
  EXPECT_EQ(f.PtPvLo, Cur(-3));

  f.Param.PtPvD1 = 2;
  f.Build();
  EXPECT_EQ(p[1].PvSt, Currency());
  EXPECT_EQ(p[1].PvHi, Cur(10));
  EXPECT_EQ(p[1].PvLo, Cur(-5));
  EXPECT_EQ(p[1].PvEd, Cur(4));

  // Pivot zones: each price's place among the entry's own levels.
  f.Param.PtPvD1 = 0;
  f.Build();
  Currency o = p[2].St, h = p[2].Hi, l = p[2].Lo, e = p[2].Ed;
  Currency hbop, r2, r1, s1, s2, lbop;
  const Currency pv = CalcPivot(h, l, e, hbop, r2, r1, s1, s2, lbop);
  GetPivotZones(o, h, e, l, lbop, s2, s1, r1, r2, hbop, pv);
  EXPECT_EQ(p[2].PvSt, o);
  EXPECT_EQ(p[2].PvHi, h);
  EXPECT_EQ(p[2].PvLo, l);
  EXPECT_EQ(p[2].PvEd, e);
}

TEST(ParentBars, BandVolumeByWeekdayAndBand) {
  TDayBars f;
  const TDateTime mon = EncodeDate(2024, 1, 8);
  f.AddDay(mon - 7, 100, 100, 100, 100, 5);  // weighted 100: band 0
  f.AddDay(mon, 200, 200, 200, 200, 7);      // weighted 200: top band
  f.AddDay(mon + 2, 200, 200, 200, 200, 3);  // Wednesday, top band
  f.Go(5);
  f.Param.KaDk1 = 2;
  f.Build(true);
  const TPtKDkTable& t = f.R.PtKDkTbl;
  EXPECT_EQ(t[0][1].Price, Cur(175));
  EXPECT_EQ(t[0][1].Vol[0], Cur(7));
  EXPECT_EQ(t[0][1].Vol[2], Cur(3));
  EXPECT_EQ(t[1][0].Price, Cur(125));
  EXPECT_EQ(t[1][0].Vol[0], Cur(5));
  EXPECT_EQ(f.R.PtKDkMax, Cur(10));

  // A band count the table cannot hold, or the band volume hidden: nothing.
  for (const auto& [bands, on] : {std::pair{101, true}, std::pair{0, true}, std::pair{2, false}}) {
    f.Param.KaDk1 = bands;
    f.Build(on);
    EXPECT_EQ(f.R.PtKDkMax, Currency()) << bands;
    EXPECT_EQ(f.R.PtKDkTbl[0][1].Vol[0], Currency()) << bands;
  }
}

TEST(ParentBars, HidingOlderChildren) {
  struct TCase {
    int PtCanO;
    bool Prices, Volume;
  };
  for (const TCase& k : {TCase{0, false, false}, TCase{1, true, false}, TCase{2, false, true}, TCase{3, true, true}}) {
    TDayBars f;
    f.AddWeekdays(EncodeDate(2024, 1, 1), 8);  // Mon 1 .. Wed 10 Jan
    const TDatas before = f.Datas;
    f.Go(5);
    f.Param.PtCanO = k.PtCanO;
    EXPECT_EQ(f.Build(), k.PtCanO != 0) << k.PtCanO;
    const Currency open0 = before[5].St;  // the newest week's first open
    for (int i = 0; i < 5; ++i) {
      const TData& b = f.Datas[size_t(i)];
      EXPECT_EQ(b.Hi, k.Prices ? open0 : before[size_t(i)].Hi) << k.PtCanO << " " << i;
      EXPECT_EQ(b.Ed, k.Prices ? open0 : before[size_t(i)].Ed) << k.PtCanO << " " << i;
      EXPECT_EQ(b.Dk, k.Volume ? Currency() : before[size_t(i)].Dk) << k.PtCanO << " " << i;
    }
    for (int i = 5; i < 8; ++i) EXPECT_EQ(f.Datas[size_t(i)].Ed, before[size_t(i)].Ed);
  }
}

// Twenty years of weekday bars before the displayed range.
TEST(GenBars, WeeksMonthsYears) {
  TDayBars f;
  f.AddWeekdays(EncodeDate(2004, 1, 1), 5300);
  f.Bind();
  f.C.Style = chtDay;
  f.Param.Sedai2 = 26;
  f.Param.Sedai3 = 24;
  f.Param.Sedai4 = 10;
  f.C.SIndex = int(f.Datas.size()) - 20;
  TGenBars g;
  BuildGenBars(f.C, true, g);
  ASSERT_EQ(g.Sedais.size(), 61u);
  int kn[6] = {};
  for (const TPtCan& e : g.Sedais) ++kn[e.Kn];
  EXPECT_EQ(kn[chtWeek], 26);
  EXPECT_EQ(kn[chtMon], 24);
  EXPECT_EQ(kn[chtYear], 11);
  EXPECT_EQ(g.Sedais.back().Last, f.C.SIndex - 1);
  EXPECT_EQ(g.Sedais.front().First, g.Sedais.front().Last);  // the single bar that stopped the walk
  for (size_t i = 1; i < g.Sedais.size(); ++i) EXPECT_EQ(g.Sedais[i].First, g.Sedais[i - 1].Last + 1);
  // A record spans one calendar week, month or year.
  for (const TPtCan& e : g.Sedais) {
    const TDateTime a = f.Datas[size_t(e.First)].Dt, b = f.Datas[size_t(e.Last)].Dt;
    EXPECT_EQ(YearOf(a), YearOf(b));
    if (e.Kn <= chtMon) EXPECT_EQ(MonthOf(a), MonthOf(b));
    if (e.Kn == chtWeek) EXPECT_EQ(WeekOf(a), WeekOf(b));
  }

  f.C.SIndex = 0;
  BuildGenBars(f.C, true, g);
  EXPECT_TRUE(g.Sedais.empty());
  EXPECT_EQ(g.SedaiHiIdx, -1);
}

TEST(GenBars, EqualExtremesTheOlderWins) {
  TDayBars f;
  const TDateTime mon = EncodeDate(2024, 1, 8);
  f.AddDay(mon - 7, 100, 110, 90, 100);
  f.AddDay(mon, 100, 110, 90, 100);
  f.AddDay(mon + 7, 100, 101, 99, 100);
  f.Bind();
  f.C.Style = chtDay;
  f.Param.Sedai2 = 26;
  f.C.SIndex = 3;
  TGenBars g;
  BuildGenBars(f.C, true, g);
  ASSERT_EQ(g.Sedais.size(), 3u);
  EXPECT_EQ(g.SedaiHiIdx, 0);
  EXPECT_EQ(g.SedaiLoIdx, 0);
  EXPECT_EQ(g.Sedais[2].Kn, chtWeek);
}

}  // namespace

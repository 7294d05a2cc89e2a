// The period, bar count, minute length, dates to bars, cursor and sessions
// of a chart.

#include "ChartFixture.h"
#include "datastore/CurrencyPrint.h"
#include "datastore/market/Sessions.h"

namespace {

using ChartRangeTest = ChartTest;

// n plain bars, dated day by day.
void SetPlainBars(TChartA& chart, int n) {
  // FCdsHigh is the index of the last bar and has to match Datas; with n = 0 it would be -1. Bar i
  // is dated 45000 + i, so a date gives its index directly.
  chart.Datas.assign(size_t(n), TData{});
  for (int i = 0; i < n; ++i) {
    chart.Datas[size_t(i)].Dt = 45000 + i;
    chart.Datas[size_t(i)].Ed = Currency(100);
  }
  chart.FCdsHigh = n - 1;
}

struct TCountCase {
  const char* Name;
  TChartStyle Style;
  // An index of 0 or more picks an entry of the period list. With -1 ComboVal counts instead:
  // above zero as bars, below zero as sessions, so -2 means two sessions.
  int ComboIndex, ComboVal;
  int Sessions;  // minute sessions loaded (3 bars each)
  int Expected;  // -1: GetFunBarCnt of ComboVal sessions; -2: of the list value
};

// GoogleTest finds this by the argument type and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const TCountCase& c, std::ostream* os) { *os << c.Name; }

class CandleCount : public ChartTest, public ::testing::WithParamInterface<TCountCase> {};

TEST_P(CandleCount, GivesTheBarsOfThePeriod) {
  const TCountCase& c = GetParam();
  TChartA chart;
  chart.Code = "7203";
  chart.SetStyle(c.Style);
  chart.GetParam().ComboIndex = c.ComboIndex;
  chart.GetParam().ComboVal = c.ComboVal;
  chart.GetParam().FunId = 4;
  SetPlainBars(chart, 600);
  // Sessions run from the newest to the oldest: s = 0 gives bars 597..599, s = 1 gives 594..596.
  for (int s = 0; s < c.Sessions; ++s) chart.Sessions.push_back({599 - 3 * s - 2, 599 - 3 * s});
  int expected = c.Expected;
  if (expected == -1) expected = GetFunBarCnt("7203", -c.ComboVal, 5);
  if (expected == -2) expected = GetFunBarCnt("7203", KikanItems[chtFun][size_t(c.ComboIndex)].Value, 5);
  EXPECT_EQ(chart.GetCandleCnt(), expected);
}

// The count follows from the period and is not cut to the 600 bars loaded, as the 2,462 of ten
// years shows. Two loaded sessions of 3 bars give 6; when three are wanted and two are there, the
// count comes from GetFunBarCnt for all three.
const TCountCase CountCases[] = {
    {"DailySixMonths", chtDay, 5, 0, 0, 123},   // Round(6 x 20.5167)
    {"DailyTenYears", chtDay, 12, 0, 0, 2462},  // Round(120 x 20.5167)
    {"WeeklyOneYear", chtWeek, 2, 0, 0, 52},    // Round(12 x 4.35)
    {"MonthlyThreeYears", chtMon, 0, 0, 0, 36},
    {"FreeCount", chtDay, -1, 250, 0, 250},
    {"MinuteListEntryCountsSessions", chtFun, 1, 0, 0, -2},
    {"MinuteSessionsLoadedAreCounted", chtFun, -1, -2, 2, 6},
    {"MinuteSessionsMissingAskTheMarket", chtFun, -1, -3, 2, -1},
};

INSTANTIATE_TEST_SUITE_P(ChartRange, CandleCount, ::testing::ValuesIn(CountCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ChartRangeTest, NoBarsNoCountAndStartIndexNotBelowZero) {
  TChartA chart;
  chart.GetParam().ComboIndex = 5;
  EXPECT_EQ(chart.GetCandleCnt(), 0);
  SetPlainBars(chart, 300);
  chart.GetParam().ComboIndex = -1;
  chart.GetParam().ComboVal = 120;
  // The given end bar counts as one of the 120: 200 - 120 + 1 = 81. For bar 10 that would be -109,
  // so it stops at 0.
  EXPECT_EQ(chart.GetStartIndex(10), 0);
  EXPECT_EQ(chart.GetStartIndex(200), 81);
  // FCdsHigh still says 299 here. A count of 0 keeps callers from indexing bars that are gone.
  chart.Datas.resize(100);  // shorter than FCdsHigh + 1
  EXPECT_EQ(chart.GetCandleCnt(), 0);
}

struct TComboCase {
  const char* Name;
  TChartStyle Style;
  int Value;
  int Index, Val;  // afterwards
};

void PrintTo(const TComboCase& c, std::ostream* os) { *os << c.Name; }

class ComboVal : public ChartTest, public ::testing::WithParamInterface<TComboCase> {};

TEST_P(ComboVal, ChangesOnlyValidCounts) {
  const TComboCase& c = GetParam();
  TRecordingChart chart;
  chart.SetStyle(c.Style);
  chart.GetParam().ComboIndex = 3;
  chart.GetParam().ComboVal = 0;
  // A refused value leaves both fields as they were, 3 and 0. An accepted one also sets the index
  // to -1, so that the free value applies; 30000 itself is still accepted.
  chart.SetComboVal(c.Value);
  EXPECT_EQ(chart.GetComboIndex(), c.Index);
  EXPECT_EQ(chart.GetComboVal(), c.Val);
}

const TComboCase ComboCases[] = {
    {"ZeroIgnored", chtDay, 0, 3, 0},
    {"AboveLimitIgnored", chtDay, 30001, 3, 0},
    {"SessionsIgnoredOnDaily", chtDay, -2, 3, 0},
    {"FreeCountTaken", chtDay, 30000, -1, 30000},
    {"SessionsTakenOnMinute", chtFun, -2, -1, -2},
};

INSTANTIATE_TEST_SUITE_P(ChartRange, ComboVal, ::testing::ValuesIn(ComboCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ChartRangeTest, SetComboShowsThePeriodAndRedisplays) {
  TRecordingView view;
  TRecordingChart chart;
  chart.SetView(&view);
  SetPlainBars(chart, 300);
  chart.SIndex = 100;
  chart.EIndex = 200;
  chart.SetCombo(true, 7, 0, false);
  EXPECT_EQ(chart.GetComboIndex(), 7);
  EXPECT_TRUE(view.Calls.contains("period 7 0"));
  ASSERT_EQ(chart.Shows.size(), 1u);
  // The pair is start and end bar. A start of -1 leaves it to be worked out from the new period,
  // and an end of -1 means the newest bar.
  EXPECT_EQ(chart.Shows[0], std::make_pair(-1, 200));  // the end stays where it was
  chart.EIndex = 299;
  chart.SetCombo(true, -1, 50, false);
  EXPECT_EQ(chart.Shows.back(), std::make_pair(-1, -1));  // at the newest bar: follow it
  // A calculation-only chart does nothing at all.
  TRecordingChart calc(true);
  calc.IniMode = 30;
  calc.SetCombo(true, 9, 0, false);
  EXPECT_EQ(calc.GetComboIndex(), calc.CodeParams[1].ComboIndex);
  EXPECT_NE(calc.GetComboIndex(), 9);
  EXPECT_TRUE(calc.Shows.empty());
}

TEST_F(ChartRangeTest, MinuteChartReloadsForMoreBarsOrSessions) {
  std::vector<TPriceRec> recs(1);
  recs[0].Dt = At(0, 9, 0);
  recs[0].St = recs[0].Hi = recs[0].Lo = recs[0].Ed = Currency(10);
  Write("7203", chtFun, recs);
  TRecordingChart chart;
  chart.Code = "7203";
  chart.SetStyle(chtFun);
  ASSERT_TRUE(chart.CdsToMem(false, false));
  chart.SIndex = 0;
  chart.EIndex = chart.FCdsHigh;
  // The flag is cleared after the first load, so it shows only what the period changes cause.
  chart.Reloaded = false;
  chart.SetComboVal(-2);
  EXPECT_TRUE(chart.Reloaded);
  chart.Reloaded = false;
  chart.SetCombo(true, 0, 0, false);  // fewer bars: no reload
  EXPECT_FALSE(chart.Reloaded);
  chart.SetCombo(true, 12, 0, false);  // more bars
  EXPECT_TRUE(chart.Reloaded);
}

TEST_F(ChartRangeTest, MinuteLength) {
  TChartA chart;
  TChartParam& p = chart.GetParam();
  // FunId is an index into the list of lengths, not a number of minutes: entry 4 is 5 minutes,
  // entry 10 is 15. With -1 the length comes from FunVal.
  const std::pair<int, int> lengths[] = {{-99, -99}, {0, 1}, {4, 5}, {10, 15}, {16, 180}, {17, -99}, {18, 5}};
  for (auto [id, minutes] : lengths) {
    p.FunId = id;
    EXPECT_EQ(chart.GetFunMinutes(), minutes) << id;
  }
  p.FunId = -1;
  p.FunVal = 25;
  EXPECT_EQ(chart.GetFunMinutes(), 25);
  // Only FunId changes for a listed length, and the free value of 25 stays for later. A length
  // that is not listed goes to FunVal.
  chart.SetFunMinutes(15);  // a listed length: its entry
  EXPECT_EQ(p.FunId, 10);
  EXPECT_EQ(p.FunVal, 25);
  p.FunId = -1;
  chart.SetFunMinutes(25);
  EXPECT_EQ(p.FunId, -1);
  EXPECT_EQ(chart.GetFunMinutes(), 25);
  chart.SetFunMinutes(-99);  // not a positive length: kept as the free value
  EXPECT_EQ(p.FunVal, -99);
}

struct TDateCase {
  const char* Name;
  TChartStyle Style;
  std::vector<TDateTime> Bars;
  TDateTime Date;
  // Decides what happens to a date after the last bar: true gives the last bar, false fails with
  // index -1.
  bool Last;
  bool Result;
  int Index;
};

void PrintTo(const TDateCase& c, std::ostream* os) { *os << c.Name; }

class DateIndex : public ChartTest, public ::testing::WithParamInterface<TDateCase> {};

TEST_P(DateIndex, FindsTheFirstBarAtOrAfterTheDate) {
  const TDateCase& c = GetParam();
  TChartA chart;
  chart.Code = "7203";
  chart.SetStyle(c.Style);
  chart.GetParam().FunId = 4;
  chart.Datas.assign(c.Bars.size(), TData{});
  for (size_t i = 0; i < c.Bars.size(); ++i) {
    chart.Datas[i].Dt = c.Bars[i];
    chart.Datas[i].Ed = Currency(1);
  }
  chart.FCdsHigh = int(c.Bars.size()) - 1;
  // Starts at a value no case expects, so a -1 must have been written by DateToIndex.
  int index = 99;
  EXPECT_EQ(chart.DateToIndex(index, c.Last, c.Date), c.Result);
  EXPECT_EQ(index, c.Index);
}

// Three Mondays in a row. They stand above DateCases because objects in one file are initialized
// in the order of their definition.
const TDateTime Mon1 = EncodeDate(2025, 6, 2), Mon2 = EncodeDate(2025, 6, 9), Mon3 = EncodeDate(2025, 6, 16);

// Daily charts take the next bar when the date has none, while weekly, monthly and minute charts
// take the bar whose span holds it, as 9:07 falls in the 9:05 bar. Saturday 14 June 2025 is day
// 45822 = 7 x 6546, so it shares week 6546 with Monday the 16th.
const TDateCase DateCases[] = {
    {"DailyDateBetweenBars", chtDay, {Mon1, Mon1 + 1, Mon1 + 3}, Mon1 + 2, false, true, 2},
    {"DailyTimeOfDayIgnored", chtDay, {Mon1, Mon1 + 1}, Mon1 + 0.75, false, true, 0},
    {"DailyAfterTheLastBarFails", chtDay, {Mon1, Mon1 + 1}, Mon1 + 5, false, false, -1},
    {"DailyAfterTheLastBarGivesItWithLast", chtDay, {Mon1, Mon1 + 1}, Mon1 + 5, true, true, 1},
    {"WeeklyMidWeekGivesThatWeek", chtWeek, {Mon1, Mon2, Mon3}, Mon2 + 2, false, true, 1},
    // Week numbers count from the day serial's epoch, a Saturday.
    {"WeeklySaturdayStartsTheNextWeek", chtWeek, {Mon1, Mon2, Mon3}, Mon2 + 5, false, true, 2},
    {"MonthlySameMonth",
     chtMon,
     {EncodeDate(2024, 11, 1), EncodeDate(2024, 12, 2), EncodeDate(2025, 1, 6)},
     EncodeDate(2024, 12, 20),
     false,
     true,
     1},
    {"MonthlyAcrossTheYearEnd",
     chtMon,
     {EncodeDate(2024, 11, 1), EncodeDate(2025, 1, 6)},
     EncodeDate(2024, 12, 20),
     false,
     true,
     1},
    {"MonthlyDecemberAfterTheDataFails",
     chtMon,
     {EncodeDate(2025, 10, 1), EncodeDate(2025, 11, 4)},
     EncodeDate(2025, 12, 10),
     false,
     false,
     -1},
    {"MonthlyDecemberAfterTheDataWithLast",
     chtMon,
     {EncodeDate(2025, 10, 1), EncodeDate(2025, 11, 4)},
     EncodeDate(2025, 12, 10),
     true,
     true,
     1},
    {"MinuteTimeInsideABar", chtFun, {At(0, 9, 0), At(0, 9, 5), At(0, 9, 10)}, At(0, 9, 7), false, true, 1},
    {"NoBars", chtDay, {}, Mon1, true, false, -1},
};

INSTANTIATE_TEST_SUITE_P(ChartRange, DateIndex, ::testing::ValuesIn(DateCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ChartRangeTest, CursorStaysInsideTheDisplayUnlessHidden) {
  TRecordingView view;
  TChartA chart;
  chart.SetView(&view);
  SetPlainBars(chart, 100);
  chart.SIndex = 20;
  chart.EIndex = 80;
  chart.SetCursorBar(5);
  EXPECT_EQ(chart.CursorIdx, 20);
  EXPECT_EQ(chart.CursorMark, -1);
  chart.SetCursorIdx(95);
  EXPECT_EQ(chart.CursorIdx, 80);
  EXPECT_TRUE(view.Calls.contains("mouse"));
  view.Calls.clear();
  // With this setting the cursor is not held to bars 20..80 and the view is not told of the move.
  StyleInis[chtDay].ValueHLine = 4;
  chart.SetCursorIdx(5);
  EXPECT_EQ(chart.CursorIdx, 5);
  EXPECT_TRUE(view.Calls.isEmpty());
  chart.SetCursorIdx(5);  // the same bar again: nothing
  EXPECT_TRUE(view.Calls.isEmpty());
}

TEST_F(ChartRangeTest, SessionsAreShownWithTheOneBefore) {
  TRecordingChart chart;
  SetPlainBars(chart, 9);
  chart.Sessions = {{6, 8}, {3, 5}, {0, 2}};
  int no = 0;
  EXPECT_TRUE(chart.GetSessionNo(4, no));
  EXPECT_EQ(no, 1);
  EXPECT_FALSE(chart.GetSessionNo(9, no));
  EXPECT_EQ(no, -1);
  chart.ShowSession(0);
  EXPECT_EQ(chart.SessionNo, 0);
  ASSERT_EQ(chart.Shows.size(), 1u);
  EXPECT_EQ(chart.Shows[0], std::make_pair(3, 8));
  // The range is set by hand to the one just asked for, so the next call finds session 0 already
  // displayed and asks for nothing.
  chart.SIndex = 3;
  chart.EIndex = 8;
  chart.ShowSession(0);  // already shown
  chart.ShowSession(2);  // the oldest listed session has none before it
  EXPECT_EQ(chart.Shows.size(), 1u);
  chart.Sessions = {{6, 8}};
  chart.ShowSession(0);
  EXPECT_EQ(chart.Shows.size(), 1u);
  EXPECT_EQ(chart.SessionNo, 0);
}

TEST_F(ChartRangeTest, WheelDateCentresThePeriodOnItsBar) {
  TRecordingChart chart;
  chart.Code = "7203";
  SetPlainBars(chart, 300);
  chart.SIndex = 0;
  chart.EIndex = 299;
  chart.WheelDate = 45000 + 100;
  // The period change itself asks for the first display, the wheel date for the second. Half the
  // period goes right of bar 100, so the end is 110 and the start 110 - 21 = 89. WheelDate is then
  // cleared, so it works once.
  chart.SetComboIndex(0);  // one month: 21 bars
  ASSERT_EQ(chart.Shows.size(), 2u);
  EXPECT_EQ(chart.Shows[1], std::make_pair(100 + 21 / 2 - 21, 100 + 21 / 2));
  EXPECT_EQ(chart.WheelDate, 0);
}

TEST_F(ChartRangeTest, ComparisonCodesOfGlobalAndPerCodeSets) {
  TChartA chart;
  chart.SetStyle(chtWeek);
  chart.IniMode = 8;
  // Comparison codes are shared by the chart styles: a weekly chart writes to the daily entry of
  // its set. IniMode 30 uses the code's own set, CodeParams[1], instead. Slots end at 5, so 6
  // throws.
  chart.SetExCd(2, "998407");
  QString code;
  chart.GetExCd(2, code);
  EXPECT_EQ(code, "998407");
  EXPECT_EQ(ChartParams[chtDay][8].ExCd2, "998407");  // kept in the daily entry
  EXPECT_EQ(ChartParams[chtWeek][8].ExCd2, "");
  chart.IniMode = 30;
  chart.SetExCd(5, "USDJPY=X");
  EXPECT_EQ(chart.CodeParams[1].ExCd5, "USDJPY=X");
  EXPECT_THROW(chart.GetExCd(6, code), std::out_of_range);
  chart.ExCd[3] = "1332";
  chart.ClearExCdNames();
  EXPECT_EQ(chart.ExCd[3], "****");
  EXPECT_EQ(chart.ExCdMode, -1);
}

// The R flags choose between a size worked out from prices and a fixed width. Renko and point and
// figure divide the close range, 300 / 30 = 10 and 300 / 40 = 7.5; a divisor of 0 gives size 0.
// Kagi takes a percentage of the price passed in, 3 % of 1,250 = 37.5.
TEST_F(ChartRangeTest, BoxSizes) {
  TChartA chart;
  TChartParam& p = chart.GetParam();
  chart.EdMin = Currency(100);
  chart.EdMax = Currency(400);
  p.RenkoR = true;
  p.Renko1 = 30;
  EXPECT_EQ(chart.GetRenkoSize(), Currency(10));
  p.Renko1 = 0;
  EXPECT_EQ(chart.GetRenkoSize(), Currency());
  p.RenkoR = false;
  p.RenkoW = Currency(7.5);
  EXPECT_EQ(chart.GetRenkoSize(), Currency(7.5));
  p.PandFR = true;
  p.PandF2 = 40;
  EXPECT_EQ(chart.GetPFBoxSize(), Currency(7.5));
  p.KagiR = true;
  p.Kagi1 = 3;
  EXPECT_EQ(chart.GetKagiTurn(Currency(1250)), Currency(38));  // 37.5 rounds to even
  p.KagiR = false;
  p.KagiW = Currency(12);
  EXPECT_EQ(chart.GetKagiTurn(Currency(1250)), Currency(12));
}

}  // namespace

// The display pipeline of a chart: the displayed range, future bars, the
// phase order of shown and calculation-only runs, failures, loading a code
// again, and the entry points that empty and refresh a chart.

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "ChartFixture.h"
#include "chart/ChartServices.h"
#include "chart/run/ChartPhases.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/market/Sessions.h"
#include "datastore/settings/Settings.h"

namespace {

// n priced bars on consecutive weekdays from 2020-01-06 (a Monday).
void SetWeekdayBars(TChartA& chart, int n, TDateTime first = EncodeDate(2020, 1, 6)) {
  // The bars are put into memory by hand, with no price file behind them. Closes run from 100 to
  // 149 and start over after 50 bars.
  chart.Datas.assign(size_t(n), TData{});
  TDateTime d = first;
  for (int i = 0; i < n; ++i) {
    chart.Datas[size_t(i)].Dt = d;
    chart.Datas[size_t(i)].Ed = Currency(100 + i % 50);
    // StepDate skips Saturday and Sunday for a day chart, so the dates match the weekday rule by
    // which a run later appends its future bars. The first date has to be a weekday itself.
    d = chart.StepDate(1, d);
  }
  chart.FCdsHigh = n - 1;
  // A run that finds Reloaded false reads the price file again. Setting it here keeps the
  // hand-made bars in place for tests that write no file.
  chart.Reloaded = true;
}

// Adds the beep and two visibility switches to the call list of the recording view. A plus sign
// stands for switched on and a minus sign for switched off, so a test can look for one exact
// state.
class TBeepView : public TRecordingView {
 public:
  void Beep() override { Calls << "beep"; }
  void SetKikanBaseVisible(bool on) override { Calls << (on ? "kikan+" : "kikan-"); }
  void SetAxesVisible(bool on) override { Calls << (on ? "axes+" : "axes-"); }
};

// Records every call of the tool windows.
class TRecordingTools : public TChartToolsLink {
 public:
  // The three yes/no questions answer true and leave no entry in Calls. The expected lists in the
  // tests therefore hold actions alone.
  bool IsIndexAChart(const TChartA&) override { return true; }
  void RenewIndexPanel(TChartA&) override { Calls << "renew"; }
  bool TrendLineVisible() override { return true; }
  void FillLineList(bool, TChartA&) override { Calls << "lines"; }
  bool MySimWindowExists() override { return true; }
  void ShowMySimResults(TChartA&, bool) override { Calls << "mysim"; }
  void CloseMySimWindow() override { Calls << "close mysim"; }
  // The command text itself becomes the entry, which is where "FromChart" in the expected lists
  // comes from.
  void AnalyzeCmd(TChartA&, const QString& cmd) override { Calls << cmd; }
  QStringList Calls;
};

// A chart that records the phases it runs, with the trace step each set, and
// can fail in one phase.
class TPhaseChart : public TChartA {
 public:
  using TChartA::TChartA;
  // The real phase runs first and the bookkeeping follows, so ErrNo is read as the phase left it.
  // That is why the per-bar pass, step 1200, shows up in Traced with the step of its last bar.
  void RunPhase(const TChartPhase& p) override {
    TChartA::RunPhase(p);
    // Throws after the phase has done its work but before it is recorded. With FailAt 1300 on a
    // shown run, Steps therefore ends with 1295.
    if (p.Step == FailAt) throw std::runtime_error("injected");
    Steps.push_back(p.Step);
    Traced.push_back(ErrNo.load());
    Names << p.Name;
    // The gap has to be sampled while the run is under way, because a run with bCalcSess reads
    // another value than the one seen before and after it. Step 1400 occurs in both the shown and
    // the calculation-only order.
    if (p.Step == 1400) GapDuringRun = GetFunGap();
  }
  // Replaces the real work: it either throws or reports false. FailLines makes the first block of
  // loading a code fail, and FailAfterShow below does the same for the second block, once the
  // chart has been shown.
  bool MemToCdsLin(bool) override {
    if (FailLines) throw std::runtime_error("lines failed");
    return false;
  }
  void ApplyDspAnalyze() override {
    if (FailAfterShow) throw std::runtime_error("panel failed");
  }
  // Filled together in RunPhase, so the same index in Steps, Traced and Names belongs to the same
  // phase. They grow over several runs until a test clears them.
  std::vector<int> Steps, Traced;
  QStringList Names;
  // -1 is no step number, so by default no phase fails. GapDuringRun stays -1 until a run gets as
  // far as step 1400.
  int FailAt = -1;
  int GapDuringRun = -1;
  bool FailLines = false, FailAfterShow = false;
};

// Gives the pipeline tests a registered set of recording tool windows and a known start for the
// process-wide state that runs read or change.
class PipelineTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    SetChartToolsLink(&Tools);
    // A finished run sets this flag, and it outlives the chart. Without clearing it, a test could
    // depend on which test ran before it.
    OldKikanReady = false;
    // Tests change the style records, RMargin for one. Expectations such as FCdsHigh + 5 for the
    // last displayed bar count on the defaults being back.
    for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  }
  void TearDown() override {
    // The link is a plain pointer to the fixture's member, so it is taken back while Tools still
    // exists.
    SetChartToolsLink(nullptr);
    ChartTest::TearDown();
  }
  // Daily bars on weekdays from First, written as the price file of Code.
  static void WriteWeekdays(const QString& code, int n, TDateTime first) {
    // DailyRecs supplies the prices, and the loop replaces its dates, which run over calendar days
    // including weekends.
    std::vector<TPriceRec> recs = DailyRecs(n);
    TDateTime d = first;
    for (TPriceRec& r : recs) {
      r.Dt = d;
      // DayOfWeek counts Sunday as 1, so 6 is Friday and three days on is Monday. The first date
      // must be a weekday: from a Saturday the step is one day and gives a Sunday bar.
      d += DayOfWeek(d) == 6 ? 3 : 1;  // Friday to Monday
    }
    Write(code, chtDay, recs);
  }
  TRecordingTools Tools;
};

// ---- the displayed range

struct TRangeCase {
  const char* Name;
  int Bars;  // FCdsHigh + 1
  int RMargin;
  // -1 leaves that end of the range for the chart to derive.
  int S, E;  // the call
  // WantHigh is the last index of Datas after the run, future bars included, while FCdsHigh stays
  // at the last priced bar.
  int WantS, WantE, WantHigh;
  bool Beep;
};
// GoogleTest finds this overload by the parameter's type and prints the case name instead of the
// bytes of the struct.
void PrintTo(const TRangeCase& c, std::ostream* os) { *os << c.Name; }

class RangeDerivation : public PipelineTest, public ::testing::WithParamInterface<TRangeCase> {};

TEST_P(RangeDerivation, SettlesTheDisplayedBars) {
  const TRangeCase& c = GetParam();
  StyleInis[chtDay].RMargin = c.RMargin;
  // Declared ahead of the chart and so destroyed after it; the chart holds a pointer to the view.
  TBeepView view;
  TPhaseChart chart;
  chart.Code = "1301";
  chart.SetView(&view);
  // ComboIndex -1 makes the free number in ComboVal count, here 120 priced bars.
  chart.GetParam().ComboIndex = -1;
  chart.GetParam().ComboVal = 120;
  SetWeekdayBars(chart, c.Bars);
  chart.ShowKabuka(c.S, c.E, false);
  EXPECT_EQ(chart.SIndex, c.WantS);
  EXPECT_EQ(chart.EIndex, c.WantE);
  EXPECT_EQ(int(chart.Datas.size()) - 1, c.WantHigh);
  EXPECT_EQ(view.Calls.contains("beep"), c.Beep);
  EXPECT_EQ(chart.SDate, chart.Datas[size_t(chart.SIndex)].Dt);
  // A range that reaches the newest priced bar keeps no end date, so that the next code opens at
  // its own newest bars. A range ending earlier keeps the day of its last bar: the case 300 to 350
  // keeps the date of bar 350.
  EXPECT_EQ(chart.KeepEDate, chart.EIndex >= chart.FCdsHigh ? 0 : chart.Datas[size_t(chart.EIndex)].Dt);
  // Future bars go on over weekdays.
  for (size_t i = size_t(chart.FCdsHigh) + 1; i < chart.Datas.size(); ++i) {
    EXPECT_EQ(chart.Datas[i].Dt, chart.StepDate(1, chart.Datas[i - 1].Dt));
    // Monday is 2 and Friday is 6. This checks the weekday on its own, since the line above would
    // also pass if StepDate itself landed on a weekend.
    EXPECT_GE(DayOfWeek(chart.Datas[i].Dt), 2);
    EXPECT_LE(DayOfWeek(chart.Datas[i].Dt), 6);
  }
}

// With 1000 bars the last priced index is 999, so 120 bars start at 999 - 119 = 880 and five
// future bars end at 1004. With 51 bars the start would be negative and becomes 0. A given start
// of 200 ends at 200 + 120 + 5 - 1 = 324, inside the priced bars, so no future bar is added and
// the high index stays 999. A margin of 150 stops at 999 + 101 = 1100 and beeps.
INSTANTIATE_TEST_SUITE_P(
    Pipeline, RangeDerivation,
    ::testing::Values(TRangeCase{"NewestBarsWithFiveFutureBars", 1000, 5, -1, -1, 880, 1004, 1004, false},
                      TRangeCase{"ShortFileStartsAtBarZero", 51, 5, -1, -1, 0, 55, 55, false},
                      TRangeCase{"StartGivenDerivesTheSpanAgain", 1000, 5, 200, -1, 200, 324, 999, false},
                      TRangeCase{"BothGivenKeepTheCallersSpan", 1000, 5, 300, 350, 300, 350, 999, false},
                      TRangeCase{"EndBeyondTheMarginIsPulledBack", 1000, 5, -1, 2000, 880, 1004, 1004, false},
                      TRangeCase{"MarginAbove100BeepsAfter101FutureBars", 1000, 150, -1, -1, 880, 1100, 1100, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PipelineTest, ScreeningAPastPeriodShowsExactlyThatPeriod) {
  TChartA chart(true);
  chart.Code = "1301";
  SetWeekdayBars(chart, 600);
  auto copy = std::make_shared<TChartSettingsCopy>();
  *copy = *TChartSettingsCopy::Take();
  // The period is set in a copy handed to this one chart, so the process-wide settings stay as
  // they are.
  copy->ScrOldLim = true;
  copy->ScrOldDayS = int(chart.Datas[100].Dt);
  // Bar 130 lies 26 weeks after the first Monday and is a Monday too, so one day more is the
  // Tuesday of bar 131.
  copy->ScrOldDayE = int(chart.Datas[130].Dt) + 1;  // a Saturday or later day gives the next bar
  chart.SetSettingsCopy(copy);
  chart.GetParam().ComboIndex = -1;
  // A span of 400 bars would begin at bar 200 of 600. The expected start at bar 100 shows that the
  // period takes precedence over the span.
  chart.GetParam().ComboVal = 400;
  chart.ShowKabuka(-1, -1, false);
  EXPECT_EQ(chart.SIndex, 100);
  int e = -1;
  chart.DateToIndex(e, true, copy->ScrOldDayE);
  EXPECT_EQ(chart.EIndex, e);
}

// Three codes with different first days tell a kept date from a kept index. Bar 250 of the first
// code is 2020-12-21, 50 weeks after its start; in the second code that day is bar 210, 42 weeks
// after its start.
TEST_F(PipelineTest, NextCodeKeepsTheEndDateOfTheCodeBefore) {
  WriteWeekdays("1301", 400, EncodeDate(2020, 1, 6));
  WriteWeekdays("1302", 300, EncodeDate(2020, 3, 2));
  WriteWeekdays("1303", 50, EncodeDate(2019, 1, 7));  // ends before the kept date
  bOldKikan = true;
  TChartA chart;
  chart.GetParam().ComboIndex = -1;
  chart.GetParam().ComboVal = 60;
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  // 400 bars end at index 399, and the default margin adds five.
  ASSERT_EQ(chart.EIndex, 404);
  EXPECT_EQ(chart.KeepEDate, 0) << "shown up to the newest bar";
  // An end inside the priced bars is what makes the chart keep a date; the load before it ended in
  // the future bars and kept none.
  chart.ShowKabuka(-1, 250, false);
  const TDateTime kept = chart.Datas[250].Dt;
  ASSERT_EQ(chart.KeepEDate, kept);

  chart.ShowKabuka(QStringLiteral("1302"), true, false);
  EXPECT_EQ(chart.EDate, kept) << "the new code ends on the same day";
  chart.ShowKabuka(QStringLiteral("1303"), true, false);
  EXPECT_EQ(chart.EIndex, chart.FCdsHigh + 5) << "no bar on or after the day: the newest bars";

  chart.ShowKabuka(QStringLiteral("1302"), true, false);
  // Sets up a new kept date, bar 100 of this code, which the next code also has. The newest bars
  // expected at the end are therefore due to the cleared flag and not to a missing day.
  chart.ShowKabuka(-1, 100, false);
  OldKikanReady = false;  // the main window moved to another list
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  EXPECT_EQ(chart.EIndex, chart.FCdsHigh + 5);
}

// ---- future bars and minute sessions

struct TNextCase {
  const char* Name;
  // Bar length in minutes; the half-day bars use -99 instead.
  int Minutes;
  TDateTime From, Want;
};
void PrintTo(const TNextCase& c, std::ostream* os) { *os << c.Name; }
class FutureTime : public PipelineTest, public ::testing::WithParamInterface<TNextCase> {};

TEST_P(FutureTime, LiesInTheNextSessionMinute) {
  const TNextCase& c = GetParam();
  TChartA chart;
  chart.Code = "1301";
  chart.SetStyle(chtFun);
  chart.FunMinutes = c.Minutes;
  // Times are fractions of a day in floating point, where most minutes have no exact value. The
  // comparison is therefore by minute and not by equality.
  EXPECT_TRUE(SameMinute(chart.NextFutureTime(c.From), c.Want))
      << FormatDateTime("yyyy/mm/dd hh:nn", chart.NextFutureTime(c.From)).toStdString();
}

// Five minutes after 11:45 would be 11:50, between the sessions, so the afternoon opening at 12:30
// is expected. Fifteen minutes after Friday 15:45 is past the close and goes to Monday 9:00; day 0
// of At is a Monday, so day 4 is the Friday and day 7 the next Monday. A half-day bar moves from
// one session opening to the next.
INSTANTIATE_TEST_SUITE_P(Pipeline, FutureTime,
                         ::testing::Values(TNextCase{"InsideTheMorning", 5, At(0, 10, 0), At(0, 10, 5)},
                                           TNextCase{"OverLunch", 5, At(0, 11, 45), At(0, 12, 30)},
                                           TNextCase{"FridayCloseToMonday", 15, At(4, 15, 45), At(7, 9, 0)},
                                           TNextCase{"HalfDayBarAfterMorning", -99, At(0, 9, 0), At(0, 12, 30)},
                                           TNextCase{"HalfDayBarAfterAfternoon", -99, At(0, 12, 30), At(1, 9, 0)}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TStepCase {
  const char* Name;
  TChartStyle Style;
  int Count;
  TDateTime From, Want;
};
void PrintTo(const TStepCase& c, std::ostream* os) { *os << c.Name; }
class StepDateCase : public PipelineTest, public ::testing::WithParamInterface<TStepCase> {};

TEST_P(StepDateCase, MovesByPeriodsOfTheBarKind) {
  const TStepCase& c = GetParam();
  TChartA chart;
  chart.SetStyle(c.Style);
  // Exact equality works here: the expected results of a real step are whole dates without a time,
  // and a count of zero must hand back the very value it was given.
  EXPECT_EQ(chart.StepDate(c.Count, c.From), c.Want);
}

// Two days back from Monday the 30th pass Friday the 27th and end on Thursday the 26th. A week
// step lands on a Monday even from a Wednesday, so it moves five days there and not seven. One
// month after January 31 is cut to February 28.
INSTANTIATE_TEST_SUITE_P(
    Pipeline, StepDateCase,
    ::testing::Values(TStepCase{"DayFridayToMonday", chtDay, 1, EncodeDate(2025, 6, 27), EncodeDate(2025, 6, 30)},
                      TStepCase{"DayBackOverTheWeekend", chtDay, -2, EncodeDate(2025, 6, 30), EncodeDate(2025, 6, 26)},
                      TStepCase{"MinuteStepsWholeDays", chtFun, 1, At(4, 10, 15), EncodeDate(2025, 6, 30)},
                      TStepCase{"WeekToNextMonday", chtWeek, 1, EncodeDate(2025, 6, 25), EncodeDate(2025, 6, 30)},
                      TStepCase{"MonthEndClamped", chtMon, 1, EncodeDate(2025, 1, 31), EncodeDate(2025, 2, 28)},
                      TStepCase{"ZeroKeepsTheDate", chtDay, 0, At(0, 10, 15), At(0, 10, 15)}),
    [](const auto& info) { return std::string(info.param.Name); });

// Three sessions of 5-minute bars: Monday morning and afternoon, Tuesday
// morning.
void WriteThreeSessions() {
  // Each session gets twelve bars, so the openings are at indexes 0, 12 and 24 and the last bar is
  // 35. The session tests rely on these positions.
  std::vector<TPriceRec> recs;
  auto add = [&recs](int day, int h0, int m0, int n) {
    for (int i = 0; i < n; ++i) {
      TPriceRec r;
      // A day has 1440 minutes, so i * 5.0 / 1440 moves on by five minutes a bar: the twelve bars
      // from 9:00 end at 9:55.
      r.Dt = At(day, h0, m0) + i * 5.0 / 1440;
      r.St = r.Hi = r.Lo = r.Ed = r.Ch = Currency(500);
      r.Dk = Currency(1);
      recs.push_back(r);
    }
  };
  add(0, 9, 0, 12);
  add(0, 12, 30, 12);
  add(1, 9, 0, 12);
  WritePriceFile(GetKabukaFileName("1301", chtFun), recs, true);
}

struct TAnchorCase {
  const char* Name;
  int CalcSess;
  int Start;       // first displayed bar
  TDateTime Want;  // 0: no anchor
};
void PrintTo(const TAnchorCase& c, std::ostream* os) { *os << c.Name; }
class SessionAnchor : public PipelineTest, public ::testing::WithParamInterface<TAnchorCase> {};

TEST_P(SessionAnchor, OpensTheSessionToComputeFrom) {
  const TAnchorCase& c = GetParam();
  WriteThreeSessions();
  TChartA chart;
  chart.SetStyle(chtFun);
  TChartParam& p = chart.GetParam();
  p.FunId = 4;  // 5 minutes
  p.ComboIndex = -1;
  // More than the 36 bars of the file, so the span does not cut off any session.
  p.ComboVal = 1000;
  p.bCalcSess = true;
  p.CalcSess = c.CalcSess;
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  ASSERT_EQ(chart.FCdsHigh, 35);
  // The first run loads the code; this one sets the start under test. The end, 40, is the last
  // priced bar 35 plus the margin of five.
  chart.ShowKabuka(c.Start, 40, false);
  ASSERT_EQ(chart.SIndex, c.Start);
  if (c.Want == 0) {
    // Index 0 alone would be ambiguous, since it is also the valid anchor of the oldest session.
    // The date 0 is what says that there is none.
    EXPECT_EQ(chart.CalcSessDt, 0);
    EXPECT_EQ(chart.CalcSessIdx, 0);
  } else {
    EXPECT_TRUE(SameMinute(chart.CalcSessDt, c.Want));
    // Date and index are stored separately and must name the same bar.
    EXPECT_TRUE(SameMinute(chart.Datas[size_t(chart.CalcSessIdx)].Dt, c.Want));
  }
  EXPECT_EQ(chart.GetParam().FunGap, 2) << "the minute default, never overwritten by a run";
}

// Sessions count back from the newest: Tuesday morning is the first and Monday afternoon the
// second, so CalcSess 2 gives 12:30. CalcSess 5 asks for more than the three there are and stops
// at Monday 9:00, the opening of the session that bar 3 (9:15) lies in. A start on bar 0 is that
// opening itself and needs no anchor.
INSTANTIATE_TEST_SUITE_P(Pipeline, SessionAnchor,
                         ::testing::Values(TAnchorCase{"SecondNewestSession", 2, 3, At(0, 12, 30)},
                                           TAnchorCase{"StopsAtTheOldestShownSession", 5, 3, At(0, 9, 0)},
                                           TAnchorCase{"StartOnTheOpeningBarGivesNone", 5, 0, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- the phases

const std::vector<int> ShownSteps{1120, 1125, 1128, 1130, 1132, 1133, 1133, 1134, 1135, 1136, 1136, 1140, 1200,
                                  1295, 1300, 1390, 1400, 1410, 1420, 1420, 1420, 1430, 1440, 1450, 1450, 1480};
// Against the shown order this leaves out the second phase of step 1136, step 1300, and everything
// after 1410. A number listed twice stands for two phases that share a trace step.
const std::vector<int> CalcSteps{1120, 1125, 1128, 1130, 1132, 1133, 1133, 1134,
                                 1135, 1136, 1140, 1200, 1295, 1390, 1400, 1410};

TEST_F(PipelineTest, ShownRunGoesThroughEveryPhaseAndTellsTheTools) {
  Write("1301", chtDay, DailyRecs(300));
  TBeepView view;
  TPhaseChart chart;
  chart.SetView(&view);
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  EXPECT_EQ(chart.Steps, ShownSteps) << chart.Names.join(", ").toStdString();
  std::vector<int> traced = chart.Steps;
  // Index 12 is the place of step 1200 in ShownSteps; a phase added before it moves this index.
  traced[12] = 1293;  // the per-bar pass ends at the end of its last bar
  EXPECT_EQ(chart.Traced, traced) << "each phase records its trace step";
  // The last phase leaves 1480, so the load goes on after the pipeline and sets the trace step
  // once more.
  EXPECT_EQ(ErrNo.load(), 1462);
  // The order counts as well as the calls. "close mysim" belongs to loading a code: runs over a
  // range, as in the next test, do not produce it.
  EXPECT_EQ(Tools.Calls, QStringList({"close mysim", "renew", "lines", "mysim", "FromChart"}));
  EXPECT_TRUE(view.Calls.contains("kikan+"));
  EXPECT_TRUE(view.Calls.contains("axes+"));
}

// A search's evaluations leave the indicator panel alone (it is renewed
// once the search is over); the other tools hear of every run.
TEST_F(PipelineTest, RunDuringASearchLeavesTheIndicatorPanelAlone) {
  Write("1301", chtDay, DailyRecs(300));
  TBeepView view;
  TPhaseChart chart;
  chart.SetView(&view);
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  // Drops the calls of the load, so the list compared below comes from the one run made during the
  // search.
  Tools.Calls.clear();
  chart.Search.Searching = true;
  chart.ShowKabuka(-1, -1, false);
  EXPECT_EQ(Tools.Calls, QStringList({"lines", "mysim", "FromChart"}));
  Tools.Calls.clear();
  chart.Search.Searching = false;
  chart.ShowKabuka(-1, -1, false);
  EXPECT_EQ(Tools.Calls, QStringList({"renew", "lines", "mysim", "FromChart"}));
}

// A worker's chart (calculation-only, no view) keeps the per-bar pass's
// steps to itself while the pass runs: at its end the process-wide trace
// step is the pass's last step, as on a shown chart.
TEST_F(PipelineTest, AnUnattendedRunsPerBarPassEndsWithItsLastStepTraced) {
  Write("1301", chtDay, DailyRecs(300));
  TPhaseChart chart;
  chart.ShowKabuka(QStringLiteral("1301"), true, true);
  const auto pass = std::find(chart.Steps.begin(), chart.Steps.end(), 1200);
  // Has to stop the test here: with no step 1200 the index computed below would lie past the end
  // of Traced.
  ASSERT_NE(pass, chart.Steps.end());
  EXPECT_EQ(chart.Traced[size_t(pass - chart.Steps.begin())], 1293);
}

TEST_F(PipelineTest, CalculationOnlyRunStopsAfterTheOwnSimulationEntries) {
  Write("1301", chtDay, DailyRecs(300));
  TBeepView view;
  TPhaseChart chart;
  // The view is attached on purpose: an empty call list then shows that the run left it alone, not
  // that there was nobody to call.
  chart.SetView(&view);
  chart.GetParam().ComboIndex = -1;
  chart.GetParam().ComboVal = 120;
  chart.ShowKabuka(QStringLiteral("1301"), true, true);
  EXPECT_EQ(chart.Steps, CalcSteps) << chart.Names.join(", ").toStdString();
  EXPECT_TRUE(view.Calls.isEmpty()) << view.Calls.join(", ").toStdString();
  EXPECT_TRUE(Tools.Calls.isEmpty());
  EXPECT_FALSE(chart.WndLocked);
  // 300 bars with a span of 120 give 299 - 119 = 180, and the margin gives 299 + 5 = 304. The
  // range is settled just as on a shown chart.
  EXPECT_EQ(chart.SIndex, 180);
  EXPECT_EQ(chart.EIndex, 304);
  EXPECT_TRUE(OldKikanReady.load());
  // RunPhase appends, so the steps of the load must go first. The chart stays calculation-only
  // after the load, and a run over a range takes the short order too.
  chart.Steps.clear();
  chart.ShowKabuka(-1, -1, false);
  EXPECT_EQ(chart.Steps, CalcSteps);
  EXPECT_EQ(ErrNo.load(), 1499);
}

// ---- failures

TEST_F(PipelineTest, FailedPhaseIsLoggedWithTheRangeAndTellsNobody) {
  Write("1301", chtDay, DailyRecs(300));
  TBeepView view;
  TPhaseChart chart;
  chart.SetView(&view);
  // Together with the gap of 0 below, this makes the run read a value, 2, that differs from the
  // chart's own. A gap left behind by a failed run would then show.
  chart.GetParam().bCalcSess = true;
  chart.GetParam().FunGap = 0;
  chart.GetParam().ComboIndex = -1;
  chart.GetParam().ComboVal = 120;
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  ASSERT_EQ(chart.GapDuringRun, 2) << "a run with bCalcSess reads FunGap 2";
  EXPECT_EQ(chart.GetFunGap(), 0);
  Tools.Calls.clear();

  // Step 1300 belongs to the shown order and lies before the tools are told of the run, so a
  // failure there must leave their call list empty.
  chart.FailAt = 1300;
  chart.ShowKabuka(-1, -1, false);
  // The call passes -1 for both ends, yet the log names 180 and 304: the range was settled before
  // the failure and the message shows the settled one.
  const QStringList lines = LogLinesWith(QStringLiteral("TChartA.ShowKabuka(SIndex:180, EIndex:304)"));
  EXPECT_FALSE(lines.isEmpty());
  EXPECT_FALSE(LogLinesWith(QStringLiteral("ErrRtn: ShowKabuka(SIndex,, ErrNo: 1300")).isEmpty());
  EXPECT_TRUE(Tools.Calls.isEmpty());
  // The exception leaves in the middle of the run, so the gap in force has to go back on that path
  // as well as on the normal one.
  EXPECT_EQ(chart.GetFunGap(), 0);
  EXPECT_EQ(chart.GetParam().FunGap, 0);
}

TEST_F(PipelineTest, FailuresWhileLoadingACodeNameTheirBlock) {
  Write("1301", chtDay, DailyRecs(50));
  Write("1302", chtDay, DailyRecs(50));
  TPhaseChart chart;
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  chart.FailLines = true;
  chart.ShowKabuka(QStringLiteral("1302"), true, false);
  EXPECT_FALSE(LogLinesWith(QStringLiteral("TChartA.ShowKabuka-1(ACode:1302)")).isEmpty());
  // The failure comes before the new code is opened, so the chart still belongs to the code it
  // had.
  EXPECT_EQ(chart.OpenCode, QStringLiteral("1301")) << "nothing loaded";

  chart.FailLines = false;
  chart.FailAfterShow = true;
  // The same code loads this time, and the exception comes from the step after the display. The
  // log line of this block names the own-simulation template instead of the code.
  chart.ShowKabuka(QStringLiteral("1302"), true, false);
  const QString defName = GetChtSampleDir() + "MySim.db";
  EXPECT_FALSE(LogLinesWith(QStringLiteral("TChartA.ShowKabuka-2(DefName:%1)").arg(defName)).isEmpty());
}

TEST_F(PipelineTest, MissingFileLeavesAnEmptyChart) {
  Write("1301", chtDay, DailyRecs(50));
  TBeepView view;
  TChartA chart;
  chart.SetView(&view);
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  // Leaves the calls of the missing code alone in the list; the successful load before it switched
  // the same parts on.
  view.Calls.clear();
  chart.ShowKabuka(QStringLiteral("9999"), true, false);
  EXPECT_EQ(chart.OpenCode, QStringLiteral("****"));
  EXPECT_EQ(chart.IniCode, QStringLiteral("****"));
  // "No code" has two forms: Code is empty, while OpenCode and IniCode hold four asterisks.
  EXPECT_TRUE(chart.Code.isEmpty());
  EXPECT_EQ(chart.SIndex, -1);
  EXPECT_FALSE(chart.HasData()) << "the bars of the code before are gone";
  EXPECT_EQ(chart.FCdsHigh, -1);
  EXPECT_TRUE(view.Calls.contains("kikan-"));
  EXPECT_TRUE(view.Calls.contains("axes-"));
}

// Every field ResetData names goes back to its start, whatever the code
// before left in it.
TEST_F(PipelineTest, ResetDataPutsItsFieldsAtTheirStart) {
  Write("1301", chtDay, DailyRecs(100));
  TChartA chart;
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  // The fields get values different from their start. One that already stood at its start would
  // pass even if ResetData left it out.
  chart.CursorMark = 7;
  chart.PricedCnt = 80;
  chart.ExCdIdx = 3;
  chart.TrLines.push_back(TTrLine{});
  chart.CalcOnly = true;
  chart.CodeIniChanged = true;
  chart.PtCans.resize(2);
  chart.Sedais.resize(2);
  chart.Kagis.resize(2);
  chart.Renkos.resize(2);
  chart.PfDatas.resize(2);
  chart.SinNes.resize(2);
  chart.TrendDatas.resize(3);
  chart.TrExDatas.resize(3);
  chart.Dvr1Zones.resize(1);
  chart.Dvr2Zones.resize(1);
  chart.Seasons.resize(1);
  chart.KindSeasons.resize(1);
  chart.Dvr3Items = {chiRSI1};
  chart.Trades.resize(1);
  chart.ScreList.resize(1);
  chart.ChartShift = -4;
  chart.Jikas.resize(2);
  chart.MacdHistScale = Currency(4);
  chart.MacBHistScale = Currency(2.5);
  chart.ResetData();
  // Built after the reset, with each result already worked out. The loop below can then report
  // every field that failed by name instead of stopping at the first. The two ratio fields start
  // at 1, not at 0 like the counts.
  const struct {
    const char* Name;
    bool Ok;
  } fields[] = {
      {"SIndex -1", chart.SIndex == -1},
      {"EIndex -1", chart.EIndex == -1},
      {"CursorIdx -1", chart.CursorIdx == -1},
      {"the cursor's mark -1", chart.CursorMark == -1},
      {"SDate 0", chart.SDate == 0},
      {"EDate 0", chart.EDate == 0},
      {"priced-bar count 0", chart.PricedCnt == 0},
      {"comparison read-out bar -1", chart.ExCdIdx == -1},
      {"drawn lines cleared", chart.TrLines.empty()},
      {"not calculation-only", !chart.CalcOnly},
      {"per-code settings unchanged", !chart.CodeIniChanged},
      {"parent and generation bars", chart.PtCans.empty() && chart.Sedais.empty()},
      {"kagi, renko, point and figure, new price",
       chart.Kagis.empty() && chart.Renkos.empty() && chart.PfDatas.empty() && chart.SinNes.empty()},
      {"trend segments", chart.TrendDatas.empty() && chart.TrExDatas.empty()},
      {"zones", chart.Dvr1Zones.empty() && chart.Dvr2Zones.empty()},
      {"seasons", chart.Seasons.empty() && chart.KindSeasons.empty()},
      {"signal item list", chart.Dvr3Items.empty()},
      {"own trades", chart.Trades.empty()},
      {"Wilder records", chart.GetWilders().empty()},
      {"screening list", chart.ScreList.empty()},
      {"chart shift 0", chart.ChartShift == 0},
      {"market-cap scale", chart.Jikas.empty()},
      {"the two ratio fields 1", chart.MacdHistScale == Currency(1) && chart.MacBHistScale == Currency(1)},
  };
  for (const auto& f : fields) EXPECT_TRUE(f.Ok) << f.Name;
}

TEST_F(PipelineTest, ClearChartStoresTheDrawnLinesAndClosesItsFiles) {
  Write("1301", chtDay, DailyRecs(100));
  {
    TChartA chart;
    chart.ShowKabuka(QStringLiteral("1301"), true, false);
    TTrLine line;
    line.Chart = 1;
    line.Style = 1;
    line.StDt = chart.Datas[10].Dt;
    line.EdDt = chart.Datas[20].Dt;
    line.StVal = Currency(100);
    line.EdVal = Currency(120);
    chart.TrLines.push_back(line);
    // Pushing into TrLines does not mark the lines as changed, so the test sets the mark that goes
    // with an edit.
    chart.LinChanged = true;
    chart.LinkIdxS = 3;
    chart.LinkIdxE = 5;
    chart.ClearChart();
    // The chart's list is empty, yet the file read below holds the line, so storing has to come
    // before clearing.
    EXPECT_TRUE(chart.TrLines.empty());
    EXPECT_FALSE(chart.LinChanged);
    EXPECT_EQ(chart.LinCode, QStringLiteral("****"));
    EXPECT_EQ(chart.LinFileDt, 0);
    EXPECT_EQ(chart.LinkIdxS, -1);
    EXPECT_EQ(chart.LinkIdxE, -1);
    EXPECT_EQ(chart.CnvFileDt, 0);
    EXPECT_FALSE(chart.Cds.Active());
    EXPECT_FALSE(chart.cdsLin.Active());
    EXPECT_FALSE(chart.CdsExt.Active());
    EXPECT_FALSE(chart.CdsMySim.Active());
    EXPECT_TRUE(chart.Sessions.empty());
  }
  // The line drawn before the chart was emptied is in the code's file.
  TChartA again;
  // A second chart shares no memory with the first, which is already destroyed, so the line it
  // shows was read from the file.
  again.ShowKabuka(QStringLiteral("1301"), true, false);
  ASSERT_EQ(again.TrLines.size(), 1u);
  EXPECT_EQ(again.TrLines[0].EdVal, Currency(120));
}

// ---- loading the same code again

// A template own-simulation file with entries on the given days.
void WriteMySim(const QString& path, const std::vector<TDateTime>& days) {
  TClientDataSet ds;
  // The fields must be defined before CreateDataSet builds the table from them. With no days
  // given, the result is a valid file without rows. Kbn stays unset in the entries.
  ds.FieldDefs().Add("Dt", TFieldType::ftDateTime);
  ds.FieldDefs().Add("Kbn", TFieldType::ftInteger);
  ds.CreateDataSet();
  for (TDateTime d : days) {
    ds.Append();
    ds.FieldByName("Dt")->SetAsDateTime(d);
    ds.Post();
  }
  QDir().mkpath(QFileInfo(path).path());
  ds.SaveToFile(path);
}

// Reads the stored file and not a chart's open data set, so a chart must close its own first to
// have its entries written.
std::vector<TDateTime> MySimDays(const QString& path) {
  TClientDataSet ds;
  ds.LoadFromFile(path);
  std::vector<TDateTime> days;
  for (ds.First(); !ds.Eof(); ds.Next()) days.push_back(ds.FieldByName("Dt")->AsDateTime());
  return days;
}

TEST_F(PipelineTest, OwnSimulationKeepsEntriesOfBarsBeforeTheLoadedPeriod) {
  Write("1301", chtDay, DailyRecs(700));  // from 2025-01-06
  // Of 700 records the newest 500 are loaded, which makes record index 200 the first bar.
  FunMaxRead = 100;  // 100 records and 400 of room: the first loaded bar is the file's 201st record
  const TDateTime first = EncodeDate(2025, 1, 6);
  // The first two days lie before the whole price file and are dropped. The first day and day 50
  // are in the file but older than the loaded bars, and they must stay. Day 250 is among the
  // loaded bars. Comparing with the first loaded bar instead of the first record of the file would
  // lose two entries.
  WriteMySim(GetChtSampleDir() + "MySim.db", {first - 30, first - 1, first, first + 50, first + 250});
  TChartA chart;
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  ASSERT_EQ(chart.Datas[0].Dt, first + 200);
  ASSERT_TRUE(chart.CdsMySim.Active());
  chart.CloseCdsMySim();
  EXPECT_EQ(MySimDays(PricePath("1301", chtDay) + "0"), (std::vector<TDateTime>{first, first + 50, first + 250}));
}

TEST_F(PipelineTest, SameCodeAgainReloadsWhatTheResetAsksFor) {
  Write("1301", chtDay, DailyRecs(100));
  WriteMySim(GetChtSampleDir() + "MySim.db", {});
  const QString own = PricePath("1301", chtDay) + "0";
  TChartA chart;
  // Sets 29, 30 and 31 are the chart's own records CodeParams[0], [1] and [2], so the change of
  // Ave1 below stays within this chart.
  chart.SetIniMode(29);
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  ASSERT_TRUE(QFileInfo::exists(own));
  const int ave1 = chart.GetParam().Ave1;

  // Without the reset: the bars again, settings and files as they were.
  chart.GetParam().Ave1 = 77;
  // With the file deleted, its presence after the next call shows that the call wrote it.
  QFile::remove(own);
  // One record more than before makes a fresh read visible: the last priced index goes from 99 to
  // 100.
  std::vector<TPriceRec> more = DailyRecs(101);
  Write("1301", chtDay, more);
  chart.ShowKabuka(QStringLiteral("1301"), false, false);
  EXPECT_EQ(chart.FCdsHigh, 100);
  EXPECT_EQ(chart.GetParam().Ave1, 77);
  // The open file stayed open; the save before the load wrote it back.
  EXPECT_TRUE(chart.CdsMySim.Active());
  EXPECT_TRUE(QFileInfo::exists(own));

  // With the reset: the per-code settings again; the open file stays open.
  QFile::remove(own);
  // The second argument asks for the reset. The 77 set above lives in memory alone and gives way
  // to the value noted after the first load.
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  EXPECT_EQ(chart.GetParam().Ave1, ave1);
  EXPECT_TRUE(chart.CdsMySim.Active());
  EXPECT_TRUE(QFileInfo::exists(own));

  // A closed own-simulation file is opened again.
  chart.CloseCdsMySim();
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  EXPECT_TRUE(QFileInfo::exists(own));
  EXPECT_TRUE(chart.CdsMySim.Active());
}

TEST_F(PipelineTest, EditedLastBarSurvivesAReloadOnlyOnTheSameDate) {
  Write("1301", chtDay, DailyRecs(100));
  TChartA chart;
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  ASSERT_EQ(chart.LastIdx, 99);
  chart.Datas[99].Ed = Currency(555);
  // Makes the next run read the file, whose close for bar 99 is 199. The 555 can survive that only
  // by being carried over.
  chart.Reloaded = false;  // a phase rewrote the loaded prices
  chart.ShowKabuka(-1, -1, false);
  EXPECT_EQ(chart.Datas[99].Ed, Currency(555));

  // The file moved on by one day meanwhile: bar 99 is another day.
  std::vector<TPriceRec> moved = DailyRecs(100);
  // Every date moves on by one day while the prices stay, so index 99 is still there but stands
  // for another day. Carrying the edit over by index alone would put 555 on the wrong day.
  for (TPriceRec& r : moved) r.Dt += 1;
  Write("1301", chtDay, moved);
  chart.Datas[99].Ed = Currency(555);
  chart.Reloaded = false;
  chart.ShowKabuka(-1, -1, false);
  EXPECT_EQ(chart.Datas[99].Ed, Currency(199)) << "the file's close of that day";
}

// ---- entry points

TEST_F(PipelineTest, ResetsAndRefreshes) {
  Write("1301", chtDay, DailyRecs(200));
  WriteMySim(GetChtSampleDir() + "MySim.db", {});
  TChartA chart;
  chart.GetParam().ComboIndex = -1;
  chart.GetParam().ComboVal = 60;
  chart.ShowKabuka(QStringLiteral("1301"), true, false);

  // ReShow: the range again, the cursor into it.
  chart.ShowKabuka(-1, 120, false);
  // Far outside the range, so ReShow has to pull the cursor back to the last displayed bar, 120.
  chart.CursorIdx = 500;
  chart.ReShow();
  EXPECT_EQ(chart.EIndex, 120);
  EXPECT_EQ(chart.CursorIdx, 120);

  // ShowRealTime: the file read again and the newest bars shown.
  Write("1301", chtDay, DailyRecs(201));
  EXPECT_TRUE(chart.ShowRealTime());
  EXPECT_EQ(chart.FCdsHigh, 200);
  // The range ended at bar 120 before; now it ends at 200 + 5, so the earlier end is not kept.
  EXPECT_EQ(chart.EIndex, 205);
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(chart.UpdTime).hasMatch());

  // ResetIniModes: only the chart's own records of the chosen sets.
  const TChartParam shared = ChartParams[chtDay][5];
  chart.CodeParams[0].Ave1 = 91;
  chart.CodeParams[1].Ave1 = 92;
  // Set 30 is CodeParams[1], so the 91 in CodeParams[0] has to stay and the 92 has to go.
  chart.ResetIniModes({30}, false, false, true);
  EXPECT_EQ(chart.CodeParams[0].Ave1, 91);
  TChartParam def;
  GetDefChartParam(chtDay, 30, def);
  EXPECT_EQ(chart.CodeParams[1].Ave1, def.Ave1);
  EXPECT_EQ(ChartParams[chtDay][5].Ave1, shared.Ave1);

  // ResetData: no range, no cursor, the kept end date stays.
  chart.ShowKabuka(-1, 100, false);
  // ResetData clears the range but must spare this date: it is how the next code learns the day to
  // end on.
  const TDateTime kept = chart.KeepEDate;
  chart.ResetData();
  EXPECT_EQ(chart.SIndex, -1);
  EXPECT_EQ(chart.EIndex, -1);
  EXPECT_EQ(chart.CursorIdx, -1);
  EXPECT_EQ(chart.SDate, 0);
  EXPECT_EQ(chart.KeepEDate, kept);

  // ClearChart: an empty chart with its sets at their defaults.
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  chart.CodeParams[2].Ave1 = 93;
  // Goes further than ResetData: the open files are closed, and the chart's own sets return to
  // their defaults, here CodeParams[2], which is set 31.
  chart.ClearChart();
  EXPECT_TRUE(chart.Code.isEmpty());
  EXPECT_EQ(chart.OpenCode, QStringLiteral("****"));
  EXPECT_EQ(chart.IniCode, QStringLiteral("****"));
  EXPECT_FALSE(chart.CdsMySim.Active());
  EXPECT_FALSE(chart.HasData());
  GetDefChartParam(chtDay, 31, def);
  EXPECT_EQ(chart.CodeParams[2].Ave1, def.Ave1);
  EXPECT_FALSE(chart.ShowRealTime()) << "no bars: the code is loaded first";
}

}  // namespace

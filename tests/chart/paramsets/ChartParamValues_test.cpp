// Values from the current parameter set, the caption of the volume unit,
// the bars that match the cursor bar of a linked chart, and the gauge.

#include "LaidOutChart.h"
#include "datastore/chartshared/BarMath.h"

namespace {

// Fixture whose chart lives for one test. LinkRange derives from it but builds its own chart
// pairs.
class ParamValues : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    Chart.IniMode = 30;
  }
  // Returns a reference, so what a test writes through it is what the chart's methods read next.
  TChartParam& Param() { return Chart.GetParam(); }
  TChartA Chart;
};

TEST_F(ParamValues, LongestPeriods) {
  TChartParam& p = Param();
  p.Hama10 = 20;
  p.Hama11 = 30;
  p.Hama12 = 50;
  p.Hama22 = 40;
  // With true, Hama12 (50) and Hama22 (40) must stay out: the answer is 30, from Hama11. With
  // false, Hama12 counts too.
  EXPECT_EQ(Chart.GetHamaMax(true), 30);
  EXPECT_EQ(Chart.GetHamaMax(false), 50);
  // Lifting Hama10 above Hama12 shows that false takes the largest value, not simply Hama12.
  p.Hama10 = 60;
  EXPECT_EQ(Chart.GetHamaMax(false), 60);

  // In each row a different one of the three settings is the largest, so each is seen to decide
  // the result once. Fractions are cut, not rounded: 30.9 counts as 30 and 12.5 as 12.
  const struct {
    const char* Name;
    int Kama1;
    Currency Fs, Sl;
    int Want;
  } rows[] = {
      {"the efficiency period", 40, Currency(2), Currency(30), 40},
      {"the slow constant, whole part", 10, Currency(2), Currency(30.9), 30},
      {"the fast constant", 5, Currency(12.5), Currency(3), 12},
  };
  for (const auto& r : rows) {
    p.Kama1 = r.Kama1;
    p.KamaFs = r.Fs;
    p.KamaSl = r.Sl;
    EXPECT_EQ(Chart.GetMaxPeriod(), r.Want) << r.Name;
  }
}

TEST_F(ParamValues, IchimokuDeviations) {
  FillWeekdayBars(Chart, 5, EncodeDate(2025, 6, 2));
  // Only bar 2 gets line values. Bar 3 keeps zero lines for the "a zero line" row, and bar 5 lies
  // just past the five bars 0..4.
  TData& d = Chart.Datas[2];
  d.Ed = Currency(110);
  d.X().IchiTen = Currency(100);
  d.X().IchiKij = Currency(88);
  // The conversion line's distance from the base line in percent: (100 - 88) / 88 = 13.6364 to
  // four decimals.
  d.X().IchiB = Currency(13.6364);
  const struct {
    const char* Name;
    int IchiD, Kind, Bar;
    Currency Want;
  } rows[] = {
      {"conversion line, percent", 1, 1, 2, GetUpDownRate(Currency(110), Currency(100))},
      {"base line, percent", 1, 2, 2, GetUpDownRate(Currency(110), Currency(88))},
      {"conversion minus base, percent", 1, 3, 2, Currency(13.6364)},
      {"conversion line, difference", 0, 1, 2, Currency(10)},
      {"base line, difference", 0, 2, 2, Currency(22)},
      {"conversion minus base, difference", 0, 3, 2, Currency(12)},
      {"another kind", 1, 4, 2, Currency()},
      {"outside the data", 1, 1, 5, Currency()},
      {"a zero line", 1, 1, 3, Currency()},
  };
  // IchiD chooses the form of the result: 1 gives percent, 0 the plain difference, such as 110 -
  // 88 = 22. An unknown kind, a bar outside the data or a zero line gives zero.
  for (const auto& r : rows) {
    Param().IchiD = r.IchiD;
    EXPECT_EQ(Chart.GetIchiKairi(r.Kind, r.Bar), r.Want) << r.Name;
  }
}

TEST_F(ParamValues, VolumeUnitCaptions) {
  const struct {
    double Scale;
    bool Bracket, Money;
    const char* Want;
  } rows[] = {
      {0.000001, false, false, "十億株"}, {0.000001, false, true, "百億"}, {0.001, false, false, "百万株"},
      {0.001, true, true, "(十億)"},      {1000, false, false, "株"},      {1000, false, true, "千円"},
      {1, true, false, "(千株)"},         {1, false, true, "百万"},        {0.5, false, false, ""},
      {0.5, true, false, "()"},
  };
  for (const auto& r : rows) {
    Chart.DkScale = r.Scale;
    // The old text must be replaced even for a scale without a caption: 0.5 leaves an empty
    // string, or bare brackets when they are asked for.
    QString s = QStringLiteral("old");
    Chart.GetVolUnit(r.Bracket, r.Money, s);
    EXPECT_EQ(s, QString::fromUtf8(r.Want)) << r.Scale << " " << r.Bracket << r.Money;
  }
  QString label;
  TChartA::FmtRightLabel(QStringLiteral("P"), QStringLiteral("1,234"), label);
  EXPECT_EQ(label, QStringLiteral("<P 1,234>"));
}

// A linked pair: this chart of daily, weekly or monthly bars, the other
// with its cursor on a chosen bar.
class LinkRange : public ParamValues {
 protected:
  void SetUp() override {
    ParamValues::SetUp();
    StyleInis[chtDay].CandleAria = 0;
  }
  // N bars of the bar kind from First (daily bars skip weekends).
  static void Fill(TChartA& c, TChartStyle style, int n, TDateTime first) {
    // The style comes before the bars because the filling spaces them by it.
    c.SetStyle(style);
    FillWeekdayBars(c, n, first);
  }
};

TEST_F(LinkRange, BarsOfTheOtherChartsCursorBar) {
  const TDateTime mon2 = EncodeDate(2025, 6, 2);  // a Monday
  // A coarser chart's bar spans several bars here, while a finer one's falls inside a single bar:
  // Wednesday 11 June belongs to the weekly bar of Monday 9 June.
  const struct {
    const char* Name;
    TChartStyle Mine, Other;
    TDateTime OtherBar;
    TDateTime WantS, WantE;  // dates of the found bars; 0 none
  } rows[] = {
      {"daily from weekly: Monday to Friday", chtDay, chtWeek, mon2, mon2, EncodeDate(2025, 6, 6)},
      {"weekly from monthly: to the month's last week", chtWeek, chtMon, mon2, mon2, EncodeDate(2025, 6, 30)},
      {"weekly from daily: one bar", chtWeek, chtDay, EncodeDate(2025, 6, 11), EncodeDate(2025, 6, 9),
       EncodeDate(2025, 6, 9)},
      {"monthly from weekly: one bar", chtMon, chtWeek, EncodeDate(2025, 6, 9), EncodeDate(2025, 6, 1),
       EncodeDate(2025, 6, 1)},
      {"daily from monthly: no range", chtDay, chtMon, EncodeDate(2025, 6, 1), 0, 0},
  };
  for (const auto& r : rows) {
    TChartA mine, other;
    // The bars begin well before the linked ones. 5 May is a Monday, so weekly bars land on 2 June
    // (bar 4), 9 June (5) and 30 June (8); monthly bars from 1 January reach 1 June at bar 5.
    const TDateTime start = r.Mine == chtMon ? EncodeDate(2025, 1, 1) : EncodeDate(2025, 5, 5);
    Fill(mine, r.Mine, 40, r.Mine == chtWeek ? EncodeDate(2025, 5, 5) : start);
    other.SetStyle(r.Other);
    FillWeekdayBars(other, 1, r.OtherBar);
    other.CursorIdx = 0;
    mine.SetLinkRange(&other);
    if (r.WantS == 0) {
      EXPECT_EQ(mine.LinkIdxS, -1) << r.Name;
      EXPECT_EQ(mine.LinkIdxE, -1) << r.Name;
      continue;
    }
    // Asserted, not expected: an index of -1 cast to size_t would read far outside Datas below.
    ASSERT_GE(mine.LinkIdxS, 0) << r.Name;
    ASSERT_GE(mine.LinkIdxE, 0) << r.Name;
    EXPECT_EQ(mine.Datas[size_t(mine.LinkIdxS)].Dt, r.WantS) << r.Name;
    EXPECT_EQ(mine.Datas[size_t(mine.LinkIdxE)].Dt, r.WantE) << r.Name;
  }
}

TEST_F(LinkRange, AFridayHolidayEndsTheWeekAtItsLastBar) {
  TChartA mine, other;
  Fill(mine, chtDay, 20, EncodeDate(2025, 6, 2));
  // Friday 6 June is no trading day: Thursday is the week's last bar.
  mine.Datas.erase(mine.Datas.begin() + 4);
  // The erase leaves 19 bars, so both last-bar indices must drop to 18 or they would point past
  // the end.
  mine.FCdsHigh = mine.LastIdx = int(mine.Datas.size()) - 1;
  other.SetStyle(chtWeek);
  FillWeekdayBars(other, 1, EncodeDate(2025, 6, 2));
  other.CursorIdx = 0;
  mine.SetLinkRange(&other);
  EXPECT_EQ(mine.LinkIdxS, 0);
  // Bar 3 is Thursday 5 June; bar 4 is now Monday 9 June and must not be drawn into the week.
  EXPECT_EQ(mine.LinkIdxE, 3);
}

TEST_F(LinkRange, NoLinkWithoutACursorBar) {
  TChartA mine, other;
  Fill(mine, chtDay, 20, EncodeDate(2025, 6, 2));
  mine.SetLinkRange(nullptr);
  EXPECT_EQ(mine.LinkIdxS, -1);
  other.SetStyle(chtWeek);
  FillWeekdayBars(other, 3, EncodeDate(2025, 6, 2));
  other.CursorIdx = 3;  // outside its data
  mine.SetLinkRange(&other);
  EXPECT_EQ(mine.LinkIdxS, -1);
  EXPECT_EQ(mine.LinkIdxE, -1);
}

TEST_F(LinkRange, TheLinkedBarsAreBroughtIntoView) {
  // Replaces the 0 from SetUp; the view requests below are expected under this setting.
  StyleInis[chtDay].CandleAria = 2;
  TChartA other;
  other.SetStyle(chtWeek);
  const struct {
    const char* Name;
    TDateTime Week;
    int SIndex, EIndex, FCdsHigh;
    // The ranges asked for, in order; empty means no request. A move keeps the view's width:
    // 20..30 becomes 10..20, and 0..8 becomes 6..14 so that it ends at bar 14.
    std::vector<std::pair<int, int>> Shows;
  } rows[] = {
      // Daily bars from Monday 2025-06-02; week of 16 June is bars 10..14.
      {"left of the view: starts there", EncodeDate(2025, 6, 16), 20, 30, 39, {{10, 20}}},
      {"right of the view: ends there", EncodeDate(2025, 6, 16), 0, 8, 39, {{6, 14}}},
      {"beyond the priced bars: the default range", EncodeDate(2025, 6, 16), 0, 8, 12, {{-1, -1}}},
      {"inside the view: unchanged", EncodeDate(2025, 6, 16), 5, 20, 39, {}},
  };
  for (const auto& r : rows) {
    // A new chart for each row, so that Shows holds that row's requests alone.
    TRecordingChart mine;
    Fill(mine, chtDay, 40, EncodeDate(2025, 6, 2));
    mine.SIndex = r.SIndex;
    mine.EIndex = r.EIndex;
    // Set after the fill to override its value. With 12 the linked bar 14 is beyond the limit, so
    // the request is -1, -1, yet the link indices are still found.
    mine.FCdsHigh = r.FCdsHigh;
    FillWeekdayBars(other, 1, r.Week);
    other.CursorIdx = 0;
    mine.SetLinkRange(&other);
    EXPECT_EQ(mine.LinkIdxS, 10) << r.Name;
    EXPECT_EQ(mine.LinkIdxE, 14) << r.Name;
    EXPECT_EQ(mine.Shows, r.Shows) << r.Name;
  }
}

TEST_F(ParamValues, GaugeOfAShownChartOnly) {
  TPointerView view;
  // No view is set yet, so these two calls must get by without one.
  Chart.StepGauge();  // a hidden chart: nothing happens
  Chart.StartGauge(10, true);
  Chart.SetView(&view);
  Chart.StartGauge(10, false);
  EXPECT_FALSE(view.GaugeShown) << "not asked to show";
  Chart.StepGauge();
  EXPECT_EQ(view.GaugePos, -1) << "a hidden gauge does not step";
  // Starting with true shows the gauge and counts from 0: two steps give 2, and filling then jumps
  // straight to the maximum of 10.
  Chart.StartGauge(10, true);
  EXPECT_TRUE(view.GaugeShown);
  EXPECT_EQ(view.GaugeMax, 10);
  Chart.StepGauge();
  Chart.StepGauge();
  EXPECT_EQ(view.GaugePos, 2);
  Chart.FillGauge();
  EXPECT_EQ(view.GaugePos, 10);
  Chart.HideGauge();
  EXPECT_FALSE(view.GaugeShown);
}

}  // namespace

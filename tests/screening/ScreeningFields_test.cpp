// A computed chart's results in the master row, on small fixture charts.

#include "screening/ScreeningFields.h"

#include <gtest/gtest.h>

#include <set>

#include "MasterFixture.h"
#include "chart/ChartA.h"
#include "datastore/masters/CdLayout.h"

namespace {

// Five daily bars: closes 100, 110, 95, 92, 105; the period high 120 on
// bar 1, the low 90 on bar 3.
struct TFixtureChart : TChartA {
  // The style picks the fields that a write goes to; the bars are the same for all styles, with
  // consecutive day numbers as dates.
  explicit TFixtureChart(TChartStyle style = chtDay) : TChartA(true) {
    Code = QStringLiteral("7203");
    Style = style;
    const double closes[] = {100, 110, 95, 92, 105};
    Datas.assign(5, TData{});
    for (int i = 0; i < 5; ++i) {
      TData& b = Datas[size_t(i)];
      b.Dt = 46000 + i;
      b.Ed = Currency(closes[i]);
      // A margin of 1 around the close, so the last bar has high 106 and low 104.
      b.Hi = b.Ed + Currency(1);
      b.Lo = b.Ed - Currency(1);
    }
    // Set after the loop, which would otherwise overwrite them. HiIdx and LoIdx below have to name
    // these same bars; a test that moves an extreme must keep them in step.
    Datas[1].Hi = Currency(120);
    Datas[3].Lo = Currency(90);
    FCdsHigh = 4;
    SIndex = 0;
    EIndex = 4;
    LastIdx = 4;
    HiIdx = 1;
    LoIdx = 3;
  }
};

TEST(ScreeningFieldsTest, PeriodPositionFigures) {
  auto cds = MakeMaster();
  TScrFieldHandles handles;
  TFixtureChart chart;
  ASSERT_TRUE(WriteScreeningRow(*cds, handles, chart, false));
  // The last close within the period's range: (105 - 90) / (120 - 90) = 50 %.
  EXPECT_EQ(Cur(*cds, "KPosD"), Currency(50));
  // The range against the last close: 30 / 105 = 28.5714 %.
  EXPECT_EQ(Cur(*cds, "KMovD"), Currency(28.5714));
  // Bars from the extreme to the last bar, both ends counted: 1 to 4 is 4 for the high, 3 to 4 is
  // 2 for the low, written negative.
  EXPECT_EQ(Str(*cds, "HLCntD"), "4,-2");
  // The last close against the high, (105 - 120) / 120 = -12.5 %, and against the low, (105 - 90)
  // / 90 = 16.67 %.
  EXPECT_EQ(Str(*cds, "VsHLD"), "-12.5,16.67");
  // The gain since the first close of the period: 100 to 105 is 5 %.
  EXPECT_EQ(Cur(*cds, "KnUpD"), Currency(5));
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
}

TEST(ScreeningFieldsTest, UndefinedPositionsGiveMinusOne) {
  // -1 marks a position that cannot be computed, so it cannot be mistaken for a close at the low,
  // which is 0. The gain KnUp does not use the extremes and stays 5 unless the period itself
  // shrinks.
  const struct {
    const char* Name;
    void (*Change)(TChartA&);
    const char* HLCnt;
    double KnUp;
    double KPos = -1;  // KMov follows it: -1 or defined
  } cases[] = {
      {"high equals low", [](TChartA& c) { c.Datas[1].Hi = c.Datas[3].Lo; }, "4,-2", 5},
      {"low not positive", [](TChartA& c) { c.Datas[3].Lo = Currency(); }, "4,-2", 5},
      {"one bar in the period",
       [](TChartA& c) {
         // The period starts at its last bar: each extreme counts as one bar, and the gain is 0
         // because first and last close are the same. The position is undefined even though this
         // bar's high and low differ.
         c.SIndex = 4;
         c.HiIdx = c.LoIdx = 4;
       },
       "1,-1", 0},
      {"no high bar", [](TChartA& c) { c.HiIdx = -1; }, "", 5},
      // The position needs only the extremes; the bar counts need priced bars.
      {"unpriced low bar", [](TChartA& c) { c.Datas[3].Ed = Currency(); }, "", 5, 50},
  };
  for (const auto& c : cases) {
    auto cds = MakeMaster();
    TScrFieldHandles handles;
    TFixtureChart chart;
    c.Change(chart);
    ASSERT_TRUE(WriteScreeningRow(*cds, handles, chart, false)) << c.Name;
    EXPECT_EQ(Cur(*cds, "KPosD"), Currency(c.KPos)) << c.Name;
    // Both figures must be undefined in the same cases; the value of KMov itself is checked in the
    // test above.
    EXPECT_EQ(Cur(*cds, "KMovD") == Currency(-1), c.KPos < 0) << c.Name;
    EXPECT_EQ(Str(*cds, "HLCntD"), QLatin1String(c.HLCnt)) << c.Name;
    EXPECT_EQ(Cur(*cds, "KnUpD"), Currency(c.KnUp)) << c.Name;
  }
}

TEST(ScreeningFieldsTest, OldCloseAndIchimokuFields) {
  for (bool oldLim : {false, true}) {
    auto cds = MakeMaster();
    TScrFieldHandles handles;
    TFixtureChart chart(chtWeek);
    TData& last = chart.Datas[4];
    TData& prev = chart.Datas[3];
    // Expected below from the last close 105: (105 - 100) / 100 = 5 % for IchiTen and (105 - 84) /
    // 84 = 25 % for IchiKij. The ZG fields are the change from the bar before: 5 - 15 = -10 and 25
    // - 0 = 25. IchiB is taken as it stands, 3, with the change 3 - 1 = 2.
    last.X().IchiTen = Currency(100);
    last.X().IchiKij = Currency(84);
    last.X().IchiB = Currency(3);
    last.X().Sanyaku = {'T', 'T', 'T', 'K', '-'};
    prev.X().IchiTen = Currency(80);  // prev close 92: +15 %
    prev.X().IchiKij = Currency(0);   // Pct of a zero base is 0
    prev.X().IchiB = Currency(1);
    cds->Edit();
    // An earlier value in the row, to show that without oldLim the field is emptied, not left
    // alone.
    cds->FieldByName(QStringLiteral("OldEd"))->SetAsCurrency(Currency(77));
    cds->Post();
    ASSERT_TRUE(WriteScreeningRow(*cds, handles, chart, oldLim));
    EXPECT_EQ(Cur(*cds, "OldEd"), oldLim ? Currency(105) : Currency()) << oldLim;
    EXPECT_EQ(Str(*cds, "IcYW"), "TTTK-");
    EXPECT_EQ(Cur(*cds, "Ic1KW"), Currency(5));
    EXPECT_EQ(Cur(*cds, "Ic1ZGW"), Currency(-10));
    EXPECT_EQ(Cur(*cds, "Ic2KW"), Currency(25));
    EXPECT_EQ(Cur(*cds, "Ic2ZGW"), Currency(25));
    EXPECT_EQ(Cur(*cds, "IcA1W"), Currency(3));
    EXPECT_EQ(Cur(*cds, "IcAZGW"), Currency(2));
    EXPECT_EQ(Cur(*cds, "KPosD"), Currency());  // the weekly run writes the weekly fields
  }
}

TEST(ScreeningFieldsTest, BarValuesTheirChangesAndTexts) {
  auto cds = MakeMaster();
  TScrFieldHandles handles;
  TFixtureChart chart(chtMon);
  TData& last = chart.Datas[4];
  TData& prev = chart.Datas[3];
  last.X().RSI1 = Currency(60), prev.X().RSI1 = Currency(55.5);
  // KmaFgM is this value in thousandths rounded to a whole number, 123.5 to 124; KmaK_M is the
  // change, 0.1235 - 0.1 = 0.0235.
  last.X().MoMaD = Currency(0.1235), prev.X().MoMaD = Currency(0.1);
  // CoSaM is the difference of the two, 7 - 9 = -2.
  last.X().Co1 = Currency(7), last.X().CoSg = Currency(9);
  last.X().CanShape = 12, last.X().CanPat3 = 15, last.X().AnWtCd = 8;
  last.X().BoAW = Currency(12.5), prev.X().BoAW = Currency(10);
  chart.Search.BuyText = QStringLiteral("12.5,,3,");
  chart.Search.SignalText = QStringLiteral("1,,-1,");
  // One character per mode; the first and the last position are set, so a shifted or shortened
  // text would fail the comparison with UKM.
  chart.LastSimMk.fill(QLatin1Char('-'));
  chart.LastSimMk[0] = QLatin1Char('K');
  chart.LastSimMk[33] = QLatin1Char('R');
  cds->Edit();
  // Values from an earlier run, which this write has to replace with a zero and an empty text.
  cds->FieldByName(QStringLiteral("MaM"))->SetAsCurrency(Currency(3));
  cds->FieldByName(QStringLiteral("SimUsM"))->SetAsString(QStringLiteral("9,"));
  cds->Post();
  ASSERT_TRUE(WriteScreeningRow(*cds, handles, chart, false));
  const struct {
    const char* Field;
    double Value;
  } cases[] = {{"Rs1M", 60}, {"Rs1ZGM", 4.5}, {"KmaFgM", 124}, {"KmaK_M", 0.0235}, {"CoSaM", -2}, {"AsAM", 12},
               {"AsCM", 15}, {"AWtPM", 8},    {"BoB2M", 12.5}, {"BoBZGM", 2.5},    {"Rs1D", 0},   {"MaM", 0}};
  // MaM: a screened zero replaces what the row held.
  for (const auto& c : cases) EXPECT_EQ(Cur(*cds, c.Field), Currency(c.Value)) << c.Field;
  // The search's texts as they stand, an empty one included.
  EXPECT_EQ(Str(*cds, "SimKsM"), "12.5,,3,");
  EXPECT_EQ(Str(*cds, "SimUsM"), "");
  EXPECT_EQ(Str(*cds, "SiFgsM"), "1,,-1,");
  EXPECT_EQ(Str(*cds, "UKM"), QLatin1Char('K') + QString(32, QLatin1Char('-')) + QLatin1Char('R'));
  EXPECT_FALSE(cds->FieldByName(QStringLiteral("TrFgM"))->IsNull());  // every row of the table is written
}

// The figures of the signal computation, the second lines of the panes and
// the per-mode texts, each from its own bar value or chart field.
TEST(ScreeningFieldsTest, SignalFiguresSecondLinesAndModeTexts) {
  auto cds = MakeMaster();
  TScrFieldHandles handles;
  TFixtureChart chart;  // closes ..., 92, 105
  TData& last = chart.Datas[4];
  TData& prev = chart.Datas[3];
  // The K fields are the change from the bar before: 3 - 1 = 2, 5 - 5.5 = -0.5 and 1 - 4 = -3.
  last.X().Av1B = Currency(3), prev.X().Av1B = Currency(1);
  last.X().Av2B = Currency(5), prev.X().Av2B = Currency(5.5);
  last.X().Av3B = Currency(1), prev.X().Av3B = Currency(4);
  // The fourth average 94.5, 115.5, 94.5: slopes +200 and -200 per mille.
  chart.Datas[2].X().Av4B = Currency(94.5), prev.X().Av4B = Currency(115.5), last.X().Av4B = Currency(94.5);
  // Av4SD is this value in percent of the last close: 73.5 / 105 = 70.
  last.X().Av4 = Currency(73.5);
  // Av4SaD takes Av5 as it stands, Av5SD takes the trail, and Av5SaD is their distance, 20 - 12.5
  // = 7.5.
  last.X().Av5 = Currency(20), last.X().Av5Trail = Currency(12.5);
  last.S().SimRuns[smTrLnk] = -3;
  // SeAD is the distance of the close from entry 3, in units of the step from entry 3 to entry 2:
  // (105 - 100) / (102.5 - 100) = 2. For SeBD below the step is 0, and the result is 0 instead of
  // a division by zero.
  last.X().SenkA[3] = Currency(100), last.X().SenkA[2] = Currency(102.5), last.X().SnkAR = Currency(1.5);
  last.X().SenkB[3] = last.X().SenkB[2] = Currency(110), last.X().SnkBR = Currency(-0.75);  // sigma 0
  // Ma1D is the change of MaD, 2.5 - 1 = 1.5; Ma2D to Ma4D take the three values of the next line
  // unchanged.
  last.X().MacdLinePct = Currency(2.5), prev.X().MacdLinePct = Currency(1);
  last.X().MacdSgPct = Currency(1.25), last.X().MacdPct = Currency(0.75), last.X().MacdPctChg = Currency(-0.5);
  last.X().RsiMaSg = Currency(40), prev.X().RsiMaSg = Currency(45);
  last.X().RsiMaD = Currency(6), prev.X().RsiMaD = Currency(2);
  // QQE_D is the distance to the trail, 55 - 50.5 = 4.5.
  last.X().QQE = Currency(55), last.X().QQETrail = Currency(50.5);
  last.X().VecSg = Currency(3.25);
  last.X().AtrPct = Currency(2.75);
  last.X().NrRank = 1;
  chart.GetParam().CanAvS = 3;  // the set's default slot
  // CaFgD expects the run of slot 1 and CasFgD that of slot 3, the slot set in CanAvS; different
  // signs keep a mix-up visible.
  last.X().CaAv[1].Run = -4, last.X().CaAv[3].Run = 6;
  last.X().CaAv[1].Diff = Currency(1.5), prev.X().CaAv[1].Diff = Currency(0.5);
  last.X().EldRate = Currency(3), prev.X().EldRate = Currency(4.5);
  // Cc1ZGD is C2Rate as it stands, not a change from the bar before, as ZG fields elsewhere in
  // this test are.
  last.X().C1Rate = Currency(12.5), last.X().C2Rate = Currency(-7.25);
  last.ExDatas[0].ExDiff = Currency(4.25);
  // MEx3D comes from this field of the chart, Ex3D from the last bar.
  chart.ExCdSpan = Currency(9.5);
  // Index 33 is the last of the 34 modes. The four texts get different positions or characters, so
  // two swapped sources would fail.
  chart.DvrCode1[0] = 'K', chart.DvrCode1[33] = 'U';
  chart.DvrCode2[1] = 'U';
  chart.DvrSeason[0] = '2';
  chart.DvrSeasonLast[2] = '*';
  ASSERT_TRUE(WriteScreeningRow(*cds, handles, chart, false));
  const struct {
    const char* Field;
    double Value;
  } cases[] = {{"Av1KD", 2},   {"Av2KD", -0.5},  {"Av3KD", -3},   {"Av4ND", -200},   {"Av4ZgD", -400}, {"Av4SD", 70},
               {"Av4SaD", 20}, {"Av5SD", 12.5},  {"Av5SaD", 7.5}, {"TrFgD", -3},     {"SeAD", 2},      {"SeA_D", 1.5},
               {"SeBD", 0},    {"SeB_D", -0.75}, {"MaD", 2.5},    {"Ma1D", 1.5},     {"Ma2D", 1.25},   {"Ma3D", 0.75},
               {"Ma4D", -0.5}, {"RsM1D", 40},    {"RsMZGD", -5},  {"RsSaD", 6},      {"RsSZGD", 4},    {"QQE_D", 4.5},
               {"Vc2D", 3.25}, {"At0D", 2.75},   {"NrFgD", 1},    {"CaFgD", -4},     {"CasFgD", 6},    {"EdStD", 1.5},
               {"EdSZGD", 1},  {"ElZGD", -1.5},  {"Cc1D", 12.5},  {"Cc1ZGD", -7.25}, {"Ex3D", 4.25},   {"MEx3D", 9.5}};
  for (const auto& c : cases) EXPECT_EQ(Cur(*cds, c.Field), Currency(c.Value)) << c.Field;
  // One character per indicator mode, '-' where a mode has none.
  const auto modes = [](std::initializer_list<std::pair<int, char>> set) {
    // Starts with '-' in all 34 positions, so the comparison also covers the modes that were not
    // set.
    QString s(34, QLatin1Char('-'));
    for (const auto& [mode, ch] : set) s[mode] = QLatin1Char(ch);
    return s;
  };
  EXPECT_EQ(Str(*cds, "DvrD"), modes({{0, 'K'}, {33, 'U'}}));
  EXPECT_EQ(Str(*cds, "Dvr2D"), modes({{1, 'U'}}));
  EXPECT_EQ(Str(*cds, "Dvr3D"), modes({{0, '2'}}));
  EXPECT_EQ(Str(*cds, "Dvr3ID"), modes({{2, '*'}}));
}

TEST(ScreeningFieldsTest, ChartsThatAreNotScreenedChangeNothing) {
  const struct {
    const char* Name;
    TChartStyle Style;
    bool Priced;
  } cases[] = {{"minute bars", chtFun, true}, {"yearly bars", chtYear, true}, {"no priced bar", chtDay, false}};
  for (const auto& c : cases) {
    auto cds = MakeMaster();
    TScrFieldHandles handles;
    TFixtureChart chart(c.Style);
    // The bars stay in place; a LastIdx of -1 alone makes the chart count as unpriced.
    if (!c.Priced) chart.LastIdx = -1;
    EXPECT_FALSE(IsScreenableChart(chart)) << c.Name;
    // oldLim is true here, so a write that dealt with the old close before checking the chart
    // would leave OldEd non-null.
    EXPECT_FALSE(WriteScreeningRow(*cds, handles, chart, true)) << c.Name;
    EXPECT_TRUE(cds->FieldByName(QStringLiteral("KPosD"))->IsNull()) << c.Name;
    EXPECT_TRUE(cds->FieldByName(QStringLiteral("OldEd"))->IsNull()) << c.Name;
  }
}

TEST(ScreeningFieldsTest, EveryRowNamesMasterFieldsOnce) {
  auto cds = MakeMaster();
  std::set<QString> seen;
  for (const TScrFieldRow& row : ScreeningFieldRows()) {
    const QString base = QLatin1String(row.Base);
    // Compared in lower case because field names are found regardless of case: two rows differing
    // only in case would write the same field.
    EXPECT_TRUE(seen.insert(base.toLower()).second) << row.Base;
    for (const char* s : {"D", "W", "M"}) {
      // A row without a suffix names one field for all styles, so the loop just looks up the same
      // name again.
      const QString name = row.Suffix ? base + QLatin1String(s) : base;
      EXPECT_NE(cds->FindField(name), nullptr) << name.toStdString();
    }
  }
}

// The chart's own read-outs and the run counters of the charts left of the
// time series land in their fields.
TEST(ScreeningFieldsTest, ChartReadOutsAndRunCounters) {
  auto cds = MakeMaster();
  TScrFieldHandles handles;
  TFixtureChart chart(chtWeek);
  // Counted like the bars since the high and low: peak 1 to last bar 4 gives UpCntW 4, trough 3 to
  // 4 gives DnCntW -2.
  chart.TrendLastPeak = 1;
  chart.TrendLastTrough = 3;
  chart.AvRangeRate = Currency(2.5);
  chart.ShiftYosoH = Currency(1.25);
  chart.ShiftYosoP = Currency(-0.5);
  chart.GetParam().AveZD = true;
  TData& last = chart.Datas[4];
  // With AveZD set, the count 3 is expected in the field as 10003.
  last.X().AvZCnt = 3;
  last.X().IchiKumo = Currency(112.5);
  last.X().Adxr2 = Currency(31.5);
  // Picks the first of the two averages: Fo1W is 1.5 and its change 1.5 - 2 = -0.5. The 9 in
  // ForAv2Pct would show up if the wrong one were read.
  chart.GetParam().ForD3 = 1;  // the Force Index of the first average
  last.X().ForAv1Pct = Currency(1.5), chart.Datas[3].X().ForAv1Pct = Currency(2), last.X().ForAv2Pct = Currency(9);
  // Different numbers for each counter, so that two swapped fields cannot cancel out.
  last.X().SinNeCnt = 2, last.X().RenkoCnt = -3, last.X().KagiCnt = 4, last.X().KgCnt = -1001, last.X().PfCnt = -2, last.X().PfSgCnt = 5;
  // The comparison closes move with the stock's: a correlation of 1.
  for (int i = 0; i < 5; ++i) chart.Datas[size_t(i)].ExDatas[0].ExEd = chart.Datas[size_t(i)].Ed * Currency(2);
  // The comparison closes are twice the stock's, so the relative changes are equal and BetaW is 1;
  // computed from price differences it would be 0.5.
  ASSERT_TRUE(WriteScreeningRow(*cds, handles, chart, false));
  const struct {
    const char* Field;
    double Value;
  } cases[] = {{"UpCntW", 4},    {"DnCntW", -2},    {"CaMvW", 2.5},   {"Shft0W", 1.25},
               {"Shft1W", -0.5}, {"AvZFgW", 10003}, {"IcUnW", 112.5}, {"SnFgW", 2},
               {"RkFgW", -3},    {"KgFgW", 4},      {"KgPnW", -1001}, {"PfFgW", -2},
               {"PfPnW", 5},     {"CorrW", 1},      {"GPosW", 0},     {"KBPnW", double(chart.GetShapeNo())},
               {"BetaW", 1},     {"Dm23W", 31.5},   {"Fo1W", 1.5},    {"Fo1ZGW", -0.5}};
  for (const auto& c : cases) EXPECT_EQ(Cur(*cds, c.Field), Currency(c.Value)) << c.Field;
  EXPECT_EQ(Cur(*cds, "UpCntD"), Currency()) << "the weekly run writes the weekly fields";
}

}  // namespace

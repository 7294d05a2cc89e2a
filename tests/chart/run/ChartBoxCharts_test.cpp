// The axis points the series step of a shown chart adds for the charts
// left of the time series: parent and generation bars, new-price bars,
// renko, kagi and point and figure (with its null points); a chart whose
// item is off, or a calculation-only chart, gets none; a shown run of the
// sample stock; and emptying the chart empties the records.

#include <vector>

#include "ChartFixture.h"
#include "platform/ProgramFolder.h"
#include "platform/chart/ChartSeries.h"

namespace {

class TSideChart : public TChartA {
 public:
  explicit TSideChart(bool ACalcOnly = false) : TChartA(ACalcOnly) { Loaded(); }
  using TChartA::PhaseSideCharts;
  void Show(std::initializer_list<TChtItem> AItems) {
    for (TChtItem i : AItems) GetItemSets().ChtIndexs.Include(i);
  }
};

std::vector<double> Xs(const TChartSeries* s) { return s->XValues.Values; }
std::vector<double> Ys(const TChartSeries* s) { return s->YValues.Values; }

TPfData Rec(double AStart, double AEnd, int ACount = 0, bool AUp = false) {
  TPfData r;
  r.Start = Currency(AStart);
  r.End = Currency(AEnd);
  r.Count = ACount;
  r.Up = AUp;
  return r;
}

class TShownView : public TRecordingView {
 public:
  bool ChartVisible() override { return true; }
  TStripSizes StripSizes() override { return {true, 20, 14}; }
};

class BoxChartPoints : public ChartTest {};

}  // namespace

TEST_F(BoxChartPoints, OnePointPerRecordAtItsIndex) {
  TSideChart c;
  c.Show({chiSinNe, chiRenko, chiKagi, chiPtCan, chiSedai});
  c.SinNes.resize(2);
  c.SinNes[0].Start = Currency(100);
  c.SinNes[1].Start = Currency(110);
  c.Renkos = {Rec(90, 100), Rec(100, 110), Rec(110, 120)};
  c.Kagis = {Rec(100, 120), Rec(120, 95)};
  c.PtCans.resize(3);
  c.PtCans[1].Ed = Currency(105);
  c.PtCans[2].Ed = Currency(108);
  c.Sedais.resize(2);
  c.Sedais[0].Ed = Currency(70);
  c.Sedais[1].Ed = Currency(80);
  c.FArrowSinAs = c.AddSeries<TArrowSeries>();
  c.FArrowRenko = c.AddSeries<TArrowSeries>();
  c.FLineSrKagi = c.AddSeries<TLineSeries>();
  c.FArrowPtCan = c.AddSeries<TArrowSeries>();
  c.FArrowSedai = c.AddSeries<TArrowSeries>();
  c.PhaseSideCharts();
  EXPECT_EQ(Xs(c.FArrowSinAs), std::vector<double>({0, 1}));
  EXPECT_EQ(Ys(c.FArrowSinAs), std::vector<double>({100, 110})) << "new-price bars at their starts";
  EXPECT_EQ(c.FArrowSinAs->EndYValues.Values, Ys(c.FArrowSinAs)) << "arrows of zero length";
  EXPECT_EQ(Ys(c.FArrowRenko), std::vector<double>({90, 100, 110}));
  EXPECT_EQ(Xs(c.FLineSrKagi), std::vector<double>({0, 1}));
  EXPECT_EQ(Ys(c.FLineSrKagi), std::vector<double>({120, 95})) << "kagi lines at their ends";
  // Parent bars: the placeholder included, the last one repeated once more
  // (twice with the band volume beside them).
  EXPECT_EQ(Xs(c.FArrowPtCan), std::vector<double>({0, 1, 2, 3}));
  EXPECT_EQ(Ys(c.FArrowPtCan), std::vector<double>({0, 105, 108, 108}));
  EXPECT_EQ(Ys(c.FArrowSedai), std::vector<double>({70, 80}));
}

TEST_F(BoxChartPoints, PointFigureBoxesWithNullTwins) {
  TSideChart c;
  c.Show({chiPF});
  TChartParam& p = c.GetParam();
  p.PandFR = false;
  p.PandFW = Currency(10);
  c.PfDatas = {Rec(190, 210, 2, true), Rec(200, 165, 3, false)};
  c.FPointSrPF[1] = c.AddSeries<TPointSeries>();
  c.FPointSrPF[2] = c.AddSeries<TPointSeries>();
  c.PhaseSideCharts();
  TPointSeries* down = c.FPointSrPF[1];
  TPointSeries* up = c.FPointSrPF[2];
  ASSERT_EQ(down->Count(), 5);
  ASSERT_EQ(up->Count(), 5);
  EXPECT_EQ(Xs(up), std::vector<double>({0, 0, 1, 1, 1}));
  // Rising boxes show in [2] at their middles, with null twins in [1] at
  // their tops; falling boxes the other way round, from the column's start.
  EXPECT_EQ(Ys(up), std::vector<double>({195, 205, 190, 180, 170}));
  EXPECT_EQ(Ys(down), std::vector<double>({200, 210, 195, 185, 175}));
  const std::vector<bool> upNull = {false, false, true, true, true};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(up->IsNull(i), upNull[size_t(i)]) << i;
    EXPECT_NE(down->IsNull(i), upNull[size_t(i)]) << i;
  }
  EXPECT_EQ(c.PfDatas[0].LastPoint, 1);
  EXPECT_EQ(c.PfDatas[1].LastPoint, 4);

  // A box size of 0 adds nothing.
  down->Clear();
  up->Clear();
  p.PandFW = Currency();
  c.PhaseSideCharts();
  EXPECT_EQ(down->Count() + up->Count(), 0);
}

TEST_F(BoxChartPoints, NoPointsWithoutTheItemOrOnACalculationOnlyChart) {
  for (bool calcOnly : {false, true}) {
    TSideChart c(calcOnly);
    if (calcOnly) c.Show({chiRenko, chiPtCan});
    c.Renkos = {Rec(90, 100)};
    c.PtCans.resize(2);
    c.FArrowRenko = c.AddSeries<TArrowSeries>();
    c.FArrowPtCan = c.AddSeries<TArrowSeries>();
    c.PhaseSideCharts();
    EXPECT_EQ(c.FArrowRenko->Count() + c.FArrowPtCan->Count(), 0) << calcOnly;
  }
}

// A shown run of the sample stock: after the whole pipeline every side
// chart holds its records' points and the band bars one per band.
TEST_F(BoxChartPoints, ShownRunOfTheSampleStock) {
  ASSERT_TRUE(QFile::copy(SampleSourceFolder() + "1332.d", Dat() + "1332.d"));
  TShownView view;
  TChartA chart;
  chart.SetView(&view);
  chart.Loaded();
  chart.SetSize(900, 600);
  chart.ShowKabuka(QStringLiteral("1332"), true, false);
  ASSERT_TRUE(chart.HasData());
  TChartParam& p = chart.GetParam();
  p.Sinne1 = 3;
  p.SinneD = 0;
  p.RenkoR = p.PandFR = p.KagiR = true;
  p.Renko1 = p.PandF2 = 20;
  p.PandF1 = 3;
  p.Kagi1 = 3;
  p.KaDk1 = 40;
  p.KaDkD = 2;
  TChtItems items;
  for (TChtItem i : {chiSinNe, chiRenko, chiKagi, chiPF, chiKaDk}) items.Include(i);
  chart.SetChtIndexs(items);
  chart.Resize();
  chart.ShowKabuka(-1, -1, false);
  ASSERT_FALSE(chart.SinNes.empty());
  ASSERT_FALSE(chart.Renkos.empty());
  ASSERT_FALSE(chart.Kagis.empty());
  ASSERT_FALSE(chart.PfDatas.empty());
  EXPECT_EQ(chart.FArrowSinAs->Count(), int(chart.SinNes.size()));
  EXPECT_EQ(chart.FArrowRenko->Count(), int(chart.Renkos.size()));
  EXPECT_EQ(chart.FLineSrKagi->Count(), int(chart.Kagis.size()));
  int boxes = 0;
  for (const TPfData& col : chart.PfDatas) boxes += col.Count;
  EXPECT_EQ(chart.FPointSrPF[1]->Count(), boxes);
  EXPECT_EQ(chart.FPointSrPF[2]->Count(), boxes);
  EXPECT_EQ(chart.PfDatas.back().LastPoint, boxes - 1);
  ASSERT_NE(chart.FHBarSrKaDk, nullptr);
  EXPECT_EQ(chart.FHBarSrKaDk->Count(), 40);
  EXPECT_EQ(chart.FHBarSrKaDkK->Count(), 40);
  // Every priced displayed bar after the first falls into one band.
  double total = 0;
  for (const TChartSeries* s : {chart.FHBarSrKaDkK, static_cast<TChartSeries*>(chart.FHBarSrKaDk), chart.FHBarSrKaDkU})
    for (int j = 0; j < s->Count(); ++j) total += s->XValues[j];
  double volume = 0;
  for (int i = std::max(chart.SIndex, 1); i <= chart.EIndex; ++i)
    if (chart.Datas[size_t(i)].Ed > 0 && chart.Datas[size_t(i - 1)].Ed > 0)
      volume += Currency::FromFloat(chart.Datas[size_t(i)].Dk.ToLongDouble() * chart.DkScale).ToDouble();
  EXPECT_DOUBLE_EQ(total, volume);
}

TEST_F(BoxChartPoints, EmptyingTheChartEmptiesTheRecords) {
  TSideChart c;
  c.SinNes.resize(2);
  c.Kagis = c.Renkos = c.PfDatas = {Rec(90, 100)};
  c.PtCans.resize(3);
  c.Sedais.resize(2);
  c.PtCanHiIdx = c.SedaiLoIdx = 1;
  c.PtKDkTbl[0][0].Vol[0] = Currency(5);
  c.PriceBands.Reset(5, Currency(100), Currency(200));
  c.ClearChart();
  EXPECT_TRUE(c.SinNes.empty() && c.Kagis.empty() && c.Renkos.empty() && c.PfDatas.empty());
  EXPECT_TRUE(c.PtCans.empty() && c.Sedais.empty());
  EXPECT_EQ(c.PtCanHiIdx, -1);
  EXPECT_EQ(c.SedaiLoIdx, -1);
  EXPECT_EQ(c.PtKDkTbl[0][0].Vol[0], Currency());
  EXPECT_EQ(c.PriceBands.Count(), 0);
}

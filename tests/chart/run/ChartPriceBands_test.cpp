// The price-band volume of a display: the series fill collects every bar
// of its pass into the bands of the displayed weighted-price range, and the
// band step adds one horizontal bar per band and total.

#include <vector>

#include "ChartFixture.h"
#include "indicators/bands/Pivots.h"
#include "platform/chart/ChartSeries.h"

namespace {

class TBandChart : public TChartA {
 public:
  TBandChart() : TChartA(false) { Loaded(); }
  using TChartA::PhaseBandVolume;
  using TChartA::PhaseRangeStats;
  // Bars with one price each (open = high = low = close) and volume.
  void Bars(std::initializer_list<std::pair<double, double>> APriceVol) {
    Datas.clear();
    for (const auto& [price, vol] : APriceVol) {
      TData b;
      b.Dt = 45000 + int(Datas.size());
      b.St = b.Hi = b.Lo = b.Ed = Currency(price);
      b.Dk = Currency(vol);
      Datas.push_back(b);
    }
    FCdsHigh = EIndex = int(Datas.size()) - 1;
    SIndex = 0;
    HasDk = true;
    GetItemSets().ChtIndexs.Include(chiKaDk);
  }
  // The run's steps from the range statistics to the band bars; the range
  // of weighted prices is what the per-bar pass would have found.
  void Run(double ALo, double AHi) {
    PhaseRangeStats();
    TPivotsState& range = IndicatorContext().Pass.State<TPivotsState>();
    range.WtPriceLo = Currency(ALo);
    range.WtPriceHi = Currency(AHi);
    FillSeries();
    PhaseBandVolume();
  }
};

std::vector<double> Xs(const TChartSeries* s) { return s->XValues.Values; }
std::vector<double> Ys(const TChartSeries* s) { return s->YValues.Values; }

class ChartPriceBands : public ChartTest {};

}  // namespace

TEST_F(ChartPriceBands, BarsPerBandAndTotal) {
  TBandChart c;
  c.Bars({{1000, 10}, {1010, 20}, {1005, 40}, {1100, 80}, {1090, 160}});
  TChartParam& p = c.GetParam();
  p.KaDk1 = 10;
  p.KaDkD = 2;
  c.FHBarSrKaDkK = c.AddSeries<THorizBarSeries>();
  c.FHBarSrKaDk = c.AddSeries<THorizBarSeries>();
  c.FHBarSrKaDkU = c.AddSeries<THorizBarSeries>();
  c.Run(1000, 1100);
  ASSERT_EQ(c.FHBarSrKaDk->Count(), 10) << "zero totals are drawn too";
  EXPECT_EQ(Ys(c.FHBarSrKaDk)[0], 1005) << "at the band's middle";
  EXPECT_EQ(Ys(c.FHBarSrKaDk)[9], 1095);
  // Bar 0 has no previous price; 1,010 rises into band 1; 1,005 falls into
  // band 0; 1,100 rises into the top band, 1,090 falls into it.
  EXPECT_EQ(Xs(c.FHBarSrKaDkK), std::vector<double>({0, 20, 0, 0, 0, 0, 0, 0, 0, 80}));
  EXPECT_EQ(Xs(c.FHBarSrKaDkU), std::vector<double>({40, 0, 0, 0, 0, 0, 0, 0, 0, 160}));
  EXPECT_EQ(Xs(c.FHBarSrKaDk), std::vector<double>(10, 0.0));

  // Without the item nothing is collected or drawn.
  for (TChartSeries* s : {c.FHBarSrKaDkK, static_cast<TChartSeries*>(c.FHBarSrKaDk), c.FHBarSrKaDkU}) s->Clear();
  c.GetItemSets().ChtIndexs.Exclude(chiKaDk);
  c.Run(1000, 1100);
  EXPECT_EQ(c.FHBarSrKaDk->Count(), 0);
  EXPECT_EQ(c.PriceBands.Count(), 0);
}

TEST_F(ChartPriceBands, OneColourAndCountsTheTotalsCannotHold) {
  TBandChart c;
  c.Bars({{1000, 10}, {1100, 30}});
  TChartParam& p = c.GetParam();
  p.KaDkD = 0;
  p.KaDk1 = 2;
  c.FHBarSrKaDk = c.AddSeries<THorizBarSeries>();
  c.Run(1000, 1100);
  const double k = c.DkScale;  // the volumes in the chart's unit
  EXPECT_EQ(Xs(c.FHBarSrKaDk), std::vector<double>({10 * k, 30 * k}));
  EXPECT_EQ(Ys(c.FHBarSrKaDk), std::vector<double>({1025, 1075}));
  c.FHBarSrKaDk->Clear();
  p.KaDk1 = PriceBandMax + 1;
  c.Run(1000, 1100);
  EXPECT_EQ(c.FHBarSrKaDk->Count(), 0);
}

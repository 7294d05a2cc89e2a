// The logarithmic time axis: the displayed bars move left along a
// logarithm of the chosen base, the first displayed bar and the first bar
// after the last priced one stay, the series on the time axis follow their
// bars, and the axis stays linear without a future bar.

#include <algorithm>
#include <cmath>
#include <vector>

#include "ChartFixture.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "platform/chart/ChartSeries.h"

namespace {

class TLogChart : public TChartA {
 public:
  TLogChart() : TChartA(false) { Loaded(); }
  using TChartA::PhaseLogTimeAxis;
  using TChartA::PhaseRangeStats;
  // APriced priced bars and AFuture bars after them, all displayed, filled.
  void Run(int APriced, int AFuture) {
    Datas.assign(size_t(APriced + AFuture), TData{});
    for (int i = 0; i < int(Datas.size()); ++i) {
      TData& b = Datas[size_t(i)];
      b.Dt = 45000 + i;
      if (i >= APriced) continue;
      b.St = b.Lo = Currency(100);
      b.Ed = b.Hi = Currency(101);
      b.Dk = Currency(1000);
    }
    FCdsHigh = APriced - 1;
    SIndex = 0;
    EIndex = int(Datas.size()) - 1;
    HasDk = true;
    GetItemSets().ChtIndexs.Include(chiDeki);
    PhaseRangeStats();
    FillSeries();
  }
};

// The share of the span left of point J of N with base B, as the public
// definition of the axis gives it (four-decimal steps as the chart takes them).
double Expected(int J, int N, double B) {
  const double r = std::round(10000.0 * J / N) / 10000;
  const double lt = std::round(10000 * std::log10(10 - (10 - B) * r)) / 10000;
  const double f = std::round(10000 * (lt - std::log10(B)) / (1 - std::log10(B))) / 10000;
  return 1 - f;
}

class LogTimeAxis : public ChartTest {
 protected:
  void TearDown() override {
    StyleInis[chtDay].LogarX = 0;
    ChartTest::TearDown();
  }
};

}  // namespace

TEST_F(LogTimeAxis, BarsMoveAlongTheLogarithmOfTheirBase) {
  struct {
    const char* Name;
    int Kind;
    double Base, Halfway;
  } cases[] = {{"kind 1, base 5", 1, 5, 0.415}, {"kind 2, base 3", 2, 3, 0.0}, {"kind 3, base 1", 3, 1, 0.26}};
  for (const auto& k : cases) {
    TLogChart c;
    c.Run(100, 5);
    StyleInis[chtDay].LogarX = k.Kind;
    THorizBarSeries* side = c.AddSeries<THorizBarSeries>();
    side->AddXY(50, 1);
    c.PhaseLogTimeAxis();
    const TArrowSeries* a = c.FArrowKabuka;
    ASSERT_EQ(a->Count(), 105) << k.Name;
    EXPECT_EQ(a->XValues[0], 0) << k.Name << ": the first displayed bar stays";
    EXPECT_EQ(a->XValues[100], 100) << k.Name << ": the first future bar stays";
    EXPECT_EQ(a->XValues[104], 104) << k.Name;
    for (int j : {1, 25, 50, 99}) {
      EXPECT_NEAR(a->XValues[j], 100 * Expected(j, 100, k.Base), 1e-9) << k.Name << " " << j;
      EXPECT_EQ(a->EndXValues[j], a->XValues[j]) << k.Name << " " << j;
      EXPECT_LT(a->XValues[j], j) << k.Name << ": older bars move left";
    }
    if (k.Halfway > 0) EXPECT_NEAR(a->XValues[50] / 100, k.Halfway, 0.001) << k.Name;
    // The volume bars follow their bars and fill their room; the side chart
    // off the time axis keeps its place.
    const TBarSeries* vol = c.FBarSrDeki;
    ASSERT_NE(vol, nullptr);
    EXPECT_NE(std::find(vol->XValues.Values.begin(), vol->XValues.Values.end(), a->XValues[50]),
              vol->XValues.Values.end())
        << k.Name;
    EXPECT_EQ(vol->BarWidthPercent, 100) << k.Name;
    EXPECT_EQ(side->XValues[0], 50) << k.Name;
  }
}

TEST_F(LogTimeAxis, LinearWithoutAFutureBarTheLogKindOrOnVolumeWidths) {
  struct {
    const char* Name;
    int Future, Kind;
    bool Arms;
  } const cases[] = {
      {"no future bar", 0, 1, false}, {"the standard axis", 5, 0, false}, {"bars as wide as their volume", 5, 1, true}};
  for (const auto& k : cases) {
    TLogChart c;
    if (k.Arms) c.GetItemSets().ChtIndexs.Include(chiArms);
    c.Run(100, k.Future);
    StyleInis[chtDay].LogarX = k.Kind;
    const std::vector<double> before = c.FArrowKabuka->XValues.Values;
    const int width = c.FBarSrDeki->BarWidthPercent;
    c.PhaseLogTimeAxis();
    EXPECT_EQ(c.FArrowKabuka->XValues.Values, before) << k.Name;
    EXPECT_EQ(c.FBarSrDeki->BarWidthPercent, width) << k.Name;
  }
}

// The signal marks of the per-bar loop on the fixture chart: the SimDtn
// gate, the stacks under the low (exit first, then the count 8 price units
// lower, 8 px apart; 9999 one mark in the ys style), the simulation pane's
// marks 2 px apart when entry and exit meet, and the indicator-pane table:
// every row's kinds pair up, marks sit at their level, kinds without a row
// draw nothing.

#include "chartpaint/marks/SignalMarks.h"

#include <set>

#include "PaintFixture.h"
#include "components/ShadedDrawing.h"
#include "platform/chart/ChartSeries.h"

namespace {

class SignalMarksTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
  }
  int X(int ABar) const { return Chart.GetXPos(ABar - Chart.SIndex); }
  int Y(double APrice) const { return Chart.GetYPos(APrice); }
  // A buy mark's body 4 rows under its apex at row AApex.
  TColor BuyBody(int AX, int AApex) const { return At(AX, AApex + 4); }

  std::unique_ptr<TChartPainting> Painting;
};

TEST_F(SignalMarksTest, StacksUnderTheLowAndTheSimDtnGate) {
  TData& b = Chart.Datas[20];  // low 117
  b.S().SimBuyCnt = 2;
  const TColor buy = LinePens[240].Color;
  const struct {
    const char* Name;
    int Dtn, Side;
    bool Stack;
  } cases[] = {
      {"always", 0, 0, true},
      {"only entries and exits, none here", 1, 0, false},
      {"only entries and exits, an entry", 1, 1, true},
      {"never", 2, 1, false},
  };
  for (const auto& c : cases) {
    Chart.GetParam().SimDtn = c.Dtn;
    b.S().SimSide = c.Side;
    Paint();
    const int apex = Y(117) + 3;
    EXPECT_EQ(BuyBody(X(20), apex) == buy, c.Stack) << c.Name;
    EXPECT_EQ(BuyBody(X(20), apex + 8) == buy, c.Stack) << c.Name << ": the second mark 8 px lower";
  }
}

TEST_F(SignalMarksTest, ExitFirstThenTheCountEightPriceUnitsLower) {
  TData& b = Chart.Datas[20];
  Choose(smKt1k);
  b.S().SimFlags[smKt1k] = true;
  b.S().SimBuyCnt = 2;
  Paint();
  EXPECT_EQ(BuyBody(X(20), Y(117) + 3), TColor(clLime)) << "the exit mark under the low";
  EXPECT_EQ(BuyBody(X(20), Y(109) + 3), LinePens[240].Color);
  EXPECT_EQ(BuyBody(X(20), Y(109) + 11), LinePens[240].Color);
  // 9999: a single mark in the ys style.
  b.S().SimFlags[smKt1k] = false;
  b.S().SimBuyCnt = 9999;
  Paint();
  EXPECT_EQ(At(X(20), Y(117) + 3), LinePens[242].Color) << "the ys pen at the apex";
  EXPECT_NE(At(X(20), Y(117) + 11), LinePens[242].Color) << "one mark only";
}

TEST_F(SignalMarksTest, SimulationPaneEntryAndExitSideBySide) {
  Show(chiSim);
  TChartAxis* pane = Chart.AddCustomAxis();
  pane->StartPosition = 62;
  pane->EndPosition = 80;
  Chart.FAxis(chiSim) = pane;
  Chart.UpdateLayout();
  TData& b = Chart.Datas[20];
  Choose(smKt1k);
  b.S().SimFlags[smKt1k] = true;
  b.S().SimSide = 1;
  Paint();
  const int apex = std::max(pane->IStartPos(), pane->IEndPos()) - 7;
  EXPECT_EQ(At(X(20) - 2, apex + 4), TColor(clLime)) << "the exit 2 px left";
  EXPECT_EQ(At(X(20) + 2, apex + 4), LinePens[240].Color) << "the entry 2 px right";
}

TEST_F(SignalMarksTest, PaneMarkTablePairsEveryKindOnce) {
  std::set<int> kinds;
  for (const TPaneMarkRow& r : PaneMarkRows()) {
    EXPECT_GE(int(r.Buy), 2);
    EXPECT_LT(int(r.Buy), int(smYsmk)) << "rows are keyed by their buy kind";
    EXPECT_TRUE(kinds.insert(r.Buy).second) << "one row per kind: " << int(r.Buy);
    EXPECT_EQ(FindPaneMarkRow(TSimItem(r.Buy + SimPairOffset)), &r);
    EXPECT_NE(r.Pane, chiNone);
  }
  for (TSimItem none : {smIc1k, smScalk, smPa1k, smKt1k, smDv1k, smFrc1u})
    EXPECT_EQ(FindPaneMarkRow(none), nullptr) << int(none);
}

TEST_F(SignalMarksTest, PaneMarksSitAtTheirLevel) {
  // The RSI pane over the volume pane's place, 0..100.
  Show(chiRSI1);
  Show(chiAvZB);
  Show(chiSRoc1);
  Chart.GetParam().AveZ3 = 5;
  TChartAxis* pane = Chart.FAxisDeki;
  const auto line = [&](TSeriesArray& AArr, int AK) {
    auto* s = Chart.AddSeries<TFastLineSeries>();
    s->SetCustomVertAxis(pane);
    AArr[size_t(AK)] = s;
    return s;
  };
  TChartSeries* rsi = line(Chart.FLineSrRSI, 1);
  TChartSeries* sroc = line(Chart.FLineSrSRoc, 1);
  auto* avz = Chart.AddSeries<TFastLineSeries>();
  avz->SetCustomVertAxis(pane);
  Chart.FLineSrAvZB = avz;
  const struct {
    const char* Name;
    TSimItem Sim;
    int Bar;
    const TChartSeries* Series;
    double Level;
    bool Buy;
    bool Faint;  // a kind whose marks are dimmed
  } cases[] = {
      {"RSI buy under its value, dimmed", smRs1k, 15, rsi, 30, true, true},
      {"perfect order 5 sits at level 3", smAvZu, 17, avz, 3, false, false},
      {"second S-ROC sell on the second line", smSR2u, 19, sroc, 70, false, false},
      {"second S-ROC buy on the first line", smSR2k, 21, sroc, 40, true, false},
  };
  for (TData& b : Chart.Datas) {
    b.X().RSI1 = Currency(30);
    b.X().AvZB = 5;
    b.X().SRoc1 = Currency(40);
    b.X().SRocLine2 = Currency(70);
  }
  for (const auto& c : cases) Chart.Datas[size_t(c.Bar)].S().SimFlags[c.Sim] = true;
  Chart.Datas[23].S().SimFlags[smIc1k] = true;  // no row: nothing, no failure
  Paint();
  for (const auto& c : cases) {
    const int y = c.Series->CalcYPosValue(c.Level) + (c.Buy ? 3 : -3);
    // Not chosen: a hollow mark, its outline in the side's pen.
    TColor pen = LinePens[c.Buy ? 240 : 241].Color;
    if (c.Faint) pen = QColorToColor(DarkenColor(ColorToQColor(pen), 192));
    EXPECT_EQ(At(X(c.Bar), y), pen) << c.Name;
  }
  EXPECT_EQ(LogCount(QStringLiteral("TChartA.MyDraw")), 0);
}

}  // namespace

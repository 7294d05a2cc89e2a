// Level lines on the fixture chart: the labelled price line, the division
// and Fibonacci levels of a drawn object, the pivot table's arithmetic and
// the market-capitalisation labels, and the work line kept by the
// automatic levels.

#include <algorithm>

#include "PaintFixture.h"

namespace {

class LevelLinesTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Painting->TextLog = &Texts;
  }
  QStringList Names() const {
    QStringList n;
    for (const TPaintText& t : Texts) n << t.Text.section(QLatin1Char(' '), 0, 0);
    return n;
  }
  void BeginCanvas() { Chart.Canvas().Begin(&Image); }
  void EndCanvas() { Chart.Canvas().End(); }

  std::unique_ptr<TChartPainting> Painting;
  std::vector<TPaintText> Texts;
};

TEST_F(LevelLinesTest, APriceLineDrawsOnlyStrictlyInsideThePricePane) {
  BeginCanvas();
  Chart.SetLinePen(251);
  struct TCase {
    const char* Name;
    double Value;
    bool Drawn;
  } cases[] = {
      {"inside", 120, true}, {"above the axis", 160, false}, {"below the axis", 45, false}, {"zero", 0, false}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    Texts.clear();
    EXPECT_EQ(Painting->DrawPriceLine(QStringLiteral("注"), QStringLiteral("High"), 0, 0, true, Currency(k.Value)),
              k.Drawn);
    EXPECT_EQ(Texts.size(), k.Drawn ? 2u : 0u);
  }
  // A clear pen draws nothing.
  Chart.Canvas().Pen.Style = psClear;
  EXPECT_FALSE(Painting->DrawPriceLine({}, QStringLiteral("High"), 0, 0, true, Currency(120)));
  EndCanvas();
}

TEST_F(LevelLinesTest, DivisionAndFibonacciObjectsDrawTheirCaptionedLevels) {
  BeginCanvas();
  TTrLine l;
  l.Style = 5;
  l.Style_ = 1;  // quarters
  l.Color = 4;
  l.Width = 1;
  l.StDt = Chart.Datas[12].Dt;
  l.EdDt = Chart.Datas[20].Dt;
  l.StVal = Currency(80);
  l.EdVal = Currency(120);
  Painting->DrawFiboLevels(l, 0, 0, true);
  EXPECT_EQ(Names(), QStringList({"<High", "<3/4", "<2/4", "<1/4", "<Low"}));
  // A Fibonacci object: levels with an empty caption are left out.
  TChartParam& p = Chart.GetParam();
  p.Fibo.fill(Currency());
  p.FiboS.fill(QString());
  p.Fibo[size_t(FiboLevel(0))] = Currency(0);
  p.Fibo[size_t(FiboLevel(1))] = Currency(50);
  p.Fibo[size_t(FiboLevel(2))] = Currency(100);
  p.FiboS[size_t(FiboLevel(1))] = QStringLiteral("50%");
  p.FiboS[size_t(FiboLevel(2))] = QStringLiteral("100%");
  l.Style_ = 5;
  Texts.clear();
  Painting->DrawFiboLevels(l, 0, 0, true);
  EXPECT_EQ(Names(), QStringList({"<50%", "<100%"}));
  EndCanvas();
}

TEST_F(LevelLinesTest, ThePivotTableDrawsItsLevelsInsideThePricePane) {
  Chart.GetParam().PtCanD = 7;
  TPtCan pc;
  pc.Hi = Currency(124);
  pc.Lo = Currency(100);
  pc.Ed = Currency(118);  // P 114, R1 128, R2 138, HBOP 152 (above the pane)
  Chart.PtCans = {TPtCan{}, pc};
  Chart.PtCanCursor = 1;
  BeginCanvas();
  Painting->DrawPivotTable();
  EXPECT_EQ(Names(), QStringList({"<R2-HB", "<R2", "<R1-R2", "<R1", "<Pi-R1", "<Pivot", "<LBOP", "<S2-LB", "<S2",
                                  "<S1-S2", "<S1", "<Pi-S1"}));
  ASSERT_EQ(Texts.size(), 12u);
  // The in-between levels lie halfway between their neighbours.
  const auto y = [&](const char* AName) {
    for (const TPaintText& t : Texts)
      if (t.Text.startsWith(QLatin1Char('<') + QLatin1String(AName) + QLatin1Char(' '))) return t.At.y();
    return -1;
  };
  EXPECT_NEAR(y("R1-R2"), (y("R1") + y("R2")) / 2, 1);
  EXPECT_NEAR(y("Pi-S1"), (y("Pivot") + y("S1")) / 2, 1);
  // A parent bar whose pivot is not positive draws nothing.
  Texts.clear();
  Chart.PtCans[1] = TPtCan{};
  Painting->DrawPivotTable();
  EXPECT_TRUE(Texts.empty());
  EndCanvas();
}

TEST_F(LevelLinesTest, MarketCapLabelsNameTheCapAndThePrice) {
  Show(chiJika);
  Chart.Jikas = {{Currency(5000), Currency(110)}, {Currency(9000), Currency(170)}};
  Chart.JikaUnit = QStringLiteral("億");
  BeginCanvas();
  Painting->DrawJikaLevels();
  Chart.JikaFrac = true;
  Chart.JikaUnit = QStringLiteral("兆");
  Chart.Jikas = {{Currency(1.25), Currency(120)}};
  Painting->DrawJikaLevels();
  EndCanvas();
  QStringList all;
  for (const TPaintText& t : Texts) all << t.Text;
  // The level above the pane draws nothing.
  EXPECT_EQ(all, QStringList({" 5,000億(110)", " 1.25兆(120)"}));
}

TEST_F(LevelLinesTest, AutomaticLevelsLeaveTheWorkLineAsItWas) {
  Show({chiFibo, chiGann});
  Chart.WorkLine.Style = 3;
  Chart.WorkLine.Txt = QStringLiteral("描画中");
  Chart.WorkLine.StVal = Currency(111);
  Paint();
  EXPECT_EQ(Chart.WorkLine.Style, 3);
  EXPECT_EQ(Chart.WorkLine.Txt, QStringLiteral("描画中"));
  EXPECT_EQ(Chart.WorkLine.StVal, Currency(111));
}

}  // namespace

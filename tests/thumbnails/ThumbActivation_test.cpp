// Series activation of the thumbnail indicator pass: each item's series with
// its line pen and the condition that makes it active.

#include <set>

#include "ThumbFixture.h"
#include "datastore/chartshared/ChartPens.h"
#include "thumbnails/ThumbSeriesTables.h"

namespace {

// Runs the indicator pass on a three-row chart and looks at which series it switches on and in
// which colour. The fixture gives each pen its own colour, so a series colour reveals the pen that
// was applied. A test selects items, sets their periods, calls CalcIndexs and compares the series
// with a list of expected pens and active states. Rows start without volume, so a test that needs
// it adds it and runs the pass again. The last test walks the activation table itself instead of
// the results.
class ThumbActivationTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    // A colour of its own for every pen, so the colour tells the pen.
    for (int i = 0; i < LinePenCount; ++i) LinePens[size_t(i)] = {psSolid, 1, TColor(0x010000 + i)};
    C.Loaded();
    Param().ComboIndex = -1;
    Param().ComboVal = 3;
    C.FDatas.assign(3, TDataRowB{});
    for (int i = 0; i < 3; ++i) {
      TDataRowB& r = C.FDatas[size_t(i)];
      r.St = r.Hi = r.Lo = r.Ed = Currency(100 + i);
    }
    // The index of the last row has to agree with the three rows assigned above.
    C.FLastIndex = 2;
  }
  static TColor Pen(int id) { return TColor(0x010000 + id); }
  void WithVolume() {
    for (TDataRowB& r : C.FDatas) r.Dk = Currency(10);
  }
  TChartB C;
};

struct TCase {
  const char* Name;
  TChartSeries* Series;
  // Zero is a real pen number, so only a negative value can mean that no pen is applied.
  int Pen;  // -1: the series keeps its colour
  bool Active;
};

// The second argument is the colour the series had before the pass. It matters only for cases with
// a negative pen, so callers without such cases pass 0.
void Check(const std::vector<TCase>& cases, TColor untouched) {
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Series->Active, c.Active) << c.Name;
    EXPECT_EQ(c.Series->SeriesColor, c.Pen < 0 ? untouched : TColor(0x010000 + c.Pen)) << c.Name;
  }
}

TEST_F(ThumbActivationTest, APeriodOfZeroLeavesTheLineInactiveWithItsPen) {
  Item(chiAv1);
  Item(chiAv2);
  // A period of 0 switches the line off, while 1 is already enough to draw it. The first line
  // still receives pen 5, but no points.
  Param().Ave1 = 0;
  Param().Ave2 = 1;
  Param().Av1Md = Param().Av2Md = 1;
  C.CalcIndexs();
  Check({{"Av1Off", C.FSrLinesA[0], 5, false}, {"Av2On", C.FSrLinesA[1], 12, true}}, 0);
  EXPECT_EQ(C.FSrLinesA[0]->Count(), 0);
  EXPECT_GT(C.FSrLinesA[1]->Count(), 0);
  EXPECT_TRUE(C.FSrKabu->Active);
  EXPECT_TRUE(C.FSrDk->Active);
}

TEST_F(ThumbActivationTest, TheSlowStochasticsDecideTheSharedPens) {
  Item(chiSto1);
  C.CalcIndexs();
  Check({{"FastK", C.FSrItems[75], 71, true}, {"FastD", C.FSrItems[76], 72, true}}, 0);
  // Both items draw on series 75 and 76. After this second pass on the same chart, the pens move
  // from 71 and 72 to 72 and 73.
  Item(chiSto2);
  C.CalcIndexs();
  Check({{"SlowD", C.FSrItems[75], 72, true}, {"SlowSD", C.FSrItems[76], 73, true}}, 0);
}

TEST_F(ThumbActivationTest, ItemByItem) {
  const TColor untouched = TColor(0x123456);
  // Every series gets a marker colour first. One that still has it afterwards was given no pen,
  // which a default colour could not show.
  for (int i = 0; i < C.SeriesCount(); ++i) C.Series(i)->SeriesColor = untouched;
  for (TChtItem item :
       {chiGMMA, chiAvK, chiIchi, chiObv2, chiVo, chiExCdK, chiAvZB, chiMACD, chiDeki, chiKaDk, chiAv3HL, chiEld})
    Item(item);
  // The first six periods belong to the short group and the last six to the long one. Each group
  // has a zero, at positions 3 and 11, to show that a single line can be off while its neighbours
  // stay on.
  Param().Gmma = {3, 5, 8, 0, 12, 15, 30, 35, 40, 45, 50, 0};
  Param().AveK1 = 5;
  Param().AveK2 = 0;
  Param().Ave3 = 0;
  Param().Obv2 = 0;
  Param().Obv3 = 25;
  Param().Vol2 = 5;
  C.CalcIndexs();  // no volume
  // Pen and active state are checked apart because an inactive series usually still gets its pen
  // here. The exceptions are the cases with -1, such as the first average of chiObv2, whose period
  // is 0.
  Check(
      {
          {"GmmaShortOn", C.FSrItems[0], 249, true},
          {"GmmaShortPeriodZero", C.FSrItems[3], 249, false},
          {"GmmaLong", C.FSrItems[6], 250, true},
          {"GmmaLongPeriodZero", C.FSrItems[11], 250, false},
          {"ShiftedFirst", C.FSrLinesA[12], 197, true},
          {"ShiftedSecondPeriodZero", C.FSrLinesA[13], 198, false},
          {"IchimokuFirstPenIsZero", C.FSrItems[19], 0, true},
          {"IchimokuLagging", C.FSrItems[23], 4, true},
          {"ObvWithoutVolume", C.FSrItems[101], 152, false},
          {"ObvFirstAverageOff", C.FSrItems[102], -1, false},
          {"ObvSecondAverageWithoutVolume", C.FSrItems[103], 165, false},
          {"VolumeRatioWithoutVolume", C.FSrItems[104], 79, false},
          {"ComparisonBarsNeedTheComparison", C.FSrBars[0], -1, false},
          {"OrderWithoutThirdPeriod", C.FSrPos, 390, false},
          {"HighLowWithoutPeriod", C.FSrLinesA[8], 135, false},
          {"MacdLine", C.FSrItems[58], 63, true},
          {"MacdHistogramUp", C.FSrBars[2], 110, true},
          {"ElderBear", C.FSrBars[5], 209, true},
          {"BandVolumeWithoutVolume", C.FSrKaDk2, 372, false},
          {"MarginSellWithoutVolume", C.FSrItems[118], 80, false},
      },
      untouched);
  // Nothing but the volume changes before the second pass, so series 101 and 103, inactive above,
  // turn active because of it alone.
  WithVolume();
  C.CalcIndexs();
  Check(
      {
          {"ObvWithVolume", C.FSrItems[101], 152, true},
          {"ObvSecondAverage", C.FSrItems[103], 165, true},
          {"VolumeRatioSecond", C.FSrItems[105], 130, true},
          {"BandVolumeNeutral", C.FSrKaDk1, 109, true},
          {"MarginBuy", C.FSrItems[119], 81, true},
      },
      untouched);
}

TEST_F(ThumbActivationTest, AxesAndFormatsOfTheItemsThatNeedThem) {
  // Hidden beforehand, so the visible axis below must be the work of the pass.
  C.FAxHg->Visible = false;
  Item(chiHg);
  Item(chiAtr);
  Param().AtrD = 1;
  C.CalcIndexs();
  EXPECT_TRUE(C.FAxHg->Visible);
  EXPECT_EQ(C.FAxAtr->AxisValuesFormat, QStringLiteral("0 %"));
  EXPECT_TRUE(C.FSrItems[116]->Active);
}

TEST_F(ThumbActivationTest, ABarSeriesWithAClearPenStaysInactive) {
  // Pen 110 belongs to bar series 2, as the histogram case above shows, so series 3 must stay
  // active. SetUp assigns every pen again, so the clear style does not reach the next test of this
  // fixture.
  LinePens[110].Style = psClear;
  Item(chiMACD);
  C.CalcIndexs();
  EXPECT_FALSE(C.FSrBars[2]->Active);
  EXPECT_TRUE(C.FSrBars[3]->Active);
}

// Later indicators add rows to the table: keep it walkable.
TEST_F(ThumbActivationTest, TheTableIsInItemOrderAndNamesRealSeriesAndPens) {
  int last = -1;
  for (const TThumbActivation& a : ThumbActivations()) {
    // Equal neighbours are allowed, because one item may take several rows of the table.
    EXPECT_GE(int(a.Item), last) << ChtItemToStr(a.Item).toStdString() << " is out of item order";
    last = int(a.Item);
    for (const TThumbSeriesPen& s : a.Series) {
      // A negative pen ends the row's list, and the entries after it are not looked at.
      if (s.Pen < 0) break;
      EXPECT_LT(s.Pen, LinePenCount) << ChtItemToStr(a.Item).toStdString();
      // Each listed series has to resolve to an object on a loaded chart.
      EXPECT_NE(ThumbSeriesOf(C, s.Series), nullptr) << ChtItemToStr(a.Item).toStdString();
    }
  }
}

}  // namespace

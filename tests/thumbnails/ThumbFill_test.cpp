// The series fill of the thumbnail indicator pass: warm-ups, forced zeros,
// the two blocks, the values that are not a plain slot, the price points and
// the volume bars.

#include <vector>

#include "ThumbFixture.h"
#include "datastore/chartshared/ChartPens.h"
#include "thumbnails/ThumbPass.h"
#include "thumbnails/ThumbSeriesTables.h"

namespace {

// Builds price rows by hand, runs FillSeries on a chart and reads back the points that land in its
// series. SetRows lays down plain rows and sets the shown range; a test then overwrites the slots
// it cares about, fills, and compares X values, Y values or colours. Xs and Ys copy a series into
// plain vectors so that a whole line can be compared at once. The chart must have run Loaded
// before the first fill, which SetUp sees to.
class ThumbFillTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    C.Loaded();
  }
  // N rows with close 100 + i and volume 10, all shown.
  void SetRows(int n) {
    // Every row starts again from a default one, so a slot set by an earlier case of the same test
    // cannot show up in the next.
    C.FDatas.assign(size_t(n), TDataRowB{});
    for (int i = 0; i < n; ++i) {
      TDataRowB& r = C.FDatas[size_t(i)];
      r.St = r.Hi = r.Lo = r.Ed = Currency(100 + i);
      r.Dk = Currency(10);
    }
    C.FStartIndex = 0;
    C.FLastIndex = n - 1;
    In.StartIndex = 0;
    In.LastIndex = n - 1;
  }
  static std::vector<double> Xs(const TChartSeries* s) {
    std::vector<double> v;
    for (int i = 0; i < s->Count(); ++i) v.push_back(s->XValues.Value(i));
    return v;
  }
  static std::vector<double> Ys(const TChartSeries* s) {
    std::vector<double> v;
    for (int i = 0; i < s->Count(); ++i) v.push_back(s->YValues.Value(i));
    return v;
  }
  TChartB C;
  TThumbPassIn In;
};

TEST_F(ThumbFillTest, WarmUpBarsTakeNoPoint) {
  SetRows(8);
  In.Param.Ave1 = 3;
  for (TDataRowB& r : C.FDatas) r.Av1 = Currency(50);
  C.FillSeries(In);
  // All eight rows hold an average, so only the warm-up can hold points back: with Ave1 = 3, bars
  // 0 to 3 are skipped and the first point is at 4.
  EXPECT_EQ(Xs(C.FSrLinesA[0]), (std::vector<double>{4, 5, 6, 7})) << "bars 0..Ave1 are the warm-up";
}

TEST_F(ThumbFillTest, AParabolicStopIsNeverDrawnOnBarsUpTo50) {
  SetRows(55);
  for (TDataRowB& r : C.FDatas) r.ParaS = r.ParaL = Currency(90);
  C.FillSeries(In);
  // Indexes 0 to 50 are skipped although their slots are filled, which leaves four of the 55 rows.
  EXPECT_EQ(Xs(C.FSrItems[122]), (std::vector<double>{51, 52, 53, 54}));
  EXPECT_EQ(C.FSrItems[123]->Count(), 4);
}

TEST_F(ThumbFillTest, ZeroIsAGapUnlessTheSeriesIsForced) {
  SetRows(4);
  C.FDatas[2].Av1 = Currency(50);
  C.FDatas[1].MacdHist = Currency(2);
  C.FDatas[2].MacdHist = Currency(-3);
  C.FillSeries(In);
  // Only bar 2 has a value other than zero, so the line gets one point there and no points at 0
  // for its neighbours.
  EXPECT_EQ(Xs(C.FSrLinesA[0]), (std::vector<double>{2}));
  // The histogram splits into a rising and a falling series, both forced;
  // bar 0 is its warm-up (MinX 0).
  EXPECT_EQ(Ys(C.FSrBars[2]), (std::vector<double>{2, 0, 0}));
  // Both series get a point for each of bars 1 to 3: bar 1 (2) counts as 0 here, bar 2 (-3) as 0
  // in the rising one, and bar 3 is 0 in both.
  EXPECT_EQ(Ys(C.FSrBars[3]), (std::vector<double>{0, -3, 0}));
}

TEST_F(ThumbFillTest, ABarWithoutACloseTakesOnlyTheAllBarsBlock) {
  SetRows(4);
  // A zero Currency is how a row says that it has no close; its volume of 10 stays in place.
  C.FDatas[2].Ed = Currency();
  for (TDataRowB& r : C.FDatas) r.Av1 = r.Kama = r.AdMa1 = Currency(50);
  C.FillSeries(In);
  EXPECT_EQ(Xs(C.FSrLinesA[0]), (std::vector<double>{1, 3})) << "block C needs a close";
  EXPECT_EQ(Xs(C.FSrItems[108]), (std::vector<double>{1, 2, 3})) << "block A takes every bar";
  // The price point of a bar without a close sits at the last close, its
  // volume bar at 0 (between the volume's empty margin points).
  EXPECT_EQ(Ys(C.FSrKabu), (std::vector<double>{100, 101, 101, 103}));
  EXPECT_EQ(Ys(C.FSrDk), (std::vector<double>{0, 10, 10, 0, 10, 0}));
}

TEST_F(ThumbFillTest, ValuesThatAreNotAPlainSlot) {
  // Each case fills one slot of the shown bar and names the series and height expected. The
  // deviation is in percent of the average: close 100 against 80 gives 20 / 80 = 25 %. Order codes
  // 5 and 6 are drawn at 3 and 2, while 4 keeps its own height.
  const struct {
    const char* Name;
    void (*Set)(TDataRowB& r, TThumbPassIn& in);
    TThumbSeriesRef Series;
    double Y;
  } cases[] = {
      {"DeviationOfTheClose", [](TDataRowB& r, TThumbPassIn&) { r.Av1 = Currency(80); }, SrLineA(3), 25},
      {"OrderCodeFiveAtThree", [](TDataRowB& r, TThumbPassIn&) { r.AvZ = 5; }, SrPos(), 3},
      {"OrderCodeSixAtTwo", [](TDataRowB& r, TThumbPassIn&) { r.AvZ = 6; }, SrPos(), 2},
      {"OrderCodeFourAsItIs", [](TDataRowB& r, TThumbPassIn&) { r.AvZ = 4; }, SrPos(), 4},
      {"FastStochastics", [](TDataRowB& r, TThumbPassIn&) { r.StoK = Currency(30); }, SrItem(75), 30},
      {"SlowStochasticsFirstLine",
       [](TDataRowB& r, TThumbPassIn& in) {
         // StoK and StoD differ so that the result tells which one was drawn: with chiSto2 on,
         // series 75 takes StoD.
         r.StoK = Currency(30);
         r.StoD = Currency(40);
         in.Items.Include(chiSto2);
       },
       SrItem(75), 40},
      {"ElderBullAboveZeroOnly", [](TDataRowB& r, TThumbPassIn&) { r.EldBull = Currency(-4); }, SrBar(4), 0},
      {"ElderBearBelowZeroOnly", [](TDataRowB& r, TThumbPassIn&) { r.EldBear = Currency(-4); }, SrBar(5), -4},
      {"ChosenCandleWindow",
       [](TDataRowB& r, TThumbPassIn& in) {
         // The choice counts from 1 and the array from 0, so 3 picks CanAv[2].
         in.Param.CanAvS = 3;
         r.CanAv[2].CaDif = Currency(7);
       },
       SrItem(90), 7},
      {"GmmaLongGroup", [](TDataRowB& r, TThumbPassIn&) { r.Gmma[1][4] = Currency(9); }, SrItem(10), 9},
  };
  for (const auto& c : cases) {
    // A fresh input for each case keeps an item or parameter set by one case away from the next.
    TThumbPassIn in;
    SetRows(5);
    C.FStartIndex = 4;  // one shown bar at X 4
    // SetRows gave this bar 104; a close of 100 makes the deviation case come out at exactly 25.
    C.FDatas[4].Ed = Currency(100);
    // The cases share one chart, and some share a series, so old points must go before the count
    // of 1 means anything.
    for (int i = 0; i < C.SeriesCount(); ++i) C.Series(i)->Clear();
    // This has to come after SetRows and the new close, which would otherwise overwrite what the
    // case sets.
    c.Set(C.FDatas[4], in);
    C.FillSeries(in);
    const TChartSeries* s = ThumbSeriesOf(C, c.Series);
    ASSERT_EQ(s->Count(), 1) << c.Name;
    EXPECT_EQ(s->YValues.Value(0), c.Y) << c.Name;
  }
}

TEST_F(ThumbFillTest, CandleWindowsNeedAValidChoice) {
  SetRows(3);
  In.Param.CanAvS = 0;
  for (TDataRowB& r : C.FDatas) r.CanAv[0].CaDif = Currency(5);
  C.FillSeries(In);
  EXPECT_EQ(C.FSrItems[89]->Count(), 0);
  // Counting from 1, this choice would point at CanAv[9]; it draws nothing, just like 0.
  In.Param.CanAvS = 10;
  C.FillSeries(In);
  EXPECT_EQ(C.FSrItems[90]->Count(), 0);
}

TEST_F(ThumbFillTest, VolumeBarColours) {
  // DekiD 1 compares the close with the bar's own open, 2 with the previous close, and 0 uses one
  // pen throughout. The unused price points the other way where it can: CandleRising closes at 110
  // over an open of 100 but under a previous close of 200, so the wrong comparison would give pen
  // 126.
  const struct {
    const char* Name;
    int DekiD;
    double Open, PrevClose, Close;
    int Pen;
  } cases[] = {
      {"CandleRising", 1, 100, 200, 110, 125}, {"CandleFalling", 1, 120, 50, 110, 126},
      {"CandleEven", 1, 110, 50, 110, 108},    {"CloseRising", 2, 200, 100, 110, 125},
      {"CloseFalling", 2, 50, 120, 110, 126},  {"NoPreviousClose", 2, 50, 0, 110, 108},
      {"OneColour", 0, 50, 100, 110, 108},
  };
  // Every pen gets a colour of its own, so the colour read back identifies the pen.
  for (int i = 0; i < LinePenCount; ++i) LinePens[size_t(i)].Color = TColor(0x010000 + i);
  for (const auto& c : cases) {
    SetRows(2);
    // Row 0 is outside the shown range, yet its close still serves as the previous close of bar 1.
    C.FDatas[0].Ed = Currency(c.PrevClose);
    C.FDatas[1].St = Currency(c.Open);
    C.FDatas[1].Ed = Currency(c.Close);
    C.FStartIndex = 1;
    In.Param.DekiD = c.DekiD;
    C.FDkScale = 1000;
    C.FSrDk->Clear();
    C.FillSeries(In);
    // The bar follows the volume's left margin point at X 0.
    ASSERT_GE(C.FSrDk->Count(), 2) << c.Name;
    ASSERT_EQ(C.FSrDk->XValues.Value(1), 1) << c.Name;
    EXPECT_EQ(C.FSrDk->ValueColor(1), TColor(0x010000 + c.Pen)) << c.Name;
    EXPECT_EQ(C.FSrDk->YValues.Value(1), 10000) << c.Name << ": volume x its display factor";
  }
}

TEST_F(ThumbFillTest, MarginMaxAndLastClose) {
  SetRows(3);
  C.FDatas[1].Kz = Currency(70);
  C.FDatas[2].Uz = Currency(40);
  C.FHasDk = true;  // balances count only beside volume
  const TChartB::TThumbFillResult r = C.FillSeries(In);
  // The maximum runs over both balances and all three rows: 70 from Kz beats 40 from Uz.
  EXPECT_EQ(r.MarginMax, Currency(70));
  EXPECT_EQ(r.LastClose, Currency(102));
}

// Later indicators add rows to the table: keep it walkable.
TEST_F(ThumbFillTest, EveryRowNamesARealSeries) {
  for (const TThumbFill& f : ThumbFills()) EXPECT_NE(ThumbSeriesOf(C, f.Series), nullptr);
}

}  // namespace

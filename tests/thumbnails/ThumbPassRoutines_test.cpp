// The row, series and axis routines of the thumbnail indicator pass, and the
// appenders of the reversal charts' point lists.

#include "ThumbFixture.h"
#include "datastore/chartshared/ChartPens.h"

namespace {

// Calls the row, series and axis routines of a chart one at a time and compares each result with a
// value worked out by hand. SetUp gives the chart C five rows whose prices rise by one from row to
// row, so a wrong row or column mostly shows as a different number. C is new for each test, while
// the parameters, chart items and recorded program errors come from the fixture. The last tests
// work on the chart's own series, axes and record lists, which need Loaded to have run.
class ThumbRoutinesTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    C.Loaded();
    // Five rows: open 10 + i, high 20 + i, low 4 + i, close 12 + i.
    C.FDatas.resize(5);
    for (int i = 0; i < 5; ++i) {
      TDataRowB& r = C.FDatas[size_t(i)];
      r.Dt = 100 + i;
      r.St = Currency(10 + i);
      r.Hi = Currency(20 + i);
      r.Lo = Currency(4 + i);
      r.Ed = Currency(12 + i);
      // The same on all rows, so these three columns tell which slot was read but not which row.
      r.Dk = Currency(7);
      r.Macd = Currency(1.5);
      r.CcV = Currency(-3);
    }
    C.FStartIndex = 0;
    C.FLastIndex = 4;
  }
  TChartB C;
};

// Row 4 has open 14, high 24, low 8 and close 16. Median is (24 + 8) / 2 = 16, typical (24 + 8 +
// 16) / 3 = 16, the weighted close (24 + 8 + 32) / 4 = 16, and the four prices give 62 / 4 = 15.5.
TEST_F(ThumbRoutinesTest, AveValueReadsEachSource) {
  const struct {
    const char* Name;
    int AveDsp, Back;
    Currency Value;
  } cases[] = {
      {"Close", 0, 0, Currency(16)},
      {"Open", 1, 0, Currency(14)},
      {"High", 2, 0, Currency(24)},
      {"Low", 3, 0, Currency(8)},
      {"Median", 4, 0, Currency(16)},
      {"Typical", 5, 0, Currency(16)},
      {"WeightedClose", 6, 0, Currency(16)},
      {"FourPrices", 7, 0, Currency(15.5)},
      {"Volume", 10, 0, Currency(7)},
      {"MacdSlot", 20, 0, Currency(1.5)},
      {"CciSignalSlot", 81, 0, Currency(-3)},
      {"BackOneRow", 0, 1, Currency(15)},
      {"RowBeforeTheFirst", 0, 5, Currency()},
  };
  // Back counts rows towards the start: 1 reads row 3, and 5 reaches row -1, which gives zero
  // without a program error.
  for (const auto& c : cases) EXPECT_EQ(C.AveValue(4, c.AveDsp, c.Back), c.Value) << c.Name;
  EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(ThumbRoutinesTest, AnUnknownSourceGivesZeroAndAProgramError) {
  EXPECT_EQ(C.AveValue(4, 8, 0), Currency());
  EXPECT_EQ(Errors, QStringList{"AveValue(, AveDsp= 8 )"});
}

// The window ends at Row - Back and holds N rows. Three closes back from row 4 are 14, 15 and 16,
// mean 15; one row back they are 13, 14 and 15, mean 14. A window that sticks out at either end
// gives zero instead of a mean of fewer rows, and N = 0 must not divide.
TEST_F(ThumbRoutinesTest, AveValueNAveragesOnlyWhenEveryRowExists) {
  const struct {
    const char* Name;
    int N, Row, AveDsp, Back;
    Currency Value;
  } cases[] = {
      {"FirstRowBeforeRowZero", 5, 3, 0, 0, Currency()},
      {"ThreeCloses", 3, 4, 0, 0, Currency(15)},
      {"BackOne", 3, 4, 0, 1, Currency(14)},
      {"AllFiveHighs", 5, 4, 2, 0, Currency(22)},
      {"LastRowBeyondTheRows", 2, 6, 0, 0, Currency()},
      {"NoRows", 0, 4, 0, 0, Currency()},
      {"LowsOfTheFirstThree", 3, 2, 3, 0, Currency(5)},
  };
  for (const auto& c : cases) EXPECT_EQ(C.AveValueN(c.N, c.Row, c.AveDsp, c.Back), c.Value) << c.Name;
}

TEST_F(ThumbRoutinesTest, PricesOfARow) {
  EXPECT_EQ(C.WeightPrice(0), Currency(11.4));  // (300 + 400 + 80 + 360) / 100
  // Row 0 is 10, 20, 4 and 12: 46 / 4.
  EXPECT_EQ(C.AvePrice4(0), Currency(11.5));
  EXPECT_EQ(C.GetSrcPrice(0, 1), Currency(12));
  EXPECT_EQ(C.GetSrcPrice(0, 0), Currency(12));
  EXPECT_EQ(C.GetSrcPrice(1, 0), Currency(13));
  EXPECT_EQ(C.GetSrcPrice(-1, 1), Currency());
  // The results are AveDsp codes as in the table of AveValue: 5 is the typical price, 0 the close.
  EXPECT_EQ(TChartB::SrcToAveDsp(1), 5);
  EXPECT_EQ(TChartB::SrcToAveDsp(3), 0);
  int i = 0;
  // The two numbers add up to the row handed back: 3 + 1 is the last row, 4 + 1 lies past it. The
  // pair of zeros is refused although row 0 exists.
  EXPECT_TRUE(C.IsValidPair(3, 1, i));
  EXPECT_EQ(i, 4);
  EXPECT_FALSE(C.IsValidPair(0, 0, i));
  EXPECT_FALSE(C.IsValidPair(4, 1, i));
  Param().Kagi1 = 3;
  // Kagi1 is a percentage of the price: 3 % of 1234.
  EXPECT_EQ(C.KagiStep(Currency(1234)), Currency(37.02));
}

TEST_F(ThumbRoutinesTest, ClearRowKeepsTheBarUnlessAll) {
  C.ClearRow(2, false);
  EXPECT_EQ(C.FDatas[2].Macd, Currency());
  EXPECT_EQ(C.FDatas[2].Ed, Currency(14));
  EXPECT_EQ(C.FDatas[2].Dt, 102);
  C.ClearRow(3, true);
  EXPECT_EQ(C.FDatas[3].Ed, Currency());
  EXPECT_EQ(C.FDatas[3].Dt, 0);
  // One ring is checked by its contents and the other by its counter.
  C.FRing1[7] = Currency(1);
  C.FRing2Cnt = 9;
  C.ClearRings();
  EXPECT_EQ(C.FRing1[7], Currency());
  EXPECT_EQ(C.FRing2Cnt, 0);
}

// A zero Y counts as no value unless forced. The lowest X itself is still accepted, but force does
// not help a point that lies before it.
TEST_F(ThumbRoutinesTest, AddPtAddsOnlyWhatCounts) {
  const struct {
    const char* Name;
    bool Force;
    int MinX;
    double X, Y;
    int Added;
  } cases[] = {
      {"Value", false, 0, 3, 5, 1},           {"ZeroValue", false, 0, 3, 0, 0},
      {"ZeroValueForced", true, 0, 3, 0, 1},  {"AtTheLowestX", false, 3, 3, 5, 0},
      {"BeforeTheLowestX", true, 3, 2, 5, 0},
  };
  for (const auto& c : cases) {
    TChartSeries* s = C.FSrItems[0];
    s->Clear();
    TChartB::AddPt(s, c.Force, c.MinX, Currency(c.X), Currency(c.Y));
    EXPECT_EQ(s->Count(), c.Added) << c.Name;
  }
  // A null series is ignored, and a series constructed from nullptr stays empty even when forced.
  TChartB::AddPt(nullptr, true, 0, Currency(1), Currency(1));
  TFastLineSeries loose(nullptr);
  TChartB::AddPt(&loose, true, 0, Currency(1), Currency(1));
  EXPECT_EQ(loose.Count(), 0);
}

TEST_F(ThumbRoutinesTest, WidenRangeTakesOnlyPositiveExtremes) {
  TChartSeries* s = C.FSrItems[1];
  s->AddXY(1, 30);
  s->AddXY(2, 5);
  Currency hi(20), lo(10);
  TChartB::WidenRange(s, hi, lo);
  EXPECT_EQ(hi, Currency(30));
  EXPECT_EQ(lo, Currency(5));
  s->Clear();
  // The only point is -4, below the low of 10, yet neither end moves because it is not positive.
  s->AddXY(1, -4);
  hi = Currency(20);
  lo = Currency(10);
  TChartB::WidenRange(s, hi, lo);
  EXPECT_EQ(hi, Currency(20));
  EXPECT_EQ(lo, Currency(10));
}

TEST_F(ThumbRoutinesTest, BarXIsTheRowUnlessTheBarsAreEquivolume) {
  Currency x;
  EXPECT_TRUE(C.GetBarXVal(0, x));
  EXPECT_EQ(x, Currency());
  EXPECT_FALSE(C.GetBarXVal(-1, x));
  // With equivolume bars and volume present, x comes from the drawn bar at index row -
  // FStartIndex: row 2 reads point 0.
  Item(chiArms);
  C.FHasDk = true;
  C.FStartIndex = 2;
  C.FSrKabu->AddArrow(7.5, 1, 7.5, 1);
  EXPECT_TRUE(C.GetBarXVal(2, x));
  EXPECT_EQ(x, Currency(7.5));
  EXPECT_FALSE(C.GetBarXVal(3, x));  // no point for it
}

TEST_F(ThumbRoutinesTest, SetAxisRangeFixesOnlyAVisibleAxis) {
  C.FAxMACD->Visible = false;
  TChartB::SetAxisRange(C.FAxMACD, false, Currency(10), Currency(0));
  EXPECT_TRUE(C.FAxMACD->Automatic);
  C.FAxMACD->Visible = true;
  // With the flag set, a tenth of the span is added at each end: 0 to 10 becomes -1 to 11.
  TChartB::SetAxisRange(C.FAxMACD, true, Currency(10), Currency(0));
  EXPECT_FALSE(C.FAxMACD->Automatic);
  EXPECT_DOUBLE_EQ(C.FAxMACD->Maximum(), 11);
  EXPECT_DOUBLE_EQ(C.FAxMACD->Minimum(), -1);
  TChartB::SetAxisRange(nullptr, true, Currency(1), Currency(0));
}

TEST_F(ThumbRoutinesTest, ApplyPenTakesTheEntryByKind) {
  LinePens[40] = {psDash, 2, clRed};
  LinePens[41] = {psClear, 1, clBlue};
  auto* line = static_cast<TFastLineSeries*>(C.FSrItems[2]);
  TChartB::ApplyPen(line, 40, true);
  EXPECT_TRUE(line->Active);
  EXPECT_EQ(line->SeriesColor, clRed);
  EXPECT_EQ(line->LinePen.Style, psDash);
  EXPECT_EQ(line->LinePen.Width, 2);
  TBarSeries* bars = C.FSrBars[0];
  // A clear pen switches the bars off although the argument is true; the colour is applied all the
  // same.
  TChartB::ApplyPen(bars, 41, true);
  EXPECT_FALSE(bars->Active);
  EXPECT_EQ(bars->SeriesColor, clBlue);
  TChartB::ApplyPen(C.FSrKaDk1, 40, false);
  EXPECT_FALSE(C.FSrKaDk1->Active) << "horizontal bars keep the argument";
  EXPECT_EQ(C.FSrKaDk1->SeriesColor, clRed);
  auto* points = static_cast<TPointSeries*>(C.FSrItems[120]);
  TChartB::ApplyPen(points, 40, false);
  EXPECT_FALSE(points->Active);
  // A point series takes the pen on the outline of its pointer.
  EXPECT_EQ(points->Pointer.Pen.Color, clRed);
  EXPECT_EQ(points->Pointer.Pen.Width, 2);
}

// Each appender returns the index of its new record, which the End routines then take to move that
// record's last row.
TEST_F(ThumbRoutinesTest, AppendersGrowTheirListsAndEndsNeverGoBack) {
  EXPECT_EQ(C.AddRenko(3, 3, Currency(10), Currency(11)), 0);
  EXPECT_EQ(C.AddRenko(4, 4, Currency(11), Currency(12)), 1);
  C.FStartIndex = 2;
  C.EndRenko(1, 2);  // before its start: its start
  EXPECT_EQ(C.FRenkos[1].End, 4);
  C.EndRenko(0, 9);
  EXPECT_EQ(C.FRenkos[0].End, 9);
  C.EndRenko(5, 9);  // no such record
  EXPECT_EQ(C.AddPfData(1, 1, Currency(5), Currency(8), 3, true), 0);
  // Row 0 lies before the first shown row, so the end becomes FStartIndex, 2, although the record
  // was added with end 1.
  C.EndPfData(0, 0);
  EXPECT_EQ(C.FPfDatas[0].End, 2);
  EXPECT_TRUE(C.FPfDatas[0].Up);
  EXPECT_EQ(C.AddKagi(0, 1, Currency(1), Currency(2), Currency(), Currency(2)), 0);
  EXPECT_EQ(C.FKagis[0].ThickAt, Currency(2));
  EXPECT_EQ(C.AddSinNe(2, 0, Currency(5), Currency(6), Currency(4), Currency(7)), 0);
  EXPECT_EQ(C.FSinNes[0].End, 0);  // an end row only when given
  EXPECT_EQ(C.AddSinNe(2, 3, Currency(5), Currency(6), Currency(4), Currency(7)), 1);
  EXPECT_EQ(C.FSinNes[1].End, 3);
  EXPECT_EQ(C.FSinNes[1].BrkHi, Currency(7));
}

}  // namespace

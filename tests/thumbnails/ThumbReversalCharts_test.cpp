// The charts without a time axis of a thumbnail (Kagi, Renko, point and
// figure, inverse watch curve) and the new-price lines.

#include <vector>

#include "ThumbFixture.h"
#include "ThumbPassRun.h"
#include "thumbnails/ThumbReversalCharts.h"

namespace {

// Runs CalcIndexs over rows made from a few closes and compares the records, the drawn points and
// the right axis with values worked out by hand. A test switches on one chart item, sets its
// parameters and calls SetRows before CalcIndexs, which builds the records and fills the series
// from them. The new-price lines need no chart: their test hands a pass over plain rows to the
// routine and reads both the returned records and the slots written to the rows.
class ThumbReversalChartsTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    C.Loaded();
    Param().ComboIndex = -1;
    // Candles are switched off so that each test shows just the chart it turns on.
    Item(chiCandle, false);
  }
  // Rows from closes, every one shown, volume Dk.
  void SetRows(const std::vector<double>& closes, double dk = 5) {
    // Every row is replaced, so a second call in the same test keeps nothing of the first.
    C.FDatas.assign(closes.size(), TDataRowB{});
    for (size_t i = 0; i < closes.size(); ++i) {
      TDataRowB& r = C.FDatas[i];
      r.Dt = 45000 + int(i);
      r.Ed = r.St = Currency(closes[i]);
      r.Hi = Currency(closes[i] + 1);
      r.Lo = Currency(closes[i] - 1);
      r.Dk = Currency(dk);
    }
    C.FLastIndex = int(closes.size()) - 1;
    // The number of rows to show; with all of them shown, record rows and row indices start at 0.
    Param().ComboVal = int(closes.size());
  }
  TChartB C;
};

// 3 % of 110 is 3.3, so 106.81 does not turn the line but 106 does. The rise to 112 passes the
// earlier top of 110 and is marked thick there; the fall to 100 passes the earlier bottom of 104
// and is marked thin. The first fall stops at 104, above the start at 100, and gets no mark.
TEST_F(ThumbReversalChartsTest, KagiGoesOnWithinItsReversalAndMarksThickAndThin) {
  Item(chiKagi);
  Param().Kagi1 = 3;
  // 106.81 is 2.9 % under the high of 110: the line goes on.
  SetRows({100, 110, 106.9, 106.81, 106, 104, 112, 100});
  C.CalcIndexs();
  const struct {
    int Start, End;
    double From, To, ThinAt, ThickAt;
  } want[] = {{0, 3, 100, 110, 0, 0}, {4, 5, 110, 104, 0, 0}, {6, 6, 104, 112, 0, 110}, {7, 7, 112, 100, 104, 0}};
  ASSERT_EQ(C.FKagis.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const TKagiRec& k = C.FKagis[i];
    EXPECT_EQ(k.Start, want[i].Start) << i;
    EXPECT_EQ(k.End, want[i].End) << i;
    EXPECT_EQ(k.From, Currency(want[i].From)) << i;
    EXPECT_EQ(k.To, Currency(want[i].To)) << i;
    EXPECT_EQ(k.ThinAt, Currency(want[i].ThinAt)) << i;
    EXPECT_EQ(k.ThickAt, Currency(want[i].ThickAt)) << i;
  }
  // A null, then the five corners 100, 110, 104, 112 and 100.
  EXPECT_EQ(C.FSrKagi->Count(), 6);
  EXPECT_TRUE(C.FSrKagi->IsNull(0));
  // The axis spans the closes without a margin; the bars themselves reach from 99 to 113.
  EXPECT_DOUBLE_EQ(C.RightAxis()->Minimum(), 100);
  EXPECT_DOUBLE_EQ(C.RightAxis()->Maximum(), 112);
  EXPECT_EQ(C.RightAxis()->StartPosition, 5);
  EXPECT_EQ(C.RightAxis()->EndPosition, 95);
}

// The closes span 10, and a tenth of that is the box. From 104 the close of 102 is two boxes down,
// so a falling brick starts one box back, 103 to 102. The close of 110 then adds eight bricks at
// once, from 102 up, which makes 1 + 3 + 1 + 1 + 8 = 14.
TEST_F(ThumbReversalChartsTest, RenkoTurnsAfterTwoBoxes) {
  Item(chiRenko);
  Param().Renko1 = 10;  // box 1
  SetRows({100, 101, 104, 102, 101, 110});
  C.CalcIndexs();
  ASSERT_EQ(C.FRenkos.size(), 14u);
  const struct {
    size_t At;
    int Start, End;
    double From, To;
  } want[] = {{0, 0, 1, 100, 101}, {3, 2, 2, 103, 104}, {4, 3, 3, 103, 102},
              {5, 4, 4, 102, 101}, {6, 5, 5, 102, 103}, {13, 5, 5, 109, 110}};
  for (const auto& w : want) {
    const TRenkoRec& r = C.FRenkos[w.At];
    EXPECT_EQ(r.Start, w.Start) << w.At;
    EXPECT_EQ(r.End, w.End) << w.At;
    EXPECT_EQ(r.From, Currency(w.From)) << w.At;
    EXPECT_EQ(r.To, Currency(w.To)) << w.At;
  }
  EXPECT_EQ(C.FSrRenko->Count(), 16);
  // 101 is the lowest end of a brick; the 100 where the first one starts is not counted.
  EXPECT_DOUBLE_EQ(C.RightAxis()->Minimum(), 101);
  EXPECT_DOUBLE_EQ(C.RightAxis()->Maximum(), 110);

  // Equal closes make the box zero, which must neither be divided by nor stepped with. The bricks
  // of the first run have to be gone as well.
  SetRows({100, 100, 100});  // no range: no box, no brick
  C.CalcIndexs();
  EXPECT_TRUE(C.FRenkos.empty());
  EXPECT_EQ(C.FSrRenko->Count(), 0);
}

// After 105 the close of 102 is three boxes down and stays in the column, while 101 is four down
// and turns it. The new column starts one box below the top, at 104, and so holds three boxes. The
// close of 104 is again only three boxes away; 110 turns upwards from 102.
TEST_F(ThumbReversalChartsTest, PointAndFigureTurnsAfterFourBoxesOneBoxBeyond) {
  Item(chiPF);
  Param().PandF1 = 3;
  Param().PandF2 = 10;  // box 1, turn 4
  SetRows({100, 101, 105, 102, 101, 104, 110});
  C.CalcIndexs();
  const struct {
    int Start, End;
    double From, To;
    int Count;
    bool Up;
  } want[] = {{0, 3, 100, 105, 5, true}, {4, 5, 104, 101, 3, false}, {6, 6, 102, 110, 8, true}};
  ASSERT_EQ(C.FPfDatas.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const TPfDataB& p = C.FPfDatas[i];
    EXPECT_EQ(p.Start, want[i].Start) << i;
    EXPECT_EQ(p.End, want[i].End) << i;
    EXPECT_EQ(p.From, Currency(want[i].From)) << i;
    EXPECT_EQ(p.To, Currency(want[i].To)) << i;
    EXPECT_EQ(p.Count, want[i].Count) << i;
    EXPECT_EQ(p.Up, want[i].Up) << i;
  }
  TChartSeries *circle = C.FSrItems[124], *cross = C.FSrItems[125];
  // Both series get a point for each of the 5 + 3 + 8 boxes, a null where the other one has the
  // mark, so their indices stay in step. Two more points, one of them the leading null, make 18.
  ASSERT_EQ(cross->Count(), 18);
  ASSERT_EQ(circle->Count(), 18);
  EXPECT_TRUE(cross->IsNull(0));
  EXPECT_DOUBLE_EQ(cross->YValues.Value(1), 100.5);
  EXPECT_DOUBLE_EQ(circle->YValues.Value(6), 103.5);  // after the null at -1 and five nulls of column 0
  EXPECT_DOUBLE_EQ(circle->XValues.Value(6), 1);
  EXPECT_DOUBLE_EQ(C.RightAxis()->Minimum(), 100);
  EXPECT_DOUBLE_EQ(C.RightAxis()->Maximum(), 110);
}

// Y is the mean of two closes, (108 + 110) / 2 = 109 at the end, and X the mean volume. The first
// three rows get no point, so the lowest Y is 105, from row 3.
TEST_F(ThumbReversalChartsTest, InverseWatchNeedsVolume) {
  Item(chiAnWt);
  Param().AnWt1 = 2;
  Param().AnWt2 = 3;
  Param().AnWtD = 0;
  SetRows({100, 102, 104, 106, 108, 110});
  C.CalcIndexs();
  ASSERT_EQ(C.FSrItems[117]->Count(), 3);
  EXPECT_DOUBLE_EQ(C.FSrItems[117]->XValues.Value(2), 5);
  EXPECT_DOUBLE_EQ(C.FSrItems[117]->YValues.Value(2), 109);
  EXPECT_DOUBLE_EQ(C.RightAxis()->Minimum(), 105);

  // A range the closes could not give, which shows that the axis is left alone when there is no
  // volume.
  C.RightAxis()->SetMinMax(1, 2);
  SetRows({100, 102, 104, 106, 108, 110}, 0);
  C.CalcIndexs();
  EXPECT_EQ(C.FSrItems[117]->Count(), 0);
  EXPECT_DOUBLE_EQ(C.RightAxis()->Maximum(), 2);
}

// Each line ends beyond the limit recorded with it: 104 above 103, 99 below 102 and 98 below 99.
// The rows before StartIndex serve as history and get no record of their own.
TEST(ThumbSinNeLines, BreakTheLastThreeLines) {
  TPassRun run(BarsOfCloses({100, 101, 102, 103, 102, 104, 99, 98}));
  run.In.StartIndex = 3;
  run.In.Param.Sinne1 = 3;
  TThumbPass pass(run.Rows, run.In);
  const std::vector<TSinNeRec> recs = ThumbSinNeLines(pass);
  const struct {
    int Start, End;
    double From, To, BrkLo, BrkHi;
  } want[] = {{3, 5, 103, 104, 101, 103}, {6, 6, 103, 99, 102, 104}, {7, 7, 99, 98, 99, 104}};
  ASSERT_EQ(recs.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(recs[i].Start, want[i].Start) << i;
    EXPECT_EQ(recs[i].End, want[i].End) << i;
    EXPECT_EQ(recs[i].From, Currency(want[i].From)) << i;
    EXPECT_EQ(recs[i].To, Currency(want[i].To)) << i;
    EXPECT_EQ(recs[i].BrkLo, Currency(want[i].BrkLo)) << i;
    EXPECT_EQ(recs[i].BrkHi, Currency(want[i].BrkHi)) << i;
  }
  // 102 breaks neither 103 nor 101: the row stays on the line before.
  EXPECT_EQ(run.Rows[4].SinNeTo, Currency(103));
  EXPECT_EQ(run.Rows[4].SinNeHi, Currency(103));
  EXPECT_EQ(run.Rows[7].SinNeLo, Currency(98));
}

}  // namespace

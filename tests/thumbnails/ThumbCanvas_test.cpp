// The canvas, text and test routines of a thumbnail chart that painting and
// the layout call.

#include <QImage>

#include "ThumbFixture.h"
#include "datastore/chartshared/ChartPens.h"

namespace {

// Drives a TChartB directly: after Loaded() a test fills rows, indices or the shared pen and band
// tables by hand, calls a routine and reads back canvas, text or line state. Rows() supplies bars
// but no series points, so tests that need points add them to FSrKabu themselves.
class ThumbCanvasTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    C.Loaded();
  }
  // Row i gets high 110 + i and low 90 + i, so an expected price tells its row: 92 is the low of
  // row 2, 118 the high of row 8. The shown range covers all n rows.
  void Rows(int n) {
    C.FDatas.assign(size_t(n), TDataRowB{});
    for (int i = 0; i < n; ++i) {
      C.FDatas[size_t(i)].Dt = 45000 + i;
      C.FDatas[size_t(i)].Hi = Currency(110 + i);
      C.FDatas[size_t(i)].Lo = Currency(90 + i);
      C.FDatas[size_t(i)].Ed = Currency(100 + i);
    }
    C.FStartIndex = 0;
    C.FLastIndex = n - 1;
  }
  TChartB C;
};

// Id -1 is silently ignored while 98 adds a message; both leave the brush as it was, hence the
// copy taken before the first call.
TEST_F(ThumbCanvasTest, ChartBandOutsideItsIdsDoesNothingOrComplains) {
  ChartBands[5] = {bsDiagCross, clLime};
  const TChartBrush before = C.Canvas().Brush;
  C.SetChartBand(-1);
  EXPECT_EQ(C.Canvas().Brush, before);
  EXPECT_TRUE(Errors.isEmpty());
  C.SetChartBand(98);
  EXPECT_EQ(C.Canvas().Brush, before);
  EXPECT_EQ(Errors, QStringList{"SetChartBand=98"});
  C.SetChartBand(5);
  EXPECT_EQ(C.Canvas().Brush.Color, clLime);
  EXPECT_EQ(C.Canvas().Brush.Style, bsDiagCross);
}

TEST_F(ThumbCanvasTest, LinePenOutsideItsIdsComplains) {
  LinePens[12] = {psDot, 3, clNavy};
  C.SetLinePen(12);
  EXPECT_EQ(C.Canvas().Pen.Color, clNavy);
  EXPECT_EQ(C.Canvas().Pen.Width, 3);
  C.SetLinePen(442);
  EXPECT_EQ(Errors, QStringList{"SetLinePen=442"});
  EXPECT_EQ(C.Canvas().Pen.Width, 3);
}

TEST_F(ThumbCanvasTest, DateTextFollowsTheBarKind) {
  // 545 of the day's 1440 minutes make the fraction for 09:05.
  const TDateTime d = EncodeDate(2025, 3, 7) + (9 * 60 + 5) / 1440.0;
  const struct {
    const char* Name;
    TChartStyle Style;
    bool Wave;
    const char* Text;
  } cases[] = {
      {"Minute", chtFun, false, "09:05"},
      {"Day", chtDay, true, "3/7"},
      {"Week", chtWeek, false, "3/7"},
      {"WeekWithWave", chtWeek, true, "3/7～"},
      {"Month", chtMon, false, "2025/3"},
      {"Other", chtYear, false, "2025/03/07 09:05:00"},
  };
  for (const auto& c : cases) {
    // DateText gets no style argument, so the bar kind has to be set here before the call.
    ThumbStyle = c.Style;
    QString s;
    TChartB::DateText(c.Wave, s, d);
    EXPECT_EQ(s, QString::fromUtf8(c.Text)) << c.Name;
  }
}

TEST_F(ThumbCanvasTest, HasChartDataNeedsRowsAndTheListOfItsKind) {
  EXPECT_FALSE(C.HasChartData());
  Rows(5);
  EXPECT_FALSE(C.HasChartData());  // no bar point yet
  C.FSrKabu->AddArrow(0, 100, 0, 100);
  EXPECT_TRUE(C.HasChartData());
  const struct {
    const char* Name;
    TChtItem Kind;
    int Records;
    bool Has;
  } cases[] = {
      {"RenkoWithOneBrick", chiRenko, 1, false},
      {"RenkoWithTwoBricks", chiRenko, 2, true},
      {"KagiWithTwoLines", chiKagi, 2, true},
      {"PointAndFigureWithOneColumn", chiPF, 1, false},
      {"InverseWatchAlways", chiAnWt, 0, true},
  };
  for (const auto& c : cases) {
    Item(chiCandle, false);
    for (TChtItem k : {chiRenko, chiKagi, chiPF, chiAnWt}) Item(k, k == c.Kind);
    // The lists of the other kinds are emptied on every pass, so records left by the previous case
    // cannot satisfy this one.
    C.FRenkos.assign(size_t(c.Kind == chiRenko ? c.Records : 0), TRenkoRec{});
    C.FKagis.assign(size_t(c.Kind == chiKagi ? c.Records : 0), TKagiRec{});
    C.FPfDatas.assign(size_t(c.Kind == chiPF ? c.Records : 0), TPfDataB{});
    EXPECT_EQ(C.HasChartData(), c.Has) << c.Name;
  }
  // The last case leaves chiAnWt on, which passed without records, so only the shortened bar range
  // can turn the answer to false.
  C.FLastIndex = 0;  // one bar is no chart
  EXPECT_FALSE(C.HasChartData());
}

TEST_F(ThumbCanvasTest, HiLoDrawingNeedsTwoShownBars) {
  Rows(10);
  C.FHiIndex = C.FLoIndex = 4;
  EXPECT_FALSE(C.SetHiLoDraw('F'));
  C.FHiIndex = 8;
  C.FLoIndex = 2;
  C.FStartIndex = 5;  // the low is not shown
  EXPECT_FALSE(C.SetHiLoDraw('F'));
  C.FStartIndex = 0;
  // Stale text and side flag show that a successful call resets them.
  C.FTrLine.Txt = "old";
  C.FTrLine.LSide = true;
  ASSERT_TRUE(C.SetHiLoDraw('F'));
  EXPECT_EQ(C.FTrLine.Style, 5);
  EXPECT_EQ(C.FTrLine.StDt, 5.0);
  EXPECT_EQ(C.FTrLine.StVal, Currency(92));
  EXPECT_EQ(C.FTrLine.EdVal, Currency(118));
  EXPECT_TRUE(C.FTrLine.Txt.isEmpty());
  EXPECT_FALSE(C.FTrLine.LSide);
  // With the high on row 8 and the low on row 2, 'G' starts at the high, so StDt is later than
  // EdDt; 'F' put the low into StVal.
  ASSERT_TRUE(C.SetHiLoDraw('G'));
  EXPECT_EQ(C.FTrLine.Style, 6);
  EXPECT_EQ(C.FTrLine.Color, 9);
  EXPECT_EQ(C.FTrLine.StDt, 45008);
  EXPECT_EQ(C.FTrLine.EdDt, 45002);
  EXPECT_EQ(C.FTrLine.StVal, Currency(118));
  EXPECT_EQ(C.FTrLine.EdVal, Currency(92));
  C.FTrLine.Width = 4;
  EXPECT_TRUE(C.SetHiLoDraw('X'));  // only cleared
  // 'X' puts the width back to 1 but keeps the style 6 left by 'G', so the clearing does not cover
  // Style.
  EXPECT_EQ(C.FTrLine.Style, 6);
  EXPECT_EQ(C.FTrLine.Width, 1);
}

TEST_F(ThumbCanvasTest, PointsTextsAndThePlotRectangle) {
  Rows(3);
  for (int i = 0; i < 3; ++i) C.FSrKabu->AddArrow(i, 100 + i, i, 100 + i);
  EXPECT_TRUE(C.HasPoint(2));
  EXPECT_FALSE(C.HasPoint(3));
  EXPECT_FALSE(C.HasPoint(-1));
  EXPECT_EQ(C.BarX(3), 0);
  C.FSrKabu->Active = true;
  C.UpdateLayout();
  EXPECT_LT(C.BarX(0), C.BarX(2));
  QRect r;
  C.GetPlotRect(r);
  EXPECT_EQ(r.left(), C.BottomAxis()->IStartPos());
  EXPECT_EQ(r.bottom(), C.RightAxis()->IEndPos() - 1);
  EXPECT_GT(C.TextH(), 0);
  EXPECT_EQ(C.TextH2(), C.TextH() / 2);
  C.FCd = "1301";
  QString s;
  C.PriceText(s, Currency());
  EXPECT_TRUE(s.isEmpty());
  C.PriceText(s, Currency(1234));
  EXPECT_TRUE(s.contains("234")) << s.toStdString();
}

TEST_F(ThumbCanvasTest, DottedRectangleIsDrawnWithPenNinetyOne) {
  // Only the colour of this entry survives the call: the canvas ends up with a dotted pen of width
  // 1.
  LinePens[91] = {psSolid, 4, clRed};
  QImage img(40, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  C.Canvas().Begin(&img);
  C.DrawDotRect(5, 5, 30, 30);
  C.Canvas().End();
  EXPECT_EQ(C.Canvas().Pen.Style, psDot);
  EXPECT_EQ(C.Canvas().Pen.Width, 1);
  EXPECT_EQ(C.Canvas().Brush.Style, bsClear);
  EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::white));  // not filled
  int red = 0;
  // The top edge spans 26 pixels, x from 5 to 30; a solid line would turn them all red, so a count
  // of 6 to 25 shows gaps.
  for (int x = 5; x <= 30; ++x) red += img.pixelColor(x, 5) == QColor(Qt::red);
  EXPECT_GT(red, 5);
  EXPECT_LT(red, 26);  // dotted
}

}  // namespace

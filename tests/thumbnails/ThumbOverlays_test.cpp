// The overlays painted on a thumbnail: gap boxes under the bars, the
// stock's drawings read from its drawings file (read again only when the
// file changes), a line stored right to left, and a Gann fan on one bar.

#include <QFile>
#include <QImage>
#include <QThread>

#include "ThumbFixture.h"
#include "chart/drawings/TrLineRecords.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/masters/LibDm.h"
#include "thumbnails/ThumbPaint.h"

namespace {

class ThumbOverlaysTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    LinePens = DefLinePens;
    ChartBands = DefChartBands;
    StyleInis[chtDay] = GetDefStyleIni(chtDay);
    Param().ComboIndex = -1;
    Param().ComboVal = 20;
    Painter = std::make_unique<TThumbPainter>(C);
    C.Loaded();
    C.SetSize(400, 300);
  }
  void TearDown() override {
    Painter.reset();
    ThumbFixture::TearDown();
  }
  // 20 day bars from 2025-06-02 around 1,000; bar 10 opens a rising gap of
  // 20 (its low 1,060 over the previous high 1,040) that stays open.
  void Load() {
    std::vector<TPriceRec> recs;
    for (int i = 0; i < 20; ++i) {
      TPriceRec r;
      r.Dt = EncodeDate(2025, 6, 2) + i;
      const double base = i < 10 ? 1000 : 1080;
      r.St = Currency(base);
      r.Ed = Currency(base + 10);
      r.Hi = Currency(base + 40);
      r.Lo = Currency(base - 20);
      r.Ch = r.Ed;
      r.Dk = Currency(1000);
      recs.push_back(r);
    }
    WritePriceFile(GetKabukaFileName("1301", chtDay), recs, false);
    C.UpdateLayout();
    C.ShowKabuka("1301", "テスト銘柄", true);
    C.View3D = false;
  }
  QImage Paint() {
    QImage img(C.Width(), C.Height(), QImage::Format_RGB32);
    img.fill(Qt::white);
    C.Draw(&img);
    return img;
  }
  static TColor Pixel(const QImage& img, int x, int y) { return QColorToColor(img.pixelColor(x, y)); }
  static void WriteDrawings(const std::vector<TTrLine>& lines) {
    TClientDataSet ds;
    ds.FieldDefs() = LinFieldDefs();
    ds.CreateDataSet();
    for (const TTrLine& l : lines) WriteTrLineRecord(ds, l, 2);
    ds.SaveToFile(GetLinFileName(QStringLiteral("1301")));
  }
  static TTrLine Horizontal(double price, int color) {
    TTrLine l;
    l.Style = 2;
    l.Color = color;
    l.Width = 1;
    l.StDt = l.EdDt = EncodeDate(2025, 6, 5);
    l.StVal = l.EdVal = Currency(price);
    return l;
  }
  TChartB C;
  std::unique_ptr<TThumbPainter> Painter;
};

TEST_F(ThumbOverlaysTest, AnOpenGapIsBoxedFromItsFirstBar) {
  Item(chiMado);
  Load();
  ASSERT_EQ(C.FMadoIdx, 0);
  EXPECT_EQ(C.FMados[0].Start, 10);
  EXPECT_FALSE(C.FMados[0].Closed);
  const QImage img = Paint();
  const int y = (Painter->PriceY(Currency(1040)) + Painter->PriceY(Currency(1060))) / 2;
  const int half = TThumbPainter::GetBarHalf(Painter->GetBarWidth());
  // Left of the box's middle line at bar 10 and at the last bar.
  EXPECT_EQ(Pixel(img, C.BarX(10) - half / 2 - 1, y), ChartBands[56].Color);
  EXPECT_EQ(Pixel(img, C.BarX(19) - half / 2 - 1, y), ChartBands[56].Color);
  // Before the gap there is none.
  EXPECT_NE(Pixel(img, C.BarX(5) - half / 2 - 1, y), ChartBands[56].Color);
}

TEST_F(ThumbOverlaysTest, DrawingsAreReadAgainOnlyWhenTheFileChanges) {
  Item(chiDraw);
  Load();
  WriteDrawings({Horizontal(1000, 12)});
  const TDateTime first = C.OpenCdsLin();
  ASSERT_GT(first, 0);
  C.FLinDate = first;
  ASSERT_EQ(C.FTrLines.size(), 1u);
  C.FTrLines[0].Color = 3;  // unchanged file: kept as read
  C.FLinDate = C.OpenCdsLin();
  EXPECT_EQ(C.FTrLines[0].Color, 3);
  QFile::remove(GetLinFileName(QStringLiteral("1301")));
  EXPECT_EQ(C.OpenCdsLin(), 0);
  EXPECT_TRUE(C.FTrLines.empty());
}

TEST_F(ThumbOverlaysTest, ALineStoredRightToLeftStopsNoLaterDrawing) {
  Item(chiDraw);
  Load();
  TTrLine back;
  back.Style = 1;
  back.Color = 9;
  back.Width = 2;
  back.StDt = EncodeDate(2025, 6, 15);  // the later end first
  back.EdDt = EncodeDate(2025, 6, 5);
  back.StVal = Currency(1050);
  back.EdVal = Currency(1000);
  WriteDrawings({back, Horizontal(1030, 12)});
  const QImage img = Paint();
  ASSERT_EQ(C.FTrLines.size(), 2u);
  EXPECT_GT(C.FTrLines[0].StDt, C.FTrLines[0].EdDt);  // the file's order is kept
  // The horizontal line after it is drawn across the chart's left edge.
  EXPECT_EQ(Pixel(img, C.ChartRect().left() + 1, Painter->PriceY(Currency(1030))), clBlue);
}

TEST_F(ThumbOverlaysTest, WidthZeroDrawsOnlyTheText) {
  Item(chiDraw);
  Load();
  TTrLine l = Horizontal(1030, 12);
  l.Width = 0;
  WriteDrawings({l});
  const QImage img = Paint();
  EXPECT_NE(Pixel(img, C.ChartRect().left() + 1, Painter->PriceY(Currency(1030))), clBlue);
}

TEST_F(ThumbOverlaysTest, FibonacciAndGannPaintWithoutFailing) {
  Item(chiFibo);
  Item(chiGann);
  Param().FiboS.fill(QString());
  Param().FiboS[size_t(FiboLevel(0))] = QStringLiteral("0");
  Param().Fibo[size_t(FiboLevel(0))] = Currency(0);
  Param().GannS.fill(QString());
  Param().GannS[0] = QStringLiteral("1x1");
  Param().Gann[0] = Currency(100);
  Load();
  const QImage img = Paint();
  // 0 % lies at the lowest low, drawn in its level's pen across the chart.
  const int y = Painter->PriceY(Currency(980));
  int hits = 0;
  for (int x = C.ChartRect().left() + 1; x < C.ChartRect().right(); ++x) hits += Pixel(img, x, y) == LinePens[313].Color;
  EXPECT_GT(hits, C.ChartRect().width() / 3) << LinePens[313].Style << " " << y << " " << C.ChartRect().bottom();
  EXPECT_TRUE(Errors.isEmpty());
}

}  // namespace

// The painting of a thumbnail: the rules as tables (title shortening, pane
// bands, bar widths, the bar under the mouse, label rows, colours, volume
// units, the trend count) and a chart on synthetic bars painted into an
// image (band alternation, candles up and down, the volume bar, the cursor).

#include <QImage>
#include <QPainter>
#include <initializer_list>

#include "ThumbFixture.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ColorPresets.h"
#include "thumbnails/ThumbPaint.h"

namespace {

// ---- the rules

TEST(ThumbTitleTextTest, TheNameShortensDownToFiveCharactersThenTheCodeGoes) {
  // Ten pixels a character: " 1301：" + name + " " + " (99/99)" is 15 + n.
  const auto width = [](const QString& s) { return int(s.size()) * 10; };
  const struct {
    const char* Name;
    const char* StockName;
    bool ShowCd;
    int ChartWidth;
    const char* Title;
  } cases[] = {
      {"FitsWhole", "ABCDEFGH", true, 300, " 1301：ABCDEFGH "},
      {"LosesOneCharacter", "ABCDEFGH", true, 225, " 1301：ABCDEFG "},
      {"MustFitStrictly", "ABCDEFGH", true, 220, " 1301：ABCDEF "},
      {"AtFiveTheCodeIsDropped", "ABCDEFGH", true, 100, " ABCDE "},
      {"ShortNameNotFittingDropsTheCodeAtOnce", "AB", true, 50, " AB "},
      {"WithoutTheCode", "ABCDEFGH", false, 300, " ABCDEFGH "},
      {"WithoutTheCodeShortened", "ABCDEFGH", false, 150, " ABCDE "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ThumbTitleText("1301", QString::fromUtf8(c.StockName), c.ShowCd, c.ChartWidth, width),
              QString::fromUtf8(c.Title));
  }
}

TEST(ThumbPaneBandRowsTest, RowsRunInItemOrderWithTheirConditions) {
  const auto rows = ThumbPaneBandRows();
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(int(rows[i - 1].Item), int(rows[i].Item));
  int ave = 0;
  for (const TPaneBandRow& r : rows) {
    if (r.Axis == &TChartB::FAxAvB) {
      ++ave;
      EXPECT_STREQ(r.Caption, "Ave");
    }
    if (r.Item == chiObv2 || r.Item == chiVo || r.Item == chiFo || r.Item == chiAd || r.Item == chiDeki)
      EXPECT_EQ(r.Cond, pbVolume);
    if (r.Item == chiHg) EXPECT_EQ(r.Caption, nullptr);
    if (r.Item == chiExCdK) EXPECT_EQ(r.Cond, pbExCd);
  }
  EXPECT_EQ(ave, 3);
  EXPECT_EQ(rows.front().Item, chiAv1B);
  EXPECT_EQ(rows.back().Item, chiHg);
}

TEST(ThumbBarGeometryTest, BarWidthAndHalf) {
  const struct {
    const char* Name;
    int Plot, Points, Width;
  } widths[] = {
      {"NarrowGivesFour", 100, 50, 4}, {"FourStays", 100, 25, 4},      {"SevenStays", 70, 10, 7},
      {"EightLosesTwo", 80, 10, 6},    {"WideLosesTwo", 200, 10, 18},  {"NoPointsGivesFour", 300, 0, 4},
      {"HalfRoundsToEven", 65, 10, 6},  // 6.5 rounds to 6
  };
  for (const auto& c : widths) EXPECT_EQ(ThumbBarWidth(c.Plot, c.Points), c.Width) << c.Name;
  const struct {
    int W, Half;
  } halves[] = {{4, 2}, {5, 3}, {6, 3}, {7, 4}, {3, 2}, {0, 0}, {18, 9}};
  for (const auto& c : halves) EXPECT_EQ(ThumbBarHalf(c.W), c.Half) << c.W;
}

TEST(ThumbLabelRowsTest, CrowdedPanesShowFewerRows) {
  const struct {
    const char* Name;
    int Count, Height, Rows;
  } cases[] = {
      {"OneAlwaysOne", 1, 5, 1},       {"TwoFit", 2, 15, 2},           {"TwoCrowded", 2, 14, 1},
      {"ThreeFit", 3, 25, 3},          {"ThreeRoomForTwo", 3, 24, 2},  {"ThreeRoomForOne", 3, 14, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ThumbLabelRows(c.Count, c.Height, 10), c.Rows) << c.Name;
}

TEST(ThumbLabelColorTest, LightColoursAreDarkened) {
  EXPECT_EQ(ThumbLabelColor(clSilver), TColor(0x404040));
  EXPECT_EQ(ThumbLabelColor(clGray), TColor(0x000000));
  EXPECT_EQ(ThumbLabelColor(clLime), TColor(0x007F00));
  EXPECT_EQ(ThumbLabelColor(clYellow), TColor(0x007F7F));
  EXPECT_EQ(ThumbLabelColor(clAqua), TColor(0x7F7F00));
  EXPECT_EQ(ThumbLabelColor(clRed), clRed);
  EXPECT_EQ(ThumbLabelColor(clNavy), clNavy);
}

TEST(VolumeUnitTextTest, UnitsOfTheScale) {
  const struct {
    double Scale;
    bool Brackets;
    const char* Text;
  } cases[] = {
      {0.000001, false, "十億株"}, {0.001, false, "百万株"}, {1000, false, "株"},
      {1, true, "(千株)"},         {0.5, true, "()"},        {0.5, false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(VolumeUnitText(c.Scale, false, c.Brackets), QString::fromUtf8(c.Text)) << c.Scale;
  EXPECT_EQ(VolumeUnitText(1000, true, false), QStringLiteral("千円"));
}

TEST(ThumbTrendCountTest, SignedLengthOfTheCurrentTrend) {
  int n = 0;
  const std::vector<TThumbTrend> two = {{0, 3, false}, {4, 6, true}};
  EXPECT_FALSE(ThumbTrendCount(two, n));
  // The last two turn: the last one's length; after a top it falls.
  const std::vector<TThumbTrend> turned = {{0, 3, true}, {4, 8, false}, {9, 11, true}};
  ASSERT_TRUE(ThumbTrendCount(turned, n));
  EXPECT_EQ(n, -3);
  // The last two run the same way: the previous segment's length.
  const std::vector<TThumbTrend> same = {{0, 3, true}, {4, 8, false}, {9, 10, false}};
  ASSERT_TRUE(ThumbTrendCount(same, n));
  EXPECT_EQ(n, 5);
}

// ---- a painted chart

class ThumbPaintTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    LinePens = DefLinePens;
    ChartBands = DefChartBands;
    StyleInis[chtDay] = GetDefStyleIni(chtDay);
    StyleInis[chtDay].ThIdH_ = 4;
    StyleInis[chtDay].CandleNo = 0;
    Param().ComboIndex = -1;
    Param().ComboVal = 20;
    Painter = std::make_unique<TThumbPainter>(C);
    C.Loaded();
    C.SetSize(300, 240);
  }
  void TearDown() override {
    Painter.reset();
    ThumbFixture::TearDown();
  }
  // 20 day bars, even bars rising, odd bars falling.
  void Load() {
    std::vector<TPriceRec> recs;
    for (int i = 0; i < 20; ++i) {
      TPriceRec r;
      r.Dt = EncodeDate(2025, 6, 1) + i;
      const bool up = i % 2 == 0;
      r.St = Currency(up ? 1000 : 1040);
      r.Ed = Currency(up ? 1040 : 1000);
      r.Hi = Currency(1050);
      r.Lo = Currency(990);
      r.Ch = r.Ed;
      r.Dk = Currency(10000 * (i + 1));
      recs.push_back(r);
    }
    WritePriceFile(GetKabukaFileName("1301", chtDay), recs, false);
    C.UpdateLayout();  // as a shown chart, laid out before it loads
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
  // The colour of a pane band: inside its left edge, near its bottom.
  TColor BandColor(const QImage& img, TChartAxis* axis) {
    return Pixel(img, C.ChartRect().left() + 1, axis->IEndPos() - 2);
  }
  TChartB C;
  std::unique_ptr<TThumbPainter> Painter;
};

TEST_F(ThumbPaintTest, PaneBandsAlternateAndTheAvePaneCountsEachOfItsRows) {
  Item(chiAv1B);
  Item(chiMACD);
  Item(chiRSI1);
  Param().Ave1 = 5;
  Load();
  QImage img = Paint();
  ASSERT_NE(C.Color, C.BackColor);
  EXPECT_EQ(BandColor(img, C.FAxAvB), C.Color);
  EXPECT_EQ(BandColor(img, C.FAxMACD), C.BackColor);
  EXPECT_EQ(BandColor(img, C.FAxRSI), C.Color);

  // A second Ave row paints the shared pane again: the later panes start
  // with the other colour.
  Item(chiAv2B);
  Param().Ave2 = 10;
  C.ShowKabuka("1301", "テスト銘柄", true);
  img = Paint();
  EXPECT_EQ(BandColor(img, C.FAxAvB), C.BackColor);
  EXPECT_EQ(BandColor(img, C.FAxMACD), C.Color);
  EXPECT_EQ(BandColor(img, C.FAxRSI), C.BackColor);
}

TEST_F(ThumbPaintTest, ColoursComeFromTheBackgroundPreset) {
  StyleInis[chtDay].BkColorNo = 2;
  StyleInis[chtDay].BkLineNo = 2;
  Load();
  TColor a = 0, b = 0, c = 0;
  GetBkPreset(StyleInis[chtDay], 2, a, b, c);
  EXPECT_EQ(C.BackColor, a);
  EXPECT_EQ(C.Color, c);
  EXPECT_EQ(C.RightAxis()->Grid.Color, TColor(0x808080));
  EXPECT_TRUE(C.RightAxis()->Grid.SmallDots);
  StyleInis[chtDay].BkLineNo = 0;
  Painter->SetColors();
  EXPECT_EQ(C.FAxDeki->Grid.Color, TColor(0xFFFFFF));
  EXPECT_FALSE(C.FAxDeki->Grid.SmallDots);
}

TEST_F(ThumbPaintTest, CandlesUpAndDownAndTheVolumeBarAtTheirPixels) {
  Item(chiDeki);
  // No trend lines or labels over the candles.
  Param().TreS = Param().TreHL = Param().TreVs = false;
  Load();
  ASSERT_TRUE(C.HasChartData());
  const QImage img = Paint();
  TColor upLine = 0, upBody = 0, dnLine = 0, dnBody = 0;
  TStyleIniColors style = StyleInis[chtDay];
  GetCandleColors(style, 0, upLine, upBody, dnLine, dnBody);
  ASSERT_NE(upBody, dnBody);
  const int last = C.FSrKabu->Count() - 1;
  // The last bar (row 19) falls, the one before rises; their bodies span
  // 1000..1040 and their middles are 1020.
  for (int n : {last, last - 1}) {
    const int row = n + C.FStartIndex;
    const bool up = C.FDatas[size_t(row)].Ed > C.FDatas[size_t(row)].St;
    const int x = C.BarX(n);
    const int y = C.FSrKabu->CalcYPosValue(1020);
    EXPECT_EQ(Pixel(img, x, y), up ? upBody : dnBody) << "bar " << row;
    // The wick reaches above the body.
    EXPECT_EQ(Pixel(img, x, C.FSrKabu->CalcYPosValue(1047)), up ? upLine : dnLine) << "wick " << row;
  }
  // The volume bar of the one but last bar stands in the volume pane (the
  // last bar's volume is not drawn apart from the others).
  const int vx = C.FSrDk->CalcXPos(last - 1);
  const int vy = C.FAxDeki->IEndPos() - 2;
  EXPECT_NE(Pixel(img, vx, vy), BandColor(img, C.FAxDeki));
}

TEST_F(ThumbPaintTest, TheCursorFollowsItsMode) {
  Load();
  const QImage plain = Paint();
  const int n = C.FSrKabu->Count() - 3;
  const QPoint mouse(C.BarX(n), C.FSrKabu->CalcYPosValue(1045));
  Painter->MousePos = [mouse](QPoint& p) {
    p = mouse;
    return true;
  };
  const int tagX = C.ChartRect().left() + C.ChartRect().width() + 3;
  const int band = C.BarX(n) + ThumbBarHalf(Painter->GetBarWidth());  // beside the candle
  const int farX = C.BarX(2);
  const struct {
    int Mode;
    bool Band, Tag, Vertical;
  } cases[] = {{0, true, false, false}, {1, true, true, false}, {2, false, true, true}, {3, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    StyleInis[chtDay].ValHLineTh = c.Mode;
    const QImage img = Paint();
    if (c.Mode == 3) EXPECT_EQ(img, plain);
    const int bandY = C.ChartRect().top() + 5;
    EXPECT_EQ(Pixel(img, band, bandY) != Pixel(plain, band, bandY), c.Band);
    EXPECT_EQ(Pixel(img, tagX, mouse.y()) != Pixel(plain, tagX, mouse.y()), c.Tag);
    // The price line crosses the whole plot at the mouse.
    EXPECT_EQ(Pixel(img, farX - 1, mouse.y()) != Pixel(plain, farX - 1, mouse.y()), c.Tag);
    const int vy = C.ChartRect().top() + C.ChartRect().height() - 3;
    EXPECT_EQ(Pixel(img, mouse.x(), vy) != Pixel(plain, mouse.x(), vy), c.Vertical || c.Band);
  }
}

TEST_F(ThumbPaintTest, MultiPaneStacksItsBoxesAroundCanAvS) {
  Item(chiCaAvs);
  StyleInis[chtDay].clKaiB = 0x0000FF;
  StyleInis[chtDay].clKaiL = 0x0000FF;
  StyleInis[chtDay].clUriB = 0xFF0000;
  StyleInis[chtDay].clUriL = 0xFF0000;
  Load();
  // Every window rising in a run but window 9 falling.
  for (TDataRowB& row : C.FDatas)
    for (int k = 0; k < 9; ++k) row.CanAv[size_t(k)].CaRun = k == 8 ? -2 : 2;
  const int x = C.BarX(C.FSrKabu->Count() - 2);
  const int top = C.FAxCaAvs->IStartPos(), bottom = C.FAxCaAvs->IEndPos();
  const int step = (bottom - top) / 10;
  const struct {
    int CanAvS;
    bool Boxes;
  } cases[] = {{5, true}, {0, false}, {10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.CanAvS);
    Param().CanAvS = c.CanAvS;
    const QImage img = Paint();
    // Window 1's box at the top, window 9's at the bottom.
    const TColor first = Pixel(img, x, top + step / 2);
    const TColor last = Pixel(img, x, bottom - step / 2 - 1);
    EXPECT_EQ(first == 0x0000FF, c.Boxes);
    EXPECT_EQ(last == 0xFF0000, c.Boxes);
  }
}

TEST_F(ThumbPaintTest, TheBarUnderTheMouse) {
  Load();
  C.UpdateLayout();
  const int count = C.FSrKabu->Count();
  ASSERT_GT(count, 3);
  int bar = 0;
  for (int n : {0, 1, count / 2, count - 1}) {
    ASSERT_TRUE(Painter->PointAtX(C.FSrKabu, C.BarX(n), bar)) << n;
    EXPECT_EQ(bar, n + C.FStartIndex);
  }
  // The boundary between two bars lies at their middle.
  const int mid = C.FSrKabu->CalcXPosValue((C.FSrKabu->XValues[1] + C.FSrKabu->XValues[2]) / 2);
  ASSERT_TRUE(Painter->PointAtX(C.FSrKabu, mid - 1, bar));
  EXPECT_EQ(bar, 1 + C.FStartIndex);
  ASSERT_TRUE(Painter->PointAtX(C.FSrKabu, mid, bar));
  EXPECT_EQ(bar, 2 + C.FStartIndex);
  // Left of the plot, or another series: none.
  EXPECT_FALSE(Painter->PointAtX(C.FSrKabu, C.BottomAxis()->IStartPos() - 1, bar));
  EXPECT_EQ(bar, -1);
  EXPECT_FALSE(Painter->PointAtX(C.FSrDk, C.BarX(1), bar));
}

TEST_F(ThumbPaintTest, AChartWithoutDataPaintsItsTitleBandOnly) {
  C.ShowKabuka("9999", "ないもの", true);
  ASSERT_FALSE(C.HasChartData());
  const QImage img = Paint();
  EXPECT_FALSE(img.isNull());
  bool painted = false;
  const TColor band = Pixel(img, 1, 1);
  for (int x = 0; x < C.Width() && !painted; ++x) painted = Pixel(img, x, C.TextH() / 2) != band;
  EXPECT_TRUE(painted);
}

}  // namespace

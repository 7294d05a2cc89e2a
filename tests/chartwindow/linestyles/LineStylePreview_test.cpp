// The preview of the line-and-colour style dialog painted into an image:
// each layout draws the entries' pens and brushes (a dashed line has gaps, a
// hatched band shows the background between its strokes), the labels stand
// where the hit test finds them, and a black background gets white texts.

#include "chartwindow/linestyles/LineStylePreview.h"

#include <gtest/gtest.h>

#include "common/SettingsGuard.h"

namespace {

constexpr int PreviewWidth = 540;
constexpr int CheckHeight = 17;
// Unique colours matter because Count finds a line or band by its exact colour, wherever in the
// image it was drawn.
constexpr TColor LineColor = 0x2040E0;  // a colour no default uses
constexpr TColor BandColor = 0xC02080;

// Paint builds the list and draws it, after which the tests read the label positions from
// List.Pens and the pixels from the returned image. Tables must be changed before Paint, because
// Build reads them.
class LineStylePreviewTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    LinePens = DefLinePens;
    ChartBands = DefChartBands;
    for (int k = chtFun; k <= chtMon; ++k) StyleInis[k] = GetDefStyleIni(TChartStyle(k));
    // White is set explicitly because the hatching test counts clWhite pixels as the gaps between
    // strokes.
    StyleInis[chtDay].BkColorA = clWhite;
  }
  // Builds the list of Key and paints it.
  QImage Paint(int key, bool isLine) {
    TLineDlgOpen o;
    o.Key = key;
    o.IsLine = isLine;
    o.HasSender = true;
    o.SiblingCaption = [](int tag) { return QStringLiteral("項目%1").arg(tag); };
    // The height returned by Build becomes the height of the image, so positions measured from the
    // bottom or the middle match the layout.
    const int h = List.Build(o);
    return Repaint(h);
  }
  QImage Repaint(int height) {
    // A new QImage has uninitialized pixels, so the counts rely on the painting to cover the whole
    // image. Format_RGB32 reads back opaque pixels, which can be compared directly with
    // QColor::rgb().
    QImage image(PreviewWidth, height, QImage::Format_RGB32);
    PaintLinePreview(image, List, CheckHeight);
    return image;
  }
  // Pixels of Color in the rectangle (right and bottom excluded).
  static int Count(const QImage& image, TColor color, QRect r) {
    // Clipping keeps pixel() inside the image. A rectangle wholly outside becomes empty, the loops
    // do not run and the count is 0. QRect::bottom() and right() are the last pixels inside, hence
    // the <= in the loops.
    r = r.intersected(image.rect());
    int n = 0;
    const QRgb want = ColorToQColor(color).rgb();
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (image.pixel(x, y) == want) ++n;
    return n;
  }
  static int Count(const QImage& image, TColor color) { return Count(image, color, image.rect()); }
  TLineStyleList List;
};

// Key opens the dialog, while LinePen and Band name the rows given a test colour. They may differ,
// as with key 87 and pen 90, which shows that entries other than the opener's own are drawn too.
struct TLayoutCase {
  const char* Name;
  int Key;
  bool IsLine;
  TLinePreviewLayout Layout;
  int LinePen;  // a line entry painted dashed (-1 none)
  int Band;     // a band entry painted hatched (-1 none)
};

class PreviewLayouts : public LineStylePreviewTest, public ::testing::WithParamInterface<TLayoutCase> {};

TEST_P(PreviewLayouts, DrawTheEntriesPensAndBrushes) {
  const TLayoutCase& c = GetParam();
  // The pen and the band are changed before Paint so that the list picks them up. A value of -1
  // means the layout has no such entry to check.
  if (c.LinePen >= 0) LinePens[size_t(c.LinePen)] = {psDash, 1, LineColor};
  if (c.Band >= 0) ChartBands[size_t(c.Band)] = {bsFDiagonal, BandColor};
  const QImage image = Paint(c.Key, c.IsLine);
  ASSERT_EQ(List.Layout, c.Layout);
  // A lower bound, because the number of dashed pixels depends on the layout's geometry.
  if (c.LinePen >= 0) EXPECT_GT(Count(image, LineColor), 10) << "the line is drawn in its colour";
  if (c.Band >= 0) {
    // Stays -1 if the band is not in the list, which the assertion after the search turns into a
    // failure before the value is used as an index. If several entries share the band, the last
    // one is kept.
    int bandEntry = -1;
    for (int i = 0; i < List.Count(); ++i)
      if (!List.Pens[size_t(i)].IsLine && List.Pens[size_t(i)].PenId == c.Band) bandEntry = i;
    ASSERT_GE(bandEntry, 0);
    const int hatched = Count(image, BandColor);
    EXPECT_GT(hatched, 20) << "the band's strokes";
    // Around the band's label point on its side of the preview, strokes and
    // the background between them.
    const TMyPen& band = List.Pens[size_t(bandEntry)];
    // In lplBands the bands are columns, so the sample is 30 pixels high, as wide as the label and
    // begins below the first row: at y 36 for rows of 32. In the other layouts it is a strip of 20
    // pixels centred on the label, reaching from the label to the right edge.
    const QRect around = List.Layout == lplBands ? QRect(band.LabelX, List.RowHeight + 4, band.LabelWidth, 30)
                                                 : QRect(band.LabelX, band.LabelY - 10, PreviewWidth - band.LabelX, 20);
    // A solid fill would leave almost no white in the sample, so the background must exceed a
    // quarter of the stroke pixels.
    EXPECT_GT(Count(image, clWhite, around), Count(image, BandColor, around) / 4) << "gaps of the hatching";
  }
  for (int i = 0; i < List.Count(); ++i) {
    const TMyPen& p = List.Pens[size_t(i)];
    // A hidden entry gets label width 0, so there is no area to hit and the round trip below does
    // not apply to it.
    if (p.Caption == HideCaption) {
      EXPECT_EQ(p.LabelWidth, 0);
      continue;
    }
    EXPECT_GT(p.LabelWidth, 0) << i;
    // LabelY is the vertical middle of the label, so this is its centre. The hit test must return
    // the same index, which also fails if another label covers this point.
    const QPoint inside(p.LabelX + p.LabelWidth / 2, p.LabelY);
    EXPECT_EQ(PreviewHit(List, inside), i) << "label " << i << " at " << p.LabelX << "," << p.LabelY;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PreviewLayouts,
                         ::testing::Values(TLayoutCase{"LevelLines", 87, true, lplLevels, 90, -1},
                                           TLayoutCase{"ZigzagLines", 5, true, lplZigzag, 6, -1},
                                           TLayoutCase{"BandAreas", 35, false, lplBands, -1, 35},
                                           TLayoutCase{"LinesWithBands", 11, false, lplLineBands, 32, 12},
                                           TLayoutCase{"Cloud", 2, true, lplCloud, 2, 1},
                                           TLayoutCase{"Candles", 179, true, lplCandles, 179, -1},
                                           TLayoutCase{"UserColours", 354, true, lplUserColors, 354, -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Counts the line's colour along a strip one pixel high, from the end of the label to 4 pixels
// before the right edge. For a strip of 400 pixels, a dashed line must colour more than 133 and
// fewer than 360, a solid one at least 360.
TEST_F(LineStylePreviewTest, DashedLevelLineHasGaps) {
  LinePens[87] = {psDash, 1, LineColor};
  const QImage image = Paint(87, true);
  const TMyPen& p = List.Pens[0];
  const int from = p.LabelX + p.LabelWidth, to = PreviewWidth - 4;
  const int drawn = Count(image, LineColor, QRect(from, p.LabelY, to - from, 1));
  EXPECT_GT(drawn, (to - from) / 3);
  EXPECT_LT(drawn, (to - from) * 9 / 10) << "a dashed line, not a solid one";
  // Kept as a copy, because p refers into List.Pens and the second Paint builds that list again.
  const int y = p.LabelY;
  LinePens[87].Style = psSolid;
  const QImage solid = Paint(87, true);
  EXPECT_GE(Count(solid, LineColor, QRect(from, y, to - from, 1)), (to - from) * 9 / 10);
}

TEST_F(LineStylePreviewTest, BandDrawnAsNothingLeavesTheBackground) {
  // With bsClear the band's colour must not appear anywhere, even though the entry still holds
  // one.
  ChartBands[59] = {bsClear, BandColor};
  const QImage image = Paint(59, false);
  EXPECT_EQ(Count(image, BandColor), 0);
}

// One entry gets a preview two rows high, 68 pixels, so its label is centred at y 34 instead of in
// the first row.
TEST_F(LineStylePreviewTest, SingleEntryStandsInTheMiddle) {
  const QImage image = Paint(401, true);
  ASSERT_EQ(List.Count(), 1);
  EXPECT_EQ(List.Pens[0].LabelY, image.height() / 2);
  EXPECT_EQ(List.Pens[0].LabelX, 4);
}

// The first label sits at the top margin of 4 plus half a row of 11, so at 15. The fifteenth
// follows at 15 + 14 * 22 = 323, and its lower half ends exactly at the image height of 334.
TEST_F(LineStylePreviewTest, RowsShrinkWithManyLines) {
  Paint(315, true);
  ASSERT_EQ(List.Count(), 15);
  EXPECT_EQ(List.Pens[0].LabelY, 4 + 11);
  EXPECT_EQ(List.Pens[1].LabelY - List.Pens[0].LabelY, 22);
  EXPECT_EQ(List.Pens[14].LabelY, 4 + 11 + 14 * 22);
}

TEST_F(LineStylePreviewTest, HiddenBandHasNoLabelToHit) {
  Paint(12, false);
  const TMyPen& hidden = List.Pens[6];
  ASSERT_EQ(hidden.Caption, HideCaption);
  // Where its label would stand, the band label column of another entry or
  // nothing answers, never the hidden entry.
  EXPECT_NE(PreviewHit(List, QPoint(hidden.LabelX + 5, hidden.LabelY)), 6);
  EXPECT_EQ(PreviewHit(List, QPoint(PreviewWidth - 2, 2)), -1) << "outside every label";
}

TEST_F(LineStylePreviewTest, BlackBackgroundGivesWhiteLabels) {
  // Set before painting: the label colour is chosen from the background, so it must already be
  // black.
  StyleInis[chtDay].BkColorA = 0;
  const QImage image = Paint(5, true);
  const TMyPen& p = List.Pens[1];
  // The first 16 pixels are left out because the label text begins with four blanks. The strip of
  // 12 pixels is centred on LabelY.
  const QRect label(p.LabelX + 16, p.LabelY - 6, p.LabelWidth - 16, 12);
  int light = 0;
  // A grey threshold is used instead of exact white, because smoothed glyph edges are not pure
  // white. Each comparison adds 0 or 1.
  for (int y = label.top(); y <= label.bottom(); ++y)
    for (int x = label.left(); x <= label.right(); ++x) light += qGray(image.pixel(x, y)) > 200;
  EXPECT_GT(light, 5) << "white glyphs";
  EXPECT_EQ(image.pixel(1, 1), QColor(Qt::black).rgb()) << "the panel is black";
}

// Four different colours make each area of the miniature chart recognisable by a single pixel or
// column.
TEST_F(LineStylePreviewTest, UserColoursPaintTheMiniatureChart) {
  StyleInis[chtDay].BkColorA = 0x101010;  // chart background
  StyleInis[chtDay].BkColorC = 0x202020;  // overall background
  StyleInis[chtDay].clKaiB = 0x303030;
  StyleInis[chtDay].BkLineCol = 0x0000F0;
  const QImage image = Paint(-4, true);
  ASSERT_EQ(List.Layout, lplUserColors);
  // The chart spans x 12 to 528 in four columns of 129 pixels, so x1 is 141. Its top r0 is 17 + 4
  // = 21, and with a preview height of 260 its bottom r10 is 234.
  const int x0 = 12, x1 = PreviewColumn(12, PreviewWidth - 12, 4, 1);
  const int r0 = CheckHeight + 4, r10 = image.height() - 26;
  EXPECT_EQ(image.pixel(1, 1), ColorToQColor(0x202020).rgb()) << "the panel in the overall background";
  EXPECT_EQ(image.pixel(x0 + 2, r0 + 30), ColorToQColor(0x101010).rgb()) << "the chart area";
  EXPECT_EQ(image.pixel(x0 + 2, r10 - 2), ColorToQColor(0x303030).rgb()) << "the buy band at the bottom";
  // The grid column is 213 pixels high. More than 10 coloured pixels show that the line exists,
  // fewer than 142 that it is dotted and not solid.
  EXPECT_GT(Count(image, 0x0000F0, QRect(x1, r0, 1, r10 - r0)), 10) << "a dotted grid line";
  EXPECT_LT(Count(image, 0x0000F0, QRect(x1, r0, 1, r10 - r0)), (r10 - r0) * 2 / 3);
  const TMyPen& overall = List.Pens[3];
  // Column 3 starts at 12 + 3 * 129 = 399, so the label stands at x 405. Its y is 10, above the
  // chart area, where the overall background shows.
  EXPECT_EQ(overall.LabelX, PreviewColumn(12, PreviewWidth - 12, 4, 3) + 6);
  EXPECT_EQ(overall.LabelY, r0 - 11);
  EXPECT_EQ(PreviewHit(List, QPoint(overall.LabelX + 3, overall.LabelY)), 3);
}

// The column width is an integer division, 100 / 3 = 33, giving 37 and 70. The remainder would
// leave the last edge at 103, so the final index returns the right edge itself.
TEST(PreviewColumns, EqualPartsEndingOnTheRight) {
  EXPECT_EQ(PreviewColumn(4, 104, 3, 0), 4);
  EXPECT_EQ(PreviewColumn(4, 104, 3, 1), 37);
  EXPECT_EQ(PreviewColumn(4, 104, 3, 2), 70);
  EXPECT_EQ(PreviewColumn(4, 104, 3, 3), 104) << "the last one on the edge, not at 103";
  // The text is padded with four blanks in front and one behind, and label widths include them.
  EXPECT_EQ(PreviewLabelText("陽線"), "    陽線 ");
}

}  // namespace

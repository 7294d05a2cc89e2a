// Chart texts drawn from their stored layouts look exactly as QPainter's own
// drawText paints them, and a text is shaped once per text and font.

#include "platform/chart/ChartTextLayouts.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "platform/chart/ChartCanvas.h"

namespace {

// Each call hands out a new opaque white image, so nothing drawn in one pass can show in the next
// comparison.
QImage Blank() {
  QImage img(240, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// One text to draw and the font and pen mode to draw it in. Name becomes part of the test's name,
// so it must be unique and hold only letters, digits and underscores. Text holds UTF-8 bytes, and
// Style 0 is a plain font.
struct TTextCase {
  const char* Name;
  const char* Text;
  int Size;
  unsigned Style;
  TPenMode Mode;
};

class TLaidTextTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(TLaidTextTest, PaintsThePixelsOfDrawText) {
  const TTextCase& k = GetParam();
  const QString text = QString::fromUtf8(k.Text);
  TChartFont font;
  font.Size = k.Size;
  font.Style = k.Style;
  font.Color = clNavy;
  const QFont qfont = TChartCanvas::MakeFont(font);

  // Drawn twice through the canvas: once shaping, once from the stored layout.
  for (int pass = 0; pass < 2; ++pass) {
    QImage laid = Blank();
    {
      // The canvas is new in each pass, so the second pass can only meet a stored layout that
      // outlives the canvas of the first.
      TChartCanvas canvas;
      canvas.Begin(static_cast<QPaintDevice*>(&laid));
      canvas.Font = font;
      canvas.Pen.Mode = k.Mode;
      // The reference paints glyphs alone, so the canvas must not fill a background behind them.
      canvas.Brush.Style = bsClear;
      canvas.TextOut(3, 5, text);
      canvas.End();
    }
    QImage direct = Blank();
    {
      QPainter p(&direct);
      // The reference needs the same raster operation: navy (0, 0, 128) over white gives (255,
      // 255, 127).
      if (k.Mode == pmXor) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.setPen(ColorToQColor(clNavy));
      p.setFont(qfont);
      // drawText places the baseline while TextOut is given the top of the text, hence the added
      // ascent: with an ascent of 12 the baseline is at y = 17.
      p.drawText(QPoint(3, 5 + QFontMetrics(qfont).ascent()), text);
    }
    EXPECT_TRUE(laid == direct) << "pass " << pass;
  }
  TChartCanvas measure;
  measure.Font = font;
  // The width is the advance to where a following text would start, not the extent of the inked
  // pixels.
  EXPECT_EQ(measure.TextWidth(text), QFontMetrics(qfont).horizontalAdvance(text));
}

INSTANTIATE_TEST_SUITE_P(Texts, TLaidTextTest,
                         ::testing::Values(TTextCase{"Digits", "1,234.5 -0.25%", 9, 0, pmCopy},
                                           TTextCase{"Japanese", "終値 1332 ニッスイ（日足）", 9, 0, pmCopy},
                                           TTextCase{"BoldLarge", "ＲＳＩ(14) 52.3", 14, fsBold, pmCopy},
                                           TTextCase{"Underlined", "出来高 12,000株", 10, fsUnderline, pmCopy},
                                           TTextCase{"XorPen", "移動平均 25", 9, 0, pmXor},
                                           TTextCase{"FallbackFonts", "Aé한ไ★", 11, 0, pmCopy},
                                           TTextCase{"TwoLines", "上段\n下段", 9, 0, pmCopy}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ChartTextLayouts, AShapedTextIsShapedAgainOnlyInAnotherFont) {
  TChartTextLayouts texts;
  TChartFont font;
  const QFont plain = TChartCanvas::MakeFont(font);
  const QString label = QStringLiteral("2026/12/14 1,234");
  const int width = texts.Get(font, plain, label).Width;
  EXPECT_EQ(texts.Shaped(), 1);
  font.Color = clRed;  // a colour is no layout
  EXPECT_EQ(texts.Get(font, plain, label).Width, width);
  EXPECT_EQ(texts.Shaped(), 1);

  TChartFont bold = font;
  bold.Style = fsBold;
  const QFont boldQ = TChartCanvas::MakeFont(bold);
  // The same label in bold must get the width of the bold font, not the one stored for the plain
  // font.
  EXPECT_EQ(texts.Get(bold, boldQ, label).Width, QFontMetrics(boldQ).horizontalAdvance(label));
  EXPECT_EQ(texts.Shaped(), 2);
  // Back to the first font: its layouts were kept.
  texts.Get(font, plain, label);
  EXPECT_EQ(texts.Shaped(), 2);
}

TEST(ChartTextLayouts, AFullFontStartsOverAndStillAnswers) {
  TChartTextLayouts texts;
  TChartFont font;
  const QFont qfont = TChartCanvas::MakeFont(font);
  // The bound is inclusive, so one text more than MaxPerFont is asked for: a limit of 100 would
  // take "0" to "100", 101 texts.
  for (int i = 0; i <= TChartTextLayouts::MaxPerFont; ++i) texts.Get(font, qfont, QString::number(i));
  const QString first = QStringLiteral("0");
  // Only the width is checked, so "0" may be either still stored or shaped again.
  EXPECT_EQ(texts.Get(font, qfont, first).Width, QFontMetrics(qfont).horizontalAdvance(first));
}

}  // namespace

// Texts drawn again and again over pixels of every colour, in several
// colours, clipped and not: the pixels of drawText over the same pixels
// (the canvas blends kept glyphs into the image itself).
TEST(ChartTextLayouts, TextsDrawnAgainOverAnyPixelsPaintThePixelsOfDrawText) {
  const auto ground = [](QImage& AImg) {
    // The shift leaves 24 bits of colour mixed from x and y, and the OR sets the alpha byte to
    // opaque.
    for (int y = 0; y < AImg.height(); ++y)
      for (int x = 0; x < AImg.width(); ++x)
        AImg.setPixel(x, y, 0xff000000u | ((uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u * 7919u)) >> 8);
    // A plain white strip over columns 60 to 99 lets texts cross from mixed pixels to even ones.
    // The temporary painter ends with the statement, leaving the image free for the next one.
    QPainter(&AImg).fillRect(QRect(60, 0, 40, 40), Qt::white);
  };
  TChartFont font;
  font.Size = 9;
  const QFont qfont = TChartCanvas::MakeFont(font);
  // Red comes first and last, so a colour returns after others were used for the same text.
  for (const char* t : {"1", "52.3%", "出来高 12,000株", "・"})
    for (const bool clip : {false, true})
      for (const TColor color : {clRed, clNavy, clBlack, clRed}) {
        const QString text = QString::fromUtf8(t);
        QImage img(240, 40, QImage::Format_RGB32), ref(240, 40, QImage::Format_RGB32);
        ground(img);
        ground(ref);
        TChartCanvas canvas;
        canvas.Begin(static_cast<QPaintDevice*>(&img));
        // Rows 9 to 16 stay open, which cuts the first text and leaves the second, starting at y =
        // 20, below the clip.
        if (clip) canvas.ClipRectangle(8, 9, 70, 17);
        canvas.Font = font;
        canvas.Font.Color = color;
        canvas.Brush.Style = bsClear;
        canvas.TextOut(5, 4, text);
        canvas.TextOut(50, 20, text);
        canvas.End();
        QPainter p(&ref);
        // ClipRectangle takes right and bottom edges, QRect a width and height: 70 - 8 = 62 and 17
        // - 9 = 8.
        if (clip) p.setClipRect(QRect(8, 9, 62, 8));
        p.setPen(ColorToQColor(color));
        p.setFont(qfont);
        p.drawText(QPoint(5, 4 + QFontMetrics(qfont).ascent()), text);
        p.drawText(QPoint(50, 20 + QFontMetrics(qfont).ascent()), text);
        // This painter is still in scope at the comparison, so it has to be ended by hand.
        p.end();
        EXPECT_TRUE(img == ref) << t << (clip ? " clipped" : "") << " colour " << color;
      }
}

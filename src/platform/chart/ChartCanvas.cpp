#include "platform/chart/ChartCanvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/Fonts.h"
#include "platform/chart/ChartTextLayouts.h"
#include "platform/chart/ShapeStamps.h"
#include "platform/chart/ThinLine.h"

namespace {
template <class Cache, class Key, class Make>
const auto& Lookup(Cache& cache, const Key& key, Make make) {
  for (auto& e : cache.Entries)
    if (e.Used && e.Key == key) return e.Value;
  auto& e = cache.Entries[size_t(cache.Next)];
  cache.Next = (cache.Next + 1) % int(cache.Entries.size());
  e.Key = key;
  e.Value = make(key);
  e.Used = true;
  return e.Value;
}

// Whether every corner stands on the first one's column, or every one on its
// row: the polygon then has no area.
bool FlatPolygon(std::span<const QPoint> points) {
  bool column = true, row = true;
  for (const QPoint& p : points) {
    column = column && p.x() == points.front().x();
    row = row && p.y() == points.front().y();
  }
  return column || row;
}

QPainter::CompositionMode ModeOf(TPenMode mode) {
  switch (mode) {
    case pmXor:
      return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
    case pmNot:
      return QPainter::RasterOp_NotDestination;
    case pmCopy:
      break;
  }
  return QPainter::CompositionMode_SourceOver;
}

// The same face: a font's colour is the pen's when its text is drawn, so
// fonts that differ in colour alone are one font to the painter.
bool SameFace(const TChartFont& a, const TChartFont& b) {
  return a.Size == b.Size && a.Style == b.Style && a.Name == b.Name;
}

// The Qt font of AFont from the kept ones, which are kept by face.
template <class Cache>
const QFont& FaceOf(Cache& cache, const TChartFont& font) {
  for (auto& e : cache.Entries)
    if (e.Used && SameFace(e.Key, font)) return e.Value;
  return Lookup(cache, font, TChartCanvas::MakeFont);
}

// A solid one-pixel pen that copies onto an aliased painter without a world
// transform: its lines along a row or column and the outlines of its
// rectangles are runs of whole pixels.
bool PlainPen(const TChartPen& pen, const QPainter& painter) {
  return pen.Style == psSolid && !pen.SmallDots && pen.Width <= 1 && pen.Mode == pmCopy &&
         painter.transform().type() == QTransform::TxNone && !painter.testRenderHint(QPainter::Antialiasing);
}

// Corners this far off the device are left to the painter, which cuts the
// shape first.
constexpr int Near = 8192;

QRect Exclusive(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// The outline of a rectangle whose last column and row are right - 1, bottom - 1.
QRect Outline(int left, int top, int right, int bottom) { return QRect(left, top, right - left - 1, bottom - top - 1); }

double RayAngle(double cx, double cy, int x, int y) {
  return std::atan2(cy - y, x - cx) * 180.0 / M_PI;  // degrees, counter-clockwise from 3 o'clock
}
}  // namespace

TChartCanvas::TChartCanvas() = default;

TChartCanvas::~TChartCanvas() { End(); }

void TChartCanvas::Begin(QPainter* painter) {
  End();
  Painter_ = painter;
  PainterPenSet_ = PainterBrushSet_ = PainterFontSet_ = PenPending_ = false;
  Direct_.Sync(Painter_);
}

void TChartCanvas::Begin(QPaintDevice* device) {
  End();
  OwnPainter_ = new QPainter(device);
  Painter_ = OwnPainter_;
  PainterPenSet_ = PainterBrushSet_ = PainterFontSet_ = PenPending_ = false;
  Direct_.Sync(Painter_);
}

void TChartCanvas::End() {
  if (Painter_) {
    SettleClip();
    SettlePen();  // a painter handed in goes back holding the canvas's pen
  }
  ClipHeld_ = UnclipPending_ = false;
  if (OwnPainter_) {
    OwnPainter_->end();
    delete OwnPainter_;
    OwnPainter_ = nullptr;
  }
  Painter_ = nullptr;
  Direct_.Sync(nullptr);
}

void TChartCanvas::PainterChanged() {
  if (Painter_) {
    SettleClip();
    SettlePen();
  }
  ClipHeld_ = false;
  Direct_.Sync(Painter_);
}

void TChartCanvas::UnclipNow() const {
  Painter_->setClipping(false);
  UnclipPending_ = ClipHeld_ = false;
}

bool TChartCanvas::DirectReady() const {
  // The painter's clip is checked against the one followed, so a clip set
  // behind the canvas's back sends fills to the painter, not past the clip.
  return Direct_.Ready() && Painter_->hasClipping() == (Direct_.ClipOn() || UnclipPending_) &&
         Painter_->compositionMode() == QPainter::CompositionMode_SourceOver;
}

QPainter& TChartCanvas::Paint() {
  SettleClip();
  SettlePen();
  return *Painter_;
}

void TChartCanvas::SetPainterPen() const {
  Painter_->setPen(Lookup(Pens_, PainterPen_, MakePen));
  PenPending_ = false;
}

void TChartCanvas::Fill(const QRect& rect, TColor color) {
  if (DirectReady())
    Direct_.Fill(rect, ColorToRgb(color));
  else
    Paint().fillRect(rect, ColorToQColor(color));
}

QPen TChartCanvas::MakePen(const TChartPen& pen) {
  if (!pen.Drawn()) return QPen(Qt::NoPen);
  QPen p(ColorToQColor(pen.Color), pen.Width);
  p.setCapStyle(Qt::FlatCap);
  p.setJoinStyle(Qt::MiterJoin);
  if (pen.SmallDots) {
    p.setDashPattern({1.0, 1.0});
  } else {
    switch (pen.Style) {
      case psDash:
        p.setStyle(Qt::DashLine);
        break;
      case psDot:
        p.setStyle(Qt::DotLine);
        break;
      case psDashDot:
        p.setStyle(Qt::DashDotLine);
        break;
      case psDashDotDot:
        p.setStyle(Qt::DashDotDotLine);
        break;
      case psSolid:
      case psClear:
        break;
    }
  }
  return p;
}

QBrush TChartCanvas::MakeBrush(const TChartBrush& brush) {
  static constexpr Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                               Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                               Qt::CrossPattern, Qt::DiagCrossPattern};
  if (brush.Style == bsClear) return QBrush();
  return QBrush(ColorToQColor(brush.Color), kStyles[brush.Style]);
}

QFont TChartCanvas::MakeFont(const TChartFont& font) {
  QFont f(MapFontFamily(font.Name));
  f.setPixelSize(font.PixelSize() > 0 ? font.PixelSize() : 1);
  f.setBold(font.Style & fsBold);
  f.setItalic(font.Style & fsItalic);
  f.setUnderline(font.Style & fsUnderline);
  f.setStrikeOut(font.Style & fsStrikeOut);
  return f;
}

void TChartCanvas::ApplyPen() {
  if (PainterPenSet_ && PainterPen_ == Pen) return;
  // The mode at once (fills written into the image follow it); the pen
  // itself once the painter draws.
  if (!PainterPenSet_ || PainterPen_.Mode != Pen.Mode) Painter_->setCompositionMode(ModeOf(Pen.Mode));
  PainterPen_ = Pen;
  PainterPenSet_ = PenPending_ = true;
}

void TChartCanvas::ApplyBrush() {
  if (PainterBrushSet_ && PainterBrush_ == Brush) return;
  Painter_->setBrush(Lookup(Brushes_, Brush, MakeBrush));
  PainterBrush_ = Brush;
  PainterBrushSet_ = true;
}

void TChartCanvas::ApplyFont() {
  if (PainterFontSet_ && SameFace(PainterFont_, Font)) return;
  Painter_->setFont(FaceOf(Fonts_, Font));
  PainterFont_ = Font;
  PainterFontSet_ = true;
}

const QFont& TChartCanvas::CurrentFont() {
  if (!MeasureSet_ || !SameFace(MeasureFont_, Font)) {
    MeasureQFont_ = FaceOf(Fonts_, Font);
    MeasureFont_ = Font;
    const QFontMetrics fm(MeasureQFont_);
    MeasureHeight_ = fm.height();
    MeasureAscent_ = fm.ascent();
    MeasureSet_ = true;
  }
  return MeasureQFont_;
}

void TChartCanvas::FillRect(int left, int top, int right, int bottom) {
  if (!Painter_ || !UseBrush() || right <= left || bottom <= top) return;
  ApplyPen();
  if (Brush.Style == bsSolid)
    Fill(Exclusive(left, top, right, bottom), Brush.Color);
  else
    Paint().fillRect(Exclusive(left, top, right, bottom), Lookup(Brushes_, Brush, MakeBrush));
}

void TChartCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (!Painter_ || right <= left || bottom <= top) return;
  ApplyPen();
  if (!UsePen()) {
    FillRect(left, top, right, bottom);
    return;
  }
  // A solid one-pixel outline of a rectangle at most two pixels wide or
  // high is all of it: one fill in the pen's colour paints the same pixels
  // (thin candles by the thousand). A single pixel has no outline.
  const bool plainPen = PlainPen(Pen, *Painter_);
  if ((right - left <= 2 || bottom - top <= 2) && (right - left > 1 || bottom - top > 1) && plainPen) {
    Fill(Exclusive(left, top, right, bottom), Pen.Color);
    return;
  }
  // A wider one in such a pen is its box in the pen's colour: fills paint
  // it, where the painter would fill a path and stroke its outline. In a
  // solid brush the box is filled whole and its inside again in the brush's
  // colour (both opaque, the second covers the first where they meet); with
  // a clear brush its two rows and the two columns between them are filled.
  if (right - left > 2 && bottom - top > 2 && plainPen && Painter_->opacity() >= 1.0) {
    const TColor pen = Pen.Color;
    if (Brush.Style == bsSolid) {
      Fill(Exclusive(left, top, right, bottom), pen);
      Fill(Exclusive(left + 1, top + 1, right - 1, bottom - 1), Brush.Color);
      return;
    }
    if (Brush.Style == bsClear) {
      Fill(Exclusive(left, top, right, top + 1), pen);
      Fill(Exclusive(left, bottom - 1, right, bottom), pen);
      Fill(Exclusive(left, top + 1, left + 1, bottom - 1), pen);
      Fill(Exclusive(right - 1, top + 1, right, bottom - 1), pen);
      return;
    }
  }
  ApplyBrush();
  Paint().drawRect(Outline(left, top, right, bottom));
}

void TChartCanvas::RoundRect(int left, int top, int right, int bottom, int cornerW, int cornerH) {
  if (!Painter_ || right <= left || bottom <= top) return;
  ApplyPen();
  ApplyBrush();
  Paint().drawRoundedRect(Outline(left, top, right, bottom), cornerW / 2.0, cornerH / 2.0);
}

void TChartCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (!Painter_ || right <= left || bottom <= top) return;
  // Marks' dots and rings by the thousand: kept shapes, as small polygons.
  // A kept shape needs no pen on the painter (see Stampable).
  const QSize size(right - left, bottom - top);
  if (TShapeStamps::FitsEllipse(size) && std::abs(left) <= Near && std::abs(top) <= Near && Stampable()) {
    const std::vector<TShapeStamps::TRun>& runs = Stamps_.GetEllipse(size, UsePen(), Pen.Width);
    if (!runs.empty()) {
      constexpr int m = TShapeStamps::Margin;
      Stamp(runs, QPoint(left, top), QRect(left - m, top - m, size.width() + 2 * m, size.height() + 2 * m));
      return;
    }
  }
  ApplyPen();
  ApplyBrush();
  Paint().drawEllipse(Outline(left, top, right, bottom));
}

void TChartCanvas::Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  if (!Painter_ || right <= left || bottom <= top) return;
  ApplyPen();
  ApplyBrush();
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double a1 = RayAngle(cx, cy, x3, y3), a2 = RayAngle(cx, cy, x4, y4);
  double span = a2 - a1;
  while (span <= 0) span += 360.0;
  Paint().drawPie(Outline(left, top, right, bottom), int(std::lround(a1 * 16)), int(std::lround(span * 16)));
}

void TChartCanvas::Polygon(std::span<const QPoint> points) {
  if (!Painter_ || points.empty()) return;
  // A fill without an outline whose corners stand on one column or one row
  // covers no pixel: bands between bars that share a pixel column are many
  // on a long chart, and the painter would still set up a whole fill for each.
  if (!UsePen() && FlatPolygon(points)) return;
  if (StampPolygon(points)) return;
  ApplyPen();
  ApplyBrush();
  Paint().drawPolygon(points.data(), int(points.size()));
}

bool TChartCanvas::Stampable() const {
  // An opaque solid brush, outlined in a plain one-pixel pen or not at all,
  // on a painter that moves shapes by whole pixels only: kept shapes
  // (ShapeStamps.h) paint its pixels. A printer gets its shapes whole. The
  // pen is the canvas's own: one copying its colour, on a painter that
  // copies too. The painter's pen is set only when it draws a shape itself,
  // so a painter still in a combining mode of an earlier pen draws this
  // shape after taking the pen.
  if (Brush.Style != bsSolid || Pen.Mode != pmCopy) return false;
  if (!Painter_->paintEngine() || Painter_->paintEngine()->type() != QPaintEngine::Raster) return false;
  if (UsePen() && !PlainPen(Pen, *Painter_)) return false;
  if (Painter_->testRenderHint(QPainter::Antialiasing) || Painter_->opacity() < 1.0 ||
      Painter_->compositionMode() != QPainter::CompositionMode_SourceOver ||
      Painter_->transform().type() != QTransform::TxNone)
    return false;
  const QTransform& t = Painter_->deviceTransform();
  return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

void TChartCanvas::Stamp(const std::vector<TShapeStamps::TRun>& runs, QPoint origin, const QRect& reach) {
  // Nothing the runs depend on changes between them: with the whole shape
  // inside the clip, each run is its pixels written, not a fill to cut.
  if (DirectReady() && Direct_.Holds(reach)) {
    const QRgb pen = ColorToRgb(Pen.Color), brush = ColorToRgb(Brush.Color);
    for (const TShapeStamps::TRun& r : runs)
      Direct_.Run(origin.x() + r.X, origin.y() + r.Y, r.Len, r.Vertical, r.Pen ? pen : brush);
    return;
  }
  for (const TShapeStamps::TRun& r : runs) {
    const QRect run = r.Vertical ? QRect(origin.x() + r.X, origin.y() + r.Y, 1, r.Len)
                                 : QRect(origin.x() + r.X, origin.y() + r.Y, r.Len, 1);
    Fill(run, r.Pen ? Pen.Color : Brush.Color);
  }
}

bool TChartCanvas::StampPolygon(std::span<const QPoint> points) {
  // Small shapes by the thousand (wedges, band steps, marks), each a whole
  // polygon set-up for the painter otherwise.
  if (!TShapeStamps::Fits(points) || !Stampable()) return false;
  int minX = points.front().x(), maxX = minX, minY = points.front().y(), maxY = minY;
  for (const QPoint& p : points) {
    if (std::abs(p.x()) > Near || std::abs(p.y()) > Near) return false;
    minX = std::min(minX, p.x());
    maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y());
    maxY = std::max(maxY, p.y());
  }
  const std::vector<TShapeStamps::TRun>& runs = Stamps_.Get(points, UsePen(), Pen.Width);
  if (runs.empty()) return false;  // no pixels, or more than the stamp holds
  constexpr int m = TShapeStamps::Margin;
  Stamp(runs, points.front(), QRect(QPoint(minX - m, minY - m), QPoint(maxX + m, maxY + m)));
  return true;
}

void TChartCanvas::Polyline(std::span<const QPoint> points) {
  if (!Painter_ || points.empty()) return;
  ApplyPen();
  PenPos_ = points.back();
  // An open polyline in a plain one-pixel pen with every corner on the
  // image: its runs (ThinLine.h) written into the image are the painter's
  // pixels (the wedges of fractal marks by the thousand).
  if (points.size() >= 2 && points.front() != points.back() && UsePen() && PlainPen(Pen, *Painter_) &&
      Painter_->opacity() >= 1.0 && DirectReady() &&
      std::all_of(points.begin(), points.end(), [this](const QPoint& p) { return Direct_.OnImage(p.x(), p.y()); })) {
    const QRgb ink = ColorToRgb(Pen.Color);
    TThinPolyline line;
    for (size_t k = 1; k < points.size(); ++k)
      line.Segment(points[k - 1].x(), points[k - 1].y(), points[k].x(), points[k].y(),
                   [&](int x, int y, int w, int h) { Direct_.Span(x, y, w, h, ink); });
    return;
  }
  Paint().drawPolyline(points.data(), int(points.size()));
}

void TChartCanvas::Line(int x1, int y1, int x2, int y2) {
  PenPos_ = QPoint(x2, y2);
  if (!Painter_ || !UsePen()) return;
  ApplyPen();
  // A line along one column or one row in a plain one-pixel pen takes the
  // pixels from its lesser end up to, not including, its greater end, in
  // either direction (a line of no length its one pixel): one fill paints
  // them. Wicks, separators and steps are such lines by the thousand. Far
  // off the device the painter cuts the line first; those are left to it.
  if ((x1 == x2 || y1 == y2) && PlainPen(Pen, *Painter_) && Painter_->opacity() >= 1.0 && std::abs(x1) <= Near &&
      std::abs(x2) <= Near && std::abs(y1) <= Near && std::abs(y2) <= Near) {
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const int right = x1 == x2 ? left + 1 : std::max(x1, x2), bottom = y1 == y2 ? top + 1 : std::max(y1, y2);
    Fill(Exclusive(left, top, right, bottom), Pen.Color);
    return;
  }
  // A slanted one on the image in such a pen: its runs (ThinLine.h) written
  // into the image are the painter's pixels (trend joins by the thousand).
  if (PlainPen(Pen, *Painter_) && Painter_->opacity() >= 1.0 && DirectReady() && Direct_.OnImage(x1, y1) &&
      Direct_.OnImage(x2, y2)) {
    const QRgb ink = ColorToRgb(Pen.Color);
    ThinLineRuns(x1, y1, x2, y2, [&](int x, int y, int w, int h) { Direct_.Span(x, y, w, h, ink); });
    return;
  }
  Paint().drawLine(x1, y1, x2, y2);
}

bool TChartCanvas::OutlineIsBorder() const {
  return Painter_ && UsePen() && PlainPen(Pen, *Painter_) && Painter_->opacity() >= 1.0;
}

void TChartCanvas::MoveTo(int x, int y) { PenPos_ = QPoint(x, y); }

void TChartCanvas::LineTo(int x, int y) { Line(PenPos_.x(), PenPos_.y(), x, y); }

void TChartCanvas::DoHorizLine(int x1, int x2, int y) { Line(x1, y, x2, y); }

void TChartCanvas::DoVertLine(int x, int y1, int y2) { Line(x, y1, x, y2); }

void TChartCanvas::SetPixel(int x, int y, TColor color) {
  if (!Painter_) return;
  ApplyPen();
  Fill(QRect(x, y, 1, 1), color);
}

void TChartCanvas::TextOut(int x, int y, const QString& text) {
  if (!Painter_ || text.isEmpty()) return;
  const QFont& font = CurrentFont();
  const TChartTextLayouts::TLaid& laid = ChartTextLayouts().Get(Font, font, text);
  const TChartPen savedPen = Pen;
  Pen = TChartPen{.Color = Font.Color, .Mode = Pen.Mode};
  ApplyPen();
  Pen = savedPen;
  if (UseBrush()) {
    const QRect back(x, y, laid.Width, MeasureHeight_);
    if (Brush.Style == bsSolid)
      Fill(back, Brush.Color);
    else
      Paint().fillRect(back, Lookup(Brushes_, Brush, MakeBrush));
  }
  ApplyFont();
  if (!laid.Drawable) {
    Paint().drawText(QPoint(x, y + MeasureAscent_), text);
    return;
  }
  if (CoverText(laid, x, y)) return;
  const QPointF origin(x, y + laid.Shift);
  for (const QGlyphRun& run : laid.Runs) Paint().drawGlyphRun(origin, run);
}

namespace {

// The raster painter's two blends of a colour into a pixel at a coverage
// (each channel apart, rounded its way): an interpolation of the two, or the
// colour's share added to what is left of the pixel.
uint32_t Interpolate255(uint32_t x, uint32_t a, uint32_t y, uint32_t b) {
  uint32_t t = (x & 0xff00ffu) * a + (y & 0xff00ffu) * b;
  t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
  t &= 0xff00ffu;
  x = ((x >> 8) & 0xff00ffu) * a + ((y >> 8) & 0xff00ffu) * b;
  x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
  return (x & 0xff00ff00u) | t;
}

uint32_t ByteMul(uint32_t x, uint32_t a) {
  uint32_t t = (x & 0xff00ffu) * a;
  t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
  t &= 0xff00ffu;
  x = ((x >> 8) & 0xff00ffu) * a;
  x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
  return (x & 0xff00ff00u) | t;
}

inline QRgb BlendCover(int ABlend, QRgb ADst, QRgb AColor, uint32_t ACover) {
  if (ACover == 255) return AColor;
  if (ABlend == 1) return Interpolate255(AColor, ACover, ADst, 255 - ACover);
  const uint32_t s = ByteMul(AColor, ACover);
  return s + ByteMul(ADst, 255 - qAlpha(s));
}

// Room around a text's box where its glyphs may reach (overhangs, accents).
int CoverMargin(int AHeight) { return std::max(8, AHeight); }

// The text's glyphs drawn by a painter of its own on a 32-bit image filled
// in AGround at (AMargin, AMargin + the layout's shift), in AColor.
QImage DrawnGlyphs(const TChartTextLayouts::TLaid& ALaid, int AHeight, QRgb AColor,
                   const std::function<QRgb(int, int)>& AGround) {
  const int m = CoverMargin(AHeight);
  QImage image(ALaid.Width + 2 * m, AHeight + 2 * m, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] = AGround(x, y);
  }
  QPainter p(&image);
  p.setPen(QColor::fromRgb(AColor));
  const QPointF origin(m, m + ALaid.Shift);
  for (const QGlyphRun& run : ALaid.Runs) p.drawGlyphRun(origin, run);
  return image;
}

// The coverage of the text's pixels: its glyphs in white over black are
// each pixel's coverage in all three channels. None where a channel differs
// (glyphs drawn by subpixels) or the glyphs reach the image's edge.
bool TakeCover(const TChartTextLayouts::TLaid& ALaid, int AHeight) {
  const int m = CoverMargin(AHeight);
  if (ALaid.Width <= 0 || AHeight <= 0 || ALaid.Width + 2 * m > 2048 || AHeight + 2 * m > 512) return false;
  const QImage image = DrawnGlyphs(ALaid, AHeight, 0xffffffffu, [](int, int) { return 0xff000000u; });
  std::vector<TChartTextLayouts::TLaid::TCover> cover;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = row[x];
      if ((c & 0xffffffu) == 0) continue;
      if (qRed(c) != qGreen(c) || qRed(c) != qBlue(c) || x == 0 || y == 0 || x == image.width() - 1 ||
          y == image.height() - 1)
        return false;
      cover.push_back({int16_t(x - m), int16_t(y - m), uint8_t(qRed(c))});
    }
  }
  // A layout keeps its list as long as it is cached: at its size, not at
  // the room its growth left.
  cover.shrink_to_fit();
  QRect box;
  for (const TChartTextLayouts::TLaid::TCover& c : cover) box |= QRect(c.X, c.Y, 1, 1);
  ALaid.Cover = std::move(cover);
  ALaid.CoverBox = box;
  return true;
}

// Which blend the painter's own drawing of the text in AColor over pixels
// of every kind follows, 0 for neither.
int CheckCover(const TChartTextLayouts::TLaid& ALaid, int AHeight, QRgb AColor) {
  const auto ground = [](int x, int y) {
    uint32_t h = uint32_t(x) * 0x9e3779b1u ^ uint32_t(y) * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 13;
    return 0xff000000u | h;
  };
  const QImage drawn = DrawnGlyphs(ALaid, AHeight, AColor, ground);
  const int m = CoverMargin(AHeight);
  for (int blend = 1; blend <= 2; ++blend) {
    QImage expected(drawn.size(), QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(expected.scanLine(y));
      for (int x = 0; x < expected.width(); ++x) row[x] = ground(x, y);
    }
    for (const TChartTextLayouts::TLaid::TCover& c : ALaid.Cover) {
      QRgb& px = reinterpret_cast<QRgb*>(expected.scanLine(c.Y + m))[c.X + m];
      px = BlendCover(blend, px, AColor, c.Alpha);
    }
    if (expected == drawn) return blend;
  }
  return 0;
}

}  // namespace

bool TChartCanvas::CoverText(const TChartTextLayouts::TLaid& laid, int x, int y) {
  // A 32-bit image without alpha, written by the canvas, text smoothed as a
  // painter's texts are by default, nothing moved or scaled.
  if (laid.Covered < 0 || !DirectReady() || Painter_->opacity() < 1.0 ||
      Painter_->renderHints() != QPainter::TextAntialiasing || Painter_->transform().type() != QTransform::TxNone ||
      Direct_.Offset() != QPoint() || static_cast<const QImage*>(Painter_->device())->format() != QImage::Format_RGB32)
    return false;
  if (laid.Covered == 0) laid.Covered = TakeCover(laid, MeasureHeight_) ? 1 : -1;
  if (laid.Covered < 0) return false;
  const QRgb color = 0xff000000u | ColorToRgb(Font.Color);
  const auto checked = laid.CoverColors.begin() + laid.CoverColorCount;
  if (std::find(laid.CoverColors.begin(), checked, color) == checked) {
    // Each colour is checked once against the painter's own drawing of the
    // text; the check tells which blend it follows.
    const int blend = CheckCover(laid, MeasureHeight_, color);
    if (blend == 0 || (laid.CoverBlend != 0 && blend != laid.CoverBlend)) {
      laid.Covered = -1;
      return false;
    }
    laid.CoverBlend = uint8_t(blend);
    laid.CoverColors[size_t(laid.CoverColorNext)] = color;
    laid.CoverColorNext = (laid.CoverColorNext + 1) % int(laid.CoverColors.size());
    laid.CoverColorCount =
        std::max(laid.CoverColorCount, laid.CoverColorNext == 0 ? int(laid.CoverColors.size()) : laid.CoverColorNext);
  }
  if (!Direct_.Holds(laid.CoverBox.translated(x, y))) {
    for (const TChartTextLayouts::TLaid::TCover& c : laid.Cover)
      if (QRgb* px = Direct_.PixelAt(x + c.X, y + c.Y)) *px = BlendCover(laid.CoverBlend, *px, color, c.Alpha);
    return true;
  }
  // Wholly inside the clip (most texts): each pixel at its place from the
  // text's corner.
  QRgb* const corner = Direct_.PixelUncut(x, y);
  const qsizetype row = Direct_.RowPixels();
  const int blend = laid.CoverBlend;
  for (const TChartTextLayouts::TLaid::TCover& c : laid.Cover) {
    QRgb& px = corner[qsizetype(c.Y) * row + c.X];
    px = BlendCover(blend, px, color, c.Alpha);
  }
  return true;
}

int TChartCanvas::TextWidth(const QString& text) {
  if (text.isEmpty()) return 0;
  return ChartTextLayouts().Get(Font, CurrentFont(), text).Width;
}

int TChartCanvas::TextHeight(const QString& text) {
  const QFont& font = CurrentFont();
  return text.contains(QLatin1Char('\n')) ? QFontMetrics(font).boundingRect(QRect(), 0, text).height() : MeasureHeight_;
}

void TChartCanvas::Draw(int x, int y, const QImage& image) {
  if (!Painter_ || image.isNull()) return;
  ApplyPen();
  Paint().drawImage(QPoint(x, y), image);
}

void TChartCanvas::ClipRectangle(int left, int top, int right, int bottom) {
  if (!Painter_) return;
  const QRect rect = Exclusive(left, top, right, bottom);
  UnclipPending_ = false;
  if (!ClipHeld_ || HeldClip_ != rect || !Painter_->hasClipping()) {
    Painter_->setClipRect(rect);
    ClipHeld_ = true;
    HeldClip_ = rect;
  }
  Direct_.Clip(rect);
}

void TChartCanvas::UnClipRectangle() {
  if (!Painter_) return;
  if (ClipHeld_)
    UnclipPending_ = true;
  else
    Painter_->setClipping(false);
  Direct_.Unclip();
}

void TChartCanvas::AlphaPolygon(std::span<const QPoint> points, TColor color, int alpha) {
  if (!Painter_ || points.size() < 3 || alpha <= 0) return;
  QColor c = ColorToQColor(color);
  c.setAlpha(alpha > 255 ? 255 : alpha);
  Paint().save();
  Painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  Painter_->setPen(Qt::NoPen);
  Painter_->setBrush(c);
  Paint().drawPolygon(points.data(), int(points.size()));
  Painter_->restore();
}

#pragma once
// Opaque rectangle fills written straight into the image a painter paints
// on, where that writes the very pixels the painter's own fill would.
//
// A chart fills tens of thousands of small rectangles a paint (candle
// bodies, wicks, separators, the runs of kept shapes), and each fill through
// the painter sets up its whole span machinery for a few pixels. The raster
// painter fills a rectangle of whole pixels in an opaque colour, copying,
// without antialiasing, moved by whole pixels at most, by cutting it to its
// clip rectangle and the image and storing the colour in every pixel left:
// the same is done here. Everything else (another device, a printer, a scale
// or a device pixel ratio, a clip that is not one rectangle, the system clip
// of a widget's painter, a translucent or combining mode, an image format
// other than the 32-bit ones) stays with the painter.
//
// The clip is the one thing the painter may change between fills: its
// owner reports every clip it sets (Clip, Unclip) and reads the painter
// afresh (Sync) after anyone else may have changed it.

#include <QRect>
#include <QRgb>
#include <algorithm>
#include <cstdint>

class QPainter;

class TDirectFill {
 public:
  // Reads what the painter holds now: its device, transform, hints and
  // clip. With no painter, or one this cannot follow, fills are left to it.
  void Sync(const QPainter* painter);
  // The painter's clip, just replaced by the rectangle (logical coordinates,
  // as given to QPainter::setClipRect) or turned off.
  void Clip(const QRect& rect);
  void Unclip();

  // Whether fills may go straight into the image while the painter is
  // clipped as ClipOn says (the owner checks this against the painter).
  bool Ready() const { return Device_ && ClipKnown_; }
  bool ClipOn() const { return ClipOn_; }
  // What fills are cut to and the image, in device pixels, and the shift
  // from logical to device pixels. Only while Ready.
  QRect ClipRect() const { return Clip_; }
  QRect ImageRect() const { return Bounds_; }
  QPoint Offset() const { return Offset_; }
  // The pixel at (X, Y) (logical coordinates), uncut: only within a
  // rectangle that Holds; the pixels below it lie a row's pixels on.
  QRgb* PixelUncut(int x, int y) const {
    return reinterpret_cast<QRgb*>(Bits_ + qsizetype(y + Offset_.y()) * Stride_) + (x + Offset_.x());
  }
  qsizetype RowPixels() const { return Stride_ / qsizetype(sizeof(QRgb)); }
  // The pixel at (X, Y) (logical coordinates) where a fill would write it,
  // else nullptr. Only while Ready.
  QRgb* PixelAt(int x, int y) const {
    const int dx = x + Offset_.x(), dy = y + Offset_.y();
    if (dx < Clip_.left() || dx > Clip_.right() || dy < Clip_.top() || dy > Clip_.bottom()) return nullptr;
    return reinterpret_cast<QRgb*>(Bits_ + qsizetype(dy) * Stride_) + dx;
  }

  // Fills the rectangle (logical coordinates) in the opaque colour, cut as
  // the painter cuts it. Only while Ready.
  void Fill(QRect rect, QRgb color) const;
  // The same for a run of a stepped line: W pixels along a row or H down a
  // column from (X, Y) (logical coordinates, both extents positive, the run
  // near the image). Lines are written a run at a time by the hundred
  // thousand, most of them down one column, where a fill of one pixel a row
  // costs many times the pixel.
  void Span(int x, int y, int w, int h, QRgb color) const {
    int x1 = x + Offset_.x(), y1 = y + Offset_.y();
    int x2 = std::min(x1 + w, Clip_.right() + 1), y2 = std::min(y1 + h, Clip_.bottom() + 1);
    x1 = std::max(x1, Clip_.left());
    y1 = std::max(y1, Clip_.top());
    if (x2 <= x1 || y2 <= y1) return;
    const QRgb pixel = 0xff000000u | color;
    uchar* row = Bits_ + qsizetype(y1) * Stride_ + qsizetype(x1) * qsizetype(sizeof(QRgb));
    if (x2 - x1 == 1) {
      for (int k = y2 - y1; k > 0; --k, row += Stride_) *reinterpret_cast<QRgb*>(row) = pixel;
      return;
    }
    for (int k = y2 - y1; k > 0; --k, row += Stride_) std::fill_n(reinterpret_cast<QRgb*>(row), x2 - x1, pixel);
  }
  // Whether the point (logical coordinates) lies on the image, where the
  // painter steps a line without cutting it first. Only while Ready.
  bool OnImage(int x, int y) const {
    const int dx = x + Offset_.x(), dy = y + Offset_.y();
    return dx >= Bounds_.left() && dx <= Bounds_.right() && dy >= Bounds_.top() && dy <= Bounds_.bottom();
  }
  // Whether the rectangle (logical coordinates) lies wholly inside what
  // fills are cut to: the runs of a shape within it are written uncut.
  // Only while Ready.
  bool Holds(const QRect& rect) const { return Clip_.contains(rect.translated(Offset_)); }
  // LEN pixels from (X, Y) (logical coordinates) down a column or along a
  // row in the opaque colour, uncut: only within a rectangle that Holds.
  void Run(int x, int y, int len, bool vertical, QRgb color) const {
    const QRgb pixel = 0xff000000u | color;
    QRgb* at = reinterpret_cast<QRgb*>(Bits_ + qsizetype(y + Offset_.y()) * Stride_) + (x + Offset_.x());
    if (!vertical) {
      std::fill_n(at, len, pixel);
      return;
    }
    for (int k = 0; k < len; ++k, at = reinterpret_cast<QRgb*>(reinterpret_cast<uchar*>(at) + Stride_)) *at = pixel;
  }

 private:
  uchar* Bits_ = nullptr;
  qsizetype Stride_ = 0;
  QRect Bounds_;  // the image in device pixels
  QPoint Offset_;  // logical to device pixels
  QRect Clip_;  // in device pixels, within Bounds_
  bool Device_ = false, ClipKnown_ = false, ClipOn_ = false;
};

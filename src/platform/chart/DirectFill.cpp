#include "platform/chart/DirectFill.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdint>

void TDirectFill::Sync(const QPainter* painter) {
  Device_ = ClipKnown_ = ClipOn_ = false;
  Bits_ = nullptr;
  if (!painter || !painter->isActive()) return;
  QPaintEngine* engine = painter->paintEngine();
  QPaintDevice* device = painter->device();
  // The painter's own image, not a widget's backing store reached through a
  // redirection, and no system clip (a widget's exposed region).
  if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image ||
      engine->paintDevice() != device || !engine->systemClip().isEmpty())
    return;
  const QImage* image = static_cast<const QImage*>(device);
  switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      break;
    default:
      return;
  }
  if (painter->testRenderHint(QPainter::Antialiasing) || painter->opacity() < 1.0) return;
  const QTransform& t = painter->deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) ||
      std::abs(t.dx()) > 1 << 20 || std::abs(t.dy()) > 1 << 20)
    return;
  // The painter opened the image for writing when it began (QImage detaches
  // its pixels then), so the painter and this write the same pixels; the
  // non-const bits() would detach again if the image were shared by now.
  Bits_ = const_cast<uchar*>(image->constBits());
  Stride_ = image->bytesPerLine();
  Bounds_ = image->rect();
  Offset_ = QPoint(int(t.dx()), int(t.dy()));
  Device_ = Bits_ != nullptr;
  if (!painter->hasClipping()) {
    Unclip();
    return;
  }
  // A clip set before this took the painter is followed only when it is
  // one whole rectangle; otherwise fills wait for the next Clip or Unclip.
  const QRegion clip = painter->clipRegion();
  if (clip.rectCount() == 1) Clip(clip.boundingRect());
}

void TDirectFill::Clip(const QRect& rect) {
  // A rectangle of no or negative extent is normalised or emptied by the
  // painter's own rules; such clips are left to the painter.
  ClipOn_ = true;
  ClipKnown_ = rect.width() > 0 && rect.height() > 0;
  Clip_ = rect.translated(Offset_) & Bounds_;
}

void TDirectFill::Unclip() {
  ClipOn_ = false;
  ClipKnown_ = true;
  Clip_ = Bounds_;
}

void TDirectFill::Fill(QRect rect, QRgb color) const {
  // As the raster painter takes a rectangle: its corners moved to the
  // device, the far edges swapped with the near ones where the extent is
  // negative, then cut to the clip (the image where there is none).
  int64_t x1 = int64_t(rect.x()) + Offset_.x(), x2 = x1 + rect.width();
  int64_t y1 = int64_t(rect.y()) + Offset_.y(), y2 = y1 + rect.height();
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  x1 = std::max<int64_t>(x1, Clip_.left());
  y1 = std::max<int64_t>(y1, Clip_.top());
  x2 = std::min<int64_t>(x2, int64_t(Clip_.right()) + 1);
  y2 = std::min<int64_t>(y2, int64_t(Clip_.bottom()) + 1);
  if (x2 <= x1 || y2 <= y1) return;
  const QRgb pixel = 0xff000000u | color;
  const size_t width = size_t(x2 - x1);
  uchar* row = Bits_ + y1 * Stride_ + x1 * int64_t(sizeof(QRgb));
  // Columns one pixel wide (band steps, wicks, line runs) are most fills.
  if (width == 1) {
    for (int64_t y = y1; y < y2; ++y, row += Stride_) *reinterpret_cast<QRgb*>(row) = pixel;
    return;
  }
  for (int64_t y = y1; y < y2; ++y, row += Stride_) std::fill_n(reinterpret_cast<QRgb*>(row), width, pixel);
}

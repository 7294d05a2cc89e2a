#include "platform/chart/ShapeStamps.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace {

// The colours the shape is drawn in to tell its pixels apart.
constexpr QRgb Ground = 0xff0000ffu, FillColour = 0xff00ff00u, OutlineColour = 0xffff0000u;

// The box of the corners, relative to the first one.
QRect CornerBox(std::span<const QPoint> points) {
  const QPoint o = points.front();
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const QPoint& p : points) {
    minX = std::min(minX, p.x() - o.x());
    maxX = std::max(maxX, p.x() - o.x());
    minY = std::min(minY, p.y() - o.y());
    maxY = std::max(maxY, p.y() - o.y());
  }
  return QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

}  // namespace

bool TShapeStamps::Fits(std::span<const QPoint> points) {
  if (points.size() < 3 || points.size() > 4) return false;
  const QRect box = CornerBox(points);
  return -box.left() <= MaxSpan && box.right() <= MaxSpan && -box.top() <= MaxSpan && box.bottom() <= MaxSpan &&
         std::min(box.right() - box.left(), box.bottom() - box.top()) <= MaxNarrow;
}

const std::vector<TShapeStamps::TRun>& TShapeStamps::Get(std::span<const QPoint> points, bool outline,
                                                         int outlineWidth) {
  const QPoint o = points.front();
  // Each offset from the first corner in 11 bits, a corner's two in 22:
  // two corners in the first word, the third and the flags in the second.
  TKey key{0, (points.size() == 4 ? 1u : 0u) | (outline ? 2u : 0u) | (outlineWidth > 0 ? 4u : 0u)};
  for (size_t k = 1; k < 4; ++k) {
    const QPoint d = k < points.size() ? points[k] - o : QPoint();
    const uint64_t bits = uint64_t(d.x() + MaxSpan) | uint64_t(d.y() + MaxSpan) << 11;
    if (k < 3)
      key.A |= bits << (22 * (k - 1));
    else
      key.B |= bits << 3;
  }
  const auto found = Stamps_.find(key);
  if (found != Stamps_.end()) return found->second;
  return Make(key, CornerBox(points), outline, outlineWidth,
              [&](QPainter& p, QPoint at) {
                QPoint moved[4];
                for (size_t k = 0; k < points.size(); ++k) moved[k] = points[k] - o + at;
                p.drawPolygon(moved, int(points.size()));
              });
}

const std::vector<TShapeStamps::TRun>& TShapeStamps::GetEllipse(QSize size, bool outline, int outlineWidth) {
  // Apart from polygons' keys by a bit no corner offset reaches.
  const TKey key{uint64_t(size.width()) | uint64_t(size.height()) << 11,
                 uint64_t(1) << 40 | (outline ? 2u : 0u) | (outlineWidth > 0 ? 4u : 0u)};
  // A run of marks asks for the same dot again and again.
  if (LastEllipse_ && LastEllipseKey_ == key) return *LastEllipse_;
  const auto found = Stamps_.find(key);
  if (found != Stamps_.end()) {
    LastEllipseKey_ = key;
    LastEllipse_ = &found->second;
    return found->second;
  }
  return Make(key, QRect(0, 0, size.width(), size.height()), outline, outlineWidth, [&](QPainter& p, QPoint at) {
    p.drawEllipse(QRect(at.x(), at.y(), size.width() - 1, size.height() - 1));
  });
}

template <class Draw>
const std::vector<TShapeStamps::TRun>& TShapeStamps::Make(const TKey& key, QRect box, bool outline,
                                                          int outlineWidth, Draw draw) {
  if (Stamps_.size() >= MaxStamps) {
    Stamps_.clear();
    LastEllipse_ = nullptr;
  }
  const int w = box.width() + 2 * Margin, h = box.height() + 2 * Margin;
  const QPoint at(Margin - box.left(), Margin - box.top());  // where the shape's origin is drawn
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Ground);
  {
    QPainter p(&image);
    if (outline) {
      QPen pen(QColor::fromRgb(OutlineColour), outlineWidth);
      pen.setCapStyle(Qt::FlatCap);
      pen.setJoinStyle(Qt::MiterJoin);
      p.setPen(pen);
    } else {
      p.setPen(Qt::NoPen);
    }
    p.setBrush(QColor::fromRgb(FillColour));
    draw(p, at);
  }

  // A shape that paints on the image's edge may reach further than the
  // image: it is kept with no runs, and left to the painter.
  const auto pixel = [&](int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; };
  for (int x = 0; x < w; ++x)
    if (pixel(x, 0) != Ground || pixel(x, h - 1) != Ground) return Stamps_.emplace(key, std::vector<TRun>()).first->second;
  for (int y = 0; y < h; ++y)
    if (pixel(0, y) != Ground || pixel(w - 1, y) != Ground) return Stamps_.emplace(key, std::vector<TRun>()).first->second;

  // Runs down the columns and along the rows; the fewer are kept.
  const auto runs = [&](bool vertical) {
    std::vector<TRun> out;
    const int lines = vertical ? w : h, length = vertical ? h : w;
    for (int a = 0; a < lines; ++a)
      for (int b = 0; b < length;) {
        const QRgb c = vertical ? pixel(a, b) : pixel(b, a);
        int e = b + 1;
        while (e < length && (vertical ? pixel(a, e) : pixel(e, a)) == c) ++e;
        if (c != Ground) {
          const int x = vertical ? a : b, y = vertical ? b : a;
          out.push_back({int16_t(x - at.x()), int16_t(y - at.y()), int16_t(e - b), vertical, c == OutlineColour});
        }
        b = e;
      }
    return out;
  };
  std::vector<TRun> down = runs(true), along = runs(false);
  return Stamps_.emplace(key, along.size() < down.size() ? std::move(along) : std::move(down)).first->second;
}

/*
 * Replays wide lines and rectangle outlines from stored pixel runs, so that only a shape not seen
 * before is stroked by the painter. Both public calls work out a box around their coordinates and
 * pass it to Keep with a callback that does the drawing. Keep turns away painter states it cannot
 * reproduce, looks for a matching entry, and falls back on Make, which strokes into a mask and
 * reads the runs back. A false result means nothing was written to the image, so the caller can
 * still paint normally.
 */
#include "platform/chart/WideLines.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/chart/ChartSeries.h"
#include "platform/chart/DirectFill.h"

namespace {

constexpr QRgb MaskGround = 0xff000000u, MaskInk = 0xffffffffu;

// Only a quick filter: Keep still compares the coordinates themselves, so two shapes with equal
// hashes cannot be mixed up. The multiply and shift after each value make the order of the
// coordinates count.
uint64_t HashCoords(const int* ACoords, int ACount) {
  uint64_t h = 0x9e3779b97f4a7c15u ^ uint64_t(ACount);
  for (int i = 0; i < ACount; ++i) {
    h ^= uint64_t(uint32_t(ACoords[i]));
    h *= 0xff51afd7ed558ccdu;
    h ^= h >> 29;
  }
  return h;
}

}  // namespace

bool TWideLines::Draw(QPainter& APainter, const TDirectFill& ADirect, const QPoint* APoints, int ACount) {
  if (ACount < 2) return false;
  QRect box(APoints[0], APoints[0]);
  for (int i = 1; i < ACount; ++i) box |= QRect(APoints[i], APoints[i]);
  // The points are read as a flat int array, which holds only while a QPoint is exactly two ints.
  static_assert(sizeof(QPoint) == 2 * sizeof(int));
  return Keep(APainter, ADirect, kPolyline, reinterpret_cast<const int*>(APoints), 2 * ACount, box,
              [&](QPainter& p) { DrawSeriesPolyline(p, APoints, ACount); });
}

bool TWideLines::DrawRects(QPainter& APainter, const TDirectFill& ADirect, const QRect* ARects, int ACount) {
  if (ACount < 1) return false;
  QRect box;
  // An outline runs one pixel past QRect's right and bottom: left 10 and width 5 give right() 14,
  // but the outline's centre line reaches 15.
  for (int i = 0; i < ACount; ++i) box |= ARects[i].normalized().adjusted(0, 0, 1, 1);
  static_assert(sizeof(QRect) == 4 * sizeof(int));
  return Keep(APainter, ADirect, kRects, reinterpret_cast<const int*>(ARects), 4 * ACount, box,
              [&](QPainter& p) { p.drawRects(ARects, ACount); });
}

template <class TDraw>
bool TWideLines::Keep(QPainter& APainter, const TDirectFill& ADirect, TKind AKind, const int* ACoords, int ACount,
                      QRect ABox, TDraw ADraw) {
  // Runs are stored in device coordinates, so a shifted image would receive them in the wrong
  // place.
  if (!ADirect.Ready() || ADirect.Offset() != QPoint()) return false;
  const QPen& pen = APainter.pen();
  // A solid, opaque pen wider than a pixel, stroked without smoothing over
  // what lies below: its pixels are the pen's colour and nothing else.
  if (pen.widthF() <= 1 || pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern ||
      pen.color().alpha() != 255 || pen.isCosmetic() || APainter.brush().style() != Qt::NoBrush ||
      APainter.testRenderHint(QPainter::Antialiasing) || APainter.opacity() < 1.0 ||
      APainter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      APainter.transform().type() != QTransform::TxNone || !APainter.deviceTransform().isIdentity())
    return false;
  // With the colour replaced by the mask's ink, the same line in another colour finds the same
  // entry.
  QPen shape = pen;
  shape.setColor(QColor::fromRgb(MaskInk));
  const QRect clip = ADirect.ClipOn() ? ADirect.ClipRect() : QRect();
  const QSize device = ADirect.ImageRect().size();
  const uint64_t hash = HashCoords(ACoords, ACount);
  const TLine* line = nullptr;
  for (TLine& l : Lines_)
    if (l.Hash == hash && l.Kind == AKind && int(l.Coords.size()) == ACount && l.Clip == clip && l.Device == device &&
        l.Pen == shape && std::memcmp(l.Coords.data(), ACoords, sizeof(int) * size_t(ACount)) == 0) {
      l.Used = ++Clock_;
      line = &l;
      break;
    }
  if (!line) {
    TLine fresh;
    fresh.Kind = AKind;
    fresh.Coords.assign(ACoords, ACoords + ACount);
    fresh.Hash = hash;
    fresh.Pen = shape;
    fresh.Clip = clip;
    fresh.Device = device;
    line = Make(std::move(fresh), ABox, ADraw);
  }
  if (!line) return false;
  const QRgb color = pen.color().rgb();
  // The line pointer refers into Lines_, so it must be used before another Make adds or replaces
  // an entry.
  for (const TRun& r : line->Runs) ADirect.Span(r.X, r.Y, r.Len, 1, color);
  return true;
}

template <class TDraw>
const TWideLines::TLine* TWideLines::Make(TLine ALine, QRect ABox, TDraw ADraw) {
  // The rows searched: the box and as far around it as a join's miter
  // reaches, within the clip and the device.
  const int reach = int(std::ceil(ALine.Pen.widthF() * std::max(ALine.Pen.miterLimit(), 1.0))) + 4;
  const QRect box = ABox.adjusted(-reach, -reach, reach, reach);
  const QRect bounds = ALine.Clip.isNull() ? QRect(QPoint(), ALine.Device) : ALine.Clip;
  const QRect area = box & bounds;
  if (area.isEmpty()) return nullptr;
  // The mask is reused between shapes and only the searched area is cleared, so pixels outside
  // that area may be stale and must not be read.
  if (Mask_.size() != ALine.Device) Mask_ = QImage(ALine.Device, QImage::Format_RGB32);
  {
    QPainter p(&Mask_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(area, QColor::fromRgb(MaskGround));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!ALine.Clip.isNull()) p.setClipRect(ALine.Clip);
    p.setPen(ALine.Pen);
    p.setBrush(Qt::NoBrush);
    ADraw(p);
  }
  const auto row = [this](int y) { return reinterpret_cast<const QRgb*>(Mask_.constScanLine(y)); };
  // A pixel on the searched rows' edge where the clip or the device does
  // not cut them may have a neighbour beyond: such a line is left to the
  // painter.
  for (int x = area.left(); x <= area.right(); ++x)
    if ((area.top() == box.top() && row(area.top())[x] != MaskGround) ||
        (area.bottom() == box.bottom() && row(area.bottom())[x] != MaskGround))
      return nullptr;
  for (int y = area.top(); y <= area.bottom(); ++y)
    if ((area.left() == box.left() && row(y)[area.left()] != MaskGround) ||
        (area.right() == box.right() && row(y)[area.right()] != MaskGround))
      return nullptr;
  ALine.Used = ++Clock_;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* r = row(y);
    for (int x = area.left(); x <= area.right();) {
      if (r[x] == MaskGround) {
        ++x;
        continue;
      }
      int e = x + 1;
      while (e <= area.right() && r[e] != MaskGround) ++e;
      // The run is half open: ink from x = 3 with e stopping at 7 is stored as length 4.
      ALine.Runs.push_back({x, y, e - x});
      x = e;
    }
  }
  if (Lines_.size() < MaxLines) {
    Lines_.push_back(std::move(ALine));
    return &Lines_.back();
  }
  // When full, the entry with the smallest Used stamp, the one drawn longest ago, is overwritten
  // in place.
  TLine& oldest =
      *std::min_element(Lines_.begin(), Lines_.end(), [](const TLine& a, const TLine& b) { return a.Used < b.Used; });
  oldest = std::move(ALine);
  return &oldest;
}

#include "platform/chart/WideLines.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/chart/ChartSeries.h"
#include "platform/chart/DirectFill.h"

namespace {

constexpr QRgb MaskGround = 0xff000000u, MaskInk = 0xffffffffu;

uint64_t HashLinePoints(const QPoint* APoints, int ACount) {
  uint64_t h = 0x9e3779b97f4a7c15u ^ uint64_t(ACount);
  for (int i = 0; i < ACount; ++i) {
    h ^= uint64_t(uint32_t(APoints[i].x())) | uint64_t(uint32_t(APoints[i].y())) << 32;
    h *= 0xff51afd7ed558ccdu;
    h ^= h >> 29;
  }
  return h;
}

}  // namespace

bool TWideLines::Draw(QPainter& APainter, const TDirectFill& ADirect, const QPoint* APoints, int ACount) {
  if (ACount < 2 || !ADirect.Ready() || ADirect.Offset() != QPoint()) return false;
  const QPen& pen = APainter.pen();
  // A solid, opaque pen wider than a pixel, stroked without smoothing over
  // what lies below: its pixels are the pen's colour and nothing else.
  if (pen.widthF() <= 1 || pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern ||
      pen.color().alpha() != 255 || pen.isCosmetic() || APainter.testRenderHint(QPainter::Antialiasing) ||
      APainter.opacity() < 1.0 || APainter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      APainter.transform().type() != QTransform::TxNone || !APainter.deviceTransform().isIdentity())
    return false;
  QPen shape = pen;
  shape.setColor(QColor::fromRgb(MaskInk));
  const QRect clip = ADirect.ClipOn() ? ADirect.ClipRect() : QRect();
  const QSize device = ADirect.ImageRect().size();
  const uint64_t hash = HashLinePoints(APoints, ACount);
  const TLine* line = nullptr;
  for (TLine& l : Lines_)
    if (l.Hash == hash && int(l.Points.size()) == ACount && l.Clip == clip && l.Device == device && l.Pen == shape &&
        std::memcmp(l.Points.data(), APoints, sizeof(QPoint) * size_t(ACount)) == 0) {
      l.Used = ++Clock_;
      line = &l;
      break;
    }
  if (!line) line = Make(shape, clip, device, APoints, ACount, hash);
  if (!line) return false;
  const QRgb color = pen.color().rgb();
  for (const TRun& r : line->Runs) ADirect.Span(r.X, r.Y, r.Len, 1, color);
  return true;
}

const TWideLines::TLine* TWideLines::Make(const QPen& APen, const QRect& AClip, QSize ADevice, const QPoint* APoints,
                                          int ACount, uint64_t AHash) {
  // The rows searched: the points' box and as far around it as a join's
  // miter reaches, within the clip and the device.
  int minX = APoints[0].x(), maxX = minX, minY = APoints[0].y(), maxY = minY;
  for (int i = 1; i < ACount; ++i) {
    minX = std::min(minX, APoints[i].x());
    maxX = std::max(maxX, APoints[i].x());
    minY = std::min(minY, APoints[i].y());
    maxY = std::max(maxY, APoints[i].y());
  }
  const int reach = int(std::ceil(APen.widthF() * std::max(APen.miterLimit(), 1.0))) + 4;
  const QRect box(QPoint(minX - reach, minY - reach), QPoint(maxX + reach, maxY + reach));
  const QRect bounds = AClip.isNull() ? QRect(QPoint(), ADevice) : AClip;
  const QRect area = box & bounds;
  if (area.isEmpty()) return nullptr;
  if (Mask_.size() != ADevice) Mask_ = QImage(ADevice, QImage::Format_RGB32);
  {
    QPainter p(&Mask_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(area, QColor::fromRgb(MaskGround));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!AClip.isNull()) p.setClipRect(AClip);
    p.setPen(APen);
    p.setBrush(Qt::NoBrush);
    DrawSeriesPolyline(p, APoints, ACount);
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
  TLine line;
  line.Points.assign(APoints, APoints + ACount);
  line.Hash = AHash;
  line.Pen = APen;
  line.Clip = AClip;
  line.Device = ADevice;
  line.Used = ++Clock_;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* r = row(y);
    for (int x = area.left(); x <= area.right();) {
      if (r[x] == MaskGround) {
        ++x;
        continue;
      }
      int e = x + 1;
      while (e <= area.right() && r[e] != MaskGround) ++e;
      line.Runs.push_back({x, y, e - x});
      x = e;
    }
  }
  if (Lines_.size() < MaxLines) {
    Lines_.push_back(std::move(line));
    return &Lines_.back();
  }
  TLine& oldest = *std::min_element(Lines_.begin(), Lines_.end(),
                                    [](const TLine& a, const TLine& b) { return a.Used < b.Used; });
  oldest = std::move(line);
  return &oldest;
}

/*
 * Compares two pictures in memory and reduces their differing pixels to rectangles. ChangedRegion
 * marks the differing columns of each band, cuts them into spans and lets a span take over the
 * matching rectangle that ended right above it. DeviceToLogical turns such a region into widget
 * coordinates and RegionArea sums its size. The functions keep no state between calls.
 */
#include "chartview/ChangedPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int BandRows = 8;  // rows compared as one band
constexpr int JoinGap = 16;  // differing columns at most this far apart share a span
constexpr int Chunk = 16;    // pixels of a row compared at once

}  // namespace

QRegion ChangedRegion(const QImage& AOld, const QImage& ANew) {
  if (AOld.size() != ANew.size() || AOld.format() != ANew.format() || ANew.depth() != 32) return QRegion(ANew.rect());
  const int w = ANew.width(), h = ANew.height();
  std::vector<uint8_t> differs(size_t(std::max(w, 0)));
  // Rectangles of the previous band, open to grow downwards.
  std::vector<QRect> done, open, next;
  for (int y0 = 0; y0 < h; y0 += BandRows) {
    const int y1 = std::min(h, y0 + BandRows);
    std::fill(differs.begin(), differs.end(), uint8_t(0));
    int top = -1, bottom = -1;
    for (int y = y0; y < y1; ++y) {
      const auto* a = reinterpret_cast<const uint32_t*>(AOld.constScanLine(y));
      const auto* b = reinterpret_cast<const uint32_t*>(ANew.constScanLine(y));
      if (std::memcmp(a, b, size_t(w) * 4) == 0) continue;
      // The first and last differing rows bound the band's rectangles, so equal rows at its edges
      // stay out.
      if (top < 0) top = y;
      bottom = y;
      // Equal stretches of a row are passed over a chunk at a time.
      for (int x0 = 0; x0 < w; x0 += Chunk) {
        const int n = std::min(Chunk, w - x0);
        if (std::memcmp(a + x0, b + x0, size_t(n) * 4) == 0) continue;
        for (int x = x0; x < x0 + n; ++x) differs[size_t(x)] |= uint8_t(a[x] != b[x]);
      }
    }
    next.clear();
    if (top >= 0) {
      for (int x = 0; x < w;) {
        if (!differs[size_t(x)]) {
          ++x;
          continue;
        }
        int last = x;
        // The gap is measured from the last differing column: 10 and 26 join, 10 and 27 don't.
        for (int g = x + 1; g < w && g - last <= JoinGap; ++g)
          if (differs[size_t(g)]) last = g;
        QRect span(x, top, last - x + 1, bottom - top + 1);
        // The same columns right above: one rectangle grows down.
        const auto above = std::find_if(open.begin(), open.end(), [&](const QRect& r) {
          return r.left() == span.left() && r.right() == span.right() && r.bottom() + 1 == span.top();
        });
        // The grown rectangle leaves open, so it isn't also stored as finished below.
        if (above != open.end()) {
          span.setTop(above->top());
          open.erase(above);
        }
        next.push_back(span);
        x = last + 1;
      }
    }
    // What is still in open found no continuation in this band and is finished.
    done.insert(done.end(), open.begin(), open.end());
    open.swap(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  QRegion region;
  for (const QRect& r : done) region += r;
  return region;
}

QRegion DeviceToLogical(const QRegion& ARegion, qreal ARatio) {
  if (ARatio == 1.0 || ARatio <= 0) return ARegion;
  QRegion out;
  for (const QRect& r : ARegion) {
    // Rounds outwards: at ratio 1.5, device columns 4 to 7 become widget columns 2 to 5.
    const int l = int(std::floor(r.left() / ARatio)), t = int(std::floor(r.top() / ARatio));
    const int rr = int(std::ceil((r.right() + 1) / ARatio)), b = int(std::ceil((r.bottom() + 1) / ARatio));
    out += QRect(l, t, rr - l, b - t);
  }
  return out;
}

qint64 RegionArea(const QRegion& ARegion) {
  qint64 area = 0;
  // A QRegion's rectangles don't overlap, so no pixel counts twice.
  for (const QRect& r : ARegion) area += qint64(r.width()) * r.height();
  return area;
}

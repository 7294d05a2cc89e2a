#pragma once
// The pixels of small polygons, taken from the painter's own drawing of each
// shape once and kept as runs of whole pixels, so that the same shape drawn
// again is a few rectangle fills.
//
// A chart draws thousands of tiny wedges, triangles and band quads, one or a
// few pixels wide: each is a whole polygon set-up for the painter (an
// outline stroked and a path filled) for a handful of pixels. An aliased
// painter without a world transform, filling in an opaque solid brush and
// outlining in a solid one-pixel pen, paints a shape with whole-pixel
// corners as the same pixels wherever it stands (its fixed-point stepping
// starts from the corners), and a clip only takes pixels away: so the pixels
// of the shape drawn once at the origin, moved to its corners, are its pixels
// anywhere. The test holds this against the painter over every small shape
// of three and four corners, with and without a cutting clip.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class TShapeStamps {
 public:
  // A run of pixels from (X, Y) relative to the first corner, Len long
  // down a column (Vertical) or along a row; Pen where the outline's colour
  // lands, else the fill's.
  struct TRun {
    int16_t X, Y, Len;
    bool Vertical, Pen;
  };

  // The corners a stamp is made for: three or four, each within MaxSpan of
  // the first, and no more than MaxNarrow apart across the shape's narrow
  // side (a stamp's runs go along its long side, a few per pixel across).
  static constexpr int MaxSpan = 1023, MaxNarrow = 64;
  // Room around the shape's box in the image it is taken from (an outline
  // may reach a pixel past it): no run reaches further.
  static constexpr int Margin = 2;
  static bool Fits(std::span<const QPoint> points);

  // The runs of the polygon through APoints (Fits), filled and, with AOutline,
  // outlined in a solid pen of AOutlineWidth; none where the painter's shape
  // reaches past its box (left to the painter). Valid until the next Get.
  const std::vector<TRun>& Get(std::span<const QPoint> points, bool outline, int outlineWidth);
  // The runs of the ellipse the painter draws in a box ASize across from
  // its top-left pixel (drawEllipse of a rectangle one pixel smaller, as
  // outlines are given), at most MaxNarrow each way; the same conditions.
  static bool FitsEllipse(QSize size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= MaxNarrow && size.height() <= MaxNarrow;
  }
  const std::vector<TRun>& GetEllipse(QSize size, bool outline, int outlineWidth);

  size_t Size() const { return Stamps_.size(); }

 private:
  // Shapes kept before the store starts afresh: a chart's shapes repeat
  // from one paint to the next, a few thousand of them.
  static constexpr size_t MaxStamps = 16384;
  struct TKey {
    uint64_t A, B;
    bool operator==(const TKey&) const = default;
  };
  struct THash {
    size_t operator()(const TKey& k) const { return size_t((k.A ^ (k.B * 0xff51afd7ed558ccdu)) * 0x9e3779b97f4a7c15u); }
  };
  // The shape drawn by ADraw(painter, origin) in a box of ABox around its
  // origin, taken apart into runs and kept under AKey.
  template <class Draw>
  const std::vector<TRun>& Make(const TKey& key, QRect box, bool outline, int outlineWidth, Draw draw);

  std::unordered_map<TKey, std::vector<TRun>, THash> Stamps_;
  // The ellipse asked for last (the map's entries stay put until it starts
  // afresh).
  TKey LastEllipseKey_{};
  const std::vector<TRun>* LastEllipse_ = nullptr;
};

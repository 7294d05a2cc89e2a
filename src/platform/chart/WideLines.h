#pragma once
// The pixels of a series' long line in a wide pen, kept from one paint to
// the next.
//
// The painter strokes a wide line into an outline and fills it: a long
// chart's line of thousands of points costs more than all the chart's bars
// (DrawSeriesPolyline keeps it to short runs, still the dearest thing a
// repaint draws). A repaint (the pointer moving, a tip shown) draws the same
// points again. In a solid, opaque pen on an aliased painter that copies
// over what lies below, the line's pixels are all in the pen's colour and
// which pixels they are depends on the points, the pen's shape, the clip and
// the device alone: drawn once by the painter into a mask of the device's
// size under the same clip, they are kept as runs along rows, and the same
// line drawn again is those runs written into the image in its colour.

#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

class QPainter;
class TDirectFill;

class TWideLines {
 public:
  // Draws the polyline through APoints (ACount > 1) in the painter's pen as
  // DrawSeriesPolyline draws it, into the image ADirect writes (synced to
  // the painter); false, drawing nothing, where the pen or the painter is
  // not one whose pixels are kept (the caller draws the line).
  bool Draw(QPainter& APainter, const TDirectFill& ADirect, const QPoint* APoints, int ACount);

  // Lines kept before the oldest gives way: a chart's wide lines of one paint.
  static constexpr size_t MaxLines = 32;
  size_t Size() const { return Lines_.size(); }

 private:
  struct TRun {
    int X, Y, Len;
  };
  struct TLine {
    std::vector<QPoint> Points;
    uint64_t Hash = 0;
    QPen Pen;  // the pen's shape, in the mask's colour
    QRect Clip;
    QSize Device;
    std::vector<TRun> Runs;
    uint64_t Used = 0;
  };
  // The runs of a line not kept yet, drawn by the painter into the mask;
  // nullptr where the line reaches past what is searched.
  const TLine* Make(const QPen& APen, const QRect& AClip, QSize ADevice, const QPoint* APoints, int ACount,
                    uint64_t AHash);

  std::vector<TLine> Lines_;
  QImage Mask_;
  uint64_t Clock_ = 0;
};

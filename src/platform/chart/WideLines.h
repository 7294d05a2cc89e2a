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
// The outlines of a pane's bars in a wide pen are kept alike.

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
  // The same for the outlines of rectangles drawn by one drawRects in the
  // painter's pen (a pane's bars by the thousand) over no brush.
  bool DrawRects(QPainter& APainter, const TDirectFill& ADirect, const QRect* ARects, int ACount);

  // Lines kept before the oldest gives way: a chart's wide lines of one paint.
  static constexpr size_t MaxLines = 32;
  size_t Size() const { return Lines_.size(); }

 private:
  struct TRun {
    int X, Y, Len;
  };
  enum TKind : uint8_t { kPolyline, kRects };
  struct TLine {
    TKind Kind = kPolyline;
    std::vector<int> Coords;  // the points' or the rectangles' coordinates
    uint64_t Hash = 0;
    QPen Pen;  // the pen's shape, in the mask's colour
    QRect Clip;
    QSize Device;
    std::vector<TRun> Runs;
    uint64_t Used = 0;
  };
  // A line's pixels, from the kept ones or drawn afresh: ABox holds its
  // points (or rectangles), ADraw draws it on a painter.
  template <class TDraw>
  bool Keep(QPainter& APainter, const TDirectFill& ADirect, TKind AKind, const int* ACoords, int ACount, QRect ABox,
            TDraw ADraw);
  // The runs of a line not kept yet, drawn by the painter into the mask;
  // nullptr where the line reaches past what is searched.
  template <class TDraw>
  const TLine* Make(TLine ALine, QRect ABox, TDraw ADraw);

  std::vector<TLine> Lines_;
  QImage Mask_;
  uint64_t Clock_ = 0;
};

#pragma once
// The drawing surface of a chart: the pen, brush and font the painting code
// sets, and the drawing operations it calls, on top of a QPainter.
//
// Rectangles are given as left, top, right, bottom with right and bottom
// excluded, and lines leave out their end point, as the painting code computes
// them (a line to the next point continues without painting a pixel twice).
// Pens, brushes and fonts are turned into Qt objects only when they change,
// and the last few of each are kept, so switching between the up and down
// colours of candles costs no allocation.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <array>
#include <span>

#include "platform/chart/ChartTextLayouts.h"
#include "platform/chart/ChartTypes.h"
#include "platform/chart/DirectFill.h"
#include "platform/chart/ShapeStamps.h"

class QPainter;
class QPaintDevice;

class TChartCanvas {
 public:
  TChartCanvas();
  ~TChartCanvas();
  TChartCanvas(const TChartCanvas&) = delete;
  TChartCanvas& operator=(const TChartCanvas&) = delete;

  TChartPen Pen;
  TChartBrush Brush;
  TChartFont Font;

  // Draws through an existing painter (the chart's paint) or opens one of its
  // own on a device (drawing onto a shown chart between paints). Without
  // either, drawing operations do nothing; measuring text always works.
  void Begin(QPainter* painter);
  void Begin(QPaintDevice* device);
  void End();
  bool Active() const { return Painter_ != nullptr; }
  // The device handle, holding every clip asked of the canvas so far. Who
  // changes its clip or transform behind the canvas tells it (PainterChanged).
  QPainter* Painter() const {
    SettleClip();
    SettlePen();
    ClipHeld_ = false;  // the holder may set a clip or move the painter
    return Painter_;
  }
  // The painter to read its hints, opacity and mode from; its clip may still
  // be one the canvas was asked to take off.
  const QPainter* PainterState() const { return Painter_; }
  // To be called after the painter's clip, transform or hints were changed
  // other than through the canvas while it draws on it: opaque fills go
  // straight into the painter's image only as long as the canvas knows them.
  void PainterChanged();

  void FillRect(int left, int top, int right, int bottom);
  void Rectangle(int left, int top, int right, int bottom);
  void RoundRect(int left, int top, int right, int bottom, int cornerW, int cornerH);
  void Ellipse(int left, int top, int right, int bottom);
  // A pie slice of the ellipse in the rectangle, counter-clockwise from the
  // ray through (x3, y3) to the ray through (x4, y4).
  void Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
  void Polygon(std::span<const QPoint> points);
  void Polyline(std::span<const QPoint> points);
  void Line(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void DoHorizLine(int x1, int x2, int y);
  void DoVertLine(int x, int y1, int y2);
  void SetPixel(int x, int y, TColor color);
  // Text with its top-left corner at (x, y); the background is filled with
  // the brush colour unless the brush is clear.
  void TextOut(int x, int y, const QString& text);
  int TextWidth(const QString& text);
  int TextHeight(const QString& text);
  void Draw(int x, int y, const QImage& image);
  // A clip taken off and set again as it was (the loop over the bars does so
  // twice a bar) costs the painter nothing in between: the painter is
  // unclipped only once something is drawn through it meanwhile, and a
  // clip it still holds is not set again. The canvas's own fills follow
  // each clip at once.
  void ClipRectangle(int left, int top, int right, int bottom);
  void UnClipRectangle();
  // A polygon filled in a colour with constant opacity (0 transparent .. 255
  // opaque), without outline.
  void AlphaPolygon(std::span<const QPoint> points, TColor color, int alpha);

  QPoint PenPos() const { return PenPos_; }
  // Rectangle paints its outline in the current pen as the one-pixel border
  // of its box and nothing else (a solid one-pixel pen copying opaque colour
  // onto an aliased painter without a world transform): what is filled
  // inside the border meets it nowhere, before the outline or after it.
  bool OutlineIsBorder() const;

  // The Qt form of a chart pen or font (also used by the series painting).
  static QPen MakePen(const TChartPen& pen);
  static QBrush MakeBrush(const TChartBrush& brush);
  static QFont MakeFont(const TChartFont& font);

 private:
  // Takes the clip off the painter where that was asked and left undone.
  void SettleClip() const {
    if (UnclipPending_) UnclipNow();
  }
  void UnclipNow() const;
  // Hands the painter the pen taken last, where that was left undone: most
  // drawing writes into the image and never asks the painter's pen.
  void SettlePen() const {
    if (PenPending_) SetPainterPen();
  }
  void SetPainterPen() const;
  // The painter to draw through, holding the canvas's clip.
  QPainter& Paint();
  void ApplyPen();
  void ApplyBrush();
  void ApplyFont();
  const QFont& CurrentFont();
  bool UsePen() const { return Pen.Drawn(); }
  bool UseBrush() const { return Brush.Style != bsClear; }
  // An opaque rectangle fill: into the image (DirectFill.h) where that
  // paints the painter's own pixels, else through the painter.
  void Fill(const QRect& rect, TColor color);
  // Whether Fill writes into the image now.
  bool DirectReady() const;
  bool Stampable() const;
  // The runs of a kept shape from ORIGIN, all of them within REACH.
  void Stamp(const std::vector<TShapeStamps::TRun>& runs, QPoint origin, const QRect& reach);
  bool StampPolygon(std::span<const QPoint> points);
  // The glyphs of a laid-out text blended into the image from their kept
  // coverage where that gives the painter's pixels; false where the painter
  // draws them.
  bool CoverText(const TChartTextLayouts::TLaid& laid, int x, int y);

  TShapeStamps Stamps_;
  TDirectFill Direct_;
  QPainter* Painter_ = nullptr;
  QPainter* OwnPainter_ = nullptr;
  QPoint PenPos_;
  // The clip the canvas last set on the painter, while the painter holds it
  // (no one else set another); an unclip asked since then and not yet done.
  mutable bool ClipHeld_ = false, UnclipPending_ = false;
  QRect HeldClip_;

  template <class K, class V>
  struct TCache {
    struct TEntry {
      K Key;
      V Value;
      bool Used = false;
    };
    std::array<TEntry, 8> Entries;
    int Next = 0;
  };
  mutable TCache<TChartPen, QPen> Pens_;
  TCache<TChartBrush, QBrush> Brushes_;
  TCache<TChartFont, QFont> Fonts_;
  // What the painter holds now, so unchanged settings are not set again;
  // its pen (its mode excepted) may still wait for the painter's next
  // drawing (PenPending_).
  TChartPen PainterPen_;
  mutable bool PenPending_ = false;
  TChartBrush PainterBrush_;
  TChartFont PainterFont_;
  bool PainterPenSet_ = false, PainterBrushSet_ = false, PainterFontSet_ = false;
  // The font texts are measured in, with its line height and ascent (the
  // colour is no part of a face).
  TChartFont MeasureFont_;
  QFont MeasureQFont_;
  int MeasureHeight_ = 0, MeasureAscent_ = 0;
  bool MeasureSet_ = false;
};

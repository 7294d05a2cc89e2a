#pragma once
// Drawn layout shapes without input of their own:
// - TKvLine: a straight line across its box (rising, falling, horizontal or
//   vertical) with optional filled arrowheads; the windows use vertical
//   arrow lines as connectors;
// - TKvRoundRect: a rounded frame drawn twice, a second pen over the first,
//   with optional diagonals.
// The arithmetic of the line's ends and arrowheads is in plain functions.

#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QWidget>
#include <array>

enum TLineType { ltUpLine, ltDownLine, ltHLine, ltVLine };

struct TKvLineEnds {
  QPoint From, To;
};

// The ends of a line of Type across a W x H box drawn with a pen PenWidth
// wide: a pen wider than 1 keeps an end at 0 or H inside the box by its width.
TKvLineEnds KvLineEnds(TLineType type, int w, int h, int penWidth);

// The half-height and length of a slanted arrowhead: dx = round(W * Len / L),
// dy = round((H / 2) * Len / L) + 3 with L = sqrt((H / 2)^2 + W^2), halves
// rounded to even.
QPoint KvArrowSize(int w, int h, int arrowLen);

// The arrowheads, tips first. Left and right point along a slanted or
// horizontal line, top and bottom along a vertical one.
QPolygon KvArrowLeft(const QPoint& tip, const QPoint& size);
QPolygon KvArrowRight(const QPoint& tip, const QPoint& size);
QPolygon KvArrowTop(const QPoint& tip, int len);
QPolygon KvArrowBottom(const QPoint& tip, int len);

class TKvLine : public QWidget {
  Q_OBJECT

 public:
  explicit TKvLine(QWidget* parent = nullptr);

  QPen Pen() const { return FPen; }
  void SetPen(const QPen& pen);
  TLineType LineType() const { return FLineType; }
  void SetLineType(TLineType v);
  bool ArrowL() const { return FArrow[0]; }
  bool ArrowT() const { return FArrow[1]; }
  bool ArrowR() const { return FArrow[2]; }
  bool ArrowB() const { return FArrow[3]; }
  void SetArrowL(bool v) { SetArrow(0, v); }
  void SetArrowT(bool v) { SetArrow(1, v); }
  void SetArrowR(bool v) { SetArrow(2, v); }
  void SetArrowB(bool v) { SetArrow(3, v); }
  int ArrowLen() const { return FArrowLen; }
  void SetArrowLen(int v);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void SetArrow(int i, bool v);
  // An arrow that does not fit the line type is skipped; the first time it
  // is met it is reported as a debug message after the paint.
  void ReportMismatch(int i);

  QPen FPen;
  TLineType FLineType = ltUpLine;
  std::array<bool, 4> FArrow{};  // left, top, right, bottom
  std::array<bool, 4> FReported{};
  int FArrowLen = 6;
};

class TKvRoundRect : public QWidget {
  Q_OBJECT

 public:
  explicit TKvRoundRect(QWidget* parent = nullptr);

  // The frame and the diagonals drawn first (Be) and over them (Af). A pen
  // with Qt::NoPen draws nothing.
  QPen PenBefore() const { return FPen[0]; }
  QPen PenAfter() const { return FPen[1]; }
  QPen PenLineDnAf() const { return FPen[2]; }
  QPen PenLineDnBe() const { return FPen[3]; }
  QPen PenLineUpAf() const { return FPen[4]; }
  QPen PenLineUpBe() const { return FPen[5]; }
  void SetPenBefore(const QPen& p) { SetPenAt(0, p); }
  void SetPenAfter(const QPen& p) { SetPenAt(1, p); }
  void SetPenLineDnAf(const QPen& p) { SetPenAt(2, p); }
  void SetPenLineDnBe(const QPen& p) { SetPenAt(3, p); }
  void SetPenLineUpAf(const QPen& p) { SetPenAt(4, p); }
  void SetPenLineUpBe(const QPen& p) { SetPenAt(5, p); }

  // Positive shifts let the frame run over that edge of the control.
  int ShiftL() const { return FShift[0]; }
  int ShiftT() const { return FShift[1]; }
  int ShiftR() const { return FShift[2]; }
  int ShiftB() const { return FShift[3]; }
  void SetShiftL(int v) { SetShift(0, v); }
  void SetShiftT(int v) { SetShift(1, v); }
  void SetShiftR(int v) { SetShift(2, v); }
  void SetShiftB(int v) { SetShift(3, v); }
  // Size of the corner ellipse.
  int Round() const { return FRound; }
  void SetRound(int v);

  // Presets: 1 blue-and-aqua frame with a cross, 2 the same without the
  // cross, 3 a thinner frame without the cross; other values are only kept.
  int Init() const { return FInit; }
  void SetInit(int v);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void SetPenAt(int i, const QPen& p);
  void SetShift(int i, int v);

  std::array<QPen, 6> FPen;
  std::array<int, 4> FShift{};  // left, top, right, bottom
  int FRound = 20;
  int FInit = 0;
};

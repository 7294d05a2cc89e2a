#pragma once
// The geometry and hit rules of the radio bar (TRadioKv), without a widget.
//
// Rectangles follow the convention of the shaded drawing routines: a QRect is
// read with Right = x + width and Bottom = y + height, and a point lies in it
// when Left <= X <= Right and Top <= Y <= Bottom (edges included, as
// PtInRect_ reads it). Two neighbouring segments therefore share one column.

#include <QPoint>
#include <QRect>
#include <array>

// Width of a side button's zone at a segment's end.
inline constexpr int kRadioSideBtnWidth = 8;
// Only items 0..10 can carry a right side button.
inline constexpr int kRadioSideBtnItems = 11;

// What a mouse press on the bar does.
enum class TRadioBarAction {
  None,       // outside every segment (or no items)
  SideBtn0L,  // the left side button of item 0
  SideBtn,    // the right side button of item Index
  Select,     // select item Index
};

struct TRadioBarHit {
  TRadioBarAction Action = TRadioBarAction::None;
  int Index = -1;
};

struct TRadioBarGeometry {
  QRect Strip;  // the inner rectangle inside the margins
  int Count = 0;
  bool SideBtn0L = false;
  std::array<bool, kRadioSideBtnItems> SideBtn{};

  // Every set flag takes its 8 pixels from the shared width, also the flag
  // of an item that does not exist.
  int SetFlagCount() const;
  // Item I has a right side button (only items 0..10 can).
  bool HasRightBtn(int i) const { return i >= 0 && i < kRadioSideBtnItems && SideBtn[i]; }
  // Item I has any side button (left or right).
  bool HasSideBtn(int i) const { return HasRightBtn(i) || (i == 0 && SideBtn0L); }

  // The rectangle of segment Index. Out of range (or with no items): the
  // empty rectangle at the last segment's right edge.
  QRect ItemRect(int index) const;

  // The segment the hover highlight goes to: the last one holding P, so that
  // on a shared edge the right-hand segment wins; -1 for none.
  int HotItem(const QPoint& p) const;

  // What a press at P does: the first segment holding P (a shared edge
  // selects the left-hand one), its left side button within its left 8
  // pixels, its right side button within its right 8 pixels or on any right
  // click.
  TRadioBarHit Press(const QPoint& p, bool rightButton) const;
};

// The magnified box of a narrow hot segment: widened by (22 - width) div 2 on
// both sides, its right edge kept inside the strip (the left one is not).
QRect RadioMagnifiedBox(const QRect& hot, const QRect& strip);
// Segments narrower than this, without a side button, pop out while hovered.
inline constexpr int kRadioMagnifyBelow = 19;

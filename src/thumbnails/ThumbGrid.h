#pragma once
// The rules of the thumbnail grid without its widgets: how many charts a
// count choice gives, where they go, which list index each page starts at
// and how it moves by rows, pages and the scroll bar, and where a code is.
// The grid widget (thumbnailsui/ThumbChart) keeps one TThumbPager and shows
// the page it computes.

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

#include "datastore/masters/CodeLists.h"

// Count choices: 0 automatic, 1..9 a square of (choice + 1)^2, 10 the user's
// columns x rows.
inline constexpr int ThumbCntAuto = 0;
inline constexpr int ThumbCntUser = 10;

// The number of charts of a count choice on a grid Width pixels wide:
// automatic gives R x R with R = Round(Width / 330), at least 2.
int ThumbGridCount(int CntMode, int Width, int Nx, int Ny);

// The cells of Count charts on a grid of W x H pixels (W without the scroll
// bar), row by row; Cols receives the charts per row.
std::vector<QRect> ThumbGridCells(int Count, int CntMode, int Nx, int Ny, int W, int H, int& Cols);

// The top index of the last page: the largest multiple of Count below
// ListLen; 0 without charts or list.
int ThumbLastTop(int ListLen, int Count);

// The scroll bar of a page.
struct TThumbScroll {
  bool Visible = false;
  int Min = 0, Max = 0, PageSize = 0, Position = 0, SmallChange = 1, LargeChange = 0;
};

// Navigation codes.
enum TThumbNav : int {
  tnSame = 0,  // the same top, charts reloaded
  tnFirst = 1,
  tnPageBack = 2,
  tnRowBack = 3,
  tnRowForward = 4,
  tnPageForward = 5,
  tnLast = 6,
  tnKeep = 7,  // the page at TopIndex as it stands (thumb tracking)
};

class TThumbPager {
 public:
  int Count = 0;  // charts
  int Cols = 0;   // charts per row
  int ListLen = 0;
  int TopIndex = 0;
  bool AtFirst = false, AtLast = false;

  // The top of the page a navigation code shows, clipped to 0..LastTop.
  int Target(int Code) const;
  // Takes the page at Top as shown: its top, and whether it holds the first
  // and the last code.
  void Shown(int Top);
  int LastTop() const { return ThumbLastTop(ListLen, Count); }
  TThumbScroll Scroll() const;
  // The top index a dragged thumb at Position asks for (TopIndex unchanged
  // when the bar has no range to drag over).
  int TrackTop(const TThumbScroll& Bar, int Position) const;
};

// The index of Code in List (case ignored) from From to To inclusive; -1
// when not there.
int ThumbFindCode(const TCdNams& List, const QString& Code, int From, int To);

// Whether the point P (screen) lies over the scroll bar's arrows or thumb,
// 10 pixels around them: Bar is the bar's screen rectangle, ArrowH the
// height of one arrow.
bool ThumbAtScrollEnd(const QPoint& P, const QRect& Bar, int ArrowH, const TThumbScroll& S);

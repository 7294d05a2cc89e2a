/*
 * Works out the grid and paging arithmetic from plain numbers, without touching a widget. The
 * chart count comes first, and the cells and the page tops follow from it. In the pager, Target
 * only computes a new top; the move takes effect when Shown stores it and sets the end flags,
 * which Target and Scroll then read.
 */
#include "thumbnails/ThumbGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int GridRound(double v) { return int(std::nearbyint(v)); }

}  // namespace

int ThumbGridCount(int CntMode, int Width, int Nx, int Ny) {
  if (CntMode == ThumbCntUser) return std::max(0, Nx) * std::max(0, Ny);
  if (CntMode >= 1 && CntMode <= 9) return (CntMode + 1) * (CntMode + 1);
  // A width of 1000 gives 3 and so 9 charts; 500 would round to 2 anyway.
  const int r = std::max(2, GridRound(Width / 330.0));
  return r * r;
}

std::vector<QRect> ThumbGridCells(int Count, int CntMode, int Nx, int Ny, int W, int H, int& Cols) {
  std::vector<QRect> cells;
  if (Count <= 0) return cells;
  int cw = 0, ch = 0;
  if (CntMode == ThumbCntUser && Nx > 0 && Ny > 0) {
    cw = GridRound(double(W) / Nx);
    ch = GridRound(double(H) / Ny);
    Cols = Nx;
  } else {
    const double side = std::sqrt(double(Count));
    cw = GridRound(W / side);
    ch = GridRound(H / side);
    Cols = int(side);
  }
  if (Cols <= 0) Cols = 1;
  cells.reserve(size_t(Count));
  for (int i = 0; i < Count; ++i) cells.emplace_back(cw * (i % Cols), ch * (i / Cols), cw, ch);
  return cells;
}

int ThumbLastTop(int ListLen, int Count) {
  if (Count <= 0 || ListLen <= 0) return 0;
  // With 9 charts, 20 codes give 18, but 18 codes give 9, because subtracting 1 avoids an empty
  // last page.
  return (ListLen - 1) / Count * Count;
}

int TThumbPager::Target(int Code) const {
  int t = TopIndex;
  switch (Code) {
    case tnFirst:
      t = 0;
      break;
    case tnPageBack:
      if (!AtFirst) t -= Count;
      break;
    case tnRowBack:
      if (!AtFirst) t -= Cols;
      break;
    case tnRowForward:
      if (!AtLast) t += Cols;
      break;
    case tnPageForward:
      if (!AtLast) t += Count;
      break;
    case tnLast:
      t = LastTop();
      break;
    default:
      break;
  }
  // A row step can leave the page raster, so the clamp also catches a top beyond the last page.
  return std::clamp(t, 0, LastTop());
}

void TThumbPager::Shown(int Top) {
  AtFirst = AtLast = false;
  if (Count <= 0 || ListLen <= 0) return;
  TopIndex = Top;
  AtFirst = Top == 0;
  // The last chart's index, shown or not, reaches the list's end.
  AtLast = Top + Count - 1 >= ListLen - 1;
}

TThumbScroll TThumbPager::Scroll() const {
  TThumbScroll s;
  if (ListLen <= 0 || Count <= 0 || (AtFirst && AtLast)) return s;
  // For 20 codes and 9 charts this is 3, so the bar runs from 9 to 45.
  const int pages = (ListLen - 1 + Count - 1) / Count;  // Ceil(last index / Count)
  s.Visible = true;
  s.PageSize = Count;
  s.Min = Count;
  s.Max = Count * (pages + 2);
  s.Position = Count + TopIndex;
  s.SmallChange = 1;
  s.LargeChange = Count;
  return s;
}

int TThumbPager::TrackTop(const TThumbScroll& Bar, int Position) const {
  const int range = (Bar.Max - Bar.Min) - Bar.PageSize;
  if (range <= 0 || Count <= 0) return TopIndex;
  // Snaps to whole pages: in that example the range is 27, and position 27 gives 1.33, rounded to
  // page 1, top 9.
  return Count * GridRound(double(LastTop() / Count) * (Position - Bar.PageSize) / range);
}

int ThumbFindCode(const TCdNams& List, const QString& Code, int From, int To) {
  From = std::max(From, 0);
  To = std::min(To, int(List.size()) - 1);
  for (int i = From; i <= To; ++i)
    if (List[size_t(i)].Code.compare(Code, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool ThumbAtScrollEnd(const QPoint& P, const QRect& Bar, int ArrowH, const TThumbScroll& S) {
  if (!S.Visible) return false;
  const int bx = Bar.x(), by = Bar.y(), bw = Bar.width(), bh = Bar.height();
  if (P.x() < bx || P.x() > bx + bw) return false;
  const int y = P.y();
  auto in = [y](int top, int bottom) { return y >= top && y <= bottom; };
  if (in(by - 10, by + ArrowH + 10)) return true;
  if (in(by + bh - ArrowH - 10, by + bh + 10)) return true;
  const int span = S.Max - S.Min;
  if (span <= 0) return false;
  const int track = bh - 2 * ArrowH;
  const int size = track * S.PageSize / span;
  // Multiplying before dividing keeps the integer division from losing the fraction.
  const int offset = (S.Position - S.Min) * track / span;
  const int top = std::max(by + ArrowH + offset - 10, by + ArrowH);
  const int bottom = std::min(by + ArrowH + offset + size + 10, by + bh - ArrowH);
  return in(top, bottom);
}

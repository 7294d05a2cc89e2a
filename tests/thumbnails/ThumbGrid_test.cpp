// The rules of the thumbnail grid: chart counts, cells, the last page, paging
// by codes with its first/last flags, the scroll bar and its thumb, code
// search and the scroll bar's end bands.

#include <gtest/gtest.h>

#include "thumbnails/ThumbGrid.h"

namespace {

// Checks the arithmetic of the grid without creating a chart. Free functions give the number of
// charts, their cells and the last page's top. A TThumbPager is given the page size, the columns
// and the list length, and is then told through Shown which code is on top; from that come its end
// flags, the target of each navigation code and the scroll bar's values. TrackTop and
// ThumbAtScrollEnd work on those scroll values in turn.
TEST(ThumbGridTest, ChartCountOfTheChoice) {
  // Mode 0 goes by the width, with at least two charts a side, so 400 still gives 4. Modes 1 and 9
  // are squares of 2 and 10 a side, and mode 10 multiplies Nx by Ny; a zero there gives no charts.
  const struct {
    const char* Name;
    int Mode, Width, Nx, Ny, Count;
  } cases[] = {
      {"Automatic700", 0, 700, 0, 0, 4},   {"Automatic1000", 0, 1000, 0, 0, 9},
      {"Automatic400RaisedToTwo", 0, 400, 0, 0, 4}, {"TwoByTwo", 1, 100, 0, 0, 4},
      {"TenByTen", 9, 100, 0, 0, 100},     {"User", 10, 100, 3, 2, 6},
      {"UserWithoutColumns", 10, 100, 0, 4, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ThumbGridCount(c.Mode, c.Width, c.Nx, c.Ny), c.Count) << c.Name;
}

TEST(ThumbGridTest, CellsRowByRow) {
  int cols = 0;
  const auto cells = ThumbGridCells(4, 1, 0, 0, 600, 400, cols);
  EXPECT_EQ(cols, 2);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[1], QRect(300, 0, 300, 200));
  EXPECT_EQ(cells[3], QRect(300, 200, 300, 200));
  const auto user = ThumbGridCells(6, 10, 3, 2, 600, 400, cols);
  EXPECT_EQ(cols, 3);
  // Cell 5 of three columns is column 2 of row 1, hence x = 2 x 200 and y = 200.
  EXPECT_EQ(user[5], QRect(400, 200, 200, 200));
  EXPECT_TRUE(ThumbGridCells(0, 0, 0, 0, 600, 400, cols).empty());
}

TEST(ThumbGridTest, LastPageTop) {
  EXPECT_EQ(ThumbLastTop(10, 4), 8);
  // A list that fills its pages exactly must not end on an empty one: 8 codes by 4 give top 4, not
  // 8.
  EXPECT_EQ(ThumbLastTop(8, 4), 4);
  EXPECT_EQ(ThumbLastTop(3, 4), 0);
  EXPECT_EQ(ThumbLastTop(0, 4), 0);
  EXPECT_EQ(ThumbLastTop(10, 0), 0);
}

// Ten codes on a 2 x 2 grid.
TThumbPager Pager(int top, int len = 10) {
  TThumbPager p;
  p.Count = 4;
  p.Cols = 2;
  p.ListLen = len;
  // Shown comes last because the end flags depend on the page size and list length set above.
  p.Shown(top);
  return p;
}

TEST(ThumbGridTest, NavigationCodes) {
  // Pages move by 4 and rows by 2. From 6 the page already shows codes 6 to 9, so a page forward
  // stays there, although tnLast goes to 8.
  const struct {
    const char* Name;
    int From, Code, Top;
  } cases[] = {
      {"SameKeepsTheTop", 2, tnSame, 2},      {"First", 6, tnFirst, 0},
      {"PageBack", 6, tnPageBack, 2},         {"PageBackClipsAtZero", 2, tnPageBack, 0},
      {"RowBack", 6, tnRowBack, 4},           {"RowForwardFromTheFirstPage", 0, tnRowForward, 2},
      {"PageForward", 0, tnPageForward, 4},   {"PageForwardClipsAtTheLastTop", 6, tnPageForward, 6},
      {"Last", 0, tnLast, 8},                 {"KeepShowsTheTopAsItStands", 4, tnKeep, 4},
      {"OtherCodesLikeKeep", 4, 42, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(Pager(c.From).Target(c.Code), c.Top) << c.Name;
  // At the ends the moves that would leave the list do nothing.
  TThumbPager last = Pager(8);
  EXPECT_TRUE(last.AtLast);
  EXPECT_EQ(last.Target(tnRowForward), 8);
  TThumbPager first = Pager(0);
  EXPECT_TRUE(first.AtFirst);
  EXPECT_FALSE(first.AtLast);
  EXPECT_EQ(first.Target(tnRowBack), 0);
}

TEST(ThumbGridTest, TheScrollBarHidesWhenFirstAndLastAreShown) {
  const TThumbPager both = Pager(0, 3);
  EXPECT_TRUE(both.AtFirst);
  EXPECT_TRUE(both.AtLast);
  EXPECT_FALSE(both.Scroll().Visible);
  const TThumbScroll s = Pager(4).Scroll();
  ASSERT_TRUE(s.Visible);
  // Ceil(9 / 4) = 3 pages after the first.
  EXPECT_EQ(s.Min, 4);
  // Max is Min plus the pages plus one page size: 4 + 3 x 4 + 4 = 20.
  EXPECT_EQ(s.Max, 20);
  EXPECT_EQ(s.PageSize, 4);
  // Positions start at Min, so top 4 sits at 4 + 4 = 8.
  EXPECT_EQ(s.Position, 8);
  EXPECT_EQ(s.LargeChange, 4);
  TThumbPager empty;
  empty.Count = 4;
  EXPECT_FALSE(empty.Scroll().Visible);
}

TEST(ThumbGridTest, ThumbTrackingGoesByWholePages) {
  const TThumbPager p = Pager(0, 40);
  const TThumbScroll s = p.Scroll();  // min 4, max 48, page 4: range 40
  EXPECT_EQ(s.Max, 48);
  EXPECT_EQ(p.TrackTop(s, 4), 0);
  // The far end of the range is page 9, the last of ten, and 9 x 4 = 36.
  EXPECT_EQ(p.TrackTop(s, 44), 36);
  EXPECT_EQ(p.TrackTop(s, 24), 16);  // 9 x 20 / 40 = 4.5 rounds to 4
  TThumbScroll flat = s;
  // This leaves a range of 0, which cannot be divided by; the top then stays where it is.
  flat.Max = flat.Min + flat.PageSize;
  EXPECT_EQ(p.TrackTop(flat, 30), p.TopIndex);
}

TEST(ThumbGridTest, CodeSearchIgnoresCase) {
  TCdNams list;
  for (const char* c : {"1301", "aapl", "7203", "AAPL"}) AddCdNam(list, QString::fromLatin1(c), {}, 0);
  EXPECT_EQ(ThumbFindCode(list, "AAPL", 0, 3), 1);
  // The search starts at the given index, so from 2 it passes over the match at 1.
  EXPECT_EQ(ThumbFindCode(list, "AAPL", 2, 3), 3);
  EXPECT_EQ(ThumbFindCode(list, "9999", 0, 3), -1);
  // Bounds outside the list are cut to it.
  EXPECT_EQ(ThumbFindCode(list, "1301", -5, 99), 0);
}

TEST(ThumbGridTest, ScrollEndBands) {
  TThumbScroll s{true, 4, 20, 4, 4, 1, 4};  // thumb at the top of a 160-pixel track
  const QRect bar(500, 100, 16, 200);      // arrows of 20 pixels
  // The thumb takes 160 x 4 / 16 = 40 pixels, from y 120 to 160. Each band reaches 10 pixels past
  // its end: up to 90 above the bar, down to 310 below it, and to 170 under the thumb.
  const struct {
    const char* Name;
    QPoint P;
    bool In;
  } cases[] = {
      {"AboveTheTopArrowWithin10", {505, 90}, true},  {"AboveTheTopArrowBeyond10", {505, 89}, false},
      {"BelowTheBottomArrow", {505, 310}, true},       {"PastTheBottomBand", {505, 311}, false},
      {"OnTheThumb", {505, 140}, true},                {"UnderTheThumbWithin10", {505, 170}, true},
      {"InTheEmptyTrack", {505, 200}, false},          {"LeftOfTheBar", {499, 110}, false},
      {"RightEdgeIncluded", {516, 110}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(ThumbAtScrollEnd(c.P, bar, 20, s), c.In) << c.Name;
  // A hidden bar has no bands, even for a point on its arrow.
  s.Visible = false;
  EXPECT_FALSE(ThumbAtScrollEnd({505, 110}, bar, 20, s));
}

}  // namespace

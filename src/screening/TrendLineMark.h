#pragma once
// The trend-line mark of a stock: whether the close has broken the user's
// break-watch lines of the stock's drawing file, or which trend lines and
// trend-line counters it has. The mark is an image number of the stock
// tree's image list:
//   6 broken below, 7 broken above, 8 both;
//   33 (mode 1) break-below watch lines exist, none broken;
//   34 (mode 1) only break-above watch lines exist, none broken;
//   40 the three bar kinds' trend-line counters hold positive and negative
//   values, 39 only negative, 37 only positive;
//   32, 38, 36 (modes 0 and 10) no counters, trend lines of both sides, of
//   side 1 only, of side 2 only.
// The up/down-break mode of the stock tree chooses the marks: 0, 1, 2 the
// break-watch lines (0 and 1 also the counters), 10 and 11 the trend lines
// and counters.

#include <QString>
#include <array>

#include "platform/Currency.h"

// What the drawing file holds for the mark.
struct TTrendLineLevels {
  Currency BelowH;  // highest break-below level, 0 none
  Currency AboveL;  // lowest break-above level, 0 none
  bool Side1 = false;
  bool Side2 = false;
};

// Reads the drawing file Path (line style 2: break below, 3: break above,
// 1: trend line with its side); false when it is missing or unreadable.
bool ReadTrendLineLevels(const QString& path, int mode, TTrendLineLevels& levels);

// The mark of Levels in Mode for Close, with the row's trend-line counters
// of the daily, weekly and monthly bars; 0 none.
int TrendLineMarkOf(int mode, Currency close, const TTrendLineLevels& levels, const std::array<int, 3>& trFg);

// The whole look-up for Code: 0 when Code is empty, Close <= 0 or the stock
// has no drawing file.
int TrendLineMark(const QString& code, int mode, Currency close, const std::array<int, 3>& trFg);

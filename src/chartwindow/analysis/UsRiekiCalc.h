#pragma once
// The indicator-mode profit list ("指標モード利益一覧表") without its window:
// the twenty user modes ("ユーザ設定１" .. "ユーザ設定２０", modes 8..27)
// recomputed on one chart, one row each with the mode's first signal, its
// parameter, the signal counts, profit rates and profits of the simulated
// trades and the chart's position; an average row after every five modes.
// The chart gets back its mode, bar count, range, calculation-only state
// and the live minute pause afterwards, also when a mode fails or the
// user cancels.

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>

#include "chartwindow/analysis/AnalyzeTables.h"
#include "platform/chart/ChartTypes.h"

class TChartA;

inline constexpr int UsRiekiModes = 20;
inline constexpr int UsRiekiFirstMode = 8;  // user setting 1
inline constexpr int UsRiekiRows = 25;      // header and rows 1..24
inline constexpr int UsRiekiBlockCols = 8;  // columns of one block
inline constexpr int UsRiekiColumns = 2 + 2 * UsRiekiBlockCols;

// The row layout: user setting N (1..20) on row N + (N - 1) div 5; rows 6,
// 12, 18 and 24 the averages.
int UsRiekiRowOf(int ASetting);
bool IsUsRiekiAverageRow(int ARow);
// A click on row ARow: the indicator mode it selects (-1 for the header),
// and in ACurRow the row that becomes current (an average row moves to
// the mode row above it).
int UsRiekiClickMode(int ARow, int& ACurRow);
// The first block's column of a block (0 or 1).
inline int UsRiekiBlockCol(int ABlock) { return 2 + UsRiekiBlockCols * ABlock; }
// The two fixed columns of every row: "Indi" and "UKName".
QString UsRiekiIndiText(int ARow);
QString UsRiekiNameText(int ARow);

// One row of a block: its eight cells and the position cell's colour.
struct TUsRiekiCells {
  std::array<QString, UsRiekiBlockCols> Cells;
  bool HasPosColor = false;
  TColor PosColor = clWhite;
  bool Named = false;  // a mode row with a signal name
};

// The figures one mode left in the chart, and the totals of a group.
struct TUsRiekiGroup {
  int Rows = 0;
  double BuyCnt = 0, SellCnt = 0, BuyRate = 0, SellRate = 0, Total = 0;
  int Wins = 0, Losses = 0;
};
// The row of the mode the chart was just computed with; a named row adds
// itself to AGroup.
TUsRiekiCells UsRiekiModeRow(TChartA& AChart, TUsRiekiGroup& AGroup);
// The average row of a group; empty cells when no row had a name.
TUsRiekiCells UsRiekiAverageRow(const TUsRiekiGroup& AGroup);
// The total profit of the buy and sell trades as the list writes it.
QString UsRiekiProfitText(double AProfit);
// The block's title: the time of its calculation.
QString UsRiekiTitle(const QDateTime& AAt);

// One block's calculation. Rows[r] for r = 1..24.
struct TUsRiekiBlock {
  QString Title;
  std::array<TUsRiekiCells, UsRiekiRows> Rows;
  bool Stopped = false;
};
// Computes the chart for every user mode in turn, writing each finished row
// through ARowDone (may be empty) and asking AStop before each mode. The
// chart's state is put back however it ends; an exception passes on after.
TUsRiekiBlock CalcUsRiekiBlock(TChartA& AChart, const TAnalyzeStop& AStop,
                               const std::function<void(int ARow, const TUsRiekiCells&)>& ARowDone = {},
                               const QDateTime& AAt = QDateTime::currentDateTime());

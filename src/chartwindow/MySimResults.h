#pragma once
// The own-simulation window's rules without its window: the entry flags and
// their texts, which side of the entry grid an entry fills and which side
// is read-only, the entries of the cursor bar, the deletions, the result
// list of the last nine periods with its carry-over and totals rows, and
// the row candles drawn beside the period dates.

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "indicators/barkinds/ParentBars.h"
#include "platform/Currency.h"

class QPainter;
class TChartA;
class TClientDataSet;

// "▲：買い" .. "▽X：取消" for flags 1..8; empty for any other.
QString MySimFlagText(int AFlag);
// The flag a stored text holds (its number, 0 for none).
int MySimFlagOf(const QString& AText);
// The pick list of the buy (1..4) or sell (5..8) flag column: "%d：%s".
QStringList MySimPickList(bool ABuy);
// What a typed or picked flag text stores: its first character, so a
// pick-list line stores its number.
QString MySimFlagInput(const QString& AText);
// The side the entry grid leaves read-only for an entry's flag: the buy
// columns for a sell flag 5..8, the sell columns for a buy flag 1..4.
struct TMySimReadOnly {
  bool Buy = false;
  bool Sell = false;
};
TMySimReadOnly MySimReadOnlyOf(int AFlag);
// The three texts (flag, quantity, price) of the buy and the sell columns of
// an entry; the other side stays empty.
struct TMySimEntryCells {
  std::array<QString, 3> Buy, Sell;
};
TMySimEntryCells MySimEntryCellsOf(const TChartA& C, int AFlag, int AQty, Currency APrice);

// The entries of the cursor bar: its date, and per side rows 1..4 (position
// and entry price, exit, limit, cancel without price) with the flags the
// bar holds.
struct TMySimBarCells {
  bool InRange = false;
  QString Date;
  std::array<bool, 4> BuyOn{}, SellOn{};
  std::array<QString, 4> BuyQty, BuyPrice, SellQty, SellPrice;
};
TMySimBarCells MySimBarCellsOf(const TChartA& C, int ABar);

// Deletions of the entry list: the current entry and every entry before
// it; every entry.
void MySimDeleteBefore(TClientDataSet& ADs);
void MySimDeleteAll(TClientDataSet& ADs);

// One side's cells of a result row, by the grid's names.
struct TMySimCells {
  int SiSu = 0;  // entry quantity
  int KeSu = 0;  // exit quantity (negative for an exit)
  int YoSu = 0;  // limit count
  int YkSu = 0;  // executed-limit count
  Currency SiMn, KeMn;  // entry and exit amounts
  Currency MxRi, MxSo;  // largest profit and loss
  Currency RiHa, RiMn;  // profit width and profit
};
// A period's sums of one side in the grid's names.
TMySimCells MySimCellsOf(const TMySimSums& ASums);

struct TMySimRow {
  enum TKind { rkCarry, rkPeriod, rkTotals, rkEmpty };
  TKind Kind = rkEmpty;
  QString Date;
  bool Values = false;     // the row shows its cells
  bool Extremes = false;   // MxRi, MxSo and RiHa shown (not on the carry-over row)
  std::array<TMySimCells, 2> Cells{};  // [MySimBuySide], [MySimSellSide]
  Currency St, Hi, Lo, Ed, Nehaba;     // the hidden row values
};
inline constexpr int MySimResultRows = 11;
struct TMySimTable {
  std::array<TMySimRow, MySimResultRows> Rows{};  // logical rows 1..11
  int TotalsRow = 0;                              // 1-based, 0 none
  Currency MaxRange;                              // the row candles' scale
};
// The carry-over row (periods before the last nine), a row for each of the
// last nine periods, the totals row after them (sums over every period,
// the mean profit widths of the exits and the mean range).
TMySimTable BuildMySimTable(const TChartA& C);

// The row candle of a period in the date cell: 12 pixels left of its right
// edge, scaled to the largest range ARange over the cell's height less 2.
// Nothing is drawn for a range of 0 (every listed period without a move):
// the date column then shows the dates alone.
struct TMySimCandle {
  bool Drawn = false;
  int X = 0;  // the wick's column
  int High = 0, Low = 0;
  int BodyTop = 0, BodyBottom = 0;
  bool Up = true;          // open <= close
  bool BodyLine = false;   // a body of 3 pixels or less is a line at its middle
};
TMySimCandle MySimCandleOf(const QRect& ACell, const TMySimRow& ARow, Currency ARange);
// Paints the candle with the line and body colours of the chart's bar kind.
void PaintMySimCandle(QPainter& P, const TMySimCandle& ACandle, const TChartA& C);

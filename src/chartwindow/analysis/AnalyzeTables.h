#pragma once
// What the analysis panels beside a chart show, computed from the chart
// alone: the period table of gaps and candle colours, the holding periods
// of the simulated trades, the legs of the trend analysis, and where a
// panel goes on the screen. The panels only put these texts into their
// grids, so a test reads the same figures from a calculation-only chart.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class TChartA;

// The panel kinds of a chart (its DspAnalyze): 0 none, 1 the period table,
// 2 the trend table, 3 the trend-width list, 4 the parent-bar profits,
// 5 the parent-bar gaps.
inline constexpr int AnalyzeKindFirst = 1;
inline constexpr int AnalyzeKindLast = 5;

// A stop test between the rows of a long fill (IsAnalyzeStop of the panel).
using TAnalyzeStop = std::function<bool()>;

// ---- "期間足分析表": gaps against the previous close and the candle colours
// after them. Cells[kind][column][part]: kind 0 the gap-up row, 1 the
// gap-down row; parts 0 and 1 the two lines of a row (a one-line cell
// keeps its text in part 0).
struct TCntTable {
  std::array<std::array<std::array<QString, 2>, 9>, 2> Cells;
};
// The two column titles and the columns they span (0..3 and 4..8).
inline constexpr std::array<const char*, 2> CntTitles = {"前足の終値 ⇒ 始値　(ギャップ)", "始値 ⇒ 終値　(ギャップ後)"};
// The labels alone (a panel writes them at creation).
TCntTable CntTableLabels();
// Labels and the values of the chart's count table.
TCntTable CntTableOf(const TChartA& AChart);

// ---- "トレンド分析表": Cells[row][column], rows "最小", "平均", "最大";
// columns 1..3 the buy side, 4..6 the sell side (profit, rate, length).
struct TTrendTable {
  std::array<std::array<QString, 7>, 3> Cells;
};
inline constexpr std::array<const char*, 2> TrendTitles = {"上昇トレンド (買い継続)", "下降トレンド (売り継続)"};
TTrendTable TrendTableOf(const TChartA& AChart);

// ---- "トレンド幅一覧表": the last legs of the trend analysis, oldest first,
// at most eight.
struct TTrendWidthRow {
  QString Date;         // the leg's turning bar ("～ 至日時")
  QString From;         // the previous turning price
  QString To;           // this leg's turning price
  QString Hendo;        // the change
  QString Honsu;        // "↑" or "↓" and the bars between the turning points
  bool Rising = false;  // the change is above 0: red, else blue
};
inline constexpr int TrendWidthRowsMax = 8;
inline constexpr std::array<const char*, 5> TrendWidthTitles = {"～ 至日時", "高値 ⇔ 安値", "", "変動", "本数"};
// Stops before a row when AStop answers true (the rows so far stay).
std::vector<TTrendWidthRow> TrendWidthRowsOf(const TChartA& AChart, const TAnalyzeStop& AStop = {});

// ---- the panel's place. AnalyzePos with Y <> 0 is the panel's top-left
// corner on the screen; with Y = 0 its X is a placement code: 0 the chart's
// top-left, 1 the top of the main window's client area, 2..5 the main
// window's corners (top-left, top-right, bottom-right, bottom-left). Any
// other code ends at the top-left of the work area. The result always lies
// inside the work area.
struct TPanelPlace {
  QPoint Pos;               // AnalyzePos
  QPoint ChartOrigin;       // the chart's client origin on the screen
  QPoint MainClientOrigin;  // the main window's client origin on the screen
  QRect MainFrame;          // the main window's outer rectangle
  bool MainMaximized = false;
  QSize Frame;  // the width and height of a window frame
  QSize Panel;  // the panel's outer size
  QRect WorkArea;
  // What a placed panel keeps clear of: the chart's icon strips and the
  // main window's menu and tool bars (screen rectangles, empty: none).
  QRect ChartIcons, MainBars;
};
QPoint PlaceAnalyzePanel(const TPanelPlace& APlace);

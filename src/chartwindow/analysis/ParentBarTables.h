#pragma once
// The two parent-bar panels' rows, computed from the chart alone: what the
// simulated trading earned per session ("親足利益一覧表") and each parent
// bar's opening gap and run from its open ("親足ＧＡＰ一覧表"); and the bar-
// count choice the profit panel sets on its chart while it is open.

#include <QString>
#include <array>
#include <vector>

#include "chartwindow/analysis/AnalyzeTables.h"

class TChartA;

// The label of a parent bar or session from the dates of its first and
// last bar, as the chart's painting labels its parent bars.
QString ParentBarLabel(TChartA& AChart, int AFirst, int ALast);

// ---- "親足利益一覧表": rows 1..20 the sessions, row 21 the averages. The
// columns by cell name; column 9 is the narrow unnamed one.
enum TPtRiekiCol {
  prCap,
  prCntK,
  prRituK,
  prRiekiK,
  prCntU,
  prRituU,
  prRiekiU,
  prRituKU,
  prRiekiKU,
  prGap,
  prRiMax,
  prRiMin,
  prColCount
};
inline constexpr int PtRiekiSessionRows = 20;
inline constexpr int PtRiekiAverageRow = 21;
inline constexpr std::array<const char*, 11> PtRiekiHeaders = {"親　　足", "▲買ﾏｰｸ",   "利益率",  "利益額",
                                                               "▼売ﾏｰｸ",   "利益率",   "利益額",  "利益率計",
                                                               "利益合計", "最大利益", "最大損失"};
struct TPtRiekiTable {
  // Rows[0] unused; a session row not shown stays empty.
  std::array<std::array<QString, prColCount>, PtRiekiAverageRow + 1> Rows;
  int Count = 0;  // session rows filled
  bool Stopped = false;
};
// The oldest twenty sessions whose last bar is displayed, never the
// newest one (still running); the average row over the rows filled.
TPtRiekiTable PtRiekiTableOf(TChartA& AChart, const TAnalyzeStop& AStop = {});

// ---- "親足ＧＡＰ一覧表": newest parent bar first, the average row last.
struct TPtGuGdRow {
  QString Cap;
  // 0 GAP, 1 candle kind ("陽線", "陰線", "同値"), 2 the candle image
  // (empty), 3 寄付下髭, 4 寄付上髭, 5 終値利益, 6 Max利益, 7 Max損失.
  std::array<QString, 8> Sub;
};
inline constexpr std::array<const char*, 8> PtGuGdHeaders = {"親　　足", "ＧＡＰ",   "陰陽",    "寄付下髭",
                                                             "寄付上髭", "終値利益", "Max利益", "Max損失"};
std::vector<TPtGuGdRow> PtGuGdRowsOf(TChartA& AChart);
// The picture of a candle kind text: 3 bullish, 4 bearish, 5 doji, -1 none.
int PtGuGdImage(const QString& AKind);

// ---- the profit panel's bar count: the ninth entry of the bar kind's
// period table with no free count while the panel is open, the chart's
// own choice given back when it closes. A chart already there is left
// alone, then and at the close.
class TPtComboHold {
 public:
  static constexpr int PanelComboIndex = 8;
  // True when the chart's choice was changed (and reloaded).
  bool Take(TChartA& AChart);
  void Give(TChartA& AChart);
  bool Held() const { return Held_; }

 private:
  bool Held_ = false;
  int SavedIndex_ = 0, SavedVal_ = 0;
};

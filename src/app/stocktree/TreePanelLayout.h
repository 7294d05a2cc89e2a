#pragma once
// The stock-tree panel's layout rules: at the left it is as wide as the
// name column and ColumnCount list columns; at the bottom it takes the full
// width and TreeDnH percent of the height. Also the column-count choice of
// the actions and the position button, the splitter drags, the edge-bar
// clicks and the sort mark of a list column. Pure functions; the main window
// applies them.

#include <QString>
#include <span>

// Who asked for the layout.
enum class TColumnCountSender {
  None,        // no sender: keep position and count, snap the width
  LeftPanel,   // the panel's own resize: keep both, no relayout
  PosButton,   // btnColumnPos: toggles the position
  Action,      // actColumn0..12 (Tag = count) or actColumnDn (Tag 99)
};

struct TColumnCountChoice {
  int ColumnPos = 0;
  int ColumnCount = 0;
};
TColumnCountChoice ChooseColumnCount(TColumnCountSender sender, int tag, int columnPos, int columnCount);

// "<-%d->" with ColumnCount + 1 at the left, "<下段>" at the bottom.
QString ColumnCountLabel(int columnPos, int columnCount);

// The panel's width at the left: tree columns 0..ColumnCount plus 21.
int LeftTreeWidth(std::span<const int> columnWidths, int columnCount);
// The panel's height at the bottom: TreeDnH percent of the client height,
// rounded half to even.
int BottomTreeHeight(int clientHeight, int treeDnH);

// The column-page tabs: 187 wide with tabs of 15 at the bottom or beyond
// three columns, else 125 with tabs of 10.
struct TColumnTabSize {
  int Width = 0;
  int TabWidth = 0;
  bool operator==(const TColumnTabSize&) const = default;
};
TColumnTabSize ColumnTabSize(int columnPos, int columnCount);

// A drag of the bottom splitter to NewHeight: the percentage (rounded) of
// the client height when it lies in 10..90, else -1 (refused).
int BottomSplitterPercent(int newHeight, int clientHeight);

// A drag of the left splitter to PanelWidth: the first column i whose right
// edge plus half of column 1's width plus 21 reaches the width (the last
// column when none does).
int ColumnCountForWidth(std::span<const int> columnWidths, int panelWidth);

// The page forms are hidden only when the tree at the left leaves them less
// than 100 pixels.
bool SubNotebookHidden(int columnPos, bool treeVisible, int clientWidth);

// A click on edge bar Tag (0 left, 1 bottom, 2 right).
enum class TEdgeBarAct { None, TreeLeft, TreeBottom, PinThumbIndex, PinChartIndex };
TEdgeBarAct EdgeBarClick(int tag, bool treePin, bool indexPinTh, bool indexPin, int page);

// The sort mark of a list column: 0 unsorted; with natural direction 1
// (ascending) 1 ascending, 2 descending; otherwise the other way round.
int SortColorCode(int sortState, int natDir);

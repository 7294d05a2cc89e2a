/*
 * Works out the size and place of the stock-tree panel from plain numbers and keeps no state.
 * LeftTreeWidth and ColumnCountForWidth are counterparts, as are BottomTreeHeight and
 * BottomSplitterPercent: one turns the setting into pixels, the other turns a drag back into the
 * setting. The 21 pixels added to the column widths must therefore stay the same in both.
 */
#include "app/stocktree/TreePanelLayout.h"

#include <algorithm>
#include <cmath>

#include "datastore/settings/Settings.h"

TColumnCountChoice ChooseColumnCount(TColumnCountSender sender, int tag, int columnPos, int columnCount) {
  TColumnCountChoice c{columnPos, columnCount};
  switch (sender) {
    case TColumnCountSender::PosButton:
      c.ColumnPos = columnPos == 0 ? 1 : 0;
      break;
    case TColumnCountSender::Action:
      // Tags above 98 move the tree to the bottom and keep the count, so it is still there on the
      // way back to the left.
      if (tag > 98) {
        c.ColumnPos = 1;
      } else {
        c.ColumnPos = 0;
        c.ColumnCount = std::clamp(tag, 0, ColumnSlotCount);
      }
      break;
    case TColumnCountSender::None:
    case TColumnCountSender::LeftPanel:
      break;
  }
  return c;
}

QString ColumnCountLabel(int columnPos, int columnCount) {
  if (columnPos != 0) return QStringLiteral("<下段>");
  return QStringLiteral("<-%1->").arg(columnCount + 1);
}

int LeftTreeWidth(std::span<const int> columnWidths, int columnCount) {
  int w = 0;
  // Column 0 comes on top of the count: widths 100, 50, 50 with count 1 give 150 + 21 = 171.
  for (int i = 0; i <= columnCount && i < int(columnWidths.size()); ++i) w += columnWidths[size_t(i)];
  return w + 21;
}

int BottomTreeHeight(int clientHeight, int treeDnH) {
  return int(std::nearbyint(double(clientHeight) * treeDnH / 100.0));
}

TColumnTabSize ColumnTabSize(int columnPos, int columnCount) {
  if (columnPos == 1 || columnCount > 3) return {187, 15};
  return {125, 10};
}

int BottomSplitterPercent(int newHeight, int clientHeight) {
  if (clientHeight <= 0) return -1;
  const int pct = int(std::nearbyint(double(newHeight) * 100.0 / clientHeight));
  // The limits are tested after rounding: 95 of 1000 is 9.5, rounds to 10 and is accepted, while
  // 94 gives 9 and is refused.
  return pct >= 10 && pct <= 90 ? pct : -1;
}

int ColumnCountForWidth(std::span<const int> columnWidths, int panelWidth) {
  if (columnWidths.empty()) return 0;
  // Half of column 1 serves as tolerance before the next column is taken. With widths 100, 50, 50,
  // column 1 reaches to 150 + 25 + 21 = 196: a drag to 180 gives 1, a drag to 200 gives 2.
  const int half1 = columnWidths.size() > 1 ? columnWidths[1] / 2 : 0;
  int right = 0;
  for (size_t i = 0; i < columnWidths.size(); ++i) {
    right += columnWidths[i];
    if (right + half1 + 21 >= panelWidth) return int(i);
  }
  return int(columnWidths.size()) - 1;
}

bool SubNotebookHidden(int columnPos, bool treeVisible, int clientWidth) {
  return columnPos == 0 && treeVisible && clientWidth < 100;
}

TEdgeBarAct EdgeBarClick(int tag, bool treePin, bool indexPinTh, bool indexPin, int page) {
  switch (tag) {
    case 0:
      return treePin ? TEdgeBarAct::None : TEdgeBarAct::TreeLeft;
    case 1:
      return treePin ? TEdgeBarAct::None : TEdgeBarAct::TreeBottom;
    case 2:
      if (!indexPinTh && page == 0) return TEdgeBarAct::PinThumbIndex;
      if (!indexPin && (page == 1 || page == 2)) return TEdgeBarAct::PinChartIndex;
      return TEdgeBarAct::None;
    default:
      return TEdgeBarAct::None;
  }
}

int SortColorCode(int sortState, int natDir) {
  if (sortState != 1 && sortState != 2) return 0;
  if (natDir == 1) return sortState == 1 ? 1 : 2;
  return sortState == 2 ? 1 : 2;
}

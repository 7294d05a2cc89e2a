#pragma once
// The rules of the chart window's layouts without a widget: the chart area
// a layout divides, the sizes of each placement's parts, which pane takes a
// slot, how the visible panes of the periods are linked, the single-pane
// layout a double-click switches to, and the check of a row of the layout
// table editor.

#include <QString>
#include <array>

#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/ChartStyle.h"

inline constexpr int ChartPaneCount = 4;
// The width of the splitters between the parts of a placement.
inline constexpr int LayoutSplitter = 3;

// Slots of a placement (0..6); 0 outside.
int PlaceSlotCount(int place);

// The area the panes share: the client width less the indicator panel's
// width when the pin keeps room for a hidden panel, the client height less
// the data panel's height when it is shown.
struct TChartAreaInput {
  int ClientW = 0, ClientH = 0;
  bool IndexPin = false;
  bool IndexPanelVisible = false;
  int IndexPanelW = 0;
  bool DataPanelVisible = false;
  int DataPanelH = 0;
};
void ChartAreaSize(const TChartAreaInput& in, int& w, int& h);

// X percent of Base, a half going to the even neighbour.
int PercentOf(int base, int percent);

// The sizes of a placement's fixed parts (the last part of each split takes
// the rest). Place 1: LeftW; 2: LeftW and RightW; 3: TopH; 4: TopH and
// BottomH; 5: LeftW (the left column) and TopH (its top pane); 6: TopH (the
// top row) and LeftW (both left panes). Unused fields stay 0.
struct TPlaceSizes {
  int LeftW = 0, RightW = 0, TopH = 0, BottomH = 0;
  friend bool operator==(const TPlaceSizes&, const TPlaceSizes&) = default;
};
// Layout is the index shown (1, 3 and 5 take Chart2L, 7 Chart3L and Chart3H).
struct TLayoutShares {
  int Chart2L = 44, Chart3L = 36, Chart3H = 50;
};
TPlaceSizes PlaceSizes(int layout, int place, int w, int h, const TLayoutShares& shares);

// The pane for a slot of bar kind Style among the hidden panes: the first
// hidden pane that already has that bar kind, else the first hidden pane;
// -1 when every pane is shown.
int ChoosePane(const std::array<bool, ChartPaneCount>& visible, const std::array<TChartStyle, ChartPaneCount>& styles,
               TChartStyle style);

// The period links of the visible panes: for each pane the index of its
// child and of its parent (-1 none). Among the visible panes the last of
// each of day, week and month counts; minute panes are never linked.
struct TPeriodLinks {
  std::array<int, ChartPaneCount> Child{-1, -1, -1, -1};
  std::array<int, ChartPaneCount> Parent{-1, -1, -1, -1};
  friend bool operator==(const TPeriodLinks&, const TPeriodLinks&) = default;
};
TPeriodLinks LinkPeriods(const std::array<bool, ChartPaneCount>& visible,
                         const std::array<TChartStyle, ChartPaneCount>& styles);

// The first layout with one pane (Place 0) whose slot 1 has bar kind Style;
// -1 when none has.
int FindSingleLayout(const std::array<TLayoutRec, LayoutCount>& layouts, TChartStyle style);

// The slot's bar kind and indicator mode in a layout (Slot 1..4).
int LayoutSlotStyle(const TLayoutRec& r, int slot);
int LayoutSlotIni(const TLayoutRec& r, int slot);
void SetLayoutSlotIni(TLayoutRec& r, int slot, int mode);

// One row of the layout table editor as typed: the title, the place name and
// the four bar-kind names, with the hidden indicator modes.
struct TLayoutRowTexts {
  QString Title, Place;
  std::array<QString, 4> Styles;
  std::array<int, 4> Inis{};
};
// The columns of the editor's grid that a check can mark.
enum TLayoutCol { lcNone = -1, lcTitle = 1, lcPlace = 2, lcStyle1 = 3, lcStyle2, lcStyle3, lcStyle4 };
// Checks a row: the first failing rule's column, or lcNone with Row filled
// (modes 0 become 8; bar kinds of unused slots are stored as read). Index
// is kept from Row as it was.
TLayoutCol CheckLayoutRow(const TLayoutRowTexts& texts, TLayoutRec& row);
// The editor's texts of a stored row.
TLayoutRowTexts LayoutRowTexts(const TLayoutRec& row);

// The editor's two buttons of row R (0..13). 初期化 puts the default row
// back; 設　定 stores the row when it passes the check (a failure changes
// nothing and names the cell and the status text). The caller then applies
// layout R in the chart window.
void ResetLayoutRow(std::array<TLayoutRec, LayoutCount>& layouts, int r);
struct TLayoutRowResult {
  TLayoutCol ErrorCol = lcNone;
  QString Status;  // "エラーです、修正して下さい" or empty
};
TLayoutRowResult StoreLayoutRow(std::array<TLayoutRec, LayoutCount>& layouts, int r, const TLayoutRowTexts& texts);

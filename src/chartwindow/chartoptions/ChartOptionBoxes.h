#pragma once
// The check boxes of the chart options' first page: each stands for one or
// two chart items of a bar kind's required-item set (the items every chart
// of that kind always shows). A box with two items adds both when checked
// and shows the state of the second. Four pairs of boxes exclude each other.

#include <array>
#include <vector>

#include "datastore/chartshared/ChartItems.h"

struct TChartOptionBox {
  const char* Name;     // the box's name, "chk" + the item's stem as a rule
  const char* Caption;  // UTF-8
  TChtItem Item;
  TChtItem Item2;  // chiNone: the box has one item
  bool NewRow;     // the box begins a line of the page (else it follows the one before)
  bool RightHalf;
};

inline constexpr int ChartOptionBoxCount = 150;

// The boxes in the page's order: the left half top to bottom, then the right.
const std::array<TChartOptionBox, ChartOptionBoxCount>& ChartOptionBoxes();
// The index of the box named Name (case-insensitive), -1 when there is none.
int FindChartOptionBox(const char* name);

// The box shows checked: its (second) item is in Items.
bool ChartOptionBoxChecked(const TChartOptionBox& box, const TChtItems& items);
// The partner of an exclusive pair (chkRsi1/chkRsi2, chkRci1/chkRci2,
// chkSto1/chkSto2, chkCanAv/chkSinne), -1 for the other boxes.
int ChartOptionBoxPartner(int box);
// A click on Box: when it became checked its partner is unchecked. Checked
// holds every box's state in table order.
void ChartOptionBoxClicked(std::vector<bool>& checked, int box);
// The required items of the checked boxes.
TChtItems ChartOptionBoxItems(const std::vector<bool>& checked);
// Every box's state for Items.
std::vector<bool> ChartOptionBoxStates(const TChtItems& items);

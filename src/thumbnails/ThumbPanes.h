#pragma once
// The lower panes of a thumbnail chart: which pane axis each lower-pane item
// gets, and the pane share arithmetic of Resize.

#include "datastore/chartshared/ChartItems.h"
#include "thumbnails/ChartB.h"

using TAxisMember = TChartAxis* TChartB::*;

// The lower-pane items lie in this range of the item catalogue.
inline constexpr int ThumbPaneItemFirst = 108;
inline constexpr int ThumbPaneItemLast = 222;

// The member of the pane axis of Item; null for an item without a pane.
TAxisMember PaneAxisMember(TChtItem item);

// The height of one lower pane in percent: Round(1 / (Share + Panes) x 100)
// with the division to four decimals, as a whole number.
int PaneHeightPercent(int share, int panes);

#pragma once
// Which line pen and which band the pen and band buttons of a parameter page
// stand for. The line style dialog opens on the button's Tag and gathers the
// indicator's other lines from it, so each page's button carries a pen its
// indicator draws: the first line the chart's series table gives the page's
// items, or, for the tools and lines the chart draws without a series row,
// their first line, and for the chart kinds drawn as candles their rising
// candle. Band pages carry the band their indicator fills.

#include <QString>
#include <vector>

#include "datastore/chartshared/ChartItems.h"

// The first line the chart's series table draws for Item (a bar series of a
// row without lines); -1 when the item has no series.
int ItemLinePen(TChtItem item);
// The pen id of the page's pen button; -1 for a page whose items draw no line.
int PageLinePen(int page);
// The band id of the page's band button; -1 for a page without one.
int PageBand(int page);

// One style button of a page: its caption (the line style dialog names the
// entries without a caption of their own after it), the pen or band it
// carries as its Tag and whether it is a pen (else a band) button.
struct TPageStyleButton {
  QString Caption;
  int Tag = -1;
  bool IsLine = true;
};

// The style buttons of a page in their order: one pen button for every line
// the dialog gathers for the page's indicator, then the band button. Empty
// for a page whose items draw neither.
std::vector<TPageStyleButton> PageStyleButtons(int page);

#pragma once
// One page of the sites' price and margin history tables: finding the price
// table among the page's tables, its rows and cells by the layout of the read
// kind, the bars they make, and the split and merge marks that stop a read.
//
// The page is Shift_JIS (the page reader's output); tags are searched in its
// lower-cased copy, texts taken from the page as it is.

#include <QByteArray>
#include <cstdint>
#include <vector>

#include "datastore/files/PriceFile.h"

struct THistoryPageOptions {
  uint8_t Kind = 1;
  bool Site2 = false;         // the second Japanese price site (kind 1 only)
  bool SplitOnEntry = false;  // a full read: no split test, rows adjusted
  int LastDt = 0;             // last confirmed day before the read; 0 none
  int StopDate = 0;           // the second site ends the page at a row on or before it
};

struct THistoryPage {
  bool TableFound = false;
  bool SplitFound = false;  // a mark stopped the page (never on a full read)
  // Complete rows to write, in page order (a row with an eighth cell is
  // written twice, the second time with that cell's values).
  std::vector<TPriceRec> Rows;
};

THistoryPage ParseHistoryPage(const QByteArray& Page, const THistoryPageOptions& Opt);

// A cell text that announces a split or a merge.
bool IsSplitMark(const QByteArray& Cell);

// Price x Ch / Ed to two decimals and volume x Ed / Ch to a whole number,
// close := Ch, when close and adjusted close differ by more than 2.
void AdjustToCh(TPriceRec& Bar);

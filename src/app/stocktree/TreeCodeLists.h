#pragma once
// The code lists the jobs ask the main window for, by job mode, and the
// first/last flags of the current stock in the tree's list: plain functions
// of a built stock tree, so a list handed out is a copy that later rebuilds
// never change.

#include <QString>

#include "app/stocktree/StockTree.h"
#include "datastore/masters/CodeLists.h"

// What the lists beyond the tree's own are made of.
struct TCdNamsSource {
  const TStockTree* Tree = nullptr;
  TCdNams KindList5;  // the specified stocks of the price read (never filled here)
  TCdNams ChkList;    // the split and merge stocks of the price check
  QString ChartCd;    // the chart window's stock
  QString ChartNam;
  QString FirstGrpIdxNam;  // the name of the tree's first group-index code
};

// The list of a job mode: 0, 10 price read; 2 screening; 3, 11, 17 the
// tree's stocks; 5 the specified stocks; 6, 15, 18 the chart's stock; 16
// minute bars; 19 split and merge; 20 the first group index. False for an
// unknown mode, List left as it was.
bool CdNamsOfMode(int mode, const TCdNamsSource& source, TCdNams& list);

// The position of Code in the list (exact), -1 when absent.
int CdIndexOf(const TCdNams& list, const QString& code);

// Whether the code is the first / the last of the tree's list; a code the
// list lacks counts as both only when the list has at most one entry.
struct TCdPosFlags {
  bool AtFirst = false;
  bool AtLast = false;
};
TCdPosFlags CdPosFlags(const TCdNams& list, const QString& code);

// A code a stock can be made current with: not empty after trimming and not
// the control row.
bool IsSelectableCd(const QString& code);

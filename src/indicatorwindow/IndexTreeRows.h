#pragma once
// What the rows of the indicator tree currently show, and the rules that tie
// them to a parameter set's item sets: the check box of a row (its item
// shown), its buy and sell cells (the signals simulated), its mark cell (the
// buy signal's marks drawn) and the mark counts of the last computation.
// Each panel keeps its own rows, so the screening's tool window never
// disturbs what the chart's panel shows.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartsettings/ItemSets.h"
#include "indicatorwindow/IndexCatalogue.h"

struct TTreeRowState {
  bool Shown = false;    // the item is in the shown set
  bool BuyOn = false;    // the buy signal is simulated
  bool SellOn = false;   // the sell signal is simulated
  bool MarkOn = false;   // the buy signal's marks are drawn
  int BuyCnt = 0;        // buy marks of the last computation
  int SellCnt = 0;       // sell marks
  bool Counted = false;  // the counts were written since the last clear
};

// What checking a row asks of the tree beyond its own box.
struct TCheckOutcome {
  std::vector<int> Uncheck;  // rows whose boxes go off (the partner; the row itself when refused)
  bool Beep = false;         // refused: the item needs daily bars
  bool ResetPivotBase = false;
};

// The item that is shown instead of Item when both are checked ("２線クロスで
// 判定" and its one-line form, the buy and sell bands, ...); chiNone for an
// item without one.
TChtItem ExclusivePartner(TChtItem item);

class TIndexTreeRows {
 public:
  std::array<TTreeRowState, TreeItemCount> Rows{};

  TTreeRowState& operator[](int row) { return Rows[size_t(row)]; }
  const TTreeRowState& operator[](int row) const { return Rows[size_t(row)]; }

  // Shown, the cells and both counts of every row cleared.
  void Clear();
  // Writes the run-time state of the first row whose name matches, by Kind:
  // "ChtIndex" (item name) Shown := Flag1; "Simulation" (stem) BuyOn :=
  // Flag1, SellOn := Flag2; "Marks" (stem) MarkOn := Flag1; "nSim" (stem)
  // BuyCnt := Count2, SellCnt := Count1. True when a row was written.
  bool SetRowFlag(const QString& kind, const QString& name, int count1, int count2, bool flag2, bool flag1);

  // From a set to the rows: Shown from the shown set (the drawing row from
  // DrawAll), the cells from the simulated and the mark set. Only the first
  // row of an item carries its Shown; rows without a box never do.
  void FromItemSets(const TItemSetRec& sets, bool drawAll);
  // From the rows back to the set: the shown set rebuilt from the checked
  // rows (one main bar kind kept: the one newly added), chiSim by SimOn,
  // the moon items and signals dropped off daily bars; the simulated and
  // the mark set rebuilt from the cells. DrawAll answers whether the
  // drawing row is checked.
  void ToItemSets(TItemSetRec& sets, TChartStyle style, bool simOn, bool& drawAll) const;

  // The user checked (or unchecked) Row's box in a panel editing Style.
  TCheckOutcome CheckRow(int row, bool checked, TChartStyle style);
  // The first row of Item loses its box's state; its row, or -1 (told
  // "SetChecked(%s, )Error") when no row with a box shows the item.
  int UncheckItem(TChtItem item);
  // The user pressed cell Col (1 buy, 2 sell, 3 mark) of Row.
  void ToggleCell(int row, int col);
};

// Whether a redraw must read the prices again: the dollar-yen conversion or
// the adjusted-close chart was switched between the loaded and the new set.
bool NeedsPriceReload(const TChtItems& loaded, const TChtItems& now);

// The names of the buy signals 2..127 of Simulated, joined with " / ";
// the one that is Sim or its sell partner in "<>". Name gives a signal's
// display name.
QString MarkItemsText(const TSimItems& simulated, TSimItem sim, const std::function<QString(TSimItem)>& name);

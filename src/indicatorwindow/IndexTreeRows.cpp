/*
 * Keeps the current state of the catalogue's rows and converts it to and from a chart's item sets.
 * FromItemSets loads the states, CheckRow and ToggleCell change them one at a time, and ToItemSets
 * writes them back, applying the rules for main bars and for charts that are not daily. Exclusive
 * pairs are settled in CheckRow at the moment of the tick, not on writing back. Rows and TreeItems
 * share the same row index.
 */
#include "indicatorwindow/IndexTreeRows.h"

#include <utility>

#include "components/Dialogs.h"

namespace {

constexpr std::pair<TChtItem, TChtItem> Partners[] = {
    {chiHLk, chiHLu},   {chiStc1, chiStc2}, {chiRSI1, chiRSI2},  {chiVd1, chiVd2}, {chiSRsi1, chiSRsi2},
    {chiRCI1, chiRCI2}, {chiSto1, chiSto2}, {chiR1, chiR2},      {chiUo1, chiUo2}, {chiSRoc1, chiSRoc2},
    {chiCci1, chiCci2}, {chiCo1, chiCo2},   {chiShino, chiShin2}};

// The five main bar kinds, in the order in which a newly added one wins.
constexpr TChtItem MainBarKinds[] = {chiCandle, chiBar, chiLine, chiArms, chiCanAv};

}  // namespace

// Works in both directions: chiStc1 gives chiStc2 and the reverse. The first pair found wins, so
// an item must stand in one pair only.
TChtItem ExclusivePartner(TChtItem item) {
  for (const auto& [a, b] : Partners) {
    if (item == a) return b;
    if (item == b) return a;
  }
  return chiNone;
}

void TIndexTreeRows::Clear() {
  for (TTreeRowState& r : Rows) {
    r.Shown = r.BuyOn = r.SellOn = r.MarkOn = r.Counted = false;
    r.BuyCnt = r.SellCnt = 0;
  }
}

// Changes the first row whose name matches and stops there; later rows of the same name stay as
// they are. "ChtIndex" compares the chart item name, the other kinds the signal stem without its
// "k" or "u". The answer is false if no row matches or the kind is unknown.
bool TIndexTreeRows::SetRowFlag(const QString& kind, const QString& name, int count1, int count2, bool flag2,
                                bool flag1) {
  const bool byItem = kind == QLatin1String("ChtIndex");
  for (int r = 0; r < TreeItemCount; ++r) {
    const TTreeItem& t = TreeItems[size_t(r)];
    const QString key = byItem ? t.ChtText() : t.SimText();
    // Rows without a name are skipped, so an empty name matches nothing.
    if (key.isEmpty() || key.compare(name, Qt::CaseInsensitive) != 0) continue;
    TTreeRowState& s = Rows[size_t(r)];
    if (byItem) {
      s.Shown = flag1;
    } else if (kind == QLatin1String("Simulation")) {
      s.BuyOn = flag1;
      s.SellOn = flag2;
    } else if (kind == QLatin1String("Marks")) {
      s.MarkOn = flag1;
    } else if (kind == QLatin1String("nSim")) {
      // The counts arrive sell first: count1 = 5 and count2 = 8 mean 8 buys and 5 sells.
      s.BuyCnt = count2;
      s.SellCnt = count1;
      s.Counted = true;
    } else {
      return false;
    }
    return true;
  }
  return false;
}

// The state of chiDraw comes from drawAll and not from the set. Rows that do not carry their
// item's box keep their Shown flag.
void TIndexTreeRows::FromItemSets(const TItemSetRec& sets, bool drawAll) {
  for (int r = 0; r < TreeItemCount; ++r) {
    const TChtItem item = RowChtItem(r);
    TTreeRowState& s = Rows[size_t(r)];
    // Only the first row of an item carries its box; the rows without one
    // (the signals of the Ichimoku lines, ...) follow that box.
    if (item != chiNone && TreeItems[size_t(r)].HasCheck() && FirstRowOfItem(item) == r)
      s.Shown = item == chiDraw ? drawAll : sets.ChtIndexs.Contains(item);
    const TSimItem buy = RowBuySim(r);
    // Buy signals lie in 2..127; the sell signal is found as the partner of the buy one.
    if (buy >= 2 && buy <= 127) {
      s.BuyOn = sets.Simulations.Contains(buy);
      s.SellOn = sets.Simulations.Contains(GetPairSimItem(buy));
      s.MarkOn = sets.SimMarks.Contains(buy);
    }
  }
}

void TIndexTreeRows::ToItemSets(TItemSetRec& sets, TChartStyle style, bool simOn, bool& drawAll) const {
  // Copied before the set is overwritten, as the loop over the main bars must know which kind is
  // new.
  const TChtItems before = sets.ChtIndexs;
  TChtItems shown;
  for (int r = 0; r < TreeItemCount; ++r)
    if (Rows[size_t(r)].Shown && TreeItems[size_t(r)].HasCheck()) {
      const TChtItem item = RowChtItem(r);
      if (item != chiNone) shown.Include(item);
    }
  drawAll = shown.Contains(chiDraw);
  // With chiCandle before and chiCandle and chiLine now ticked, chiLine is the new one and
  // chiCandle is removed. If no kind is new, nothing is removed.
  for (TChtItem kind : MainBarKinds) {
    if (before.Contains(kind) || !shown.Contains(kind)) continue;
    for (TChtItem other : MainBarKinds)
      if (other != kind) shown.Exclude(other);
    break;
  }
  // simOn alone decides here, whatever the row of chiSim holds.
  shown.Set(chiSim, simOn);
  if (style != chtDay) {
    shown.Exclude(chiMoon);
    shown.Exclude(chiSQbi);
  }
  sets.ChtIndexs = shown;

  // Both sets are rebuilt from the rows alone, so a signal that no row carries drops out.
  sets.Simulations.Clear();
  sets.SimMarks.Clear();
  for (int r = 0; r < TreeItemCount; ++r) {
    const TSimItem buy = RowBuySim(r);
    if (buy == smNone) continue;
    const TTreeRowState& s = Rows[size_t(r)];
    if (s.BuyOn) sets.Simulations.Include(buy);
    if (s.SellOn && RowSellSim(r) != smNone) sets.Simulations.Include(RowSellSim(r));
    if (s.MarkOn) sets.SimMarks.Include(buy);
  }
  if (style != chtDay) {
    sets.Simulations.Exclude(smMn1k);
    sets.Simulations.Exclude(smMn1u);
  }
}

// Updates the states only; the caller learns from the outcome which other rows lost their tick,
// whether to beep and whether to reset the pivot base.
TCheckOutcome TIndexTreeRows::CheckRow(int row, bool checked, TChartStyle style) {
  TCheckOutcome out;
  if (row < 0 || row >= TreeItemCount) return out;
  Rows[size_t(row)].Shown = checked;
  const TChtItem item = RowChtItem(row);
  if (checked && item == chiPvDn) out.ResetPivotBase = true;
  auto uncheck = [&](TChtItem other) {
    const int r = UncheckItem(other);
    if (r >= 0) out.Uncheck.push_back(r);
  };
  if (checked) {
    const TChtItem partner = ExclusivePartner(item);
    if (partner != chiNone) uncheck(partner);
    // Outside the daily chart the tick is taken back at once, and the item's row is reported among
    // those to uncheck.
    if (item == chiSedai && style != chtDay) {
      out.Beep = true;
      uncheck(chiSedai);
    }
  }
  return out;
}

// Answers the row so that the caller can report it, or -1 after a message if the item has no row
// with a check box.
int TIndexTreeRows::UncheckItem(TChtItem item) {
  const int r = FirstRowOfItem(item);
  if (r < 0 || !TreeItems[size_t(r)].HasCheck()) {
    ShowMessage(QStringLiteral("SetChecked(%1, )Error").arg(ChtItemToStr(item)));
    return -1;
  }
  Rows[size_t(r)].Shown = false;
  return r;
}

// Columns 1, 2 and 3 are buy, sell and marks; other columns, and rows without signal cells, change
// nothing.
void TIndexTreeRows::ToggleCell(int row, int col) {
  if (row < 0 || row >= TreeItemCount || !TreeItems[size_t(row)].HasSignal()) return;
  TTreeRowState& s = Rows[size_t(row)];
  if (col == 1) s.BuyOn = !s.BuyOn;
  if (col == 2) s.SellOn = !s.SellOn;
  if (col == 3 && TreeItems[size_t(row)].HasMarks()) s.MarkOn = !s.MarkOn;
}

// True when either item was switched on or off since loading; no other item counts.
bool NeedsPriceReload(const TChtItems& loaded, const TChtItems& now) {
  return now.Contains(chiCnv) != loaded.Contains(chiCnv) || now.Contains(chiAdjCh) != loaded.Contains(chiAdjCh);
}

// Lists the simulated buy signals and brackets the one that sim belongs to, even if sim is its
// sell side: A and B with B's sell signal give "A / <B>". Sell signals are not listed themselves,
// and an empty set gives an empty text.
QString MarkItemsText(const TSimItems& simulated, TSimItem sim, const std::function<QString(TSimItem)>& name) {
  QStringList parts;
  for (int i = 2; i <= 127; ++i) {
    const TSimItem buy = TSimItem(i);
    if (!simulated.Contains(buy)) continue;
    const QString n = name ? name(buy) : SimItemToStr(buy);
    parts << ((sim == buy || sim == GetPairSimItem(buy)) ? QStringLiteral("<%1>").arg(n) : n);
  }
  return parts.join(QStringLiteral(" / "));
}

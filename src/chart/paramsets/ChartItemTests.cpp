// Membership tests on the current parameter set: shown items and chosen
// signals, with the volume condition of the volume items and signals. The
// strict set and the volume signals are tables of SimSelectionTables.

#include "chart/ChartA.h"
#include "chart/simulation/SimSelectionTables.h"

bool TChartA::IsItem(TChtItem AItem, bool ANeedDk) const {
  if (!GetItemSets().ChtIndexs.Contains(AItem)) return false;
  return !ANeedDk || HasDk;
}

bool TChartA::IsAnyItem(std::initializer_list<TChtItem> AItems) const {
  for (TChtItem i : AItems)
    if (IsItem(i, false)) return true;
  return false;
}

bool TChartA::IsSim(TSimItem ASim, bool AStrict) const {
  if (!GetItemSets().Simulations.Contains(ASim)) return false;
  if (AStrict && IsStrictExcluded(ASim)) return false;
  return !IsVolumeSim(ASim) || HasDk;
}

bool TChartA::IsSimPair(TSimItem ASim) const {
  const TSimItems& sims = GetItemSets().Simulations;
  if (sims.Contains(ASim)) return true;
  const TSimItem pair = GetPairSimItem(ASim);
  return pair != smNone && sims.Contains(pair);
}

int TChartA::LastBarMark() const {
  const int i = LastIdx - 1;
  if (i < 0 || size_t(i) >= Datas.size()) return 0;
  const TData& b = Datas[size_t(i)];
  const TDataSim& bS = b.S();
  const TSimItems& sims = GetItemSets().Simulations;
  // The wait-and-see exits are the last kind of each side: marks 9, not buys or sells.
  const auto any = [&](int from, int to) {
    for (int s = from; s <= to; ++s)
      if (sims.Contains(TSimItem(s)) && bS.SimFlags[size_t(s)]) return true;
    return false;
  };
  if (any(2, smYsmk - 1)) return 1;
  if (any(smYsmk + 1, smYsmu - 1)) return -1;
  if (IsYsmOn() && (bS.SimFlags[smYsmk] || bS.SimFlags[smYsmu])) return 9;
  return 0;
}

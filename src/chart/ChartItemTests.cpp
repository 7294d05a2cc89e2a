// Membership tests on the current parameter set: shown items and chosen
// signals, with the volume condition of the volume items and signals.

#include "chart/ChartA.h"

namespace {

// Signals that are never searched or simulated on their own (buy side; the
// sell partners count too).
bool IsStrictExcluded(TSimItem ASim) {
  TSimItem buy = ASim;
  if (ASim > smYsmk) buy = GetPairSimItem(ASim);
  switch (buy) {
    case smNone:
    case smNon1:
    case smDv1k:
    case smDv2k:
    case smDv3k:
    case smDv3Ik:
    case smTo1k:
    case smTrLnk:
    case smAw1k:
    case smShtk:
    case smS81k:
    case smS82k:
    case smS83k:
    case smSz1k:
    case smKt1k:
    case smKt2k:
    case smKt3k:
    case smYsmk:
      return true;
    default:
      return ASim == smYsmu;
  }
}

// The volume signals smVo1k..smCv1k and their sell partners.
bool IsVolumeSim(TSimItem ASim) { return (ASim >= smVo1k && ASim <= smCv1k) || (ASim >= smVo1u && ASim <= smCv1u); }

}  // namespace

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

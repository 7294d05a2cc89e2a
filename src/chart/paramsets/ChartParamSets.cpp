// The 34 parameter sets (indicator modes) of TChartA: where each set lives,
// selecting a set, reading and writing its parts, the required items and
// the per-code settings file.
//
// Sets 0..28 keep their parameters in the process-wide tables; sets 0 and 1
// keep their item sets in the chart (chosen per code by the simulation
// search); sets 29..33 are the user's per-code sets and live wholly in the
// chart. A set index above 33 is a programming error (std::out_of_range).

#include <stdexcept>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "components/ErrorReport.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "platform/Exception.h"

namespace {

[[noreturn, gnu::noinline, gnu::cold]] void ModeOutOfRange(int AMode) {
  throw std::out_of_range("parameter set " + std::to_string(AMode) + " outside 0..33");
}

// Asked for on every item test of a paint (several per bar): the check
// inlines, the message is built only when it fails.
inline void CheckMode(int AMode) {
  if (AMode < 0 || AMode >= ChartSetCount) [[unlikely]]
    ModeOutOfRange(AMode);
}

bool IsCodeSet(int AMode) { return AMode >= CodeSetFirst; }
bool IsChartItemSet(int AMode) { return AMode <= 1 || IsCodeSet(AMode); }

}  // namespace

// ---- the process-wide tables of the chart's style

TChartParam& TChartA::GlobalParam(int AMode) {
  return Copy_ ? Copy_->ChartParams[Style][size_t(AMode)] : ChartParams[Style][size_t(AMode)];
}
const TChartParam& TChartA::GlobalParam(int AMode) const {
  return Copy_ ? Copy_->ChartParams[Style][size_t(AMode)] : ChartParams[Style][size_t(AMode)];
}
TItemSetRec& TChartA::GlobalItemSets(int AMode) {
  return Copy_ ? Copy_->ChtSlots[Style][size_t(AMode)] : ChtSlots[Style][size_t(AMode)];
}
const TItemSetRec& TChartA::GlobalItemSets(int AMode) const {
  return Copy_ ? Copy_->ChtSlots[Style][size_t(AMode)] : ChtSlots[Style][size_t(AMode)];
}
TSimThRec& TChartA::GlobalSimThs(int AMode) {
  return Copy_ ? Copy_->ChtSimThs[Style][size_t(AMode)] : ChtSimThs[Style][size_t(AMode)];
}
const TSimThRec& TChartA::GlobalSimThs(int AMode) const {
  return Copy_ ? Copy_->ChtSimThs[Style][size_t(AMode)] : ChtSimThs[Style][size_t(AMode)];
}
const TChtItems& TChartA::RequiredItems() const { return Copy_ ? Copy_->ChtItemSets[Style] : ChtItemSets[Style]; }

// ---- where a set lives

TChartParam& TChartA::ParamOf(int AMode) {
  CheckMode(AMode);
  return IsCodeSet(AMode) ? CodeParams[size_t(AMode - CodeSetFirst)] : GlobalParam(AMode);
}
const TChartParam& TChartA::ParamOf(int AMode) const {
  CheckMode(AMode);
  return IsCodeSet(AMode) ? CodeParams[size_t(AMode - CodeSetFirst)] : GlobalParam(AMode);
}
TItemSetRec& TChartA::ItemSetsOf(int AMode) {
  CheckMode(AMode);
  if (IsChartItemSet(AMode)) return ItemSets[size_t(AMode)];
  std::optional<TItemSetRec>& own = OwnSets_[size_t(AMode)];
  return own && OwnSetsStyle_ == Style ? *own : GlobalItemSets(AMode);
}
const TItemSetRec& TChartA::ItemSetsOf(int AMode) const {
  CheckMode(AMode);
  if (IsChartItemSet(AMode)) return ItemSets[size_t(AMode)];
  const std::optional<TItemSetRec>& own = OwnSets_[size_t(AMode)];
  return own && OwnSetsStyle_ == Style ? *own : GlobalItemSets(AMode);
}
// The record in force: the fitted one while the set's Fitting is on (or
// the search gave the set its base set's thresholds), else the set's own
// (the chart's for 29..33, the table's for the others).
TSimThRec& TChartA::SimThsOf(int AMode) {
  if (ParamOf(AMode).Fitting || (AMode < CodeSetFirst && Search.OwnSimThs[size_t(AMode)]))
    return SimThs[size_t(AMode)];
  if (IsCodeSet(AMode)) return SimThs[size_t(ChartSetCount + AMode - CodeSetFirst)];
  return GlobalSimThs(AMode);
}
const TSimThRec& TChartA::SimThsOf(int AMode) const {
  if (ParamOf(AMode).Fitting || (AMode < CodeSetFirst && Search.OwnSimThs[size_t(AMode)]))
    return SimThs[size_t(AMode)];
  if (IsCodeSet(AMode)) return SimThs[size_t(ChartSetCount + AMode - CodeSetFirst)];
  return GlobalSimThs(AMode);
}

// ---- accessors

TChartParam& TChartA::GetParam() { return ParamOf(IniMode); }
const TChartParam& TChartA::GetParam() const { return ParamOf(IniMode); }
void TChartA::ReadParam(int AMode, TChartParam& AParam) const { AParam = ParamOf(AMode); }
void TChartA::WriteParam(int AMode, const TChartParam& AParam) { ParamOf(AMode) = AParam; }

TItemSetRec& TChartA::GetItemSets() { return ItemSetsOf(IniMode); }
const TItemSetRec& TChartA::GetItemSets() const { return ItemSetsOf(IniMode); }
void TChartA::ReadItemSets(int AMode, TItemSetRec& ARec) const { ARec = ItemSetsOf(AMode); }
void TChartA::WriteItemSets(int AMode, const TItemSetRec& ARec) { ItemSetsOf(AMode) = ARec; }

void TChartA::GetChtIndexs(TChtItems& ASet) const { ASet = GetItemSets().ChtIndexs; }
void TChartA::SetChtIndexs(const TChtItems& ASet) { GetItemSets().ChtIndexs = ASet; }
void TChartA::GetSimulations(TSimItems& ASet) const { ASet = GetItemSets().Simulations; }
void TChartA::SetSimulations(const TSimItems& ASet) { GetItemSets().Simulations = ASet; }
void TChartA::GetSimMarks(TSimItems& ASet) const { ASet = GetItemSets().SimMarks; }

// Marks are kept on the buy side: a sell signal's mark becomes its buy
// partner's (the last sell item, smYsmu, stays as it is).
void TChartA::SetSimMarks(const TSimItems& ASet) {
  TSimItems marks = ASet;
  for (int s = 129; s <= 254; ++s) {
    const auto item = static_cast<TSimItem>(s);
    if (!ASet.Contains(item)) continue;
    marks.Exclude(item);
    marks.Include(GetPairSimItem(item));
  }
  GetItemSets().SimMarks = marks;
}

int TChartA::GetSimCount() const {
  const TSimItems& marks = GetItemSets().SimMarks;
  int n = 0;
  for (int s = 2; s <= 127; ++s) n += marks.Contains(static_cast<TSimItem>(s)) ? 1 : 0;
  return n;
}

TSimThRec& TChartA::GetSimThs() { return SimThsOf(IniMode); }
const TSimThRec& TChartA::GetSimThs() const { return SimThsOf(IniMode); }
void TChartA::ReadSimThs(int AMode, TSimThRec& ARec) const { ARec = SimThsOf(AMode); }
void TChartA::WriteSimThs(int AMode, const TSimThRec& ARec) { SimThsOf(AMode) = ARec; }

bool TChartA::GetFitting() const { return GetParam().Fitting; }
void TChartA::SetFitting(bool AValue) { GetParam().Fitting = AValue; }
bool TChartA::GetRevMk() const { return GetParam().RevMk; }

// ---- selecting a set

void TChartA::SetIniMode(int AMode) {
  CheckMode(AMode);
  if (AMode == IniMode) return;
  const int oldMinutes = GetFunMinutes();
  const bool oldShift = IsItem(chiShift);
  IniMode = AMode;
  const bool reload = (Style == chtFun && GetFunMinutes() != oldMinutes) || (!oldShift && IsItem(chiShift));
  SetCombo(true, -1, 0, reload);
  if (View_ && !CalcOnly) View_->IniModeChanged(AMode);
}

// ---- required items

void TChartA::AddReqItems() {
  const TChtItems& req = RequiredItems();
  const TChtItems current = GetItemSets().ChtIndexs;
  // Of the exclusive pairs a required member comes in only while its
  // partner is not shown in the current set.
  auto blocked = [&current](int i) {
    switch (static_cast<TChtItem>(i)) {
      case chiRSI1:
        return current.Contains(chiRSI2);
      case chiRSI2:
        return current.Contains(chiRSI1);
      case chiRCI1:
        return current.Contains(chiRCI2);
      case chiRCI2:
        return current.Contains(chiRCI1);
      case chiSto1:
        return current.Contains(chiSto2);
      case chiSto2:
        return current.Contains(chiSto1);
      default:
        return false;
    }
  };
  for (int s : {0, 1, 29, 30, 31, 32, 33}) {
    TChtItems& items = ItemSets[size_t(s)].ChtIndexs;
    for (int i = 0; i < ChtItemCount; ++i) {
      const auto item = static_cast<TChtItem>(i);
      if (req.Contains(item) && !blocked(i)) items.Include(item);
    }
  }
}

void TChartA::SubReqItems() {
  const TChtItems& req = RequiredItems();
  for (int s : {0, 1, 29, 30, 31, 32, 33}) ItemSets[size_t(s)].ChtIndexs -= req;
}

// ---- per-code settings

void TChartA::LoadCodeIni() {
  try {
    // An unchanged file gives the sets its last read gave.
    if (!CodeIniImage.PutBack(Code, Style, ItemSets, CodeParams, SimThs))
      CodeIniImage.Read(Code, Style, ItemSets, CodeParams, SimThs);
  } catch (const std::exception& e) {
    // An unreadable file leaves the sets as they were, like a missing one.
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.LoadCodeIni"));
  }
  AddReqItems();
  IniCode = Code;
  IniStyle = Style;
}

bool TChartA::SaveCodeIni() {
  try {
    SaveToChartIni(Code, TChartStyles{Style}, ItemSets, CodeParams, SimThs);
    CodeIniChanged = false;
    return true;
  } catch (const std::exception& e) {
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.SaveCodeIni"));
    return false;
  }
}

void TChartA::SaveChanges(bool ANow) {
  if (CalcOnly) return;
  if (ANow) {
    // A failed save keeps the flag, so the next chance saves again.
    if (CodeIniChanged) SaveCodeIni();
    MemToCdsLin(false);
    SaveCdsMySim();
  } else if (IsCodeSet(IniMode)) {
    CodeIniChanged = true;
  }
}

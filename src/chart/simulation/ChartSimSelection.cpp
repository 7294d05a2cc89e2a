// The chart's queries and switches around its chosen signals: per-bar
// flags, the HL-band-only test, candidate items, the search kinds and the
// rule-mode value of each signal. The fixed tables are SimSelectionTables.

#include <QCoreApplication>
#include <QThread>

#include "chart/ChartA.h"
#include "chart/simulation/SimSelectionTables.h"

bool TChartA::IsSimAt(TSimItem ASim, int AIndex) const {
  if (!InDataRange(AIndex)) return false;
  return GetItemSets().Simulations.Contains(ASim) && Datas[size_t(AIndex)].S().SimFlags[ASim];
}

bool TChartA::IsHlOnly() const {
  if (!IsSimPair(smHl1k)) return false;
  for (int s = 2; s <= 124; ++s)
    if (s != smHl1k && IsSimPair(TSimItem(s))) return false;
  return true;
}

bool TChartA::IsCandidateItem(TChtItem AItem) const {
  if (IniMode > 1) return true;
  return GlobalItemSets(IniMode).ChtIndexs.Contains(AItem);
}

void TChartA::SetSearchKind(uint8_t AKind) {
  TItemSetRec& sets = GetItemSets();
  sets.ChtIndexs.Clear();
  sets.Simulations.Clear();
  struct TKind {
    uint8_t Kind;
    TChtItem Item;
    TSimItem Sim;
  };
  static constexpr TKind kinds[] = {{2, chiDvr1, smDv1k}, {3, chiDvr2, smDv2k}, {4, chiDvr3, smDv3k}};
  for (const TKind& k : kinds) {
    if (k.Kind != AKind) continue;
    sets.ChtIndexs.Include(k.Item);
    sets.Simulations.Include(k.Sim);
    sets.Simulations.Include(GetPairSimItem(k.Sim));
  }
}

// Sell signals 129..143 keep their number: the search tables were built on
// that range, and GetSimParam then answers 0 for them.
void TChartA::ToBuySim(TSimItem& ASim) {
  if (ASim >= 144 && ASim <= 251) ASim = GetPairSimItem(ASim);
}

namespace {

// The signals that answer GetSimParam without AAll.
bool AnswersAlways(TSimItem ABuy) { return ABuy == smCa1k || ABuy == smCa2k || ABuy == smCaS1k || ABuy == smSv1k; }

}  // namespace

int TChartA::GetSimParam(TSimItem ASim, int& AMax, bool AAll) const {
  AMax = 0;
  ToBuySim(ASim);
  if (!AAll && !AnswersAlways(ASim)) return 0;
  const TSimParamRow* row = FindSimParamRow(ASim);
  if (!row) return 0;
  AMax = row->Max;
  return GetParam().*(row->Field);
}

void TChartA::SetSimParam(TSimItem ASim, int AValue) {
  ToBuySim(ASim);
  if (const TSimParamRow* row = FindSimParamRow(ASim)) GetParam().*(row->Field) = AValue;
}

TItemSetRec& TChartA::ItemSetsForCalc() {
  QCoreApplication* app = QCoreApplication::instance();
  const bool shownOnMain = !CalcOnly && !Copy_ && app && QThread::currentThread() == app->thread();
  // Sets 0, 1 and 29..33 are the chart's own anyway.
  if (shownOnMain || IniMode <= 1 || IniMode >= CodeSetFirst) return GetItemSets();
  if (OwnSetsStyle_ != Style) {
    for (std::optional<TItemSetRec>& own : OwnSets_) own.reset();
    OwnSetsStyle_ = Style;
  }
  std::optional<TItemSetRec>& own = OwnSets_[size_t(IniMode)];
  if (!own) own = GlobalItemSets(IniMode);
  return *own;
}

#pragma once
// The pieces the candidate search (CandidateSearch.h) and its spread over
// the worker pool (CandidatePool.h) share: what a search starts from, the
// marks a computation adds to, how each evaluation of a signal runs and the
// row it leaves. Only these two units include it.

#include <algorithm>
#include <array>
#include <cstdint>

#include "chart/ChartA.h"
#include "signals/CandidateSearch.h"

// The shown items of a signal search's first computation, and of its
// evaluations when the session profits of minute bars are computed
// (TChartA::IsKjRieki); otherwise its evaluations show nothing.
inline TChtItems SignalSearchFirstItems() { return TChtItems{chiTrend, chiSenkA, chiSenkB, chiVec, chiCaAvs}; }
inline TChtItems SignalSearchItems(bool AKjRieki) {
  return AKjRieki ? TChtItems{chiTrend, chiSenkA, chiSenkB, chiPtCan, chiVec, chiCaAvs} : TChtItems{};
}

// The bars as a hash, taken only right after a full computation (the
// search's reuse compares it; see CandidateSearch.cpp).
uint64_t HashCandidateBars(const TChartA& AChart);

inline bool SameShiftSims(const TShiftSims& A, const TShiftSims& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](const TShiftSim& a, const TShiftSim& b) {
    return a.Dt == b.Dt && a.Buy == b.Buy && a.Sell == b.Sell;
  });
}

// A row of the chart's candidate list from the totals of its last
// computation.
inline void AppendCandidateRow(TChartA& C, TChtItem AItem, TSimItem ASim, int AParam) {
  TScreRec row;
  TChtItem nameItem = chiNone;
  C.GetSimItemName(ASim, nameItem, row.Name, 0);
  row.BuyCnt = C.SimTotals.BuySigTotal;
  row.SellCnt = C.SimTotals.SellSigTotal;
  row.BuyProfit = C.GetBuyProfit();
  row.SellProfit = C.GetSellProfit();
  row.Total = row.BuyProfit + row.SellProfit;
  row.Item = AItem;
  row.Sim = ASim;
  row.PairSim = GetPairSimItem(ASim);
  row.Param = AParam;
  C.ScreList.push_back(row);
}

// The searching flag held set for one evaluation, its old value restored.
class TSearchingScope {
 public:
  explicit TSearchingScope(TChartA& C) : C_(C), Old_(C.Search.Searching) { C_.Search.Searching = true; }
  ~TSearchingScope() { C_.Search.Searching = Old_; }
  TSearchingScope(const TSearchingScope&) = delete;
  TSearchingScope& operator=(const TSearchingScope&) = delete;

 private:
  TChartA& C_;
  bool Old_;
};

// The set's marks a computation adds to while a search runs.
struct TSetMarks {
  char Dvr1 = 0, Dvr2 = 0, Season = 0, SeasonLast = 0;
  QChar LastMk;
  static TSetMarks Of(const TChartA& C) {
    const size_t m = size_t(C.IniMode);
    return {C.DvrCode1[m], C.DvrCode2[m], C.DvrSeason[m], C.DvrSeasonLast[m], C.LastSimMk[m]};
  }
  void WriteTo(TChartA& C) const {
    const size_t m = size_t(C.IniMode);
    C.DvrCode1[m] = Dvr1;
    C.DvrCode2[m] = Dvr2;
    C.DvrSeason[m] = Season;
    C.DvrSeasonLast[m] = SeasonLast;
    C.LastSimMk[m] = LastMk;
  }
  bool operator==(const TSetMarks&) const = default;
};

// What a kind-1 search's evaluations start from.
struct TSearchStart {
  QString Code;
  TChartStyle Style = chtDay;
  size_t Bars = 0;
  int SIndex = 0, EIndex = 0, LastIdx = 0;
  TChartParam Param;
  TSimThRec Ths;
  TItemSetRec Sets;
  TSimItems Chosen;
  TShiftSims Shifts;
  TSetMarks Marks;
  // The rest of what a full computation reads of the chart besides the
  // bars and the set (see TChartA::PreSignalInputs).
  std::array<QString, ExDataCount> ExCds;
  int CalcStart = 0, FCdsHigh = -1, FunMinutes = 0, LoadedMinutes = 0;
  uint8_t SijoKbn = 0;
  bool HasDk = false, OptRun = false;
  uint64_t BarsHash = 0;
  bool Hashed = false;

  // Everything but the bars' hash, which is taken by Hash (a pass over
  // the bars, so only where it is needed).
  static TSearchStart Of(const TChartA& C, const TSimItems& AChosen) {
    TSearchStart s;
    s.Code = C.Code;
    s.Style = C.Style;
    s.Bars = C.Datas.size();
    s.SIndex = C.SIndex;
    s.EIndex = C.EIndex;
    s.LastIdx = C.LastIdx;
    s.Param = C.GetParam();
    s.Ths = C.GetSimThs();
    s.Sets = C.GetItemSets();
    s.Chosen = AChosen;
    s.Shifts = C.ShiftSims;
    s.Marks = TSetMarks::Of(C);
    for (int no = 1; no <= ExDataCount; ++no) C.GetExCd(no, s.ExCds[size_t(no - 1)]);
    s.CalcStart = C.GetCalcStart();
    s.FCdsHigh = C.FCdsHigh;
    s.FunMinutes = C.FunMinutes;
    s.LoadedMinutes = C.LoadedMinutes;
    s.SijoKbn = C.SijoKbn;
    s.HasDk = C.HasDk;
    s.OptRun = C.OptRun;
    return s;
  }
  void Hash(const TChartA& C) {
    BarsHash = HashCandidateBars(C);
    Hashed = true;
  }
  bool SameButBars(const TSearchStart& O) const { return SameButBarsAndThs(O) && Ths == O.Ths; }
  bool SameButBarsAndThs(const TSearchStart& O) const {
    return Code == O.Code && Style == O.Style && Bars == O.Bars && SIndex == O.SIndex && EIndex == O.EIndex &&
           LastIdx == O.LastIdx && Param == O.Param && Sets == O.Sets && Chosen == O.Chosen &&
           SameShiftSims(Shifts, O.Shifts) && Marks == O.Marks && ExCds == O.ExCds && CalcStart == O.CalcStart &&
           FCdsHigh == O.FCdsHigh && FunMinutes == O.FunMinutes && LoadedMinutes == O.LoadedMinutes &&
           SijoKbn == O.SijoKbn && HasDk == O.HasDk && OptRun == O.OptRun;
  }
};

// How each evaluation of a signal search runs: a signal without rule-mode
// variants (and without the session profits of minute bars) by the signal
// computation alone on the indicator values in place; the others by a
// redraw, or (AReuse) by a rerun of its signal steps when its signals read
// the same as the last redraw's in the indicator steps, which would compute
// the same indicators again. The choice rests on the signal alone: its
// highest rule mode is its table row's, and what the indicator steps read of
// the item set is its own pair.
class TStepChooser {
 public:
  enum TStep { SignalsOnly, Redraw, Rerun };
  TStepChooser(bool AKjRieki, bool AReuse) : KjRieki_(AKjRieki), Reuse_(AReuse) {}
  TStep Next(int AHighest, const TSimItems& AInputs) {
    if (!KjRieki_ && AHighest < 1) return SignalsOnly;
    if (Reuse_ && Drawn_ && AInputs == DrawnInputs_) return Rerun;
    Drawn_ = true;
    DrawnInputs_ = AInputs;
    return Redraw;
  }

 private:
  bool KjRieki_, Reuse_;
  bool Drawn_ = false;
  TSimItems DrawnInputs_;
};

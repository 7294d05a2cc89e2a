// The simulation search over the marked parameter sets of one chart, its
// settings, the interactive frame and the screening worker's step.

#include "signals/SimSearch.h"

#include <QFileInfo>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/ChartRunState.h"
#include "chart/ChartServices.h"
#include "components/files/Files.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/MarketClass.h"
#include "platform/Exception.h"
#include "signals/CandidatePool.h"
#include "signals/CandidateSearch.h"
#include "signals/SearchEvaluator.h"
#include "signals/SearchSets.h"
#include "signals/SignalDivergences.h"
#include "signals/SignalZones.h"
#include "signals/SimCalc.h"

namespace {

constexpr int SaveTries = 10;
constexpr int SaveRetryMs = 300;
const QString SearchPlace = QStringLiteral("TChartA.SearchSimulation");

// The signals of set AMode that the search may choose (what IsSim with
// AStrict accepts there).
int SearchableCount(const TChartA& C, int AMode) {
  TItemSetRec rec;
  if (AMode <= 1)
    rec = C.StyleItemSets(AMode);
  else
    C.ReadItemSets(AMode, rec);
  int n = 0;
  for (int s = 2; s < SimItemCount; ++s) {
    const auto sim = static_cast<TSimItem>(s);
    if (rec.Simulations.Contains(sim) && IsSearchableSim(C, sim, false)) ++n;
  }
  return n;
}

// The progress total of an interactive search: the evaluations its sets
// will run, roughly.
int ProgressTotal(const TChartA& C, const TSimSearchSettings& S) {
  int total = 3 * SearchSetCount;
  for (int i = 0; i < SearchSetCount; ++i) {
    if (S.SimSelect[size_t(i)] != 1) continue;
    const int n = SearchableCount(C, i);
    total += n;
    if (i == 0) total += 15 * n + 200;
    if (C.StyleItemSets(i).ChtIndexs.Contains(chiShift)) total += 2;
  }
  return total;
}

// Set ATo evaluates with the base set's thresholds, kept in the chart's own
// record (saved with the code's settings); the shared table stays.
void CopyBaseThresholds(TChartA& C, int ABase, int ATo) {
  TSimThRec rec;
  C.ReadSimThs(ABase, rec);
  if (ATo >= CodeSetFirst) {
    C.WriteSimThs(ATo, rec);
  } else {
    C.SimThs[size_t(ATo)] = rec;
    C.Search.OwnSimThs[size_t(ATo)] = true;
  }
}

// The sets of a minute chart may ask for other minute lengths: before a set
// is computed afresh the bars are built again when the loaded ones have
// another length. A failed load ends the search (the set's results would
// be the last set's otherwise).
void LoadSetMinutes(TChartA& C) {
  if (C.Style != chtFun || C.LoadedMinutes == C.GetFunMinutes()) return;
  if (!C.CdsToMem(false, C.Search.Worker))
    throw std::runtime_error(
        QStringLiteral("%1 minute bars of %2 could not be loaded").arg(C.GetFunMinutes()).arg(C.Code).toStdString());
}

void RecordSet(TChartA& C, int ASet, TSearchEvaluator& E) {
  C.Search.BuyProfits[size_t(ASet)] = C.GetBuyProfit();
  C.Search.SellProfits[size_t(ASet)] = C.GetSellProfit();
  C.Search.Signals[size_t(ASet)] = E.LastSignal(C);
}

// The signal step of the sets after set 1 that take the base thresholds.
// Many of them are alike (the default sets 9..33 share one parameter set
// and choose no signal), and they run one after the other on the same
// indicator values: a set whose parameters, thresholds, item sets and
// marks are those the set computed just before it started from leaves
// what that one left, so its step is not run again; what the step writes
// into the set itself (its thresholds, its item sets, its marks) is
// written as the step wrote it.
class TRepeatedSetStep {
 public:
  // Runs the signal step of set C.IniMode, or takes the last one's.
  void Run(TChartA& C, TSearchEvaluator& E) {
    TState before = TState::Of(C);
    if (Last_ && Last_->Before == before) {
      Last_->After.WriteTo(C);
      return;
    }
    Last_.reset();
    E.SimCalc(C);
    TState after = TState::Of(C);
    // A step that changed the parameters it read is not repeatable.
    if (after.Param == before.Param) Last_ = std::make_unique<TLast>(TLast{std::move(before), std::move(after)});
  }
  // Anything else computed on the chart in between.
  void Forget() { Last_.reset(); }

 private:
  struct TState {
    TChartParam Param;
    TSimThRec Ths;
    TItemSetRec Sets;
    char Dvr1 = 0, Dvr2 = 0, Season = 0, SeasonLast = 0;
    QChar LastMk;
    static TState Of(TChartA& C) {
      const size_t m = size_t(C.IniMode);
      return {C.GetParam(),  C.GetSimThs(),  C.ItemSetsForCalc(), C.DvrCode1[m],
              C.DvrCode2[m], C.DvrSeason[m], C.DvrSeasonLast[m],  C.LastSimMk[m]};
    }
    void WriteTo(TChartA& C) const {
      const size_t m = size_t(C.IniMode);
      C.GetSimThs() = Ths;
      C.ItemSetsForCalc() = Sets;
      C.DvrCode1[m] = Dvr1;
      C.DvrCode2[m] = Dvr2;
      C.DvrSeason[m] = Season;
      C.DvrSeasonLast[m] = SeasonLast;
      C.LastSimMk[m] = LastMk;
    }
    bool operator==(const TState& O) const {
      return Dvr1 == O.Dvr1 && Dvr2 == O.Dvr2 && Season == O.Season && SeasonLast == O.SeasonLast &&
             LastMk == O.LastMk && Param == O.Param && Ths == O.Ths && Sets == O.Sets;
    }
  };
  struct TLast {
    TState Before, After;
  };
  std::unique_ptr<TLast> Last_;
};

// A worker displays the base set first and once more at the end, after the
// other sets, so that the chart holds the base set's display for the
// write-back. A calculation-only display writes everything it leaves
// afresh from what it reads (TChartRunState): when the end finds the base
// set's inputs as the first display left them, it takes that display's
// end state in place of running it again.
class TBaseDisplay {
 public:
  // After the first display (only the chart's own computation is known to
  // repeat itself).
  void Keep(TChartA& C) {
    TChartRunState& state = State();
    C.SaveRunState(state);
    // The zone step writes the ranges of the items it takes, when it runs.
    if (C.LastIdx >= 0 && ZoneStepsRun(C.CalcOnly, C.IniMode, ScrAutoMode, C.OptRun, C.IsDvrSim())) {
      std::vector<TChtItem> items;
      ZoneItems(C, items);
      for (TChtItem item : items) state.RangesWritten[size_t(item - TChartA::ZoneItemFirst)] = true;
    }
    Inputs_ = TInputs::Of(C);
    Kept_ = true;
  }
  // In place of the display at the end: true when the kept end state was
  // put back.
  bool Restore(TChartA& C) {
    if (!Kept_) return false;
    Kept_ = false;
    TChartRunState& state = State();
    if (!state.Valid || !(TInputs::Of(C) == Inputs_) || !state.SamePricesAs(C.Datas)) return false;
    C.RestoreRunState(state);
    ++Taken;
    return true;
  }
  static thread_local int Taken;

 private:
  // What a display of the current set reads besides the prices of the bars.
  struct TInputs {
    QString Code;
    TChartStyle Style = chtDay;
    int IniMode = 0;
    bool CalcOnly = false, HasDk = false, OptRun = false, Searching = false, Worker = false;
    uint8_t SijoKbn = 0;
    size_t Bars = 0;
    int FCdsHigh = -1, LoadedMinutes = 0;
    TChartParam Param;
    TSimThRec Ths;
    TItemSetRec Sets;
    char Dvr1 = 0, Dvr2 = 0, Season = 0, SeasonLast = 0;
    QChar LastMk;
    TShiftSims Shifts;
    static TInputs Of(TChartA& C) {
      const size_t m = size_t(C.IniMode);
      return {C.Code,        C.Style,        C.IniMode,           C.CalcOnly,
              C.HasDk,       C.OptRun,       C.Search.Searching,  C.Search.Worker,
              C.SijoKbn,     C.Datas.size(), C.FCdsHigh,          C.LoadedMinutes,
              C.GetParam(),  C.GetSimThs(),  C.ItemSetsForCalc(), C.DvrCode1[m],
              C.DvrCode2[m], C.DvrSeason[m], C.DvrSeasonLast[m],  C.LastSimMk[m],
              C.ShiftSims};
    }
    bool operator==(const TInputs& O) const {
      return Code == O.Code && Style == O.Style && IniMode == O.IniMode && CalcOnly == O.CalcOnly && HasDk == O.HasDk &&
             OptRun == O.OptRun && Searching == O.Searching && Worker == O.Worker && SijoKbn == O.SijoKbn &&
             Bars == O.Bars && FCdsHigh == O.FCdsHigh && LoadedMinutes == O.LoadedMinutes && Dvr1 == O.Dvr1 &&
             Dvr2 == O.Dvr2 && Season == O.Season && SeasonLast == O.SeasonLast && LastMk == O.LastMk &&
             Param == O.Param && Ths == O.Ths && Sets == O.Sets &&
             std::equal(Shifts.begin(), Shifts.end(), O.Shifts.begin(), O.Shifts.end(),
                        [](const TShiftSim& a, const TShiftSim& b) {
                          return a.Dt == b.Dt && a.Buy == b.Buy && a.Sell == b.Sell;
                        });
    }
  };
  // One block per thread, kept across searches so that its arrays'
  // storage is taken once.
  static TChartRunState& State() {
    static thread_local std::unique_ptr<TChartRunState> state;
    if (!state) state = std::make_unique<TChartRunState>();
    return *state;
  }
  TInputs Inputs_;
  bool Kept_ = false;
};
thread_local int TBaseDisplay::Taken = 0;

// The worker searches on this thread whose display of set 1 after its
// search ran the signal steps alone.
thread_local int SignalsOnlyShows = 0;

// The three passes over the sets: the base set, the sets that take its
// thresholds (on its indicator values), then the sets with their own.
void EvaluateSets(TChartA& C, const TSimSearchSettings& S, bool AWorker, TSearchEvaluator& E) {
  const int base = S.DefMyFitKey;
  // Sets 0 and 1 search the same chosen signals when their parameters
  // agree: the second search then takes the first one's rows.
  TCandidateReuse reuse(C);
  // Only the chart's own computation is known to repeat itself.
  TRepeatedSetStep repeated;
  const bool repeatable = &E == &ChartSearchEvaluator();
  TBaseDisplay baseDisplay;
  int lastShown = -1;
  auto show = [&](int ASet) {
    if (lastShown == ASet) return;
    LoadSetMinutes(C);
    E.ShowWhole(C);
    lastShown = ASet;
  };
  for (int pass = 1; pass <= 3; ++pass) {
    for (int i = 0; i < SearchSetCount; ++i) {
      C.IniMode = i;
      C.StepGauge();
      const int mark = S.SimSelect[size_t(i)];
      if (pass == 1 && i == base) {
        repeated.Forget();
        show(i);
        if (AWorker && repeatable && C.CalcOnly) baseDisplay.Keep(C);
      } else if (pass == 2 && i != base && mark == 2) {
        CopyBaseThresholds(C, base, i);
        // The set is read for its totals, last signal and marks only, and
        // the next thing computed on the chart is a full computation (set
        // 0's or the base set's display, or set 1's search), which writes
        // every bar afresh: its signal step is a candidate evaluation.
        // (Set 1's vote reads every signal, which the evaluation keeps.)
        std::optional<TCandidateEvaluation> totals;
        if (AWorker) totals.emplace(C);
        // Sets 0 and 1 compute more after this step, and their signal
        // steps read their own rules (the majority vote of set 1).
        if (repeatable && i >= 2) {
          repeated.Run(C, E);
        } else {
          repeated.Forget();
          E.SimCalc(C);
        }
      } else if (pass == 3 && i != base && mark == 1) {
        repeated.Forget();
        show(i);
      } else {
        continue;
      }
      if (i <= 1) repeated.Forget();
      if (i == 0) {
        BuildSet0(C, S.ScrAutoMode, S.ScrAutoCnt, E);
        // Read for its totals, last signal and marks; on a worker a full
        // computation follows (the next set's display or the base set's at
        // the end).
        std::optional<TCandidateEvaluation> totals;
        if (AWorker) totals.emplace(C);
        E.SimCalc(C);
      } else if (i == 1) {
        C.SetSearchKind(1);
        const TSimItems sims = BuildMajoritySims(C, S.ScrTasuCnt, E);
        C.GetItemSets().Simulations = sims;
        // Only signal computations ran on the chart since the search's last
        // redraw: where the display would compute the indicators as that
        // redraw did, its signal steps alone run (as the search's reruns
        // do; the session profits of minute bars are always redrawn).
        if (repeatable && !C.IsKjRieki()) {
          if (C.ShowWholeAfterSignals()) ++SignalsOnlyShows;
        } else {
          E.ShowWhole(C);
        }
        lastShown = 1;
        C.SetSimMarks(C.SimTotals.Participants);
        C.AddReqItems();
      }
      RecordSet(C, i, E);
    }
  }
  C.IniMode = base;
  if (AWorker && lastShown != base) {
    LoadSetMinutes(C);
    if (!baseDisplay.Restore(C)) show(base);
  }
}

void SaveCodeSettings(TChartA& C) {
  for (int t = 1; t <= SaveTries; ++t) {
    if (C.SaveCodeIni()) return;
    if (t < SaveTries) TChartA::RetryPause(SaveRetryMs);
  }
}

// The interactive search's view of the settings globals: DefMyFitKey and
// SimSelect name the chart's current set alone while it runs, and take
// their values back afterwards, also after an exception.
class TSearchGlobalsScope {
 public:
  explicit TSearchGlobalsScope(int ABase) : Key_(DefMyFitKey), Select_(SimSelect) {
    DefMyFitKey = uint8_t(ABase);
    SimSelect.fill(0);
    SimSelect[size_t(ABase)] = 1;
  }
  ~TSearchGlobalsScope() {
    DefMyFitKey = Key_;
    SimSelect = Select_;
  }
  TSearchGlobalsScope(const TSearchGlobalsScope&) = delete;
  TSearchGlobalsScope& operator=(const TSearchGlobalsScope&) = delete;

 private:
  uint8_t Key_;
  std::array<int, ChtSetCount> Select_;
};

// The results of the chart's last search, its current set and its marks,
// as a cancelled search leaves them.
struct TSearchUndo {
  int IniMode = 0;
  TSimSearchState State;
  TItemSetRec Sets;
  TChartParam Param;
  TSimThRec Ths;
  TShiftSims Shifts;
  std::array<QChar, ChartSetCount> LastSimMk;
  std::array<char, ChartSetCount> Dvr1, Dvr2, Season, SeasonLast;
  TScreList Rows;
  static TSearchUndo Of(TChartA& C) {
    return {C.IniMode, C.Search,    C.GetItemSets(), C.GetParam(), C.GetSimThs(),    C.ShiftSims, C.LastSimMk,
            C.DvrCode1, C.DvrCode2,      C.DvrSeason, C.DvrSeasonLast, C.ScreList};
  }
  void WriteTo(TChartA& C) const {
    const bool searching = C.Search.Searching;
    C.IniMode = IniMode;
    C.Search = State;
    C.Search.Searching = searching;
    C.GetItemSets() = Sets;
    C.GetParam() = Param;
    C.GetSimThs() = Ths;
    C.ShiftSims = Shifts;
    C.LastSimMk = LastSimMk;
    C.DvrCode1 = Dvr1;
    C.DvrCode2 = Dvr2;
    C.DvrSeason = Season;
    C.DvrSeasonLast = SeasonLast;
    C.ScreList = Rows;
  }
};

}  // namespace

int TakenBaseDisplays() { return TBaseDisplay::Taken; }

int SignalsOnlySetOneShows() { return SignalsOnlyShows; }

bool IsScreeningChild() { return !CmdParam2.isEmpty(); }

QString SearchResultText(const std::array<Currency, SearchSetCount>& AValues) {
  QString text;
  bool any = false;
  for (const Currency& v : AValues) {
    any = any || v != Currency();
    text += FormatCurr(QStringLiteral("#.##"), v) + QLatin1Char(',');
  }
  return any ? text : QString();
}

QString SearchSignalText(const std::array<int, SearchSetCount>& AValues) {
  QString text;
  bool any = false;
  for (int v : AValues) {
    any = any || v != 0;
    if (v != 0) text += QString::number(v);
    text += QLatin1Char(',');
  }
  return any ? text : QString();
}

void SearchSimulationWith(TChartA& AChart, const TSimSearchSettings& ASettings, bool AWorker, TSearchEvaluator& AEval) {
  TSimSearchState& st = AChart.Search;
  if (st.Searching) return;
  TSimSearchSettings s = ASettings;
  s.ScrAutoCnt = CheckedScrAutoCnt(s.ScrAutoCnt);
  const bool child = IsScreeningChild();
  TChartAView* view = AChart.ShownView();
  bool wasVisible = false;
  // What a cancelled search puts back (a search on the worker pool stops
  // before it changes the sets).
  const TSearchUndo undo = TSearchUndo::Of(AChart);
  try {
    if (!child) AChart.SaveChanges(true);
    st.Searching = true;
    if (view) {
      wasVisible = view->ChartVisible();
      view->SetChartVisible(false);
    }
    int total = 0;
    if (!AWorker) {
      s.DefMyFitKey = AChart.IniMode;
      s.SimSelect.fill(0);
      s.SimSelect[size_t(s.DefMyFitKey)] = 1;
      total = ProgressTotal(AChart, s);
    }
    if (s.DefMyFitKey < 0 || s.DefMyFitKey >= SearchSetCount) s.DefMyFitKey = 0;
    AChart.StartGauge(total, wasVisible);
    AChart.LastSimMk.fill(QLatin1Char('-'));
    AChart.ResetDvrCodes();
    st.BuyProfits.fill(Currency());
    st.SellProfits.fill(Currency());
    st.Signals.fill(0);
    st.OwnSimThs.fill(false);
    EvaluateSets(AChart, s, AWorker, AEval);
    st.BuyText = SearchResultText(st.BuyProfits);
    st.SellText = SearchResultText(st.SellProfits);
    st.SignalText = SearchSignalText(st.Signals);
    AChart.FillGauge();
    SaveCodeSettings(AChart);
  } catch (const ECandidateSearchCancelled&) {
    undo.WriteTo(AChart);
  } catch (const std::exception& e) {
    AChart.ErrLog(ExceptionMessage(e), SearchPlace);
  } catch (...) {
    AChart.ErrLog(QStringLiteral("unknown exception"), SearchPlace);
  }
  st.Searching = false;
  if (AWorker || child) return;
  try {
    AEval.Redraw(AChart);
    TChartToolsLink& tools = ChartToolsLink();
    if (tools.IsIndexAChart(AChart)) {
      tools.SetIndexPanelIniMode(AChart.IniMode);
      tools.RenewIndexPanel(AChart);
    }
  } catch (const std::exception& e) {
    AChart.ErrLog(ExceptionMessage(e), SearchPlace);
  }
  AChart.HideGauge();
  if (view && wasVisible) view->SetChartVisible(true);
}

void SearchSimulation(TChartA& AChart) { SearchSimulation(AChart, ChartSearchEvaluator()); }

void SearchSimulation(TChartA& AChart, TSearchEvaluator& AEval) {
  if (AChart.Search.Searching) return;
  const TSimSearchSettings settings = TSimSearchSettings::FromStore();
  TSearchGlobalsScope globals(AChart.IniMode);
  SearchSimulationWith(AChart, settings, false, AEval);
}

bool LoadAndSearch(TChartA& AChart, const QString& ACode, TChartStyle AStyle, const TSimSearchSettings& ASettings) {
  return LoadAndSearch(AChart, ACode, AStyle, ASettings, ChartSearchEvaluator());
}

bool LoadAndSearch(TChartA& AChart, const QString& ACode, TChartStyle AStyle, const TSimSearchSettings& ASettings,
                   TSearchEvaluator& AEval) {
  AChart.SetStyle(AStyle);
  if (TChartAView* view = AChart.ShownView()) view->SetChartVisible(false);
  AChart.SaveChanges(true);
  // The data reset forgets the calculation-only mode; a worker's chart keeps
  // it, so it never shows, asks or writes the shared tables.
  const bool calcOnly = AChart.CalcOnly;
  AChart.ResetData();
  AChart.CalcOnly = calcOnly;
  AChart.Code = ACode;
  const QString path = GetKabukaFileName(ACode, AStyle);
  if (!QFileInfo(path).isFile() || FileSizeOf(path) <= 0) return false;
  const int base = ASettings.DefMyFitKey >= 0 && ASettings.DefMyFitKey < SearchSetCount ? ASettings.DefMyFitKey : 0;
  AChart.IniMode = base;
  AChart.SijoKbn = GetSijoKbn(ACode);
  const bool lines = AChart.IsItem(chiTrLin) || AChart.IsSim(smTrLnk);
  if (!AChart.CdsToMem(lines, true)) return false;
  // The code's own sets and thresholds over the defaults (not over the
  // previous code's), so that saving the search's sets keeps what the user
  // stored for this code.
  AChart.ResetIniModes({}, true, true, true);
  AChart.LoadCodeIni();
  AChart.Search.Worker = true;
  SearchSimulationWith(AChart, ASettings, true, AEval);
  AChart.Search.Worker = false;
  return true;
}

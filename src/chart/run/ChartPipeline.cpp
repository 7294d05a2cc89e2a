// The display pipeline of TChartA: loading a code and showing it, the run
// over a bar range (preparation, the displayed range, the phases in the
// order of PhaseTable, the end of the run), the entry points of the chart
// window, the download and the real-time timer, and emptying a chart.
//
// A calculation-only run (CalcOnly) computes exactly what a shown run
// computes up to the signal simulation and the own-simulation entries, and
// nothing after: no window lock, cursor, series, axes, view or tool-window
// notification. It runs on any thread and needs no widget.

#include <QFileInfo>
#include <optional>
#include <utility>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/ChartPaintLink.h"
#include "chart/ChartServices.h"
#include "chart/run/ChartPhases.h"
#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "components/files/Files.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/MarketClock.h"
#include "datastore/market/PriceRules.h"
#include "platform/Exception.h"

namespace {

const QString RunRtn = QStringLiteral("ShowKabuka(SIndex,");
const QString CodeRtn = QStringLiteral("ShowKabuka(ACode)");
const QString NoCode = QStringLiteral("****");

// The run's FunGap override ends by every way out of the run.
class TFunGapScope {
 public:
  explicit TFunGapScope(int& v) : V_(v) {}
  ~TFunGapScope() { V_ = -1; }
  TFunGapScope(const TFunGapScope&) = delete;
  TFunGapScope& operator=(const TFunGapScope&) = delete;

 private:
  int& V_;
};

}  // namespace

// ---- loading a code

void TChartA::ShowKabuka(const QString& ACodeArg, bool AReset, bool ACalcOnly) {
  if (Destroying_) return;
  // A reload passes the chart's own Code, which this routine empties and
  // sets again: it works on a copy, or the reload would lose its code.
  const QString ACode = ACodeArg;
  const bool shownBefore = View_ && !CalcOnly && !ACalcOnly;
  SetErrRtn(CodeRtn, 1450);
  if (SettingValues().LanMode != TLanMode::Client) {
    try {
      SaveChanges(true);
      SetErrRtn(CodeRtn, 1451);
      if (OpenCode != ACode || OpenStyle != Style) {
        // What is saved next goes to the code shown before.
        Code = OpenCode;
        if (OpenCode != ACode) MemToCdsLin(false);
        SetErrRtn(CodeRtn, 1452);
        if (shownBefore) ChartToolsLink().CloseMySimWindow();
        CloseCdsMySim();
        Code = ACode;
      }
    } catch (const std::exception& e) {
      ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.ShowKabuka-1(ACode:%1)").arg(ACode));
      return;
    }
  }

  SetErrRtn(CodeRtn, 1455);
  ResetData();
  CalcOnly = ACalcOnly;
  TChartAView* view = CalcOnly ? nullptr : View_;
  if (view) view->SetOldKikanCheck(bOldKikan);
  Code.clear();
  UpdTime.clear();
  SijoKbn = 0;

  QString path;
  try {
    path = GetKabukaFileName(ACode, Style);
  } catch (const std::exception&) {
    path.clear();  // a code that is no plain file name has no file
  }
  const bool exists = !path.isEmpty() && QFileInfo(path).isFile();
  if (view) view->SetKikanBaseVisible(exists);
  if (!exists) {
    DropBars();
    return;
  }

  QString defName;
  try {
    SetErrRtn(CodeRtn, 1456);
    Code = ACode;
    SijoKbn = GetSijoKbn(Code, false, -1, -1);
    if (!CdsToMem(true, false)) {
      ClearSeries();
      ShowAxes(false);
      SetErrRtn(CodeRtn, 1463);
      return;
    }
    SetErrRtn(CodeRtn, 1457);
    if (view && view->BarEditVisible()) view->CloseBarEdit();

    if (AReset || Style != OpenStyle || OpenCode != Code) {
      SetErrRtn(CodeRtn, 1458);
      const bool same = Style == OpenStyle && OpenCode == Code;
      OpenStyle = Style;
      OpenCode = Code;
      if (view) view->CloseExCdPickerAndReplay();
      // A calculation-only caller's bar count wins over the per-code one.
      const int comboIndex = GetParam().ComboIndex;
      const int comboVal = GetParam().ComboVal;
      LoadCodeIni();
      if (ACalcOnly) {
        GetParam().ComboIndex = comboIndex;
        GetParam().ComboVal = comboVal;
      }
      if (view) view->FillPeriodBox(Style);
      SetCombo(false, -1, 0, false);
      if (view)
        view->SetPriceEditDecimals(PriceEntryHasDecimals(SijoKbn, Code));
      if (SettingValues().LanMode == TLanMode::Client) ClearExCdNames();

      SetErrRtn(CodeRtn, 1459);
      if (!CalcOnly && (!same || !CdsMySim.Active() || SettingValues().LanMode == TLanMode::Client)) {
        CdsMySim.SetFileName(QString());
        if (CdsMySim.Active()) CdsMySim.Close();
        defName = GetChtSampleDir() + QStringLiteral("MySim.db");
        const QString own = path + QLatin1Char('0');
        if (!QFileInfo(own).isFile() && SettingValues().LanMode != TLanMode::Client) MakeMySimFile(own);
        if (QFileInfo(own).isFile()) {
          CdsMySim.SetFileName(own);
          CdsMySim.SetIndexFieldNames(QStringLiteral("Dt"));
          CdsMySim.SetLogChanges(false);
          CdsMySim.Open();
          // Entries dated before the price file's first record belong to
          // no bar of any period; those of bars before the loaded period
          // stay.
          if (SettingValues().LanMode != TLanMode::Client && !CdsMySim.IsEmpty() && FileFirstDt > 0) {
            const TField* dt = CdsMySim.FieldByName(QStringLiteral("Dt"));
            CdsMySim.First();
            while (!CdsMySim.Eof() && dt->AsDateTime() < FileFirstDt) CdsMySim.Delete();
          }
        }
      }
    }

    SetErrRtn(CodeRtn, 1460);
    GetTrade();
    GetHako();
    ShowAxes(true);

    SetErrRtn(CodeRtn, 1461);
    const bool keepPeriod = Copy_ ? Copy_->bOldKikan : bOldKikan;
    int e = -1;
    if (keepPeriod && OldKikanReady.load() && KeepEDate > 0 && DateToIndex(e, false, KeepEDate))
      ShowKabuka(-1, e, false);
    else
      ShowKabuka(-1, -1, false);
    OldKikanReady.store(true);
    ApplyDspAnalyze();
    SetErrRtn(CodeRtn, 1462);
  } catch (const std::exception& e) {
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.ShowKabuka-2(DefName:%1)").arg(defName));
  }
}

// ---- the run over a range

void TChartA::ShowKabuka(int ASIndex, int AEIndex, bool AReSpan) {
  if (Destroying_) return;
  TChartAView* view = CalcOnly ? nullptr : View_;
  if (view) view->SetOldKikanCheck(bOldKikan);
  if (!HasData()) return;
  if (!WndLocked && view && view->ChartVisible()) {
    WndLocked = true;
    LockWndUpdate(1);
    view->WndLockTaken();
  }
  if (view) view->ApplyStyleAppearance();
  if (Painting_) Painting_->DataChanged();
  SetErrRtn(RunRtn, 1100);

  int S = ASIndex, E = AEIndex;
  TFunGapScope funGap(FunGapOverride_);
  try {
    if (view) view->HourGlassIfMainDisabled();
    EntrySIndex_ = SIndex;
    EntryLastIdx_ = LastIdx;
    if (!CalcOnly && (IniCode != Code || IniStyle != Style)) LoadCodeIni();
    if (GetParam().bCalcSess) FunGapOverride_ = 2;
    MarkItems.clear();
    TChtItems items;
    GetChtIndexs(items);
    items.Set(chiMarks, GetSimCount() >= 1);
    SetChtIndexs(items);
    FunMinutes = GetFunMinutes();

    // A phase that rewrote the loaded prices asks for the file again; an
    // edited last bar survives when the reloaded bar is the same bar.
    if (!CalcOnly && !Reloaded) {
      const int li = LastIdx;
      const bool had = li >= 0 && li < int(Datas.size());
      const TDataPrice keep = had ? TDataPrice(Datas[size_t(li)]) : TDataPrice{};
      CdsToMem(false, false);
      if (!HasData()) return;
      if (had && li < int(Datas.size()) && Datas[size_t(li)].Dt == keep.Dt) {
        TData& b = Datas[size_t(li)];
        b.St = keep.St;
        b.Hi = keep.Hi;
        b.Lo = keep.Lo;
        b.Ed = keep.Ed;
      }
      if (view) view->RefreshPriceEdit();
    }

    SetErrRtn(RunRtn, 1110);
    DeriveRange(S, E, AReSpan);
    RunArgS_ = S;
    RunArgE_ = E;
    // The steps before the signal computation would write what the last
    // run's wrote, which is still in place (ShowWholeAfterSignals).
    std::optional<TPreSignalInputs> inputs;
    if (CalcOnly) inputs = PreSignalInputs();
    bool signalsOnly = SignalsOnlyAllowed_ && inputs && LastPreSignal_ && *inputs == *LastPreSignal_;
    // Or where a kept run's steps read the same: what they wrote is put back
    // (KeepPreSignalRuns). Else, while runs are kept, this one is.
    std::optional<TPreSignalInputs> keptStart;
    if (!signalsOnly && inputs && KeepingRuns_) {
      if (TakeKeptRun(*inputs))
        signalsOnly = true;
      else
        keptStart = inputs;
    }
    LastPreSignal_.reset();
    SignalsOnlyRun_ = signalsOnly;
    if (!signalsOnly) {
      ResetIdxForRun();
      if (!CalcOnly) SetWeekMarks();
      PrepareIndicatorRun();
    } else {
      ChooseContextSims();
    }

    for (const TChartPhase& phase : PhaseTable()) {
      if (phase.Kind == TPhaseKind::CalcOnlyExit) {
        if (!CalcOnly) continue;
        SetErrRtn(RunRtn, 1499);
        return;
      }
      if (phase.Kind == TPhaseKind::ShownOnly && CalcOnly) continue;
      const bool signalPhase = phase.Run == &TChartA::PhaseSimCalc || phase.Run == &TChartA::PhaseAfterSim;
      if (phase.Run == &TChartA::PhaseSimCalc) {
        if (inputs) inputs->Ths = GetSimThs();
        if (keptStart) KeepRun(*keptStart, *inputs);
        LastPreSignal_ = std::exchange(inputs, std::nullopt);
      }
      if (signalsOnly && !signalPhase) continue;
      RunPhase(phase);
    }

    SetErrRtn(RunRtn, 1490);
    FunGapOverride_ = -1;
    if (view && CmdParam1.isEmpty()) {
      TChartToolsLink& tools = ChartToolsLink();
      // A search's evaluations leave the panel alone: it is renewed once the
      // search is over (the simulation search at its end, the result list
      // by its redraw after the search).
      if (!Search.Searching && tools.IsIndexAChart(*this)) tools.RenewIndexPanel(*this);
      if (tools.TrendLineVisible()) tools.FillLineList(true, *this);
      if (tools.MySimWindowExists()) tools.ShowMySimResults(*this, true);
      tools.AnalyzeCmd(*this, QStringLiteral("FromChart"));
    }
    SetErrRtn(RunRtn, 1499);
  } catch (const std::exception& e) {
    ErrLog(ExceptionMessage(e), QString::asprintf("TChartA.ShowKabuka(SIndex:%d, EIndex:%d)", S, E));
  }
}

void TChartA::RerunSignals() {
  if (Destroying_ || !HasData()) return;
  // As in a run: the entry state and the per-session gap.
  EntrySIndex_ = SIndex;
  EntryLastIdx_ = LastIdx;
  TFunGapScope funGap(FunGapOverride_);
  try {
    if (GetParam().bCalcSess) FunGapOverride_ = 2;
    ChooseContextSims();
    for (const TChartPhase& phase : PhaseTable())
      if (phase.Run == &TChartA::PhaseSimCalc || phase.Run == &TChartA::PhaseAfterSim) RunPhase(phase);
  } catch (const std::exception& e) {
    ErrLog(ExceptionMessage(e), QString::asprintf("TChartA.ShowKabuka(SIndex:%d, EIndex:%d)", SIndex, EIndex));
  }
}

bool TChartA::ShowWholeAfterSignals() {
  SignalsOnlyAllowed_ = true;
  SignalsOnlyRun_ = false;
  struct TAllowed {
    bool& Flag;
    ~TAllowed() { Flag = false; }
  } allowed{SignalsOnlyAllowed_};
  ShowKabuka(-1, -1, false);
  return SignalsOnlyRun_;
}

TChartA::TPreSignalInputs TChartA::PreSignalInputs() const {
  TPreSignalInputs in;
  in.Param = GetParam();
  in.Ths = GetSimThs();
  for (int no = 1; no <= ExDataCount; ++no) GetExCd(no, in.ExCds[size_t(no - 1)]);
  in.Items = GetItemSets().ChtIndexs;
  in.Sims = IndicatorInputSims();
  in.SIndex = SIndex;
  in.EIndex = EIndex;
  in.RunArgS = RunArgS_;
  in.RunArgE = RunArgE_;
  in.CalcStart = GetCalcStart();
  in.FCdsHigh = FCdsHigh;
  in.FunMinutes = FunMinutes;
  in.LoadedMinutes = LoadedMinutes;
  in.Bars = Datas.size();
  in.Code = Code;
  in.Style = Style;
  in.SijoKbn = SijoKbn;
  in.HasDk = HasDk;
  in.OptRun = OptRun;
  return in;
}

void TChartA::ReleaseWndLock() {
  if (!WndLocked) return;
  LockWndUpdate(0);
  WndLocked = false;
}

// ---- entry points

void TChartA::RefreshChart(bool AReload, bool AFlag) {
  if (AReload) {
    ShowKabuka(Code, true, AFlag);
    return;
  }
  ShowKabuka(SIndex, EIndex, false);
  if (View_ && !CalcOnly) View_->Invalidate();
}

void TChartA::ReShow() {
  ShowKabuka(-1, EIndex > FCdsHigh ? -1 : EIndex, false);
  if (CursorIdx < SIndex) CursorIdx = SIndex;
  if (CursorIdx > EIndex) CursorIdx = EIndex;
}

void TChartA::ShowAfterGetKB(const QString& AText) {
  if (View_ && (View_->Dragging() || View_->BarEditVisible())) return;
  ShowKabuka(Code, true, false);
  UpdTime = AText;
  if (View_ && !CalcOnly) View_->Invalidate();
}

bool TChartA::ShowRealTime() {
  if (Datas.empty()) {
    ShowKabuka(Code, true, false);
    return false;
  }
  if (!CdsToMem(false, false)) return false;
  ShowKabuka(-1, -1, false);
  UpdTime = FormatDateTime(QStringLiteral("hh:nn:ss"), JapanNow());
  if (View_ && !CalcOnly) View_->Invalidate();
  return true;
}

// ---- emptying

void TChartA::ResetIniModes(std::initializer_list<int> AModes, bool AItems, bool AThs, bool AParams) {
  std::vector<int> modes(AModes);
  if (modes.empty())
    for (int m = 0; m < ChartSetCount; ++m) modes.push_back(m);
  for (int m : modes) {
    if (m < 0 || m >= ChartSetCount) continue;
    if (AItems) GetDefChtItems(Style, m, true, ItemSets[size_t(m)]);
    if (AThs) {
      GetDefSimParams(Style, 39, SimThs[size_t(m)]);
      if (m >= CodeSetFirst) GetDefSimParams(Style, 39, SimThs[size_t(ChartSetCount + m - CodeSetFirst)]);
    }
    if (AParams && m >= CodeSetFirst) GetDefChartParam(Style, m, CodeParams[size_t(m - CodeSetFirst)]);
  }
}

void TChartA::ClearSeries() {
  ResetIniModes({}, true, true, true);
  ClearSeriesPoints();
  if (View_ && !CalcOnly) View_->Invalidate();
  for (auto& row : CntTbl) row.fill(Currency());
  for (auto& row : TrendCntTbl) row.fill(Currency());
  if (View_ && !CalcOnly) ChartToolsLink().AnalyzeCmd(*this, QStringLiteral("FromChart"));
}

// The bars of the code shown before go, with its series and scale: a later
// redisplay of this chart must not bring them back under no code.
void TChartA::DropBars() {
  ForgetSignalPasses();
  Datas.clear();
  FCdsHigh = -1;
  LastIdx = -1;
  Sessions.clear();
  ClearSeries();
  ShowAxes(false);
  OpenCode = NoCode;
  IniCode = NoCode;
}

void TChartA::ShowAxes(bool AOn) {
  AxisVisible = AOn;
  if (TChartAView* view = ShownView()) view->SetAxesVisible(AOn);
}

void TChartA::ClearSeriesPoints() {
  for (int i = 0; i < SeriesCount(); ++i) Series(i)->Clear();
}

void TChartA::ResetData() {
  LastPreSignal_.reset();
  ForgetKeptRuns();
  ForgetSignalPasses();
  SIndex = -1;
  EIndex = -1;
  CursorIdx = -1;
  CursorMark = -1;
  SDate = 0;
  EDate = 0;
  PricedCnt = 0;
  ExCdIdx = -1;
  TrLines.clear();
  TrLineIdx = -1;
  CalcOnly = false;
  FillTxtBase(false);  // the diary rows show no bar now
  CodeIniChanged = false;
  ClearSideChartData();
  TrendDatas.clear();
  TrExDatas.clear();
  Dvr1Zones.clear();
  Dvr2Zones.clear();
  Seasons.clear();
  KindSeasons.clear();
  Dvr3Items.clear();
  Trades.clear();
  Wilders(Ind_).clear();
  MarkItems.clear();
  ShiftSims.clear();
  // The candidate list and the computation's own item sets belong to the
  // code shown before.
  ScreList.clear();
  for (std::optional<TItemSetRec>& own : OwnSets_) own.reset();
  ChartShift = 0;
  Jikas.clear();
  JikaUnit.clear();
  JikaFrac = false;
  // The issued-share count stays with its code (HakoCode): it is asked once
  // per code, and the next code's load replaces or clears it (GetHako).
  MacdHistScale = Currency(1);
  MacBHistScale = Currency(1);
  ClearExCdNames();
}

void TChartA::ClearChart() {
  // What the user changed on the code shown so far (settings, drawn lines,
  // own-simulation entries) is stored before the chart forgets it.
  if (SettingValues().LanMode != TLanMode::Client && !Code.isEmpty()) SaveChanges(true);
  ResetData();
  Code.clear();
  UpdTime.clear();
  SijoKbn = 0;
  DropBars();
  Hako = Currency();
  HakoCode.clear();
  // The bottom toolbar still names the old code's period.
  if (TChartAView* view = ShownView()) view->SetKikanBaseVisible(false);
  LinkIdxS = -1;
  LinkIdxE = -1;
  LinCode = NoCode;
  LinFileDt = 0;
  LinNoticeDt = 0;
  LinChanged = false;
  CnvFileDt = 0;
  CnvFirstDt = 0;
  for (TClientDataSet* ds : {&Cds, &cdsLin, &CdsExt}) {
    if (!ds->Active()) continue;
    ds->SetFileName(QString());  // closing never writes the file back
    ds->Close();
  }
  if (CdsMySim.Active()) CloseCdsMySim();
}

// ---- own trades and the share count

void TChartA::GetTrade() {
  if (CalcOnly || Style == chtFun) return;
  if (!IsAnyItem({chiTrMk, chiTrAv, chiTrade})) return;
  Trades.clear();
  if (!OnGetTrade) return;
  try {
    OnGetTrade(*this, Code);
    AfterAddTrade();
  } catch (const std::exception& e) {
    Trades.clear();
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.GetTrade"));
  }
}

void TChartA::GetHako() {
  if (CalcOnly || Code == HakoCode) return;
  if (GetSijoKbn(Code, false, -1, -1) != 1) {
    // Only Japanese stocks have a count; another code's must not stay.
    Hako = Currency();
    HakoCode.clear();
    return;
  }
  if (OnGetHako) {
    Currency h;
    OnGetHako(*this, Code, h);
    Hako = h;
  }
  HakoCode = Code;
}

// The optimiser window's run: the search on every core (signals/optimiser/
// OptimiserRun), the controls while it runs, cancel, the graph runs and the
// copy of result rows into the user parameter sets.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "platform/Exception.h"
#include "screeningui/CalcIndexF.h"
#include "signals/MySimEntries.h"
#include "signals/optimiser/OptimiserRun.h"
#include "signals/optimiser/ParamRanges.h"
#include "signals/optimiser/ResultGridTexts.h"

namespace CalcIndexRunUnit {
namespace {

// Passed to SetErrRtn with a step number that rises as the run proceeds: 6000 start, 6010 grid
// emptied, 6020 search or 6025 scan, 6030 and 6040 results, 6050 controls restored, 6099 end.
const QString kRoutine = QStringLiteral("TCalcIndexF.btnDoClick");

Currency EditCurr(const TKvMaskEdit* edit) {
  return VarAsTypeDef(edit->Value(), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>();
}

// The walk writes each value into the working chart through the state.
class TStateTarget : public TSearchTarget {
 public:
  // Apply goes to whichever chart FParamChart names, whereas Param reads the working chart. The
  // two agree only while FParamChart points at the working chart, which RunBody sees to before the
  // search. The state is held by reference and must outlive this object.
  TStateTarget(TCalcIndexState& AState, bool AKikan) : State_(AState), Kikan_(AKikan) {}
  void Apply(int AIndex, Currency AValue) override { State_.SetParamRec(Kikan_, AIndex, AValue); }
  const TChartParam& Param() const override { return State_.CalcChart().GetParam(); }

 private:
  TCalcIndexState& State_;
  bool Kikan_;
};

// Runs its function when the scope is left, also by an exception.
template <class F>
class TFinally {
 public:
  // The function runs in a destructor, so an exception leaving it would end the program. The
  // object must also not be copied, or the function would run twice.
  explicit TFinally(F f) : F_(std::move(f)) {}
  ~TFinally() { F_(); }

 private:
  F F_;
};

}  // namespace
}  // namespace CalcIndexRunUnit

// Handling the pending events is what lets a click on the cancel button arrive while the run holds
// the main thread. Other handlers can run in here as well, which is why those that start a run or
// a sweep return at once when FRunning is set.
bool TCalcIndexF::IsCancelled() {
  QCoreApplication::processEvents();
  return FCancel;
}

// setText alone only schedules a redraw, which would wait for the event loop; repaint draws at
// once, so the text is seen during long work.
void TCalcIndexF::SetStatusText(const QString& text) {
  StatusBar->setText(text);
  StatusBar->repaint();
}

// Swaps the close and cancel buttons along with locking the inputs. The cancel button is enabled
// on every call because btnCancelClick disables it, and it would otherwise stay dead in the next
// run.
void TCalcIndexF::SetInputEnabled(bool value) {
  for (QWidget* w : std::initializer_list<QWidget*>{pnlKikan, pnlKUPara, cstFun, cstCombos, chkCalcSameVal, pnbKaIndex,
                                                    pnbJoIndex, rdogSetSim, btnDo, pnlTickFun, pnbCalcIdx, btnClear})
    w->setEnabled(value);
  btnClose->setVisible(value);
  btnCancel->setEnabled(true);
  btnCancel->setVisible(!value);
  if (!value) btnCancel->raise();
  SetDoneLook(value);
}

// Only raises the flag; the work stops when it next asks IsCancelled. A second click, or one with
// nothing running, is ignored. AssignUserSets sets FRunning too, so its copying can be cancelled
// the same way.
void TCalcIndexF::btnCancelClick() {
  if (!FRunning || FCancel) return;
  FCancel = true;
  btnCancel->setEnabled(false);
  BeepKind(false);
  SetStatusText(QStringLiteral("・・・キャンセル処理中・・・"));
  MainWindowLink().ShowCancelling();
}

// Frames a run: checks, locks the controls, lets RunBody compute, and restores everything on
// leaving the inner block. The checks come before FRunning is set, so a refused start leaves
// nothing to undo.
void TCalcIndexF::btnDoClick(bool graph) {
  if (!State_.FSrcChart || FRunning) return;
  if (!CheckRangeOrder()) return;
  // A minute scan asks the job gate and the day or night question first;
  // refused or cancelled there, nothing is computed and nothing is shown.
  if (!graph && IsMinuteScan() && !MinuteScanStart()) return;
  FRunning = true;
  SetErrRtn(CalcIndexRunUnit::kRoutine, 6000);
  SetDoneLook(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FCancel = false;
  btnSetSim->setEnabled(false);
  // Kept so that the two radios return to the state they had, which need not be enabled.
  const bool kikanEnabled = rdoKikan->isEnabled(), paraEnabled = rdoPara->isEnabled();
  rdoKikan->setEnabled(false);
  rdoPara->setEnabled(false);
  SetInputEnabled(false);
  // Forgets an earlier sweep, so that kvgRetButtonClick does not colour a swept column for an
  // ordinary run. A graph run keeps the value btnZengoClick set.
  if (!graph) FZengoParam = -1;

  bool cancelled = false, signalScan = false;
  int lineCount = 0;
  {
    // The controls, the flags and the cursor come back however the run ends.
    CalcIndexRunUnit::TFinally restore([&] {
      // FRunning is cleared last, so no new run can begin while this one is still being undone. A
      // finished graph run gets no closing text and keeps the status line it already has, such as
      // that of the best row.
      SetErrRtn(CalcIndexRunUnit::kRoutine, 6050);
      FScanGate.reset();
      State_.CalcChart().OptRun = false;
      SetMySimOptimiserRun(false);
      rdoKikan->setEnabled(kikanEnabled);
      rdoPara->setEnabled(paraEnabled);
      SetInputEnabled(true);
      QApplication::restoreOverrideCursor();
      SetDoneLook(true);
      if (FCancel || cancelled) {
        SetStatusText(QStringLiteral("　中断しました"));
      } else if (!graph) {
        SetStatusText(QStringLiteral("　計算終了です"));
      }
      FRunning = false;
    });
    try {
      RunBody(graph, cancelled, lineCount, signalScan);
    } catch (const std::exception& e) {
      // A failed run is treated as a cancelled one: restore shows the interrupted text, no rows
      // count as filled, and nothing is copied into the user sets below. The error is reported
      // while the controls are still locked, since restore runs after this block.
      cancelled = true;
      kvgRet->SetMaxUseRowEx(0);
      FRowCount = 0;
      ReportError(this, ExceptionMessage(e), CalcIndexRunUnit::kRoutine);
    }
  }
  // Stands after the inner block because AssignUserSets locks and unlocks the controls and sets
  // FRunning for itself.
  if (!cancelled && lineCount > 0 && CalcSetSim >= 1) AssignUserSets(lineCount);
  btnSetSim->setEnabled(signalScan && !cancelled && lineCount > 0);
  SetErrRtn(CalcIndexRunUnit::kRoutine, 6099);
}

// Empties the old results, prepares the working chart, turns the row edits into a search, runs it
// and fills the grid. lineCount stays 0 unless rows were filled; cancelled and signalScan tell
// btnDoClick what may follow.
void TCalcIndexF::RunBody(bool graph, bool& cancelled, int& lineCount, bool& signalScan) {
  using CalcIndexRunUnit::EditCurr;
  const int mode = CalcIdx;
  State_.Settings.CalcIdx = mode;
  // Modes 2 to 6 are scans, the rest search the parameters; a graph run counts as a parameter
  // search whatever the mode.
  signalScan = mode >= 2 && mode <= 6 && !graph;
  const bool kikan = rdoKikan->isChecked();
  State_.FKikanMode = kikan;
  TChartA& calc = State_.CalcChart();
  TChartA& src = *State_.FSrcChart;
  // Applying a row pointed the descriptors at the caller; the walk writes
  // into the working chart.
  State_.FParamChart = &calc;
  const bool sessionRun = src.Style == chtFun && CalcSetSess >= 1;

  SetStatusText(QStringLiteral(" ・・・ 計算中 ・・・"));
  SetProgressMax();
  ProgressBar->setValue(0);
  SetErrRtn(CalcIndexRunUnit::kRoutine, 6010);
  kvgRet->ClearCells();
  // The row applied last was a row of the grid just emptied: what it brought
  // stays on the chart, but no row of the new grid is it (a first click on
  // row 1 applies row 1).
  State_.FLastRow = 0;
  ColorResultColumns();
  FMaxTotal = FMinTotal = Currency();
  FRowCount = 0;
  FRowLimit = 0;
  kvgRet->SetMaxUseRowEx(0);
  kvgRet->viewport()->repaint();

  const int first = State_.FirstParamIndex();
  const size_t k = kikan ? 1 : 0;
  const int count = State_.GetParamRec(kikan, 1).Count;
  for (int i = first; i <= 4; ++i) {
    const TParamRec R = State_.GetParamRec(kikan, i);
    // Count is the number of parameters: with Count 2, rows 3 and 4 are skipped, while row 0, the
    // minute length, passes this test.
    if (R.Count < i) continue;
    const QString value = FormatParamValue(R.DataType, R.DispFmt, R.Value);
    if (QLabel* l = FNameLabels[k][size_t(i)])
      l->setText(i == 0 ? QStringLiteral("[  %1 %2]").arg(value, State_.FMinuteUnit)
                        : QStringLiteral("%1 [%2]").arg(R.Name, value));
    if (QLabel* l = FRetLabels[k][size_t(i)])
      l->setText(kikan ? QStringLiteral("[ --- ]") : QStringLiteral("[ ----- ]"));
  }

  ClearResultTotals();
  // Both flags are lowered again by the restore function in btnDoClick, also after an exception.
  calc.OptRun = true;
  SetMySimOptimiserRun(true);
  State_.PrepareCalcChart();
  ShowChartTotals();

  TSessionChoice sessions;
  // The session settings go into the working chart before the seed below copies its parameters, so
  // the workers' charts start with them.
  if (sessionRun) {
    sessions = SessionChoiceOf(CalcSetSess, SessionsE->Value().toString());
    TChartParam& P = calc.GetParam();
    P.FunGap = 2;
    P.bCalcSess = CalcSetSess == 2;
    if (CalcSetSess == 2) P.CalcSess = sessions.Count;
  }

  // The rows of the run; outside tick mode the minute length stays.
  TSearchSpec spec;
  TParaVector values{};
  for (int i = 0; i <= 4; ++i) values[size_t(i)] = State_.GetParamRec(kikan, i).Value;
  // When the rows begin at 1, the loop below does not touch index 0, and the current minute length
  // set here is what the run uses.
  spec.Start[0] = values[0];
  for (int i = first; i <= 4; ++i) {
    const size_t r = size_t(i);
    if (!FStartEdits[k][r]) continue;
    spec.Start[r] = EditCurr(FStartEdits[k][r]);
    spec.End[r] = EditCurr(FEndEdits[k][r]);
    spec.Step[r] = EditCurr(FStepEdits[k][r]);
  }
  NormaliseRanges(spec, values, first);
  spec.Count = count;
  spec.Sim = State_.FSimItem;
  spec.Kikan = kikan;
  spec.SameVal = CalcSameVal;
  spec.TickSweep = State_.IsMinute(true);
  spec.Center = static_cast<int>(calc.GetItemCenter(State_.FChtItem).Trunc());

  // A snapshot of the working chart and the run's settings. It must be taken after the
  // preparations above, as later changes to the chart's copied values do not reach the workers.
  auto seed = std::make_shared<TWorkerSeed>();
  seed->Copy = calc.SettingsCopy();
  seed->Code = calc.Code;
  seed->Style = calc.Style;
  seed->IniMode = calc.IniMode;
  seed->Param = calc.GetParam();
  seed->ItemSets = calc.GetItemSets();
  seed->SimThs = calc.GetSimThs();
  seed->Sim = State_.FSimItem;
  seed->Kikan = kikan;
  seed->First = first;
  seed->Graph = graph;
  seed->MinTrades = CalcUKCnt;
  seed->SessionRun = sessionRun;
  seed->Sessions = sessions;
  QStringList lines;
  if (!signalScan) {
    SetErrRtn(CalcIndexRunUnit::kRoutine, 6020);
    CalcIndexRunUnit::TStateTarget target(State_, kikan);
    TRunHooks hooks;
    hooks.IsCancelled = [this] { return IsCancelled(); };
    hooks.Progress = [this](int64_t n) {
      // The bar is set only when the number changed, and a count beyond its maximum is held there:
      // 1050 of 1000 shows as 1000.
      if (ProgressBar->value() != int(n)) ProgressBar->setValue(int(std::min<int64_t>(n, ProgressBar->maximum())));
    };
    TSearchOutcome out = RunSearch(spec, target, FWorkers, FEvaluators(seed), graph, hooks);
    lines = std::move(out.Lines);
    cancelled = out.Cancelled || FCancel;
  } else {
    SetErrRtn(CalcIndexRunUnit::kRoutine, 6025);
    // The start..end..step of the minute length as its row reads them.
    TSearchSpec scan = spec;
    // spec may hold just the fixed minute length, so the minute row is read on its own, with 0 as
    // the first index, and replaces entry 0 of the copy used for the scan.
    if (src.Style == chtFun && FStartEdits[k][0]) {
      TSearchSpec row;
      row.Start[0] = EditCurr(FStartEdits[k][0]);
      row.End[0] = EditCurr(FEndEdits[k][0]);
      row.Step[0] = EditCurr(FStepEdits[k][0]);
      NormaliseRanges(row, values, 0);
      scan.Start[0] = row.Start[0];
      scan.End[0] = row.End[0];
      scan.Step[0] = row.Step[0];
    }
    lines = RunScan(scan, seed, cancelled);
  }

  SetErrRtn(CalcIndexRunUnit::kRoutine, 6030);
  SetStatusText(QStringLiteral(" ・・・ 後処理中 ・・・"));
  BeepKind(true);
  if (!cancelled && lines.isEmpty()) ConfirmMsg(NoResultMessage(mode, kikan), this);
  if (!cancelled && !lines.isEmpty()) {
    // A scan is trimmed with a limit of 20, a parameter run with 99. A graph run leaves FRowLimit
    // at 0.
    TrimResultLines(lines, graph && !signalScan, signalScan ? 20 : 99);
    if (!graph || signalScan) FRowLimit = signalScan ? 20 : 99;
  }

  SetErrRtn(CalcIndexRunUnit::kRoutine, 6040);
  if (cancelled || lines.isEmpty()) {
    kvgRet->SetMaxUseRowEx(0);
    SetKikanSim(-1, false);
    lineCount = 0;
    return;
  }
  FillResultGrid(lines, !signalScan          ? TResultRowKind::Params
                        : IsDivergenceScan() ? TResultRowKind::Divergence
                                             : TResultRowKind::Signals);
  lineCount = int(lines.size());
  // Written straight after filling, while the lines and the grid rows are still in the same order.
  if (IsMinuteScan()) WriteScoreLines(lines);
  const std::vector<Currency> totals = RowTotals();
  const int best = BestResultRow(totals, graph);
  // The best row is applied to the caller's chart on its own only outside modes 4 to 6 and when no
  // user sets are to be filled.
  if ((mode < 4 || mode > 6) && CalcSetSim == 0 && best >= 1) {
    // Must be 0 here: if it equalled best, the click handler would take the mark away instead of
    // applying the row.
    State_.FLastRow = 0;
    kvgRet->SetCellByName(QStringLiteral("Select"), best, true);
    kvgRetButtonClick(best);
    // Scrolls so that the best row is the tenth in view: row 30 puts row 21 at the top.
    if (graph && best >= 16) kvgRet->SetTopRow(best - 9);
  }
  pntGraph->update();
}

// Runs a sweep by freezing the other parameters, calling btnDoClick and putting the settings back.
// The changed settings would otherwise remain as the user's own.
void TCalcIndexF::btnZengoClick(int tag) {
  if (!State_.FSrcChart || FRunning) return;
  const bool wasDone = btnEnding->isEnabled();
  SetDoneLook(false);
  FZengoParam = tag;
  const bool tickFun = CalcTickFun;
  const int setSim = CalcSetSim;
  if (tag != 0) CalcTickFun = false;
  // With 0 the sweep fills no user sets, and RunBody may apply the best row.
  CalcSetSim = 0;
  State_.Settings.CalcTickFun = CalcTickFun;
  State_.Settings.CalcSetSim = 0;
  // Has to come before the steps are saved, because switching the mode prepares the rows again.
  // The mode is not put back afterwards.
  if (CalcIdx > 1) {
    CalcIdx = 1;
    rdoCalcIdxMouseDown(CalcIdx, false);
  }
  // Every other parameter keeps its current value.
  std::array<QVariant, 5> periodSteps{};
  std::array<QVariant, 3> rangeSteps{};
  for (int i = 0; i <= 4; ++i) {
    periodSteps[size_t(i)] = FStepEdits[1][size_t(i)]->Value();
    // A step of -1 holds a row at its current value. Tags 0 to 4 spare the period row of that
    // number; tags 5 and 6 spare range rows 1 and 2 below, by tag - 4.
    if (i != tag) FStepEdits[1][size_t(i)]->SetValue(-1);
  }
  for (int i = 1; i <= 2; ++i) {
    rangeSteps[size_t(i)] = FStepEdits[0][size_t(i)]->Value();
    if (i != tag - 4) FStepEdits[0][size_t(i)]->SetValue(-1);
  }
  const auto restore = [&] {
    FZengoParam = -1;
    for (int i = 0; i <= 4; ++i) FStepEdits[1][size_t(i)]->SetValue(periodSteps[size_t(i)]);
    for (int i = 1; i <= 2; ++i) FStepEdits[0][size_t(i)]->SetValue(rangeSteps[size_t(i)]);
    CalcTickFun = tickFun;
    CalcSetSim = setSim;
    State_.Settings.CalcTickFun = tickFun;
    State_.Settings.CalcSetSim = setSim;
    // A run that ended left the finished look; a refused one the look before.
    SetDoneLook(wasDone || btnEnding->isEnabled());
    update();
  };
  SetProgressMax();
  repaint();
  try {
    btnDoClick(true);
  } catch (...) {
    // Called on both ways out, so the steps and settings also return when the run throws; the
    // exception then travels on.
    restore();
    throw;
  }
  restore();
}

// Mode 3 also switches on CalcSameVal, in the global, in the state's copy and in the check box, so
// that the three agree before the run reads them.
void TCalcIndexF::rdoCalcIdxDblClick(int tag) {
  if (!State_.FSrcChart || FRunning) return;
  rdoCalcIdxMouseDown(tag, true);
  FZengoParam = -1;
  if (CalcIdx == 3) {
    CalcSameVal = true;
    State_.Settings.CalcSameVal = true;
    chkCalcSameVal->setChecked(true);
  }
  btnDoClick(false);
}

bool TCalcIndexF::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (size_t i = 0; i < rdoCalcIdx.size(); ++i)
      if (watched == rdoCalcIdx[i]) {
        rdoCalcIdxDblClick(int(i));
        // Answering true stops the event here, so the radio button does not handle the double
        // click as well. The position in rdoCalcIdx serves as the tag.
        return true;
      }
  }
  return QDialog::eventFilter(watched, event);
}

// Limits the copy to what exists on both sides: 5 filled rows and 10 sets give 5, 20 rows and 10
// sets give 10.
void TCalcIndexF::btnSetSimClick() {
  const TSetRange r = UserSetRange(CalcSetSim);
  AssignUserSets(std::min(FRowCount, r.Last - r.First + 1));
}

// Goes through the sets of the chosen range on the caller's chart, row i going to the i-th set.
// With sets 5 to 8 and a count of 2, sets 5 and 6 receive rows 1 and 2, while 7 and 8 are switched
// to but not written.
void TCalcIndexF::AssignUserSets(int count) {
  if (!State_.FSrcChart) return;
  TChartA& S = *State_.FSrcChart;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SetInputEnabled(false);
  FCancel = false;
  FRunning = true;
  SetStatusText(QStringLiteral("　ユーザ設定代入"));
  const TSetRange r = UserSetRange(CalcSetSim);
  ProgressBar->setMaximum(r.Last - r.First + 1);
  ProgressBar->setValue(0);
  // A run leaves the descriptors on the working chart; here the rows have to land in the caller's.
  State_.FParamChart = &S;
  try {
    for (int e = r.First, i = 1; e <= r.Last; ++e, ++i) {
      // Cancelling keeps the sets written so far.
      if (IsCancelled()) break;
      S.SetIniMode(e);
      if (!S.Sessions.empty()) S.ShowSession(0);
      if (i > count) continue;
      // The state's stored settings are written first and the row is applied on top, so a set
      // differs from them by its own row and carries nothing over from the set before.
      S.WriteParam(e, State_.FParam);
      S.WriteItemSets(e, State_.FItemSets);
      S.WriteSimThs(e, State_.FSimThs);
      SetKikanSim(i, true);
      ProgressBar->setValue(ProgressBar->value() + 1);
    }
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TCalcIndexF.AssignUserSets"));
  }
  // The loop leaves the caller on the last set it reached; the main window is told to show the
  // first set of the range.
  MainWindowLink().SetIniMode(r.First);
  BeepKind(true);
  FRunning = false;
  SetInputEnabled(true);
  QApplication::restoreOverrideCursor();
  SetStatusText(QStringLiteral("　完了"));
}

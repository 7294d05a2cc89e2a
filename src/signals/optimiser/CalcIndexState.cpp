/*
 * Moves optimiser results between two charts: the caller's, which shows an applied row, and a
 * working chart that runs compute on. SetChart and the choice of signal come first, then
 * FirstActivate, which records the caller's sets and parameter values as the baseline for every
 * later take-back. SetKikanSim turns a result row into items, signals and parameters, saves and
 * reloads the caller's chart, then reads the totals from it. GetParamRec and SetParamRec work
 * through FParamChart, so where that pointer stands decides which chart a value reaches.
 * PrepareCalcChart fills the working chart from the same member sets.
 */
#include "signals/optimiser/CalcIndexState.h"

#include "chart/ChartSettingsCopy.h"
#include "components/ErrorReport.h"
#include "components/input/DatTypes.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "platform/Exception.h"
#include "signals/optimiser/ParamRanges.h"

namespace CalcIndexStateUnit {
namespace {

// A result cell as a number; an empty cell or one that does not convert is 0.
Currency CellCurr(const TResultRows& ARows, const QString& AName, int ARow) {
  return VarAsTypeDef(ARows.Cell(AName, ARow), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>();
}

int CellInt(const TResultRows& ARows, const QString& AName, int ARow) {
  // Cuts off decimals instead of rounding: a cell of 12.9 gives 12. An empty cell gives 0.
  return static_cast<int>(CellCurr(ARows, AName, ARow).Trunc());
}

// A signal or an item number of a cell; a number outside the enumeration
// names nothing.
TSimItem CellSim(const TResultRows& ARows, int ARow) {
  const int v = CellInt(ARows, QStringLiteral("iSim"), ARow);
  // The range is checked before the cast, so 300 or -1 becomes smNone instead of a value outside
  // the 0..255 a signal number can take.
  return v >= 0 && v <= 255 ? static_cast<TSimItem>(v) : smNone;
}

TChtItem CellCht(const TResultRows& ARows, int ARow) {
  const int v = CellInt(ARows, QStringLiteral("iCht"), ARow);
  return v >= 0 && v < ChtItemCount ? static_cast<TChtItem>(v) : chiNone;
}

bool IsDvSim(TSimItem ASim) { return ASim == smDv1k || ASim == smDv2k || ASim == smDv3k; }

}  // namespace
}  // namespace CalcIndexStateUnit

TChartTotalsTexts ChartTotalsTexts(TChartA& AChart) {
  const int k = AChart.SimTotals.BuySigTotal, u = AChart.SimTotals.SellSigTotal;
  const double pk = AChart.GetBuyProfit().ToDouble(), pu = AChart.GetSellProfit().ToDouble();
  TChartTotalsTexts t;
  t.AndK = QString::asprintf("[%3d ] 件", k);
  t.AndU = QString::asprintf("[%3d ] 件", u);
  t.And = QString::asprintf("[%3d ] 件", k + u);
  t.SimK = QString::asprintf("[%7.2f ] ％", pk);
  t.SimU = QString::asprintf("[%7.2f ] ％", pu);
  // The sum is formed before rounding, so the shown sides need not add up: 1.004 and 1.004 show as
  // 1.00 each, but their sum 2.008 shows as 2.01.
  t.Sim = QString::asprintf("[%7.2f ] ％", pk + pu);
  return t;
}

TChartTotalsTexts ClearedTotalsTexts() {
  const QString n = QStringLiteral("[ -- ] 件"), p = QStringLiteral("[ --.-- ] ％");
  return {n, n, n, p, p, p};
}

// Applying a divergence row and taking it back both use this set, so what one adds the other can
// find again. A signal other than smDv1k and smDv2k gets the third set.
TChtItems DivergenceRowItems(TSimItem ASim) {
  if (ASim == smDv1k) return TChtItems{chiDvr1, chiDvr1Z, chiSim};
  if (ASim == smDv2k) return TChtItems{chiDvr2, chiDvr2Z, chiSim};
  return TChtItems{chiDvr3, chiDvr3I, chiSim};
}

QString SetKikanSimRoutine(int ARow) { return QStringLiteral("TCalcIndexF.SetKikanSim(ARow: %1").arg(ARow); }

// The working chart exists from construction on, so CalcChart() can be used at once, but it has
// the caller's code, style and settings only after FirstActivate.
TCalcIndexState::TCalcIndexState() : FCalcChart(std::make_unique<TChartA>(true)) {}

TCalcIndexState::~TCalcIndexState() = default;

void TCalcIndexState::SetChart(TChartA* AChart) {
  FSrcChart = AChart;
  // A null chart clears the pointer but leaves the copied sets as they were.
  if (!AChart) return;
  AChart->GetChtIndexs(FChtIndexs);
  AChart->GetSimulations(FSimulations);
  AChart->GetSimMarks(FSimMarks);
}

void TCalcIndexState::FirstActivate() {
  // Dereferenced without a check, so SetChart must have been given a chart. FSimItem and FChtItem
  // must be chosen by now too, as the baseline below is read for them.
  TChartA& src = *FSrcChart;
  FIniMode = src.IniMode;
  FItemSets = src.GetItemSets();
  FSimThs = src.GetSimThs();
  FParam = src.GetParam();
  FOrgComboIndex = FParam.ComboIndex;
  FOrgComboVal = FParam.ComboVal;
  FMinuteUnit = src.Style == chtFun ? QStringLiteral("分") : QString();

  // The working chart computes on its own copy of the shared tables: the
  // caller's set is written into it, and nothing a run writes reaches the
  // caller's sets.
  TChartA& calc = *FCalcChart;
  // Has to precede the three writes below, which would otherwise go into the tables the caller
  // reads.
  calc.SetSettingsCopy(TChartSettingsCopy::Take());
  calc.Code = src.Code;
  calc.Style = src.Style;
  calc.IniMode = FIniMode;
  calc.WriteParam(FIniMode, FParam);
  calc.WriteItemSets(FIniMode, FItemSets);
  calc.WriteSimThs(FIniMode, FSimThs);
  calc.CalcOnly = true;

  // Points at the caller while the baseline is read, so thresholds come from its chart. After the
  // loop it moves to the working chart, where the writes of a run belong.
  FParamChart = FSrcChart;
  for (int i = 0; i <= 4; ++i) {
    FOrgKikan[size_t(i)] = GetParamRec(true, i).Value;
    FOrgRange[size_t(i)] = GetParamRec(false, i).Value;
  }
  FParamChart = FCalcChart.get();
  // Recorded after the descriptor reads, because reading one can turn FSimItem into its buy side.
  FOrgChtItem = FChtItem;
  FOrgSimItem = FSimItem;

  if (CalcIndexStateUnit::IsDvSim(FSimItem)) {
    Settings.CalcIdx = 4;
  } else if ((FSimItem == smKt1k || FSimItem == smKt2k || FSimItem == smKt3k) && Settings.CalcIdx != 5) {
    Settings.CalcIdx = 1;
  }
  FLastRow = 0;
}

bool TCalcIndexState::IsMinute(bool ATickOnly) const {
  return FSrcChart && ::IsMinute(*FSrcChart, ATickOnly, Settings);
}

int TCalcIndexState::FirstParamIndex() const { return IsMinute(true) ? 0 : 1; }

bool TCalcIndexState::IsCandleShapeSim() const { return ::IsCandleShapeSim(FSimItem, Settings); }

bool TCalcIndexState::IsExitSim() const {
  const int s = FSimItem;
  // Relies on the numbering of the signals: the exits are 125..128 and their sells lie 127 higher,
  // 252..255. Renumbering the enumeration would break this test.
  return (s >= 125 && s <= 128) || (s >= 252 && s <= 255);
}

TParamRec TCalcIndexState::GetParamRec(bool AKikan, int AIndex) {
  // Before FirstActivate or SetKikanSim has set FParamChart, the caller's chart stands in for it.
  TChartA& param = FParamChart ? *FParamChart : *FSrcChart;
  return ::GetParamRec(*FSrcChart, param, FSimItem, AKikan, AIndex, Settings);
}

void TCalcIndexState::SetParamRec(bool AKikan, int AIndex, Currency AValue) {
  TChartA& param = FParamChart ? *FParamChart : *FSrcChart;
  ::SetParamRec(*FSrcChart, param, FSimItem, AKikan, AIndex, AValue);
}

void TCalcIndexState::RefreshSrcChart(bool AReload, bool AFlag, TCalcIndexView& AView) {
  if (!FSrcChart) return;
  FSrcChart->RefreshChart(AReload, AFlag);
  // Reported after the refresh, so the window repaints from the new results.
  if (AReload) AView.SrcChartReloaded();
}

Currency TCalcIndexState::SetKikanSim(int ARow, bool AOnlyFirst, TResultRows& ARows, TCalcIndexView& AView) {
  if (!FSrcChart) return Currency();
  Currency total;
  try {
    // The body stores the total through a reference, so a failure after the recomputation still
    // returns the new total. A failure before it returns the initial value. Changes already made
    // to the chart are not rolled back.
    return SetKikanSimBody(ARow, AOnlyFirst, ARows, AView, total);
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), SetKikanSimRoutine(ARow));
  }
  return total;
}

Currency TCalcIndexState::SetKikanSimBody(int ARow, bool AOnlyFirst, TResultRows& ARows, TCalcIndexView& AView,
                                          Currency& ATotal) {
  using namespace CalcIndexStateUnit;
  TChartA& S = *FSrcChart;
  // Parameter writes go to the caller from here on. The pointer is not moved back on return, so a
  // later run has to point it at the working chart itself before writing its values.
  FParamChart = FSrcChart;
  const int mode = Settings.CalcIdx;
  const bool indicatorMode = mode >= 2 && mode <= 6;
  // Modes 4..6 start from an empty signal set and replace what the chart traded. Modes 2 and 3 add
  // the row's signal to FSimulations.
  const bool ranking = mode >= 4 && mode <= 6;
  std::array<Currency, 5> v{};

  if (indicatorMode && ARow >= 1) {
    const TSimItem iSim = CellSim(ARows, ARow);
    const TChtItem iCht = CellCht(ARows, ARow);
    TChtItems items;
    TSimItems sims;
    if (ARows.Kind == TResultRowKind::Divergence) {
      // The row was found trading the optimised signal against its
      // indicator: both go onto the chart, whatever the caller traded.
      items = FChtIndexs;
      items.Include(iCht);
      items += DivergenceRowItems(FSimItem);
      S.SetChtIndexs(items);
      sims = FSimulations;
      sims.Include(FSimItem);
      sims.Include(GetPairSimItem(FSimItem));
      // FChtIndexs and FSimulations keep their contents here, so the next divergence row starts
      // from the same base and does not inherit this row's indicator.
      S.SetSimulations(sims);
    } else {
      sims = ranking ? TSimItems{} : FSimulations;
      sims.Include(iSim);
      // Mode 2 trades the row's signal by itself, modes from 3 on trade it with its opposite side.
      // The take-back below uses the same condition.
      if (mode >= 3) sims.Include(GetPairSimItem(iSim));
      S.SetSimulations(sims);
      if (ranking) {
        FSimulations = sims;
      } else {
        TSimItems marks;
        S.GetSimMarks(marks);
        // Joins the marks on the chart now with those copied in SetChart, so a mark removed since
        // then returns.
        marks += FSimMarks;
        marks.Include(iSim);
        S.SetSimMarks(marks);
      }
      S.SetSimParam(iSim, CellInt(ARows, QStringLiteral("GJ"), ARow));
      items = FChtIndexs;
      items.Include(iCht);
      S.SetChtIndexs(items);
      if (ranking) {
        FChtItem = iCht;
        // Replaced before the minute value is written and the text is built, since both go by
        // FSimItem.
        FSimItem = iSim;
        // Emptied, the set takes the style's required items again when it is
        // one of the shared sets.
        S.SetChtIndexs(TChtItems{});
        ApplyChtItemsToSlots(S.Style, false);
        S.GetChtIndexs(items);
        // The set is read back after the slots were applied, so required items are kept while the
        // signals' pane and the row's indicator are added.
        items += TChtItems{chiSim, FChtItem};
        S.SetChtIndexs(items);
        FChtIndexs = items;
      } else {
        FSimulations = sims;
      }
      AView.ShowChtSimText(MarkItemsText ? MarkItemsText(FChtItem, FSimItem) : QString());
    }
    if (S.Style == chtFun) {
      const Currency minutes = CellCurr(ARows, QStringLiteral("Para0"), ARow);
      SetParamRec(FKikanMode, 0, minutes);
      S.GetParam().FunId = -1;
      // The bar length goes in twice, through descriptor 0 and as whole minutes here: a Para0 of
      // 15 sets FunVal to 15.
      S.GetParam().FunVal = static_cast<int>(minutes.Trunc());
    }
  }

  if (ARow <= 0) {
    // What the last applied row brought goes again; an item or signal the
    // chart had at the first activation stays.
    TChtItems items;
    TSimItems sims;
    S.GetChtIndexs(items);
    if (FLastRow >= 1 && indicatorMode && ARows.Kind == TResultRowKind::Divergence) {
      // The indicator, the divergence lines and the signal the row brought.
      TChtItems brought = DivergenceRowItems(FSimItem);
      // Reads the row applied last, so ARows must still hold the lines of that run and FLastRow
      // must still name the row. This class sets FLastRow to 0 on activation and otherwise just
      // reads it.
      brought.Include(CellCht(ARows, FLastRow));
      for (int i = 0; i < ChtItemCount; ++i) {
        const auto item = static_cast<TChtItem>(i);
        if (brought.Contains(item) && !FItemSets.ChtIndexs.Contains(item)) items.Exclude(item);
      }
      sims = FSimulations;
      for (TSimItem s : {FSimItem, GetPairSimItem(FSimItem)})
        if (!FItemSets.Simulations.Contains(s)) sims.Exclude(s);
    } else if (FLastRow >= 1) {
      const TSimItem iSim = CellSim(ARows, FLastRow);
      const TChtItem iCht = CellCht(ARows, FLastRow);
      for (TChtItem i : {chiSim, iCht})
        if (!FItemSets.ChtIndexs.Contains(i)) items.Exclude(i);
      if (ranking) {
        sims = TSimItems{};
      } else {
        sims = FSimulations;
        const auto drop = [&](TSimItem s) {
          if (!FItemSets.Simulations.Contains(s)) sims.Exclude(s);
        };
        drop(iSim);
        if (mode >= 3) drop(GetPairSimItem(iSim));
        // The mark the row gave its signal goes with it (marks are kept on
        // the buy side).
        const TSimItem mark = iSim >= 129 && iSim <= 254 ? GetPairSimItem(iSim) : iSim;
        if (indicatorMode && !FItemSets.SimMarks.Contains(mark)) {
          TSimItems marks;
          S.GetSimMarks(marks);
          marks.Exclude(mark);
          S.SetSimMarks(marks);
        }
      }
    } else {
      if (!FItemSets.ChtIndexs.Contains(chiSim)) items.Exclude(chiSim);
      sims = ranking ? TSimItems{} : FSimulations;
    }
    // A ranking row replaced the caller's sets and the optimised signal
    // whole: the sets and the signal of the first activation come back, so
    // the parameters below go back into the signal they were read from.
    if (ranking) {
      // Overwrites whatever the branches above worked out for items and signals.
      items = FItemSets.ChtIndexs;
      sims = FItemSets.Simulations;
      FChtItem = FOrgChtItem;
      FSimItem = FOrgSimItem;
    }
    S.SetChtIndexs(items);
    S.SetSimulations(sims);
    for (int i = 0; i <= 4; ++i) {
      SetParamRec(true, i, FOrgKikan[size_t(i)]);
      SetParamRec(false, i, FOrgRange[size_t(i)]);
    }
    // The copies follow the chart, so the next row applied builds on the restored sets.
    FChtIndexs = items;
    FSimulations = sims;
  }

  if (!indicatorMode && ARow >= 1) {
    for (int a = FirstParamIndex(); a <= 4; ++a) {
      // Starts at Para0 in tick mode, else at Para1. The values stay in v for the labels shown at
      // the end.
      v[size_t(a)] = CellCurr(ARows, QStringLiteral("Para%1").arg(a), ARow);
      SetParamRec(FKikanMode, a, v[size_t(a)]);
    }
    FChtIndexs.Include(chiSim);
    // Without this setting the row changes parameter values alone and the chart keeps the items
    // and signals it has.
    if (Settings.CalcSetSim > 0) {
      S.SetChtIndexs(FChtIndexs);
      S.SetSimulations(FSimulations);
      if (mode == 1) {
        TSimItems marks;
        S.GetSimMarks(marks);
        marks.Include(FSimItem);
        S.SetSimMarks(marks);
      }
    }
  }

  // The period choice is set before the per-code settings are saved: the
  // reload below reads a per-code set back from its file.
  TChartParam& P = S.GetParam();
  if (S.Style == chtFun) {
    P.ComboIndex = S.IsSimPair(smSi1k) ? 4 : 1;
  } else {
    P.ComboIndex = FOrgComboIndex;
  }
  P.ComboVal = 0;
  P.CalcSess = FParam.CalcSess;
  S.CalcOnly = false;
  S.SaveCodeIni();
  RefreshSrcChart(true, false, AView);
  // Valid only after the reload above; before it the chart still holds the results of its previous
  // computation.
  ATotal = S.GetBuyProfit() + S.GetSellProfit();

  if (ARow <= 0) {
    AView.ClearResultTotals();
    return ATotal;
  }
  ARows.SetCell(QStringLiteral("nNow"), ARow, VarFromCurrency(ATotal));
  ARows.SetCell(QStringLiteral("No"), ARow, S.IniMode - 7);
  if (!AOnlyFirst || ARow == 1) {
    for (int e = FirstParamIndex(); e <= 4; ++e) {
      // Read again after the reload for its count, type and display format; the value shown is the
      // one from the row.
      const TParamRec R = GetParamRec(FKikanMode, e);
      // Rows 3 and 4 of the range side have no label.
      if ((!FKikanMode && e > 2) || e > R.Count) continue;
      const QString text = FormatParamValue(R.DataType, R.DispFmt, v[size_t(e)]);
      // Row 0 is reached in tick mode alone, where it is the bar length: a value text of 5 shows
      // as "[5 分]".
      if (e == 0 && !FKikanMode) {
        AView.ShowAppliedValue(FKikanMode, e, QStringLiteral("[%1 %2]").arg(text, FMinuteUnit));
      } else {
        AView.ShowAppliedValue(FKikanMode, e, QStringLiteral("[%1]").arg(text));
      }
    }
    AView.ShowResultTotals(ChartTotalsTexts(S));
  }
  return ATotal;
}

void TCalcIndexState::PrepareCalcChart() {
  if (!FSrcChart) return;
  TChartA& C = *FCalcChart;
  const int mode = Settings.CalcIdx;
  // Mode 0 measures the optimised signal by itself, so the caller's other signals are left out.
  // The other modes run on the caller's current sets.
  if (mode != 0) {
    C.SetChtIndexs(FChtIndexs);
    C.SetSimulations(FSimulations);
  } else {
    if (CalcIndexStateUnit::IsDvSim(FSimItem) || FSimItem == smDv3Ik) {
      C.SetChtIndexs(FChtIndexs);
    } else {
      // The style's required items as the screen slots take them (of two
      // exclusive lines only one), then the signal's own item.
      const TChtItems req = C.StyleReqItems();
      TChtItems items;
      for (int i = 0; i < ChtItemCount; ++i) {
        const auto item = static_cast<TChtItem>(i);
        if (!req.Contains(item)) continue;
        // Items are visited in enumeration order, so of two exclusive lines the one with the lower
        // number stays and the other is skipped.
        if ((item == chiRSI1 && items.Contains(chiRSI2)) || (item == chiRSI2 && items.Contains(chiRSI1)) ||
            (item == chiRCI1 && items.Contains(chiRCI2)) || (item == chiRCI2 && items.Contains(chiRCI1)) ||
            (item == chiSto1 && items.Contains(chiSto2)) || (item == chiSto2 && items.Contains(chiSto1)))
          continue;
        items.Include(item);
      }
      // Added after the loop and without the exclusion test, so the signal's own indicator is
      // present even if its counterpart was already taken.
      items.Include(FChtItem);
      C.SetChtIndexs(items);
    }
    C.SetSimulations(TSimItems{FSimItem, GetPairSimItem(FSimItem)});
  }
  C.SetFitting(false);
}

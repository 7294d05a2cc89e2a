#include "indicatorwindow/ModeReset.h"

#include <array>

#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/settings/Settings.h"
#include "indicatorwindow/FlagGuard.h"

namespace {

bool ModeResetBusy = false;

// What a command touches. The store's columns act only in the table modes
// (0..28) unless AllModes, and on item sets and thresholds only where the
// store may reset them.
struct TResetRow {
  TResetCmd Cmd;
  const char* Name;
  bool AllModes;
  bool StoreItems;      // default item sets
  bool StoreThs;        // default thresholds of the mode
  bool StoreBaseThs;    // the thresholds without any mode's own values
  bool StoreParams;     // default parameters
  bool ToolShownClear;  // tool window: the mode's shown set emptied
  bool ToolSimClear;    // tool window: the mode's simulated set emptied
  bool ChartItems;      // the chart's own item sets of the mode(s)
  bool ChartThs;        // the chart's own thresholds
  bool ChartParams;     // the chart's per-code parameters (29..33)
  bool ColourGroup;     // the style's colour group
  bool ExCds;           // comparison codes back to the index alone
  bool ChartShownClear;
  bool ChartSimClear;
  bool OtherOptions;  // the style's other options, no inversion, cursor, tablet
  bool ReLoad;        // the stock's own settings read again
  bool UKCnt1;        // the optimiser's minimum trade count back to 1
};

// clang-format off
constexpr std::array<TResetRow, 9> ResetRows{{
  //  cmd                     name              all   sItm  sThs  sBase sPar  tShw  tSim  cItm  cThs  cPar  col   exCd  cShw  cSim  opt   rel   uk
  {TResetCmd::ZenInit,     "mnuZenInit",     true,  true, true, false, true, false, false, true, true, true, true, true, false, false, false, false, true},
  {TResetCmd::AllInit,     "mnuAllInit",     false, true, true, false, true, false, false, true, true, true, true, true, false, false, false, false, true},
  {TResetCmd::IniParams,   "mnuIniParams",   false, true, false, false, false, false, false, true, false, true, false, false, false, false, false, false, false},
  {TResetCmd::SimParams,   "mnuSimParams",   false, false, false, true, false, false, false, false, true, false, false, false, false, false, false, false, false},
  {TResetCmd::ChartParams, "mnuChartParams", false, false, false, false, true, false, false, false, false, true, false, true, false, false, false, false, false},
  {TResetCmd::ChtClear,    "mnuChtClear",    false, false, false, false, false, true, false, false, false, false, true, false, true, false, false, false, false},
  {TResetCmd::SimClear,    "mnuSimClear",    false, false, false, false, false, false, true, false, false, false, true, false, false, true, false, false, false},
  {TResetCmd::ChartInit,   "mnuChartInit",   false, false, false, false, false, false, false, false, false, false, false, false, false, false, true, false, false},
  {TResetCmd::ReLoad,      "mnuReLoad",      false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, true, false},
}};
// clang-format on

const TResetRow& RowOf(TResetCmd cmd) {
  for (const TResetRow& r : ResetRows)
    if (r.Cmd == cmd) return r;
  return ResetRows[1];
}

bool ModeResetIsTable(int mode) { return mode >= 0 && mode < CodeSetFirst; }

void ModeResetStore(const TResetRow& row, const TResetTarget& t) {
  const TChartStyle style = t.Style;
  auto resetMode = [&](int mode) {
    TItemSetRec& items = ChtSlots[style][size_t(mode)];
    TSimThRec& ths = ChtSimThs[style][size_t(mode)];
    if (IsResettableSets(mode, t.ToolWindow)) {
      if (row.StoreItems) DefaultItemSets(style, mode, false, items);
      if (row.StoreThs) GetDefSimParams(style, mode, ths);
      if (row.StoreBaseThs) GetDefSimParams(style, 39, ths);
    }
    if (row.StoreParams) GetDefChartParam(style, mode, ChartParams[style][size_t(mode)]);
  };
  if (row.AllModes) {
    for (int mode = 0; mode < ChtSetCount; ++mode) resetMode(mode);
    return;
  }
  if (!ModeResetIsTable(t.Mode)) return;
  resetMode(t.Mode);
  if (t.ToolWindow && row.ToolShownClear) ChtSlots[style][size_t(t.Mode)].ChtIndexs = TChtItems{};
  if (t.ToolWindow && row.ToolSimClear) ChtSlots[style][size_t(t.Mode)].Simulations = TSimItems{};
}

void ModeResetChart(const TResetRow& row, const TResetTarget& t) {
  TChartA& c = *t.Chart;
  const bool codeMode = t.Mode >= CodeSetFirst;
  if (row.ColourGroup) ResetStyleIni(c.StyleIni(), c.Style, 2);
  if (row.AllModes) {
    c.ResetIniModes({}, true, true, true);
    for (TItemSetRec& sets : c.ItemSets) DropDailyOnlyItems(c.Style, sets);
    // The per-code sets were reset too: the stock's file must learn it.
    c.CodeIniChanged = true;
  } else if (row.ChartItems || row.ChartThs || (row.ChartParams && codeMode)) {
    c.ResetIniModes({t.Mode}, row.ChartItems, row.ChartThs, row.ChartParams && codeMode);
    if (row.ChartItems && t.Mode >= 0 && t.Mode < ChartSetCount)
      DropDailyOnlyItems(c.Style, c.ItemSets[size_t(t.Mode)]);
  }
  if (row.ExCds) {
    c.SetExCd(1, QStringLiteral("998407"));
    for (int i = 2; i <= 5; ++i) c.SetExCd(i, QString());
  }
  if (row.ChartShownClear) c.SetChtIndexs(TChtItems{});
  if (row.ChartSimClear) c.SetSimulations(TSimItems{});
  if (row.OtherOptions) {
    ResetStyleIni(c.StyleIni(), c.Style, 3);
    if (auto* w = dynamic_cast<TChartAWidget*>(c.View())) w->SetInverted(false);
    c.SetValueHLine(GetDefStyleIni(c.Style).ValueHLine);
    TabletMenu = 0;
    TabletDrag = 1;
  }
  if (row.ReLoad) c.LoadCodeIni();
}

}  // namespace

bool ResetCmdOfName(const QString& name, TResetCmd& cmd) {
  if (name == QLatin1String("btnDef") || name == QLatin1String("btnDef2")) {
    cmd = TResetCmd::AllInit;
    return true;
  }
  for (const TResetRow& r : ResetRows)
    if (name == QLatin1String(r.Name)) {
      cmd = r.Cmd;
      return true;
    }
  return false;
}

bool IsResettableSets(int mode, bool toolWindow) {
  return toolWindow ? mode == 0 || mode == 1 : mode >= 2 && mode < ChtSetCount;
}

void DropDailyOnlyItems(TChartStyle style, TItemSetRec& rec) {
  if (style == chtDay) return;
  rec.ChtIndexs.Exclude(chiMoon);
  rec.ChtIndexs.Exclude(chiSQbi);
  rec.Simulations.Exclude(smMn1k);
  rec.Simulations.Exclude(smMn1u);
}

void DefaultItemSets(TChartStyle style, int mode, bool perCode, TItemSetRec& rec) {
  GetDefChtItems(style, mode, perCode, rec);
  DropDailyOnlyItems(style, rec);
}

bool ModeResetRunning() { return ModeResetBusy; }

bool RunModeReset(TResetCmd cmd, const TResetTarget& target, const std::function<void()>& finish) {
  if (ModeResetBusy) return false;
  const TFlagGuard busy(ModeResetBusy);
  const TResetRow& row = RowOf(cmd);
  TResetTarget t = target;
  if (t.ToolWindow) t.Chart = nullptr;
  if (t.Style < chtFun || t.Style > chtMon || t.Mode < 0 || t.Mode >= ChtSetCount) return true;
  ModeResetStore(row, t);
  if (t.Chart) ModeResetChart(row, t);
  if (row.UKCnt1) CalcUKCnt = 1;
  if (t.Chart) t.Chart->SaveChanges(false);
  ApplyChtItemsToSlots(t.Style, false);
  if (t.Chart) t.Chart->AddReqItems();
  if (finish) finish();
  return true;
}

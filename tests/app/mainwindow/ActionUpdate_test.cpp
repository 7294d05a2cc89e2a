/*
 * Checks the rules that turn a snapshot of the main window's state into the looks of its actions,
 * without building a window. Each table row starts from the same idle state, changes the few
 * fields it is about and hands the result to actUpdate. The returned map is then read through
 * short text keys, so one row can mix enabled, visible, checked, caption and hint checks. An
 * action or property that the rules leave alone is a result of its own, read as "-".
 */
#include "app/mainwindow/ActionUpdate.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// An idle window on the thumbnail page with stocks in the tree and a chart
// stock, standalone, industry-code order.
TActionState Idle() {
  // Fields not set here keep the defaults of TActionState, so the cases also rest on those: page
  // 0, no job running and nothing selected.
  TActionState s;
  s.TreeHasCodes = true;
  s.ChartCd = "1332";
  s.ToolFirstCd = "1332";
  // The four end-of-list flags are cleared so that navigation is enabled, and a case can switch
  // off one direction by setting a single flag.
  s.ThumbFirstPage = false;
  s.ThumbLastPage = false;
  s.ChartAtFirst = false;
  s.ChartAtLast = false;
  return s;
}

// "name" reads the enabled state, "name.visible", "name.checked",
// "name.caption" and "name.hint" the others; "-" is "left alone".
QString Read(const TActionLooks& looks, const QString& key) {
  // A key without a dot gives an empty field, which means the enabled state; "actTop10.visible"
  // splits into the action's name and "visible".
  const QString name = key.section('.', 0, 0);
  const QString field = key.section('.', 1);
  const auto it = looks.find(name);
  // An action absent from the map and one present with the property unset both read "-", so a case
  // cannot tell the two apart.
  if (it == looks.end()) return "-";
  const TActionLook& l = it->second;
  auto flag = [](const std::optional<bool>& b) { return b ? QString(*b ? "1" : "0") : QString("-"); };
  if (field.isEmpty()) return flag(l.Enabled);
  if (field == "visible") return flag(l.Visible);
  if (field == "checked") return flag(l.Checked);
  if (field == "caption") return l.Caption.value_or("-");
  // The value is the name of another action, the one the button takes its hint from, not the hint
  // text.
  if (field == "hint") return l.HintFrom.value_or("-");
  // No case expects "?", so a misspelt field name in the table fails instead of passing unnoticed.
  return "?";
}

// Set changes a fresh idle state in place. Expect lists just the actions the rule is about; what
// happens to unlisted ones is not checked.
struct TCase {
  const char* Name;
  std::function<void(TActionState&)> Set;
  std::vector<std::pair<const char*, const char*>> Expect;
};

}  // namespace

TEST(ActionUpdate, RulesOverTheWindowState) {
  // The order of the rows does not matter, since no state is carried from one to the next. A new
  // rule needs its own row with the fields that trigger it and, best, one action that must stay
  // unaffected.
  const TCase cases[] = {
      {"idle: every job action enabled",
       [](TActionState&) {},
       {{"actGetWeb", "1"},
        {"actGetWebTh", "1"},
        {"actGetWebCh", "1"},
        {"actReGetTh", "1"},
        {"actReGetCh", "1"},
        {"btnScr", "1"},
        {"actExport", "1"},
        {"actGetKBDownTh", "1"},
        {"actScrCh", "1"},
        {"actBackup", "1"},
        {"mnuRestore", "1"},
        {"actOvGet", "-"}}},
      {"busy by a job kind",
       [](TActionState& s) { s.JobKindSet = true; },
       {{"actGetWeb", "0"},
        {"actGetWebTh", "0"},
        {"actGetWebCh", "0"},
        {"actGetRealTh3", "0"},
        {"btnScr", "0"},
        {"actExport", "0"},
        {"actRestore", "0"},
        {"actImport", "0"},
        {"actAutoRestore", "1"}}},
      {"busy by a running worker",
       [](TActionState& s) { s.WorkerRuns = true; },
       {{"actGetReal", "0"}, {"actScrTh", "0"}, {"actChartRealScr", "0"}}},
      {"busy by the read dialog",
       [](TActionState& s) { s.ReadDialog = true; },
       {{"actGetWeb_", "0"}, {"actGetKBDownTh", "0"}}},
      {"busy by the screening form",
       [](TActionState& s) { s.ScrForm = true; },
       {{"btnScr", "0"}, {"actScr", "0"}, {"actReGetCh", "0"}}},
      {"empty tree: thumbnail actions off, chart ones on",
       [](TActionState& s) { s.TreeHasCodes = false; },
       {{"actGetWebTh", "0"},
        {"actGetWebTh_", "0"},
        {"actMujinzoTh", "0"},
        {"actOvGetTh", "0"},
        {"actReSinTh", "0"},
        {"actGetKBDownTh", "0"},
        {"actGetFunTh", "0"},
        {"actGetRealTh_", "0"},
        {"actGetRealTh0", "0"},
        {"actThumRealSet", "0"},
        {"actThumRealScr", "0"},
        {"actScrTh", "0"},
        {"actReGetTh", "0"},
        {"actGetWebCh", "1"},
        {"actGetWeb", "1"}}},
      {"no chart stock: chart actions off, thumbnail ones on",
       [](TActionState& s) { s.ChartCd.clear(); },
       {{"actGetWebCh", "0"},
        {"actGetWebCh_", "0"},
        {"actReSinCh", "0"},
        {"actOvGetCh", "0"},
        {"actGetRealCh", "0"},
        {"actGetRealCh_", "0"},
        {"actGetRealCh4", "0"},
        {"actChartRealSet", "0"},
        {"actChartRealScr", "0"},
        {"actScrCh", "0"},
        {"actReGetCh", "0"},
        {"actGetWebTh", "1"}}},
      {"minute thumbnails: no full-period read of the thumbnails",
       [](TActionState& s) { s.ThumbMinute = true; },
       {{"actReGetTh", "0"}, {"actGetWebTh", "1"}, {"actReGetCh", "0"}}},
      {"a minute pane off its page does not count",
       [](TActionState& s) { s.ChartPaneMinute = true; },
       {{"actReGetTh", "1"}, {"actReGetCh", "1"}}},
      {"minute chart pane on the chart page",
       [](TActionState& s) {
         // The page is what makes the difference from the case before: the same minute pane counts
         // once its page is shown. It then blocks the full-period read for thumbnails and chart
         // alike, while the ordinary chart read stays enabled.
         s.Page = 1;
         s.ChartPaneMinute = true;
       },
       {{"actReGetCh", "0"}, {"actReGetTh", "0"}, {"actGetWebCh", "1"}}},
      {"trading page: no screening button, no export, no navigation",
       [](TActionState& s) { s.Page = 3; },
       {{"btnScr", "0"},
        {"actExport", "0"},
        {"actFirst", "0"},
        {"actRef", "0"},
        {"actLast", "0"},
        {"actSetNavInt", "0"},
        {"btnBack", "-"},
        {"actGetWeb", "1"}}},
      {"profit/loss page", [](TActionState& s) { s.Page = 4; }, {{"btnScr", "0"}, {"actNextPg", "0"}}},
      {"export needs a first code", [](TActionState& s) { s.ToolFirstCd.clear(); }, {{"actExport", "0"}}},
      {"thumbnails at their first page",
       [](TActionState& s) { s.ThumbFirstPage = true; },
       {{"actFirst", "0"},
        {"actBackPg", "0"},
        {"actBack", "0"},
        {"btnBack", "0"},
        {"actNext", "1"},
        {"btnNextPg", "1"},
        {"actRef", "1"},
        {"actSetNavInt", "1"}}},
      {"chart stock at the list's end: no page steps",
       [](TActionState& s) {
         // Page 2 follows the chart stock's place in the list, not the thumbnails' pages. At the
         // last stock the forward steps go off and actFirst stays on; the page steps are off in
         // both directions, as a single stock has no pages.
         s.Page = 2;
         s.ChartAtLast = true;
       },
       {{"actNext", "0"},
        {"actLast", "0"},
        {"btnNext", "0"},
        {"actFirst", "1"},
        {"actBackPg", "0"},
        {"actNextPg", "0"},
        {"btnBackPg", "0"}}},
      {"LAN mode 0",
       [](TActionState& s) { s.LanMode = TLanMode::Standalone; },
       {{"actSvSynchro", "1"},
        {"actSaveToLAN", "0"},
        {"actLoadFromLAN", "0"},
        {"actRestore", "1"},
        {"actAutoRestore", "1"}}},
      {"LAN mode 1 (server)",
       [](TActionState& s) { s.LanMode = TLanMode::Server; },
       {{"actSvSynchro", "1"}, {"actSaveToLAN", "1"}, {"actLoadFromLAN", "0"}, {"actRestore", "1"}}},
      {"LAN mode 2 (client)",
       [](TActionState& s) { s.LanMode = TLanMode::Client; },
       {{"actSvSynchro", "0"},
        {"actSaveToLAN", "0"},
        {"actLoadFromLAN", "1"},
        {"actRestore", "0"},
        {"actAutoRestore", "0"}}},
      {"LAN mode 3 (price client)",
       [](TActionState& s) { s.LanMode = TLanMode::PriceClient; },
       {{"actSvSynchro", "0"}, {"actLoadFromLAN", "1"}, {"actAutoRestore", "0"}}},
      {"code orders show the plain Top-N",
       [](TActionState& s) { s.ColumnGyosh = 1; },
       {{"actTop10.visible", "1"},
        {"actTop500.visible", "1"},
        {"actTopSet.visible", "1"},
        {"actGTop3.visible", "0"},
        {"actGTopCnt.visible", "0"},
        {"btnTopUp", "1"},
        {"actGyoMulti", "0"},
        {"actFullExpand", "0"},
        {"btnTreeFull", "0"}}},
      {"industry trees show the per-folder Top-N",
       [](TActionState& s) { s.ColumnGyosh = 3; },
       {{"actTop10.visible", "0"},
        {"actGTop5.visible", "1"},
        {"actGTopSet.visible", "1"},
        {"btnTopDn", "0"},
        {"actGyoMultiD", "1"},
        {"actFullCollapse", "1"},
        {"btnTreeFull", "1"}}},
      {"industry tree off the tree pages",
       [](TActionState& s) {
         // An industry order would show the per-folder Top-N, but page 4 has no tree, so both
         // Top-N groups are hidden. Choosing the column order itself stays possible.
         s.ColumnGyosh = 2;
         s.Page = 4;
       },
       {{"actGTop3.visible", "0"}, {"actTop10.visible", "0"}, {"actGyoMulti", "0"}, {"actColumnGyosh2", "1"}}},
      {"hidden tree panel",
       [](TActionState& s) { s.TreePanelVisible = false; },
       {{"actTop10.visible", "0"},
        {"actExpSijo", "0"},
        {"actExpColumn", "0"},
        {"actColumnGyosh0", "0"},
        {"mnuColumnA_G", "0"},
        {"mnuColumn1_5", "0"}}},
      {"selection and work group",
       [](TActionState& s) {
         // Both fields are set together, and the next case leaves both unset, so the pair shows
         // the three actions going on and off with them.
         s.TreeSelected = 2;
         s.WorkGroupExists = true;
       },
       {{"btnTop0", "1"}, {"actAddWG", "1"}, {"actWG0", "1"}}},
      {"no selection, no work group", [](TActionState&) {}, {{"btnTop0", "0"}, {"actAddWG", "0"}, {"actWG0", "0"}}},
      {"minute feed with codes the broker does not serve",
       [](TActionState& s) {
         // One code the broker does not serve is enough to make the suspend button useful, since
         // that code still needs the minute feed.
         s.FunActiv = true;
         s.FunCdsNoRss = 1;
       },
       {{"btnFunSuspend", "1"}}},
      {"minute feed wholly served by the broker, broker off",
       [](TActionState& s) {
         // FunCdsNoRss keeps its default, so no code is left to the minute feed, and without an
         // active broker entry there is nothing to suspend.
         s.FunActiv = true;
         s.RakutenKyoka = true;
       },
       {{"btnFunSuspend", "0"}}},
      {"broker feed with an active entry",
       [](TActionState& s) {
         // The other way to enable the button: the broker is allowed and has an active entry,
         // though FunActiv is not set.
         s.RakutenKyoka = true;
         s.BrokerActive = true;
       },
       {{"btnFunSuspend", "1"}}},
      {"edit actions without an edit",
       [](TActionState& s) { s.ClipboardHasText = true; },
       {{"EditCut", "0"}, {"EditCopy", "0"}, {"EditPaste", "0"}, {"EditUndo", "0"}}},
      {"combo with a selection, empty clipboard",
       [](TActionState& s) {
         // Cut and copy depend on the selection and paste on the clipboard. This case and the next
         // swap the two, so a rule that mixed them up would fail one of them.
         s.Focus = TEditFocus::Combo;
         s.HasSelectedText = true;
       },
       {{"EditCut", "1"}, {"EditCopy", "1"}, {"EditPaste", "0"}}},
      {"grid without a selection, text on the clipboard",
       [](TActionState& s) {
         // The same split holds for a grid. The earlier case with text on the clipboard but no
         // edit in focus shows that the focus is needed as well.
         s.Focus = TEditFocus::Grid;
         s.ClipboardHasText = true;
       },
       {{"EditCut", "0"}, {"EditCopy", "0"}, {"EditPaste", "1"}}},
      {"screening after the automatic updates",
       [](TActionState& s) { s.ChartRealScr = true; },
       {{"actThumRealScr.checked", "0"}, {"actChartRealScr.checked", "1"}}},
      {"free intervals in the captions",
       [](TActionState& s) {
         // Two different numbers, so a caption built from the wrong interval would show: 7 belongs
         // to the thumbnails and 15 to the chart.
         s.ThumbReal = 7;
         s.ChartReal = 15;
       },
       {{"actGetRealTh4.caption", "サムネイルを任意< 7 分>間隔で株価更新(&E)"},
        {"actGetRealCh4.caption", "チャートを任意< 15 分>間隔で株価更新(&4)"}}},
      {"price-read button on daily thumbnails",
       [](TActionState&) {},
       {{"btnGetWeb.hint", "actGetWebTh"}, {"actGetWebTh.checked", "1"}, {"actGetFunTh.checked", "0"}}},
      {"price-read button with the daily archive",
       [](TActionState& s) { s.JPFrom = 2; },
       {{"btnGetWeb.hint", "actMujinzoTh"}, {"actMujinzoTh.checked", "1"}, {"actGetWebTh.checked", "0"}}},
      {"price-read button on minute thumbnails",
       [](TActionState& s) { s.ThumbMinute = true; },
       {{"btnGetWeb.hint", "actGetFunTh"}, {"actGetFunTh.checked", "1"}}},
      {"price-read button on a minute chart pane",
       [](TActionState& s) {
         // The button follows the view on screen: a minute pane on page 1 leads to actGetFunOne,
         // and the check mark moves there from actGetWebCh. Without the minute pane, page 2 below
         // leads to actGetWebCh.
         s.Page = 1;
         s.ChartPaneMinute = true;
       },
       {{"btnGetWeb.hint", "actGetFunOne"}, {"actGetFunOne.checked", "1"}, {"actGetWebCh.checked", "0"}}},
      {"price-read button on the browser page",
       [](TActionState& s) { s.Page = 2; },
       {{"btnGetWeb.hint", "actGetWebCh"}, {"actGetWebCh.checked", "1"}}},
      {"price-read button off the price pages", [](TActionState& s) { s.Page = 3; }, {{"btnGetWeb.hint", "-"}}},
  };
  for (const TCase& c : cases) {
    // Made anew for each case, so a field changed by one cannot leak into the next.
    TActionState s = Idle();
    c.Set(s);
    const TActionLooks looks = actUpdate(s);
    // Checks are non-fatal, so one run reports every wrong action, with the case and the key to
    // find it by.
    for (const auto& [key, value] : c.Expect) EXPECT_EQ(Read(looks, key), QString(value)) << c.Name << ": " << key;
  }
}

// The arguments are the page, the thumbnails' minute flag and the chart pane's. Page 0 goes by the
// first flag, pages 1 and 2 by the second.
TEST(ActionUpdate, MinuteViewByPage) {
  EXPECT_TRUE(IsMinuteView(0, true, false));
  EXPECT_FALSE(IsMinuteView(0, false, true));
  EXPECT_TRUE(IsMinuteView(1, false, true));
  EXPECT_TRUE(IsMinuteView(2, false, true));
  // Both flags are set, so the false comes from the page: page 3 shows no prices and has no minute
  // view.
  EXPECT_FALSE(IsMinuteView(3, true, true));
}

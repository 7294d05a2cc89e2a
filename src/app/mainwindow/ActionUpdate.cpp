/*
 * Turns one snapshot of the window's state into a map from object name to the looks that object
 * should take. actUpdate passes a single collector through the rule groups for navigation, jobs,
 * tree, LAN and editing. The groups write different names, so their order does not matter. They
 * read nothing but the snapshot and touch no widget, so equal snapshots give equal maps. A name
 * that no rule mentions gets no entry, which tells the caller to leave that object alone.
 */
#include "app/mainwindow/ActionUpdate.h"

#include <initializer_list>

bool IsMinuteView(int page, bool thumbMinute, bool chartPaneMinute) {
  if (page == 0) return thumbMinute;
  if (page == 1 || page == 2) return chartPaneMinute;
  return false;
}

// One true flag is enough. Jobs and Lan both ask here, so backup, restore and the price reads are
// locked by the same condition.
bool ActionsBusy(const TActionState& s) { return s.JobKindSet || s.WorkerRuns || s.ReadDialog || s.ScrForm; }

namespace {

class TLooks {
 public:
  // Creates an empty look at the first mention of a name, so separate rules can fill different
  // fields of one object: actGetWebTh gets Enabled from one line and Checked from another.
  TActionLook& operator[](const QString& name) { return Looks[name]; }
  void Enable(std::initializer_list<const char*> names, bool on) {
    for (const char* n : names) Looks[QLatin1String(n)].Enabled = on;
  }
  void Show(std::initializer_list<const char*> names, bool on) {
    for (const char* n : names) Looks[QLatin1String(n)].Visible = on;
  }
  TActionLooks Looks;
};

void Navigation(const TActionState& s, TLooks& l) {
  // All start false, so the browser, trading and profit pages switch every move action off without
  // a branch of their own.
  bool first = false, backPg = false, back = false, ref = false, next = false, nextPg = false, last = false;
  if (s.Page == 0) {
    first = backPg = back = !s.ThumbFirstPage;
    next = nextPg = last = !s.ThumbLastPage;
    ref = true;
  } else if (s.Page == 1 || s.Page == 2) {
    // The chart moves by one stock and has no pages, so backPg and nextPg stay false here.
    first = back = !s.ChartAtFirst;
    next = last = !s.ChartAtLast;
    ref = true;
  }
  l.Enable({"actFirst"}, first);
  l.Enable({"actBackPg"}, backPg);
  l.Enable({"actBack"}, back);
  l.Enable({"actRef"}, ref);
  l.Enable({"actNext"}, next);
  l.Enable({"actNextPg"}, nextPg);
  l.Enable({"actLast"}, last);
  // On pages 3 and 4 these buttons get no entry and keep their last state, although the actions
  // above are switched off there.
  if (s.Page <= 2) {
    l.Enable({"btnBackPg"}, backPg);
    l.Enable({"btnBack"}, back);
    l.Enable({"btnNext"}, next);
    l.Enable({"btnNextPg"}, nextPg);
  }
  l.Enable({"actSetNavInt"}, s.Page >= 0 && s.Page <= 2);
}

void Jobs(const TActionState& s, TLooks& l) {
  const bool b = ActionsBusy(s);
  const bool t = !b && s.TreeHasCodes;
  const bool c = !b && !s.ChartCd.isEmpty();
  // Judged by the current page alone: minute thumbnails on page 0 therefore block the full re-read
  // of the chart stock too, while pages 3 and 4 block neither.
  const bool minute = IsMinuteView(s.Page, s.ThumbMinute, s.ChartPaneMinute);

  l.Enable({"btnScr"}, !s.ScrForm && s.Page != 3 && s.Page != 4 && !b);
  l.Enable({"actGetWeb", "actMujinzo", "actGetWeb_", "actReGet", "actGetReal", "actGetReal_", "actScr",
            "actScrSetIndex", "actImport", "actBackup", "mnuBackup", "mnuRestore"},
           !b);
  l.Enable({"actGetWebTh", "actGetWebTh_", "actMujinzoTh", "actOvGetTh", "actReSinTh", "actGetKBDownTh", "actGetFunTh",
            "actGetRealTh", "actGetRealTh_", "actGetRealTh0", "actGetRealTh1", "actGetRealTh2", "actGetRealTh3",
            "actGetRealTh4", "actThumRealSet", "actThumRealScr", "actScrTh"},
           t);
  l.Enable({"actReGetTh"}, t && !minute);
  l.Enable({"actGetWebCh", "actGetWebCh_", "actReSinCh", "actOvGetCh", "actGetRealCh", "actGetRealCh_", "actGetRealCh0",
            "actGetRealCh1", "actGetRealCh2", "actGetRealCh3", "actGetRealCh4", "actChartRealSet", "actChartRealScr",
            "actScrCh"},
           c);
  l.Enable({"actReGetCh"}, c && !minute);

  // The price-read button names (and checks) the action it would run.
  const char* run = nullptr;
  // Minute bars win over the JPFrom choice. On page 0 with ThumbMinute false and JPFrom 2 the
  // button runs actMujinzoTh; with ThumbMinute true it runs actGetFunTh whatever JPFrom is.
  if (s.Page == 0)
    run = s.ThumbMinute ? "actGetFunTh" : (s.JPFrom == 2 ? "actMujinzoTh" : "actGetWebTh");
  else if (s.Page == 1 || s.Page == 2)
    run = s.ChartPaneMinute ? "actGetFunOne" : "actGetWebCh";
  // Pages 3 and 4 leave run null, so the checks and the button's hint stay as the last page set
  // them.
  if (run) {
    for (const char* n : {"actGetFunTh", "actMujinzoTh", "actGetWebTh", "actGetFunOne", "actGetWebCh"})
      l[QLatin1String(n)].Checked = qstrcmp(n, run) == 0;
    l[QStringLiteral("btnGetWeb")].HintFrom = QLatin1String(run);
  }

  // The live button's menu shows the two screening options as checks.
  l[QStringLiteral("actThumRealScr")].Checked = s.ThumRealScr;
  l[QStringLiteral("actChartRealScr")].Checked = s.ChartRealScr;
  l[QStringLiteral("actGetRealTh4")].Caption =
      QStringLiteral("サムネイルを任意< %1 分>間隔で株価更新(&E)").arg(s.ThumbReal);
  l[QStringLiteral("actGetRealCh4")].Caption =
      QStringLiteral("チャートを任意< %1 分>間隔で株価更新(&4)").arg(s.ChartReal);

  l.Enable({"actExport"}, !s.ToolFirstCd.isEmpty() && s.Page >= 0 && s.Page <= 2 && !b);
}

void Tree(const TActionState& s, TLooks& l) {
  // A hidden panel makes both g and n false. With the panel shown, ColumnGyosh 0 or 1 offers the
  // plain top counts and 2 or 3 the counts per industry, never both.
  const bool shown = s.TreePanelVisible && s.Page >= 0 && s.Page <= 2;
  const bool g = (s.ColumnGyosh == 2 || s.ColumnGyosh == 3) && shown;
  const bool n = (s.ColumnGyosh == 0 || s.ColumnGyosh == 1) && shown;
  l.Enable({"btnTreeFull", "actGyoMulti", "actGyoMultiU", "actGyoMultiD", "actFullExpand", "actFullCollapse"}, g);
  l.Show({"actTop10", "actTop20", "actTop30", "actTop40", "actTop50", "actTop100", "actTop200", "actTop300",
          "actTop400", "actTop500", "actTopCnt", "actTopSet"},
         n);
  l.Enable({"btnTopUp", "btnTopDn"}, n);
  l.Show({"actGTop3", "actGTop5", "actGTop10", "actGTopCnt", "actGTopSet"}, g);
  l.Enable({"btnTop0", "actAddWG"}, s.TreeSelected > 0);
  l.Enable({"actWG0"}, s.WorkGroupExists);
  l.Enable({"actExpSijo", "actExpColumn", "actColumnGyosh0", "actColumnGyosh1", "actColumnGyosh2", "actColumnGyosh3",
            "mnuColumnA_G", "mnuColumn1_5"},
           s.TreePanelVisible);
}

void Lan(const TActionState& s, TLooks& l) {
  const bool synchro = !IsLanClient(s.LanMode);
  l.Enable({"actSvSynchro"}, synchro);
  l.Enable({"actSaveToLAN"}, s.LanMode == TLanMode::Server);
  l.Enable({"actLoadFromLAN"}, IsLanClient(s.LanMode));
  l.Enable({"actRestore"}, synchro && !ActionsBusy(s));
  l.Enable({"actAutoRestore"}, synchro);
}

void Edit(const TActionState& s, TLooks& l) {
  if (s.Focus == TEditFocus::None) {
    // Nothing to cut, copy or paste into.
    l.Enable({"EditCut", "EditCopy", "EditPaste", "EditUndo"}, false);
    // HasSelectedText, CanUndo and ClipboardHasText are not looked at without an edit control, so
    // stale values cannot enable anything.
    return;
  }
  l.Enable({"EditCut", "EditCopy"}, s.HasSelectedText);
  l.Enable({"EditPaste"}, s.ClipboardHasText);
  l.Enable({"EditUndo"}, s.CanUndo && s.Focus != TEditFocus::Grid);
}

}  // namespace

TActionLooks actUpdate(const TActionState& s) {
  TLooks l;
  Navigation(s, l);
  Jobs(s, l);
  Tree(s, l);
  Lan(s, l);
  l.Enable({"btnFunSuspend"}, (s.FunActiv && s.FunCdsNoRss > 0) || (s.RakutenKyoka && s.BrokerActive));
  Edit(s, l);
  // Looks is a member, which a return statement copies unless it is moved explicitly.
  return std::move(l.Looks);
}

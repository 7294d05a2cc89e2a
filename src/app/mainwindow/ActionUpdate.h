#pragma once
// The main window's action update as a pure function: a small snapshot of
// the window's state in, the enabled, visible, checked, caption and hint
// changes of the actions, buttons and menus out (by object name).
//
// Qt has no update event for actions; the window takes a snapshot whenever
// its state may have changed and before a menu opens, and applies the looks
// (MainActions.h). Every rule is evaluated each time; an object a rule does
// not touch keeps what it has.

#include <QString>
#include <map>
#include <optional>

#include "datastore/settings/LanMode.h"

// The kind of the focused control, for the edit actions.
enum class TEditFocus { None, Combo, Edit, Grid };

struct TActionState {
  // Busy: a job kind is set, a worker runs, the read dialog or the
  // screening form exists.
  bool JobKindSet = false;
  bool WorkerRuns = false;
  bool ReadDialog = false;
  bool ScrForm = false;
  // The stock tree's code list is not empty; the chart page's stock.
  bool TreeHasCodes = false;
  QString ChartCd;
  // The first code for a tool (the tree's first code on the thumbnail page,
  // the chart stock otherwise).
  QString ToolFirstCd;
  int Page = 0;  // 0 thumbnails, 1 chart, 2 browser, 3 trading, 4 profit/loss
  TLanMode LanMode = TLanMode::Standalone;
  // The thumbnails show minute bars; the chart window's active pane does.
  bool ThumbMinute = false;
  bool ChartPaneMinute = false;
  int JPFrom = 0;
  int ThumbReal = 10;
  int ChartReal = 10;
  // The screening after each automatic update of the thumbnails and chart.
  bool ThumRealScr = false;
  bool ChartRealScr = false;
  // Navigation: the thumbnail grid shows its first or last page; the
  // current stock's place in the tree's list (TMainTree's end flags).
  bool ThumbFirstPage = true;
  bool ThumbLastPage = true;
  bool ChartAtFirst = true;
  bool ChartAtLast = true;
  // The stock tree: its order (ColumnGyosh), the panel shown, selected
  // nodes, a work group in use.
  int ColumnGyosh = 0;
  bool TreePanelVisible = true;
  int TreeSelected = 0;
  bool WorkGroupExists = false;
  // The minute feed: FunActiv with minute-list codes the broker does not
  // serve; RakutenKyoka with an active broker entry.
  bool FunActiv = false;
  int FunCdsNoRss = 0;
  bool RakutenKyoka = false;
  bool BrokerActive = false;
  // The focused control and what the edit actions can do with it.
  TEditFocus Focus = TEditFocus::None;
  bool HasSelectedText = false;
  bool CanUndo = false;
  bool ClipboardHasText = false;

  bool operator==(const TActionState&) const = default;
};

// What the update sets on one object; unset fields are left alone.
struct TActionLook {
  std::optional<bool> Enabled;
  std::optional<bool> Visible;
  std::optional<bool> Checked;
  std::optional<QString> Caption;
  // The hint is the caption of the named action (btnGetWeb).
  std::optional<QString> HintFrom;
};
using TActionLooks = std::map<QString, TActionLook>;

// The current page shows minute bars: page 0 with minute thumbnails, pages
// 1 and 2 with a minute active pane.
bool IsMinuteView(int page, bool thumbMinute, bool chartPaneMinute);
// A job is set up or runs (the update's B).
bool ActionsBusy(const TActionState& s);

TActionLooks actUpdate(const TActionState& s);

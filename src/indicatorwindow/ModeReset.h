#pragma once
// Resetting an indicator mode, or parts of it, to the built-in defaults: the
// commands of the panel's initialise menu as one table of what each touches
// in the settings store's tables and in the bound chart. No widgets: the
// panel, the mode-copy window and the presets only call it.

#include <QString>
#include <functional>

#include "datastore/chartsettings/ChartStyle.h"

class TChartA;
struct TItemSetRec;

enum class TResetCmd {
  ZenInit,      // every mode of the bar kind
  AllInit,      // the whole current mode
  IniParams,    // items shown and signals chosen
  SimParams,    // the signal thresholds
  ChartParams,  // periods and other parameters
  ChtClear,     // no item shown
  SimClear,     // no signal simulated
  ChartInit,    // the chart options chosen from drop-down lists
  ReLoad,       // the stock's own settings read again
};

// The command of a menu item or button by its object name; false for none.
// The initialise buttons count as the whole mode's reset.
bool ResetCmdOfName(const QString& name, TResetCmd& cmd);

struct TResetTarget {
  TChartStyle Style = chtDay;
  int Mode = 0;
  bool ToolWindow = false;   // the screening's tool window (no chart)
  TChartA* Chart = nullptr;  // the chart panel's bound chart, or none
};

// The store may reset a mode's item sets and thresholds: the tool window
// only those of the two candidate modes, the chart panel only the others.
bool IsResettableSets(int mode, bool toolWindow);

// Default item sets of a mode as the store writes them; the moon and the
// seasonal lines belong to daily bars only.
void DefaultItemSets(TChartStyle style, int mode, bool perCode, TItemSetRec& rec);
void DropDailyOnlyItems(TChartStyle style, TItemSetRec& rec);

// Runs Cmd on the target. Finish runs after the store and the chart were
// reset, still inside the command (the window redisplays there). False,
// and nothing done, while another reset runs; the running flag is lowered
// on every way out, exceptions included.
bool RunModeReset(TResetCmd cmd, const TResetTarget& target, const std::function<void()>& finish = {});
bool ModeResetRunning();

#include "chart/ChartServices.h"

#include <algorithm>

#include "chart/ChartA.h"

std::atomic<bool> OldKikanReady{false};

namespace {

TChartSignals NoSignals;
TChartToolsLink NoTools;
// Read by workers' charts: registered before they start, atomic all the same.
std::atomic<TChartSignals*> Signals{&NoSignals};
TChartToolsLink* Tools = &NoTools;
TIndexPanelTools NoPanel;
TIndexPanelTools* Panel = &NoPanel;

}  // namespace

void SetChartSignals(TChartSignals* impl) { Signals.store(impl ? impl : &NoSignals); }
void SetChartToolsLink(TChartToolsLink* impl) { Tools = impl ? impl : &NoTools; }
bool ChartToolsLinkSet() { return Tools != &NoTools; }
void SetIndexPanelTools(TIndexPanelTools* impl) { Panel = impl ? impl : &NoPanel; }
bool IndexPanelToolsSet() { return Panel != &NoPanel; }
TIndexPanelTools& IndexPanelTools() { return *Panel; }
TChartSignals& ChartSignals() { return *Signals.load(); }
TChartToolsLink& ChartToolsLink() { return *Tools; }

// The signal computation writes the lines of its signals from the first
// computed bar on; outside a run (a load's trend-line signals) that is bar 0.
bool TChartA::SimCalc() {
  IdxWrittenFrom_ = std::min(IdxWrittenFrom_, GetCalcStart());
  return ChartSignals().SimCalc(*this);
}
void TChartA::SearchSimulation() { ChartSignals().SearchSimulation(*this); }

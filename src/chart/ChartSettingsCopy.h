#pragma once
// What a chart reads of the process-wide settings, copied for a chart that
// works on a worker thread. The main thread writes the chart settings store
// and the settings globals at any time; a job takes this copy on the main
// thread when it starts and hands it to its charts, which then read (and,
// through TChartA::GetParam and its kin, write) the copy alone. A chart
// without a copy (a chart of the main thread) uses the store itself.

#include <array>
#include <memory>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/chartshared/ChartItems.h"
#include "datastore/settings/ChartSettingValues.h"

struct TChartSettingsCopy {
  // The store's tables (ChartSettingsStore.h), every bar kind.
  TPerStyle<std::array<TChartParam, ChtSetCount>> ChartParams;
  TPerStyle<std::array<TItemSetRec, ChtSetCount>> ChtSlots;
  TPerStyle<std::array<TSimThRec, ChtSetCount>> ChtSimThs;
  TPerStyle<TChtItems> ChtItemSets;
  // The settings globals the chart reads (its loading, drawing and files).
  TChartSettingValues Values;
  // The screening's period option "期間指定" and its last day (day serial):
  // a calculation-mode load of daily, weekly and monthly files leaves out
  // the records after that day. Set by the screening job.
  bool ScrOldLimT = false;
  int ScrOldDayE = 0;
  // The settings "screen a past period" (switch and first day serial, with
  // ScrOldDayE as its last day) and "keep the period when the code changes".
  bool ScrOldLim = false;
  int ScrOldDayS = 0;
  bool bOldKikan = true;
  // The majority vote's needed count of agreeing signals (the simulation).
  int ScrTasuAnd = 3;

  // Main thread only: a copy of the current settings.
  static std::shared_ptr<TChartSettingsCopy> Take();
};

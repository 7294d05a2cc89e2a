/*
 * Keeps the per-stock step in one static slot inside a function, so the slot exists by its first
 * use whatever the order of static start-up. An empty slot yields ComputeBaseSet.
 */
#include "screening/ScreeningSearch.h"

#include "chart/ChartA.h"
#include "datastore/services/JobSettings.h"
#include "signals/SimSearch.h"

namespace {
TScreeningStep& Registered() {
  static TScreeningStep step;
  return step;
}
}  // namespace

void SetScreeningStep(TScreeningStep step) { Registered() = std::move(step); }

TScreeningStep CurrentScreeningStep() {
  if (Registered()) return Registered();
  return &ComputeBaseSet;
}

bool SearchStock(TChartA& chart, const QString& code, TChartStyle style, const TJobSettings& settings) {
  return LoadAndSearch(chart, code, style, TSimSearchSettings::FromJob(settings));
}

bool ComputeBaseSet(TChartA& chart, const QString& code, TChartStyle style, const TJobSettings& settings) {
  chart.SetStyle(style);
  chart.IniMode = settings.Chart.DefMyFitKey < ChartSetCount ? settings.Chart.DefMyFitKey : 0;
  chart.ShowKabuka(code, true, true);
  // Comparing the code as well keeps data of another stock from counting as a success.
  return chart.HasData() && chart.Code == code;
}

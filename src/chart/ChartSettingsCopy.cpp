/*
 * Fills one shared snapshot from the store's tables and the settings globals; ScrOldLimT is not
 * taken here, so it starts false.
 */
#include "chart/ChartSettingsCopy.h"

#include "datastore/settings/ChartSettingValues.h"

std::shared_ptr<TChartSettingsCopy> TChartSettingsCopy::Take() {
  auto c = std::make_shared<TChartSettingsCopy>();
  c->ChartParams = ::ChartParams;
  c->ChtSlots = ::ChtSlots;
  c->ChtSimThs = ::ChtSimThs;
  c->ChtItemSets = ::ChtItemSets;
  c->Values = MainChartSettingValues();
  c->ScrOldDayE = ::ScrOldDayE;
  c->ScrOldLim = ::ScrOldLim;
  c->ScrOldDayS = ::ScrOldDayS;
  c->bOldKikan = ::bOldKikan;
  c->ScrTasuAnd = ::ScrTasuAnd;
  return c;
}

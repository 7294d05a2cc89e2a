/*
 * Copies a mode inside a chart through local records, and keeps the charts' mode names in
 * SimNames[1], where a list of names is checked in full before the first one is written.
 */
#include "indicatorwindow/ModeCopy.h"

#include "chart/ChartA.h"
#include "components/text/SjisText.h"

TModeCopy CopyIndicatorMode(TChartA& chart, int src, int dst) {
  if (src < 0 || dst < 0 || src >= ChtSetCount || dst >= ChtSetCount || src == dst) return TModeCopy::Refused;
  TItemSetRec items;
  TSimThRec ths;
  TChartParam param;
  chart.ReadItemSets(src, items);
  chart.ReadSimThs(src, ths);
  chart.ReadParam(src, param);
  // The parameters first: the destination's fit flag decides which of its
  // threshold records takes the copy.
  chart.WriteParam(dst, param);
  chart.WriteItemSets(dst, items);
  chart.WriteSimThs(dst, ths);
  // Modes from CodeSetFirst on belong to the single stock, whose own settings must be marked as
  // changed.
  if (dst >= CodeSetFirst) chart.CodeIniChanged = true;
  return dst == chart.IniMode ? TModeCopy::CopiedCurrent : TModeCopy::Copied;
}

bool ModeNameFits(int mode, const QString& name) {
  // Cutting a name to 12 bytes leaves it unchanged exactly when it fits.
  if (SjisLeft(name, ModeNameBytes) == name) return true;
  return mode >= 0 && mode < ChtSetCount && (name == DefSimNames[size_t(mode)] || name == SimNames[1][size_t(mode)]);
}

bool StoreModeNames(const std::array<QString, ChtSetCount>& names, int* badMode) {
  for (int mode = 2; mode < ChtSetCount; ++mode)
    if (!ModeNameFits(mode, names[size_t(mode)])) {
      if (badMode) *badMode = mode;
      return false;
    }
  // This second pass starts after every name has passed, so a refusal leaves no half-renamed list.
  for (int mode = 2; mode < ChtSetCount; ++mode) SimNames[1][size_t(mode)] = names[size_t(mode)];
  return true;
}

void ResetModeName(int mode) {
  if (mode >= 0 && mode < ChtSetCount) SimNames[1][size_t(mode)] = DefSimNames[size_t(mode)];
}

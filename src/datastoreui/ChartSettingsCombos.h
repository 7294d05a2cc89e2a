#pragma once
// The chart settings' choices filled into combos: the parameter set names,
// the period choices of a bar kind and the shift choices. A wrong table or
// bar kind raises Exception.

#include <QString>

#include "datastore/chartsettings/ChartSettingsStore.h"

class QComboBox;

void FillSimCombo(QComboBox& Combo, int ItemIndex, int Table, bool StripSettei, int Last, const QString& Extra);
void FillSimComboEx(QComboBox& Combo, int ItemIndex, int Table, bool StripSettei, int Last, const QString& Extra);
void FillKikanCombo(TChartStyle Style, QComboBox& Combo);
void FillKikanComboA(TChartStyle Style, QComboBox& Combo);
void FillShiftCombo(QComboBox& Combo, TChartStyle Base, TChartStyle Sel);

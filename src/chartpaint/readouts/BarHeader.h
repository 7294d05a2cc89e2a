#pragma once
// The bar read-out header above the chart rectangle: the cursor bar's open,
// high, low and close with the change from the bar before, centred over the
// time axis in the widest of four forms that fits; the day's permitted price
// range of Japanese stocks and futures at the left; on wide charts the
// bar's high-low range and close-open difference at the right.

#include <QString>
#include <functional>

#include "datastore/chartshared/BarData.h"

class TChartPainting;

// The header texts of one bar: the form chosen (0..3) by the room AFits
// tests, the main text and the change text (empty for forms 2 and 3, and
// without a previous close). AOpen..AClose are the price texts;
// AAmount/ARate the change texts.
struct THeaderText {
  int Form = 0;
  QString Main, Change;
};
THeaderText BuildHeaderText(const QString& AOpen, const QString& AHigh, const QString& ALow, const QString& AClose,
                            bool AHasChange, const QString& AAmount, const QString& ARate,
                            const std::function<bool(const QString&)>& AFits);

// Paints the header of the cursor bar (the painting's CurBar and
// PrevCurBar copies).
void DrawBarHeader(TChartPainting& APainting);

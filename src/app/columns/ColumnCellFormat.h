#pragma once
// How a stock-list cell shows its value: the display pattern, the colour
// (red for a rise, a buy side or an oversold oscillator, blue for the
// opposite), the alignment, the trend-arrow flag and the plain text the tree
// export takes. A plain function of the column, the value and a few facts of
// the stock; the row painter only draws what it returns.

#include <QString>

#include "datastore/masters/CdColumns.h"
#include "platform/Currency.h"
#include "platform/chart/ChartTypes.h"

// The facts of the stock a cell may need besides its value.
struct TCellEnv {
  QString PriceFormat;    // the stock's price format
  QString CurrencyMark;   // its currency mark
  QString FieldName;      // the column definition's field
  Currency DayVolume;     // DkD: volume kinds show a zero when there was trade
  QString KesnText;       // the settlement text ("3月末日")
  QString SijoText;       // the market's name
  int IndicatorMode = 0;  // the list's parameter set (the Gann position of kind 38)
  bool UnitsOut = true;   // TreeOutEx: the export keeps the units
};

enum class TCellAlign { Right, Left, Center };

struct TCellLook {
  bool Drawn = false;  // false: the cell stays empty
  QString Text;        // the drawn text
  QString Plain;       // the text handed to the export
  TColor Color = clBlack;
  TCellAlign Align = TCellAlign::Right;
  bool Arrow = false;  // the painter adds a trend arrow at the right edge
};

// The look of column (Kind, SubIndex) showing Value, as its catalogue row
// (CdColumns) says.
TCellLook FormatColumnCell(int kind, int subIndex, Currency value, const TCellEnv& env);
// The look of a cell of catalogue row Row (Kind names it in error reports).
TCellLook FormatColumnCellOfRow(const TColumnKindRow& row, int kind, int subIndex, Currency value, const TCellEnv& env);

// Text with every unit text ("+", ",", "%", "‰", "σ", "倍", "株", "円",
// "HKD", "＄", without case) removed, trimmed.
QString RemoveUnitTexts(const QString& text);

// The threshold of a kind's trend arrow, and the arrow image for a value
// (11 up strongly, 10 up, 9 flat, 12 down, 13 down strongly).
int TrendArrowThreshold(int kind, int subIndex);
int TrendArrowImage(Currency value, int threshold);

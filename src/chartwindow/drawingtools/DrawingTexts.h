#pragma once
// The drawing strip's texts and rules without its widgets: the kind names
// and help lines of the tabs, the rows of the drawing list, which controls
// a tab shows, the delete choices, the pentagon width steps and the price
// calculator of the watch levels.

#include <QString>
#include <QStringList>

#include "datastore/chartshared/TrendLineStyles.h"
#include "platform/Currency.h"

class TChartA;

inline constexpr int DrawKindCount = 8;

// The tab caption of kind AStyle ("メモ" .. "集合足"); empty outside 0..7.
QString DrawKindCaption(int AStyle);
// The list prefix of kind AStyle ("メモ", "直線", "下抜", ...); empty outside.
QString DrawKindPrefix(int AStyle);
// The fixed help lines of a tab (empty strings are blank lines).
QStringList DrawHelpLines(int ATab);
// "監視なし", "下抜監視", "上抜監視".
QStringList LineWatchNames();
// "３分割" .. "ﾌｨﾎﾞ･ﾌｧﾝ": the sub-kinds of the channel tab.
QStringList DivideKindNames();
// The items of the delete choice ("１描画" .. "全描画"), index = the kind
// the chart's delete takes.
QStringList DeleteChoiceItems();
// The crossing sounds of the minute bars ("無音" .. "システム・ビープ(...)").
QStringList CrossingSoundItems();

// The list row of ALine on AChart: the kind prefix, "：" and its place.
// Dates read "hh:nn" on a minute chart and "yy/mm/dd" otherwise, prices are
// in the code's format; a point-and-figure drawing (Axis 1) shows "P&F" in
// place of the date, and other chart kinds without a time axis no date.
QString DrawingRowText(const TChartA& AChart, const TTrLine& ALine);

// Which of the strip's controls tab ATab with sub-kind ASub shows, and how.
struct TDrawTabLayout {
  bool StartDate = false;   // StDtE and "開始"
  bool StartPrice = false;  // StValE and its "価格"
  bool Tilde = false;       // "～"
  bool EndDate = false;     // EdDtE and "終了"
  bool EndPrice = false;    // EdValE and its "価格"
  bool StartEndAids = false;  // the start and end button groups
  bool HighLowPos = false;    // the high/low position panel
  bool SharedDisplay = false;  // shared display and crossing sound
  bool Calculator = false;     // the price calculator
  bool EdDtIsWidth = false;    // the end date edit holds the pentagon width
  bool MemoEnabled = false;
  bool MemoReadOnly = false;
  int MemoWidth = 388;
  QString StartPriceLabel, EndPriceLabel, EndDateLabel;
};
// ASelected: a drawing is selected; AUpright: the pentagon's orientation.
TDrawTabLayout DrawTabLayout(int ATab, int ASub, bool ASelected, bool AUpright);

// The width of a pentagon in bars after one arrow step (+1 or -1); below 2
// it stays 2 and ABeep is set.
int StepPentagonWidth(int AWidth, int AStep, bool& ABeep);
// The watch level from a base price and a ratio in percent (one decimal):
// base x (100 + ratio) / 100 to the whole unit, halves to even.
Currency WatchLevelPrice(Currency ABase, double ARatio);
// The ratio edit's range: -999.0 .. 999.0.
inline constexpr double WatchRatioLimit = 999.0;

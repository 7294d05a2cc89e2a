#pragma once
// The settings of the screening form without its widgets: the source
// captions, the input checks of a run, the pick lists, the edit ranges, the
// parameter-set grid's rows and the three presets. They read and write the
// settings globals and the chart settings store, so they run on the main
// thread only.

#include <QString>
#include <QStringList>

#include "screening/ChartThread.h"

// The form's caption for source kind 2, 3 or 6 (any other: an internal
// error text).
QString ScrSrcCaption(int kind);

// Why a run cannot start ("" when it can): no bar style chosen, or a
// past period whose end lies before its start (equal dates pass).
enum class TScrInputFocus { None, Styles, StartDate };
QString ScreeningInputError(const TScrStyles& styles, bool oldLim, int dayS, int dayE, TScrInputFocus* focus = nullptr);

// The pick lists, in value order.
QStringList ScrAutoModeItems();
QStringList CpuKindItems();

// The integer edits: ScrAutoCnt 1..50, ScrTasuCnt 3..100, ScrTasuAnd 1..20.
// Store the value and answer true when it lies in its range; otherwise the
// setting keeps its value and the answer is false.
bool SetScrAutoCnt(int value);
bool SetScrTasuCnt(int value);
bool SetScrTasuAnd(int value);

// One row of the parameter-set grid.
struct TScrGridRow {
  int Set = 0;
  bool Base = false;  // FitKey: the base set
  QString Name;       // sFitKey
  QString BaseHelp;   // FitKeyHlp
  int MyFit = 0;      // the index shown in sMyFit (values above 2 show as 0)
  QStringList MyFitItems;
  QString MyFitHelp;  // MyFitHlp
};
TScrGridRow ScrGridRow(int set);

// FitKey clicked in the row of Set: it becomes the base set, searched with
// its own thresholds; every other set is not searched.
void SetScrBaseSet(int set);
// sMyFit chosen in the row of Set (forced to 1 in the base row).
void SetScrMyFit(int set, int index);
// The preset buttons 1..3 (base set 0; base set 8 with set 9 marked; base
// set 8 on daily bars only).
void ApplyScrSample(int button);

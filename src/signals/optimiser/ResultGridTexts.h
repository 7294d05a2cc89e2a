#pragma once
// The texts and numbers of the optimiser's result grid without the grid: the
// signal prefix of a scan row, the adverse-excursion cell, the display text
// of a parameter cell (mode choices, candle shapes, pivot levels, average
// kinds shown by name), the five-row status text, the x of a total on the
// profit curve and the user parameter sets a run's rows are copied into.

#include <QString>
#include <array>

#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"

// The prefix of a signal scan's signal name: "△：" a buy signal and "▽：" a
// sell signal in mode 2, "△▽：" in mode 3, "　" in modes 4..6.
QString ScanSignalPrefix(int ACalcIdx, TSimItem ASim);

// "%s / %s" of the buy and the sell lowest excursion, each negated, "0.##".
QString GyakoText(Currency ABuyMinExc, Currency ASellMinExc);

// "　５行計< %d/%d  %s/%s >": counts, the row's total and its smoothed total.
QString FiveRowStatusText(int ABuyCnt, int ASellCnt, Currency ATotal, Currency ASmoothed);

// The moving-average texts: "終値 vs %s平均" (0..2) and "%s平均 vs %s平均"
// (3..5: 1-2, 1-3, 2-3) with the names of averages 1..3; the price kind
// "0：終値".."7：４値" and the average kind "0：ＳＭＡ".."4：ＶＷＡＰ". Empty
// outside the lists.
QString GetAvCrossText(int AValue, const std::array<QString, 3>& AAvNames);
QString GetPriceKindText(int AValue);
QString GetAvKindText(int AValue);

// What a parameter cell shows beside its number.
struct TResultDispContext {
  TSimItem Sim = smNone;  // the optimised signal (buy side)
  int CalcIdx = 0;
  bool Kikan = true;
  bool CandleShape = false;  // IsCandleShapeSim
  int SetSess = 0;           // CalcSetSess
  int Sess = 0;              // the row's highest session number
  QString Para1;             // the row's Para1 text
  QString MinuteText;        // the row's minute length as the cell shows it
  std::array<QString, 3> AvNames;
};

// The display text of column ACol (1..5) for a cell holding AText; the
// number itself when nothing else applies.
QString ResultDisplayText(const TResultDispContext& C, int ACol, const QString& AText);

// The total's x on the curve between ALeft and ARight, with lo = |AMin| and
// hi = AMax: left + round((right - left) (lo + t) / (lo + hi)); ALeft when
// lo + hi is 0.
int ProfitToX(Currency ATotal, int ALeft, int ARight, Currency AMin, Currency AMax);

// The user parameter sets of a copy by CalcSetSim (set 8 is user setting 1):
// 0 and 2 sets 8..17, 1 8..12, 3 8..27, 4 13..17, 5 13..22, 6 18..22,
// 7 18..27.
struct TSetRange {
  int First = 8, Last = 17;
};
TSetRange UserSetRange(int ACalcSetSim);

// The grid column a graph run sweeps: p + 1 for period parameters 0..4,
// p - 3 for the range parameters 5 and 6; 0 for none.
int SweptColumn(int AZengoParam);

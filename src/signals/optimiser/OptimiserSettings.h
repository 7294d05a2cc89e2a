#pragma once
// The optimiser's settings as plain values, their choice texts, and the small
// questions about a run that follow from them and from the caller's chart.
//
// The optimiser's core runs on worker threads too, so it never reads the
// settings globals: the window copies CalcIdx .. CalcSetSim into a
// TOptimiserSettings on the main thread and hands it in.

#include <QString>
#include <QStringList>

#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"

class TChartA;
struct TSettingsGlobalsCopy;

struct TOptimiserSettings {
  // Mode 0..6: 0 "単一指標", 1 "表示指標" compute the signal's own parameters;
  // 2 "△▽別々", 3 "△▽両方" add indicators to the current ones; 4 "全指標",
  // 5 "順張り", 6 "逆張り" rank all indicators.
  int CalcIdx = 0;
  // Score key 0..4 (CalcScore).
  int CalcKey = 0;
  // Minute charts: the bar length is varied as parameter row 0 ("任意分足").
  bool CalcTickFun = true;
  // Buy and sell parameters kept symmetric ("同値計算").
  bool CalcSameVal = true;
  // The trading sessions the session modes use.
  QString CalcSessions = QStringLiteral("1,2,3");
  // Trading-session mode 0..2 (SessionModeLabels).
  int CalcSetSess = 0;
  // Least trade count of a result line, 0 = all.
  int CalcUKCnt = 1;
  // Thresholds of correlation, profit rate and largest loss rate.
  Currency CalcCorr = Currency(0.5);
  Currency CalcProfit = Currency(0.5);
  Currency CalcRisk = Currency(0.5);
  // Indicator-adding filter 0..2 (KaIndexLabels) and ranking filter 0..1 (JoIndexLabels).
  int CalcKaIndex = 0;
  int CalcJoIndex = 0;
  // Target of "ユーザ設定代入" 0..7 (SetSimLabels).
  int CalcSetSim = 0;
};

// The optimiser's settings of a copy of the settings globals (the window
// takes one on the main thread, TJobSettings::Take).
TOptimiserSettings OptimiserSettingsOf(const TSettingsGlobalsCopy& AGlobals);

// The choice texts, by value.
const QStringList& CalcModeLabels();     // "単一指標" .. "逆張り"
const QStringList& ScoreKeyLabels();     // "0 : Score := Corr; ..." .. "4 : ..."
const QStringList& SessionModeLabels();  // "0：ｾｯｼｮﾝなし" .. "2：連続ｾｯｼｮﾝ　3 / 5 / 20"
const QStringList& KaIndexLabels();      // "全部", "順張", "逆張"
const QStringList& JoIndexLabels();      // "全指標", "好成績"
const QStringList& SetSimLabels();       // "None", "1-5" .. "11-20"

// A stored score key outside 0..4 becomes 4.
int NormalScoreKey(int AKey);
// The session list after the user picks session mode AItem: item 1 gives
// "1,3,5", item 2 gives "3", any other leaves ACurrent.
QString SessionsForMode(int AItem, const QString& ACurrent);

// The caller's chart shows minute bars; with ATickOnly the bar length must
// also be varied (CalcTickFun): that combination is the tick mode.
bool IsMinute(const TChartA& ASrc, bool ATickOnly, const TOptimiserSettings& ASettings);
// The first parameter row that takes part in a run: 0 in tick mode, else 1.
int FirstParamIndex(const TChartA& ASrc, const TOptimiserSettings& ASettings);
// The candle-shape signals (smAsAk, smAsBk, smAsCk) in modes 0 and 1.
bool IsCandleShapeSim(TSimItem ASim, const TOptimiserSettings& ASettings);
// The session modes are active: CalcSetSess above 0 outside modes 2 and 3.
bool IsSessionMode(const TOptimiserSettings& ASettings);

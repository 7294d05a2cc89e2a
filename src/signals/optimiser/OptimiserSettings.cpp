/*
 * Turns a copy of the stored settings into the optimiser's own plain values, supplies the choice
 * texts and answers small questions about a run. The position of a text in its list is the number
 * kept in the matching setting, so the order of a list must not change alone. The questions build
 * on one another: FirstParamIndex rests on IsMinute, which combines the chart's style with
 * CalcTickFun. The text lists are function statics, so the returned references stay valid between
 * calls.
 */
#include "signals/optimiser/OptimiserSettings.h"

#include "chart/ChartA.h"
#include "datastore/services/JobSettings.h"

// A setting missing from this list would keep the default given in the struct, without any
// message.
TOptimiserSettings OptimiserSettingsOf(const TSettingsGlobalsCopy& AGlobals) {
  TOptimiserSettings s;
  s.CalcIdx = AGlobals.CalcIdx;
  s.CalcKey = AGlobals.CalcKey;
  s.CalcTickFun = AGlobals.CalcTickFun;
  s.CalcSameVal = AGlobals.CalcSameVal;
  s.CalcSessions = AGlobals.CalcSessions;
  s.CalcSetSess = AGlobals.CalcSetSess;
  s.CalcUKCnt = AGlobals.CalcUKCnt;
  s.CalcCorr = AGlobals.CalcCorr;
  s.CalcProfit = AGlobals.CalcProfit;
  s.CalcRisk = AGlobals.CalcRisk;
  s.CalcKaIndex = AGlobals.CalcKaIndex;
  s.CalcJoIndex = AGlobals.CalcJoIndex;
  s.CalcSetSim = AGlobals.CalcSetSim;
  return s;
}

const QStringList& CalcModeLabels() {
  static const QStringList labels = {QStringLiteral("単一指標"), QStringLiteral("表示指標"), QStringLiteral("△▽別々"),
                                     QStringLiteral("△▽両方"),   QStringLiteral("全指標"),   QStringLiteral("順張り"),
                                     QStringLiteral("逆張り")};
  return labels;
}

// The order follows the cases of CalcScore: the text at position 4 describes key 4, the reciprocal
// of the risk.
const QStringList& ScoreKeyLabels() {
  static const QStringList labels = {
      QStringLiteral("0 : Score := Corr;           // 素直なトレンド"),
      QStringLiteral("1 : Score := 1 - StdCorr;    // 標準偏差"),
      QStringLiteral("2 : Score := Stable;         // 安定相関"),
      QStringLiteral("3 : Score := Profit;         // 利益"),
      QStringLiteral("4 : Score := 1 / Risk;       // リスク"),
  };
  return labels;
}

const QStringList& SessionModeLabels() {
  static const QStringList labels = {QStringLiteral("0：ｾｯｼｮﾝなし"), QStringLiteral("1：加算ｾｯｼｮﾝ　0,1,2 / 1,3,5"),
                                     QStringLiteral("2：連続ｾｯｼｮﾝ　3 / 5 / 20")};
  return labels;
}

const QStringList& KaIndexLabels() {
  static const QStringList labels = {QStringLiteral("全部"), QStringLiteral("順張"), QStringLiteral("逆張")};
  return labels;
}

const QStringList& JoIndexLabels() {
  static const QStringList labels = {QStringLiteral("全指標"), QStringLiteral("好成績")};
  return labels;
}

const QStringList& SetSimLabels() {
  static const QStringList labels = {QStringLiteral("None"),  QStringLiteral("1-5"),  QStringLiteral("1-10"),
                                     QStringLiteral("1-20"),  QStringLiteral("6-10"), QStringLiteral("6-15"),
                                     QStringLiteral("11-15"), QStringLiteral("11-20")};
  return labels;
}

// Without this, an unlisted key would make CalcScore give 0 for every line, and the lines could
// not be ranked.
int NormalScoreKey(int AKey) { return AKey >= 0 && AKey <= 4 ? AKey : 4; }

QString SessionsForMode(int AItem, const QString& ACurrent) {
  switch (AItem) {
    case 1:
      return QStringLiteral("1,3,5");
    case 2:
      return QStringLiteral("3");
    default:
      return ACurrent;
  }
}

bool IsMinute(const TChartA& ASrc, bool ATickOnly, const TOptimiserSettings& ASettings) {
  return ASrc.Style == chtFun && (!ATickOnly || ASettings.CalcTickFun);
}

// Matches the walk, whose row 0 is the minute length and whose rows 1..4 are the signal's
// parameters.
int FirstParamIndex(const TChartA& ASrc, const TOptimiserSettings& ASettings) {
  return IsMinute(ASrc, true, ASettings) ? 0 : 1;
}

bool IsCandleShapeSim(TSimItem ASim, const TOptimiserSettings& ASettings) {
  return (ASim == smAsAk || ASim == smAsBk || ASim == smAsCk) && (ASettings.CalcIdx == 0 || ASettings.CalcIdx == 1);
}

bool IsSessionMode(const TOptimiserSettings& ASettings) {
  return ASettings.CalcSetSess > 0 && ASettings.CalcIdx != 2 && ASettings.CalcIdx != 3;
}

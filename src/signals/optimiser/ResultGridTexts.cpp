/*
 * Turns the numbers of the optimiser's result grid into display text and does the small index and
 * position sums around it. ResultDisplayText cuts a cell's text to a whole number, tries candle
 * shapes and the session column first, and then asks the period or range helper for a name. Those
 * helpers return an empty string for "no name", and the cell then shows its original text. The
 * remaining functions stand alone, and none keeps state between calls.
 */
#include "signals/optimiser/ResultGridTexts.h"

#include <QStringList>
#include <cmath>
#include <initializer_list>

#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartTexts.h"

namespace ResultGridTextsUnit {
namespace {

bool In(TSimItem ASim, std::initializer_list<TSimItem> AList) {
  for (TSimItem s : AList)
    if (s == ASim) return true;
  return false;
}

QString Pick(std::initializer_list<const char*> AList, int v) {
  // Out-of-range values give an empty string instead of reading past the list; callers rely on
  // this to fall back to the number.
  if (v < 0 || v >= int(AList.size())) return QString();
  return QString::fromUtf8(AList.begin()[v]);
}

// Relies on the enum order: a signal inserted between these two would be treated as a moving
// average.
bool IsMovingAverageSim(TSimItem s) { return s >= smAv1Sk && s <= smAv3k; }

// The second column's choice texts in the period modes.
QString ModeText(TSimItem s, int v) {
  if (IsMovingAverageSim(s) ||
      In(s, {smHm1k, smHm2k, smKm1k, smKm2k, smAt1k, smHl1k, smPv1k, smFP1k, smSeAk, smSeBk, smBo1k, smBoB1k, smSc1k,
             smMo1k, smVw2k, smVw3k, smRs1k, smRsBBk, smSRs1k, smVd1k, smRc1k, smRr1k, smUo1k, smSR1k, smCi1k, smCo1k,
             smSh1k, smVo1k, smCpv1k, smCv1k}))
    return Pick({"0：逆張標準", "1：逆張Λ∨", "2：逆張末尾", "3：順張標準", "4：順張Λ∨", "5：順張末尾"}, v);
  if (s == smAm1k)
    return Pick({"0：終値", "1：始値", "2：高値", "3：安値", "4：２値(高安)", "5：３値(高安終)", "6：３値(高安終終)",
                 "7：４値(始高安終)"},
                v);
  if (In(s, {smAv5k, smMa1k, smMa2k, smMa3k})) return Pick({"0：正負なし", "1：正負判定"}, v);
  // Only 1 reads as on; every other value shows as off, so this signal never falls back to the
  // number.
  if (s == smDR1k) return v == 1 ? QStringLiteral("■：有効　") : QStringLiteral("□：無効　");
  if (s == smFrc1k)
    return Pick({"0：・・・・", "1：and　終値", "2：and高安値", "3：and終高安", "4：終値のみ", "5：高安２値",
                 "6：高安終３値", "7：高安終+終３値"},
                v);
  if (In(s, {smSc2k, smVc1k, smRs2k, smRsM1k, smSRs2k, smQq1k, smRc2k, smSt1k, smSt2k, smRr2k, smUo2k, smCi2k, smCo2k,
             smSh2k}))
    return Pick({"0：天底クロス", "1：単純クロス"}, v);
  if (s == smDmAk) return Pick({"0：(改)基本", "1：(改)１型", "2：(改)２型", "3：(改)３型"}, v);
  if (In(s, {smCa1k, smCa2k, smCaS1k})) return Pick({"0：標準", "1：改良１", "2：改良２", "3：改良３", "4：改良４"}, v);
  if (s == smSi1k) return Pick({"0：終値", "1：高安終３", "2：高／安値"}, v);
  // This list has trend choices only, so 1 means something else here than for smVw2k and smVw3k,
  // which use the six-entry list above.
  if (s == smVw1k) return Pick({"0：順張標準", "1：順張Λ∨", "2：順張末尾"}, v);
  if (s == smSv1k)
    return Pick({"0：Sales_V", "1：Force_V", "2：Sale±V", "3：ATR_V", "4：ATR±_V", "5：VWAP", "6：Force", "7：Force±",
                 "8：ATR", "9：ATR±"},
                v);
  return QString();
}

QString HlBaseText(int v) { return Pick({"0：高安　髭", "1：実体終値", "2：実体高安"}, v); }

QString PeriodText(const TResultDispContext& C, int ACol, int v) {
  const TSimItem s = C.Sim;
  if ((s == smAvAk || s == ysAvAk) && (ACol == 2 || ACol == 3)) return GetAvCrossText(v, C.AvNames);
  if (s == smPv1k && (ACol == 3 || ACol == 4)) {
    const QString l = Pick({"HBOP", "Ｒ２", "Ｒ１", "Ｐｉｖｏｔ", "Ｓ１", "Ｓ２", "LBOP"}, v);
    // The empty test must come before the number is added; otherwise an unknown level 9 would show
    // as "9：" in place of the plain number. A known level 3 reads "3：Ｐｉｖｏｔ".
    return l.isEmpty() ? l : QStringLiteral("%1：%2").arg(v).arg(l);
  }
  if (s == smFP1k && (ACol == 3 || ACol == 4)) {
    const QString l = Pick({"ＦＲ４", "ＦＲ３", "ＦＲ２", "ＦＲ１", "Pivot", "ＦＳ１", "ＦＳ２", "ＦＳ３", "ＦＳ４"}, v);
    return l.isEmpty() ? l : QStringLiteral("%1：%2").arg(v).arg(l);
  }
  if (ACol == 2) return ModeText(s, v);
  if (ACol == 3) {
    if (IsMovingAverageSim(s)) return GetPriceKindText(v);
    if (s == smHl1k) return HlBaseText(v);
    if (s >= smVw1k && s <= smVw3k) return v == 1 ? QStringLiteral("０スタート ") : QStringLiteral("0ｽﾀｰﾄなし");
  }
  if (ACol == 4) {
    if (IsMovingAverageSim(s)) return GetAvKindText(v);
    // Depends on another cell of the same row: the third parameter is dashed out while the first
    // is 0 or 1. An empty Para1 converts to 0 and is dashed too.
    if (s == smDmAk && static_cast<int>(std::trunc(C.Para1.toDouble())) <= 1) return QStringLiteral("---");
  }
  return QString();
}

QString RangeText(const TResultDispContext& C, int ACol, int v) {
  const TSimItem s = C.Sim;
  if (s == smHl1k && ACol == 2)
    return Pick({"0：逆張：標準", "1：逆張：Λ∨", "2：逆張：末尾", "3：順張：標準", "4：順張：Λ∨", "5：順張：末尾"}, v);
  if (s == smHl1k && ACol == 3) return HlBaseText(v);
  if ((s == smDv3k || s == smDv3Ik) && (ACol == 2 || ACol == 3)) {
    const QString season = Pick({"0：春", "1：夏", "2：秋", "3：冬"}, v);
    // Blanks are added only to a known season, so an unknown value stays empty and falls back to
    // the number.
    return season.isEmpty() ? season : season + QStringLiteral("　　　");
  }
  return QString();
}

}  // namespace
}  // namespace ResultGridTextsUnit

QString ScanSignalPrefix(int ACalcIdx, TSimItem ASim) {
  if (ACalcIdx == 2) return ASim >= 2 && ASim <= 127 ? QStringLiteral("△：") : QStringLiteral("▽：");
  if (ACalcIdx == 3) return QStringLiteral("△▽：");
  return QStringLiteral("　");
}

QString GyakoText(Currency ABuyMinExc, Currency ASellMinExc) {
  // Negating shows a loss as a plain size: -120.5 and -80 give "120.5 / 80".
  const QString fmt = QStringLiteral("0.##");
  return QStringLiteral("%1 / %2").arg(FormatFloat(fmt, (-ABuyMinExc).ToDouble()),
                                       FormatFloat(fmt, (-ASellMinExc).ToDouble()));
}

QString FiveRowStatusText(int ABuyCnt, int ASellCnt, Currency ATotal, Currency ASmoothed) {
  const QString fmt = QStringLiteral("0.00");
  // Each arg fills the lowest marker still open, so the order of the calls must follow %1 to %4.
  return QStringLiteral("　５行計< %1/%2  %3/%4 >")
      .arg(ABuyCnt)
      .arg(ASellCnt)
      .arg(FormatFloat(fmt, ATotal.ToDouble()), FormatFloat(fmt, ASmoothed.ToDouble()));
}

QString GetAvCrossText(int AValue, const std::array<QString, 3>& N) {
  if (AValue >= 0 && AValue <= 2) return QStringLiteral("終値 vs %1平均").arg(N[size_t(AValue)]);
  static const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  if (AValue >= 3 && AValue <= 5) {
    // Values 3..5 index the pair table from 0: 4 picks {0, 2}, the first average against the
    // third.
    const int* p = pairs[AValue - 3];
    return QStringLiteral("%1平均 vs %2平均").arg(N[size_t(p[0])], N[size_t(p[1])]);
  }
  return QString();
}

QString GetPriceKindText(int AValue) {
  return ResultGridTextsUnit::Pick({"0：終値", "1：始値", "2：高値", "3：安値", "4：２値", "5：３値", "6：３値+終", "7：４値"},
                                   AValue);
}

QString GetAvKindText(int AValue) {
  return ResultGridTextsUnit::Pick({"0：ＳＭＡ", "1：ＥＭＡ", "2：ＤＥＭＡ", "3：ＴＥＭＡ", "4：ＶＷＡＰ"}, AValue);
}

QString ResultDisplayText(const TResultDispContext& C, int ACol, const QString& AText) {
  if (AText.isEmpty()) return AText;
  // The cell may hold decimals, so "3.00" selects entry 3.
  const int v = static_cast<int>(std::trunc(AText.toDouble()));
  QString t;
  // Comes first because these columns hold shape numbers whatever the signal's other texts are.
  // Period kind has four such columns, range kind two. A number outside the pattern table is
  // returned as it is.
  if (C.CandleShape && ACol >= 2 && ACol <= (C.Kikan ? 5 : 3)) {
    if (v >= 0 && v < int(Candle1Patterns.size())) return Candle1Patterns[size_t(v)].toString();
    return AText;
  }
  if (ACol == 1 && (C.CalcIdx <= 1 || C.CalcIdx >= 4) && C.SetSess >= 1) {
    if (C.Para1.isEmpty()) return QString();
    // Pads one-digit minutes so that the numbers line up: in session 2, "5" gets four blanks
    // before it and "15" gets three.
    const QString pad = C.MinuteText.size() == 1 ? QStringLiteral(" ") : QString();
    return QStringLiteral("%1 %2  %3 ").arg(C.Sess).arg(pad, AText);
  }
  if (C.CalcIdx <= 1) {
    t = C.Kikan ? ResultGridTextsUnit::PeriodText(C, ACol, v) : ResultGridTextsUnit::RangeText(C, ACol, v);
  }
  return t.isEmpty() ? AText : t;
}

int ProfitToX(Currency ATotal, int ALeft, int ARight, Currency AMin, Currency AMax) {
  const double lo = std::fabs(AMin.ToDouble()), hi = AMax.ToDouble();
  if (lo + hi == 0) return ALeft;
  // With ALeft 0, ARight 100, AMin -50 and AMax 150, a total of 50 lands on 100 x 100 / 200 = 50.
  // AMin must be 0 or less to land on ALeft, as its sign is dropped. The result is not clamped, so
  // a total outside AMin..AMax falls outside the curve.
  return ALeft + int(std::lround((ARight - ALeft) * (lo + ATotal.ToDouble()) / (lo + hi)));
}

TSetRange UserSetRange(int ACalcSetSim) {
  switch (ACalcSetSim) {
    case 1:
      return {8, 12};
    case 3:
      return {8, 27};
    case 4:
      return {13, 17};
    case 5:
      return {13, 22};
    case 6:
      return {18, 22};
    case 7:
      return {18, 27};
    // Covers 0 and 2 as well as any value not listed.
    default:
      return {8, 17};
  }
}

int SweptColumn(int AZengoParam) {
  if (AZengoParam >= 0 && AZengoParam <= 4) return AZengoParam + 1;
  // The two range parameters share columns 2 and 3 with period parameters 1 and 2, as only one
  // kind is shown at a time. 0 can mean none because parameter columns start at 1.
  if (AZengoParam == 5 || AZengoParam == 6) return AZengoParam - 3;
  return 0;
}

// The legend texts of the moving averages and smoothing kinds, which the
// legend, the read-outs and the signal names share.

#include "chart/ChartA.h"

// A bar kind outside these four yields an empty unit, so the names built from it simply show the
// bare number.
void TChartA::GetStyleUnit(QString& S) const {
  switch (Style) {
    case chtFun:
      S = QStringLiteral("本");
      break;
    case chtDay:
      S = QStringLiteral("日");
      break;
    case chtWeek:
      S = QStringLiteral("週");
      break;
    case chtMon:
      S = QStringLiteral("月");
      break;
    default:
      S.clear();
      break;
  }
}

// AKind picks the letter, and a kind outside 0 to 5 leaves it out. On a daily chart with Ave2 =
// 25, type 2 and kind 1 give "25日Ｅ"; with Ave1 = 5, type 1 and kind 0 give " 5日Ｓ" with its leading
// blank. A type other than 1 to 3 clears S.
void TChartA::GetAvName(int AType, int AKind, QString& S) const {
  static const char16_t* const letters[] = {u"Ｓ", u"Ｅ", u"Ｄ", u"Ｔ", u"Ｒ", u"Ｖ"};
  const QString letter = AKind >= 0 && AKind <= 5 ? QString::fromUtf16(letters[AKind]) : QString();
  QString unit;
  GetStyleUnit(unit);
  const TChartParam& p = GetParam();
  switch (AType) {
    // Average 1 keeps a two-place period, as the legend has always aligned it.
    case 1:
      S = QStringLiteral("%1%2%3").arg(p.Ave1, 2).arg(unit, letter);
      break;
    case 2:
      S = QStringLiteral("%1%2%3").arg(p.Ave2).arg(unit, letter);
      break;
    case 3:
      S = QStringLiteral("%1%2%3").arg(p.Ave3).arg(unit, letter);
      break;
    default:
      S.clear();
      break;
  }
}

// On a daily chart with Ave4D = 0 and Ave4 = 12 the main line reads "EMA 12日" with its period and
// "EMA" without. The range tests keep a bad stored kind from reading past the word tables.
void TChartA::GetAv4LineName(bool AMain, bool AWithPeriod, QString& S) const {
  const TChartParam& p = GetParam();
  QString unit;
  GetStyleUnit(unit);
  if (AMain) {
    static const char* const words[] = {"EMA", "DEMA", "TEMA"};
    S = p.Ave4D >= 0 && p.Ave4D <= 2 ? QString::fromLatin1(words[p.Ave4D]) : QString();
    if (AWithPeriod) S = QStringLiteral("%1 %2%3").arg(S).arg(p.Ave4).arg(unit);
    return;
  }
  static const char* const words[] = {"Sig:EMA", "Sig:DEMA", "Sig:TEMA", "N_Signal "};
  S = p.Ave4D1 >= 0 && p.Ave4D1 <= 3 ? QString::fromLatin1(words[p.Ave4D1]) : QString();
  // Signal kind 3 is shown without a period even when one is asked for.
  if (AWithPeriod && p.Ave4D1 != 3) S = QStringLiteral("%1 %2%3").arg(S).arg(p.Ave4S).arg(unit);
}

// Joins both names without periods, for example "TEMA Sig:EMA".
void TChartA::GetAv4Legend(QString& S) const {
  QString main, sig;
  GetAv4LineName(true, false, main);
  GetAv4LineName(false, false, sig);
  S = main + QLatin1Char(' ') + sig;
}

// A kind outside 0 to 2 gives an empty text.
void TChartA::GetSmoothName(int AKind, QString& S) {
  static const char* const names[] = {"(SMA)", "(EMA)", "(RMA)"};
  S = AKind >= 0 && AKind <= 2 ? QString::fromLatin1(names[AKind]) : QString();
}

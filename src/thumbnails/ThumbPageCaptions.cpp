/*
 * Answers what caption and what hint belong to an editor, given its control name. Most texts stand
 * in a fixed array, while the numbered families are generated in loops, and BuildCaptions merges
 * both into one hash. CaptionTable builds that hash at the first lookup and keeps it for the rest
 * of the run, so CtlCaption and CtlHint read the same unchanging data. A control name missing from
 * the hash gives a null string instead of an error, so a misspelt name shows up only as an absent
 * text.
 */
#include "thumbnails/ThumbPageCaptions.h"

#include <QHash>
#include <utility>

namespace ThumbIndex {

namespace {

// Plain pointers to literals let the whole array be constexpr; the QString copies are made once,
// in BuildCaptions.
struct TThumbCaptionRow {
  // The lookup key, matched exactly and with case. It is read as Latin-1, so it must stay plain
  // ASCII, and it must be unique because a later insert replaces an earlier one.
  const char* Control;
  // Read as UTF-8, so the literals must be compiled as UTF-8 for the Japanese text to come out
  // right.
  const char* Caption;
  const char* Hint;  // nullptr: none
};

constexpr const char* LagHint = "遅行足数を入力する。[－足数]で先行線を表示します";
// The sign convention agrees with ThumbClampTrendIndex, where a negative number counts from the
// end and 0 is passed through.
constexpr const char* DepthHint =
    "日柄の起点：-n 右側からn番目の高値・安値、0 チャート全範囲、n 左側からn番目の高値・安値";
// Shared by the name editors of all generated Fibonacci levels. ThumbFiboLevels behaves the same
// way, skipping a level whose FiboS text is empty.
constexpr const char* FiboTextHint = "フィボのタイトル、空白で線を表示しない";

// Page by page, in the order of the page rows.
// clang-format off
constexpr TThumbCaptionRow ThumbCaptionRows[] = {
    // ---- page 1: Ichimoku
    {"Ichi1E", "転換線 期間", nullptr}, {"Ichi2E", "基準線 期間", nullptr}, {"Ichi3E", "先行 足数", nullptr},
    {"Ichi4E", "先行スパン２ 期間", nullptr}, {"IchiC3E", "遅行 足数", LagHint},
    // ---- pages 2..4: moving averages 1..3
    {"Ave1E", "期間", nullptr}, {"ThAv1kE", "乖離率 下限", nullptr}, {"ThAv1uE", "乖離率 上限", nullptr},
    {"cmbAv1", "平均の種類", nullptr},
    {"Ave2E", "期間", nullptr}, {"ThAv2kE", "乖離率 下限", nullptr}, {"ThAv2uE", "乖離率 上限", nullptr},
    {"cmbAv2", "平均の種類", nullptr},
    {"Ave3E", "期間", nullptr}, {"ThAv3kE", "乖離率 下限", nullptr}, {"ThAv3uE", "乖離率 上限", nullptr},
    {"cmbAv3", "平均の種類", nullptr},
    // ---- pages 6..8: moving averages A..C
    {"AveAE", "期間", nullptr}, {"cmbAveAD1", "平均の種類", nullptr},
    {"AveBE", "期間", nullptr}, {"cmbAveBD1", "平均の種類", nullptr},
    {"AveCE", "期間", nullptr}, {"cmbAveCD1", "平均の種類", nullptr},
    // ---- page 9: GMMA
    {"Gmma00E", "短期１", nullptr}, {"Gmma01E", "短期２", nullptr}, {"Gmma02E", "短期３", nullptr},
    {"Gmma03E", "短期４", nullptr}, {"Gmma04E", "短期５", nullptr}, {"Gmma05E", "短期６", nullptr},
    {"Gmma10E", "長期１", nullptr}, {"Gmma11E", "長期２", nullptr}, {"Gmma12E", "長期３", nullptr},
    {"Gmma13E", "長期４", nullptr}, {"Gmma14E", "長期５", nullptr}, {"Gmma15E", "長期６", nullptr},
    {"cmbGmmaD2", "平均の種類", nullptr},
    // ---- page 10: EMA, DEMA, TEMA
    {"Ave4E", "期間", nullptr}, {"Ave4SgE", "Ｎシグナル 倍率", nullptr}, {"Ave4SE", "シグナル 期間", nullptr},
    {"cmbAve4D", "平均の種類", nullptr}, {"cmbAve4D1", "シグナルの種類", nullptr},
    // ---- page 11: KAMA
    {"Kama1E", "基準期間", nullptr}, {"KamaFsE", "短期", nullptr}, {"KamaSlE", "長期", nullptr},
    // ---- page 12: trend analysis
    {"Trend1E", "分割 期間", nullptr},
    // ---- page 13: ATR bands
    {"Atr1E", "バンド 期間", nullptr}, {"Atr2E", "ＡＴＲ 期間", nullptr}, {"ThAtKkE", "下限 ＡＴＲ倍率", nullptr},
    {"ThAtKuE", "上限 ＡＴＲ倍率", nullptr}, {"cmbAtrD1", "バンドの平均", nullptr}, {"cmbAtrD2", "ＡＴＲの平均", nullptr},
    {"cmbAtrD", "下部の表示", nullptr},
    // ---- page 14: volatility stop
    {"Vvs1E", "期間", nullptr}, {"Vvs2E", "ＡＴＲ 期間", nullptr}, {"SimVvskE", "売持ち ＡＴＲ倍率", nullptr},
    {"SimVvsuE", "買持ち ＡＴＲ倍率", nullptr},
    // ---- page 15: parabolic SAR
    {"Para1uE", "売り 加速初期値", nullptr}, {"Para2uE", "売り 加速最大値", nullptr},
    {"Para1kE", "買い 加速初期値", nullptr}, {"Para2kE", "買い 加速最大値", nullptr},
    // ---- page 16: high-low bands
    {"HLBnd1E", "Ｈバンド 期間", nullptr}, {"HLBnd3E", "Ｌバンド 期間", nullptr}, {"cmbHLBndD", "バンドの基準", nullptr},
    // ---- page 17: NR triangle
    {"NRng1E", "探す期間", "ＮＲを探す期間：銘柄ツリーには最大値として表示します"},
    // ---- pages 18, 19: linear regression trends
    {"SenkA1E", "期間", nullptr}, {"SenkB1E", "期間", nullptr},
    // ---- page 20: Bollinger bands
    {"BoriA1E", "期間", nullptr}, {"cmbBoriAD", "価格", nullptr}, {"cmbBoriAM", "平均の種類", nullptr},
    // ---- page 21: chaos alligator
    {"AveK1SE", "唇 ずらす足数", nullptr}, {"AveK2SE", "歯 ずらす足数", nullptr}, {"AveK3SE", "アゴ ずらす足数", nullptr},
    {"AveK1E", "唇 期間", nullptr}, {"AveK2E", "歯 期間", nullptr}, {"AveK3E", "アゴ 期間", nullptr},
    // ---- page 22: MACD
    {"Macd3E", "シグナル", nullptr}, {"Macd1E", "短期", nullptr}, {"Macd2E", "長期", nullptr},
    // ---- page 23: STC
    {"StcSh1E", "短期１", nullptr}, {"StcLn1E", "長期１", nullptr}, {"StcTc1E", "サイクル１", nullptr},
    {"StcSh2E", "短期２", nullptr}, {"StcLn2E", "長期２", nullptr}, {"StcTc2E", "サイクル２", nullptr},
    {"cmbStcD1", "価格１", nullptr}, {"cmbStcD2", "価格２", nullptr},
    // ---- pages 24, 25: DMI
    {"Dmi10E", "ＤＩ 期間", nullptr}, {"Dmi11E", "ＡＤＸ 期間", nullptr}, {"cmbDmiD1", "ＤＩの平均", nullptr},
    {"cmbDmiD2", "ＡＤＸの平均", nullptr},
    {"Dmi21E", "ＡＤＸ 期間", nullptr}, {"Dmi22E", "ＡＤＸＲ 期間", nullptr}, {"cmbDmi2D1", "ＡＤＸの平均", nullptr},
    {"cmbDmi2D2", "ＡＤＸＲの平均", nullptr},
    // ---- page 26: vector
    {"Vec1E", "ベクトル 期間", nullptr}, {"Vec2E", "平均 期間", nullptr},
    // ---- page 27: arms box
    {"cmbArmD", "足の形", nullptr}, {"cmbArmD1", "ローソクの幅", nullptr},
    // ---- page 28: averaged candles
    {"CanAvSE", "足組数", "マルチタイムの足組数を入力：何本の足を１組にまとめて表示するか"},
    {"cmbCanAvC", "計算方法", nullptr},
    // ---- pages 29..32: new prices, Renko, Kagi, point and figure
    {"Sinne1E", "本数", nullptr}, {"Renko1E", "分割数", nullptr}, {"Kagi1E", "転換率(％)", nullptr},
    {"PandF1E", "転換の枠数", nullptr}, {"PandF2E", "分割数", nullptr},
    // ---- page 33: inverse watch curve
    {"AnWt2E", "期間２", nullptr}, {"AnWt1E", "期間１", nullptr},
    // ---- pages 34..39: psychological line, RSI, RSI OMA, VLDMI, QQE, RCI
    {"Psy1E", "期間", nullptr},
    {"Rsi2E", "長期", nullptr}, {"Rsi1E", "短期", nullptr}, {"cmbRsiD0", "計算方法", nullptr},
    {"RsiMaE", "ＲＳＩ 期間", nullptr}, {"RsiMa1E", "平均 期間", nullptr}, {"cmbRsMaD1", "平均の種類", nullptr},
    {"cmbRsMaD0", "ＲＳＩの計算方法", nullptr},
    {"VDmiA1E", "期間１", nullptr}, {"VDmiA2E", "期間２", nullptr}, {"VDmiA3E", "期間３", nullptr},
    {"QQERs1E", "ＲＳＩ 期間", nullptr}, {"QQECstE", "乗数", nullptr}, {"QQEMa1E", "平滑 期間", nullptr},
    {"Rci1E", "短期", nullptr}, {"Rci2E", "長期", nullptr}, {"Rci3E", "参考 期間", nullptr},
    // ---- pages 40..44: stochastics, Doda stochastics, %R, candle power, UO
    {"Sto1E", "％Ｋ 期間", nullptr}, {"Sto2E", "％Ｄ 期間", nullptr}, {"Sto3E", "Slow％Ｄ 期間", nullptr},
    {"DSto1E", "期間１", nullptr}, {"DSto2E", "期間２", nullptr}, {"DSto5E", "シグナル", nullptr},
    {"RR1E", "期間", nullptr},
    {"Cc1E", "期間１", nullptr}, {"Cc2E", "期間２", nullptr}, {"cmbCc1A", "平均の種類１", nullptr},
    {"cmbCc2A", "平均の種類２", nullptr},
    {"UUo1E", "期間", nullptr},
    // ---- pages 45..52: WAD, Elder, S-ROC, Coppock, OBV, volume ratio, Force, A/D
    {"Wad1E", "短期", nullptr}, {"Wad2E", "長期", nullptr}, {"Eld1E", "期間", nullptr},
    {"SRoc1E", "ＥＭＡ 期間", nullptr}, {"SRoc2E", "ＲＯＣ 期間", nullptr},
    {"Cop1E", "ＲＯＣ 期間", nullptr}, {"Cop2E", "加重平均 期間", nullptr},
    {"Obv3E", "長期", nullptr}, {"Obv2E", "短期", nullptr},
    {"Vol1E", "レシオ 期間", nullptr}, {"Vol2E", "参考 期間", nullptr},
    {"For1E", "短期", nullptr}, {"For2E", "長期", nullptr}, {"cmbForD1", "平均の種類", nullptr},
    {"VoAd1E", "短期", nullptr}, {"VoAd2E", "長期", nullptr},
    // ---- pages 53, 54: volume, price-band volume
    {"cmbDekiD", "バーの色", nullptr}, {"KaDk1E", "価格帯の数", nullptr}, {"cmbKaDkD", "バーの色", nullptr},
    // ---- page 57: comparison chart
    {"cmbExCdD1", "位置合わせ", nullptr},
    // ---- page 60: date counts
    {"HgASE", "日柄Ａの名前", nullptr}, {"HgBSE", "日柄Ｂの名前", nullptr}, {"HgDpE", "起点の高安値", DepthHint},
};
// clang-format on

struct TThumbCaption {
  // A null Hint means the editor has none; the generated entries pass QString() for it.
  QString Caption, Hint;
};

// The numbered families: the Fibonacci levels and texts, the Gann angles
// and texts, and the day counts.
QHash<QString, TThumbCaption> BuildCaptions() {
  QHash<QString, TThumbCaption> h;
  // The null test on Hint keeps "no hint" a null string. Rows go in first, so a generated name
  // equal to a row's name would replace that row.
  for (const TThumbCaptionRow& r : ThumbCaptionRows)
    h.insert(QString::fromLatin1(r.Control),
             {QString::fromUtf8(r.Caption), r.Hint ? QString::fromUtf8(r.Hint) : QString()});
  // Each digit stands at the index of its own value and takes one QChar, which is what lets wide
  // index the string directly.
  const QString digits = QStringLiteral("０１２３４５６７８９");
  // Writes a number in full-width characters to match the other captions: 10 becomes "１０" and -3
  // becomes "－３". It is for captions only; control names keep ASCII digits.
  auto wide = [&digits](int i) {
    QString s;
    // The minus must be caught before the digit lookup, because digitValue() gives -1 for it and
    // that is no valid index.
    for (const QChar c : QString::number(i)) s += c == u'-' ? QChar(u'－') : digits[c.digitValue()];
    return s;
  };
  // The range is the same -3 to 11 that ThumbFiboLevels walks; widening one without the other
  // would leave levels without captions or captions without levels.
  for (int i = -3; i <= 11; ++i) {
    // Negative levels are spelt with an underscore in control names, so -3 gives "_3" and the
    // editor "sFibo_3E", while 3 gives "sFibo3E".
    const QString level = i < 0 ? QStringLiteral("_%1").arg(-i) : QString::number(i);
    // The key uses level and the caption uses wide(i): for -2 the editor "sFibo_2E" reads
    // "線－２の名前".
    h.insert(QStringLiteral("sFibo%1E").arg(level),
             {QStringLiteral("線%1の名前").arg(wide(i)), QString::fromUtf8(FiboTextHint)});
    // The ratio editor differs from the name editor only by the missing "s", and it carries no
    // hint.
    h.insert(QStringLiteral("Fibo%1E").arg(level), {QStringLiteral("線%1の比率").arg(wide(i)), QString()});
  }
  // Gann numbering starts at 1 in both the control name and the caption, so no shift is needed
  // here.
  for (int i = 1; i <= 9; ++i) {
    h.insert(QStringLiteral("GannS%1E").arg(i), {QStringLiteral("直線%1の名前").arg(wide(i)), QString()});
    h.insert(QStringLiteral("Gann%1E").arg(i), {QStringLiteral("直線%1の角度").arg(wide(i)), QString()});
  }
  // Control names count from 0 but captions from 1: "HgA0E" reads "日柄Ａ 日数１" and "HgA9E" reads "日柄Ａ
  // 日数１０".
  for (int i = 0; i <= 9; ++i) {
    h.insert(QStringLiteral("HgA%1E").arg(i), {QStringLiteral("日柄Ａ 日数%1").arg(wide(i + 1)), QString()});
    h.insert(QStringLiteral("HgB%1E").arg(i), {QStringLiteral("日柄Ｂ 日数%1").arg(wide(i + 1)), QString()});
  }
  return h;
}

const QHash<QString, TThumbCaption>& CaptionTable() {
  // A local static is built on the first call, and C++ guarantees that this happens once even if
  // threads race for it. It also avoids depending on the initialisation order of other globals.
  static const QHash<QString, TThumbCaption> table = BuildCaptions();
  return table;
}

}  // namespace

QString CtlCaption(const QString& control) {
  // constFind never adds an entry. Calling CaptionTable() again for the end test is sound because
  // each call returns the same object, so both iterators belong to one hash.
  const auto it = CaptionTable().constFind(control);
  return it == CaptionTable().constEnd() ? QString() : it->Caption;
}

QString CtlHint(const QString& control) {
  const auto it = CaptionTable().constFind(control);
  // The end test comes first, since the iterator may not be dereferenced when the name is unknown.
  // An unknown control and a control without a hint give the same null result, so callers can't
  // tell them apart here.
  return it == CaptionTable().constEnd() || it->Hint.isEmpty() ? QString() : it->Hint;
}

}  // namespace ThumbIndex

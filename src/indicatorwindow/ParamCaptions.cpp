#include "indicatorwindow/ParamCaptions.h"

#include <QHash>

namespace {

struct TParamCaptionRow {
  const char* Control;
  const char* Caption;
};

// Page by page, in the order of the binding rows. Where several edits of a
// page share a kind they are numbered as the chart's legend numbers them.
// The buy side of a signal threshold is "買い", the sell side "売り".
// clang-format off
constexpr TParamCaptionRow CaptionRows[] = {
    // ---- the panel's strip (its other options carry their own captions)
    {"SimGankinE", "元金"}, {"SpSlipE", "手数料"},
    // ---- page 1: trend divergence
    {"cmbDiverD", "比較する位置"},
    // ---- page 3: seasonal zones
    {"cmbDvr3K", "買いの季節"}, {"cmbDvr3U", "売りの季節"}, {"Dvr3SfE", "季節のずらし"},
    // ---- page 4: date counts
    {"HgASE", "日柄Ａの名前"}, {"HgBSE", "日柄Ｂの名前"}, {"HgDpE", "起点の高安値"},
    // ---- page 5: moon age
    {"MoonKE", "買いの月齢"}, {"MoonUE", "売りの月齢"},
    // ---- page 8: Ichimoku A
    {"Ichi1E", "転換線 期間"}, {"Ichi2E", "基準線 期間"}, {"Ichi3E", "先行 足数"}, {"Ichi4E", "先行スパン２ 期間"},
    {"cmbIchiD", "表示"},
    {"IchiC1E", "遅行１ 足数"}, {"IchiC2E", "遅行２ 足数"}, {"IchiC3E", "遅行３ 足数"}, {"IchiC4E", "遅行４ 足数"},
    {"IchiC5E", "遅行５ 足数"},
    {"chkIchiD1", "遅行１を表示"}, {"chkIchiD2", "遅行２を表示"}, {"chkIchiD3", "遅行３を表示"},
    {"chkIchiD4", "遅行４を表示"}, {"chkIchiD5", "遅行５を表示"},
    // ---- page 9: Ichimoku B
    {"Ichi21E", "転換線 期間"}, {"Ichi22E", "基準線 期間"}, {"Ichi23E", "先行 足数"}, {"Ichi24E", "先行スパン２ 期間"},
    {"Ichi25E", "遅行 足数"},
    // ---- page 13: golden and dead crosses (the two check boxes take the rule texts)
    {"chkAvAkUp", "クロスが平均線３より上にある"}, {"chkAvAkDn", "クロスが平均線３より下にある"},
    {"cmbAvAk", "買いのクロス"}, {"cmbAvAu", "売りのクロス"},
    // ---- page 14: perfect order
    {"AveZPkE", "買いの並び"}, {"AveZPuE", "売りの並び"},
    {"AveZ1E", "期間１"}, {"AveZ2E", "期間２"}, {"AveZ3E", "期間３"},
    {"cmbAveZ1D", "価格１"}, {"cmbAveZ2D", "価格２"}, {"cmbAveZ3D", "価格３"},
    {"cmbAveZ1G", "平均の種類１"}, {"cmbAveZ2G", "平均の種類２"}, {"cmbAveZ3G", "平均の種類３"},
    // ---- page 18: Hull
    {"Hama10E", "ＨＭＡ 期間"}, {"Hama11E", "傾き 足数"}, {"Hama12E", "平滑 期間"}, {"Hama22E", "トレンド 期間"},
    {"cmbHamaD", "価格"}, {"expHma1GJ", "傾きの判定"}, {"expHma2GJ", "トレンドの判定"},
    {"SimHm1kE", "傾き 買い"}, {"SimHm1uE", "傾き 売り"}, {"SimHm2kE", "トレンド 買い"}, {"SimHm2uE", "トレンド 売り"},
    // ---- page 19: ALMA
    {"Alma1E", "期間"}, {"AlmaSgE", "シグマ"}, {"AlmaSmE", "オフセット"}, {"cmbAlmaD", "価格"},
    // ---- page 20: KAMA
    {"Kama1E", "基準期間"}, {"KamaFsE", "短期"}, {"KamaSlE", "長期"},
    {"expKmSGJ", "傾きの判定"}, {"expKmaGJ", "乖離率の判定"},
    {"SimKm1kE", "傾き 買い"}, {"SimKm2kE", "乖離率 買い"}, {"SimKm1uE", "傾き 売り"}, {"SimKm2uE", "乖離率 売り"},
    // ---- page 21: EMA, DEMA, TEMA
    {"Ave4E", "期間"}, {"Ave4SE", "シグナル 期間"}, {"Ave4SgE", "Ｎシグナル 倍率"},
    {"cmbAve4D", "平均の種類"}, {"cmbAve4D1", "シグナルの種類"},
    // ---- page 22: long/short deviation N signal
    {"Ave5FsE", "短期"}, {"Ave5SlE", "長期"}, {"Ave5SgE", "Ｎシグナル 倍率"}, {"expAve5Sn", "正負の判定"},
    // ---- page 23: GMMA
    {"cmbGmmaD1", "価格"}, {"cmbGmmaD2", "平均の種類"},
    // ---- page 24: trend analysis
    {"Trend1E", "分割 期間"},
    // ---- page 26: ATR bands
    {"Atr1E", "バンド 期間"}, {"Atr2E", "ＡＴＲ 期間"}, {"expAtrGJ", "売買の判定"},
    {"cmbAtrD1", "バンドの平均"}, {"cmbAtrD2", "ＡＴＲの平均"}, {"cmbAtrD", "下部の表示"},
    {"SimAtrKkE", "買い ＡＴＲ倍率"}, {"SimAtrKuE", "売り ＡＴＲ倍率"},
    // ---- page 27: volatility stop
    {"Vvs1E", "期間"}, {"Vvs2E", "ＡＴＲ 期間"}, {"SimVvskE", "売持ち ＡＴＲ倍率"}, {"SimVvsuE", "買持ち ＡＴＲ倍率"},
    // ---- page 28: parabolic SAR
    {"Para1uE", "売り 加速初期値"}, {"Para1kE", "買い 加速初期値"},
    {"Para2uE", "売り 加速最大値"}, {"Para2kE", "買い 加速最大値"},
    // ---- page 30: high-low bands
    {"HLBnd1E", "Ｈバンド 期間１"}, {"HLBnd2E", "Ｈバンド 期間２"}, {"HLBnd3E", "Ｌバンド 期間１"},
    {"HLBnd4E", "Ｌバンド 期間２"}, {"cmbHLBndD", "バンドの基準"}, {"expHLBndG", "売買の判定"},
    // ---- page 31: pivots
    {"cmbPivoK1", "買いの線"}, {"cmbPivoU1", "売りの線"}, {"Pivo0E", "期間"}, {"expPivoGJ", "売買の判定"},
    {"cmbPivoD2", "ピボットの基準"},
    // ---- page 32: Fibonacci pivots
    {"FbPv0E", "期間"}, {"cmbFbPvK1", "買いの線"}, {"cmbFbPvU1", "売りの線"}, {"expFbPvGJ", "売買の判定"},
    // ---- page 33: NR triangle
    {"NRng1E", "探す期間"}, {"SimNr1kE", "買い 上側％"}, {"SimNr1uE", "売り 下側％"},
    // ---- pages 34, 35: linear regression trends
    {"SenkA1E", "期間"}, {"SenkArE", "分割数"}, {"SenkAsE", "ずらす足数"}, {"expSeAGJ", "売買の判定"},
    {"SimSeAkE", "買い σ"}, {"SimSeAuE", "売り σ"},
    {"expSeBGJ", "売買の判定"}, {"SenkB1E", "期間"}, {"SenkBrE", "ずらす足数"}, {"SenkBsE", "分割数"},
    {"SimSeBkE", "買い σ"}, {"SimSeBuE", "売り σ"},
    // ---- pages 36, 37: Bollinger bands 1 and 2
    {"BoriA1E", "期間"}, {"cmbBoriAD", "価格"}, {"cmbBoriAM", "平均の種類"}, {"cmbBoriAW", "下部の幅"},
    {"expBoAGJ", "売買の判定"}, {"SimBo1kE", "買い σ"}, {"SimBo1uE", "売り σ"},
    {"BoriB1E", "期間"}, {"cmbBoriBD", "価格"}, {"cmbBoriBM", "平均の種類"}, {"cmbBoriBW", "下部の幅"},
    {"expBoBGJ", "売買の判定"}, {"SimBoB1kE", "買い σ"}, {"SimBoB1uE", "売り σ"},
    // ---- page 38: Bollinger bands over four periods
    {"Bo4AvAE", "平均の種類Ａ"}, {"Bo4KiAE", "期間Ａ"}, {"Bo4SiAE", "σ倍率Ａ"}, {"Bo4AlAE", "透明度Ａ"},
    {"Bo4AvBE", "平均の種類Ｂ"}, {"Bo4KiBE", "期間Ｂ"}, {"Bo4SiBE", "σ倍率Ｂ"}, {"Bo4AlBE", "透明度Ｂ"},
    {"Bo4AvCE", "平均の種類Ｃ"}, {"Bo4KiCE", "期間Ｃ"}, {"Bo4SiCE", "σ倍率Ｃ"}, {"Bo4AlCE", "透明度Ｃ"},
    {"Bo4AvDE", "平均の種類Ｄ"}, {"Bo4KiDE", "期間Ｄ"}, {"Bo4SiDE", "σ倍率Ｄ"}, {"Bo4AlDE", "透明度Ｄ"},
    // ---- page 39: Keltner channel
    {"KeltE", "期間"}, {"KltAtrE", "ＡＴＲ 倍率"}, {"KltBoE", "σ 倍率"}, {"cmbKltBoD", "下部の表示"},
    // ---- page 40: dip and rally
    {"DPSonKE", "買い 損切幅"}, {"DPSonUE", "売り 損切幅"}, {"SimDR1kE", "買い 本数"}, {"SimDR1uE", "売り 本数"},
    // ---- page 41: fractals
    {"FrcBeE", "前の足数"}, {"FrcAfE", "後の足数"}, {"cmbFrcD1", "比較の方法"}, {"cmbFrcD2", "ドテンの条件"},
    {"FrcHiME", "高値から 値幅"}, {"FrcLoPE", "安値から 値幅"},
    // ---- page 42: scalping bars
    {"ScalpE", "足数"},
    // ---- page 43: chaos alligator
    {"AveK1E", "唇 期間"}, {"AveK2E", "歯 期間"}, {"AveK3E", "アゴ 期間"},
    {"AveK1SE", "唇 ずらす足数"}, {"AveK2SE", "歯 ずらす足数"}, {"AveK3SE", "アゴ ずらす足数"},
    {"cmbAveKD", "価格"}, {"cmbAveKD1", "平均の種類"},

    // ---- page 44: MACD 1
    {"cmbMacdD", "表示"}, {"cmbMacdD1", "平均の種類"}, {"cmbMacdD2", "バーの色"},
    {"Macd1E", "短期"}, {"Macd2E", "長期"}, {"Macd3E", "シグナル"}, {"expMacdSg", "正負の判定"},
    // ---- page 45: MACD 2
    {"cmbMacBD", "表示"}, {"cmbMacBD1", "平均の種類"}, {"cmbMacBD2", "バーの色"},
    {"MacB1E", "短期"}, {"MacB2E", "長期"}, {"MacB3E", "シグナル"},
    // ---- page 46: STC
    {"cmbStcD1", "価格１"}, {"cmbStcD2", "価格２"},
    {"StcSh1E", "短期１"}, {"StcTc1E", "サイクル１"}, {"StcLn1E", "長期１"},
    {"StcSh2E", "短期２"}, {"StcTc2E", "サイクル２"}, {"StcLn2E", "長期２"},
    {"expStc1GJ", "売買の判定"}, {"expStc2GJ", "クロスの判定"},
    {"SimStc1kE", "買い１"}, {"SimStc1uE", "売り１"}, {"SimStc2kE", "買い２"}, {"SimStc2uE", "売り２"},
    // ---- page 47: DMI
    {"cmbDmiD0", "売買の型"}, {"cmbDmiD1", "ＤＩの平均"}, {"cmbDmiD2", "ＡＤＸの平均"}, {"cmbDmiD3", "バーの色"},
    {"Dmi10E", "ＤＩ 期間"}, {"Dmi11E", "ＡＤＸ 期間"},
    // ---- page 48: DMI 2
    {"cmbDmi2D1", "ＡＤＸの平均"}, {"cmbDmi2D2", "ＡＤＸＲの平均"}, {"Dmi21E", "ＡＤＸ 期間"}, {"Dmi22E", "ＡＤＸＲ 期間"},
    // ---- page 49: vector
    {"Vec1E", "ベクトル 期間"}, {"Vec2E", "平均 期間"}, {"expVec1GJ", "クロスの判定"},
    {"SimVc1kE", "買い"}, {"SimVc1uE", "売り"},
    // ---- page 50: momentum moving average
    {"cmbMoMaD", "価格"}, {"MoMa0E", "期間１"}, {"MoMa1E", "期間２"}, {"MoMa2E", "期間３"}, {"expMomGJ", "売買の判定"},
    {"SimMo1kE", "買い"}, {"SimMo1uE", "売り"},
    // ---- page 51: Aroon
    {"cmbArnD", "表示"}, {"Arn1E", "期間"},

    // ---- page 52: arms box
    {"cmbArmD", "足の形"}, {"cmbArmD1", "ローソクの幅"},
    // ---- page 53: averaged candles
    {"cmbCanAvC", "計算方法"}, {"cmbCanAD1", "オシレータの表示"}, {"CanAvSE", "足組数"},
    {"SimCa2kE", "買い"}, {"SimCa2uE", "売り"},
    // ---- page 54: new-price bars
    {"Sinne1E", "本数"}, {"cmbSinneD", "比較する価格"},
    // ---- pages 55..57: Renko, Kagi, point and figure
    {"Renko1E", "分割数"}, {"RenkoWE", "１足の高さ"},
    {"Kagi1E", "転換率(％)"}, {"KagiWE", "転換値幅"},
    {"PandF1E", "転換の枠数"}, {"PandF2E", "分割数"}, {"PandFWE", "１枠の高さ"},
    // ---- page 58: inverse watch curve
    {"AnWt1E", "期間１"}, {"AnWt2E", "期間２"}, {"AnWt3E", "期間３"}, {"AnWtPkE", "買いの位置"}, {"AnWtPuE", "売りの位置"},
    {"SimAWt1kE", "買い"}, {"SimAWt1uE", "売り"},
    // ---- page 59: yin-yang bars
    {"cmbInYoD", "平均の種類"}, {"InYo1E", "期間１"}, {"InYo2E", "期間２"}, {"InYo3E", "期間３"}, {"InYo4E", "期間４"},
    // ---- page 60: stacked yin-yang bars
    {"cmbKInYoD", "平均の種類"}, {"KInYo1E", "期間１"}, {"KInYo2E", "期間２"}, {"KInYo3E", "期間３"},
    {"KInYo4E", "期間４"}, {"KInYo5E", "期間５"},
    // ---- page 61: variable aggregated bars
    {"SgVa1E", "期間"}, {"SgVa2E", "変動率"},
    // ---- page 62: parent-chart bars
    {"PtCan1E", "親足の本数"}, {"PtCan2E", "補助線の対象"}, {"cmbPtCan3", "セッション"}, {"PtCan4E", "補助線の本数"},
    {"cmbPtCanD", "補助線"}, {"cmbPtCanO", "親足の株価・出来高"}, {"cmbPtCanW", "親足の表示"}, {"cmbPtPvD1", "ピボットの基準"},
    // ---- page 63: VWAP of the parent bar
    {"Vwap1E", "期間１"}, {"Vwap2E", "期間２"}, {"cmbVwapD1", "価格"}, {"cmbVwapD2", "乖離の基準"},
    {"expVwp1GJ", "傾きの判定"}, {"expVwp2GJ", "乖離率の判定１"}, {"expVwp3GJ", "乖離率の判定２"},
    {"SimVwp1kE", "傾き 買い"}, {"SimVwp1uE", "傾き 売り"}, {"SimVwp2kE", "乖離率 買い１"}, {"SimVwp3kE", "乖離率 買い２"},
    {"SimVwp2uE", "乖離率 売り１"}, {"SimVwp3uE", "乖離率 売り２"},
    // ---- page 64: generation bars
    {"Sedai2E", "週足の本数"}, {"Sedai3E", "月足の本数"}, {"Sedai4E", "年足の本数"},

    // ---- page 66: psychological line
    {"Psy1E", "期間"}, {"SimPs1kE", "買い"}, {"SimPs1uE", "売り"},
    // ---- page 67: RSI
    {"Rsi1E", "短期"}, {"Rsi2E", "長期"}, {"cmbRsiD0", "計算方法"}, {"expRsi1GJ", "売買の判定"}, {"expRsi2GJ", "クロスの判定"},
    {"SimRs1kE", "買い１"}, {"SimRs2KE", "買い２"}, {"SimRs1UE", "売り１"}, {"SimRs2UE", "売り２"},
    // ---- page 68: RSI Bollinger
    {"RsiB1E", "ＲＳＩ 期間"}, {"RsiB2E", "バンド 期間"}, {"cmbRsiBD", "ＲＳＩの計算方法"}, {"cmbRsiBM", "平均の種類"},
    {"expRsiBGJ", "売買の判定"}, {"SimRsBkE", "買い σ"}, {"SimRsBuE", "売り σ"},
    // ---- page 69: RSI OMA
    {"RsiMaE", "ＲＳＩ 期間"}, {"RsiMa1E", "平均 期間"}, {"cmbRsMaD0", "ＲＳＩの計算方法"}, {"cmbRsMaD1", "平均の種類"},
    {"expRSMaGJ", "クロスの判定"}, {"SimRsMkE", "買い"}, {"SimRsMuE", "売り"},
    // ---- page 70: stochastic RSI
    {"SRsi1E", "ＲＳＩ 期間１"}, {"SRsi1KE", "ストキャス 期間１"}, {"SRsi2E", "ＲＳＩ 期間２"}, {"SRsi2kE", "ストキャス 期間２"},
    {"cmbSRsiD0", "ＲＳＩの計算方法"}, {"expSRs1GJ", "売買の判定"}, {"expSRs2GJ", "クロスの判定"},
    {"SimSRs1kE", "買い１"}, {"SimSRs2kE", "買い２"}, {"SimSRs1uE", "売り１"}, {"SimSRs2uE", "売り２"},
    // ---- page 71: VLDMI
    {"VDmiA1E", "期間１"}, {"VDmiA2E", "期間２"}, {"VDmiA3E", "期間３"}, {"VDmiA4E", "平均 期間"},
    {"expVd1GJ", "売買の判定"}, {"expVd2GJ", "クロスの判定"},
    {"SimVd1kE", "買い１"}, {"SimVd2kE", "買い２"}, {"SimVd1uE", "売り１"}, {"SimVd2uE", "売り２"},
    // ---- page 72: QQE
    {"QQERs1E", "ＲＳＩ 期間"}, {"QQEMa1E", "平滑 期間"}, {"QQECstE", "乗数"}, {"expQQEGJ", "クロスの判定"},
    {"SimQQ1kE", "買い"}, {"SimQQ1uE", "売り"},
    // ---- page 73: RCI
    {"Rci1E", "短期"}, {"Rci2E", "長期"}, {"Rci3E", "参考 期間"}, {"expRci1GJ", "売買の判定"}, {"expRci2GJ", "クロスの判定"},
    {"SimRc1KE", "買い１"}, {"SimRc2KE", "買い２"}, {"SimRc1UE", "売り１"}, {"SimRc2UE", "売り２"},
    // ---- page 74: stochastics and slow stochastics
    {"Sto1E", "％Ｋ 期間"}, {"Sto2E", "％Ｄ 期間"}, {"Sto3E", "Slow％Ｄ 期間"},
    {"expSto1GJ", "％Ｋのクロス判定"}, {"expSto2GJ", "％Ｄのクロス判定"},
    {"SimSt1KE", "買い１"}, {"SimSt2KE", "買い２"}, {"SimSt1UE", "売り１"}, {"SimSt2UE", "売り２"},
    // ---- page 75: Doda stochastics
    {"DSto1E", "期間１"}, {"DSto2E", "期間２"}, {"DSto5E", "シグナル"}, {"SimDSt1kE", "買い"}, {"SimDSt1uE", "売り"},
    // ---- page 76: %R
    {"Rr1E", "短期"}, {"Rr2E", "長期"}, {"expRr1GJ", "売買の判定"}, {"expRr2GJ", "クロスの判定"},
    {"SimRr1kE", "買い１"}, {"SimRr2kE", "買い２"}, {"SimRr1uE", "売り１"}, {"SimRr2uE", "売り２"},
    // ---- page 77: candle power
    {"cmbCc1A", "平均の種類１"}, {"cmbCc2A", "平均の種類２"}, {"Cc1E", "期間１"}, {"Cc2E", "期間２"},
    {"SimCc1kE", "買い１"}, {"SimCc2kE", "買い２"}, {"SimCc1uE", "売り１"}, {"SimCc2uE", "売り２"},
    // ---- page 78: ultimate oscillator
    {"UUo1E", "短期"}, {"UUo2E", "長期"}, {"expUo1GJ", "売買の判定"}, {"expUo2GJ", "クロスの判定"},
    {"SimUo1kE", "買い１"}, {"SimUo2kE", "買い２"}, {"SimUo1uE", "売り１"}, {"SimUo2uE", "売り２"},
    // ---- page 79: WAD
    {"Wad1E", "短期"}, {"Wad2E", "長期"},
    // ---- page 80: Elder bull and bear power
    {"cmbEldD", "表示"}, {"cmbEldD1", "バーの色"}, {"Eld1E", "期間"},
    // ---- page 81: S-ROC
    {"SRoc1E", "ＥＭＡ 期間"}, {"SRoc2E", "ＲＯＣ 期間"}, {"SRoc3E", "長期ＥＭＡ 期間"}, {"SRoc4E", "長期ＲＯＣ 期間"},
    {"cmbSRocD", "計算方法"}, {"expSR1GJ", "売買の判定"}, {"expSR2GJ", "クロスの判定"},
    {"SimSR1kE", "買い１"}, {"SimSR2kE", "買い２"}, {"SimSR1uE", "売り１"}, {"SimSR2uE", "売り２"},
    // ---- page 82: CCI
    {"Cci1E", "期間"}, {"Cci2E", "平均 期間"}, {"expCci1GJ", "売買の判定"}, {"expCci2GJ", "クロスの判定"},
    {"SimCi1kE", "買い１"}, {"SimCi2kE", "買い２"}, {"SimCi1uE", "売り１"}, {"SimCi2uE", "売り２"},
    // ---- page 83: Coppock
    {"Cop1E", "ＲＯＣ 期間"}, {"Cop2E", "加重平均 期間"}, {"Cop3E", "平均 期間"},
    {"expCop1GJ", "売買の判定"}, {"expCop2GJ", "クロスの判定"},
    {"SimCo1kE", "買い１"}, {"SimCo2kE", "買い２"}, {"SimCo1uE", "売り１"}, {"SimCo2uE", "売り２"},
    // ---- page 84: Shinohara ratio
    {"Shino1E", "期間"}, {"expShi1GJ", "売買の判定"}, {"expShi2GJ", "クロスの判定"},
    {"SimSh1kE", "買い１"}, {"SimSh1uE", "売り１"}, {"SimSh2kE", "買い２"}, {"SimSh2uE", "売り２"},
    // ---- page 85: OBV
    {"Obv2E", "短期"}, {"Obv3E", "長期"},
    // ---- page 86: volume ratio
    {"Vol1E", "レシオ 期間"}, {"Vol2E", "参考 期間"}, {"expVolGJ", "売買の判定"}, {"SimVo1kE", "買い"}, {"SimVo1uE", "売り"},
    // ---- page 87: SVR
    {"Svr1E", "期間"}, {"Svr2E", "シグナル 期間"}, {"SvrSgE", "Ｎシグナル 倍率"}, {"cmbSvrD", "計算方法"},
    {"cmbSvrD1", "平均の種類"}, {"cmbSvrD2", "シグナルの種類"},
    // ---- page 88: Force Index
    {"cmbForD1", "平均の種類"}, {"cmbForD2", "表示"}, {"cmbForD3", "バーの表示"}, {"For1E", "短期"}, {"For2E", "長期"},
    {"SimFo1kE", "買い"}, {"SimFo1uE", "売り"},
    // ---- page 89: A/D
    {"VoAd1E", "短期"}, {"VoAd2E", "長期"},
    // ---- page 90: CVD
    {"Cvd1E", "期間"}, {"expCvd1GJ", "売買の判定"}, {"SimCv1kE", "買い"}, {"SimCv1uE", "売り"},
    // ---- page 91: CPVD
    {"Cpvd1E", "期間"}, {"expCpvdGJ", "売買の判定"}, {"SimCpv1kE", "買い"}, {"SimCpv1uE", "売り"},
    // ---- page 92: volume moving average
    {"DkAv1E", "期間１"}, {"DkAv2E", "期間２"}, {"cmbDkAvD", "平均の種類"},
    // ---- page 93: volume and margin balances
    {"DkAv0E", "平均 期間"}, {"cmbDekiD", "バーの色"}, {"cmbDkGage", "目盛"}, {"DkMaxiE", "最大目盛"},
    {"cmbDkFoD", "Forceの表示"},
    // ---- page 94: price-band volume
    {"KaDk1E", "価格帯の数"}, {"cmbKaDkD", "バーの色"},
    // ---- page 95: pattern forecast
    {"ShYosoE", "予想 足数"}, {"SimShtkE", "買い"}, {"SimShtuE", "売り"}, {"SimShPnE", "パターン 期間"},
    // ---- page 97: Sakata new prices
    {"Sin8SpE", "転換の本数"},
    {"SimS81kE", "買い１"}, {"SimS82kE", "買い２"}, {"SimS83kE", "買い３"},
    {"SimS81uE", "売り１"}, {"SimS82uE", "売り２"}, {"SimS83uE", "売り３"},
    // ---- pages 98, 100, 101: candle shapes
    {"cmbAsA1k", "買い１"}, {"cmbAsA2k", "買い２"}, {"cmbAsA3k", "買い３"},
    {"cmbAsA1u", "売り１"}, {"cmbAsA2u", "売り２"}, {"cmbAsA3u", "売り３"},
    {"cmbAsB1k", "買い１"}, {"cmbAsB2k", "買い２"}, {"cmbAsB3k", "買い３"},
    {"cmbAsB1u", "売り１"}, {"cmbAsB2u", "売り２"}, {"cmbAsB3u", "売り３"},
    {"cmbAsC1k", "買い１"}, {"cmbAsC2k", "買い２"}, {"cmbAsC3k", "買い３"},
    {"cmbAsC1u", "売り１"}, {"cmbAsC2u", "売り２"}, {"cmbAsC3u", "売り３"},
    // ---- page 99: long shadows
    {"SimHi1kE", "買い 影の倍率"}, {"SimHi1uE", "売り 影の倍率"},
    // ---- pages 102, 103
    {"Mado1E", "窓の数"}, {"Hei1E", "本数"},
    // ---- page 104: safe zone
    {"EldSz1E", "期間１"}, {"EldSz2E", "期間２"}, {"EldSz3E", "期間３"}, {"SimSz1kE", "買い 倍率"}, {"SimSz1uE", "売り 倍率"},

    // ---- page 105: exits
    {"SimKt1kE", "損切り 買い"}, {"SimKt2kE", "利食い 買い"}, {"SimKt3kE", "トレール 買い"},
    {"SimKt1uE", "損切り 売り"}, {"SimKt2uE", "利食い 売り"}, {"SimKt3uE", "トレール 売り"},
    // ---- page 108: comparison chart
    {"cmbExCdD", "表示"}, {"cmbExCdD1", "位置合わせ"}, {"cmbExCdD3", "乖離の表示"},
    // ---- page 110: old-price shift
    {"chkOld1", "シフト１を表示"}, {"chkOld2", "シフト２を表示"}, {"chkOld3", "シフト３を表示"},
    {"chkOld4", "シフト４を表示"}, {"chkOld5", "シフト５を表示"},
    {"cmbOldKn", "シフトの単位"}, {"cmbOldD1", "価格"}, {"cmbOldUp", "上部の表示"}, {"cmbOldDn", "下部の表示"},
    // ---- pages 111..114: depth of the Fibonacci and Gann tools
    {"FiboDpE", "起点の高安値"}, {"FiboDcE", "起点の高安値"}, {"FiboDfE", "起点の高安値"}, {"GannDpE", "起点の高安値"},
    // ---- page 115: market-capitalisation line
    {"Jika1E", "平均 期間"},
    // ---- page 119: indicator simulation results
    {"cmbSimD1", "表示"},
};
// clang-format on

// The families the rows number: the averages 1..3 and A..C, the GMMA's
// twelve periods, the date counts' days and the tools' levels and angles.
QHash<QString, QString> BuildCaptions() {
  QHash<QString, QString> h;
  auto add = [&h](const QString& control, const QString& caption) { h.insert(control, caption); };
  for (const TParamCaptionRow& r : CaptionRows) add(QString::fromLatin1(r.Control), QString::fromUtf8(r.Caption));
  for (int n = 1; n <= 3; ++n) {
    auto k = [n](const char* pattern) { return QString::fromLatin1(pattern).arg(n); };
    add(k("Ave%1E"), QStringLiteral("期間"));
    add(k("Ave%1SE"), QStringLiteral("ずらす足数"));
    add(k("expAv%1SGJ"), QStringLiteral("傾きの判定"));
    add(k("expAv%1KGJ"), QStringLiteral("乖離率の判定"));
    add(k("cmbAve%1D"), QStringLiteral("価格"));
    add(k("cmbAve%1D2"), QStringLiteral("下部の乖離"));
    add(k("cmbAv%1"), QStringLiteral("平均の種類"));
    add(k("SimAv%1SkE"), QStringLiteral("傾き 買い"));
    add(k("SimAv%1SuE"), QStringLiteral("傾き 売り"));
    add(k("SimAv%1kE"), QStringLiteral("乖離率 買い"));
    add(k("SimAv%1uE"), QStringLiteral("乖離率 売り"));
  }
  for (const QChar x : {u'A', u'B', u'C'}) {
    auto k = [x](const char* pattern) { return QString::fromLatin1(pattern).arg(x); };
    add(k("Ave%1E"), QStringLiteral("期間"));
    add(k("Ave%1SE"), QStringLiteral("ずらす足数"));
    add(k("cmbAve%1D"), QStringLiteral("価格"));
    add(k("cmbAve%1D1"), QStringLiteral("平均の種類"));
  }
  const QString digits = QStringLiteral("０１２３４５６７８９");
  auto wide = [&digits](int i) {
    QString s;
    for (const QChar c : QString::number(i)) s += c == u'-' ? QChar(u'－') : digits[c.digitValue()];
    return s;
  };
  for (int i = 0; i <= 5; ++i) {
    add(QStringLiteral("Gmma%1E").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("短期%1").arg(wide(i + 1)));
    add(QStringLiteral("Gmma%1E").arg(10 + i), QStringLiteral("長期%1").arg(wide(i + 1)));
  }
  for (int i = 0; i <= 9; ++i) {
    add(QStringLiteral("HgA%1E").arg(i), QStringLiteral("日柄Ａ 日数%1").arg(wide(i + 1)));
    add(QStringLiteral("HgB%1E").arg(i), QStringLiteral("日柄Ｂ 日数%1").arg(wide(i + 1)));
  }
  // The Fibonacci levels by their index (-3 .. 11), each text beside its level.
  auto level = [](int i) { return i < 0 ? QStringLiteral("_%1").arg(-i) : QString::number(i); };
  const std::pair<const char*, std::pair<int, int>> fibo[] = {{"", {-3, 11}}, {"C", {-2, 6}}, {"F", {-3, 3}}};
  for (const auto& [sfx, range] : fibo)
    for (int i = range.first; i <= range.second; ++i) {
      add(QStringLiteral("sFibo%1%2E").arg(level(i), QLatin1String(sfx)), QStringLiteral("線%1の名前").arg(wide(i)));
      add(QStringLiteral("Fibo%1%2E").arg(level(i), QLatin1String(sfx)), QStringLiteral("線%1の比率").arg(wide(i)));
    }
  for (int i = 1; i <= 9; ++i) {
    add(QStringLiteral("GannS%1E").arg(i), QStringLiteral("直線%1の名前").arg(wide(i)));
    add(QStringLiteral("Gann%1E").arg(i), QStringLiteral("直線%1の角度").arg(wide(i)));
  }
  return h;
}

}  // namespace

QString ParamCaption(const QString& control) {
  static const QHash<QString, QString> table = BuildCaptions();
  return table.value(control);
}

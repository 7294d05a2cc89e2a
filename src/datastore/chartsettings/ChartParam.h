#pragma once
// The parameter record of one indicator parameter set (TChartParam) and the
// value lists its fields share.
//
// One record per parameter set (indicator mode 0..33) and bar kind lives in
// the chart settings store, one per thumbnail slot, and the per-code sets of
// a chart. It is a plain value, copied whole; charts, screening, optimiser
// and settings windows read and write its fields directly.
//
// Every field is described once in ChartParamFields(), in record order: key,
// type, default per bar kind and set. Defaults (ParamDefaults.h), comparing
// and the chart settings files go through that table. A field's key is its
// member name; arrays store one key per element:
//   aDspTr[i]      aDspTr0..aDspTr7
//   AxisH[i]       "AxisH" + item name of chiPvDn + i ("AxisHchiMACD")
//   Gmma[i]        Gmma00..Gmma05 (short group, i 0..5), Gmma10..Gmma15 (long, i 6..11)
//   FiboS/Fibo[i]  retracement level i - 3: FiboS_3..FiboS11, Fibo_3..Fibo11
//   sFiboF/FiboF[i] fan level i - 3: sFiboF_3..sFiboF3, FiboF_3..FiboF3
//   GannS/Gann[i]  GannS1..GannS9, Gann1..Gann9
//   HgsA/HgsB[i]   HgsA0..HgsA9, HgsB0..HgsB9
// The members named ...Spare, the candle-power averaging modes Cc1Md and
// Cc2Md and the chiFiboC levels (FiboCS, FiboC) have no key: they live in
// memory only.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <span>

#include "datastore/chartshared/ChartItems.h"
#include "datastore/chartsettings/ParamFields.h"
#include "platform/Currency.h"

// Price a calculation is based on.
enum TPriceSource : int {
  psClose,        // 終値
  psOpen,         // 始値
  psHigh,         // 高値
  psLow,          // 安値
  psHL2,          // (high + low) / 2
  psHLC3,         // (high + low + close) / 3
  psHLCC4,        // (high + low + 2 x close) / 4
  psOHLC4,        // (open + high + low + close) / 4
  psCandlePower,  // candle power: only the three main averages offer it
};

enum TAvgKind : int { akSMA, akEMA, akRMA };

enum TMaMethod : int { mmSMA, mmEMA, mmDEMA, mmTEMA, mmRMA, mmVWAP };

// Signal of a line against its zone (keys ending in "GJ").
enum TSignalRule : int {
  srContraStandard,  // 逆張：標準
  srContraTurn,      // 逆張：Λ∨
  srContraEnd,       // 逆張：末尾
  srTrendStandard,   // 順張：標準
  srTrendTurn,       // 順張：Λ∨
  srTrendEnd,        // 順張：末尾
};

// Signal of two crossing lines (keys ending in "GJ" of crossings).
enum TCrossRule : int {
  crTopBottom,  // 天底：クロス
  crAny,        // 単純：クロス
};

enum TScaleKind : int {
  skPrice,        // 株価表示
  skRelativePct,  // 相対％表示
  skAbsolutePct,  // 絶対％表示
};

enum TBarColour : int {
  bcBySign,      // 上下色分
  bcByRiseFall,  // 上昇下降
};

enum TSignJudge : int {
  sjNone,   // 正負：なし
  sjJudge,  // 正負：判定
};

// The labels of the values as the settings windows offer them, by value.
const QStringList& PriceSourceLabels();
const QStringList& AvgKindLabels();
const QStringList& MaMethodLabels();
const QStringList& SignalRuleLabels();
const QStringList& CrossRuleLabels();
const QStringList& ScaleKindLabels();
const QStringList& BarColourLabels();
const QStringList& SignJudgeLabels();

// The lower-pane items that have an axis span of their own.
inline constexpr TChtItem AxisHFirst = chiPvDn;
inline constexpr TChtItem AxisHLast = chiDkAv;
inline constexpr int AxisHCount = AxisHLast - AxisHFirst + 1;

// Index of a level -3.. into the level arrays (FiboS, Fibo, sFiboF, FiboF).
constexpr int FiboLevel(int Level) { return Level + 3; }

struct TChartParam {
  // Shown period: index into the bar kind's period choices KikanItems; used when ComboVal is 0
  int ComboIndex = 0;
  // Free bar count 1..30000 instead of the table choice; negative = that many sessions (minute bars only); 0 = use
  // ComboIndex
  int ComboVal = 0;
  // Minute bars: index into the 18 minute intervals KikanMenuItems (4 is five minutes)
  int FunId = 0;
  // Minute bars: free number of minutes per bar when the interval is not from the table
  int FunVal = 0;
  // "最適化": the indicators are optimised (fitted) automatically; the fitted parameters cannot be edited while it is
  // on
  bool Fitting = false;
  // "売買逆": buy and sell marks reversed
  bool RevMk = false;
  // How the signals of several chosen indicators combine: 0 "全ﾏｰｸ有効：指標ＯＲ" (every mark counts), 1
  // "マーク一致：指標ＡＮＤ" (only coinciding marks), 2 "ゾーン一致：売買同方向" (all indicators in the same buy or
  // sell zone)
  int SimAndOr = 0;
  // Simulation capital in yen
  int SimGankin = 0;
  // Price at which a simulated trade is done: 0 "当足始値" (open of the signal bar), 1 "当足終値" (its close), 2
  // "次足始値" (open of the next bar)
  int SimPrice = 0;
  // Neutral ("様子見") signal: 0 "なし" keeps the position, 1 "決済" closes it
  int SimYosumi = 0;
  // Which marks are drawn: 0 "全部" every mark, 1 "途転" only the first mark of a run (for reversal trading)
  int SimDtn = 0;
  // "週足△▽": also mark signals of the weekly chart
  bool SimWeek = false;
  // Minute bars, "分足Gap": 0 "含める" include the gap between sessions, 1 "含めず" exclude it, 2 "◇継続" continue the
  // position across it
  int FunGap = 0;
  // Lower-pane scales kept: while on, the chart records each lower pane's axis span in its AxisH field
  bool bVSplit = false;
  // All drawn objects shown; setting it repaints the chart
  bool DspTrAll = false;
  // Drawn-object kinds shown: "メモ" memo, "直線" straight line, "下抜監視" break-below watch, "上抜監視" break-above
  // watch, "ペンタゴン" pentagon, "チャネル・フィボ" channel and Fibonacci, "ギャンアングル" Gann angle, "集合足"
  // composite bar
  std::array<bool, 8> aDspTr{};
  // "加重": tick and minute bars compute a weighted profit
  bool bKjRieki = false;
  // Lower-pane axis spans, one per lower-pane item chiPvDn..chiDkAv (index
  // item - AxisHFirst): the span (maximum - minimum) the user gave the pane's
  // value axis while bVSplit was on; 0 scales automatically.
  std::array<Currency, 115> AxisH{};
  // "利益ｾｯｼｮﾝ": compute the profit over CalcSess sessions
  bool bCalcSess = false;
  // Number of sessions of that profit calculation
  int CalcSess = 0;
  // Fee and slippage charged per trade (yen); 0 = none
  int SpSlip = 0;
  // Method of moving averages 1..3 (TMaMethod)
  uint8_t Av1Md = 0;
  uint8_t Av2Md = 0;
  uint8_t Av3Md = 0;
  // Periods of moving averages 1..3
  int Ave1 = 0;
  int Ave2 = 0;
  int Ave3 = 0;
  // Signal rule (TSignalRule) of the slope signals smAv1Sk..smAv3Sk
  int Av1SGJ = 0;
  int Av2SGJ = 0;
  int Av3SGJ = 0;
  // Signal rule of the deviation signals smAv1k..smAv3k
  int Av1KGJ = 0;
  int Av2KGJ = 0;
  int Av3KGJ = 0;
  // Envelope ("エンベ") of averages 1..3: lower bound, percent deviation from the average
  Currency ThAv1k;
  Currency ThAv2k;
  Currency ThAv3k;
  // Envelope of averages 1..3: upper bound in percent
  Currency ThAv1u;
  Currency ThAv2u;
  Currency ThAv3u;
  // ATR band ("下限・上限"): lower limit as a multiple of ATR (negative)
  Currency ThAtKk;
  // ATR band: upper limit as a multiple of ATR
  Currency ThAtKu;
  // Price source of averages 1..3 (TPriceSource, all nine values)
  int Ave1D = 0;
  int Ave2D = 0;
  int Ave3D = 0;
  // "凡例詳細": the legend shows the yearly rise rate
  bool Ave1D1 = false;
  bool Ave2D1 = false;
  bool Ave3D1 = false;
  // "右目盛": envelope scale at the right edge
  bool Ave1DE = false;
  bool Ave2DE = false;
  bool Ave3DE = false;
  // Deviation shown as 0 "乖離額" (amount) or 1 "乖離率" (percentage)
  int Ave1D2 = 0;
  // Shift of averages 1..3 in bars: negative lags, positive leads (-300..300)
  int Ave1S = 0;
  int Ave2S = 0;
  int Ave3S = 0;
  // The averages' cross counts only when it lies above average 3 (AND condition)
  bool AvAkUp = false;
  // The cross counts only when it lies below average 3
  bool AvAkDn = false;
  // The cross counts only while both averages rise
  bool AvAkUU = false;
  // The cross counts only while both averages fall
  bool AvAkDD = false;
  // Periods of the long averages A, B, C
  int AveA = 0;
  int AveB = 0;
  int AveC = 0;
  // Periods of the three averages of the perfect-order indicator
  int AveZ1 = 0;
  int AveZ2 = 0;
  int AveZ3 = 0;
  // Their price sources (TPriceSource, first eight values)
  int AveZ1D = 0;
  int AveZ2D = 0;
  int AveZ3D = 0;
  // Their averaging kinds (TAvgKind)
  int AveZ1G = 0;
  int AveZ2G = 0;
  int AveZ3G = 0;
  // Perfect order: order position (1..6) that gives the buy signal
  int AveZPk = 0;
  // Perfect order: order position (1..6) that gives the sell signal
  int AveZPu = 0;
  // "連続": the screening list shows how many bars the same order has lasted
  bool AveZD = false;
  // "右表示": average values at the right of the chart
  bool AveZR = false;
  // Shifts of averages A, B, C (-300..300)
  int AveAS = 0;
  int AveBS = 0;
  int AveCS = 0;
  // Price sources of averages A, B, C
  int AveAD = 0;
  int AveBD = 0;
  int AveCD = 0;
  // Averaging kinds of averages A, B, C
  int AveAD1 = 0;
  int AveBD1 = 0;
  int AveCD1 = 0;
  // Periods of the three averages of the shifted-average set (alligator kind, item chiAvK)
  int AveK1 = 0;
  int AveK2 = 0;
  int AveK3 = 0;
  // Their shifts in bars
  int AveK1S = 0;
  int AveK2S = 0;
  int AveK3S = 0;
  // Their price source
  int AveKD = 0;
  // Their averaging kind
  int AveKD1 = 0;
  // Kept in memory only; never written to or read from the files
  int AveKSpare = 0;
  // Fractal: bars before the turning bar
  int FrcBe = 0;
  // Fractal: bars after it ("[2]以上は後付けに注意": 2 or more repaint)
  int FrcAf = 0;
  // "同値有効": equal highs or lows count
  int FrcD = 0;
  // Fractal comparison: 0 none, 1 "and　終値　同士で比較", 2 "and　高値・安値　同士で比較", 3
  // "and　終値・高値・安値　同士比較", 4 "終値のみで比較", 5 "高安２値の平均で比較", 6 "高安終３値の平均で比較", 7
  // "高安終+終３値の平均で比較"
  int FrcD1 = 0;
  // Fractal reversal: 0 none, 1 "高値・安値から○円超えでドテン" (reverse beyond the high or low by a margin), 2
  // "Ｖ反転後陰線、Λ反落後陽線でドテン"
  int FrcD2 = 0;
  // Margin above the fractal high (0..200)
  int FrcHiM = 0;
  // Margin below the fractal low (0..200)
  int FrcLoP = 0;
  // GMMA periods: short group 0..5, long group 6..11
  std::array<int, 12> Gmma{};
  // GMMA price source
  int GmmaD1 = 0;
  // GMMA averaging kind
  int GmmaD2 = 0;
  // Average 4 (EMA family) period
  int Ave4 = 0;
  // Average 4 signal period
  int Ave4S = 0;
  // Average 4 kind: 0 EMA, 1 DEMA, 2 TEMA
  int Ave4D = 0;
  // Average 4 signal kind: 0 EMA, 1 DEMA, 2 TEMA, 3 "N Signal"
  int Ave4D1 = 0;
  // Average 5 (two-line) fast period
  int Ave5Fs = 0;
  // Average 5 slow period
  int Ave5Sl = 0;
  // Average 4 N-signal factor
  Currency Ave4Sg;
  // Average 5 signal factor
  Currency Ave5Sg;
  // Average 5 sign judgement (TSignJudge)
  int Ave5Sn = 0;
  // HMA period
  int Hama10 = 0;
  // HMA secondary periods
  int Hama11 = 0;
  int Hama12 = 0;
  int Hama22 = 0;
  // HMA price source
  int HamaD = 0;
  // HMA signal rule of smHm1k
  int Hma1GJ = 0;
  // HMA signal rule of smHm2k
  int Hma2GJ = 0;
  // ALMA price source
  int AlmaD = 0;
  // ALMA period
  int Alma1 = 0;
  // ALMA sigma
  Currency AlmaSg;
  // ALMA offset
  Currency AlmaSm;
  // KAMA efficiency period
  int Kama1 = 0;
  // KAMA fast period
  Currency KamaFs;
  // KAMA slow period
  Currency KamaSl;
  // KAMA signal rule of smKm1k
  int KmSGJ = 0;
  // KAMA signal rule of smKm2k
  int KmaGJ = 0;
  // Momentum average source: 0 "0：終値" close, 1 "1：高安終３値" (H+L+C)/3
  int MoMaD = 0;
  // Momentum average: the two EMA periods
  int MoMa0 = 0;
  int MoMa1 = 0;
  // Momentum average look-back
  int MoMa2 = 0;
  // Momentum average signal rule
  int MomGJ = 0;
  // Pattern forecast scaling: true "比率" by ratio, false "値幅" by price width
  bool ShiftR = false;
  // Pattern forecast: forecast length in bars (1..99)
  int ShYoso = 0;
  // "上部へパターン予想を表示する": pattern and forecast spans at the top right
  int ShiftD = 0;
  // "上部左側へローソク足": the pattern span drawn as candles instead of a line
  int ShftD1 = 0;
  // Past-price slide: show the price 1..5 shift units back
  bool Old1 = false;
  bool Old2 = false;
  bool Old3 = false;
  bool Old4 = false;
  bool Old5 = false;
  // Their "乖離率" (deviation) lines
  bool Old1K = false;
  bool Old2K = false;
  bool Old3K = false;
  bool Old4K = false;
  bool Old5K = false;
  // "目盛を自動調整": fit the shifted prices into the scale
  bool OldSc = false;
  // Shift unit as a TChartStyle value 2..5 (day, week, month, year); stored values outside 0..5 are ignored on reading
  uint8_t OldKn = 0;
  // Price source of the shifted prices
  int OldD1 = 0;
  // Upper part: 0 "株価表示" real prices, 1 "補正株価" prices adjusted to today
  int OldUp = 0;
  // Lower indicator: 0 "株価表示" prices, 1 "補正％表示" adjusted percentages
  int OldDn = 0;
  // "四捨五入": own simulation entries of Japanese stocks and futures are rounded to whole yen
  bool MySim5 = false;
  // Ichimoku periods: conversion line, base line, lead shift, leading span B
  int Ichi1 = 0;
  int Ichi2 = 0;
  int Ichi3 = 0;
  int Ichi4 = 0;
  // Ichimoku lower pane: 0 "株価表示" prices, 1 percent
  int IchiD = 0;
  // Five lagging lines: bars of lag each; a negative value draws a leading line
  int IchiC1 = 0;
  int IchiC2 = 0;
  int IchiC3 = 0;
  int IchiC4 = 0;
  int IchiC5 = 0;
  // Lagging lines 1..5 shown
  bool IchiD1 = false;
  bool IchiD2 = false;
  bool IchiD3 = false;
  bool IchiD4 = false;
  bool IchiD5 = false;
  // "遅行": lagging lines also drawn to the right of a past date under study
  bool IchiCD = false;
  // Second Ichimoku (long periods): conversion, base, lead shift, leading span B
  int Ichi21 = 0;
  int Ichi22 = 0;
  int Ichi23 = 0;
  int Ichi24 = 0;
  // Second Ichimoku lagging line: bars of lag (negative = leading)
  int Ichi25 = 0;
  // "遅行全表示": its lagging line drawn to the right of a past date
  bool Ichi25D = false;
  // Parabolic: a reversal back within the same bar keeps the position
  bool ParaD = false;
  // Parabolic sell side: acceleration step and maximum
  Currency Para1u;
  Currency Para2u;
  // Parabolic buy side: acceleration step and maximum
  Currency Para1k;
  Currency Para2k;
  // Regression band A: period; "表示個数" count shown (0 selects the curved regression); "左シフト" left shift in bars
  int SenkA1 = 0;
  int SenkAr = 0;
  int SenkAs = 0;
  // Regression band B: period, count shown, left shift
  int SenkB1 = 0;
  int SenkBr = 0;
  int SenkBs = 0;
  // Signal rules of regression bands A and B
  int SeAGJ = 0;
  int SeBGJ = 0;
  // "傾き(‰)・±差、右α値": slope, difference and right-edge values shown
  bool SenkAk = false;
  bool SenkBk = false;
  // Bollinger band A period
  int BoriA1 = 0;
  // Band A source: 0 "終値" close, 1 "３値ＴＰ" (high + low + close) / 3
  int BoriAD = 0;
  // Band A averaging kind
  int BoriAM = 0;
  // Band A width: 0 "１σ価格幅" one sigma in price, 1 "相対％幅" relative percent, 2 "絶対％幅" absolute percent
  int BoriAW = 0;
  // Band A signal rule
  int BoAGJ = 0;
  // "チャート右へσ値表示、±差表示": sigma values at the right
  bool BoriAR = false;
  // Bollinger band B period
  int BoriB1 = 0;
  // Band B source (as band A)
  int BoriBD = 0;
  // Band B averaging kind
  int BoriBM = 0;
  // Band B width (as band A)
  int BoriBW = 0;
  // Band B signal rule
  int BoBGJ = 0;
  // Band B sigma values at the right
  bool BoriBR = false;
  // Four-band set: averaging kinds of bands A..D
  int Bo4AvA = 0;
  int Bo4AvB = 0;
  int Bo4AvC = 0;
  int Bo4AvD = 0;
  // Four-band set: periods
  int Bo4KiA = 0;
  int Bo4KiB = 0;
  int Bo4KiC = 0;
  int Bo4KiD = 0;
  // Four-band set: sigma multiples
  Currency Bo4SiA;
  Currency Bo4SiB;
  Currency Bo4SiC;
  Currency Bo4SiD;
  // Four-band set: fill opacity 0..255 (0 hidden)
  int Bo4AlA = 0;
  int Bo4AlB = 0;
  int Bo4AlC = 0;
  int Bo4AlD = 0;
  // Four-band set: sigma values at the right
  bool Bo4R = false;
  // Scalping: bars of consecutive rise or fall
  int Scalp = 0;
  // "起点にフラクタル使用": start from a fractal
  bool ScalD0 = false;
  // "仕掛・損切を表示": entry and stop shown
  bool ScalD2 = false;
  // Trend analysis period
  int Trend1 = 0;
  // Compare with the previous highest and lowest prices (stock list)
  bool TreVs = false;
  // Support lines
  bool TreS = false;
  // Support lines extended
  bool TreSR = false;
  // High and low marks
  bool TreHL = false;
  // Horizontal lines
  bool TreL = false;
  // New-high and new-low chart shown
  bool TreDpC = false;
  // Its legend shown
  bool TreDpR = false;
  // Trend analysis: a buy-side and a sell-side setting (no window field)
  int TrExKs = 0;
  int TrExUs = 0;
  // Divergence base: 0 "トレンド分析の 「高安値位置」" trend-analysis high and low points, 1 "トレンド分析の
  // 「トレンド位置」" trend points
  int DiverD = 0;
  // High-low band, buy side: enter when the close breaks above the HLBnd1-bar high band, leave when it breaks below the
  // HLBnd2-bar low band
  int HLBnd1 = 0;
  int HLBnd2 = 0;
  // High-low band, sell side: enter below the HLBnd3-bar low band, leave above the HLBnd4-bar high band
  int HLBnd3 = 0;
  int HLBnd4 = 0;
  // High-low base: 0 "高値・安値　髭：基準" shadows, 1 "実体の終値　基準" body close, 2 "実体の高値・安値 基準" body
  // high and low
  int HLBndD = 0;
  // High-low band signal rule
  int HLBndG = 0;
  // Keltner channel period
  int Kelt = 0;
  // "買い損切", "売り損切": stop on the buy and sell side used
  bool bDPSnK = false;
  bool bDPSnU = false;
  // "上昇・下落時の連続同値有効": equal consecutive values count
  bool DPSame = false;
  // Buy and sell stop amounts
  Currency DPSonK;
  Currency DPSonU;
  // Keltner ATR multiple
  Currency KltAtr;
  // Keltner band multiple
  Currency KltBo;
  // Keltner lower pane scale (TScaleKind)
  int KltBoD = 0;
  // Price-band volume: number of price bands
  int KaDk1 = 0;
  // Price-band volume colours: 0 "単色" one colour, 1 "陽線・陰線別" by up and down bars, 2 "終値前比別" by change of
  // close
  int KaDkD = 0;
  // Trading value instead of volume
  bool KaDkBB = false;
  // MACD scale (TScaleKind)
  int MacdD = 0;
  // MACD averaging kind
  int MacdD1 = 0;
  // MACD bar colouring (TBarColour)
  int MacdD2 = 0;
  // MACD short, long and signal periods
  int Macd1 = 0;
  int Macd2 = 0;
  int Macd3 = 0;
  // MACD sign judgement (TSignJudge)
  int MacdSg = 0;
  // Second (long) MACD: scale, averaging kind, bar colouring
  int MacBD = 0;
  int MacBD1 = 0;
  int MacBD2 = 0;
  // Second MACD: short, long and signal periods
  int MacB1 = 0;
  int MacB2 = 0;
  int MacB3 = 0;
  // STC 1 source: 0 close, 1 (high + low + close) / 3
  int StcD1 = 0;
  // STC 1 short, long and cycle periods
  int StcSh1 = 0;
  int StcLn1 = 0;
  int StcTc1 = 0;
  // STC 2 source
  int StcD2 = 0;
  // STC 2 short, long and cycle periods
  int StcSh2 = 0;
  int StcLn2 = 0;
  int StcTc2 = 0;
  // STC 1 signal rule
  int Stc1GJ = 0;
  // STC 2 crossing rule (TCrossRule)
  int Stc2GJ = 0;
  // Elder ray: scale, bar colouring
  int EldD = 0;
  int EldD1 = 0;
  // Elder ray EMA period
  int Eld1 = 0;
  // Elder safe zone: look-back, EMA and averaging periods
  int EldSz1 = 0;
  int EldSz2 = 0;
  int EldSz3 = 0;
  // "マークはトレンドに従う": marks follow the EMA trend
  bool EldSzD = false;
  // Safe-zone buy and sell thresholds (multiples)
  Currency SimSz1k;
  Currency SimSz1u;
  // Psychological line period
  int Psy1 = 0;
  // RSI short and long periods
  int Rsi1 = 0;
  int Rsi2 = 0;
  // RSI averaging: 0 "ＳＭＡ (カトラー：一般的)" Cutler, 1 "ＥＭＡ (J.W.ワイルダー)", 2 "ＲＭＡ (J.W.ワイルダー原型)"
  int RsiD0 = 0;
  // RSI signal rule
  int Rsi1GJ = 0;
  // RSI crossing rule
  int Rsi2GJ = 0;
  // RSI band: RSI period, band period
  int RsiB1 = 0;
  int RsiB2 = 0;
  // RSI band: RSI averaging (as RsiD0)
  int RsiBD = 0;
  // RSI band: band averaging kind
  int RsiBM = 0;
  // RSI band signal rule
  int RsiBGJ = 0;
  // RSI with moving average: RSI period, average period
  int RsiMa = 0;
  int RsiMa1 = 0;
  // Its RSI averaging (as RsiD0)
  int RsMaD0 = 0;
  // Its average kind
  int RsMaD1 = 0;
  // Its crossing rule
  int RSMaGJ = 0;
  // Stochastic RSI 1: RSI period, stochastic period
  int SRsi1 = 0;
  int SRsi1k = 0;
  // Stochastic RSI 2: RSI period, stochastic period
  int SRsi2 = 0;
  int SRsi2k = 0;
  // Stochastic RSI averaging (as RsiD0)
  int SRsiD0 = 0;
  // Stochastic RSI signal rule
  int SRs1GJ = 0;
  // Stochastic RSI crossing rule
  int SRs2GJ = 0;
  // QQE RSI period and smoothing period
  int QQERs1 = 0;
  int QQEMa1 = 0;
  // QQE factor ("DARFACTOR")
  Currency QQECst;
  // QQE crossing rule
  int QQEGJ = 0;
  // Volume-DMI periods
  int VDmiA1 = 0;
  int VDmiA2 = 0;
  int VDmiA3 = 0;
  int VDmiA4 = 0;
  // Volume-DMI signal rule
  int Vd1GJ = 0;
  // Volume-DMI crossing rule
  int Vd2GJ = 0;
  // RCI short, long and third periods (0 = none)
  int Rci1 = 0;
  int Rci2 = 0;
  int Rci3 = 0;
  // RCI signal rule
  int Rci1GJ = 0;
  // RCI crossing rule
  int Rci2GJ = 0;
  // Stochastics %K, %D and slow %D periods
  int Sto1 = 0;
  int Sto2 = 0;
  int Sto3 = 0;
  // %K shown with slow stochastics
  bool Sto1D = false;
  // Slow %D shown with fast stochastics
  bool Sto3D = false;
  // Crossing rules of fast and slow stochastics
  int Sto1GJ = 0;
  int Sto2GJ = 0;
  // Double stochastics periods
  int DSto1 = 0;
  int DSto2 = 0;
  int DSto5 = 0;
  // DMI signal kind: 0 "(改)基本　±ＤＩが上昇で買い、下降で売り", 1
  // "(改)１型　±ＤＩが負から上昇で買い、正から下降で売り", 2
  // "(改)２型　±ＤＩとＡＤＸの上昇買い、±ＤＩ下降と±ＡＤＸの上昇売り", 3
  // "(改)３型　±ＤＩとＡＤＸの上昇買い、±ＤＩと±ＡＤＸの下降売り"
  int DmiD0 = 0;
  // DMI: averaging kind of DI and TR
  int DmiD1 = 0;
  // DMI: averaging kind of ADX
  int DmiD2 = 0;
  // DMI bar colouring
  int DmiD3 = 0;
  // DMI 1: DI period, ADX period
  int Dmi10 = 0;
  int Dmi11 = 0;
  // DMI 2: averaging kinds of DI/TR and ADX
  int Dmi2D1 = 0;
  int Dmi2D2 = 0;
  // DMI 2: DI period, ADX period
  int Dmi21 = 0;
  int Dmi22 = 0;
  // Vector (trend strength) periods
  int Vec1 = 0;
  int Vec2 = 0;
  int Vec1GJ = 0;
  // %R short and long periods
  int Rr1 = 0;
  int Rr2 = 0;
  // %R signal rule
  int Rr1GJ = 0;
  // %R crossing rule
  int Rr2GJ = 0;
  // Candle power: average period
  int Cc1 = 0;
  // Its averaging mode: 0 simple, 1 smoothed, 2 exponential
  int Cc1Md = 0;
  // Candle volume ratio: average period
  int Cc2 = 0;
  int Cc2Md = 0;
  // S-ROC: EMA and ROC periods of the short and long line
  int SRoc1 = 0;
  int SRoc2 = 0;
  int SRoc3 = 0;
  int SRoc4 = 0;
  // S-ROC computation: 0 "0：EMAとS-ROCを個別計算", 1 "1：長短EMA期間を同一計算", 2 "2：長短S-ROC期間を同一計算"
  int SRocD = 0;
  // S-ROC signal rule
  int SR1GJ = 0;
  // S-ROC crossing rule
  int SR2GJ = 0;
  // CCI period, signal period
  int Cci1 = 0;
  int Cci2 = 0;
  // CCI signal rule
  int Cci1GJ = 0;
  // CCI crossing rule
  int Cci2GJ = 0;
  // Coppock: the two ROC periods
  int Cop1 = 0;
  int Cop2 = 0;
  // Coppock: weighted-average period (written as a floating-point text, read as an integer)
  int Cop3 = 0;
  // Coppock signal rule
  int Cop1GJ = 0;
  // Coppock crossing rule
  int Cop2GJ = 0;
  // Shinohara ratio period
  int Shino1 = 0;
  // Its signal rule
  int Shi1GJ = 0;
  int Shi2GJ = 0;
  // Ultimate oscillator periods
  int UUo1 = 0;
  int UUo2 = 0;
  int Uo1GJ = 0;
  int Uo2GJ = 0;
  // Williams A/D: average periods
  int Wad1 = 0;
  int Wad2 = 0;
  // OBV: short and long average periods
  int Obv2 = 0;
  int Obv3 = 0;
  // Volume ratio periods
  int Vol1 = 0;
  int Vol2 = 0;
  // Volume ratio signal rule
  int VolGJ = 0;
  // Volume-value indicator: short and long periods
  int Svr1 = 0;
  int Svr2 = 0;
  // Its signal factor
  Currency SvrSg;
  // Its base: 0 "0：出来高×終値 ...売買代金", 1 "1：出来高×終値差 ...Force", 2 "2：出来高×終値差  (±累積)", 3
  // "3：出来高×ＡＴＲ", 4 "4：出来高×ＡＴＲ (±累積)", 5 "5：ＶＷＡＰ", 6 "6：Ｆｏｒｃｅ...終値差", 7
  // "7：Ｆｏｒｃｅ...終値差  (±累積)", 8 "8：ＡＴＲ", 9 "9：ＡＴＲ (±累積)"
  int SvrD = 0;
  // Its average kind: 0 SMA, 1 EMA, 2 DEMA, 3 TEMA
  int SvrD1 = 0;
  // Its signal kind: 0 SMA, 1 EMA, 2 DEMA, 3 TEMA, 4 "N Signal"
  int SvrD2 = 0;
  // Force index averaging kind
  int ForD1 = 0;
  // Force index display: 0 "値表示" values, 1 "相対％" relative percent, 2 "対数補正" log-corrected
  int ForD2 = 0;
  // Force index bars: 0 "バー表示なし" none, 1 "短期期間バー" short, 2 "長期期間バー" long, 3 "ForcdCD (短-長)"
  int ForD3 = 0;
  // Force index short and long periods
  int For1 = 0;
  int For2 = 0;
  // Volume A/D: average periods
  int VoAd1 = 0;
  int VoAd2 = 0;
  // Cumulative volume delta period
  int Cvd1 = 0;
  int Cvd1GJ = 0;
  // "分足はセッション毎クリア": minute bars restart the sum each session
  bool Cvd1S0 = false;
  // "上昇下降時に同値有効": equal closes count
  bool Cvd1Sm = false;
  // Cumulative price-volume delta period
  int Cpvd1 = 0;
  int CpvdGJ = 0;
  // Minute bars restart its sum each session
  bool CpvdS0 = false;
  // Averaged candles: number of bar groups of the multi-time view
  int CanAvS = 0;
  // Averaged-candle formula: 0 "0：標準　 (始＋高＋安＋終)／4", 1 "1：改良１ (前３～当４本＋終値x2)／18", 2 "2：改良２
  // (終値)", 3 "3：改良３ (始値＋終値)／2", 4 "4：改良４ (高値＋安値＋終値)／3"
  int CanAvC = 0;
  // Averaged-candle oscillator scale: 0 "ｵｼﾚｰﾀ 株価表示", 1 "ｵｼﾚｰﾀ 相対％表示", 2 "ｵｼﾚｰﾀ 絶対％表示"
  int CanAD1 = 0;
  // "終値●表示": dot at the close
  bool CanAvE = false;
  // "最終足の補助線表示": guide lines at the last bar
  bool CanAvD = false;
  // New-price bars: number of lines for a reversal
  int Sinne1 = 0;
  // New-price comparison: 0 "0：終値同士を比較する....標準" closes, 1 "1：高安終値の３値平均を比較" (high + low +
  // close) / 3, 2 "2：高値同士と安値同士を比較" highs and lows
  int SinneD = 0;
  // Guide lines at the last new-price bar
  bool SinAsD = false;
  // Renko: number of divisions of the price range
  int Renko1 = 0;
  // Guide lines at the last renko brick
  bool RenkoD = false;
  // "分割数": brick size by divisions (true) or the fixed width RenkoW (per-code sets)
  bool RenkoR = false;
  // Renko fixed brick width
  Currency RenkoW;
  // Point and figure: reversal boxes, number of divisions
  int PandF1 = 0;
  int PandF2 = 0;
  // "Ｐ＆Ｆ上の補助線表示": guide lines on the chart
  bool PandFC = false;
  // Guide lines at the last column
  bool PandFD = false;
  // Box size by divisions (true) or the fixed width PandFW
  bool PandFR = false;
  // Point and figure fixed box size
  Currency PandFW;
  // Kagi: number of divisions
  int Kagi1 = 0;
  // Guide lines at the last line
  bool KagiD = false;
  // "転換値幅": reversal by divisions (true) or the fixed width KagiW
  bool KagiR = false;
  // Kagi fixed reversal width
  Currency KagiW;
  // Arms chart: 0 "アームズ・ボックス(高値上辺、安値下辺)" boxes, 1 "アームズ足(始値・高値・安値・終値)" candles
  int ArmD = 0;
  // Arms width: 0 proportional to volume, 1 area proportional to volume
  int ArmD1 = 0;
  // Inverse watch curve: average period, percent threshold, recent sessions of minute bars
  int AnWt1 = 0;
  int AnWt2 = 0;
  int AnWt3 = 0;
  // Inverse watch display mode
  int AnWtD = 0;
  // Inverse watch: buy and sell positions
  int AnWtPk = 0;
  int AnWtPu = 0;
  // Parent bars: number of bars, guide-line target (-1 = last)
  int PtCan1 = 0;
  int PtCan2 = 0;
  // Minute parent bars: 0 "前後場、日中夜間を合算" sessions joined, 1 "前後場、日中夜間を分離" separate
  int PtCan3 = 0;
  // Bars over which the whole parent candle is drawn
  int PtCan4 = 0;
  // Parent-bar guide: 0 "表示しない", 1 "ローソク４値", 2 "高安　３分割", 3 "高安　４分割", 4 "高安　５分割", 5
  // "高安６分割", 6 "チャネル", 7 "フィボナッチ", 8 "ピボット"
  int PtCanD = 0;
  // On a parent-bar double click clear: 0 "何もせず、そのまま" nothing, 1 "株価をクリアする" prices, 2
  // "出来高をクリアする" volume, 3 "株価と出来高をクリア" both
  int PtCanO = 0;
  // Double click on a parent bar: 0 "後端位置合せ" align the end, 1..4 show that many parent bars
  int PtCanW = 0;
  // "終値の補助線": close guide line
  bool PtCanE = false;
  // "最終足の始値": open of the last bar
  bool PtCanF = false;
  // Parent-bar pivot base: 0 "ピボット基準" pivot, 1 "前足終値基準" previous close, 2 "当足始値基準" current open
  int PtPvD1 = 0;
  // VWAP: period, momentum look-back
  int Vwap1 = 0;
  int Vwap2 = 0;
  // "日中乖離[０]スタート": intraday deviation starts at 0
  bool VwapD0 = false;
  // VWAP price source (TPriceSource, first eight values)
  int VwapD1 = 0;
  // VWAP base: 0 "終値" close, 1 "VWAP終値", 2 "VWAP平均"
  int VwapD2 = 0;
  // VWAP 1 rule: 0 "順張：標準", 1 "順張：Λ∨", 2 "順張：末尾" (trend-following only)
  int Vwp1GJ = 0;
  // VWAP 2 and 3 signal rules
  int Vwp2GJ = 0;
  int Vwp3GJ = 0;
  // Generation bars (daily charts only): weekly, monthly and yearly bar counts shown left of the daily bars
  int Sedai2 = 0;
  int Sedai3 = 0;
  int Sedai4 = 0;
  // Up-down line: averaging kind
  int InYoD = 0;
  // Up-down line: four periods
  int InYo1 = 0;
  int InYo2 = 0;
  int InYo3 = 0;
  int InYo4 = 0;
  // Second up-down line: averaging kind
  int KInYoD = 0;
  // Second up-down line: five periods
  int KInYo1 = 0;
  int KInYo2 = 0;
  int KInYo3 = 0;
  int KInYo4 = 0;
  int KInYo5 = 0;
  // "通常のローソク足を表示": also draw normal candles
  bool InYoCa = false;
  bool KInyoC = false;
  // Variable composite bars: bars per composite
  int SGAsi = 0;
  // Variable composite bars: the two parameters of the composite rule
  int SgVa1 = 0;
  int SgVa2 = 0;
  // Eight-step new prices: number of steps for the buy-on-dip signal
  int Sin8Sp = 0;
  // "寄引同値": equal closes join the current run
  bool Sin8Sm = false;
  // "線点描画": dots and lines drawn
  bool Sin8D = false;
  // "補助カウント": auxiliary run counts shown
  bool Sin8H = false;
  // Window pattern: number of consecutive gap-ups
  int Mado1 = 0;
  // Consecutive down-bar pattern: number of bars
  int Hei1 = 0;
  // Moon age in days at which the moon signal buys (14 = full moon); daily bars only
  int MoonK = 0;
  // Moon age at which it sells (0 = new moon)
  int MoonU = 0;
  // Comparison code 1 (stored only for sets 29..33 and the bar kind day)
  QString ExCd;
  // Comparison codes 2..5 (same rule)
  QString ExCd2;
  QString ExCd3;
  QString ExCd4;
  QString ExCd5;
  // Comparison display: 0 "株価表示" prices, 1 "％表示" percent, 2 "終値換算" converted to the close
  int ExCdD = 0;
  // Comparison position: 0 "自動", 1 "左端", 2 "中央", 3 "右端"
  int ExCdD1 = 0;
  // "目盛を自動調整": fit the comparison into the scale
  bool ExCdD2 = false;
  // Comparison drawing: 0 "ヒストグラム", 1 "ライン"
  int ExCdD3 = 0;
  QString ExCdSpare;
  // Aroon bar colouring: 0 "上下色分", 1 "上昇下降", 2 "ライン"
  int ArnD = 0;
  // Aroon period
  int Arn1 = 0;
  // ATR: channel period, ATR period
  int Atr1 = 0;
  int Atr2 = 0;
  // ATR averaging kinds
  int AtrD1 = 0;
  int AtrD2 = 0;
  // ATR scale (TScaleKind)
  int AtrD = 0;
  // ATR signal rule
  int AtrGJ = 0;
  // "チャート右へ値表示": values at the right
  bool AtrR = false;
  // Volatility stop: periods
  int Vvs1 = 0;
  int Vvs2 = 0;
  // "ストップ移動は片方向": the stop moves one way only
  bool VvsD1 = false;
  // Volatility stop buy and sell multiples
  Currency SimVvsk;
  Currency SimVvsu;
  // Pattern-forecast signal smShtk/smShtu: two pairs of buy and sell thresholds in percent of the forecast average
  // ("予想平均")
  Currency SimShtHk;
  Currency SimShtHu;
  Currency SimShtVk;
  Currency SimShtVu;
  // Narrow range: look-back shown as the maximum in the stock tree
  int NRng1 = 0;
  // Volume averages: short and long periods (0 hides)
  int DkAv1 = 0;
  int DkAv2 = 0;
  // Volume average kind
  int DkAvD = 0;
  // "０～１００％換算する": scale converted to 0..100 %
  bool DkAvD1 = false;
  // Volume scale unit
  int DkAv0 = 0;
  // Volume bar colours: 0 "単色", 1 "陽線・陰線別", 2 "終値前比別"
  int DekiD = 0;
  // Volume scale: 0 "自動調整" automatic, 1 "対数目盛" logarithmic, 2 "最大目盛設定" fixed maximum
  int DkGage = 0;
  // Fixed maximum of the volume scale
  int DkMaxi = 0;
  bool DekiBB = false;
  // "四季": seasons of the volume averages
  bool DekiSk = false;
  // Volume force: 0 "Force［値］表示" value, 1 "Force［相対％］表示" relative percent
  int DkFoD = 0;
  // Volume indicator periods (no window field)
  int DkKy1 = 0;
  int DkKy2 = 0;
  // Volume indicator kinds (no window field)
  int DkKyD0 = 0;
  int DkKyD1 = 0;
  // Volume indicator signal rules (no window field)
  int DKy1GJ = 0;
  int DKy2GJ = 0;
  int DKy3GJ = 0;
  // Simulation pane: 0 "株価表示" prices, 1 "％表示" percent
  int SimD1 = 0;
  // "利益計目盛": scale of the profit total
  bool SimD2 = false;
  // Market-value lines: number of divisions
  int Jika1 = 0;
  // Exit thresholds of the threshold record (SimKt*) as true "比率(％)" percentages or false amounts ("金額(%s)",
  // filled with the currency mark of the code)
  bool KtRitu = false;
  // "売買ゾーン・ローソク": candles coloured by buy, sell and neutral zone
  bool KtRCol = false;
  // Stop loss and take profit judged on true "高安値" highs and lows, false "終値" closes
  bool KtFlg = false;
  // Pivot buy and sell levels: 0 "HBOP", 1 "Ｒ２", 2 "Ｒ１", 3 "Ｐｉｖｏｔ", 4 "Ｓ１", 5 "Ｓ２", 6 "LBOP"
  int PivoK1 = 0;
  int PivoU1 = 0;
  int PivoSpare = 0;
  // Pivot period in bars
  int Pivo0 = 0;
  // Pivot signal rule
  int PivoGJ = 0;
  // Pivot base: 0 "ピボット基準", 1 "前足終値基準", 2 "当足始値基準"
  int PivoD2 = 0;
  // Pivot values at the right
  bool PivoR = false;
  // Fibonacci pivot period in bars
  int FbPv0 = 0;
  // Fibonacci pivot buy and sell levels: 0 "ＦＲ４", 1 "ＦＲ３", 2 "ＦＲ２", 3 "ＦＲ１", 4 "Pivot", 5 "ＦＳ１", 6
  // "ＦＳ２", 7 "ＦＳ３", 8 "ＦＳ４"
  int FbPvK1 = 0;
  int FbPvU1 = 0;
  // Fibonacci pivot signal rule
  int FbPvGJ = 0;
  // Fibonacci pivot values at the right
  bool FbPvR = false;
  // Fibonacci retracement: 15 level labels, levels -3..11 (empty = level not drawn)
  std::array<QString, 15> FiboS{};
  // Fibonacci retracement: the 15 level percentages
  std::array<Currency, 15> Fibo{};
  // Range of the retracement: 0 whole chart, -n the n-th high and low from the right, +n from the left
  int FiboDp = 0;
  // Labels of the nine levels of the Fibonacci tool of item chiFiboC; kept in memory only
  std::array<QString, 9> FiboCS{};
  // Its nine level percentages; kept in memory only
  std::array<Currency, 9> FiboC{};
  int FiboCSpare = 0;
  // Fibonacci fan: 7 level labels, levels -3..3
  std::array<QString, 7> sFiboF{};
  // Fibonacci fan: the 7 level percentages
  std::array<Currency, 7> FiboF{};
  // Range of the fan (as FiboDp)
  int FiboDf = 0;
  // Gann angles: 9 labels
  std::array<QString, 9> GannS{};
  // Gann angles: the 9 slopes in percent
  std::array<Currency, 9> Gann{};
  // Range of the Gann angles (as FiboDp)
  int GannDp = 0;
  // Moving-average seasons of the buy and sell signal: 0 "0：春", 1 "1：夏", 2 "2：秋", 3 "3：冬"
  int Dvr3K = 0;
  int Dvr3U = 0;
  // Season shift: 0 "旧仕様" former rule, 1 one bar to the right
  int Dvr3Sf = 0;
  int Dvr3Spare = 0;
  // Names of the two change-day number series
  QString HgAS;
  QString HgBS;
  // Change-day series A: ten bar counts
  std::array<int, 10> HgsA{};
  // Change-day series B: ten bar counts
  std::array<int, 10> HgsB{};
  // Start point of the change-day counts (as FiboDp)
  int HgDp = 0;

  friend bool operator==(const TChartParam& A, const TChartParam& B);
};

// The fields of TChartParam, in record order.
std::span<const TParamField<TChartParam>> ChartParamFields();

// The span field of a lower-pane item; nullptr outside chiPvDn..chiDkAv.
inline Currency* AxisHOf(TChartParam& Param, TChtItem Item) {
  return Item >= AxisHFirst && Item <= AxisHLast ? &Param.AxisH[Item - AxisHFirst] : nullptr;
}

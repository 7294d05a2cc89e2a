#pragma once
// The bar record of a chart: one TData per bar, everything the chart knows of
// that bar (prices and margin figures of the price file, the comparison codes,
// every indicator value of the displayed range, one flag per signal kind, the
// simulation results, the user's own trades and own simulation entries).
//
// The record is split into parts by what resets them, and the parts are base
// classes so the fields read flat (Bar.Ed, Bar.Av1S, Bar.SimFlags[smAv1k]):
//   TDataPrice   the price part, the memo and the session mark;
//   TDataEx      the five comparison groups (only the comparison loader
//                writes them; no reset touches them);
//   TDataIdx     the indicator block and the own-simulation part, reset for
//                every recomputed bar by InitDataIdx;
//   TDataSim     the signal flags, simulation results and own trades.
// A default-constructed part is a reset part: every field is 0, false or
// empty except the four fields with initial values of their own in
// TDataIdx. Families of indicators add their fields to TDataIdx (the field of
// a chart item is named after the item without "chi": chiAv1S is Av1S) with a
// default initialiser, and the resets keep working unchanged.
//
// Prices, amounts and indicator values are money; volumes and margin
// balances are stored divided by 1,000; ratios in the same fixed point.

#include <QChar>
#include <QString>
#include <array>
#include <vector>

#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

// One price record: the accumulator of a minute bar while a minute file is
// aggregated, and one of the three rescaled copies of a bar.
struct TKbData {
  Currency St, Hi, Lo, Ed, Dk;
  QString Txt;
};

// One comparison code on a bar.
struct TExData {
  Currency ExEd;      // its close (carried forward over bars without one)
  Currency ExPer;     // ExEd in percent of its base value
  Currency ExRatio;   // the chart's close / ExEd
  Currency ExDiff;    // the chart's change minus its change, in points
  Currency ExRatio2;  // the chart's close / ExEd, as ExRatio
};

inline constexpr int ExDataCount = 5;  // comparison codes 1..5

struct TDataPrice {
  TDateTime Dt = 0;  // day serial; minute bars: the start time of the bar
  Currency St, Hi, Lo, Ed;
  Currency Ch;                // adjusted close; a positive one marks a finished day
  Currency Dk;                // volume / 1,000
  Currency Uz, Kz, Uzz, Kzz;  // margin balances and their changes / 1,000
  Currency Sb;                // margin ratio as the file holds it
  QString Txt;                // the diary memo
  int SessionTop = 0;         // 1 on the first bar of a minute session
};

struct TDataEx {
  // ExDatas[0] is comparison code 1.
  std::array<TExData, ExDataCount> ExDatas{};
};

struct TDataIdx {
  // Moving averages with their slopes, deviations, crosses and perfect order.
  Currency Av1, Av2, Av3, Av1S, Av2S, Av3S, Av1B, Av2B, Av3B, Av1U, Av2U, Av3U;
  Currency AvGcU, AvGcB, AvDcU, AvDcB, AvZB;
  // The trend direction of the main averages ('U', 'D' or a blank) and their
  // turning mark ('K', 'U' or a blank).
  QChar AvTrMk = QLatin1Char(' ');
  QChar AvTnMk = QLatin1Char(' ');
  // The fourth and fifth averages, HMA, ALMA, KAMA, momentum average, VWAP.
  Currency Av4B, Av5, HMAS, HMAR, KAMAS, KAMAK, MoMaD, Vwp1, Vwp2, Vwp3;
  Currency IchiB;
  // Bands, channels and pivots.
  Currency BoAB, BoBB, BoAW, BoBW, KltBo, PivoD, FbPvD;
  // Trend indicators.
  Currency MACD, MacdU, MACB, MacBU, Stc1, DMI1, Dmi1U, Vec;
  // Oscillators.
  Currency Psyc, PsycU, RSI1, Rsi1U, RSIMU, RSIBB, SRsi1, Vd1, Vd1U, QQE, RCI1, Rci1U, Sto1, Sto2, Sto1U, Sto2U, DSto;
  Currency R1, RU, C1, C2, Uo1, UoU, WAD, Eld, EldU, SRoc1, SRocU, Co1, CoU, Cci1, Shin2;
  // Volume indicators and volume deltas.
  Currency Obv2, Vo, SVR, Fo, Ad, Cvd, Cpvd, CpvS;
  // Aroon, ATR, NR bars, new-price bars, safe zone.
  Currency Arn, AtrK, NRD, SinNeHH, SinNeLL;
  int Sin8Cnt = 0;
  // Volume averages, averaged candles, volatility boxes.
  Currency Deki, DkAv1, CaAv, SGVaD;
  // Display values in percent of a scale.
  Currency EldPct, ForAv1Pct, DkAv1Raw;
  // Parabolic state (0, 1, 2) and levels, regression channel.
  int ParaB = 0;
  Currency ParaSar1, ParaSar2, SnkAB, SnkAW, SnkBB, SnkBW;
  // The three Ichimoku conditions ("T", "F", "-"), then "K" for the buy
  // signal smIc5k and "U" for the sell signal smIc5u, else "-".
  QString Sanyaku = QStringLiteral("-----");
  // Three rescaled copies of the bar's prices.
  std::array<TKbData, 3> KbDatas{};
  // The bar's entry in the simulation, -1 for none.
  int SimIdx = -1;
};

// Per-signal flags of a bar, indexed by TSimItem.
using TSimFlags = std::array<bool, SimItemCount>;

struct TDataSim {
  TSimFlags SimFlags{};
  // Simulation results and marks.
  int SimSide = 0;  // 1 a buy entry, -1 a sell entry
  int SimBuyExit = 0, SimSellExit = 0, SimGapMark = 0;
  Currency SimProfit;
  int WeekBuyMark = 0, WeekSellMark = 0;  // weekly signals on a daily bar
  // Own trades of the bar's date.
  int BuyQty = 0;
  Currency BuyPrice;
  int SellQty = 0;
  Currency SellPrice;
  int InQty = 0;
  Currency InPrice;
  int OutQty = 0;
  Currency OutPrice;
};

struct TData : TDataPrice, TDataEx, TDataIdx, TDataSim {};

// The bar array of a chart, index 0 the oldest bar.
using TDatas = std::vector<TData>;

// Resets a bar before it is filled: every part except the comparison groups.
void InitData(TData& Bar);
// Resets the indicator block (and the own-simulation part) of a bar alone.
void InitDataIdx(TData& Bar);

#pragma once
// The bar record of a chart: one TData per bar, everything the chart knows of
// that bar (prices and margin figures of the price file, the comparison codes,
// every indicator value of the displayed range, one flag per signal kind, the
// simulation results, the user's own trades and own simulation entries).
//
// The record is split into parts by what resets them:
//   TDataPrice   the price part, the memo and the session mark;
//   TDataEx      the five comparison groups (only the comparison loader
//                writes them; no reset touches them);
//   TDataIdx     the indicator block and the own-simulation part, reset for
//                every recomputed bar by InitDataIdx;
//   TDataSim     the signal flags, simulation results and own trades.
// The price and comparison parts and the fields computed over every bar
// (TDataWhole) are base classes, so their fields read flat (Bar.Ed,
// Bar.ExDatas, Bar.MacdLine). The indicator block and the signal part are more
// than nine tenths of a record and most bars of a long chart never have them
// written (the file's bars before the first computed one, a minute file of
// every session): each is a block of its own, made on the first write, and
// read through X() and S() (Bar.X().Av1S, Bar.S().SimFlags[smAv1k]). A bar
// without a block reads a reset block, so a block made or not never changes
// a value; copies copy the blocks' contents.
// A default-constructed part is a reset part: every field is 0, false or
// empty except the five fields with initial values of their own in TDataIdx
// (Sanyaku, the blank marks AvTrMk, AvTnMk and FrcMk, SimIdx). TDataIdx holds
// every field of every indicator family now, grouped by family, the items a
// default run leaves off last (the field of a chart item is named after the
// item without "chi": chiAv1S is Av1S).
//
// Prices, amounts and indicator values are money; volumes and margin
// balances are stored divided by 1,000; ratios in the same fixed point.

#include <QChar>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>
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

// One averaged candle of a level (1..9) on a bar.
struct TCaAvRec {
  Currency Op, Hi, Lo, Ed;
  Currency Diff;     // Ed - Op
  Currency DiffPct;  // Diff in percent
  int Run = 0;
};

// The volatility box a bar belongs to.
struct TSgBoxRec {
  Currency Op, Hi, Lo, Ed;
  int First = 0, Last = 0;  // bar indices
};

// The indicator fields a display computes over every bar of the array, not
// only from its first computed bar: the pre-passes of the cumulative volume
// deltas, the MACD lines, the CCI average and Coppock's rate of change. A
// long chart has them on every bar, so they lie in the record itself, and
// the bars before the first computed one need no indicator block for them.
// Reset with the indicator block.
struct TDataWhole {
  Currency CvdAdd, CvdCum, Cvd, CvdRate, CpvdCum, Cpvd, CpvS;
  Currency MacdLine, MacBLine, MacdMid, MacBMid;
  Currency CciAv, CopRoc;
};

// The indicator block, by family, and the own-simulation part. Every field
// is computed per bar by the display pipeline (or the signal computation);
// Currency unless noted. Arrays follow the indexes the families use: where
// a family counts from 1 (IchiCh, OldDt, CaAv) entry 0 is unused.
//
// A run walks the blocks of hundreds of bars per family, and a block is
// tens of cache lines: the fields the default items and the signal
// computation write lie first, by family, and the fields of the items the
// default sets leave off (and of the own trades and simulation) after them,
// so that the lines a run touches hold few fields it never writes. The
// signal computation clears SenkA to TrLnDir on every bar: that stretch
// starts on a line of the block (blocks start on a line), so it takes five
// lines, not six. The order changes no value: fields are named, never
// reached by position.
struct TDataIdx {
  // A bar's block comes from a pool of huge pages (see BarData.cpp).
  static void* operator new(size_t Size);
  static void operator delete(void* P) noexcept;

  // ---- non-time-series charts drawn along the time axis
  Currency SinNeHH, SinNeLL, SinNeEd, SinNeSt;
  int SinNeCnt = 0;
  Currency KagiSt, KagiEd;
  int KagiCnt = 0;
  Currency RenkoSt, RenkoEd;
  int RenkoNew = 0, RenkoCnt = 0;
  Currency PfSt, PfEd, PfUpRev, PfDnRev;
  int PfNew = 0, PfCnt = 0;
  Currency AnWtEd, AnWtDk;  // inverse watch: average close and volume

  // ---- moving averages
  Currency Av1U, Av2U, Av3U;  // source values
  Currency Av1, Av2, Av3;
  Currency Av1E1, Av1E2, Av1E3, Av2E1, Av2E2, Av2E3, Av3E1, Av3E2, Av3E3;
  Currency Av1H, Av2H, Av3H, Av1L, Av2L, Av3L;
  Currency Av1S, Av2S, Av3S;  // slopes, per mille
  Currency Av1B, Av2B, Av3B;  // deviations, percent
  int Av1Cnt = 0, Av2Cnt = 0, Av3Cnt = 0;
  Currency AvZ1, AvZ2, AvZ3;
  int AvZB = 0, AvZCnt = 0;  // perfect-order state 1..6 and its length
  // The golden- and dead-cross pairs of the signal settings.
  Currency AvGcF, AvGcU, AvGcB, AvDcF, AvDcU, AvDcB;
  // The trend direction of the main averages ('U', 'D' or a blank) and their
  // turning mark ('K', 'U' or a blank).
  QChar AvTrMk = QLatin1Char(' ');
  QChar AvTnMk = QLatin1Char(' ');

  // ---- fractal
  QChar FrcMk = QLatin1Char(' ');  // 'U' top, 'D' bottom, ' ' neither
  uint8_t FrcSt = 0;               // 1, 9, 5, 10 or 0
  int FrcCnt = 0;
  Currency FrcLo, FrcHi;

  // ---- alligator, Ichimoku, Wilder trend, high-low bands
  Currency AvK1, AvK2, AvK3;
  Currency IchiTen, IchiKij, IchiTK, IchiB, IchiSkA, IchiSkB;
  std::array<Currency, 6> IchiCh{};  // [1..5]: lagging spans
  int IchiChIdx = 0;
  Currency Ichi2Ten, Ichi2Kij, Ichi2SkA, Ichi2SkB, Ichi2Ch;
  int WdrCnt = 0;
  Currency HLBndH1, HLBndM1, HLBndL1, HLBndH2, HLBndM2, HLBndL2;

  // ---- trailing, Hull, ALMA, KAMA and momentum averages, parent VWAP
  Currency Av4E1, Av4E2, Av4E3, Av4B, Av4Vol, Av4Trail, Av4SE1, Av4SE2, Av4SE3, Av4;
  Currency Av5Fs, Av5Sl, Av5, Av5Vol, Av5Trail;
  Currency HmaRaw, HmaAv2, HMAS, HMAR, Alma, Kama, KAMAS, KAMAK;
  Currency MoMaPrice, MoMaSl, MoMaFs, MoMaRef, MoMaD;
  Currency Vwap, VwapPrice, VwapS, Vwp1, VwapAv, Vwp2, Vwp3;

  // ---- bands, channels and pivots
  Currency BoAMid, BoASg, BoAUp3, BoAUp1, BoALo1, BoALo3, BoAB;
  Currency BoBMid, BoBSg, BoBUp1, BoBLo1, BoBB;
  Currency BoAW, BoBW;  // band widths (signal computation)
  Currency Bo4AUp, Bo4AMid, Bo4ALo, Bo4BUp, Bo4BMid, Bo4BLo, Bo4CUp, Bo4CMid, Bo4CLo, Bo4DUp, Bo4DMid, Bo4DLo;
  Currency KeltAtr, KeltMid, KeltUp, KeltLo, KeltWd, KeltBoWd, KeltSqz, KltBo;
  Currency EldSzAv;
  uint8_t EldSzUp = 0;  // 1 rising, 0 falling
  char ScalMk = 0;      // 'K' buy, 'U' sell
  Currency ScalPr, ScalStop;
  Currency PivoP, PivoR1, PivoR2, PivoHBOP, PivoS1, PivoS2, PivoLBOP, PivoD;
  Currency PivoSt, PivoHi, PivoLo, PivoEd;
  Currency FbPvL0, FbPvL1, FbPvL2, FbPvL3, FbPvL4, FbPvL5, FbPvL6, FbPvL7, FbPvL8, FbPvD;

  // ---- trend indicators
  Currency MacdSg, MacBSg, MACD, MACB, MacdU, MacBU;
  Currency StcShort1, StcLong1, StcShort2, StcLong2, Stc1, StcLine2;
  Currency DMI1, DmiMinus, Adx, DxAv, DmiDiff, DmiDiffCh, DmiBase, Dmi1U, Dx2, Adx2, Adxr2;
  Currency Vec, VecSg, VecBase;
  Currency InYoAv1, InYoAv2, InYoAv3, InYoAv4;
  Currency KInYoAv1, KInYoAv2, KInYoAv3, KInYoAv4, KInYoAv5;

  // ---- oscillators
  Currency Psyc, PsycBase, PsycU;
  Currency RSI1, RsiLine2, Rsi1Base, Rsi1U;
  Currency RsiB, RsiBAv, RSIBB, RsiBZ, RsiBBand1, RsiBBand2;
  Currency RSIMU, RsiMaUp, RsiMaDn, RsiMaRsi, RsiMaSg, RsiMaD, RsiMaDU;
  Currency SRsiRsi1, SRsiRsi2, SRsi1, SRsiLine2;
  Currency Vd1, Vd1Sg, Vd1Base, Vd1U;
  Currency QQEUp, QQEDn, QQERsi, QQE, QQEAtr, QQETrail;
  Currency RCI1, RciLine2, RciBase, Rci1U;
  Currency StoK, Sto1, Sto2, StoBase, Sto1U, Sto2U;
  Currency DStoK1, DStoS1, DStoK2, DSto, DStoSg;

  // ---- volume indicators
  Currency Obv2, ObvAv1, ObvAv2;
  int ObvDir = 0;  // 1 rising, 2 falling
  Currency Vo, VoLine2, SVR, SvrE1, SvrE2, SvrE3, SvrSig, SvrAtr, SvrTrail;
  Currency ForAv1, ForAv2, ForDiff, AdSum, Ad, Ad2;

  // ---- Aroon, ATR and volatility, NR bars
  Currency ArnUp, ArnDn, Arn, AtrBase, Atr, AtrK, VvsAtr, VvsHi, VvsLo, NrTr;
  int NrRank = 0;
  Currency NrHi, NrLo, NRD;
  Currency AtrBUp, AtrBUpMid, AtrBLoMid, AtrBLo;  // ATR bands (signal computation)

  // ---- range and momentum oscillators
  Currency R1, RLine2, RBase, RU;
  Currency C1Sum, C1, C1Rate, C2Sum, C2, C2Rate;
  Currency Uo1, UoSg, UoBase, UoU;
  Currency WADSum, WAD, WAD2;
  Currency EldBase, Eld, EldBear, EldU, EldL, EldRate;
  Currency SRocBase, SRocBase2, SRoc1, SRocLine2, SRocU;
  Currency Cci1, CciSg, Co1, CoSg, CoBase, CoU, Shin1, Shin2;

  // ---- candle shapes, patterns and runs
  int CanShape = 0;
  Currency CanPos1;
  int CanPat2 = 0;
  Currency CanPos2;
  int CanPat3 = 0;
  Currency CanPos3, HigeMax;
  int MadoCnt = 0, HeiCnt = 0;

  // ---- display values in percent of a scale or range
  Currency MacdLinePct, MacdSgPct, MacdPct, MacdPctChg, MacBLinePct, MacBSgPct, MacBPct, MacBPctChg;
  Currency AtrPct, AtrDsp, EldPct, EldBearPct, ForAv1Pct, ForAv2Pct, ForDiffPct, DkFlowPct, DkAv1Raw, DkAv2Raw;
  Currency AvKB1, AvKB2, BoAUpSim, BoALoSim, BoBUpSim, BoBLoSim, VvsUpper, VvsLower;
  int VvsDir = 0, VvsFallCnt = 0, VvsRiseCnt = 0;

  // ---- safe-zone stops and new-price counts
  Currency EldSzK, EldSzU, EldSzKMin, EldSzUMax;
  int Sin8Cnt = 0, Sin8Rev = 0, Sin8Cnt1 = 0;

  // ---- volume averages, averaged candles, volatility boxes, moon age
  Currency DkAv1, DkAv2, Deki, DkFlow;
  std::array<TCaAvRec, 10> CaAv{};  // levels [1..9]
  int SGVaD = 0;                    // box length in bars
  TSgBoxRec SgBox;
  int MoonAge = 0;

  // ---- lines of the signal computation
  std::array<Currency, 7> SenkA{}, SenkB{};  // target levels, the centre at [3]
  Currency SnkAB, SnkAW, SnkBB, SnkBW;
  std::array<Currency, 5> TreSk{};  // the centre at [2]
  // Line rate (per mille) and sigma of the regression channels A and B.
  Currency SnkAR, SnkAS, SnkBR, SnkBS;
  // Kagi breakouts: the break level (on the break bar), the previous
  // line's high and low, the running count from the break (+-1001 ...).
  Currency KgBrk, KgH, KgL;
  int KgCnt = 0;
  // Point-and-figure breakouts: the running count from the break.
  int PfSgCnt = 0;
  // The three Ichimoku conditions ("T", "F", "-"), then "K" for the buy
  // signal smIc5k and "U" for the sell signal smIc5u, else "-". A fixed
  // field, so writing it on every bar allocates nothing.
  std::array<char, 5> Sanyaku{'-', '-', '-', '-', '-'};
  // The bar's entry in the simulation, -1 for none.
  int SimIdx = -1;
  // States the per-bar signal rows carry from bar to bar.
  int HlCnt = 0;    // HL band run count
  Currency HlExit;  // HL band wait-and-see exit level
  Currency DrStop;  // Dip and Rally stop level
  int DrTrack = 0;  // Dip and Rally: 1 a long tracked, -1 a short
  int AnWtCd = 0;   // inverse-watch code
  // ---- more states of the per-bar signal rows (signal computation)
  Currency IchiKumo;  // the close against the cloud, on the last priced bar
  int ScalSt = 0;     // scalping state: 1 after a buy, 5 after a sell
  int DStoSt = 0;     // Doda stochastics state: 1, 5, 9, 10 or 0
  int SgvCnt = 0;     // run count of the variable aggregated bars
  int TrLnDir = 0;    // drawn trend lines: 1 after a buy, -1 after a sell
  // Parabolic SAR.
  int ParaB = 0;  // 0, 1 falling, 2 rising
  Currency ParaHi, ParaLo;
  Currency ParaSar1, ParaSar2;

  // ==== items the default sets leave off, and the own trades and simulation

  // ---- own-trade positions
  Currency PosBuyPct, PosSellPct, PosBuyQty, PosSellQty, PosBuyAv, PosSellAv;

  // ---- old-price overlays and the three rescaled bar copies
  std::array<TKbData, 3> KbDatas{};
  Currency KbEdMax, KbEdMin;
  std::array<Currency, 5> Old{};     // old price n = 1..5 periods back at [n - 1]
  std::array<TDateTime, 6> OldDt{};  // [1..5]: the date it was taken from
  std::array<Currency, 5> OldY{};    // as drawn on the price pane
  std::array<Currency, 5> OldD{};    // difference line

  // ---- the GMMA groups and the oscillators' other modes
  std::array<Currency, 12> Gmma{};  // 0..5 short group, 6..11 long group
  Currency Rsi1Up, Rsi1Dn, Rsi2Up, Rsi2Dn, RsiBUp, RsiBDn;
  Currency SRsi1Up, SRsi1Dn, SRsi2Up, SRsi2Dn;
  Currency RciLine3;
  Currency SvrF1, SvrF2, SvrF3;
  // Width of the bar in the volume-width bar kind (series fill).
  Currency ArmsWidth;
  // ---- trend points: closes beyond the segment's running extreme (+ up, - down)
  int TrendNewCnt = 0;

  // ---- the A, B and C averages and the own simulation entries of the
  // bar's date: off by default, and written below a run's first computed
  // bar (shifted lines, the replay over every bar), so they lie together at
  // the end, where the reset below that bar finds them in a few lines.
  Currency AvA, AvB, AvC;
  uint16_t MySimBuyState = 0;  // a set of states, bit n for state n (1..8)
  int MySimBuyCnt = 0;
  Currency MySimBuyRes;
  uint16_t MySimSellState = 0;
  int MySimSellCnt = 0;
  Currency MySimSellRes;
  // The prices of the bar's own-simulation entries (long and short record)
  // and the position amount that, with its count, gives the average.
  Currency MySimBuyEntry, MySimBuyExit, MySimBuyLimit, MySimBuyAmount;
  Currency MySimSellEntry, MySimSellExit, MySimSellLimit, MySimSellAmount;
};

// Per-signal flags of a bar, indexed by TSimItem.
using TSimFlags = std::array<bool, SimItemCount>;

// Signal run counts of a bar, indexed by the buy signal (2..127 used).
using TSimRuns = std::array<int32_t, SimPairOffset + 1>;

// The exit levels of a bar: stop, target and trailing stop of a short and
// of a long position.
enum TSimKtLevel : uint8_t { klShortStop, klLongStop, klShortTarget, klLongTarget, klShortTrail, klLongTrail };

// ---- the user's own simulation orders replayed on the bars: the ledger of
// one side (long or short) of a bar. The order kinds of the bar are bits 1..8
// (1 buy, 2 settle the long, 3 buy limit, 4 cancel it, 5 sell, 6 settle the
// short, 7 sell limit, 8 cancel it); a filled limit also sets its market bit.
struct TMySimLedger {
  uint16_t Kinds = 0;
  int32_t OrderQty = 0;   // market quantity entered on the bar plus filled limit quantity
  int32_t SettleQty = 0;  // settled quantity (negative), cut to the position
  int32_t LimitQty = 0;   // limit quantity still pending after the bar
  int32_t CancelQty = 0;  // cancelled quantity (negative)
  int32_t Position = 0;   // quantity held after the bar
  Currency AvPrice;       // entered market price, then the position's average cost
  Currency SettlePrice, LimitPrice, CancelPrice;
  Currency Cost;         // cost of the position
  Currency MarketValue;  // position x close
  Currency Realised;     // realised profit of the current position
  Currency Favour;       // best move per unit in favour since the position opened
  Currency Adverse;      // worst move per unit against it
  Currency Total;        // realised + unrealised profit
  Currency Rate;         // Total x 100 / Cost
};
inline constexpr int MySimBuySide = 0;   // the long ledger
inline constexpr int MySimSellSide = 1;  // the short ledger

struct TDataSim {
  static void* operator new(size_t Size);
  static void operator delete(void* P) noexcept;

  TSimFlags SimFlags{};
  // The run counter of each signal pair over the bars (positive: a buy run,
  // negative: a sell run), written by the signal computation.
  TSimRuns SimRuns{};
  // Simulation results and marks.
  int SimState = 0;  // 0 no position, 1 long held, 2 short held
  int SimSide = 0;   // 1 a buy entry, -1 a sell entry
  int SimBuyExit = 0, SimSellExit = 0, SimGapMark = 0;
  Currency SimBuyGain, SimSellGain, SimBuyGainPct, SimSellGainPct;
  Currency SimRealSum, SimBuyResult, SimSellResult;
  Currency SimProfit;
  // ---- simulated trading on the signals. Besides the results above
  // (SimSide the position state, the run count of the combined decision;
  // SimState the trade mark; SimGapMark the session close mark, 1 a long
  // and -1 a short forced closed; SimBuyGain/SimSellGain and their Pct the
  // open trade valued at this bar; SimRealSum the running profit of closed
  // trades; SimBuyResult/SimSellResult the closed trade on its exit bar):
  int SimBuyCnt = 0, SimSellCnt = 0;  // decisions after combination, 9999 a forced session close
  int SimAllRun = 0;                  // 1 every chosen buy in a long run, -1 every sell in a short run
  int SimEntryIdx = 0;                // entry bar and price of the trade the bar lies in
  Currency SimEntryPrice;
  // Exit levels, indexed by TSimKtLevel.
  std::array<Currency, 6> SimKtLevels{};
  int WeekBuyMark = 0, WeekSellMark = 0;  // weekly signals on a daily bar
  // ---- the simulated position on the bar (the signal step writes it; the
  // price pane steps its averages): the open count with its average price
  // (the sell side keeps the total, the average is total / count), a
  // second count with its price, and the exit flags (bit 1 buy, bit 5 sell).
  int SimPosBuyCnt = 0, SimPosBuyCnt2 = 0;
  Currency SimPosBuyAv, SimPosBuyPr2;
  int SimPosSellCnt = 0, SimPosSellCnt2 = 0;
  Currency SimPosSellTotal, SimPosSellPr2;
  uint8_t SimPosFlags = 0;
  // Own trades of the bar's date.
  int BuyQty = 0;
  Currency BuyPrice;
  int SellQty = 0;
  Currency SellPrice;
  int InQty = 0;
  Currency InPrice;
  int OutQty = 0;
  Currency OutPrice;
  // The own-simulation ledgers, [MySimBuySide] and [MySimSellSide].
  std::array<TMySimLedger, 2> MySim{};
};

// The reset blocks a bar without blocks of its own reads.
const TDataIdx& BlankIdxBlock();
const TDataSim& BlankSimBlock();

struct TData : TDataPrice, TDataEx, TDataWhole {
  TData() = default;
  TData(const TData& O) : TDataPrice(O), TDataEx(O), TDataWhole(O), Ix_(Clone(O.Ix_)), Sx_(Clone(O.Sx_)) {}
  // The moves take the price part (its memo text) and the blocks; the rest
  // is plain values.
  TData(TData&& O) noexcept
      : TDataPrice(std::move(static_cast<TDataPrice&>(O))),
        TDataEx(O),
        TDataWhole(O),
        Ix_(std::move(O.Ix_)),
        Sx_(std::move(O.Sx_)) {}
  TData& operator=(const TData& O) {
    if (this == &O) return *this;
    TDataPrice::operator=(O);
    TDataEx::operator=(O);
    TDataWhole::operator=(O);
    CopyBlock(Ix_, O.Ix_);
    CopyBlock(Sx_, O.Sx_);
    return *this;
  }
  TData& operator=(TData&& O) noexcept {
    TDataEx::operator=(O);
    TDataWhole::operator=(O);
    Ix_ = std::move(O.Ix_);
    Sx_ = std::move(O.Sx_);
    TDataPrice::operator=(std::move(static_cast<TDataPrice&>(O)));
    return *this;
  }
  ~TData() = default;

  // The indicator block: made (reset) on the first writing access.
  TDataIdx& X() {
    if (!Ix_) [[unlikely]]
      Ix_ = std::make_unique<TDataIdx>();
    return *Ix_;
  }
  const TDataIdx& X() const { return Ix_ ? *Ix_ : BlankIdxBlock(); }
  // The signal and simulation part, likewise.
  TDataSim& S() {
    if (!Sx_) [[unlikely]]
      Sx_ = std::make_unique<TDataSim>();
    return *Sx_;
  }
  const TDataSim& S() const { return Sx_ ? *Sx_ : BlankSimBlock(); }
  // The blocks if made (null: reads as reset).
  const TDataIdx* IdxBlock() const { return Ix_.get(); }
  const TDataSim* SimBlock() const { return Sx_.get(); }
  TDataIdx* IdxBlock() { return Ix_.get(); }
  TDataSim* SimBlock() { return Sx_.get(); }
  // Where the record keeps its blocks' addresses: a pass that will reach a
  // bar's block some steps on asks for this line first, so taking the
  // address later does not wait for the record.
  const void* BlockLinks() const { return &Ix_; }

 private:
  template <class T>
  static std::unique_ptr<T> Clone(const std::unique_ptr<T>& P) {
    return P ? std::make_unique<T>(*P) : nullptr;
  }
  // A copy keeps the block it has: a reset block stands for no block.
  template <class T>
  static void CopyBlock(std::unique_ptr<T>& D, const std::unique_ptr<T>& S) {
    if (S) {
      if (D)
        *D = *S;
      else
        D = std::make_unique<T>(*S);
    } else if (D) {
      *D = T{};
    }
  }
  std::unique_ptr<TDataIdx> Ix_;
  std::unique_ptr<TDataSim> Sx_;
};

// The memory of a bar array. A chart's array of thousands of records is tens
// of megabytes, walked bar by bar at the record's stride by every pass: a
// large array is placed on 2 MiB boundaries and asked of the system in huge
// pages where the system gives them, so its first load takes a few page
// faults instead of thousands and each pass misses the address cache far
// less often. Small arrays come from the ordinary heap.
void* AllocateBarMemory(size_t Bytes);
void FreeBarMemory(void* P, size_t Bytes) noexcept;

template <class T>
struct TBarAllocator {
  using value_type = T;
  TBarAllocator() = default;
  template <class U>
  TBarAllocator(const TBarAllocator<U>&) noexcept {}
  T* allocate(size_t N) {
    if (N > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateBarMemory(N * sizeof(T)));
  }
  void deallocate(T* P, size_t N) noexcept { FreeBarMemory(P, N * sizeof(T)); }
  template <class U>
  bool operator==(const TBarAllocator<U>&) const noexcept {
    return true;
  }
};

// The bar array of a chart, index 0 the oldest bar.
using TDatas = std::vector<TData, TBarAllocator<TData>>;

// A money field of a bar's indicator values: in the indicator block, or
// among the fields computed over every bar (TDataWhole), for tables that
// name both.
struct TIdxField {
  Currency TDataIdx::*Idx = nullptr;
  Currency TDataWhole::*Whole = nullptr;
  constexpr TIdxField() = default;
  constexpr TIdxField(Currency TDataIdx::*F) : Idx(F) {}      // NOLINT(google-explicit-constructor)
  constexpr TIdxField(Currency TDataWhole::*F) : Whole(F) {}  // NOLINT(google-explicit-constructor)
  const Currency& Of(const TData& B) const { return Whole ? B.*Whole : B.X().*Idx; }
  Currency& Of(TData& B) const { return Whole ? B.*Whole : B.X().*Idx; }
  explicit constexpr operator bool() const { return Idx || Whole; }
};

// Resets a bar before it is filled: every part except the comparison groups.
void InitData(TData& Bar);
// Resets the indicator block (and the own-simulation part) of a bar alone.
void InitDataIdx(TData& Bar);

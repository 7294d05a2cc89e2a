#pragma once
// What a calculation-only run (TChartA::ShowKabuka over a range on a
// CalcOnly chart) leaves on its chart, in one copyable block: the parts of
// the bars it writes, the run's positions and statistics, the records and extremes of its phases and
// of the signal computation, the marks of the current set, the indicator
// context's results and the families' pass state.
//
// A run writes all of it afresh from the chart's inputs (the loaded prices,
// the current set's parameters, thresholds and item sets, the marks of the
// set): on a chart whose inputs are those a run left, the same run writes
// what it wrote then. The caller decides that the inputs agree (see
// SaveRunState's callers); RestoreRunState then puts back what the run
// would write, and nothing else: a record that the run writes for the
// current set only is put back for that set only, and a bar part the run
// leaves as it finds it (the signal part below the first computed bar,
// which a set showing a longer span may have written since) stays as it is.
//
// Some outputs depend on the signal steps the run went through. The item
// ranges of the zone step (TChartA::ItemRanges) are written for the items
// that step took: the caller names them in RangesWritten.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/ChartA.h"

struct TChartRunState {
  bool Valid = false;
  int IniMode = 0;  // the set whose marks are kept

  // ---- the bars. A run reads the loaded part of every bar: it is kept
  // whole, so that the caller can tell the prices are those the run read.
  // A run writes the indicator block of every bar, after resetting it as
  // TChartA::ResetIdxForRun does (whole blocks from the bar it last wrote
  // from, the fields that reach back below), and from its first computed
  // bar (IdxWrittenFrom) on the comparison groups and the signal part; it
  // writes no other part.
  std::vector<TDataPrice> Prices;
  // ADatas hold the prices kept here: the loaded part of every bar, what a
  // load writes and a run reads.
  bool SamePricesAs(const TDatas& ADatas) const;
  // Below the first computed bar only the reaching fields are read, the
  // rest of the block holding reset values there: of those only the pieces
  // (up to a line's eight 8-byte words) that differ from a reset block's
  // are kept, with one byte a piece saying which.
  std::vector<uint8_t> Kept;
  // The kept words, bar after bar: the first WordCount of WordRoom.
  std::unique_ptr<uint64_t[]> Words;
  size_t WordRoom = 0, WordCount = 0;
  // From the first computed bar on the bars are kept whole, records and
  // blocks: a block is copied at memory speed, where sorting its lines into
  // written and reset ones took a compare and a branch a line, both ways.
  // The records and their blocks keep their storage from one save to the
  // next.
  TDatas Above;
  // The bars of Above were handed to the chart (RestoreRunState): Above
  // holds the chart's old bars since.
  bool AboveTaken = false;
  // ---- positions and range statistics
  int FCdsHigh = -1, SIndex = -1, EIndex = -1, LastIdx = -1;
  TDateTime SDate = 0, EDate = 0, KeepEDate = 0;
  int FunMinutes = 0;
  int PricedCnt = 0, NewSessCnt = 0;
  int HiIdx = -1, LoIdx = -1;
  Currency EdMin, EdMax, AveBody, AveDaikin, DspAveDk;
  double DkScale = 1.0;
  std::array<std::array<Currency, 10>, 2> CntTbl{};
  std::array<std::array<Currency, 9>, 2> TrendCntTbl{};
  TSessions Sessions;

  // ---- the signal computation and the steps after it
  Currency AvRangeRate;
  Currency SnkAWMax, SnkAWMin, BoAWMax, BoAWMin, BoBWMax, BoBWMin;
  std::array<char, 5> SanyakuLast{};
  TSimTotals SimTotals;
  QChar LastSimMk;
  char DvrCode1 = '-', DvrCode2 = '-', DvrSeason = '-', DvrSeasonLast = '-';
  std::array<std::vector<TChartA::TChannelWindow>, 3> ChannelWins;
  std::vector<TChartA::TZoneRec> Dvr1Zones, Dvr2Zones;
  std::vector<TChtItem> Dvr3Items;
  std::vector<TChartA::TExcursion> DvrExcursions;
  std::vector<TChartA::TSeasonZone> Seasons, KindSeasons;
  std::array<TChartA::TItemRange, TChartA::ZoneItemLast - TChartA::ZoneItemFirst + 1> ItemRanges{};
  std::array<bool, TChartA::ZoneItemLast - TChartA::ZoneItemFirst + 1> RangesWritten{};
  TMarkItems MarkItems;
  TShiftSims ShiftSims;
  TShiftRecs ShiftRecs{};
  Currency ShiftYosoH, ShiftYosoP;
  std::array<Currency, 2> MySimTotals{};
  std::vector<TKjRieki> KjRiekis;

  // ---- indicator phases: turning points, scales, side charts, old prices,
  // comparison codes, the session anchor
  Currency DekiCenter;
  int TrendLastPeak = -1, TrendLastTrough = -1;
  TTrendDatas TrendDatas, TrExDatas;
  Currency TrendLastEd, TrendTurnLevel;
  Currency MacdHistScale, MacBHistScale, MaxMargin, ArmsPos;
  TPfDatas PfDatas, Kagis, Renkos;
  TSinNeDatas SinNes;
  TPtCans PtCans, Sedais;
  int PtCanHiIdx = -1, PtCanLoIdx = -1;
  Currency PtCanHi, PtCanLo;
  TPtKDkTable PtKDkTbl{};
  Currency PtKDkMax, PtPvHi, PtPvLo;
  int SedaiHiIdx = -1, SedaiLoIdx = -1;
  Currency SedaiHi, SedaiLo;
  int PfCursor = -1, KagiCursor = -1, RenkoCursor = -1, SinNeCursor = -1, PtCanCursor = -1, SedaiCursor = -1;
  Currency OldMax, OldMin;
  int ExCdIdx = -1;
  bool ExCdFlag = false;
  std::array<Currency, 6> ExCdEd{}, ExCdRatio{}, ExCdHi{}, ExCdLo{};
  Currency ExCdBaseEd, ExCdSpan, ExCdLastEd;
  int ExCdLastIdx = -1;
  TDateTime CalcSessDt = 0;
  int CalcSessIdx = 0;

  // ---- the run's own state: the reset mark of the bars, the range
  // arguments, and the indicator context as the run left it (all but the
  // chart's pointers into itself and the error callback)
  int IdxWrittenFrom = 0;
  int RunArgS = -1, RunArgE = -1;
  struct TContext {
    TChtItems ChtIndexs;
    TSimItems Simulations, SimsOn, SimsStrict;
    TChartStyle Style = chtDay;
    uint8_t SijoKbn = 0;
    QString Code;
    bool HasDk = false, UsCode = false, CalcOnly = false, Shown = false, DevMode = false;
    int FunMinutes = 0, FCdsHigh = -1, SIndex = -1, EIndex = -1, CalcStart = 0, LastIdx = 0;
    TRangeStats Stats;
    Currency AnWtEdMin, AnWtEdMax, AnWtDkMin, AnWtDkMax;
    int AnWtStart = 0;
    Currency KjBuyRieki, KjSellRieki, SimBuyProfit, SimSellProfit;
  } Context;
  TIndicatorPass Pass;
};

// The run a chart keeps while TChartA::KeepPreSignalRuns is on: the first
// one since the chart's code was loaded, as its steps before the signal
// computation left it, with what those steps read as the run started (Start)
// and as they left it (AtSignals: fitting may have written the set's
// thresholds, which the signal steps then read). A run that starts from
// either reads what those steps read, so they would write what they wrote
// then. The marks of the set, the item ranges and the shift patterns are the
// signal steps' own (they read them as they find them), and stay as the
// chart holds them.
//
// Only the first is kept: a search's redraws come back to their first
// inputs (and a later search replays them), and keeping costs a good part of
// what it saves.
struct TChartA::TKeptRun {
  TPreSignalInputs Start, AtSignals;
  TChartRunState State;
};

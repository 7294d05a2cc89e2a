#pragma once
// The indicator pass of a thumbnail chart as plain calculation over the bar
// rows: the slots cleared, the range pass over the shown rows, and the bar
// loop that runs the indicator blocks oldest row first. It reads only what it
// is handed (the rows and a copy of the parameter record and item set) and,
// on minute bars, the market's session hours; TChartB::CalcIndexs takes the
// copy on the main thread and turns the results into series
// (ThumbActivation, ThumbFill, ThumbRanges).
//
// Conventions of every thumbnail indicator:
// - values are money; each step that makes money rounds to four decimals with
//   ties to even, while one expression keeps its products and quotients exact;
// - a recursive value reads its previous value from the previous row, which
//   for row 0 is an all-zero row, so a row whose close is not positive makes
//   the next row restart from its seed;
// - rings hold 201 entries: a longer period never fills and leaves 0;
// - running extremes start at the sentinels below.

#include <QString>
#include <array>
#include <initializer_list>
#include <memory>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"
#include "thumbnails/ThumbRows.h"

// Starts of running minima and maxima.
inline constexpr Currency ThumbMinStart = Currency(2147483647);
inline constexpr Currency ThumbMaxStart = Currency(-2147483647);

// What one run reads: a copy taken on the main thread.
struct TThumbPassIn {
  TChartParam Param;
  TChtItems Items;
  int ChartKind = 0;   // TThumbKind
  int StartIndex = 0;  // the first shown row
  int LastIndex = -1;  // the newest row
  QString Code;        // the chart's code (its market's sessions)
  bool MinuteBars = false;

  bool IsItem(TChtItem Item) const { return Items.Contains(Item); }
  bool IsAnyItem(std::initializer_list<TChtItem> List) const {
    for (TChtItem i : List)
      if (Items.Contains(i)) return true;
    return false;
  }
  bool IsShown(int Row) const { return Row >= StartIndex && Row <= LastIndex; }
};

// One ring of a run: 201 entries, its write position and fill flag, empty at
// the start of the run.
struct TThumbRing {
  std::array<Currency, ThumbRingSize> V{};
  int Pos = 0;
  bool Full = false;
};

// The ring routines with the pass' limit: a period above the ring's length
// never fills its ring and answers 0 (false), and nothing is written.
bool ThumbRingAve(TThumbRing& Ring, int N, Currency X, Currency& Ave);
bool ThumbRingSum(TThumbRing& Ring, int N, Currency X, Currency& Sum);
bool ThumbRingWma(TThumbRing& Ring, int N, Currency X, Currency& Wma);
// Highs and lows share the position and fill flag of RingH.
bool ThumbRingHL(TThumbRing& RingH, TThumbRing& RingL, int N, Currency H, Currency L, Currency& Hi, Currency& Lo);
int ThumbRingRankHL(TThumbRing& RingX, TThumbRing& RingH, TThumbRing& RingL, int N, Currency X, Currency H, Currency L,
                    Currency& Hi, Currency& Lo);
// Puts X into a ring of the last N values and answers whether it holds N of
// them; its entries 0 .. N - 1 are then the window (in ring order).
bool ThumbRingPut(TThumbRing& Ring, int N, Currency X);
// The true highest and lowest of the last N values, also below 0; false and
// both 0 before the ring holds N values.
bool ThumbRingExtremes(TThumbRing& Ring, int N, Currency X, Currency& Hi, Currency& Lo);

// What the range pass finds over the shown rows with a positive close.
struct TThumbRangeStats {
  int HiIndex = -1;  // highest high; a later equal high wins
  int LoIndex = -1;  // lowest low; a later equal low wins
  bool HasDk = false;
  Currency WPMin = ThumbMinStart, WPMax = ThumbMaxStart;  // weighted prices
  Currency CMin = ThumbMinStart, CMax = ThumbMaxStart;    // closes
  double DkSum = 0;
  Currency DkMax;
  Currency AvgDk;  // the volume sum over the shown rows' count
};

// Extremes the indicators collect while computing, for the rescaling of
// their slots over the shown rows (ThumbNormalise). Each indicator that
// collects one sets it; one left at 0 rescales to 0.
struct TThumbExtremes {
  Currency VecMax, AtrMax, AtrMin;
  std::array<Currency, 9> CaMax{};  // window j at j - 1
  Currency ObvMax, ObvMin, FoMax, AdMax, AdMin, WadMax, WadMin;
};

// The adaptive average's constants, once per run.
struct TThumbKamaConsts {
  Currency Fast, Slow;  // 2 / (period + 1)
  int WarmUp = 0;       // whole bars of the longest of its three periods
};

class TThumbPass;
struct TThumbRunState;

// One row of the bar loop as an indicator block sees it.
struct TThumbBar {
  TThumbPass& Pass;
  const TChartParam& Prm;
  int Row;
  TDataRowB& R;
  const TDataRowB& P;  // the previous row as computed so far; all zero for row 0
  Currency PrevC;      // P.Ed
};

// An indicator block of the bar loop. Blocks run in the order of
// ThumbBarBlocks for every row with a positive close; one marked NeedsPrevC
// only when the previous close is positive too. Each block checks its own
// items and parameters.
using TThumbBlockFn = void (*)(TThumbBar& Bar);
struct TThumbBlock {
  const char* Name;  // the routine named when it fails
  bool NeedsPrevC;
  TThumbBlockFn Fn;
};

class TThumbPass {
 public:
  TThumbPass(TDatas_& Rows, const TThumbPassIn& In);
  ~TThumbPass();

  // Every indicator slot of every row to 0; the base fields stay.
  void ClearSlots();
  // The shown rows' extremes, volume and prices (Range).
  void RangePass();
  // The bar loop over every row, oldest first, after the run's constants.
  void BarLoop();
  // The two regression channels over the newest rows, after the bar loop.
  void RegressionChannels();
  // The rescaled slots over the shown rows; on minute bars also the count
  // of session starts among them (Sessions).
  void Normalise();

  bool IsShown(int Row) const { return In.IsShown(Row); }
  bool IsValid(int Row) const { return Row >= 0 && Row < int(Rows.size()); }

  TDatas_& Rows;
  const TThumbPassIn& In;
  TThumbRangeStats Range;
  TThumbExtremes Ext;
  TThumbKamaConsts Kama;
  int MacdRows = 0;  // rows with a close that the MACD averages took
  // Rings and carries of the bar loop; only while it runs.
  std::unique_ptr<TThumbRunState> State;
  int Sessions = 0;
  double DkScale = 1;  // the volume display factor of the shown rows
  // The block running now (for the failure report).
  const char* Step = "ClearSlots";
};

// The blocks of the bar loop in their order.
const TThumbBlock* ThumbBarBlocks(int& Count);

#pragma once
// Williams %R (two lines), the candle power lines C1 and C2, the ultimate
// oscillator, Williams accumulation/distribution and the Elder bull and bear
// power, with their price-pane read-outs.

#include <algorithm>
#include <array>
#include <cstddef>

#include "indicators/IndicatorContext.h"
#include "indicators/KeptWindowSum.h"
#include "indicators/WholeDivision.h"
#include "indicators/oscillators/ValueWindow.h"

// The ultimate oscillator's true ranges and buying pressures of the last
// 4 x N bars in one window, with their totals over the last N, 2 x N and
// 4 x N bars kept as the window moves (exact: 128 bits): the three pairs of
// ring sums in one step. A slot is read only once the window has written
// it in this run, so nothing needs clearing, and a copy takes the window's
// slots only.
struct TUltimateSums {
  int N = 0;                           // the run's UUo1, 0 before its first bar
  int Count = 0;                       // bars entered, counted up to 4 x N
  int Pos = 0;                         // the slot of the next bar
  std::array<__int128, 3> Tr{}, Bp{};  // over N, 2 x N and 4 x N bars
  // A bar's two values side by side: each window's end reads one line.
  struct TBarValues {
    Currency Tr, Bp;
  };
  std::array<TBarValues, MaxRingLen> Buf;

  TUltimateSums() = default;
  TUltimateSums(const TUltimateSums& O) { *this = O; }
  TUltimateSums& operator=(const TUltimateSums& O) {
    if (this == &O) return *this;
    N = O.N;
    Count = O.Count;
    Pos = O.Pos;
    Tr = O.Tr;
    Bp = O.Bp;
    std::copy_n(O.Buf.begin(), size_t(4 * O.N), Buf.begin());
    return *this;
  }
  ~TUltimateSums() = default;
};

struct TRangeOscState {
  TPairWindow R1, R2;  // the bars' highs and lows over the two %R windows
  // The ultimate oscillator's sums of true range and buying pressure over
  // UUo1, 2 x UUo1 and 4 x UUo1 bars: in one window while 4 x UUo1 fits a
  // ring, else in six rings.
  TUltimateSums Uo;
  TIndicatorRing UoTr1, UoBp1, UoTr2, UoBp2, UoTr4, UoBp4;
  // The windows of the candle-power sums C1Sum and C2Sum (simple mode).
  TKeptWindowSum C1Ave, C2Ave;
  TKeptDivisor AveDkDiv;  // the displayed bars' average volume, C2's divisor
  // Extremes over the displayed bars, at their start values until a
  // displayed bar is seen: C1 and C2 (highest, lowest), WAD and WAD2 together
  // (highest, lowest) and the largest magnitude of the Elder powers.
  Currency C1Max = Currency(TrackHighStart), C1Min = Currency(TrackLowStart);
  Currency C2Max = Currency(TrackHighStart), C2Min = Currency(TrackLowStart);
  Currency WadMax = Currency(TrackHighStart), WadMin = Currency(TrackLowStart);
  Currency EldMax = Currency(TrackHighStart);
};

// %R and the candle power of bar I.
void WilliamsRBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void CandlePowerBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// The ultimate oscillator, the accumulation/distribution and the Elder power
// of bar I.
void UltimateBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void WadBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void ElderBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

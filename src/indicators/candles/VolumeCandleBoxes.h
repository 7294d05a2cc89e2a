#pragma once
// The last computations of a bar: two volume averages, the volume EMA,
// money flow, averaged candles at nine levels (level k averages the close
// over k bars; level 1 with the close formula 0 is the Heikin-Ashi candle),
// boxes whose length follows the volatility of the close, and the moon age
// of daily bars.

#include <array>
#include <span>

#include "indicators/IndicatorContext.h"
#include "platform/DateTime.h"

inline constexpr int CaAvLevels = 9;

struct TVolumeCandleState {
  // Extremes over the displayed bars, at their start values until a
  // displayed bar is seen: positive DkAv1 and Deki (highest, lowest), the
  // largest |DkFlow| and per level the largest |Diff| of the averaged candle.
  Currency DkAv1Max = Currency(TrackHighStart), DkAv1Min = Currency(TrackLowStart);
  Currency DekiMax = Currency(TrackHighStart), DekiMin = Currency(TrackLowStart);
  Currency DkFlowMax;
  std::array<Currency, CaAvLevels + 1> CaAvDiffMax{};  // [1..9]

  // The volatility boxes: the closes of the last SgVa1 bars, the week and
  // year last seen, whether the last bar began a period, the running box's
  // first bar (-1 before the first box) and the last bar of the boxes.
  TIndicatorRing Closes;
  // The last bar whose close went into Closes, and how many bars up to it
  // went in one after another: from SgVa1 of them on, the ring holds the
  // closes of the window that ends at the bar.
  int ClosesLast = -2, ClosesRun = 0;
  int LastWeek = 0, LastYear = 0;
  // The first and last day (whole serials) of the year SpanYear last split
  // from a date, so that the bars within it need no split of their own;
  // none while SpanFirst > SpanLast.
  TDateTime SpanFirst = 1, SpanLast = 0;
  int SpanYear = 0;
  // DivRound(SgVa2, 10), taken once a run (the parameters hold for the run).
  bool HasTenth = false;
  int Tenth = 0;
  bool NewPeriod = false;
  int BoxStart = -1;
  int BoxEnd = -2;  // -2 until worked out for the run
};

// DkAv1 and DkAv2 of bar I by the averaging mode DkAvD (bars with volume).
void VolumeAveragesBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// The volume EMA Deki.
void VolumeEmaBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// DkFlow: volume x the volume scale x the change of the close.
void MoneyFlowBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// The averaged candles CaAv[1..9] of bar I.
void AveragedCandlesBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// SGVaD of bar I and the boxes it closes.
void VolatilityBoxBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// MoonAge of a displayed daily bar.
void MoonAgeBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

// The variation of the close in percent: the population standard deviation
// of AValues (from the mean of their squares less the square of AMean,
// every step rounded to money) over AMean, x 100. 0 when AMean is 0.
Currency CloseVariation(Currency AMean, std::span<const Currency> AValues);

#pragma once
// What the chart knows of each candle: its shape among 26, the two- and
// three-bar candle patterns ending at it, where its close lies in the range
// of one, two and three bars, its dominant shadow, and the runs of gaps and
// of candles of one colour up to it.
//
// Every size is measured in percent of the average candle body of the
// displayed bars (TRangeStats::AveBody), as a whole number rounded half to
// even; with an average body of 0 every measure is 0.

#include "indicators/IndicatorContext.h"
#include "platform/Currency.h"

// The body B (signed, positive for a white candle), upper shadow U and lower
// shadow W of a candle in percent of AveBody. A measure that does not fit an
// Integer makes U and W 0 (and B 0 when B itself failed).
struct TCandleMeasure {
  int B = 0, U = 0, W = 0;
};
TCandleMeasure MeasureCandle(Currency O, Currency H, Currency L, Currency C, Currency AveBody);
// |A| in percent of AveBody, whole and rounded half to even; 0 when AveBody
// is 0 or the quotient does not fit an Integer.
int BodyPercent(Currency A, Currency AveBody);

// The shape code 0..26 of a candle.
int CandleShape(const TCandleMeasure& M);
int CandleShape(Currency O, Currency H, Currency L, Currency C, Currency AveBody);
bool IsBigWhite(int AShape);
bool IsBigBlack(int AShape);
bool IsStarLike(int AShape);

// The two-bar pattern 0..21 ending at priced bar I (from index 2) and the
// three-bar pattern 0..15 (from index 4); 0 when a bar they need is missing
// or has no close.
int CandlePattern2(const TIndicatorContext& C, int I);
int CandlePattern3(const TIndicatorContext& C, int I);

// Shape, close positions, patterns and the dominant shadow of bar I.
void CandleShapeBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// The gap run and the colour run ending at bar I.
void CandleRunsBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

#pragma once
// The per-bar rows of the candle and bar-run families: the scalping state,
// the runs of Heikin-Ashi, new-price and renko bars, the variable aggregated
// bars, the pattern forecast, the Sakata counts, the candle pattern codes,
// shadows, gaps, colour runs and the safe zone.

#include "signals/SignalRows.h"

// smScalk and the bar's scalping state: 1 after a buy, 5 after a sell;
// a mark that changes nothing is blanked and the levels and state carry on.
void ScalpingRow(TSignalBar& B);
void HeikinAshiRow(TSignalBar& B);
void HeikinAshiLevelRow(TSignalBar& B);
void NewPriceBarRow(TSignalBar& B);
void RenkoRow(TSignalBar& B);
// smSgVk on the last bar of a finished group, judged when the next group
// starts.
void VariableBarRow(TSignalBar& B);
// smShtk from the pattern forecast, on the bar ForecastBar alone: the last
// priced bar moved by the chart's shift.
void ForecastRow(TSignalBar& B);
int ForecastBar(const TChartA& AChart);
// The three Sakata pairs smS81k, smS82k and smS83k on one bar.
void SakataRows(TSignalBar& B);
// The three candle-pattern pairs smAsAk, smAsBk and smAsCk on one bar.
void CandlePatternRows(TSignalBar& B);
void ShadowRow(TSignalBar& B);
void GapRunRow(TSignalBar& B);
void ColourRunRow(TSignalBar& B);
void SafeZoneRow(TSignalBar& B);

// A count reaching a level on this bar: the buy when -count goes from
// below AK to AK or beyond, the sell when count does so with AU.
TBuySell CountReaches(int APrev, int ACur, int AK, int AU);

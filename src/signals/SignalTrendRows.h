#pragma once
// The per-bar rows of the trend family that no rule form fits: the moving-
// average comparison with its predicted cross, the Ichimoku lagging line and
// three-condition state, the long/short spread, the drawn trend lines, the
// stops, channels and bands, and the DMI pairs.

#include "signals/SignalRows.h"

// smAvAk and ysAvAk: the comparison pairs crossing, the predicted cross and
// the filters of the crossing.
void AverageCrossRows(TSignalBar& B);
void IchimokuLaggingRow(TSignalBar& B);
// The three-condition text of the bar, smIc5k from it, and on the last
// priced bar the chart's copy of the text and the bar's cloud position.
void IchimokuStateRow(TSignalBar& B);
void LongShortSpreadRow(TSignalBar& B);
void TrendLineRow(TSignalBar& B);
void VolatilityStopRow(TSignalBar& B);
void WilderRow(TSignalBar& B);
void NarrowRangeRow(TSignalBar& B);
void ChannelARow(TSignalBar& B);
void ChannelBRow(TSignalBar& B);
// The band width of Bollinger A (B) into the bar and the chart's extremes,
// then the level rule on the band position.
void BollingerARow(TSignalBar& B);
void BollingerBRow(TSignalBar& B);
void SqueezeRow(TSignalBar& B);
void FractalRow(TSignalBar& B);
void AlligatorRow(TSignalBar& B);
void DmiRow(TSignalBar& B);
void DmiModifiedRow(TSignalBar& B);

// The band width of a Bollinger band: with mode 1 the deviation's place in
// the chart's range of deviations (ALo..AHi) in percent, otherwise the
// deviation in percent of the middle line; 0 for an empty range or middle.
Currency BandWidth(int AMode, Currency ASigma, Currency AMid, Currency ALo, Currency AHi);

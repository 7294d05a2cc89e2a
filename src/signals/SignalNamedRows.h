#pragma once
// The per-bar rows that no rule form fits, as named functions over one bar.

#include "signals/SignalRows.h"

struct TInverseWatchKept;

// AA null: the close.
void IchimokuCrossRow(TSignalBar& B, TSimItem ABuy, Currency TDataIdx::*AA, Currency TDataIdx::*AB, int AMaxPeriod);
void IchimokuCloudRow(TSignalBar& B);
void IchimokuCloudBRow(TSignalBar& B);
void HlBandRow(TSignalBar& B);
void DipRallyRow(TSignalBar& B);
void InverseWatchRow(TSignalBar& B);

// Writes the inverse-watch code of every bar AFrom..ATo from the ranges of
// the average price and volume over the displayed bars up to ALast.
void InverseWatchCodes(TDatas& ABars, const TSimThRec& AThs, int AFirstShown, int ALast, int AFrom, int ATo);
// The same on the bars of a chart that keeps what its last such step wrote
// (AKept, see chart/run/SignalPassKept.h): when the last step read what this
// one would read, its codes are written again as they were; otherwise the
// step runs and AKept takes its codes. ACodesOnBars: the bars AFrom..ATo
// hold what AKept holds for them (valid, and for the same bars) where they
// would hold 0 otherwise (their clearing left them alone); the codes then
// go to the bars only if they differ, and a step that throws leaves 0 on the
// bars it did not come to, as it would on cleared bars.
void InverseWatchCodes(TDatas& ABars, const TSimThRec& AThs, int AFirstShown, int ALast, int AFrom, int ATo,
                       TInverseWatchKept& AKept, bool ACodesOnBars = false);

void PerfectOrderRow(TSignalBar& B);
void AroonRow(TSignalBar& B);
void MoonRow(TSignalBar& B);
void PivotRow(TSignalBar& B);
void FibonacciPivotRow(TSignalBar& B);
void VwapSlopeRow(TSignalBar& B);
// The three MACD pairs smMa1k, smMa2k and smMa3k on one bar.
void MacdRows(TSignalBar& B);
void YinYangRow(TSignalBar& B);
void OverlaidYinYangRow(TSignalBar& B);
void ObvStateRow(TSignalBar& B);
void RsiBandRow(TSignalBar& B);
void AtrBandRow(TSignalBar& B);

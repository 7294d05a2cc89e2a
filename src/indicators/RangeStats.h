#pragma once
// The statistics of the displayed bars that a display run collects before
// its per-bar pass: the last priced bar, the bars of the highest high and
// lowest low, the close extremes, the averages of volume, turnover, close
// and candle body, the volume scale and the two gap tables of the bar-count
// window.

#include "indicators/IndicatorContext.h"

// Fills AStats from the priced bars C.SIndex..C.EIndex (clamped to the
// data). An empty range gives LastIdx 0, no high or low bar (-1), zero
// averages and the volume scale 1000.
void CalcRangeStats(const TIndicatorContext& C, TRangeStats& AStats);

// The volume scale by the largest volume (thousands of shares).
double VolumeScale(Currency AMaxDk);

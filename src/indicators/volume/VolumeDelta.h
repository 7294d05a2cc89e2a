#pragma once
// The cumulative volume delta (each bar's volume counted up or down by the
// bar's direction) and the cumulative price-volume delta (the volume
// weighted by the relative price change), each with an exponential average,
// and their rates of change. Both sums run over the whole bar array before
// the per-bar pass, so they do not depend on the displayed range; on minute
// bars each can start afresh at every session.

#include "indicators/IndicatorContext.h"

// The displayed-range extremes of CvdCum and Cpvd; their middles are the
// centre levels of the two panes. Start: maxima -2,147,483,647, minima
// 2,147,483,647.
struct TVolumeDeltaState {
  Currency CvdMax = Currency(TrackHighStart), CvdMin = Currency(TrackLowStart);
  Currency CpvdMax = Currency(TrackHighStart), CpvdMin = Currency(TrackLowStart);
};

// Both deltas of every bar of the array (nothing without volume). A bar
// without a close or volume keeps 0 in every field, and the bar after it
// starts its sums from 0.
void VolumeDeltaPhase(TIndicatorContext& C);

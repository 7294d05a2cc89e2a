#pragma once
// The moving averages of the price pane, first block of the per-bar pass: the
// three main averages (six kinds) with their exponential chains, high and low
// bands, slopes, deviations and run lengths; the perfect-order triple with
// its state and length; the averages A, B and C; the twelve GMMA lines.
//
// Values carry from bar to bar through the bar records: the previous bar's
// field is the previous value, and a previous value of 0 restarts a chain
// from its seed (the previous bar's source value). Values that are shifted
// for display land on bar I + shift, the rest on bar I. Only the
// volume-weighted kind keeps rings, in the per-run pass state.

#include "datastore/chartshared/BarData.h"

class TIndicatorContext;

// Bar I of the pass; Prev is bar I - 1 as it stood before bar I was
// computed, PrevOk its close is above 0.
void MovingAveragesBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

#pragma once
// The Parabolic SAR pass of the signal computation: the direction, both
// stop levels and the distances of every priced bar from AFrom to the end
// of the bars, and the reversal signals smPa1k / smPa1u on their bars.

#include "datastore/chartshared/BarData.h"

struct TChartParam;
struct TParabolicKept;

// Runs the pass over ABars[AFrom..end]; ALastIdx is the last priced bar of
// the displayed range and AEIndex the last displayed bar: when the bar
// after ALastIdx is displayed it gets the level the next step would give.
void ParabolicPass(TDatas& ABars, const TChartParam& P, int AFrom, int ALastIdx, int AEIndex);
// The same on the bars of a chart that keeps what its last pass found
// (AKept, see chart/run/SignalPassKept.h): when the last pass read what this
// one would read, its fields are still in place and only its reversal flags
// are set again; otherwise the pass runs and AKept takes what it found.
void ParabolicPass(TDatas& ABars, const TChartParam& P, int AFrom, int ALastIdx, int AEIndex, TParabolicKept& AKept);

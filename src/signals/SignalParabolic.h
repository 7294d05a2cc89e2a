#pragma once
// The Parabolic SAR pass of the signal computation: the direction, both
// stop levels and the distances of every priced bar from AFrom to the end
// of the bars, and the reversal signals smPa1k / smPa1u on their bars.

#include "datastore/chartshared/BarData.h"

struct TChartParam;

// Runs the pass over ABars[AFrom..end]; ALastIdx is the last priced bar of
// the displayed range and AEIndex the last displayed bar: when the bar
// after ALastIdx is displayed it gets the level the next step would give.
void ParabolicPass(TDatas& ABars, const TChartParam& P, int AFrom, int ALastIdx, int AEIndex);

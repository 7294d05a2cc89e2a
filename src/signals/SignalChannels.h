#pragma once
// The regression channels of the signal computation: least squares over
// the closes of a window (x = 1 for its oldest bar .. n), the population
// standard deviation of the closes around the line, and the levels the
// chart paints and the channel rows compare with.
//
// Channels A and B repeat a window of fixed period back from the last
// priced bar (or roll one window per bar when the repeat count is 0); the
// trend channel T fits one window per segment between trend points.

#include <span>
#include <vector>

#include "chart/ChartA.h"

// Windows longer than this are skipped; a pass handles at most
// ChannelMaxWindows windows.
constexpr int ChannelMaxBars = 402;
constexpr int ChannelMaxWindows = 3600;

// The least-squares fit of one window.
struct TChannelFit {
  int First = 0, Last = 0;  // bars of the window
  long double MeanX = 0, MeanY = 0, Slope = 0;
  Currency Sigma;  // population sigma over the priced bars
  Currency Rate;   // per mille change of the line over its last bar
  Currency LineAt(int ABar) const;
};

// Fits the window of APeriod bars ending at ALast (cut at bar 0). False,
// with nothing fitted, when the window is empty or longer than
// ChannelMaxBars.
bool FitChannel(const TDatas& ABars, int ALast, int APeriod, TChannelFit& AFit);

// A window's first and last bar, as the chart keeps them.
using TChannelSpan = TChartA::TChannelWindow;

// Bars From..To (none when To < From).
struct TKeptOnBars {
  int From = 0, To = -1;
  bool Holds(int ABar) const { return ABar >= From && ABar <= To; }
};

// Channel A (AB false) or B of the computation. Window j (1, 2 ...) ends
// at ALastIdx - (j - 1) - shift for a repeat count of 0 (rolling, one
// window per bar from the first displayed bar), else at ALastIdx -
// (j - 1) x period - shift for the repeat count of windows; at most
// ChannelMaxWindows, and a window ending before ASIndex ends the pass.
// Every window's levels, rate, sigma, deviation and width go into its bars
// (a rolling channel writes the newest bar of each window only) and its
// span into AWins. With P.Fitting the two signal levels of the channel in
// AThs start at 0 and are fitted over the first window.
void RegressionChannel(TDatas& ABars, const TChartParam& P, TSimThRec& AThs, bool AB, int ASIndex, int ALastIdx,
                       std::vector<TChannelSpan>& AWins);
// The same on the bars of a chart that keeps what its last pass of the
// channel found (AKept, see chart/run/SignalPassKept.h): when that pass read
// what this one would read, what it wrote is written again as it left it;
// otherwise the pass runs and AKept takes what it wrote. AOnBars: the bars
// whose channel fields their clearing left alone, where they hold what
// AKept holds for them (valid) in place of 0s; what they hold is then not
// written again, and what the pass will not write, or a pass that throws
// does not come to, goes back to 0.
void RegressionChannel(TDatas& ABars, const TChartParam& P, TSimThRec& AThs, bool AB, int ASIndex, int ALastIdx,
                       std::vector<TChannelSpan>& AWins, TChannelKept& AKept, TKeptOnBars AOnBars = {});
// The channel fields AKept holds on the bars of AOnBars back to 0s, as their
// clearing would have left them (for a computation that throws before the
// pass).
void ClearKeptChannel(TDatas& ABars, bool AB, const TChannelKept& AKept, TKeptOnBars AOnBars);

// A fitted level still 0 after the passes: -2.0 for the buy levels, +2.0
// for the sell levels.
void DefaultFittedLevels(TSimThRec& AThs);

// The trend channel over the segments between consecutive points
// (ascending bar indices), at most ChannelMaxWindows of them, the newest
// first; a segment ending before ASIndex ends the pass.
void TrendChannels(TDatas& ABars, std::span<const int> APoints, int ASIndex, std::vector<TChannelSpan>& AWins);
// The same with what the last pass found kept, as for RegressionChannel.
void TrendChannels(TDatas& ABars, std::span<const int> APoints, int ASIndex, std::vector<TChannelSpan>& AWins,
                   TTrendChannelKept& AKept, TKeptOnBars AOnBars = {});
void ClearKeptTrendChannel(TDatas& ABars, const TTrendChannelKept& AKept, TKeptOnBars AOnBars);

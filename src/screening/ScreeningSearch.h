#pragma once
// The per-stock step of a screening worker, as one replaceable function:
// load Code in bar style Style into the worker's hidden chart and run the
// simulation search over the parameter sets marked for searching; true when
// the chart then holds results to write into the stock master (false for a
// missing or empty price file or a failed load: nothing is written then).
//
// The step runs on the worker's thread on the worker's own chart, and reads
// the settings only from Settings, the job's copy. A run takes the function
// once at its start (CurrentScreeningStep) and hands that copy to each of
// its workers, so replacing it never races with a running screening.
//
// The program registers SearchStock, the simulation search, at start-up
// (SetScreeningStep, main thread). Until then, and where only the driver
// matters, the stand-in ComputeBaseSet loads the stock and computes the
// base parameter set's indicators and signals without searching the other
// sets.

#include <QString>
#include <functional>

#include "datastore/chartsettings/ChartStyle.h"

class TChartA;
class TJobSettings;

using TScreeningStep =
    std::function<bool(TChartA& chart, const QString& code, TChartStyle style, const TJobSettings& settings)>;

// Main thread, while no screening runs. An empty function restores the
// stand-in.
void SetScreeningStep(TScreeningStep step);
TScreeningStep CurrentScreeningStep();

// The simulation search of Code on the worker's chart (LoadAndSearch) with
// the search settings of the job's copy.
bool SearchStock(TChartA& chart, const QString& code, TChartStyle style, const TJobSettings& settings);

// The stand-in: style, the base set (DefMyFitKey of
// Settings) and a calculation-only load and computation of Code.
bool ComputeBaseSet(TChartA& chart, const QString& code, TChartStyle style, const TJobSettings& settings);

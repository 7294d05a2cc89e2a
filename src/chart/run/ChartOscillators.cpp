// The chart's side of the trend and oscillator families: the MACD and the
// CCI/Coppock pre-passes (the computations live in src/indicators; the
// per-bar pass runs their steps, ChartPhases.cpp).

#include "chart/ChartA.h"
#include "indicators/oscillators/MacdStc.h"
#include "indicators/oscillators/MomentumOscillators.h"

void TChartA::PhaseMacdPre() { MacdPhase(Ind_); }
void TChartA::PhaseCciCoppockPre() { CciCoppockPhase(Ind_); }

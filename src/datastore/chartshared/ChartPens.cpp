/*
 * Defines the process-wide pen and band tables, zero-initialised at start.
 */
#include "datastore/chartshared/ChartPens.h"

std::array<TLinePen, LinePenCount> LinePens{};
std::array<TChartBand, ChartBandCount> ChartBands{};

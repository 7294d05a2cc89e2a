#pragma once
// The bar kind of a chart and of a price file.

#include <cstdint>

enum TChartStyle : uint8_t { chtNone, chtFun, chtDay, chtWeek, chtMon, chtYear };

#pragma once
// The shown chart as the candle drawing sees it: the main chart, its price
// axis's direction and its price series.

#include "chart/ChartA.h"
#include "datastore/chartshared/CandleDrawing.h"

class TMainCandleChart : public TCandleChart {
 public:
  explicit TMainCandleChart(TChartA& c) : C_(c) {}
  TCandleChartKind CandleChartKind() const override { return cckMain; }
  TChart& CandleChart() override { return C_; }
  bool IsInverted() const override { return C_.LeftAxis()->Inverted; }
  const TChartSeriesGeometry* MainPriceSeries() const override { return C_.FArrowKabuka; }

 private:
  TChartA& C_;
};

#include "indicators/CandleSteps.h"

#include "indicators/candles/CandleShapes.h"
#include "indicators/candles/SafeZoneNewPrice.h"
#include "indicators/candles/VolumeCandleBoxes.h"

std::span<const TIndicatorStep> SafeZoneSteps() {
  static constexpr TIndicatorStep steps[] = {{1284, &SafeZoneBar}, {1285, &NewPriceCountBar}};
  return steps;
}

std::span<const TIndicatorStep> CandleSteps() {
  static constexpr TIndicatorStep steps[] = {{1286, &CandleShapeBar}, {1287, &CandleRunsBar}};
  return steps;
}

std::span<const TIndicatorStep> VolumeCandleSteps() {
  static constexpr TIndicatorStep steps[] = {
      {1288, &VolumeAveragesBar},  {1289, &VolumeEmaBar},     {1290, &MoneyFlowBar},
      {1291, &AveragedCandlesBar}, {1292, &VolatilityBoxBar}, {1292, &MoonAgeBar},
  };
  return steps;
}

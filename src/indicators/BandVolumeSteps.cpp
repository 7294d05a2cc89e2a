#include "indicators/BandVolumeSteps.h"

#include "indicators/bands/AroonAtr.h"
#include "indicators/bands/Bands.h"
#include "indicators/bands/Pivots.h"
#include "indicators/volume/VolumeIndicators.h"

std::span<const TIndicatorStep> BandSteps() {
  static constexpr TIndicatorStep steps[] = {
      {1230, &BollingerBar}, {1240, &KeltnerBar}, {1250, &ScalpingBar}, {1260, &PivotsBar}};
  return steps;
}

std::span<const TIndicatorStep> VolumeSteps() {
  static constexpr TIndicatorStep steps[] = {{1279, &ObvBar}, {1280, &VolumeBar}};
  return steps;
}

std::span<const TIndicatorStep> AroonAtrSteps() {
  static constexpr TIndicatorStep steps[] = {{1281, &AroonBar}, {1282, &AtrBar}, {1283, &VolatilityBar}};
  return steps;
}

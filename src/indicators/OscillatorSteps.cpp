#include "indicators/OscillatorSteps.h"

#include "indicators/oscillators/Dmi.h"
#include "indicators/oscillators/MacdStc.h"
#include "indicators/oscillators/MomentumOscillators.h"
#include "indicators/oscillators/RangeOscillators.h"
#include "indicators/oscillators/RciStochastics.h"
#include "indicators/oscillators/RegressionVector.h"
#include "indicators/oscillators/RsiFamily.h"
#include "indicators/oscillators/VdmiQqe.h"

std::span<const TIndicatorStep> MacdStcSteps() {
  static constexpr TIndicatorStep steps[] = {{1261, &MacdBar}, {1262, &StcBar}};
  return steps;
}

std::span<const TIndicatorStep> OscillatorSteps() {
  static constexpr TIndicatorStep steps[] = {
      {1263, &PsycBar}, {1264, &RsiBar}, {1265, &RsiMaBar},       {1266, &VdmiBar},
      {1266, &QqeBar},  {1267, &RciBar}, {1268, &StochasticsBar}, {1269, &DStochasticBar},
  };
  return steps;
}

std::span<const TIndicatorStep> DmiVectorSteps() {
  static constexpr TIndicatorStep steps[] = {{1270, &DmiBar}, {1271, &VectorBar}, {1271, &InYoBar}};
  return steps;
}

std::span<const TIndicatorStep> RangeOscSteps() {
  static constexpr TIndicatorStep steps[] = {
      {1272, &WilliamsRBar}, {1272, &CandlePowerBar}, {1273, &UltimateBar}, {1274, &WadBar},       {1275, &ElderBar},
      {1276, &SRocBar},      {1277, &CciBar},         {1278, &CoppockBar},  {1278, &ShinoharaBar},
  };
  return steps;
}

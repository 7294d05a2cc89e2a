/*
 * Hands out the step tables as read-only spans; no step is copied or run.
 */
#include "indicators/BandVolumeSteps.h"

#include "indicators/PassSteps.h"

std::span<const TIndicatorStep> BandSteps() { return BandStepTable; }
std::span<const TIndicatorStep> VolumeSteps() { return VolumeStepTable; }
std::span<const TIndicatorStep> AroonAtrSteps() { return AroonAtrStepTable; }

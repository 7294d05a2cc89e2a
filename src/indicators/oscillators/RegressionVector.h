#pragma once
// The regression vector (the slope of the closes' least-squares line in per
// mille of their mean, with its simple average and an EMA base price) and
// the two sets of close averages that the candle-colour signals compare
// (InYo and KInYo).

#include "indicators/IndicatorContext.h"

// The vector of bar I, when it is shown or its signal is simulated.
void VectorBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// InYoAv1..4 and KInYoAv1..5 of bar I.
void InYoBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

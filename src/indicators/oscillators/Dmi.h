#pragma once
// The directional movement system in two variants: line 1 (+DI, -DI, ADX of
// |DX| and of the signed DX, their difference and its price read-out) and
// line 2 (+DI, -DI, DX, ADX and ADXR).

#include "indicators/IndicatorContext.h"
#include "indicators/KeptWindowSum.h"
#include "indicators/oscillators/LaggedValues.h"

// The smoothing of +DM, -DM and the true range of one line: one window of
// the three for the simple mode (three rings where its length does not fit
// one), the previous smoothed and raw values for the others.
struct TDmiSmoothing {
  TLockstepWindows<3> Window;                  // +DM, -DM and TR of the simple mode together
  TIndicatorRing Pdm, Mdm, Tr;                 // the same, for a window the above does not take
  Currency PrevPdm, PrevMdm, PrevTr;           // smoothed, bar before
  Currency PrevRawPdm, PrevRawMdm, PrevRawTr;  // raw, bar before (the seeds)
};

struct TDmiState {
  TDmiSmoothing Line1, Line2;
  TLockstepWindows<2> AdxDx;  // the simple averages of |DX| and DX of line 1
  TIndicatorRing Adx, DxAv;   // the same, for a window the above does not take
  TKeptWindowSum Base;        // the closes over Dmi10 (line 1's simple mode)
  TLaggedValues Adx2s;        // line 2's ADX of the last Dmi22 bars (its ADXR)
};

// Both lines of bar I (when the bar before has a close).
void DmiBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

#pragma once
// The directional movement system in two variants: line 1 (+DI, -DI, ADX of
// |DX| and of the signed DX, their difference and its price read-out) and
// line 2 (+DI, -DI, DX, ADX and ADXR).

#include "indicators/IndicatorContext.h"
#include "indicators/KeptWindowSum.h"

// The smoothing of +DM, -DM and the true range of one line: three rings for
// the simple mode, the previous smoothed and raw values for the others.
struct TDmiSmoothing {
  TIndicatorRing Pdm, Mdm, Tr;
  Currency PrevPdm, PrevMdm, PrevTr;           // smoothed, bar before
  Currency PrevRawPdm, PrevRawMdm, PrevRawTr;  // raw, bar before (the seeds)
};

struct TDmiState {
  TDmiSmoothing Line1, Line2;
  TIndicatorRing Adx, DxAv;  // the simple averages of |DX| and DX of line 1
  TKeptWindowSum Base;       // the closes over Dmi10 (line 1's simple mode)
};

// Both lines of bar I (when the bar before has a close).
void DmiBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

#pragma once
// What the indicator families of the thumbnail pass carry from one row to
// the next besides the rows' own slots: their rings, fill counters, sides and
// smoothing carries. One record per run of the pass, allocated once before
// the bar loop and dropped after it, so every ring starts empty.

#include <array>

#include "platform/Currency.h"
#include "thumbnails/ThumbPass.h"

struct TThumbRunState {
  // ---- bands, channels and stops
  std::array<TThumbRing, 3> IchiH, IchiL;  // conversion, base, span B
  std::array<TThumbRing, 2> BndH, BndL;    // channel top ring, bottom ring
  TThumbRing VvsH, VvsL;                   // closes of the volatility stop
  bool VvsStarted = false;
  struct {
    bool Started = false, Long = true;
    Currency Af, Eph, Epl;
  } Para;
  TThumbRing AtrTr;
  TThumbRing NrX, NrH, NrL;

  // ---- trend panes
  struct TStc {
    TThumbRing M, S;  // ring 1 of the averages' difference, ring 2 of its smoothing
    Currency K1, Smooth, K2;
  };
  std::array<TStc, 2> Stc;
  struct TDmiSet {
    TThumbRing Up, Dn, Tr;
    Currency SUp, SDn, STr;  // smoothed values of the last computed row
    Currency RUp, RDn, RTr;  // raw values of that row
  };
  TDmiSet Dmi1, Dmi2;
  TThumbRing Adx;

  // ---- oscillators
  TThumbRing Psy;
  std::array<TThumbRing, 2> Rsi;
  TThumbRing RsiMaUp, RsiMaDn;
  TThumbRing VdClose, VdMad;
  std::array<int, 3> RciCount{};
  TThumbRing StoH, StoL, StoNum, StoDen;
  TThumbRing DStoH, DStoL, DStoH2, DStoL2;
  TThumbRing RH, RL;
  std::array<TThumbRing, 6> Uo;  // tr and bp over n, 2n, 4n
  TThumbRing Cop;

  // ---- volume
  TThumbRing ObvMa1, ObvMa2;
  std::array<TThumbRing, 3> Vr1, Vr2;  // rising, falling, unchanged volume
  TThumbRing Fo1, Fo2;
};

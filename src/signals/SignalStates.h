#pragma once
// The per-bar states of the signal table that no rule form fits, as pure
// functions of a bar's values: the Ichimoku three-condition text and cloud
// position, the inverse-watch code and the HL band's decision. Nothing here
// reads a chart or allocates.

#include <array>

#include "platform/Currency.h"
#include "signals/SignalRules.h"

// The three Ichimoku conditions, one character each: conversion against
// base ("T" above, "F" below, "-" equal); the close against the cloud
// ("T" above the larger leading span, "-" at or above the smaller, else
// "F"); the lagging line against the close of its reference bar ("T"
// above, "F" below, "-" equal).
struct TIchimokuInputs {
  Currency Ten, Kij;           // conversion and base line
  Currency Close;              // the bar's close
  Currency SpanA, SpanB;       // the two leading spans
  Currency Lagging, RefClose;  // the lagging line and the close it is set against
};
std::array<char, 3> IchimokuConditions(const TIchimokuInputs& AIn);

// The close's position against the cloud: above the larger span
// (close - larger) / close x 100 + 100; within (close - smaller) /
// (larger - smaller) x 100; below (close - smaller) / close x 100.
Currency CloudPosition(Currency AClose, Currency ASpanA, Currency ASpanB);

// The inverse-watch code of a bar from its price average in the range of
// price averages and its volume average in the range of volume averages.
// Price zone by the percent p: 0 at or below APLow, 1 below APHigh, else 2;
// volume zone: 0 at or below 33 1/3, 1 below 66 2/3, else 2. Any range end
// at or below 0 gives 0.
struct TRange {
  Currency Lo, Hi;
};
int InverseWatchCode(Currency APrice, TRange APrices, Currency AVolume, TRange AVolumes, int APLow, int APHigh);

// The four lines of the HL band on one bar.
struct THlLines {
  Currency Hi1, Lo1, Hi2, Lo2;
};
// The HL band's decision in mode AMode (0..5 as the level-rule modes; any
// other decides nothing) from the closes and lines now and before.
TBuySell HlBandRule(int AMode, Currency AClosePrev, Currency AClose, const THlLines& APrev, const THlLines& ACur);

#pragma once
// The per-bar rows of the oscillator and volume families that no rule form
// fits: Doda stochastics with its state, Elder's powers, the OBV and SVR
// crosses.

#include "signals/SignalRows.h"

// smDs1k and the bar's Doda state: 1 after a buy, 5 after a sell, else 9
// while it follows a buy, 10 while it follows a sell, else 0.
void DodaRow(TSignalBar& B);
void ElderRow(TSignalBar& B);
void ObvCrossRow(TSignalBar& B);
void SvrCrossRow(TSignalBar& B);

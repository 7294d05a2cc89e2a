/*
 * Turns a change of state code into a signal, and drops signals by the sign of the previous value.
 */
#include "signals/SignalRules.h"

TBuySell RunChange(int APrev, int ACur, int ABuyCode, int ASellCode) {
  return {ACur == ABuyCode && APrev != ABuyCode, ACur == ASellCode && APrev != ASellCode};
}

TBuySell ZeroLineFilter(TBuySell ABs, Currency APrev, bool AOn) {
  if (!AOn) return ABs;
  if (APrev > Currency()) ABs.Buy = false;
  if (APrev < Currency()) ABs.Sell = false;
  return ABs;
}

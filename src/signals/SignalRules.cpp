#include "signals/SignalRules.h"

TBuySell LevelRule(int AMode, Currency ACur, Currency APrev, Currency AK, Currency AU, Currency AKPrev,
                   Currency AUPrev) {
  const Currency k = AK;
  const Currency u = AU;
  const Currency kp = AKPrev == Currency() ? AK : AKPrev;
  const Currency up = AUPrev == Currency() ? AU : AUPrev;
  const Currency cur = ACur;
  const Currency prev = APrev;
  TBuySell r;
  switch (AMode) {
    case 0:
      r.Buy = cur < k;
      r.Sell = cur > u;
      break;
    case 1:
      // A value that was at or above the upper level only ever sells, even
      // when it is also at or below the lower one.
      if (prev >= up)
        r.Sell = cur < prev;
      else if (prev <= kp)
        r.Buy = cur > prev;
      break;
    case 2:
      r.Buy = prev <= kp && cur > k;
      r.Sell = prev >= up && cur < u;
      break;
    case 3:
      r.Buy = cur > u;
      r.Sell = cur < k;
      break;
    case 4:
      if (prev <= up && cur > u)
        r.Buy = true;
      else if (prev >= kp && cur < k)
        r.Sell = true;
      else if ((cur >= u && prev >= up) || (cur <= k && prev <= kp)) {
        r.Buy = cur > prev;
        r.Sell = cur < prev;
      } else if (prev >= up && cur < u)
        r.Sell = true;
      else if (prev <= kp && cur > k)
        r.Buy = true;
      break;
    case 5:
      r.Buy = (prev <= up && cur > u) || (prev <= kp && cur > k);
      r.Sell = (prev >= up && cur < u) || (prev >= kp && cur < k);
      break;
    default:
      break;
  }
  return r;
}

TBuySell SignalLineRule(int AMode, Currency AMain, Currency ASig, Currency AMainPrev, Currency ASigPrev, Currency AK,
                        Currency AU) {
  if (AMode != 0 && AMode != 1) return {};
  TBuySell r;
  r.Buy = AMain > ASig && ASigPrev >= AMainPrev;
  r.Sell = ASig > AMain && AMainPrev >= ASigPrev;
  if (AMode == 0) {
    if (r.Buy) r.Buy = AMain <= AK || ASig <= AK || AMainPrev <= AK || ASigPrev <= AK;
    if (r.Sell) r.Sell = AMain >= AU || ASig >= AU || AMainPrev >= AU || ASigPrev >= AU;
  }
  return r;
}

TBuySell CrossRule(Currency AAPrev, Currency ABPrev, Currency AACur, Currency ABCur) {
  TBuySell r;
  r.Buy = (ABPrev > AAPrev && AACur >= ABCur) || (ABPrev >= AAPrev && AACur > ABCur);
  r.Sell = (ABPrev < AAPrev && AACur <= ABCur) || (ABPrev <= AAPrev && AACur < ABCur);
  return r;
}

TBuySell DirectionRule(Currency ACur, Currency APrev) { return {ACur > APrev, ACur < APrev}; }

TBuySell RunChange(int APrev, int ACur, int ABuyCode, int ASellCode) {
  return {ACur == ABuyCode && APrev != ABuyCode, ACur == ASellCode && APrev != ASellCode};
}

TBuySell ZeroLineFilter(TBuySell ABs, Currency APrev, bool AOn) {
  if (!AOn) return ABs;
  if (APrev > Currency()) ABs.Buy = false;
  if (APrev < Currency()) ABs.Sell = false;
  return ABs;
}

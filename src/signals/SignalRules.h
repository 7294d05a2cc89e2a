#pragma once
// The rule forms every signal row is made of, and the run counter.
//
// Each form is a pure function of a bar's values (now and before), its
// levels and its rule mode, answering a buy and a sell decision. A signal
// row of the per-bar table names its form, its value item, its level keys
// and its rule-mode field; the form decides. Nothing here reads a chart,
// allocates or throws. The forms of the data rows are inline: every
// computation runs them for each of its rows on every bar.
//
// Levels are money. Integer levels of the threshold record are compared
// after scaling by 10,000 (IntLevel), so "70" of an RSI level meets an RSI
// value of 70.0000.

#include <cstdint>

#include "platform/Currency.h"

// A bar's decision of one signal pair.
struct TBuySell {
  bool Buy = false;
  bool Sell = false;
  bool operator==(const TBuySell&) const = default;
};

// An integer level of the threshold record as money.
constexpr Currency IntLevel(int ALevel) { return Currency(ALevel); }

// The six forms of a value against its buy level K and sell level U
// (modes 0..2 counter-trend "逆張：標準", "逆張：Λ∨", "逆張：末尾"; 3..5
// trend-following "順張：標準", "順張：Λ∨", "順張：末尾"). The previous value
// is compared with its own levels KPrev and UPrev, each of which falls back
// to K or U when 0. Any other mode decides nothing.
[[gnu::always_inline]] inline TBuySell LevelRule(int AMode, Currency ACur, Currency APrev, Currency AK, Currency AU,
                                                 Currency AKPrev = Currency(), Currency AUPrev = Currency()) {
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

// A main line against its signal line: buy when main ends above the signal
// after the signal was at or above it; sell the other way round. Mode 0
// ("天底：クロス") also needs one of the four values (main and signal, now
// and before) at or below the buy level for a buy, at or above the sell
// level for a sell; mode 1 ("単純：クロス") ignores the levels; any other
// mode decides nothing.
inline TBuySell SignalLineRule(int AMode, Currency AMain, Currency ASig, Currency AMainPrev, Currency ASigPrev,
                               Currency AK, Currency AU) {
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

// Line A crossing line B: a touch counts when the other bar is strictly on
// the far side (A reaches B from below after being below, or passes it after
// touching it).
inline TBuySell CrossRule(Currency AAPrev, Currency ABPrev, Currency AACur, Currency ABCur) {
  TBuySell r;
  r.Buy = (ABPrev > AAPrev && AACur >= ABCur) || (ABPrev >= AAPrev && AACur > ABCur);
  r.Sell = (ABPrev < AAPrev && AACur <= ABCur) || (ABPrev <= AAPrev && AACur < ABCur);
  return r;
}

// Buy on a rise, sell on a fall.
inline TBuySell DirectionRule(Currency ACur, Currency APrev) { return {ACur > APrev, ACur < APrev}; }

// A run value or state that turns into the buy code (sell code) on this bar.
TBuySell RunChange(int APrev, int ACur, int ABuyCode = 1, int ASellCode = -1);

// With AOn ("正負：判定") a buy stays only when the previous value was at or
// below zero, a sell only when it was at or above; without, both stay.
TBuySell ZeroLineFilter(TBuySell ABs, Currency APrev, bool AOn);

// The run counter of a buy and a sell decision over the previous count C:
// positive counts run long, negative short. Used for the signal run counts,
// the position state of the simulation and the HL band's run.
// Inline: the simulation runs it for every signal pair on every bar.
inline int32_t RunCounter(bool ABuy, bool ASell, int32_t C, bool ALongMayContinue, bool AShortMayContinue) {
  if (ABuy && ASell) return C > 0 ? C + 1 : (C < 0 ? C - 1 : 0);
  if (ABuy && C <= 0) return 1;
  if (ASell && C >= 0) return -1;
  if (C > 0 && ALongMayContinue) return C + 1;
  if (C < 0 && AShortMayContinue) return C - 1;
  return 0;
}

// RunCounter with every case worked out and one of them picked: the same
// counts without a jump, for a walk that takes it on every bar, where a
// jump on the bar's signals is often guessed wrong. (Counts stay far below
// the int range; the unused neighbours are taken unsigned.)
inline int32_t RunCounterNoJump(bool ABuy, bool ASell, int32_t C, bool ALongMayContinue, bool AShortMayContinue) {
  const auto up = int32_t(uint32_t(C) + 1u), down = int32_t(uint32_t(C) - 1u);
  const bool pos = C > 0, neg = C < 0;
  const int32_t both = pos ? up : (neg ? down : 0);
  const int32_t goOn = pos && ALongMayContinue ? up : (neg && AShortMayContinue ? down : 0);
  const int32_t buyOnly = pos ? goOn : 1, sellOnly = neg ? goOn : -1;
  return ABuy ? (ASell ? both : buyOnly) : (ASell ? sellOnly : goOn);
}

// RunCounter with both runs free to go on, without a jump: one step, the
// lone flag's direction or else the run's own; a count going that way goes
// on, any other starts from zero. (Counts stay far below the int range.)
inline int32_t RunCounterGoingOn(bool ABuy, bool ASell, int32_t C) {
  const int32_t lone = int32_t(ABuy) - int32_t(ASell);
  const int32_t sign = int32_t(C > 0) - int32_t(C < 0);
  const int32_t step = lone != 0 ? lone : sign;
  return (sign == step ? C : 0) + step;
}

// RunCounter over N pairs at once: Runs[i] from Buys[i], Sells[i] and
// Before[i] (null: every previous count 0), without branches, so the
// compiler can take several pairs per instruction.
inline void RunCounters(const bool* ABuys, const bool* ASells, const int32_t* ABefore, int32_t* ARuns, int AN,
                        bool ALongMayContinue, bool AShortMayContinue) {
  if (ALongMayContinue && AShortMayContinue) {
    // Both runs may go on (no exit on the bar, the usual case): every count
    // moves away from zero by one, and a lone buy or sell against the run
    // starts a new one; a buy with a sell moves the run on like no flag.
    // As one step (RunCounterGoingOn, written out: so the compiler takes
    // the loop four pairs at a time).
    for (int i = 0; i < AN; ++i) {
      const int32_t c = ABefore ? ABefore[i] : 0;
      const int32_t lone = int32_t(ABuys[i]) - int32_t(ASells[i]);
      const int32_t sign = int32_t(c > 0) - int32_t(c < 0);
      const int32_t step = lone != 0 ? lone : sign;
      ARuns[i] = (sign == step ? c : 0) + step;
    }
    return;
  }
  for (int i = 0; i < AN; ++i) {
    const int32_t c = ABefore ? ABefore[i] : 0;
    const bool buy = ABuys[i], sell = ASells[i], both = buy & sell;
    int32_t r = ((c > 0) & (ALongMayContinue | both)) ? c + 1 : (((c < 0) & (AShortMayContinue | both)) ? c - 1 : 0);
    r = (buy & !sell & (c <= 0)) ? 1 : r;
    r = (sell & !buy & (c >= 0)) ? -1 : r;
    ARuns[i] = r;
  }
}

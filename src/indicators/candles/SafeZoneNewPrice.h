#pragma once
// Elder's safe-zone stops and the two counts of the Japanese new-price
// method.
//
// The safe zone places a stop the mean penetration of the last EldSz2 bars
// (times the multipliers SimSz1k and SimSz1u) beyond the previous bar's
// high and low, and smooths each stop over EldSz3 bars to the side that
// only tightens.
//
// The new-price count counts successive new highs of a rising run (+1, +2
// ..) or new lows of a falling run (-1, -2 ..) and the counter-moves inside
// it; Sin8Sp counter-moves reverse the run (count A, with the marks that
// painting shows), a single one reverses count B.

#include <array>
#include <cstdint>
#include <stdexcept>

#include "indicators/IndicatorContext.h"

// One new-price count's running state.
struct TNewPriceCount {
  bool Rising = false;
  int Cnt = 0, Rev = 0;
  Currency ExHi, ExLo, ExEd;  // the run's extremes
  Currency CoHi, CoLo, CoEd;  // the counter-run's extremes
};

// The penetrations of a safe-zone window (bars Last - N .. Last - 1): the
// sums and counts of the lows below the low before and the highs above the
// high before.
struct TPenetrations {
  int Last = -1, N = 0;  // the bar whose window this is, and its length
  __int128 DownSum = 0, UpSum = 0;
  int DownCnt = 0, UpCnt = 0;

  // Bar Cur's penetrations against Before join the window (Sign 1) or
  // leave it (Sign -1). Whether a bar penetrates follows the prices, not a
  // pattern a branch could learn: prices in [0, 2^62) (every real one) make
  // differences within money's range, and there a bar that does not
  // penetrate adds 0, without a branch. Others go money's way, whose
  // difference throws beyond its range.
  [[gnu::always_inline]] void Add(const TData& Cur, const TData& Before, int Sign) {
    const int64_t curLo = Cur.Lo.Raw(), beforeLo = Before.Lo.Raw();
    const int64_t curHi = Cur.Hi.Raw(), beforeHi = Before.Hi.Raw();
    if ((uint64_t(curLo | beforeLo | curHi | beforeHi) >> 62) != 0) [[unlikely]] {
      AddChecked(Cur, Before, Sign);
      return;
    }
    const bool down = curLo < beforeLo;
    const bool up = curHi > beforeHi;
    DownCnt += down ? Sign : 0;
    DownSum += Sign * __int128{down ? beforeLo - curLo : 0};
    UpCnt += up ? Sign : 0;
    UpSum += Sign * __int128{up ? curHi - beforeHi : 0};
  }
  [[gnu::noinline]] void AddChecked(const TData& Cur, const TData& Before, int Sign) {
    if (Cur.Lo < Before.Lo) {
      DownCnt += Sign;
      DownSum += Sign * __int128{(Before.Lo - Cur.Lo).Raw()};
    }
    if (Cur.Hi > Before.Hi) {
      UpCnt += Sign;
      UpSum += Sign * __int128{(Cur.Hi - Before.Hi).Raw()};
    }
  }
  // A window sum as money: every penetration is above 0, so the sum leaves
  // money's range only where adding them one at a time would have.
  static Currency Sum(__int128 S) {
    if (S != static_cast<int64_t>(S)) throw std::overflow_error("Currency overflow");
    return Currency::FromRaw(static_cast<int64_t>(S));
  }
};

struct TSafeZoneState {
  int StopCnt = 0;  // bars whose two stops were both above 0
  TPenetrations Pen;
  TNewPriceCount A, B;
  // Sin8Bars: the bars of count A's latest events inside the displayed
  // range: [0] new high of a rising run, [1] new low of a falling run,
  // [2] counter new high, [3] counter new low; 0 when none.
  std::array<int, 4> Sin8Bars{};
};

// The stops of bar I (from bar EldSz2 + 1 on) and, once EldSz3 bars had
// stops above 0, their smoothed lines.
void SafeZoneBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// Both new-price counts of bar I (after a priced bar).
void NewPriceCountBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

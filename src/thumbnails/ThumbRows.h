#pragma once
// The bar rows of a thumbnail chart and the point lists of its charts without
// a time axis. A row holds no string, so rows are zeroed and copied as plain
// memory.

#include <type_traits>
#include <vector>

#include "platform/Currency.h"
#include "platform/DateTime.h"

// One bar row: the base fields written by loading, then the indicator slots
// of the pass. Prices and amounts are money; volumes and margin balances are
// held divided by 1,000.
struct TDataRowB {
  TDateTime Dt = 0;  // day serial (day, week, month bars) or the bar's start (minute bars)
  Currency St, Hi, Lo;
  Currency Ed;   // close; a row whose close is not positive is no bar
  Currency Ch;   // adjusted close as stored (0 for minute bars)
  Currency Dk;   // volume / 1000
  Currency Uz;   // margin sell balance (売残) / 1000 (0 for minute bars)
  Currency Kz;   // margin buy balance (買残) / 1000 (0 for minute bars)
  Currency Uzz;  // change of the sell balance / 1000 (0 for minute bars)
  Currency Kzz;  // change of the buy balance / 1000 (0 for minute bars)
  Currency Sb;   // margin ratio as stored (0 for minute bars)

  // ---- indicator slots (the pass clears them per run; its indicators
  // add theirs here). The ones the averaging routines read by source:
  Currency Macd, RsiMaV, StoD, Dx2, Vec, Obv, Cc, CcV;
};
static_assert(std::is_trivially_copyable_v<TDataRowB>);

using TDatas_ = std::vector<TDataRowB>;

// The entries of each of the pass' two rings.
inline constexpr int ThumbRingSize = 201;

// One Kagi line from price From to To over rows Start..End; ThinAt / ThickAt:
// the price where it turns thin / thick (0 when it does not).
struct TKagiRec {
  int Start = 0, End = 0;
  Currency From, To, ThinAt, ThickAt;
};

// One Renko brick from From to To, drawn over rows Start..End.
struct TRenkoRec {
  int Start = 0, End = 0;
  Currency From, To;
};

// One point-and-figure column of a thumbnail: Count boxes from From towards
// To, rising when Up (the chart window's columns are TPfData).
struct TPfDataB {
  int Start = 0, End = 0;
  Currency From, To;
  int Count = 0;
  bool Up = false;
};
using TPfDatasB = std::vector<TPfDataB>;

// One new-price line; BrkLo / BrkHi: the lowest and highest prices of the
// preceding lines it had to break.
struct TSinNeRec {
  int Start = 0, End = 0;
  Currency From, To, BrkLo, BrkHi;
};

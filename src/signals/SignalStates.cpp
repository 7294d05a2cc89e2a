/*
 * Works out Ichimoku, inverse-watch and HL band states from the values passed in, keeping nothing
 * between calls. Ranges become percents, percents become zones, and a pair of zones picks a code.
 * The Ichimoku text and the band decision come from direct comparisons, where equality has its own
 * outcome, so strict and inclusive signs are not interchangeable.
 */
#include "signals/SignalStates.h"

#include <algorithm>

#include "components/numbers/MoneyMath.h"

namespace {

char Compare(Currency A, Currency B) { return A > B ? 'T' : (A < B ? 'F' : '-'); }

// A zone 0..2 of a percent against two bounds.
int Zone(Currency APct, Currency ALow, Currency AHigh) { return APct <= ALow ? 0 : (APct < AHigh ? 1 : 2); }

Currency Percent(Currency AValue, TRange ARange) {
  return DivCurrDef((AValue - ARange.Lo) * Currency(100), ARange.Hi - ARange.Lo, Currency());
}

}  // namespace

std::array<char, 3> IchimokuConditions(const TIchimokuInputs& In) {
  const Currency larger = std::max(In.SpanA, In.SpanB);
  const Currency smaller = std::min(In.SpanA, In.SpanB);
  const char cloud = In.Close > larger ? 'T' : (In.Close >= smaller ? '-' : 'F');
  return {Compare(In.Ten, In.Kij), cloud, Compare(In.Lagging, In.RefClose)};
}

// The three scales join up: negative below the cloud, 0 to 100 inside, above 100 over it. With
// spans 90 and 100, a close of 80 gives -12.5, 95 gives 50 and 110 gives about 109.09.
Currency CloudPosition(Currency AClose, Currency ASpanA, Currency ASpanB) {
  const Currency larger = std::max(ASpanA, ASpanB);
  const Currency smaller = std::min(ASpanA, ASpanB);
  if (AClose > larger) return DivCurrDef((AClose - larger) * Currency(100), AClose, Currency()) + Currency(100);
  if (AClose >= smaller) return DivCurrDef((AClose - smaller) * Currency(100), larger - smaller, Currency());
  return DivCurrDef((AClose - smaller) * Currency(100), AClose, Currency());
}

int InverseWatchCode(Currency APrice, TRange APrices, Currency AVolume, TRange AVolumes, int APLow, int APHigh) {
  if (APrices.Lo <= Currency() || APrices.Hi <= Currency() || AVolumes.Lo <= Currency() || AVolumes.Hi <= Currency())
    return 0;
  // Rows are price zones, columns volume zones. With levels 20 and 80, price and volume both at 50
  // percent pick the centre, 9. Low price with low volume gives 0, the same answer as an unusable
  // range.
  static constexpr int Codes[3][3] = {{0, 1, 2}, {7, 9, 3}, {6, 5, 4}};
  const int p = Zone(Percent(APrice, APrices), IntLevel(APLow), IntLevel(APHigh));
  const Currency third = DivCurrDef(Currency(100), Currency(3), Currency());
  const Currency twoThirds = DivCurrDef(Currency(200), Currency(3), Currency());
  const int v = Zone(Percent(AVolume, AVolumes), third, twoThirds);
  return Codes[p][v];
}

// Each close is compared with the lines of its own bar, so a moving line can cause a cross by
// itself.
TBuySell HlBandRule(int AMode, Currency AClosePrev, Currency AClose, const THlLines& P, const THlLines& C) {
  auto crossUp = [&](Currency THlLines::*X) { return AClosePrev <= P.*X && AClose > C.*X; };
  auto crossDown = [&](Currency THlLines::*X) { return AClosePrev >= P.*X && AClose < C.*X; };
  TBuySell r;
  switch (AMode) {
    case 0:
      r.Buy = AClose < C.Lo1;
      r.Sell = AClose > C.Hi2;
      break;
    case 1:
      if (AClosePrev >= P.Hi1)
        r.Sell = AClose < AClosePrev;
      else if (AClosePrev <= P.Lo2)
        r.Buy = AClose > AClosePrev;
      break;
    case 2:
      r.Buy = crossUp(&THlLines::Lo1);
      r.Sell = crossDown(&THlLines::Hi2);
      break;
    case 3:
      r.Buy = AClose > C.Hi1;
      r.Sell = AClose < C.Lo2;
      break;
    case 4:
      // Tested before the crosses: while both closes stay beyond the same outer line, only the
      // close's direction decides, and an unchanged close gives no signal.
      if ((AClose >= C.Hi1 && AClosePrev >= P.Hi1) || (AClose <= C.Lo2 && AClosePrev <= P.Lo2)) {
        r.Buy = AClose > AClosePrev;
        r.Sell = AClose < AClosePrev;
      } else if (crossDown(&THlLines::Hi2)) {
        r.Sell = true;
      } else if (crossUp(&THlLines::Lo1)) {
        r.Buy = true;
      }
      break;
    case 5:
      r.Buy = crossUp(&THlLines::Hi1) || crossUp(&THlLines::Lo1);
      r.Sell = crossDown(&THlLines::Hi2) || crossDown(&THlLines::Lo2);
      break;
    default:
      break;
  }
  return r;
}

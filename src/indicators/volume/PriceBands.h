#pragma once
// Price-band volume of the displayed bars: KaDk1 bands of equal height
// between the lowest and the highest weighted price of the displayed priced
// bars, each with an up, a down and a remaining volume total. The series
// fill adds every bar of its pass; the chart then draws one horizontal bar
// per band and total.

#include <array>

#include "indicators/IndicatorContext.h"

inline constexpr int PriceBandMax = 403;  // most bands the totals can hold

class TPriceBands {
 public:
  // Empties the totals and sets the bands: ACount bands between ALo and
  // AHi. A count outside 1..PriceBandMax makes no band, so nothing is
  // collected or drawn.
  void Reset(int ACount, Currency ALo, Currency AHi);
  int Count() const { return Count_; }
  Currency Lower(int J) const { return Step_ * J + Lo_; }
  Currency Upper(int J) const { return Step_ * (J + 1) + Lo_; }
  Currency Middle(int J) const { return (Lower(J) + Upper(J)) / Currency(2); }
  // The band that holds weighted price AP: lower <= AP < upper, the highest
  // band also taking everything at or above its upper bound; -1 below the
  // lowest band (a bar without a price) or without bands.
  int Band(Currency AP) const;

  // Adds bar I of the context (volume times ADkScale) by KaDkD: 0 to the
  // remaining total; 1 up or down by the bar's own open and close; 2 by the
  // close against the previous bar's, only when that bar has a price. With
  // KaDkBB the traded value (volume x the band's middle / 1,000,000).
  void Add(const TIndicatorContext& C, int I, double ADkScale);

  std::array<Currency, PriceBandMax> Up{}, Down{}, Rest{};

 private:
  int Count_ = 0;
  Currency Lo_, Step_;
};

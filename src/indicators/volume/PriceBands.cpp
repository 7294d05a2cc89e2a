/*
 * Sorts volume into equal price bands; Reset has to set the bands before Add, which picks a band
 * by weighted price and a total by direction.
 */
#include "indicators/volume/PriceBands.h"

#include "components/numbers/MoneyMath.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/ScaledMoney.h"

void TPriceBands::Reset(int ACount, Currency ALo, Currency AHi) {
  Up.fill(Currency());
  Down.fill(Currency());
  Rest.fill(Currency());
  Count_ = ACount >= 1 && ACount <= PriceBandMax ? ACount : 0;
  Lo_ = ALo;
  Step_ = Count_ ? DivCurrDbl((AHi - ALo).ToDouble(), Count_) : Currency();
}

int TPriceBands::Band(Currency AP) const {
  if (Count_ == 0 || AP < Lo_) return -1;
  // The top band needs no upper test, as the rounded step can end short: 0 to 100 in 3 bands steps
  // 33.3333, and 100 still lands in band 2.
  for (int j = 0; j < Count_ - 1; ++j)
    if (AP < Upper(j)) return j;
  return Count_ - 1;
}

void TPriceBands::Add(const TIndicatorContext& C, int I, double ADkScale) {
  const TData& b = C.Bar(I);
  const int j = Band(GetWeightPrice(C, I));
  if (j < 0) return;
  Currency v = ScaleMoney(b.Dk, ADkScale);
  if (C.P().KaDkBB) v = v * Middle(j) / Currency(1000000);
  Currency* total = nullptr;
  switch (C.P().KaDkD) {
    case 0:
      total = &Rest[size_t(j)];
      break;
    case 1:
      total = b.St < b.Ed ? &Up[size_t(j)] : (b.Ed < b.St ? &Down[size_t(j)] : &Rest[size_t(j)]);
      break;
    case 2: {
      // Without a previous close the bar is left out altogether, not put into Rest.
      if (I < 1 || !(C.Bar(I - 1).Ed > Currency())) return;
      const Currency pc = C.Bar(I - 1).Ed;
      total = pc < b.Ed ? &Up[size_t(j)] : (b.Ed < pc ? &Down[size_t(j)] : &Rest[size_t(j)]);
      break;
    }
    default:
      return;
  }
  *total += v;
}

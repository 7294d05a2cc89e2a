// The rescaling of lower-pane values over the shown rows of a thumbnail
// chart, after they are computed: to percent of the extremes their
// indicators collected, so that each pane shows its own scale.

#include <QString>
#include <algorithm>

#include "components/numbers/MoneyMath.h"
#include "datastore/market/Sessions.h"
#include "thumbnails/ThumbPass.h"

namespace {

const Currency Hundred(100), TwoHundred(200);

// Value / Den x 100; 0 when Den is 0.
Currency PercentOfDen(Currency Value, Currency Den) { return DivCurrDef(Value, Den, Currency()) * Hundred; }
// (Value - Min) / (Max - Min) x 100: 0 .. 100 over the range.
Currency PercentOfRange(Currency Value, Currency Min, Currency Max) { return PercentOfDen(Value - Min, Max - Min); }
// The same mapped to -100 .. 100.
Currency SignedPercentOfRange(Currency Value, Currency Min, Currency Max) {
  return DivCurrDef(Value - Min, Max - Min, Currency()) * TwoHundred - Hundred;
}

}  // namespace

void TThumbPass::Normalise() {
  Step = "Normalise";
  Sessions = 0;
  const TThumbPassIn& in = In;
  const TThumbExtremes& e = Ext;
  const bool atr = in.IsItem(chiAtr), macd = in.IsItem(chiMACD);
  const bool fo = in.IsItem(chiFo) && Range.HasDk, ad = in.IsItem(chiAd) && Range.HasDk, wad = in.IsItem(chiWAD);
  const int first = std::max(in.StartIndex, 0);
  const int last = std::min(in.LastIndex, int(Rows.size()) - 1);
  for (int i = first; i <= last; ++i) {
    TDataRowB& r = Rows[size_t(i)];
    if (atr) {
      switch (in.Param.AtrD) {
        case 0:
          r.AtrV = r.Atr;
          break;
        case 1:
          r.AtrV = PercentOfRange(r.Atr, e.AtrMin, e.AtrMax);
          break;
        case 2:
          r.AtrV = PercentOfDen(r.Atr, r.AtrMa);
          break;
        default:
          break;
      }
    }
    if (macd) {
      // Percent of the mean of the two averages; MacdU keeps price units.
      r.Macd = PercentOfDen(r.Macd, r.MacdMd);
      r.MacdSig = PercentOfDen(r.MacdSig, r.MacdMd);
      r.MacdHist = PercentOfDen(r.MacdHist, r.MacdMd);
    }
    r.Vec = PercentOfDen(r.Vec, e.VecMax);
    r.VecMa = PercentOfDen(r.VecMa, e.VecMax);
    r.EldBull = PercentOfDen(r.EldBull, r.EldMa);
    r.EldBear = PercentOfDen(r.EldBear, r.EldMa);
    for (size_t j = 0; j < r.CanAv.size(); ++j) r.CanAv[j].CaDif = PercentOfDen(r.CanAv[j].CaDif, e.CaMax[j]);
    r.Obv = PercentOfRange(r.Obv, e.ObvMin, e.ObvMax);
    r.ObvMa1 = PercentOfRange(r.ObvMa1, e.ObvMin, e.ObvMax);
    r.ObvMa2 = PercentOfRange(r.ObvMa2, e.ObvMin, e.ObvMax);
    if (fo) {
      r.Fo1 = PercentOfDen(r.Fo1, e.FoMax);
      r.Fo2 = PercentOfDen(r.Fo2, e.FoMax);
    }
    if (ad) {
      r.AdMa1 = SignedPercentOfRange(r.AdMa1, e.AdMin, e.AdMax);
      r.AdMa2 = SignedPercentOfRange(r.AdMa2, e.AdMin, e.AdMax);
    }
    if (wad) {
      r.WadMa1 = SignedPercentOfRange(r.WadMa1, e.WadMin, e.WadMax);
      r.WadMa2 = SignedPercentOfRange(r.WadMa2, e.WadMin, e.WadMax);
    }
    if (in.MinuteBars && i > 0) {
      bool dayStart = false;
      if (IsNewSession(in.Code, dayStart, Rows[size_t(i - 1)].Dt, r.Dt)) ++Sessions;
    }
  }
}

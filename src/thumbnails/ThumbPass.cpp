// The plain calculation of the thumbnail indicator pass: slots cleared, the
// range pass over the shown rows, the bar loop over the indicator blocks, and
// the pass' rings.

#include "thumbnails/ThumbPass.h"

#include <algorithm>

#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/IndicatorPrimitives.h"
#include "indicators/RangeStats.h"
#include "thumbnails/ThumbAverages.h"
#include "thumbnails/ThumbBands.h"
#include "thumbnails/ThumbOscillators.h"
#include "thumbnails/ThumbRunState.h"
#include "thumbnails/ThumbTrends.h"
#include "thumbnails/ThumbVolume.h"

namespace {

// Fills the indicator slots of the price rows in three stages: ClearSlots resets them, RangePass
// gathers the extremes of the shown rows and the averages that need a run of their own, and
// BarLoop takes each row with a close through the table of blocks. ClearSlots has to come first,
// as it wipes whatever was calculated before. Step names the stage or block at work. The ring
// functions wrap the shared ring arithmetic and refuse a length outside 1 to ThumbRingSize, which
// would not fit the ring's array.
bool FitsThumbRing(int N) { return N >= 1 && N <= ThumbRingSize; }

// The blocks of the bar loop in their order: averages; Ichimoku, price
// channel, volatility stop, parabolic, Bollinger; MACD signal, STC, DMI,
// vector, ATR, averaged candles, NR rank; the oscillators; OBV and the
// volume indicators.
const TThumbBlock BarBlocks[] = {
    {"CalcAverages", true, ThumbAverageBlock},
    {"CalcIchimoku", false, ThumbIchimokuBlock},
    {"CalcHLBand", true, ThumbHLBandBlock},
    {"CalcVvs", true, ThumbVvsBlock},
    {"CalcParabolic", false, ThumbParabolicBlock},
    {"CalcBollinger", false, ThumbBollingerBlock},
    {"CalcMacd", false, ThumbMacdBlock},
    {"CalcStc", false, ThumbStcBlock},
    {"CalcDmi", true, ThumbDmiBlock},
    {"CalcVec", false, ThumbVecBlock},
    {"CalcAtr", true, ThumbAtrBlock},
    {"CalcCanAv", true, ThumbCanAvBlock},
    {"CalcNRng", true, ThumbNRngBlock},
    {"CalcPsy", true, ThumbPsyBlock},
    {"CalcRsi", true, ThumbRsiBlock},
    {"CalcRsiMa", true, ThumbRsiMaBlock},
    {"CalcVDmi", false, ThumbVDmiBlock},
    {"CalcQQE", false, ThumbQqeBlock},
    {"CalcRci", true, ThumbRciBlock},
    {"CalcSto", false, ThumbStoBlock},
    {"CalcDSto", false, ThumbDStoBlock},
    {"CalcR", false, ThumbRBlock},
    {"CalcCc", true, ThumbCcBlock},
    {"CalcUo", true, ThumbUoBlock},
    {"CalcWad", true, ThumbWadBlock},
    {"CalcEld", false, ThumbEldBlock},
    {"CalcSRoc", false, ThumbSRocBlock},
    {"CalcCop", false, ThumbCopBlock},
    {"CalcObv", true, ThumbObvBlock},
    {"CalcVr", true, ThumbVrBlock},
    {"CalcFo", true, ThumbFoBlock},
    {"CalcAd", true, ThumbAdBlock},
};

}  // namespace

// The result is set to zero before the length is checked, so a refused length yields 0 and false
// and not an old value. The other ring functions follow the same pattern.
bool ThumbRingAve(TThumbRing& Ring, int N, Currency X, Currency& Ave) {
  Ave = Currency();
  if (!FitsThumbRing(N)) return false;
  return CalcRingAve(Ring.V, N, X, Ring.Pos, Ring.Full, Ave);
}

bool ThumbRingSum(TThumbRing& Ring, int N, Currency X, Currency& Sum) {
  Sum = Currency();
  if (!FitsThumbRing(N)) return false;
  return CalcRingSum(Ring.V, N, X, Ring.Pos, Ring.Full, Sum);
}

bool ThumbRingWma(TThumbRing& Ring, int N, Currency X, Currency& Wma) {
  Wma = Currency();
  if (!FitsThumbRing(N)) return false;
  return CalcRingWma(Ring.V, N, X, Ring.Pos, Ring.Full, Wma);
}

// Both rings move on the position and full flag of RingH, and those of RingL are not used. The two
// must therefore be fed together and not shared with another calculation.
bool ThumbRingHL(TThumbRing& RingH, TThumbRing& RingL, int N, Currency H, Currency L, Currency& Hi, Currency& Lo) {
  Hi = Lo = Currency();
  if (!FitsThumbRing(N)) return false;
  return CalcRingHL(RingH.V, RingL.V, N, H, L, RingH.Pos, RingH.Full, Hi, Lo);
}

// Here RingX carries the position and full flag for all three rings. A refused length returns 0.
int ThumbRingRankHL(TThumbRing& RingX, TThumbRing& RingH, TThumbRing& RingL, int N, Currency X, Currency H, Currency L,
                    Currency& Hi, Currency& Lo) {
  Hi = Lo = Currency();
  if (!FitsThumbRing(N)) return 0;
  return CalcRingRankHL(RingX.V, RingH.V, RingL.V, N, X, H, L, RingX.Pos, RingX.Full, Hi, Lo);
}

// Goes through the sum only to store the value and move the ring on; the sum itself is thrown
// away.
bool ThumbRingPut(TThumbRing& Ring, int N, Currency X) {
  Currency sum;
  return ThumbRingSum(Ring, N, X, sum);
}

// Scans the N stored values afresh at each call. Their order in the ring does not matter for this:
// 5, 9 and 4 give 9 and 4 wherever the position stands. Both results stay 0 when the ring function
// returns false.
bool ThumbRingExtremes(TThumbRing& Ring, int N, Currency X, Currency& Hi, Currency& Lo) {
  Hi = Lo = Currency();
  if (!ThumbRingPut(Ring, N, X)) return false;
  Hi = Lo = Ring.V[0];
  for (int i = 1; i < N; ++i) {
    Hi = std::max(Hi, Ring.V[size_t(i)]);
    Lo = std::min(Lo, Ring.V[size_t(i)]);
  }
  return true;
}

TThumbPass::TThumbPass(TDatas_& Rows, const TThumbPassIn& In) : Rows(Rows), In(In) {}
// Defined here because deleting State needs the complete TThumbRunState, whose header is included
// above.
TThumbPass::~TThumbPass() = default;

// The count is taken from the table, so a new block needs only a new row there, placed where its
// inputs are already calculated.
const TThumbBlock* ThumbBarBlocks(int& Count) {
  Count = int(std::size(BarBlocks));
  return BarBlocks;
}

void TThumbPass::ClearSlots() {
  Step = "ClearSlots";
  for (TDataRowB& r : Rows) {
    // Building a fresh row and copying the input columns back means a slot added to TDataRowB
    // later is cleared without a change here, while a new input column has to be added to this
    // list or it is lost.
    TDataRowB cleared{};
    cleared.Dt = r.Dt;
    cleared.St = r.St;
    cleared.Hi = r.Hi;
    cleared.Lo = r.Lo;
    cleared.Ed = r.Ed;
    cleared.Ch = r.Ch;
    cleared.Dk = r.Dk;
    cleared.Uz = r.Uz;
    cleared.Kz = r.Kz;
    cleared.Uzz = r.Uzz;
    cleared.Kzz = r.Kzz;
    cleared.Sb = r.Sb;
    r = cleared;
  }
}

void TThumbPass::RangePass() {
  Step = "RangePass";
  Range = TThumbRangeStats{};
  // Limits the walk to rows that exist, even if LastIndex points beyond them.
  const int last = std::min(In.LastIndex, int(Rows.size()) - 1);
  Currency hi, lo = ThumbMinStart;
  for (int i = 0; i <= last; ++i) {
    const TDataRowB& r = Rows[size_t(i)];
    if (r.Ed <= Currency()) continue;
    if (IsShown(i)) {
      // The index test lets the first shown row set the value whatever it is. Equal values move
      // the index on, so highs of 10, 12 and 12 give the last of the three; the low works the same
      // way.
      if (Range.HiIndex < 0 || r.Hi >= hi) {
        hi = r.Hi;
        Range.HiIndex = i;
      }
      if (Range.LoIndex < 0 || r.Lo <= lo) {
        lo = r.Lo;
        Range.LoIndex = i;
      }
      const Currency wp = ThumbWeightPrice(r);
      Range.WPMin = std::min(Range.WPMin, wp);
      Range.WPMax = std::max(Range.WPMax, wp);
      Range.CMin = std::min(Range.CMin, r.Ed);
      Range.CMax = std::max(Range.CMax, r.Ed);
      if (r.Dk > Currency()) Range.HasDk = true;
      Range.DkSum += r.Dk.ToDouble();
      Range.DkMax = std::max(Range.DkMax, r.Dk);
    }
  }
  // Counts the whole shown range, including rows skipped above for having no close, so those lower
  // the average.
  const int shown = In.LastIndex - In.StartIndex + 1;
  Range.AvgDk = DivCurrDbl(Range.DkSum, shown);
  DkScale = VolumeScale(Range.DkMax);
  // Every row with a close, shown or not.
  Step = "CalcMacdAve";
  ThumbMacdAverages(*this);
  Step = "CalcCopRoc";
  ThumbCoppockRates(*this);
}

void TThumbPass::BarLoop() {
  Step = "KamaConsts";
  Kama = ThumbKamaConsts(In.Param);
  // Created anew for each run and dropped after the loop, so nothing a block remembers between
  // bars carries over into another pass.
  State = std::make_unique<TThumbRunState>();
  // Running extremes start at their sentinels; one that no shown row moved
  // goes back to 0, which rescales to 0.
  Ext.AtrMax = Ext.WadMax = Ext.ObvMax = Ext.AdMax = ThumbMaxStart;
  Ext.AtrMin = Ext.WadMin = Ext.ObvMin = Ext.AdMin = ThumbMinStart;
  int blockCount = 0;
  const TThumbBlock* blocks = ThumbBarBlocks(blockCount);
  const TDataRowB zero{};
  const int last = std::min(In.LastIndex, int(Rows.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    TDataRowB& r = Rows[size_t(i)];
    if (r.Ed <= Currency()) continue;
    // The first row gets an all-zero predecessor, so its previous close is 0 and the blocks that
    // need one are skipped.
    const TDataRowB& p = i > 0 ? Rows[size_t(i - 1)] : zero;
    TThumbBar bar{*this, In.Param, i, r, p, p.Ed};
    // One bar goes through the whole table before the next bar starts, so a block can read what
    // earlier blocks left in this row and what was left in the row before.
    for (int b = 0; b < blockCount; ++b) {
      // Also skips these blocks after a row without a close, since only the row directly before is
      // looked at.
      if (blocks[b].NeedsPrevC && bar.PrevC <= Currency()) continue;
      // Set before the call, so that if a block fails, Step still holds its name.
      Step = blocks[b].Name;
      blocks[b].Fn(bar);
    }
  }
  State.reset();
  if (Ext.AtrMax == ThumbMaxStart) Ext.AtrMax = Ext.AtrMin = Currency();
  if (Ext.WadMax == ThumbMaxStart) Ext.WadMax = Ext.WadMin = Currency();
  if (Ext.ObvMax == ThumbMaxStart) Ext.ObvMax = Ext.ObvMin = Currency();
  if (Ext.AdMax == ThumbMaxStart) Ext.AdMax = Ext.AdMin = Currency();
}

// The series fill of the thumbnail indicator pass: for every shown bar the
// price reference point, the volume bar and the points of the indicator
// series, from the fill table.

#include <algorithm>
#include <cmath>

#include "datastore/chartshared/BarMath.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "thumbnails/ChartB.h"
#include "thumbnails/ThumbSeriesTables.h"

namespace {

using FillPrm = TChartParam;
using FillRow = TDataRowB;

// ---- warm-ups that are not a single parameter

template <auto A, auto B>
int MinXSum(const FillPrm& p) {
  // The addition comes before the conversion to int, so periods of 12 and 26 give a warm-up of 38.
  return int(p.*A + p.*B);
}
template <auto A, auto B>
int MinXMax(const FillPrm& p) {
  // std::max deduces one type from both arguments, so the two parameters named in a table row must
  // be of the same type.
  return int(std::max(p.*A, p.*B));
}
template <int K>
int MinXGmma(const FillPrm& p) {
  // K counts straight through both groups of averages: the table pairs K with GmmaOf<K / 6, K %
  // 6>, so K = 8 goes with GmmaOf<1, 2>. The index is not checked here, and the rows use 0 to 11.
  return p.Gmma[size_t(K)];
}
// The adaptive average's longest period in whole bars.
int MinXKama(const FillPrm& p) { return int(std::max({Currency(p.Kama1), p.KamaFs, p.KamaSl}).Trunc()); }
// Both lines that use this wait for the longer of the two periods, so they share one warm-up.
int MinXVvs(const FillPrm& p) { return std::max(p.Vvs1, p.Vvs2); }
int MinXAtr(const FillPrm& p) { return std::max(p.Atr1, p.Atr2); }
// The warm-up is five bars longer than the parameter: Cc1 = 14 gives 19.
int MinXCc(const FillPrm& p) { return p.Cc1 + 5; }
int MinXUo(const FillPrm& p) { return 4 * p.UUo1; }
// The larger of DSto2 and DSto5 is added to DSto1: with DSto1 = 20, DSto2 = 5 and DSto5 = 3 the
// result is 25.
int MinXDStoSD(const FillPrm& p) { return std::max(p.DSto2, p.DSto5) + p.DSto1; }

// ---- values that are not a single slot

template <int G, int I>
Currency GmmaOf(const TThumbFillArgs& a) {
  return a.R.Gmma[G][I];
}
// Deviation of the close from an average in percent.
template <auto Av>
Currency DeviationOf(const TThumbFillArgs& a) {
  return GetUpDownRate(a.R.Ed, a.R.*Av);
}
// The order code with 5 drawn at 3 and 6 at 2.
Currency AvZPos(const TThumbFillArgs& a) {
  // Codes other than 5 and 6 pass through unchanged. Since 5 lands on 3 and 6 on 2, the drawn
  // value cannot be turned back into the order code.
  const int z = a.R.AvZ;
  return Currency(z == 5 ? 3 : z == 6 ? 2 : z);
}
// The histogram is split by sign over two bar series, and the half that does not apply yields
// zero. A value of 1.5 gives 1.5 here and 0 in MacdHistDown, while -0.7 gives 0 and -0.7. Zero
// itself counts as up.
Currency MacdHistUp(const TThumbFillArgs& a) { return a.R.MacdHist >= Currency() ? a.R.MacdHist : Currency(); }
Currency MacdHistDown(const TThumbFillArgs& a) { return a.R.MacdHist >= Currency() ? Currency() : a.R.MacdHist; }
// Negative values are cut to zero here and positive ones in EldBearBar. Unlike the MACD halves,
// the two read different slots, so one bar can have both non-zero or both zero.
Currency EldBullBar(const TThumbFillArgs& a) { return std::max(a.R.EldBull, Currency()); }
Currency EldBearBar(const TThumbFillArgs& a) { return std::min(a.R.EldBear, Currency()); }
// With the slow stochastics on, its two lines take the places of %K and %D.
Currency StoFirst(const TThumbFillArgs& a) { return a.In.IsItem(chiSto2) ? a.R.StoD : a.R.StoK; }
Currency StoSecond(const TThumbFillArgs& a) { return a.In.IsItem(chiSto2) ? a.R.StoSD : a.R.StoD; }
Currency CaDifFirst(const TThumbFillArgs& a) { return a.R.CanAv[0].CaDif; }
// CanAvS counts from 1 and the array from 0, so a choice of 3 reads element 2. A choice of 0 would
// wrap to a huge index, which is why the table row must carry CanAvSValid as its guard.
Currency CaDifChosen(const TThumbFillArgs& a) { return a.R.CanAv[size_t(a.In.Param.CanAvS - 1)].CaDif; }
// When this returns false, FillSeries drops the row's series, and the value function of that row
// is then not called. The range keeps the index in CaDifChosen within 0 to 8.
bool CanAvSValid(const TThumbPassIn& in, bool /*HasDk*/) { return in.Param.CanAvS >= 1 && in.Param.CanAvS <= 9; }

// Rows of this block are filled just for bars whose close is above zero.
constexpr TThumbFillBlock BlkC = tfbClose;
// Rows of this block are filled for bars without a close as well. On each bar they follow the
// whole close block, wherever they stand in the table; within a block the table order is the
// drawing order.
constexpr TThumbFillBlock BlkA = tfbAll;
// Names the fourth column of the table, which FillSeries hands to AddPt unchanged.
constexpr bool Forced = true;

// clang-format off
const TThumbFill Fills[] = {
    {BlkC, SrLineA(0), MinXOf<&FillPrm::Ave1>, false, SlotOf<&FillRow::Av1>},
    {BlkC, SrLineA(1), MinXOf<&FillPrm::Ave2>, false, SlotOf<&FillRow::Av2>},
    {BlkC, SrLineA(2), MinXOf<&FillPrm::Ave3>, false, SlotOf<&FillRow::Av3>},
    {BlkC, SrLineA(3), MinXOf<&FillPrm::Ave1>, Forced, DeviationOf<&FillRow::Av1>},
    {BlkC, SrLineA(4), MinXOf<&FillPrm::Ave2>, Forced, DeviationOf<&FillRow::Av2>},
    {BlkC, SrLineA(5), MinXOf<&FillPrm::Ave3>, Forced, DeviationOf<&FillRow::Av3>},
    {BlkC, SrLineA(6), MinXOf<&FillPrm::Ave1>, false, SlotOf<&FillRow::Av1Hi>},
    {BlkC, SrLineA(7), MinXOf<&FillPrm::Ave2>, false, SlotOf<&FillRow::Av2Hi>},
    {BlkC, SrLineA(8), MinXOf<&FillPrm::Ave3>, false, SlotOf<&FillRow::Av3Hi>},
    {BlkC, SrLineA(9), MinXOf<&FillPrm::Ave1>, false, SlotOf<&FillRow::Av1Lo>},
    {BlkC, SrLineA(10), MinXOf<&FillPrm::Ave2>, false, SlotOf<&FillRow::Av2Lo>},
    {BlkC, SrLineA(11), MinXOf<&FillPrm::Ave3>, false, SlotOf<&FillRow::Av3Lo>},
    {BlkC, SrPos(), MinXOf<&FillPrm::Ave3>, false, AvZPos},
    {BlkC, SrLineB(0), MinXOf<&FillPrm::AveA>, false, SlotOf<&FillRow::AvA>},
    {BlkC, SrLineB(1), MinXOf<&FillPrm::AveB>, false, SlotOf<&FillRow::AvB>},
    {BlkC, SrLineB(2), MinXOf<&FillPrm::AveC>, false, SlotOf<&FillRow::AvC>},
    {BlkC, SrItem(0), MinXGmma<0>, false, GmmaOf<0, 0>},
    {BlkC, SrItem(1), MinXGmma<1>, false, GmmaOf<0, 1>},
    {BlkC, SrItem(2), MinXGmma<2>, false, GmmaOf<0, 2>},
    {BlkC, SrItem(3), MinXGmma<3>, false, GmmaOf<0, 3>},
    {BlkC, SrItem(4), MinXGmma<4>, false, GmmaOf<0, 4>},
    {BlkC, SrItem(5), MinXGmma<5>, false, GmmaOf<0, 5>},
    {BlkC, SrItem(6), MinXGmma<6>, false, GmmaOf<1, 0>},
    {BlkC, SrItem(7), MinXGmma<7>, false, GmmaOf<1, 1>},
    {BlkC, SrItem(8), MinXGmma<8>, false, GmmaOf<1, 2>},
    {BlkC, SrItem(9), MinXGmma<9>, false, GmmaOf<1, 3>},
    {BlkC, SrItem(10), MinXGmma<10>, false, GmmaOf<1, 4>},
    {BlkC, SrItem(11), MinXGmma<11>, false, GmmaOf<1, 5>},
    {BlkC, SrItem(19), MinXOf<&FillPrm::Ichi1>, false, SlotOf<&FillRow::IchiTen>},
    {BlkC, SrItem(20), MinXOf<&FillPrm::Ichi2>, false, SlotOf<&FillRow::IchiKij>},
    {BlkA, SrItem(12), MinXOf<&FillPrm::Ave4>, false, SlotOf<&FillRow::Av4>},
    {BlkA, SrItem(14), MinXOf<&FillPrm::Ave4>, false, SlotOf<&FillRow::Av4>},
    {BlkA, SrItem(13), MinXOf<&FillPrm::Ave4>, false, SlotOf<&FillRow::Av5>},
    {BlkA, SrItem(15), MinXOf<&FillPrm::Ave4>, false, SlotOf<&FillRow::Av5>},
    {BlkA, SrItem(16), MinXKama, false, SlotOf<&FillRow::Kama>},
    {BlkA, SrItem(17), MinXKama, false, SlotOf<&FillRow::KamaS>},
    {BlkA, SrItem(18), MinXKama, false, SlotOf<&FillRow::KamaK>},
    {BlkA, SrItem(21), MinXConst<-1>, false, SlotOf<&FillRow::IchiSA>},
    {BlkA, SrItem(22), MinXConst<-1>, false, SlotOf<&FillRow::IchiSB>},
    {BlkA, SrItem(23), MinXConst<-1>, false, SlotOf<&FillRow::IchiCk>},
    {BlkA, SrItem(120), MinXVvs, false, SlotOf<&FillRow::VvsUp>},
    {BlkA, SrItem(121), MinXVvs, false, SlotOf<&FillRow::VvsDn>},
    // The parabolic stop settles only after its first bars.
    {BlkA, SrItem(122), MinXConst<50>, false, SlotOf<&FillRow::ParaS>},
    {BlkA, SrItem(123), MinXConst<50>, false, SlotOf<&FillRow::ParaL>},
    {BlkA, SrLineA(12), MinXOf<&FillPrm::AveK1>, false, SlotOf<&FillRow::AvK1>},
    {BlkA, SrLineA(13), MinXOf<&FillPrm::AveK2>, false, SlotOf<&FillRow::AvK2>},
    {BlkA, SrLineA(14), MinXOf<&FillPrm::AveK3>, false, SlotOf<&FillRow::AvK3>},
    {BlkC, SrItem(32), MinXOf<&FillPrm::HLBnd1>, false, SlotOf<&FillRow::HLBndHi>},
    {BlkC, SrItem(33), MinXOf<&FillPrm::HLBnd1>, false, SlotOf<&FillRow::HLBndMd>},
    {BlkC, SrItem(34), MinXOf<&FillPrm::HLBnd1>, false, SlotOf<&FillRow::HLBndLo>},
    {BlkC, SrItem(44), MinXConst<-1>, false, SlotOf<&FillRow::SenkA3u>},
    {BlkC, SrItem(45), MinXConst<-1>, false, SlotOf<&FillRow::SenkA2u>},
    {BlkC, SrItem(46), MinXConst<-1>, false, SlotOf<&FillRow::SenkA1u>},
    {BlkC, SrItem(47), MinXConst<-1>, false, SlotOf<&FillRow::SenkA>},
    {BlkC, SrItem(48), MinXConst<-1>, false, SlotOf<&FillRow::SenkA1d>},
    {BlkC, SrItem(49), MinXConst<-1>, false, SlotOf<&FillRow::SenkA2d>},
    {BlkC, SrItem(50), MinXConst<-1>, false, SlotOf<&FillRow::SenkA3d>},
    {BlkC, SrItem(51), MinXConst<-1>, false, SlotOf<&FillRow::SenkB3u>},
    {BlkC, SrItem(52), MinXConst<-1>, false, SlotOf<&FillRow::SenkB2u>},
    {BlkC, SrItem(53), MinXConst<-1>, false, SlotOf<&FillRow::SenkB1u>},
    {BlkC, SrItem(54), MinXConst<-1>, false, SlotOf<&FillRow::SenkB>},
    {BlkC, SrItem(55), MinXConst<-1>, false, SlotOf<&FillRow::SenkB1d>},
    {BlkC, SrItem(56), MinXConst<-1>, false, SlotOf<&FillRow::SenkB2d>},
    {BlkC, SrItem(57), MinXConst<-1>, false, SlotOf<&FillRow::SenkB3d>},
    {BlkC, SrItem(35), MinXConst<-1>, false, SlotOf<&FillRow::Bo3u>},
    {BlkC, SrItem(36), MinXConst<-1>, false, SlotOf<&FillRow::Bo2u>},
    {BlkC, SrItem(37), MinXConst<-1>, false, SlotOf<&FillRow::Bo1u>},
    {BlkC, SrItem(38), MinXConst<-1>, false, SlotOf<&FillRow::BoMd>},
    {BlkC, SrItem(39), MinXConst<-1>, false, SlotOf<&FillRow::Bo1d>},
    {BlkC, SrItem(40), MinXConst<-1>, false, SlotOf<&FillRow::Bo2d>},
    {BlkC, SrItem(41), MinXConst<-1>, false, SlotOf<&FillRow::Bo3d>},
    {BlkC, SrItem(42), MinXOf<&FillPrm::BoriA1>, Forced, SlotOf<&FillRow::BoPos>},
    {BlkC, SrItem(43), MinXOf<&FillPrm::BoriA1>, false, SlotOf<&FillRow::BoSig>},
    {BlkC, SrItem(58), MinXSum<&FillPrm::Macd1, &FillPrm::Macd2>, Forced, SlotOf<&FillRow::Macd>},
    {BlkC, SrItem(59), MinXSum<&FillPrm::Macd1, &FillPrm::Macd2>, Forced, SlotOf<&FillRow::MacdSig>},
    {BlkC, SrBar(2), MinXSum<&FillPrm::Macd1, &FillPrm::Macd2>, Forced, MacdHistUp},
    {BlkC, SrBar(3), MinXSum<&FillPrm::Macd1, &FillPrm::Macd2>, Forced, MacdHistDown},
    {BlkC, SrItem(60), MinXSum<&FillPrm::Macd1, &FillPrm::Macd2>, Forced, SlotOf<&FillRow::MacdMd>},
    {BlkC, SrItem(61), MinXSum<&FillPrm::Macd1, &FillPrm::Macd2>, Forced, SlotOf<&FillRow::MacdU>},
    {BlkC, SrItem(62), MinXSum<&FillPrm::StcLn1, &FillPrm::StcTc1>, Forced, SlotOf<&FillRow::Stc1>},
    {BlkC, SrItem(63), MinXSum<&FillPrm::StcLn2, &FillPrm::StcTc2>, Forced, SlotOf<&FillRow::Stc2>},
    {BlkC, SrItem(79), MinXMax<&FillPrm::Dmi10, &FillPrm::Dmi11>, Forced, SlotOf<&FillRow::DmiP>},
    {BlkC, SrItem(80), MinXMax<&FillPrm::Dmi10, &FillPrm::Dmi11>, Forced, SlotOf<&FillRow::DmiM>},
    {BlkC, SrItem(81), MinXMax<&FillPrm::Dmi10, &FillPrm::Dmi11>, Forced, SlotOf<&FillRow::Adx>},
    {BlkC, SrItem(82), MinXMax<&FillPrm::Dmi10, &FillPrm::Dmi11>, Forced, SlotOf<&FillRow::DmiMa>},
    {BlkC, SrItem(83), MinXMax<&FillPrm::Dmi10, &FillPrm::Dmi11>, Forced, SlotOf<&FillRow::DmiU>},
    {BlkC, SrItem(84), MinXConst<0>, Forced, SlotOf<&FillRow::Dx2>},
    {BlkC, SrItem(85), MinXOf<&FillPrm::Dmi21>, Forced, SlotOf<&FillRow::Adx2>},
    {BlkC, SrItem(86), MinXOf<&FillPrm::Dmi22>, Forced, SlotOf<&FillRow::Adxr2>},
    {BlkC, SrItem(87), MinXOf<&FillPrm::Vec1>, Forced, SlotOf<&FillRow::Vec>},
    {BlkC, SrItem(88), MinXSum<&FillPrm::Vec1, &FillPrm::Vec2>, Forced, SlotOf<&FillRow::VecMa>},
    {BlkC, SrItem(110), MinXAtr, Forced, SlotOf<&FillRow::AtrBndU>},
    {BlkC, SrItem(111), MinXAtr, Forced, SlotOf<&FillRow::AtrMdU>},
    {BlkC, SrItem(112), MinXAtr, Forced, SlotOf<&FillRow::AtrMa>},
    {BlkC, SrItem(113), MinXAtr, Forced, SlotOf<&FillRow::AtrMdL>},
    {BlkC, SrItem(114), MinXAtr, Forced, SlotOf<&FillRow::AtrBndL>},
    {BlkC, SrItem(115), MinXAtr, Forced, SlotOf<&FillRow::AtrPos>},
    {BlkC, SrItem(116), MinXOf<&FillPrm::Atr2>, Forced, SlotOf<&FillRow::AtrV>},
    {BlkC, SrItem(89), MinXOf<&FillPrm::CanAvS>, false, CaDifFirst, CanAvSValid},
    {BlkC, SrItem(90), MinXOf<&FillPrm::CanAvS>, false, CaDifChosen, CanAvSValid},
    {BlkC, SrItem(64), MinXOf<&FillPrm::Psy1>, Forced, SlotOf<&FillRow::Psy>},
    {BlkC, SrItem(65), MinXOf<&FillPrm::Rsi1>, Forced, SlotOf<&FillRow::RsiV1>},
    {BlkC, SrItem(66), MinXOf<&FillPrm::Rsi2>, Forced, SlotOf<&FillRow::RsiV2>},
    {BlkC, SrItem(67), MinXOf<&FillPrm::RsiMa>, Forced, SlotOf<&FillRow::RsiMaV>},
    {BlkC, SrItem(68), MinXOf<&FillPrm::RsiMa1>, Forced, SlotOf<&FillRow::RsiMaSig>},
    {BlkC, SrItem(69), MinXOf<&FillPrm::VDmiA3>, Forced, SlotOf<&FillRow::VDmi>},
    {BlkC, SrItem(70), MinXOf<&FillPrm::QQERs1>, Forced, SlotOf<&FillRow::QQERsi>},
    {BlkC, SrItem(71), MinXSum<&FillPrm::QQERs1, &FillPrm::QQEMa1>, Forced, SlotOf<&FillRow::QQELv>},
    {BlkC, SrItem(72), MinXOf<&FillPrm::Rci1>, Forced, SlotOf<&FillRow::RciV1>},
    {BlkC, SrItem(73), MinXOf<&FillPrm::Rci2>, Forced, SlotOf<&FillRow::RciV2>},
    {BlkC, SrItem(74), MinXOf<&FillPrm::Rci3>, Forced, SlotOf<&FillRow::RciV3>},
    {BlkC, SrItem(75), MinXOf<&FillPrm::Sto1>, Forced, StoFirst},
    {BlkC, SrItem(76), MinXOf<&FillPrm::Sto1>, Forced, StoSecond},
    {BlkC, SrItem(77), MinXSum<&FillPrm::DSto1, &FillPrm::DSto2>, Forced, SlotOf<&FillRow::DStoD>},
    {BlkC, SrItem(78), MinXDStoSD, Forced, SlotOf<&FillRow::DStoSD>},
    {BlkC, SrItem(91), MinXOf<&FillPrm::Rr1>, Forced, SlotOf<&FillRow::R>},
    {BlkC, SrItem(92), MinXOf<&FillPrm::Cc1>, Forced, SlotOf<&FillRow::CcMa>},
    {BlkC, SrItem(93), MinXCc, Forced, SlotOf<&FillRow::CcVMa>},
    {BlkC, SrItem(94), MinXUo, Forced, SlotOf<&FillRow::Uo>},
    {BlkC, SrItem(96), MinXOf<&FillPrm::Wad2>, Forced, SlotOf<&FillRow::WadMa2>},
    {BlkC, SrItem(95), MinXOf<&FillPrm::Wad1>, Forced, SlotOf<&FillRow::WadMa1>},
    {BlkC, SrItem(97), MinXOf<&FillPrm::Eld1>, Forced, SlotOf<&FillRow::EldMa>},
    {BlkC, SrBar(4), MinXOf<&FillPrm::Eld1>, Forced, EldBullBar},
    {BlkC, SrBar(5), MinXOf<&FillPrm::Eld1>, Forced, EldBearBar},
    {BlkC, SrItem(99), MinXSum<&FillPrm::SRoc1, &FillPrm::SRoc2>, Forced, SlotOf<&FillRow::SRoc>},
    {BlkC, SrItem(100), MinXOf<&FillPrm::Cop1>, Forced, SlotOf<&FillRow::Cop>},
    {BlkC, SrItem(101), MinXConst<0>, Forced, SlotOf<&FillRow::Obv>},
    {BlkC, SrItem(102), MinXOf<&FillPrm::Obv2>, Forced, SlotOf<&FillRow::ObvMa1>},
    {BlkC, SrItem(103), MinXOf<&FillPrm::Obv3>, Forced, SlotOf<&FillRow::ObvMa2>},
    {BlkC, SrItem(104), MinXOf<&FillPrm::Vol1>, false, SlotOf<&FillRow::Vr1>},
    {BlkC, SrItem(105), MinXOf<&FillPrm::Vol2>, false, SlotOf<&FillRow::Vr2>},
    {BlkC, SrItem(106), MinXOf<&FillPrm::For1>, Forced, SlotOf<&FillRow::Fo1>},
    {BlkC, SrItem(107), MinXOf<&FillPrm::For2>, Forced, SlotOf<&FillRow::Fo2>},
    {BlkA, SrItem(109), MinXOf<&FillPrm::VoAd2>, Forced, SlotOf<&FillRow::AdMa2>},
    {BlkA, SrItem(108), MinXOf<&FillPrm::VoAd1>, Forced, SlotOf<&FillRow::AdMa1>},
};
// clang-format on

// The line pen of a volume bar: rising, falling, or unchanged and without a
// comparison.
int VolumePen(int DekiD, const TDataRowB& r, const TDataRowB* prev) {
  // These are indexes into LinePens, where the caller looks up the colour, so they must stay in
  // step with that table.
  constexpr int Up = 125, Down = 126, Even = 108;
  Currency a, b;
  // Mode 1 compares the close with the bar's own open, mode 2 with the previous close. With an
  // open of 100, a close of 105 and a previous close of 110, mode 1 gives Up and mode 2 gives
  // Down.
  if (DekiD == 1) {
    a = r.Ed;
    b = r.St;
  } else if (DekiD == 2 && prev && prev->Ed > Currency()) {
    a = r.Ed;
    b = prev->Ed;
  } else {
    // Reached for other modes, and in mode 2 when there is no previous row or its close is not
    // above zero.
    return Even;
  }
  return a > b ? Up : a < b ? Down : Even;
}

}  // namespace

// The span points at the file's static table and copies nothing. A row's position in it is also
// its index into the series and minX vectors of FillSeries.
std::span<const TThumbFill> ThumbFills() { return Fills; }

// Makes a single pass over the shown bars. Each bar first gets its x position, and then the price
// point, the volume bar, the table rows, the margin balances and the ExCd values are added at that
// x. Besides the result it leaves state behind: ArmW in the rows, the running position in FXArm
// and the highest balance in FMarginMax.
TChartB::TThumbFillResult TChartB::FillSeries(const TThumbPassIn& In) {
  TThumbFillResult res;
  // FXArm is a running sum, so it must start from zero on each fill or the bars would shift right
  // by the previous total.
  FXArm = Currency();
  const auto fills = ThumbFills();
  // The series of each row, looked up once.
  std::vector<TChartSeries*> series(fills.size());
  std::vector<int> minX(fills.size());
  // Series, guard and warm-up depend on the settings and not on the bar, so they are settled
  // before the bar loop and reused for each bar.
  for (size_t k = 0; k < fills.size(); ++k) {
    series[k] = ThumbSeriesOf(*this, fills[k].Series);
    // A row without a guard is unconditional. A guard that says no clears the pointer, so the bar
    // loop needs just one null test.
    const bool guarded = fills[k].Guard && !fills[k].Guard(In, FHasDk);
    if (guarded) series[k] = nullptr;
    // This runs for guarded rows too, so a MinX function has to cope with parameter values that
    // the guard rejects.
    minX[k] = fills[k].MinX(In.Param);
  }
  // Equivolume bars are as wide as their volume, at least a fifth of the
  // average; every other chart places its bars by row number.
  const bool arms = In.IsItem(chiArms) && FHasDk;
  // The floor is in scaled volume units. With a scale of 0.001 and an average volume of 50000 it
  // is 10, so a volume of 20000 is 20 wide and one of 4000 is 10 wide instead of 4.
  const double minW = FDkScale * FAvgDk.ToDouble() / 5;
  // Both base values must be above zero before ExCdP is drawn. The ExCdK bars need this as well as
  // their own item.
  const bool exCd = FExBase > Currency() && FExBaseEd > Currency();
  const bool exCdK = In.IsItem(chiExCdK);
  // The start index may be negative, and the rows are indexed from here. FillVolumeMargins repeats
  // this clamp to find the same first bar.
  const int first = std::max(FStartIndex, 0);
  Currency firstX;
  for (int b = first; b <= FLastIndex && b < int(FDatas.size()); ++b) {
    TDataRowB& r = FDatas[size_t(b)];
    // Without equivolume the row index itself is the position, so bars stand exactly 1 apart.
    Currency x(b);
    if (arms) {
      // The first row of the data has no predecessor and stands in for it itself, so both widths
      // are equal. When the shown range starts later, the predecessor is the hidden bar just
      // before it.
      const TDataRowB& pr = FDatas[size_t(b > 0 ? b - 1 : b)];
      const double w0 = std::max(pr.Dk.ToDouble() * FDkScale, minW);
      const double w = std::max(r.Dk.ToDouble() * FDkScale, minW);
      const bool root = In.Param.ArmD1 != 0;
      // FillVolumeMargins reads this width for the first and the last bar, so it has to be stored
      // before that call further down.
      r.ArmW = Currency(root ? std::sqrt(w) : w);
      // The step between two bar centres is half of each width: widths of 10 and 30 give 20. With
      // ArmD1 set, the root is taken of that mean, about 4.47, and not of each width first, which
      // would give about 4.32.
      FXArm += Currency(root ? std::sqrt((w0 + w) / 2) : (w0 + w) / 2);
      x = FXArm;
    }
    // In equivolume mode the first bar already lies one step from zero, so its position is kept
    // for the left margin.
    if (b == first) firstX = x;
    const double xd = x.ToDouble();
    const bool hasClose = r.Ed > Currency();
    // The last close is carried over bars without one, so the reference point below repeats the
    // latest known price on such bars.
    if (hasClose) res.LastClose = r.Ed;
    // Start and end of the arrow coincide, so it has no length and just marks one point per bar.
    if (FSrKabu) FSrKabu->AddArrow(xd, res.LastClose.ToDouble(), xd, res.LastClose.ToDouble());
    if (FSrDk) {
      if (hasClose) {
        const TDataRowB* prev = b > 0 ? &FDatas[size_t(b - 1)] : nullptr;
        const int pen = VolumePen(In.Param.DekiD, r, prev);
        // The volume is scaled by the same factor as the equivolume widths.
        FSrDk->AddXY(xd, r.Dk.ToDouble() * FDkScale, LinePens[size_t(pen)].Color);
      } else {
        // A bar without a close still adds a zero, so the volume series holds one point for each
        // bar passed, and the margin code relies on its count.
        FSrDk->AddXY(xd, 0);
      }
      // The margins have to wait for the last bar, because they need its position and width and
      // the number of points so far.
      if (b == FLastIndex) FillVolumeMargins(In, firstX, x);
    }
    const TThumbFillArgs args{r, In};
    // A bar without a close skips the first block but still gets the second.
    for (const TThumbFillBlock block : {tfbClose, tfbAll}) {
      if (block == tfbClose && !hasClose) continue;
      for (size_t k = 0; k < fills.size(); ++k) {
        // A null series means that the lookup found none or the guard refused. The test comes
        // before the value call, so a refused row computes nothing.
        if (fills[k].Block != block || !series[k]) continue;
        AddPt(series[k], fills[k].Force, minX[k], x, fills[k].Value(args));
      }
    }
    if (FHasDk) {
      // Margin balances: a point where the balance changes.
      const TDataRowB* pr = b > 0 ? &FDatas[size_t(b - 1)] : nullptr;
      // The first shown bar gets a point even when its balance is zero, which gives the line a
      // start. Later bars need a balance above zero that differs from the previous row: 500, 500,
      // 0, 700 gives points on the first and the fourth bar.
      if (b == first || (r.Uz > Currency() && (!pr || r.Uz != pr->Uz))) AddPt(FSrItems[118], false, -1, x, r.Uz);
      if (b == first || (r.Kz > Currency() && (!pr || r.Kz != pr->Kz))) AddPt(FSrItems[119], false, -1, x, r.Kz);
      // The maximum also takes in balances that got no point because they did not change.
      res.MarginMax = std::max({res.MarginMax, r.Uz, r.Kz});
    }
    if (hasClose && exCd && r.ExCdP > Currency()) {
      AddPt(FSrLine, true, -1, x, r.ExCdP);
      if (exCdK) {
        const bool lead = r.ExCdK > Currency();
        // The value goes to one bar series and zero to the other, so both get a point at the same
        // x. A value of zero gives zero in both.
        AddPt(FSrBars[0], true, -1, x, lead ? r.ExCdK : Currency());
        AddPt(FSrBars[1], true, -1, x, lead ? Currency() : r.ExCdK);
      }
    }
  }
  FMarginMax = res.MarginMax;
  return res;
}

// FillSeries calls this once, on the last shown bar and with the volume series present. FSrDk is
// used here without a null test, and FLastIndex must be a valid row.
void TChartB::FillVolumeMargins(const TThumbPassIn& In, Currency FirstX, Currency LastX) {
  const int first = std::max(FStartIndex, 0);
  if (In.IsItem(chiArms) && FHasDk) {
    const Currency w0 = FDatas[size_t(first)].ArmW, w1 = FDatas[size_t(FLastIndex)].ArmW;
    // Zero-volume points beyond the outer bars widen the axis. They lie 0.8 of a bar width from
    // the bar's centre, so 0.3 of a width stays free beside its edge.
    FSrDk->AddXY((FirstX - w0 * Currency(0.8)).ToDouble(), 0);
    FSrDk->AddXY((LastX + w1 * Currency(0.8)).ToDouble(), 0);
    // Until now FXArm is the centre of the last bar. First and last widths of 10 and 20 add 5 + 24
    // = 29.
    FXArm += w0 / Currency(2) + w1 * Currency(1.2);
    return;
  }
  // Room right of the last bar: the style's margin and a twentieth of a
  // long range.
  FSrDk->AddXY(FirstX.ToDouble() - 1, 0);
  // The count already includes the left margin point added just above. So 100 bars make 101 points
  // and a pad of 5, while 99 bars make 100 points and no pad.
  const int pad = FSrDk->Count() < 101 ? 0 : FSrDk->Count() / 20;
  // The extra 1 keeps one free place even with a zero margin and no pad. A margin of 2 and a pad
  // of 5 give 8 points.
  const int n = StyleInis[size_t(GetStyle())].ThRMargin + pad + 1;
  for (int i = 1; i <= n; ++i) FSrDk->AddXY(LastX.ToDouble() + i, 0);
}

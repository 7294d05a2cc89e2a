// The series fill of the thumbnail indicator pass: for every shown bar the
// price reference point, the volume bar and the points of the indicator
// series, from the fill table.

#include <algorithm>

#include "datastore/chartshared/BarMath.h"
#include "datastore/chartshared/ChartPens.h"
#include "thumbnails/ChartB.h"
#include "thumbnails/ThumbSeriesTables.h"

namespace {

using P = TChartParam;
using D = TDataRowB;

// ---- warm-ups that are not a single parameter

template <auto A, auto B>
int MinXSum(const P& p) {
  return int(p.*A + p.*B);
}
template <auto A, auto B>
int MinXMax(const P& p) {
  return int(std::max(p.*A, p.*B));
}
template <int K>
int MinXGmma(const P& p) {
  return p.Gmma[size_t(K)];
}
// The adaptive average's longest period in whole bars.
int MinXKama(const P& p) { return int(std::max({Currency(p.Kama1), p.KamaFs, p.KamaSl}).Trunc()); }
int MinXVvs(const P& p) { return std::max(p.Vvs1, p.Vvs2); }
int MinXAtr(const P& p) { return std::max(p.Atr1, p.Atr2); }
int MinXCc(const P& p) { return p.Cc1 + 5; }
int MinXUo(const P& p) { return 4 * p.UUo1; }
int MinXDStoSD(const P& p) { return std::max(p.DSto2, p.DSto5) + p.DSto1; }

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
  const int z = a.R.AvZ;
  return Currency(z == 5 ? 3 : z == 6 ? 2 : z);
}
Currency MacdHistUp(const TThumbFillArgs& a) { return a.R.MacdHist >= Currency() ? a.R.MacdHist : Currency(); }
Currency MacdHistDown(const TThumbFillArgs& a) { return a.R.MacdHist >= Currency() ? Currency() : a.R.MacdHist; }
Currency EldBullBar(const TThumbFillArgs& a) { return std::max(a.R.EldBull, Currency()); }
Currency EldBearBar(const TThumbFillArgs& a) { return std::min(a.R.EldBear, Currency()); }
// With the slow stochastics on, its two lines take the places of %K and %D.
Currency StoFirst(const TThumbFillArgs& a) { return a.In.IsItem(chiSto2) ? a.R.StoD : a.R.StoK; }
Currency StoSecond(const TThumbFillArgs& a) { return a.In.IsItem(chiSto2) ? a.R.StoSD : a.R.StoD; }
Currency CaDifFirst(const TThumbFillArgs& a) { return a.R.CanAv[0].CaDif; }
Currency CaDifChosen(const TThumbFillArgs& a) { return a.R.CanAv[size_t(a.In.Param.CanAvS - 1)].CaDif; }
bool CanAvSValid(const TThumbPassIn& in, bool /*HasDk*/) { return in.Param.CanAvS >= 1 && in.Param.CanAvS <= 9; }

constexpr TThumbFillBlock C = tfbClose;
constexpr TThumbFillBlock A = tfbAll;
constexpr bool F = true;

// clang-format off
const TThumbFill Fills[] = {
    {C, SrLineA(0), MinXOf<&P::Ave1>, false, SlotOf<&D::Av1>},
    {C, SrLineA(1), MinXOf<&P::Ave2>, false, SlotOf<&D::Av2>},
    {C, SrLineA(2), MinXOf<&P::Ave3>, false, SlotOf<&D::Av3>},
    {C, SrLineA(3), MinXOf<&P::Ave1>, F, DeviationOf<&D::Av1>},
    {C, SrLineA(4), MinXOf<&P::Ave2>, F, DeviationOf<&D::Av2>},
    {C, SrLineA(5), MinXOf<&P::Ave3>, F, DeviationOf<&D::Av3>},
    {C, SrLineA(6), MinXOf<&P::Ave1>, false, SlotOf<&D::Av1Hi>},
    {C, SrLineA(7), MinXOf<&P::Ave2>, false, SlotOf<&D::Av2Hi>},
    {C, SrLineA(8), MinXOf<&P::Ave3>, false, SlotOf<&D::Av3Hi>},
    {C, SrLineA(9), MinXOf<&P::Ave1>, false, SlotOf<&D::Av1Lo>},
    {C, SrLineA(10), MinXOf<&P::Ave2>, false, SlotOf<&D::Av2Lo>},
    {C, SrLineA(11), MinXOf<&P::Ave3>, false, SlotOf<&D::Av3Lo>},
    {C, SrPos(), MinXOf<&P::Ave3>, false, AvZPos},
    {C, SrLineB(0), MinXOf<&P::AveA>, false, SlotOf<&D::AvA>},
    {C, SrLineB(1), MinXOf<&P::AveB>, false, SlotOf<&D::AvB>},
    {C, SrLineB(2), MinXOf<&P::AveC>, false, SlotOf<&D::AvC>},
    {C, SrItem(0), MinXGmma<0>, false, GmmaOf<0, 0>},
    {C, SrItem(1), MinXGmma<1>, false, GmmaOf<0, 1>},
    {C, SrItem(2), MinXGmma<2>, false, GmmaOf<0, 2>},
    {C, SrItem(3), MinXGmma<3>, false, GmmaOf<0, 3>},
    {C, SrItem(4), MinXGmma<4>, false, GmmaOf<0, 4>},
    {C, SrItem(5), MinXGmma<5>, false, GmmaOf<0, 5>},
    {C, SrItem(6), MinXGmma<6>, false, GmmaOf<1, 0>},
    {C, SrItem(7), MinXGmma<7>, false, GmmaOf<1, 1>},
    {C, SrItem(8), MinXGmma<8>, false, GmmaOf<1, 2>},
    {C, SrItem(9), MinXGmma<9>, false, GmmaOf<1, 3>},
    {C, SrItem(10), MinXGmma<10>, false, GmmaOf<1, 4>},
    {C, SrItem(11), MinXGmma<11>, false, GmmaOf<1, 5>},
    {C, SrItem(19), MinXOf<&P::Ichi1>, false, SlotOf<&D::IchiTen>},
    {C, SrItem(20), MinXOf<&P::Ichi2>, false, SlotOf<&D::IchiKij>},
    {A, SrItem(12), MinXOf<&P::Ave4>, false, SlotOf<&D::Av4>},
    {A, SrItem(14), MinXOf<&P::Ave4>, false, SlotOf<&D::Av4>},
    {A, SrItem(13), MinXOf<&P::Ave4>, false, SlotOf<&D::Av5>},
    {A, SrItem(15), MinXOf<&P::Ave4>, false, SlotOf<&D::Av5>},
    {A, SrItem(16), MinXKama, false, SlotOf<&D::Kama>},
    {A, SrItem(17), MinXKama, false, SlotOf<&D::KamaS>},
    {A, SrItem(18), MinXKama, false, SlotOf<&D::KamaK>},
    {A, SrItem(21), MinXConst<-1>, false, SlotOf<&D::IchiSA>},
    {A, SrItem(22), MinXConst<-1>, false, SlotOf<&D::IchiSB>},
    {A, SrItem(23), MinXConst<-1>, false, SlotOf<&D::IchiCk>},
    {A, SrItem(120), MinXVvs, false, SlotOf<&D::VvsUp>},
    {A, SrItem(121), MinXVvs, false, SlotOf<&D::VvsDn>},
    // The parabolic stop settles only after its first bars.
    {A, SrItem(122), MinXConst<50>, false, SlotOf<&D::ParaS>},
    {A, SrItem(123), MinXConst<50>, false, SlotOf<&D::ParaL>},
    {A, SrLineA(12), MinXOf<&P::AveK1>, false, SlotOf<&D::AvK1>},
    {A, SrLineA(13), MinXOf<&P::AveK2>, false, SlotOf<&D::AvK2>},
    {A, SrLineA(14), MinXOf<&P::AveK3>, false, SlotOf<&D::AvK3>},
    {C, SrItem(32), MinXOf<&P::HLBnd1>, false, SlotOf<&D::HLBndHi>},
    {C, SrItem(33), MinXOf<&P::HLBnd1>, false, SlotOf<&D::HLBndMd>},
    {C, SrItem(34), MinXOf<&P::HLBnd1>, false, SlotOf<&D::HLBndLo>},
    {C, SrItem(44), MinXConst<-1>, false, SlotOf<&D::SenkA3u>},
    {C, SrItem(45), MinXConst<-1>, false, SlotOf<&D::SenkA2u>},
    {C, SrItem(46), MinXConst<-1>, false, SlotOf<&D::SenkA1u>},
    {C, SrItem(47), MinXConst<-1>, false, SlotOf<&D::SenkA>},
    {C, SrItem(48), MinXConst<-1>, false, SlotOf<&D::SenkA1d>},
    {C, SrItem(49), MinXConst<-1>, false, SlotOf<&D::SenkA2d>},
    {C, SrItem(50), MinXConst<-1>, false, SlotOf<&D::SenkA3d>},
    {C, SrItem(51), MinXConst<-1>, false, SlotOf<&D::SenkB3u>},
    {C, SrItem(52), MinXConst<-1>, false, SlotOf<&D::SenkB2u>},
    {C, SrItem(53), MinXConst<-1>, false, SlotOf<&D::SenkB1u>},
    {C, SrItem(54), MinXConst<-1>, false, SlotOf<&D::SenkB>},
    {C, SrItem(55), MinXConst<-1>, false, SlotOf<&D::SenkB1d>},
    {C, SrItem(56), MinXConst<-1>, false, SlotOf<&D::SenkB2d>},
    {C, SrItem(57), MinXConst<-1>, false, SlotOf<&D::SenkB3d>},
    {C, SrItem(35), MinXConst<-1>, false, SlotOf<&D::Bo3u>},
    {C, SrItem(36), MinXConst<-1>, false, SlotOf<&D::Bo2u>},
    {C, SrItem(37), MinXConst<-1>, false, SlotOf<&D::Bo1u>},
    {C, SrItem(38), MinXConst<-1>, false, SlotOf<&D::BoMd>},
    {C, SrItem(39), MinXConst<-1>, false, SlotOf<&D::Bo1d>},
    {C, SrItem(40), MinXConst<-1>, false, SlotOf<&D::Bo2d>},
    {C, SrItem(41), MinXConst<-1>, false, SlotOf<&D::Bo3d>},
    {C, SrItem(42), MinXOf<&P::BoriA1>, F, SlotOf<&D::BoPos>},
    {C, SrItem(43), MinXOf<&P::BoriA1>, false, SlotOf<&D::BoSig>},
    {C, SrItem(58), MinXSum<&P::Macd1, &P::Macd2>, F, SlotOf<&D::Macd>},
    {C, SrItem(59), MinXSum<&P::Macd1, &P::Macd2>, F, SlotOf<&D::MacdSig>},
    {C, SrBar(2), MinXSum<&P::Macd1, &P::Macd2>, F, MacdHistUp},
    {C, SrBar(3), MinXSum<&P::Macd1, &P::Macd2>, F, MacdHistDown},
    {C, SrItem(60), MinXSum<&P::Macd1, &P::Macd2>, F, SlotOf<&D::MacdMd>},
    {C, SrItem(61), MinXSum<&P::Macd1, &P::Macd2>, F, SlotOf<&D::MacdU>},
    {C, SrItem(62), MinXSum<&P::StcLn1, &P::StcTc1>, F, SlotOf<&D::Stc1>},
    {C, SrItem(63), MinXSum<&P::StcLn2, &P::StcTc2>, F, SlotOf<&D::Stc2>},
    {C, SrItem(79), MinXMax<&P::Dmi10, &P::Dmi11>, F, SlotOf<&D::DmiP>},
    {C, SrItem(80), MinXMax<&P::Dmi10, &P::Dmi11>, F, SlotOf<&D::DmiM>},
    {C, SrItem(81), MinXMax<&P::Dmi10, &P::Dmi11>, F, SlotOf<&D::Adx>},
    {C, SrItem(82), MinXMax<&P::Dmi10, &P::Dmi11>, F, SlotOf<&D::DmiMa>},
    {C, SrItem(83), MinXMax<&P::Dmi10, &P::Dmi11>, F, SlotOf<&D::DmiU>},
    {C, SrItem(84), MinXConst<0>, F, SlotOf<&D::Dx2>},
    {C, SrItem(85), MinXOf<&P::Dmi21>, F, SlotOf<&D::Adx2>},
    {C, SrItem(86), MinXOf<&P::Dmi22>, F, SlotOf<&D::Adxr2>},
    {C, SrItem(87), MinXOf<&P::Vec1>, F, SlotOf<&D::Vec>},
    {C, SrItem(88), MinXSum<&P::Vec1, &P::Vec2>, F, SlotOf<&D::VecMa>},
    {C, SrItem(110), MinXAtr, F, SlotOf<&D::AtrBndU>},
    {C, SrItem(111), MinXAtr, F, SlotOf<&D::AtrMdU>},
    {C, SrItem(112), MinXAtr, F, SlotOf<&D::AtrMa>},
    {C, SrItem(113), MinXAtr, F, SlotOf<&D::AtrMdL>},
    {C, SrItem(114), MinXAtr, F, SlotOf<&D::AtrBndL>},
    {C, SrItem(115), MinXAtr, F, SlotOf<&D::AtrPos>},
    {C, SrItem(116), MinXOf<&P::Atr2>, F, SlotOf<&D::AtrV>},
    {C, SrItem(89), MinXOf<&P::CanAvS>, false, CaDifFirst, CanAvSValid},
    {C, SrItem(90), MinXOf<&P::CanAvS>, false, CaDifChosen, CanAvSValid},
    {C, SrItem(64), MinXOf<&P::Psy1>, F, SlotOf<&D::Psy>},
    {C, SrItem(65), MinXOf<&P::Rsi1>, F, SlotOf<&D::RsiV1>},
    {C, SrItem(66), MinXOf<&P::Rsi2>, F, SlotOf<&D::RsiV2>},
    {C, SrItem(67), MinXOf<&P::RsiMa>, F, SlotOf<&D::RsiMaV>},
    {C, SrItem(68), MinXOf<&P::RsiMa1>, F, SlotOf<&D::RsiMaSig>},
    {C, SrItem(69), MinXOf<&P::VDmiA3>, F, SlotOf<&D::VDmi>},
    {C, SrItem(70), MinXOf<&P::QQERs1>, F, SlotOf<&D::QQERsi>},
    {C, SrItem(71), MinXSum<&P::QQERs1, &P::QQEMa1>, F, SlotOf<&D::QQELv>},
    {C, SrItem(72), MinXOf<&P::Rci1>, F, SlotOf<&D::RciV1>},
    {C, SrItem(73), MinXOf<&P::Rci2>, F, SlotOf<&D::RciV2>},
    {C, SrItem(74), MinXOf<&P::Rci3>, F, SlotOf<&D::RciV3>},
    {C, SrItem(75), MinXOf<&P::Sto1>, F, StoFirst},
    {C, SrItem(76), MinXOf<&P::Sto1>, F, StoSecond},
    {C, SrItem(77), MinXSum<&P::DSto1, &P::DSto2>, F, SlotOf<&D::DStoD>},
    {C, SrItem(78), MinXDStoSD, F, SlotOf<&D::DStoSD>},
    {C, SrItem(91), MinXOf<&P::Rr1>, F, SlotOf<&D::R>},
    {C, SrItem(92), MinXOf<&P::Cc1>, F, SlotOf<&D::CcMa>},
    {C, SrItem(93), MinXCc, F, SlotOf<&D::CcVMa>},
    {C, SrItem(94), MinXUo, F, SlotOf<&D::Uo>},
    {C, SrItem(96), MinXOf<&P::Wad2>, F, SlotOf<&D::WadMa2>},
    {C, SrItem(95), MinXOf<&P::Wad1>, F, SlotOf<&D::WadMa1>},
    {C, SrItem(97), MinXOf<&P::Eld1>, F, SlotOf<&D::EldMa>},
    {C, SrBar(4), MinXOf<&P::Eld1>, F, EldBullBar},
    {C, SrBar(5), MinXOf<&P::Eld1>, F, EldBearBar},
    {C, SrItem(99), MinXSum<&P::SRoc1, &P::SRoc2>, F, SlotOf<&D::SRoc>},
    {C, SrItem(100), MinXOf<&P::Cop1>, F, SlotOf<&D::Cop>},
    {C, SrItem(101), MinXConst<0>, F, SlotOf<&D::Obv>},
    {C, SrItem(102), MinXOf<&P::Obv2>, F, SlotOf<&D::ObvMa1>},
    {C, SrItem(103), MinXOf<&P::Obv3>, F, SlotOf<&D::ObvMa2>},
    {C, SrItem(104), MinXOf<&P::Vol1>, false, SlotOf<&D::Vr1>},
    {C, SrItem(105), MinXOf<&P::Vol2>, false, SlotOf<&D::Vr2>},
    {C, SrItem(106), MinXOf<&P::For1>, F, SlotOf<&D::Fo1>},
    {C, SrItem(107), MinXOf<&P::For2>, F, SlotOf<&D::Fo2>},
    {A, SrItem(109), MinXOf<&P::VoAd2>, F, SlotOf<&D::AdMa2>},
    {A, SrItem(108), MinXOf<&P::VoAd1>, F, SlotOf<&D::AdMa1>},
};
// clang-format on

// The line pen of a volume bar: rising, falling, or unchanged and without a
// comparison.
int VolumePen(int DekiD, const TDataRowB& r, const TDataRowB* prev) {
  constexpr int Up = 125, Down = 126, Even = 108;
  Currency a, b;
  if (DekiD == 1) {
    a = r.Ed;
    b = r.St;
  } else if (DekiD == 2 && prev && prev->Ed > Currency()) {
    a = r.Ed;
    b = prev->Ed;
  } else {
    return Even;
  }
  return a > b ? Up : a < b ? Down : Even;
}

}  // namespace

std::span<const TThumbFill> ThumbFills() { return Fills; }

Currency TChartB::FillBarX(const TThumbPassIn& /*In*/, int Row) const {
  // Equivolume bars place their X by their volume widths; every other chart
  // kind by the row number.
  return Currency(Row);
}

TChartB::TThumbFillResult TChartB::FillSeries(const TThumbPassIn& In) {
  TThumbFillResult res;
  FXArm = Currency();
  const auto fills = ThumbFills();
  // The series of each row, looked up once.
  std::vector<TChartSeries*> series(fills.size());
  std::vector<int> minX(fills.size());
  for (size_t k = 0; k < fills.size(); ++k) {
    series[k] = ThumbSeriesOf(*this, fills[k].Series);
    const bool guarded = fills[k].Guard && !fills[k].Guard(In, FHasDk);
    if (guarded) series[k] = nullptr;
    minX[k] = fills[k].MinX(In.Param);
  }
  const int first = std::max(FStartIndex, 0);
  for (int b = first; b <= FLastIndex && b < int(FDatas.size()); ++b) {
    const TDataRowB& r = FDatas[size_t(b)];
    const Currency x = FillBarX(In, b);
    const double xd = x.ToDouble();
    const bool hasClose = r.Ed > Currency();
    if (hasClose) res.LastClose = r.Ed;
    if (FSrKabu) FSrKabu->AddArrow(xd, res.LastClose.ToDouble(), xd, res.LastClose.ToDouble());
    if (FSrDk) {
      if (hasClose) {
        const TDataRowB* prev = b > 0 ? &FDatas[size_t(b - 1)] : nullptr;
        const int pen = VolumePen(In.Param.DekiD, r, prev);
        FSrDk->AddXY(xd, r.Dk.ToDouble() * FDkScale, LinePens[size_t(pen)].Color);
      } else {
        FSrDk->AddXY(xd, 0);
      }
    }
    const TThumbFillArgs args{r, In};
    for (const TThumbFillBlock block : {tfbClose, tfbAll}) {
      if (block == tfbClose && !hasClose) continue;
      for (size_t k = 0; k < fills.size(); ++k) {
        if (fills[k].Block != block || !series[k]) continue;
        AddPt(series[k], fills[k].Force, minX[k], x, fills[k].Value(args));
      }
    }
    res.MarginMax = std::max({res.MarginMax, r.Uz, r.Kz});
  }
  return res;
}

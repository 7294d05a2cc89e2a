/*
 * Holds the table that ties each signal pair, named by its buy item, to the way it is judged on a
 * bar, and hands it out through SignalRows. A row is either a function that works on the whole bar
 * or a rule kept as data: a bar-count need, a form, the value to judge and pointers to the mode
 * and threshold members. Rows hold member pointers and not values, so one table serves different
 * parameter sets. Functions such as DodaRow and HlBandRow read state left on the previous bar, so
 * bars have to be taken in ascending order.
 */
#include "signals/SignalRows.h"

#include <algorithm>

#include "signals/SignalCandleRows.h"
#include "signals/SignalNamedRows.h"
#include "signals/SignalOscillatorRows.h"
#include "signals/SignalTrendRows.h"

namespace {

using P = TChartParam;
using T = TSimThRec;
using TRowParamField = int TChartParam::*;

// Bar-count conditions: the sum (maximum) of the fields plus Add below W;
// the AtLeast forms read "W >= the sum (maximum)".
constexpr TRowNeed Sum(int AAdd, TRowParamField A, TRowParamField B = nullptr, TRowParamField C = nullptr, TRowParamField D = nullptr) {
  // The comparison is strict: with Psy1 = 12 and AAdd = 1 the sum is 13, so W = 14 is the first
  // bar judged. Slots without a period stay null.
  return {{A, B, C, D}, false, 1, AAdd, false, false};
}
// Only the larger period sets the wait: 14 and 9 with AAdd = 1 give 15, so W = 16 is the first bar
// judged.
constexpr TRowNeed Max(int AAdd, TRowParamField A, TRowParamField B) { return {{A, B, nullptr, nullptr}, true, 1, AAdd, false, false}; }
// The bar equal to the sum already counts: periods 14 and 9 let W = 23 through, where Sum(0, ...)
// would wait for 24.
constexpr TRowNeed SumAtLeast(TRowParamField A, TRowParamField B = nullptr) {
  return {{A, B, nullptr, nullptr}, false, 1, 0, true, false};
}
// The default need names no period, so a row using it states no wait of its own.
constexpr TRowNeed Always() { return {}; }
// The last flag replaces named fields; only smKm1k and smKm2k ask for it.
constexpr TRowNeed LargestPeriod() { return {{}, false, 1, 0, false, true}; }

// Fills the Currency pair and leaves the int pair null; Int does the reverse. Thresholds of the
// wrong type do not compile, but swapped K and U members would, and would exchange the buy and
// sell levels.
constexpr TRowLevels Money(Currency T::*K, Currency T::*U) { return {K, U, nullptr, nullptr}; }
constexpr TRowLevels Int(int T::*K, int T::*U) { return {nullptr, nullptr, K, U}; }

// A level rule on an item.
constexpr TSignalRow Level(TSimItem ABuy, TRowNeed ANeed, int P::*AMode, TChtItem AItem, TRowLevels ALevels,
                           bool APositive = false) {
  // The function slot is null, which marks the row as data. AMode names the parameter that picks
  // the variant of the rule, so a changed setting needs no new row. APositive is set by smVo1k
  // alone.
  return {ABuy, nullptr, {ANeed, TRowForm::Level, AItem, ALevels, AMode, nullptr, nullptr, APositive, false}};
}
// Buy at or above the buy level, sell at or below the sell level, on a
// bar field.
constexpr TSignalRow AtLeast(TSimItem ABuy, TRowNeed ANeed, Currency TDataIdx::*AValue, TRowLevels ALevels) {
  // The value is read straight from a bar field, so the item is chiNone, and no mode is given.
  // With levels 5 and -5, a value of 6 buys, -7 sells and 0 does neither.
  return {ABuy, nullptr, {ANeed, TRowForm::AtLeast, chiNone, ALevels, nullptr, AValue, nullptr, false, false}};
}
// A signal-line rule of a main field against its signal field.
constexpr TSignalRow SigLine(TSimItem ABuy, TRowNeed ANeed, int P::*AMode, Currency TDataIdx::*AMain,
                             Currency TDataIdx::*ASig, TRowLevels ALevels, bool AAnyNonZero = false) {
  // The order of the two fields matters: the main line is judged against the signal line, and
  // swapping them would exchange their roles. AAnyNonZero is set only by smSt1k and smSt2k.
  return {ABuy, nullptr, {ANeed, TRowForm::SignalLine, chiNone, ALevels, AMode, AMain, ASig, false, AAnyNonZero}};
}
// Uses the same two slots as SigLine but needs neither levels nor a mode, since each line is the
// other's reference.
constexpr TSignalRow Cross(TSimItem ABuy, TRowNeed ANeed, Currency TDataIdx::*AA, Currency TDataIdx::*AB) {
  return {ABuy, nullptr, {ANeed, TRowForm::Cross, chiNone, {}, nullptr, AA, AB, false, false}};
}
// One field is enough, because the bar's value is judged by its own movement and not against a
// level or a second line.
constexpr TSignalRow Direction(TSimItem ABuy, TRowNeed ANeed, Currency TDataIdx::*AValue) {
  return {ABuy, nullptr, {ANeed, TRowForm::Direction, chiNone, {}, nullptr, AValue, nullptr, false, false}};
}
// Buy at or below the buy level, sell at or above the sell level.
constexpr TSignalRow AtMost(TSimItem ABuy, TRowNeed ANeed, TChtItem AItem, TRowLevels ALevels) {
  // Mirrors AtLeast, with the low side buying, and takes its value through an item. With levels 25
  // and 75, a value of 20 buys and 80 sells.
  return {ABuy, nullptr, {ANeed, TRowForm::AtMost, AItem, ALevels, nullptr, nullptr, nullptr, false, false}};
}

// Worked out at each call, because the periods belong to the bar's parameters and not to the
// table. With 9 and 26, IchimokuCrossRow first judges W = 28.
int IchiA(const TSignalBar& B) { return std::max(B.Param.Ichi1, B.Param.Ichi2); }
// The second set has its own periods, the same ones IchimokuCloudBRow uses, so smIc21k, smIc22k
// and smIc23k start on the same bar.
int IchiB(const TSignalBar& B) { return std::max(B.Param.Ichi21, B.Param.Ichi22); }

// The lambdas capture nothing, so they can stand where a plain function does while fixing the
// lines to compare, nullptr meaning the close. The fourth member lists further buy items the same
// function sets, as MacdRows does with smMa2k and smMa3k; a pair added to such a function belongs
// there too. Some needs are spelled out because no helper fits: smAv4k, smUo1k and smUo2k have 4
// where the helpers fix 1, and smWa1k and smAd1k join the maximum with the at-least form.
const TSignalRow Rows[] = {
    // ---- Ichimoku: crosses and the cloud
    {smIc0k, [](TSignalBar& B) { IchimokuCrossRow(B, smIc0k, &TDataIdx::IchiTen, &TDataIdx::IchiKij, IchiA(B)); }},
    {smIc1k, [](TSignalBar& B) { IchimokuCrossRow(B, smIc1k, nullptr, &TDataIdx::IchiTen, IchiA(B)); }},
    {smIc2k, [](TSignalBar& B) { IchimokuCrossRow(B, smIc2k, nullptr, &TDataIdx::IchiKij, IchiA(B)); }},
    {smIc3k, &IchimokuCloudRow},
    {smIc4k, &IchimokuLaggingRow},
    {smIc5k, &IchimokuStateRow},
    {smIc21k, [](TSignalBar& B) { IchimokuCrossRow(B, smIc21k, nullptr, &TDataIdx::Ichi2Ten, IchiB(B)); }},
    {smIc22k, [](TSignalBar& B) { IchimokuCrossRow(B, smIc22k, nullptr, &TDataIdx::Ichi2Kij, IchiB(B)); }},
    {smIc23k, &IchimokuCloudBRow},
    // ---- moving averages and their kin
    {smAvAk, &AverageCrossRows, {}, {ysAvAk, smNone}},
    Level(smAv1Sk, Sum(0, &P::Ave1), &P::Av1SGJ, chiAv1S, Money(&T::SimAv1Sk, &T::SimAv1Su)),
    Level(smAv1k, Sum(0, &P::Ave1), &P::Av1KGJ, chiAv1B, Money(&T::SimAv1k, &T::SimAv1u)),
    Level(smAv2Sk, Sum(0, &P::Ave2), &P::Av2SGJ, chiAv2S, Money(&T::SimAv2Sk, &T::SimAv2Su)),
    Level(smAv2k, Sum(0, &P::Ave2), &P::Av2KGJ, chiAv2B, Money(&T::SimAv2k, &T::SimAv2u)),
    Level(smAv3Sk, Sum(0, &P::Ave3), &P::Av3SGJ, chiAv3S, Money(&T::SimAv3Sk, &T::SimAv3Su)),
    Level(smAv3k, Sum(0, &P::Ave3), &P::Av3KGJ, chiAv3B, Money(&T::SimAv3k, &T::SimAv3u)),
    Level(smHm1k, Sum(0, &P::Hama10), &P::Hma1GJ, chiHMAS, Money(&T::SimHm1k, &T::SimHm1u)),
    Level(smHm2k, Sum(0, &P::Hama10), &P::Hma2GJ, chiHMAR, Money(&T::SimHm2k, &T::SimHm2u)),
    {smAvZk, &PerfectOrderRow},
    {smVw1k, &VwapSlopeRow},
    Direction(smAm1k, Sum(0, &P::Alma1), &TDataIdx::Alma),
    Level(smKm1k, LargestPeriod(), &P::KmSGJ, chiKAMAS, Money(&T::SimKm1k, &T::SimKm1u)),
    Level(smKm2k, LargestPeriod(), &P::KmaGJ, chiKAMAK, Money(&T::SimKm2k, &T::SimKm2u)),
    Level(smVw2k, Always(), &P::Vwp2GJ, chiVwp2, Money(&T::SimVwp2k, &T::SimVWp2u)),
    Level(smVw3k, Sum(0, &P::Vwap2), &P::Vwp3GJ, chiVwp3, Money(&T::SimVwp3k, &T::SimVWp3u)),
    Level(smMo1k, Max(0, &P::MoMa1, &P::MoMa2), &P::MomGJ, chiMoMaD, Money(&T::SimMo1k, &T::SimMo1u)),
    Cross(smAv4k, {{&P::Ave4}, false, 4, 0, false, false}, &TDataIdx::Av4B, &TDataIdx::Av4),
    {smAv5k, &LongShortSpreadRow},
    {smChs1k, &AlligatorRow},
    // ---- trend lines, stops, trends and channels
    {smTrLnk, &TrendLineRow},
    {smVv1k, &VolatilityStopRow},
    {smWd1k, &WilderRow},
    {smNr1k, &NarrowRangeRow},
    {smSeAk, &ChannelARow},
    {smSeBk, &ChannelBRow},
    {smSqz1k, &SqueezeRow},
    {smFrc1k, &FractalRow},
    {smDm1k, &DmiRow},
    {smDmAk, &DmiModifiedRow},
    // ---- oscillators
    {smMa1k, &MacdRows, {}, {smMa2k, smMa3k}},
    AtMost(smPs1k, Sum(1, &P::Psy1), chiPsyc, Int(&T::SimPs1k, &T::SimPs1u)),
    Level(smRs1k, Max(1, &P::Rsi1, &P::Rsi2), &P::Rsi1GJ, chiRSI1, Int(&T::SimRs1k, &T::SimRs1u)),
    SigLine(smRs2k, Max(1, &P::Rsi1, &P::Rsi2), &P::Rsi2GJ, &TDataIdx::RSI1, &TDataIdx::RsiLine2,
            Int(&T::SimRs2k, &T::SimRs2u)),
    SigLine(smRsM1k, Max(0, &P::RsiMa, &P::RsiMa1), &P::RSMaGJ, &TDataIdx::RsiMaRsi, &TDataIdx::RsiMaSg,
            Int(&T::SimRsMk, &T::SimRsMu)),
    Level(smSRs1k, Max(1, &P::SRsi1, &P::SRsi2), &P::SRs1GJ, chiSRsi1, Int(&T::SimSRs1k, &T::SimSRs1u)),
    SigLine(smSRs2k, Max(1, &P::SRsi1, &P::SRsi2), &P::SRs2GJ, &TDataIdx::SRsi1, &TDataIdx::SRsiLine2,
            Int(&T::SimSRs2k, &T::SimSRs2u)),
    Level(smVd1k, Sum(1, &P::VDmiA1, &P::VDmiA2, &P::VDmiA3), &P::Vd1GJ, chiVd1, Int(&T::SimVd1k, &T::SimVd1u)),
    SigLine(smVd2k, Sum(1, &P::VDmiA1, &P::VDmiA2, &P::VDmiA3), &P::Vd2GJ, &TDataIdx::Vd1, &TDataIdx::Vd1Sg,
            Int(&T::SimVd2k, &T::SimVd2u)),
    SigLine(smQq1k, Sum(0, &P::QQERs1), &P::QQEGJ, &TDataIdx::QQE, &TDataIdx::QQETrail, Int(&T::SimQQ1k, &T::SimQQ1u)),
    Level(smRc1k, Max(1, &P::Rci1, &P::Rci2), &P::Rci1GJ, chiRCI1, Int(&T::SimRc1k, &T::SimRc1u)),
    SigLine(smRc2k, Max(1, &P::Rci1, &P::Rci2), &P::Rci2GJ, &TDataIdx::RCI1, &TDataIdx::RciLine2,
            Int(&T::SimRc2k, &T::SimRc2u)),
    SigLine(smSt1k, Sum(1, &P::Sto1), &P::Sto1GJ, &TDataIdx::StoK, &TDataIdx::Sto1, Int(&T::SimSt1k, &T::SimSt1u),
            true),
    SigLine(smSt2k, Sum(1, &P::Sto1), &P::Sto2GJ, &TDataIdx::Sto1, &TDataIdx::Sto2, Int(&T::SimSt2k, &T::SimSt2u),
            true),
    Level(smRr1k, Sum(1, &P::Rr1), &P::Rr1GJ, chiR1, Int(&T::SimRr1k, &T::SimRr1u)),
    SigLine(smRr2k, Sum(1, &P::Rr1), &P::Rr2GJ, &TDataIdx::R1, &TDataIdx::RLine2, Int(&T::SimRr2k, &T::SimRr2u)),
    Level(smUo1k, {{&P::UUo1}, false, 4, 1, false, false}, &P::Uo1GJ, chiUo1, Int(&T::SimUo1k, &T::SimUo1u)),
    SigLine(smUo2k, {{&P::UUo1}, false, 4, 1, false, false}, &P::Uo2GJ, &TDataIdx::Uo1, &TDataIdx::UoSg,
            Int(&T::SimUo2k, &T::SimUo2u)),
    Cross(smWa1k, {{&P::Wad1, &P::Wad2}, true, 1, 0, true, false}, &TDataIdx::WAD, &TDataIdx::WAD2),
    Level(smSR1k, Sum(0, &P::SRoc1, &P::SRoc2, &P::SRoc3, &P::SRoc4), &P::SR1GJ, chiSRoc1,
          Money(&T::SimSR1k, &T::SimSR1u)),
    SigLine(smSR2k, Sum(0, &P::SRoc1, &P::SRoc2, &P::SRoc3, &P::SRoc4), &P::SR2GJ, &TDataIdx::SRoc1,
            &TDataIdx::SRocLine2, Money(&T::SimSR2k, &T::SimSR2u)),
    Level(smCi1k, SumAtLeast(&P::Cci1, &P::Cci2), &P::Cci1GJ, chiCci1, Int(&T::SimCi1k, &T::SimCi1u)),
    SigLine(smCi2k, SumAtLeast(&P::Cci1, &P::Cci2), &P::Cci2GJ, &TDataIdx::Cci1, &TDataIdx::CciSg,
            Int(&T::SimCi2k, &T::SimCi2u)),
    Level(smCo1k, Always(), &P::Cop1GJ, chiCo1, Money(&T::SimCo1k, &T::SimCo1u)),
    SigLine(smCo2k, Always(), &P::Cop2GJ, &TDataIdx::Co1, &TDataIdx::CoSg, Money(&T::SimCo2k, &T::SimCo2u)),
    Level(smSh1k, SumAtLeast(&P::Shino1), &P::Shi1GJ, chiShino, Money(&T::SimSh1k, &T::SimSh1u)),
    SigLine(smSh2k, SumAtLeast(&P::Shino1), &P::Shi2GJ, &TDataIdx::Shin2, &TDataIdx::Shin1,
            Money(&T::SimSh2k, &T::SimSh2u)),
    Level(smSc1k, Sum(0, &P::StcLn2, &P::StcTc2), &P::Stc1GJ, chiStc1, Int(&T::SimStc1k, &T::SimStc1u)),
    SigLine(smSc2k, Sum(0, &P::StcLn2, &P::StcTc2), &P::Stc2GJ, &TDataIdx::Stc1, &TDataIdx::StcLine2,
            Int(&T::SimStc2k, &T::SimStc2u)),
    SigLine(smVc1k, Max(1, &P::Vec1, &P::Vec2), &P::Vec1GJ, &TDataIdx::Vec, &TDataIdx::VecSg,
            Int(&T::SimVc1k, &T::SimVc1u)),
    AtMost(smCa2k, Always(), chiCaAvO, Int(&T::SimCa2k, &T::SimCa2u)),
    {smDs1k, &DodaRow},
    {smEl1k, &ElderRow},
    AtLeast(smCc1k, Sum(1, &P::Cc1), &TDataIdx::C1Rate, Money(&T::SimCc1k, &T::SimCc1u)),
    AtLeast(smCc2k, Sum(1, &P::Cc1), &TDataIdx::C2Rate, Money(&T::SimCc2k, &T::SimCc2u)),
    // ---- bands
    {smRsBBk, &RsiBandRow},
    {smAt1k, &AtrBandRow},
    {smBo1k, &BollingerARow},
    {smBoB1k, &BollingerBRow},
    // ---- bands, runs and positions with a state of their own
    {smHl1k, &HlBandRow},
    {smDR1k, &DipRallyRow},
    {smAw1k, &InverseWatchRow},
    {smAr1k, &AroonRow},
    {smPv1k, &PivotRow},
    {smFP1k, &FibonacciPivotRow},
    {smMn1k, &MoonRow},
    {smIY1k, &YinYangRow},
    {smKIY1k, &OverlaidYinYangRow},
    {smScalk, &ScalpingRow},
    {smCa1k, &HeikinAshiRow},
    {smCaS1k, &HeikinAshiLevelRow},
    {smSi1k, &NewPriceBarRow},
    {smRk1k, &RenkoRow},
    {smSgVk, &VariableBarRow},
    // ---- candles, counts and the pattern forecast
    {smShtk, &ForecastRow, {}, {smNone, smNone}, &ForecastBar},
    {smS81k, &SakataRows, {}, {smS82k, smS83k}},
    {smAsAk, &CandlePatternRows, {}, {smAsBk, smAsCk}},
    {smHi1k, &ShadowRow},
    {smMd1k, &GapRunRow},
    {smHe1k, &ColourRunRow},
    {smSz1k, &SafeZoneRow},
    // ---- volume
    {smOb1k, &ObvStateRow},
    {smOb2k, &ObvCrossRow},
    {smSv1k, &SvrCrossRow},
    Level(smVo1k, Sum(1, &P::Vol1), &P::VolGJ, chiVo, Int(&T::SimVo1k, &T::SimVo1u), true),
    AtMost(smFo1k, Sum(1, &P::For1), chiFo, Int(&T::SimFo1k, &T::SimFo1u)),
    Cross(smAd1k, {{&P::VoAd1, &P::VoAd2}, true, 1, 0, true, false}, &TDataIdx::Ad, &TDataIdx::Ad2),
    Level(smCpv1k, SumAtLeast(&P::Cpvd1), &P::CpvdGJ, chiCpvS, Money(&T::SimCpv1k, &T::SimCpv1u)),
    Level(smCv1k, SumAtLeast(&P::Cvd1), &P::Cvd1GJ, chiCvd, Int(&T::SimCv1k, &T::SimCv1u)),
};

}  // namespace

// Returns a view, not a copy. Rows has static storage, so the span stays valid for the whole run,
// and its length follows the array when a row is added.
std::span<const TSignalRow> SignalRows() { return Rows; }

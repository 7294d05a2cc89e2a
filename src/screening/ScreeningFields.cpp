/*
 * Copies the figures of one computed chart into the current row of a data set. WriteScreeningRow
 * refuses unsuitable charts, reads the last and the previous bar into a TScrContext and walks Rows
 * in order; the routine of a row computes one value and sets it in the field that TScrFieldHandles
 * finds for that row and bar kind. Many rows are instances of small templates that take a bar
 * member as their argument, so a further plain figure needs only a table entry. The handles
 * outlive a single call and are indexed by table row, so they belong to this one table.
 */
#include "screening/ScreeningFields.h"

#include "chart/ChartA.h"
#include "components/numbers/MoneyMath.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/BarMath.h"
#include "screening/MasterWrites.h"
#include "signals/BarFigures.h"

namespace {

using F = TCdField;
using M = Currency TDataIdx::*;

// The index is tested before the subscripts, so callers may pass -1 or an index past the end. A
// bar without a date or with a close of 0 does not count as valid.
bool ValidBar(const TChartA& c, int idx) {
  return idx >= 0 && idx < int(c.Datas.size()) && c.Datas[size_t(idx)].Dt > 0 && c.Datas[size_t(idx)].Ed > Currency();
}

// The period's extremes and whether the position figures are defined.
struct TPeriodHL {
  Currency High, Low;
  // Set last, after the checks. While it is false, High and Low may already be filled (equal
  // extremes, for example) but must not be used.
  bool Ok = false;
};

TPeriodHL PeriodHL(const TScrContext& x) {
  const TChartA& c = x.Chart;
  TPeriodHL r;
  // The period counts both ends, so SIndex 10 and LastIdx 11 make two bars, the fewest accepted.
  if (!ValidBar(c, c.LastIdx) || c.LastIdx - c.SIndex + 1 < 2) return r;
  if (c.HiIdx < 0 || c.HiIdx >= int(c.Datas.size()) || c.LoIdx < 0 || c.LoIdx >= int(c.Datas.size())) return r;
  r.High = c.Datas[size_t(c.HiIdx)].Hi;
  r.Low = c.Datas[size_t(c.LoIdx)].Lo;
  // Equal extremes are refused because KPos divides by High - Low. Positive prices also keep the
  // midpoint that KMov divides by above 0.
  r.Ok = r.High > Currency() && r.Low > Currency() && r.High != r.Low;
  return r;
}

// Stricter than PeriodHL on the bars, since the high and low bars need a date and a close as well,
// but without a minimum length of the period: one valid bar can be high, low and last at once.
bool HLBarsValid(const TChartA& c) { return ValidBar(c, c.HiIdx) && ValidBar(c, c.LoIdx) && ValidBar(c, c.LastIdx); }

Currency Pct(Currency value, Currency base) { return GetUpDownRate(value, base); }

// ---- value routines of the table

template <M Member>
void Bar(TField& f, const TScrContext& x) {
  // Member is fixed at compile time, so each instance is an ordinary function whose address fits
  // the Write pointer of a table row.
  f.SetAsCurrency(x.Last.X().*Member);
}

// The last bar's value minus the previous bar's, in the unit of the member itself and not in
// percent.
template <M Member>
void Change(TField& f, const TScrContext& x) {
  f.SetAsCurrency(x.Last.X().*Member - x.Prev.X().*Member);
}

// Integer members need their own template, because a pointer to an int member does not convert to
// the Currency member pointer that Bar takes.
template <int TDataIdx::*Member>
void IntBar(TField& f, const TScrContext& x) {
  f.SetAsInteger(x.Last.X().*Member);
}

void KPos(TField& f, const TScrContext& x) {
  const TPeriodHL p = PeriodHL(x);
  // Places the close within the period's range, 0 at the low and 100 at the high: low 100, high
  // 200 and close 150 give 50 * 100 / 100 = 50. Multiplying before dividing keeps digits that a
  // fixed-point quotient would lose. An undefined period is written as -1, because 0 is a real
  // result.
  f.SetAsCurrency(p.Ok ? (x.Last.Ed - p.Low) * Currency(100) / (p.High - p.Low) : Currency(-1));
}

void HLCnt(TField& f, const TScrContext& x) {
  const TChartA& c = x.Chart;
  // Bars since the high, then bars since the low with a minus sign, both counting the last bar.
  // With LastIdx 50, HiIdx 48 and LoIdx 41 the text is "3,-10"; a high on the last bar itself
  // counts as 1.
  f.SetAsString(HLBarsValid(c) ? QStringLiteral("%1,%2").arg(c.LastIdx - c.HiIdx + 1).arg(-(c.LastIdx - c.LoIdx + 1))
                               : QString());
}

void VsHL(TField& f, const TScrContext& x) {
  const TChartA& c = x.Chart;
  // An empty text replaces the one from an earlier run, so a stock without usable extremes does
  // not keep old figures.
  if (!HLBarsValid(c)) {
    f.SetAsString(QString());
    return;
  }
  const QString fmt = QStringLiteral("0.##");
  // The first part rates the close against the high of the high bar, the second against the low of
  // the low bar. The order matters to whoever splits the text at the comma.
  f.SetAsString(QStringLiteral("%1,%2").arg(FormatCurr(fmt, Pct(x.Last.Ed, c.Datas[size_t(c.HiIdx)].Hi)),
                                            FormatCurr(fmt, Pct(x.Last.Ed, c.Datas[size_t(c.LoIdx)].Lo))));
}

void KnUp(TField& f, const TScrContext& x) {
  const TChartA& c = x.Chart;
  int valid = 0;
  // Counting stops at two valid bars, since the test below asks for no more. A negative SIndex
  // starts the count at bar 0.
  for (int i = std::max(c.SIndex, 0); i <= c.LastIdx && valid < 2; ++i) valid += ValidBar(c, i) ? 1 : 0;
  // The base is the close of the bar at SIndex itself, not of the first valid bar. If that bar has
  // no close or lies outside the data, the result is 0, even with enough valid bars after it.
  const Currency first = c.SIndex >= 0 && c.SIndex < int(c.Datas.size()) ? c.Datas[size_t(c.SIndex)].Ed : Currency();
  f.SetAsCurrency(valid < 2 || first == Currency() ? Currency() : Pct(x.Last.Ed, first));
}

void KMov(TField& f, const TScrContext& x) {
  const TPeriodHL p = PeriodHL(x);
  // The range in percent of the midpoint between the extremes: high 120 and low 80 give 40 * 100 /
  // 100 = 40. As in KPos, -1 marks an undefined period.
  f.SetAsCurrency(p.Ok ? (p.High - p.Low) * Currency(100) / ((p.High + p.Low) / Currency(2)) : Currency(-1));
}

void BDAv(TField& f, const TScrContext& x) { f.SetAsCurrency(x.Chart.AveDaikin); }

// The last bar's mark of every parameter set, one character each.
void UK(TField& f, const TScrContext& x) {
  // The length is passed along, so the marks need no terminator and the position of a character
  // tells its parameter set.
  f.SetAsString(QString(x.Chart.LastSimMk.data(), qsizetype(x.Chart.LastSimMk.size())));
}

// The simulation search's texts of the chart (empty when it found nothing).
void SimKs(TField& f, const TScrContext& x) { f.SetAsString(x.Chart.Search.BuyText); }
void SimUs(TField& f, const TScrContext& x) { f.SetAsString(x.Chart.Search.SellText); }
void SiFgs(TField& f, const TScrContext& x) { f.SetAsString(x.Chart.Search.SignalText); }
void DkAv(TField& f, const TScrContext& x) { f.SetAsCurrency(x.Chart.DspAveDk); }

// Writes 0 instead of skipping the field when the setting is off, so a past close from an earlier
// run does not stay in the row.
void OldEd(TField& f, const TScrContext& x) { f.SetAsCurrency(x.ScrOldLim ? x.Last.Ed : Currency()); }

void IcY(TField& f, const TScrContext& x) {
  f.SetAsString(QString::fromLatin1(x.Last.X().Sanyaku.data(), qsizetype(x.Last.X().Sanyaku.size())));
}

// Rates a bar's close against the line value of the same bar. The ZG routines call it for both
// bars and subtract, so they show how the distance to the line changed and not how the close
// moved. Ic2Of works the same way with IchiKij.
Currency Ic1Of(const TData& d) { return Pct(d.Ed, d.X().IchiTen); }
Currency Ic2Of(const TData& d) { return Pct(d.Ed, d.X().IchiKij); }
void Ic1K(TField& f, const TScrContext& x) { f.SetAsCurrency(Ic1Of(x.Last)); }
void Ic1ZG(TField& f, const TScrContext& x) { f.SetAsCurrency(Ic1Of(x.Last) - Ic1Of(x.Prev)); }
void Ic2K(TField& f, const TScrContext& x) { f.SetAsCurrency(Ic2Of(x.Last)); }
void Ic2ZG(TField& f, const TScrContext& x) { f.SetAsCurrency(Ic2Of(x.Last) - Ic2Of(x.Prev)); }

void KmaFg(TField& f, const TScrContext& x) {
  // Stores the value in whole thousandths: Raw is the value times Scale, so 0.012 becomes 12. The
  // product is formed in 128 bits because a large Raw times 1000 could overflow 64 bits before the
  // division brings it down again.
  f.SetAsInteger(int(Currency::DivRoundEven(static_cast<__int128>(x.Last.X().MoMaD.Raw()) * 1000, Currency::Scale)));
}

void CoSa(TField& f, const TScrContext& x) { f.SetAsCurrency(x.Last.X().Co1 - x.Last.X().CoSg); }

// ---- a chart item's shown value at the last bar, and its change from the
// bar before (0 for a bar outside the displayed range)
Currency ItemAt(const TChartA& c, TChtItem item, int index) {
  return c.InDspRange(index) && index < int(c.Datas.size()) ? c.GetItemValue(item, index, 0) : Currency();
}

template <TChtItem Item>
void ItemBar(TField& f, const TScrContext& x) {
  f.SetAsCurrency(ItemAt(x.Chart, Item, x.Chart.LastIdx));
}

template <TChtItem Item>
void ItemChange(TField& f, const TScrContext& x) {
  // A previous bar outside the displayed range counts as 0, so with only the last bar displayed
  // the change equals the last value itself.
  f.SetAsCurrency(ItemAt(x.Chart, Item, x.Chart.LastIdx) - ItemAt(x.Chart, Item, x.Chart.LastIdx - 1));
}

// ---- the chart's own read-outs of its displayed period
void UpCnt(TField& f, const TScrContext& x) { f.SetAsInteger(x.Chart.GetUpCnt()); }
void DnCnt(TField& f, const TScrContext& x) { f.SetAsInteger(x.Chart.GetDnCnt()); }
void KBPn(TField& f, const TScrContext& x) { f.SetAsInteger(x.Chart.GetShapeNo()); }
void CaMv(TField& f, const TScrContext& x) { f.SetAsCurrency(x.Chart.GetCaMv()); }
void Shft0(TField& f, const TScrContext& x) { f.SetAsCurrency(x.Chart.GetShft0()); }
void Shft1(TField& f, const TScrContext& x) { f.SetAsCurrency(x.Chart.GetShft1()); }
void Corr(TField& f, const TScrContext& x) { f.SetAsCurrency(x.Chart.GetCorr()); }
void Beta(TField& f, const TScrContext& x) { f.SetAsCurrency(x.Chart.GetBeta()); }
void AvZFg(TField& f, const TScrContext& x) { f.SetAsInteger(x.Chart.GetAvZFg(x.Chart.LastIdx, true)); }
void GPos(TField& f, const TScrContext& x) {
  // The Gann drawing is made on the chart's work line and the chart puts it
  // back; the chart object itself is never a constant one.
  f.SetAsInteger(const_cast<TChartA&>(x.Chart).GetGannPos(x.Chart.LastIdx));
}

// ---- the per-bar figures of the signal computation at the last bar
template <int Kind>
void MaDevChange(TField& f, const TScrContext& x) {
  f.SetAsCurrency(GetMaDevChange(x.Chart, Kind, x.Chart.LastIdx));
}

void Av4N(TField& f, const TScrContext& x) { f.SetAsCurrency(GetMaSlope(x.Chart, 4, x.Chart.LastIdx)); }
void Av4Zg(TField& f, const TScrContext& x) {
  // The change of the slope between the two last bars, not of the average. A steady rise therefore
  // gives 0 here while Av4N stays positive.
  f.SetAsCurrency(GetMaSlope(x.Chart, 4, x.Chart.LastIdx) - GetMaSlope(x.Chart, 4, x.Chart.LastIdx - 1));
}

// A value in percent of the last close, 0 on a zero close.
Currency PctOfClose(Currency value, const TData& last) {
  return DivCurrDef(value * Currency(100), last.Ed, Currency());
}
// An Av4 of 5 on a close of 200 gives 5 * 100 / 200 = 2.5.
void Av4S(TField& f, const TScrContext& x) { f.SetAsCurrency(PctOfClose(x.Last.X().Av4, x.Last)); }
// The difference is taken first and then related to the close, so the sign tells whether Av4B lies
// above or below Av4.
void Av4Sa(TField& f, const TScrContext& x) { f.SetAsCurrency(PctOfClose(x.Last.X().Av4B - x.Last.X().Av4, x.Last)); }

// The gap of a pane's two lines at the last bar: line 1 minus line 2.
template <M First, M Second>
void Gap(TField& f, const TScrContext& x) {
  f.SetAsCurrency(x.Last.X().*First - x.Last.X().*Second);
}

// The run counter of a signal pair on the last bar (+ a buy run, - a sell run).
template <TSimItem Sim>
void Run(TField& f, const TScrContext& x) {
  // The enumerator serves directly as the array index, so the order of TSimItem and the layout of
  // SimRuns must change together.
  f.SetAsInteger(x.Last.S().SimRuns[size_t(Sim)]);
}

// The close's place in a regression channel in sigma: the channel's levels
// hold the centre line at [3] and the +1 sigma line at [2].
using TLevels = std::array<Currency, 7> TDataIdx::*;
template <TLevels Levels>
void ChannelSigma(TField& f, const TScrContext& x) {
  const auto& l = x.Last.X().*Levels;
  // One sigma is the distance from the centre line to the +1 line. With the centre at 1000, the +1
  // line at 1020 and a close of 1030 the result is 30 / 20 = 1.5; a close below the centre gives a
  // negative number. A channel without width, where both lines are equal, gives 0 instead of a
  // division by zero.
  f.SetAsCurrency(DivCurrDef(x.Last.Ed - l[3], l[2] - l[3], Currency()));
}

// The averaged-candle slots: 1 the chart's own series, 0 the set's default.
template <int Slot>
void CanAvRun(TField& f, const TScrContext& x) {
  f.SetAsInteger(GetCanAvRun(x.Chart, Slot));
}
void EdSt(TField& f, const TScrContext& x) { f.SetAsCurrency(GetCanAvValue(x.Chart, 1, false)); }
void EdSZG(TField& f, const TScrContext& x) {
  // Both readings must come from the same slot as EdSt, or the change would not belong to the
  // value shown beside it.
  f.SetAsCurrency(GetCanAvValue(x.Chart, 1, false) - GetCanAvValue(x.Chart, 1, true));
}

// The per-mode texts of the chart, one character per indicator mode.
using TModeCodes = std::array<char, ChartSetCount> TChartA::*;
// The array's full length goes into the text, so it has ChartSetCount characters and a reader can
// pick a mode by its position.
template <TModeCodes Codes>
void ModeText(TField& f, const TScrContext& x) {
  const auto& codes = x.Chart.*Codes;
  f.SetAsString(QString::fromLatin1(codes.data(), qsizetype(codes.size())));
}

// The first comparison code: the last bar's divergence from it, and the
// chart's spread of that divergence over the period.
void Ex3(TField& f, const TScrContext& x) { f.SetAsCurrency(x.Last.ExDatas[0].ExDiff); }
void MEx3(TField& f, const TScrContext& x) { f.SetAsCurrency(x.Chart.ExCdSpan); }

// The table in the order the fields are written.
const TScrFieldRow Rows[] = {
    {F::KPos, KPos},
    {F::HLCnt, HLCnt},
    {F::VsHL, VsHL},
    {F::UpCnt, UpCnt},
    {F::DnCnt, DnCnt},
    {F::KBPn, KBPn},
    {F::KnUp, KnUp},
    {F::KMov, KMov},
    {F::CaMv, CaMv},
    {F::BDAv, BDAv},
    {F::DkAv, DkAv},
    {F::UK, UK},
    {F::SimKs, SimKs},
    {F::SimUs, SimUs},
    {F::SiFgs, SiFgs},
    {F::OldEd, OldEd},
    {F::IcY, IcY},
    {F::Ic1K, Ic1K},
    {F::Ic1ZG, Ic1ZG},
    {F::Ic2K, Ic2K},
    {F::Ic2ZG, Ic2ZG},
    {F::IcA1, Bar<&TDataIdx::IchiB>},
    {F::IcAZG, Change<&TDataIdx::IchiB>},
    {F::IcUn, Bar<&TDataIdx::IchiKumo>},
    {F::Av1N, Bar<&TDataIdx::Av1S>},
    {F::Av2N, Bar<&TDataIdx::Av2S>},
    {F::Av3N, Bar<&TDataIdx::Av3S>},
    {F::Av1_, Bar<&TDataIdx::Av1B>},
    {F::Av2_, Bar<&TDataIdx::Av2B>},
    {F::Av3_, Bar<&TDataIdx::Av3B>},
    {F::Av1K, MaDevChange<1>},
    {F::Av2K, MaDevChange<2>},
    {F::Av3K, MaDevChange<3>},
    {F::Av1Fg, IntBar<&TDataIdx::Av1Cnt>},
    {F::Av2Fg, IntBar<&TDataIdx::Av2Cnt>},
    {F::Av3Fg, IntBar<&TDataIdx::Av3Cnt>},
    {F::Av4N, Av4N},
    {F::Av4Zg, Av4Zg},
    {F::Av4S, Av4S},
    {F::Av4Sa, Av4Sa},
    {F::Av5, Bar<&TDataIdx::Av5>},
    {F::Av5Zg, Change<&TDataIdx::Av5>},
    {F::Av5S, Bar<&TDataIdx::Av5Trail>},
    {F::Av5Sa, Gap<&TDataIdx::Av5, &TDataIdx::Av5Trail>},
    {F::KmaN, Bar<&TDataIdx::KAMAS>},
    {F::Kma1S, Change<&TDataIdx::KAMAS>},
    {F::KmaK, Bar<&TDataIdx::KAMAK>},
    {F::KmaZG, Change<&TDataIdx::KAMAK>},
    {F::KmaFg, KmaFg},
    {F::KmaK_, Change<&TDataIdx::MoMaD>},
    {F::TrFg, Run<smTrLnk>},
    {F::SeA, ChannelSigma<&TDataIdx::SenkA>},
    {F::SeA_, Bar<&TDataIdx::SnkAR>},
    {F::SeB, ChannelSigma<&TDataIdx::SenkB>},
    {F::SeB_, Bar<&TDataIdx::SnkBR>},
    {F::Bo, Bar<&TDataIdx::BoAB>},
    {F::BoZG, Change<&TDataIdx::BoAB>},
    {F::BoB2, Bar<&TDataIdx::BoAW>},
    {F::BoBZG, Change<&TDataIdx::BoAW>},
    // MACD in percent of its scale: line, change, signal, histogram and the
    // histogram's change kept on the bar.
    {F::Ma, Bar<&TDataIdx::MacdLinePct>},
    {F::Ma1, Change<&TDataIdx::MacdLinePct>},
    {F::Ma2, Bar<&TDataIdx::MacdSgPct>},
    {F::Ma3, Bar<&TDataIdx::MacdPct>},
    {F::Ma4, Bar<&TDataIdx::MacdPctChg>},
    {F::Ps1, Bar<&TDataIdx::Psyc>},
    {F::Ps1ZG, Change<&TDataIdx::Psyc>},
    {F::Rs1, Bar<&TDataIdx::RSI1>},
    {F::Rs1ZG, Change<&TDataIdx::RSI1>},
    {F::Rs, Bar<&TDataIdx::RsiLine2>},
    // RSIOMA as the chart's pane reads it: its second line, that line's
    // change, the gap of the two lines and its change.
    {F::RsM1, Bar<&TDataIdx::RsiMaSg>},
    {F::RsMZG, Change<&TDataIdx::RsiMaSg>},
    {F::RsSa, Bar<&TDataIdx::RsiMaD>},
    {F::RsSZG, Change<&TDataIdx::RsiMaD>},
    {F::Rc1, Bar<&TDataIdx::RCI1>},
    {F::Rc1ZG, Change<&TDataIdx::RCI1>},
    {F::Rc, Bar<&TDataIdx::RciLine2>},
    {F::RcZG, Change<&TDataIdx::RciLine2>},
    {F::St1, Bar<&TDataIdx::StoK>},
    {F::St2, Bar<&TDataIdx::Sto1>},
    {F::St3, Bar<&TDataIdx::Sto2>},
    {F::St3ZG, Change<&TDataIdx::Sto2>},
    {F::DSt2, Bar<&TDataIdx::DSto>},
    {F::DStZG, Change<&TDataIdx::DSto>},
    {F::Rr, Bar<&TDataIdx::R1>},
    {F::RrZG, Change<&TDataIdx::R1>},
    {F::Dm, Bar<&TDataIdx::DMI1>},
    {F::Dm2, Bar<&TDataIdx::DmiMinus>},
    {F::Dm3, Bar<&TDataIdx::Adx>},
    {F::DmZG, Bar<&TDataIdx::DmiDiffCh>},
    {F::Dm21, Bar<&TDataIdx::DmiDiff>},
    {F::Dm22, Change<&TDataIdx::Adx>},
    {F::Dm23, Bar<&TDataIdx::Adxr2>},
    {F::Vo, Bar<&TDataIdx::Vo>},
    {F::VoZG, Change<&TDataIdx::Vo>},
    {F::VdA1, Bar<&TDataIdx::Vd1>},
    {F::VdAZG, Change<&TDataIdx::Vd1>},
    {F::QQE1, Bar<&TDataIdx::QQE>},
    {F::QQEZG, Change<&TDataIdx::QQE>},
    {F::QQE_, Gap<&TDataIdx::QQE, &TDataIdx::QQETrail>},
    {F::Vc1, Bar<&TDataIdx::Vec>},
    {F::Vc1ZG, Change<&TDataIdx::Vec>},
    {F::Vc2, Bar<&TDataIdx::VecSg>},
    {F::AWtP, IntBar<&TDataIdx::AnWtCd>},
    {F::AtK, Bar<&TDataIdx::AtrK>},
    {F::AtKZG, Change<&TDataIdx::AtrK>},
    {F::At0, Bar<&TDataIdx::AtrPct>},
    {F::At1M, Bar<&TDataIdx::Atr>},
    {F::Fo1, ItemBar<chiFo>},
    {F::Fo1ZG, ItemChange<chiFo>},
    {F::Md1, IntBar<&TDataIdx::MadoCnt>},
    {F::He1, IntBar<&TDataIdx::HeiCnt>},
    {F::Hi1, Bar<&TDataIdx::HigeMax>},
    {F::GPos, GPos},
    {F::NrFg, IntBar<&TDataIdx::NrRank>},  // 1 on a narrow-range bar
    {F::CaFg, CanAvRun<1>},
    // The charts left of the time series: the colour is the signed run since
    // the last reversal, the pattern the signed run since the last breakout.
    {F::SnFg, IntBar<&TDataIdx::SinNeCnt>},
    {F::RkFg, IntBar<&TDataIdx::RenkoCnt>},
    {F::KgFg, IntBar<&TDataIdx::KagiCnt>},
    {F::KgPn, IntBar<&TDataIdx::KgCnt>},
    {F::PfFg, IntBar<&TDataIdx::PfCnt>},
    {F::PfPn, IntBar<&TDataIdx::PfSgCnt>},
    {F::Shft0, Shft0},
    {F::Shft1, Shft1},
    {F::S8Fg, IntBar<&TDataIdx::Sin8Cnt>},
    {F::S8Sp, IntBar<&TDataIdx::Sin8Rev>},
    {F::S8Rz, IntBar<&TDataIdx::Sin8Cnt1>},
    {F::AsA, IntBar<&TDataIdx::CanShape>},
    {F::AsB, IntBar<&TDataIdx::CanPat2>},
    {F::AsC, IntBar<&TDataIdx::CanPat3>},
    {F::Dvr, ModeText<&TChartA::DvrCode1>},
    {F::Dvr2, ModeText<&TChartA::DvrCode2>},
    {F::Dvr3, ModeText<&TChartA::DvrSeason>},
    {F::Dvr3I, ModeText<&TChartA::DvrSeasonLast>},
    {F::Uo1, Bar<&TDataIdx::Uo1>},
    {F::Uo1ZG, Change<&TDataIdx::Uo1>},
    {F::Wa1, Bar<&TDataIdx::WAD>},
    {F::Wa1ZG, Change<&TDataIdx::WAD>},
    {F::ElA, Bar<&TDataIdx::Eld>},
    {F::ElB, Bar<&TDataIdx::EldBear>},
    {F::ElZG, Change<&TDataIdx::EldRate>},
    {F::SR, Bar<&TDataIdx::SRoc1>},
    {F::SR2ZG, Change<&TDataIdx::SRoc1>},
    {F::CasFg, CanAvRun<0>},
    {F::Cc1, Bar<&TDataIdx::C1Rate>},
    {F::Cc1ZG, Bar<&TDataIdx::C2Rate>},
    {F::Ad1, Bar<&TDataIdx::Ad>},
    {F::Ad1ZG, Change<&TDataIdx::Ad>},
    {F::DAv1, Bar<&TDataIdx::DkAv1>},
    {F::DAvZG, Change<&TDataIdx::DkAv1>},
    {F::EdSt, EdSt},
    {F::EdSZG, EdSZG},
    {F::Stc1, Bar<&TDataIdx::Stc1>},
    {F::StcZG, Change<&TDataIdx::Stc1>},
    {F::Ex3, Ex3},
    {F::MEx3, MEx3},
    {F::Corr, Corr},
    {F::Beta, Beta},
    {F::Ar1, Bar<&TDataIdx::Arn>},
    {F::Ob1, Bar<&TDataIdx::Obv2>},
    {F::Ob1ZG, Change<&TDataIdx::Obv2>},
    {F::Ci1, Bar<&TDataIdx::Cci1>},
    {F::Ci1ZG, Change<&TDataIdx::Cci1>},
    {F::Co1, Bar<&TDataIdx::Co1>},
    {F::Co1ZG, Change<&TDataIdx::Co1>},
    {F::CoSg, Bar<&TDataIdx::CoSg>},
    {F::CoSa, CoSa},
    {F::AvZB, IntBar<&TDataIdx::AvZB>},
    {F::AvZFg, AvZFg},
};

// The result is also the column in the three-wide arrays of TScrFieldHandles. A style other than
// day, week or month gives -1, which must not reach Field; IsScreenableChart filters it out first.
int KindOf(TChartStyle style) { return style == chtDay ? 0 : style == chtWeek ? 1 : style == chtMon ? 2 : -1; }

}  // namespace

// The table is a constant with static lifetime, so the span stays valid and may be kept by the
// caller.
std::span<const TScrFieldRow> ScreeningFieldRows() { return Rows; }

// WriteScreeningRow depends on both halves: the style test guarantees a kind from 0 to 2, and the
// date test guarantees a last bar for the routines to read.
bool IsScreenableChart(const TChartA& chart) {
  if (KindOf(chart.Style) < 0) return false;
  TData last;
  chart.GetLastBar(last);
  return last.Dt > 0;
}

// The row must be an index into Rows and the kind 0, 1 or 2, since neither is checked before the
// subscripts.
TField* TScrFieldHandles::Field(const TClientDataSet& cds, size_t row, int kind) {
  // Both caches are sized together on the first call, so testing one is enough. A position starts
  // at -1, meaning not looked up yet.
  if (Slots_.empty()) {
    Slots_.assign(std::size(Rows), {-1, -1, -1});
    Names_.assign(std::size(Rows), {});
  }
  QString& name = Names_[row][size_t(kind)];
  // An empty name means not built yet; afterwards the text is reused for the next stocks.
  if (name.isEmpty()) name = CdFieldName(Rows[row].Id, kind);
  return SlotField(cds, Slots_[row][size_t(kind)], name);
}

bool WriteScreeningRow(TClientDataSet& cds, TScrFieldHandles& handles, const TChartA& chart, bool scrOldLim) {
  // Tested before Edit, so a refused chart leaves the row untouched and out of edit mode.
  if (!IsScreenableChart(chart)) return false;
  const int kind = KindOf(chart.Style);
  // The context refers to the chart and does not own it, while the two bars are held in it. They
  // are read once here, so all routines see the same pair.
  TScrContext x{chart, {}, {}, scrOldLim};
  chart.GetLastBar(x.Last);
  chart.GetPrevBar(x.Prev);
  cds.Edit();
  try {
    for (size_t r = 0; r < std::size(Rows); ++r) {
      if (!Rows[r].Write) continue;
      // A field that is not found skips only this row, and the rest of the table is still written.
      if (TField* f = handles.Field(cds, r, kind)) Rows[r].Write(*f, x);
    }
  } catch (...) {
    cds.Post();  // what was written before the failure stays
    // The caller still learns of the failure; ChartAfterScr turns it into an error report.
    throw;
  }
  cds.Post();
  return true;
}

/*
 * Supplies the built-in contents of a parameter set. The parameter and threshold records are
 * filled by walking their field tables, while the item sets are picked by a switch on the set
 * index. For sets 0 and 1 the simulated signals are collected first, and the shown items are then
 * derived from them through a table of signal to chart items. The thumbnail variants either adjust
 * the main defaults or build a smaller item list of their own. Nothing is kept between calls
 * except that table, which is built at first use and then only read.
 */
#include "datastore/chartsettings/ParamDefaults.h"

#include <array>
#include <utility>

namespace {

// Minute and day bars give false, so in set 6 they share the short-term list of shown items.
bool IsLongBars(TChartStyle Style) { return Style == chtWeek || Style == chtMon; }

// What each buy signal adds to the shown items; smAvAk is looked up in the
// thresholds instead. Buy signals missing here add nothing.
const std::array<TChtItems, 129>& SignalItemTable() {
  // Indexed by signal number. The size must stay above smYsmk, because SignalChtItems indexes
  // straight into the table with numbers up to that one.
  static const std::array<TChtItems, 129> table = [] {
    std::array<TChtItems, 129> t{};
    const std::pair<TSimItem, TChtItems> rows[] = {
        {smDv1k, {chiDvr1}},
        {smDv2k, {chiDvr2}},
        {smDv3k, {chiDvr3}},
        {smDv3Ik, {chiDvr3}},
        {smMn1k, {chiMoon}},
        {smIc0k, {chiIchiB}},
        {smIc1k, {chiIchi}},
        {smIc2k, {chiIchi}},
        {smIc3k, {chiIchi}},
        {smIc4k, {chiIchi}},
        {smIc5k, {chiIchiY}},
        {smIc21k, {chiIchi2}},
        {smIc22k, {chiIchi2}},
        {smIc23k, {chiIchi2}},
        {smAv1k, {chiAv1, chiAv1B}},
        {smAv2k, {chiAv2, chiAv2B}},
        {smAv3k, {chiAv3, chiAv3B}},
        {smAvZk, {chiAvZB}},
        {smKm1k, {chiKAMA}},
        {smKm2k, {chiKAMAK}},
        {smAv4k, {chiAv4B}},
        {smAv5k, {chiAv5}},
        {smTo1k, {chiTrend}},
        {smTrLnk, {chiTrLin}},
        {smDR1k, {chiDR}},
        {smAt1k, {chiAtrB}},
        {smVv1k, {chiVvs}},
        {smPa1k, {chiPara}},
        {smWd1k, {chiWdr}},
        {smHl1k, {chiHLk}},
        {smPv1k, {chiPivo}},
        {smFP1k, {chiFbPv}},
        {smNr1k, {chiNR}},
        {smSeAk, {chiSenkA}},
        {smSeBk, {chiSenkB}},
        {smBo1k, {chiBoA, chiBoAB}},
        {smBoB1k, {chiBoB, chiBoBB}},
        {smSqz1k, {chiKelt}},
        {smFrc1k, {chiFrc}},
        {smScalk, {chiScal}},
        {smChs1k, {chiAvK}},
        {smMa1k, {chiMACD}},
        {smMa2k, {chiMACD}},
        {smSc1k, {chiStc1}},
        {smSc2k, {chiStc2}},
        {smDm1k, {chiDMI1}},
        {smDmAk, {chiDmiA}},
        {smVc1k, {chiVec}},
        {smAr1k, {chiArn}},
        {smCa1k, {chiCanAv}},
        {smCa2k, {chiCaAvO}},
        {smCaS1k, {chiCaAvs}},
        {smSi1k, {chiSinNC}},
        {smRk1k, {chiRenko}},
        {smKg1k, {chiKagi}},
        {smPf1k, {chiPF}},
        {smAw1k, {chiAnWt}},
        {smSgVk, {chiSgVaC}},
        {smVw2k, {chiVwp2}},
        {smVw3k, {chiVwp3}},
        {smPs1k, {chiPsyc}},
        {smRs1k, {chiRSI1}},
        {smRs2k, {chiRSI2}},
        {smRsM1k, {chiRSIMA}},
        {smSRs1k, {chiSRsi1}},
        {smSRs2k, {chiSRsi2}},
        {smVd1k, {chiVd1}},
        {smVd2k, {chiVd2}},
        {smQq1k, {chiQQE}},
        {smRc1k, {chiRCI1}},
        {smRc2k, {chiRCI2}},
        {smSt1k, {chiSto1}},
        {smSt2k, {chiSto2}},
        {smDs1k, {chiDSto}},
        {smRr1k, {chiR1}},
        {smRr2k, {chiR2}},
        {smCc1k, {chiC1}},
        {smCc2k, {chiC1}},
        {smUo1k, {chiUo1}},
        {smUo2k, {chiUo2}},
        {smWa1k, {chiWAD}},
        {smEl1k, {chiEld}},
        {smSR1k, {chiSRoc1}},
        {smSR2k, {chiSRoc2}},
        {smCi1k, {chiCci1}},
        {smCi2k, {chiCci2}},
        {smCo1k, {chiCo1}},
        {smCo2k, {chiCo2}},
        {smSh1k, {chiShino}},
        {smSh2k, {chiShin2}},
        {smOb1k, {chiObv1}},
        {smOb2k, {chiObv2}},
        {smVo1k, {chiVo}},
        {smSv1k, {chiSVR}},
        {smFo1k, {chiFo}},
        {smAd1k, {chiAd}},
        {smShtk, {chiShift}},
        {smS81k, {chiSin8}},
        {smS82k, {chiSin8}},
        {smS83k, {chiSin8}},
        {smAsAk, {chiAsiA}},
        {smHi1k, {chiHige}},
        {smAsBk, {chiAsiB}},
        {smAsCk, {chiAsiC}},
        {smMd1k, {chiMado}},
        {smHe1k, {chiHei}},
        {smSz1k, {chiEldSz}},
    };
    // This assigns and does not merge: a second row for the same signal would replace the first,
    // so a signal that needs several items lists them all in one row.
    for (const auto& [item, items] : rows) t[item] = items;
    return t;
  }();
  return table;
}

// The signals the best-indicator and majority-vote sets leave out of their
// simulation (buy items; their sells go with them).
bool IsLeftOutOfVote(TSimItem Buy) {
  switch (Buy) {
    case smDv1k:
    case smDv2k:
    case smDv3k:
    case smDv3Ik:
    case smTo1k:
    case smTrLnk:
    case smAw1k:
    case smShtk:
    case smS81k:
    case smS82k:
    case smS83k:
    case smSz1k:
    case smKt1k:
    case smKt2k:
    case smKt3k:
    case smYsmk:
      return true;
    default:
      return IsYsSimItem(Buy);
  }
}

// Takes buy signals only and adds the matching sell of each, so that a default set never simulates
// an entry without its exit.
void IncludePairs(TSimItems& Set, std::initializer_list<TSimItem> Buys) {
  for (TSimItem b : Buys) {
    Set.Include(b);
    Set.Include(GetPairSimItem(b));
  }
}

}  // namespace

void GetDefChartParam(TChartStyle Style, int SetIndex, TChartParam& Param) {
  SetParamDefaults(ChartParamFields(), Param, Style, SetIndex);
}

void GetDefChartParamEx(TChartStyle Style, int SetIndex, TChartParam& Param) {
  // Must run first: it writes the fields of the main set, and the assignments below then replace
  // some of them. Those assignments do not depend on the field table, so they also apply to a bar
  // kind that is not stored.
  GetDefChartParam(Style, SetIndex, Param);
  Param.ComboIndex = Style == chtFun ? 1 : 2;
  Param.ComboVal = 0;
  Param.FunId = 4;
  Param.FunVal = 5;
  Param.Fitting = false;
  Param.RevMk = false;
  Param.SimAndOr = 0;
  Param.SimGankin = 100;
  Param.SimPrice = 0;
  Param.SimYosumi = 0;
  Param.bVSplit = false;
  Param.DspTrAll = true;
  Param.AxisH.fill(Currency());
  // A thumbnail shows only the main retracement levels; the level values stay.
  Param.FiboS.fill(QString());
  // The fill above has to come before these labels. Levels not named here, such as 1 and 7, keep
  // the empty text.
  Param.FiboS[FiboLevel(0)] = QStringLiteral("F 0");
  Param.FiboS[FiboLevel(2)] = QStringLiteral("F25");
  Param.FiboS[FiboLevel(3)] = QStringLiteral("F38");
  Param.FiboS[FiboLevel(4)] = QStringLiteral("F50");
  Param.FiboS[FiboLevel(5)] = QStringLiteral("F61");
  Param.FiboS[FiboLevel(6)] = QStringLiteral("F75");
  Param.FiboS[FiboLevel(8)] = QStringLiteral("F100");
}

void GetDefSimParams(TChartStyle Style, int SetIndex, TSimThRec& Rec) {
  SetParamDefaults(SimThFields(), Rec, Style, SetIndex);
}

TChtItems SignalChtItems(const TSimThRec& Thresholds, TSimItem BuyItem) {
  // Also guards the table index at the end. A sell signal lies above smYsmk and gets an empty set
  // here, so callers must turn it into its buy signal first.
  if (BuyItem < 2 || BuyItem > smYsmk) return {};
  if (BuyItem == smAvAk) {
    // Values 0 to 2 choose one average and 3 to 5 a pair: 4 gives chiAv1 and chiAv3. Any other
    // number adds nothing.
    switch (Thresholds.SimAvAk) {
      case 0:
        return {chiAv1};
      case 1:
        return {chiAv2};
      case 2:
        return {chiAv3};
      case 3:
        return {chiAv1, chiAv2};
      case 4:
        return {chiAv1, chiAv3};
      case 5:
        return {chiAv2, chiAv3};
      default:
        return {};
    }
  }
  return SignalItemTable()[BuyItem];
}

void AddSignalChtItems(const TSimThRec& Thresholds, const TSimItems& Signals, TChtItems& Items) {
  for (int i = 2; i <= 251; ++i) {
    const auto item = static_cast<TSimItem>(i);
    if (!Signals.Contains(item)) continue;
    // GetPairSimItem works in both directions: IncludePairs uses it to get from buy to sell, here
    // it leads from sell back to buy. A buy and its sell therefore add the same items, and having
    // both chosen changes nothing.
    Items += SignalChtItems(Thresholds, i <= smYsmk ? item : GetPairSimItem(item));
  }
}

void GetDefChtItems(TChartStyle Style, int SetIndex, bool PerCode, TItemSetRec& Rec, const TSimThRec* Thresholds) {
  // Clears the whole record, marks included, so nothing of an earlier set survives.
  // GetDefSlotItems differs here: it replaces only the shown items and the simulations.
  Rec = TItemSetRec();
  TChtItems& shown = Rec.ChtIndexs;
  TSimItems& sims = Rec.Simulations;
  switch (SetIndex) {
    case 0:
    case 1: {
      // Leaves the switch, not the function: a per-code set 0 or 1 still gets chiCandle below, and
      // has no simulations.
      if (PerCode) break;
      for (int b = 2; b <= smYsmk; ++b) {
        const auto buy = static_cast<TSimItem>(b);
        if (!IsLeftOutOfVote(buy)) IncludePairs(sims, {buy});
      }
      // Declared outside the if because Thresholds may point to it until the signals have been
      // turned into items.
      TSimThRec defaults;
      if (!Thresholds) {
        GetDefSimParams(Style, SetIndex, defaults);
        Thresholds = &defaults;
      }
      // Needs the finished simulation set, so it has to follow the loop above. Set 1 shows just
      // this result and the candles; set 0 gets some more items in the next step.
      AddSignalChtItems(*Thresholds, sims, shown);
      if (SetIndex == 0) shown += TChtItems{chiAv1B, chiAv2B, chiAv3B, chiAvGcB, chiShift};
      break;
    }
    case 2:
      shown = {chiShift};
      IncludePairs(sims, {smShtk});
      break;
    case 3:
      shown = {chiTrend};
      IncludePairs(sims, {smTo1k});
      break;
    case 4:
      shown = {chiAv2, chiAv2E, chiAv2B, chiRSI1, chiVo};
      IncludePairs(sims, {smAv2k, smRs1k, smVo1k});
      break;
    case 5:
      shown = {chiBoA, chiMACD, chiDMI1, chiRSI1};
      IncludePairs(sims, {smBo1k, smMa1k, smDm1k, smRs1k});
      break;
    case 6:
      // The only main set whose shown items depend directly on the bar kind. It simulates nothing.
      if (IsLongBars(Style))
        shown = {chiDvr1, chiDvr2, chiDvr3, chiAv2, chiAv2S, chiMACD, chiDMI1};
      else
        shown = {chiDvr1, chiDvr2, chiDvr3, chiEldSz, chiSto1, chiR1, chiEld, chiFo};
      break;
    case 7:
      shown = {chiAv2, chiAv2B, chiMACD, chiRSI1};
      IncludePairs(sims, {smAv2k, smMa1k, smRs1k});
      break;
    case 28:
      shown = {chiExCd, chiExCdK};
      break;
    // The user's sets 8 to 27 and the per-code sets from 29 on end here: no simulations, and only
    // the candles shown.
    default:
      break;
  }
  shown.Include(chiCandle);
}

void GetDefSlotItems(TChartStyle Style, int SetIndex, TItemSetRec& Rec) {
  // The base that each slot starts with. No main bar kind is among the slot defaults, so
  // GetSlotMode answers 0 for them through its last return, the same number as for chiCandle.
  TChtItems shown{chiKaDk, chiDeki, chiDraw};
  switch (SetIndex) {
    case 3:
      shown += TChtItems{chiTrend};
      break;
    case 4:
      shown += TChtItems{chiAv2, chiRSI2, chiVo};
      break;
    case 5:
      shown += TChtItems{chiBoA, chiMACD, chiDMI1, chiRSI2};
      break;
    case 6:
      shown += IsLongBars(Style) ? TChtItems{chiMacdU, chiMACD, chiDMI1} : TChtItems{chiSto1, chiR1, chiEld, chiFo};
      break;
    case 7:
      shown += TChtItems{chiAv2, chiAv2B, chiMACD, chiRSI2};
      break;
    case 8:
      shown += TChtItems{chiAv1, chiAv2, chiAv3, chiAv1B, chiAv2B, chiAv3B};
      break;
    case 28:
      shown += TChtItems{chiExCd, chiExCdK};
      break;
    default:
      break;
  }
  Rec.ChtIndexs = shown;
  Rec.Simulations.Clear();
}

int GetSlotMode(const TChtItems& SlotItems) {
  // The order of the rows decides, not the numbers: a slot holding both chiPF and chiKagi gives 8,
  // because chiPF is tested first.
  static constexpr std::pair<TChtItem, int> order[] = {
      {chiCandle, 0}, {chiBar, 1},   {chiLine, 2}, {chiArms, 3}, {chiCanAv, 4},
      {chiSinNe, 5},  {chiRenko, 6}, {chiPF, 8},   {chiKagi, 7}, {chiAnWt, 9},
  };
  for (const auto& [item, mode] : order)
    if (SlotItems.Contains(item)) return mode;
  return 0;
}

/*
 * Holds the fixed facts about signals as constant tables and answers lookups by linear scan.
 * Parameter rows and exclusive groups are keyed by buy signals: the exclusion and group tests
 * first turn a sell signal into its buy partner, while the parameter lookup expects the caller to
 * have done so. The accessors return views of static tables, so the spans and row pointers stay
 * valid for the whole run.
 */
#include "chart/simulation/SimSelectionTables.h"

namespace {

constexpr TSimItem N = smNone;

// The field name also becomes the key text through #F, so renaming a field of TChartParam changes
// its settings key.
#define RUVELO_ROW1(S, F, M) \
  { {S, N, N}, &TChartParam::F, #F, M }
#define RUVELO_ROW3(S1, S2, S3, F, M) \
  { {S1, S2, S3}, &TChartParam::F, #F, M }

// smCa1k, smCa2k and smCaS1k share CanAvC, so a mode set through one holds for all three; their
// maximum 3 allows modes 0 to 3.
const TSimParamRow ParamRows[] = {
    RUVELO_ROW1(smAv1Sk, Av1SGJ, 5), RUVELO_ROW1(smAv1k, Av1KGJ, 5),  RUVELO_ROW1(smAv2Sk, Av2SGJ, 5),
    RUVELO_ROW1(smAv2k, Av2KGJ, 5),  RUVELO_ROW1(smAv3Sk, Av3SGJ, 5), RUVELO_ROW1(smAv3k, Av3KGJ, 5),
    RUVELO_ROW1(smHm1k, Hma1GJ, 5),  RUVELO_ROW1(smHm2k, Hma2GJ, 5),  RUVELO_ROW1(smKm1k, KmSGJ, 5),
    RUVELO_ROW1(smKm2k, KmaGJ, 5),   RUVELO_ROW1(smAv5k, Ave5Sn, 1),  RUVELO_ROW1(smAt1k, AtrGJ, 5),
    RUVELO_ROW1(smHl1k, HLBndG, 5),  RUVELO_ROW1(smPv1k, PivoGJ, 5),  RUVELO_ROW1(smFP1k, FbPvGJ, 5),
    RUVELO_ROW1(smSeAk, SeAGJ, 5),   RUVELO_ROW1(smSeBk, SeBGJ, 5),   RUVELO_ROW1(smBo1k, BoAGJ, 5),
    RUVELO_ROW1(smBoB1k, BoBGJ, 5),  RUVELO_ROW1(smFrc1k, FrcD1, 7),  RUVELO_ROW3(smMa1k, smMa2k, smMa3k, MacdSg, 1),
    RUVELO_ROW1(smSc1k, Stc1GJ, 5),  RUVELO_ROW1(smSc2k, Stc2GJ, 1),  RUVELO_ROW1(smDmAk, DmiD0, 3),
    RUVELO_ROW1(smVc1k, Vec1GJ, 1),  RUVELO_ROW1(smMo1k, MomGJ, 5),   RUVELO_ROW3(smCa1k, smCa2k, smCaS1k, CanAvC, 3),
    RUVELO_ROW1(smSi1k, SinneD, 2),  RUVELO_ROW1(smVw1k, Vwp1GJ, 2),  RUVELO_ROW1(smVw2k, Vwp2GJ, 5),
    RUVELO_ROW1(smVw3k, Vwp3GJ, 5),  RUVELO_ROW1(smRs1k, Rsi1GJ, 5),  RUVELO_ROW1(smRs2k, Rsi2GJ, 1),
    RUVELO_ROW1(smRsBBk, RsiBGJ, 5), RUVELO_ROW1(smRsM1k, RSMaGJ, 1), RUVELO_ROW1(smSRs1k, SRs1GJ, 5),
    RUVELO_ROW1(smSRs2k, SRs2GJ, 1), RUVELO_ROW1(smVd1k, Vd1GJ, 5),   RUVELO_ROW1(smVd2k, Vd2GJ, 1),
    RUVELO_ROW1(smQq1k, QQEGJ, 1),   RUVELO_ROW1(smRc1k, Rci1GJ, 5),  RUVELO_ROW1(smRc2k, Rci2GJ, 1),
    RUVELO_ROW1(smSt1k, Sto1GJ, 1),  RUVELO_ROW1(smSt2k, Sto2GJ, 1),  RUVELO_ROW1(smRr1k, Rr1GJ, 5),
    RUVELO_ROW1(smRr2k, Rr2GJ, 1),   RUVELO_ROW1(smUo1k, Uo1GJ, 5),   RUVELO_ROW1(smUo2k, Uo2GJ, 1),
    RUVELO_ROW1(smSR1k, SR1GJ, 5),   RUVELO_ROW1(smSR2k, SR2GJ, 1),   RUVELO_ROW1(smCi1k, Cci1GJ, 5),
    RUVELO_ROW1(smCi2k, Cci2GJ, 1),  RUVELO_ROW1(smCo1k, Cop1GJ, 5),  RUVELO_ROW1(smCo2k, Cop2GJ, 1),
    RUVELO_ROW1(smSh1k, Shi1GJ, 5),  RUVELO_ROW1(smSh2k, Shi2GJ, 1),  RUVELO_ROW1(smVo1k, VolGJ, 5),
    RUVELO_ROW1(smSv1k, SvrD, 11),   RUVELO_ROW1(smCpv1k, CpvdGJ, 5), RUVELO_ROW1(smCv1k, Cvd1GJ, 5),
};

#undef RUVELO_ROW1
#undef RUVELO_ROW3

const TSimGroup Groups[] = {
    {smIc1k, smIc2k, smIc3k}, {smIc21k, smIc22k, smIc23k}, {smSc1k, smSc2k, N}, {smRs1k, smRs2k, N},
    {smSRs1k, smSRs2k, N},    {smVd1k, smVd2k, N},         {smRc1k, smRc2k, N}, {smSt1k, smSt2k, N},
    {smRr1k, smRr2k, N},      {smUo1k, smUo2k, N},         {smCo1k, smCo2k, N},
};

const TSimItem Strict[] = {
    smNone, smDv1k, smDv2k, smDv3k, smDv3Ik, smTo1k, smTrLnk, smAw1k, smShtk,
    smS81k, smS82k, smS83k, smSz1k, smKt1k,  smKt2k, smKt3k,  smYsmk,
};

// The buy side of a signal: sell signals 129..255 give their partner.
TSimItem BuySide(TSimItem ASim) { return ASim > smYsmk ? GetPairSimItem(ASim) : ASim; }

}  // namespace

std::span<const TSimParamRow> SimParamRows() { return ParamRows; }

const TSimParamRow* FindSimParamRow(TSimItem ABuySim) {
  // Unused places in a row hold smNone, so without this test smNone would match the second place
  // of the first row.
  if (ABuySim == smNone) return nullptr;
  for (const TSimParamRow& r : ParamRows)
    for (TSimItem s : r.Sims)
      if (s == ABuySim) return &r;
  return nullptr;
}

std::span<const TSimGroup> ExclusiveSimGroups() { return Groups; }

std::span<const TSimItem> StrictExcludedSims() { return Strict; }

bool IsStrictExcluded(TSimItem ASim) {
  const TSimItem buy = BuySide(ASim);
  // smNon1 is not in Strict, so callers that read only the span do not see it.
  if (buy == smNon1) return true;
  for (TSimItem s : Strict)
    if (s == buy) return true;
  return false;
}

// Both ranges follow the enum order, so a signal inserted between their ends counts as volume too.
bool IsVolumeSim(TSimItem ASim) { return (ASim >= smVo1k && ASim <= smCv1k) || (ASim >= smVo1u && ASim <= smCv1u); }

bool CanAddSim(TSimItem ASim, const TSimItems& ASims) {
  const TSimItem buy = BuySide(ASim);
  if (buy == smNone) return true;
  for (const TSimGroup& g : Groups) {
    bool member = false;
    for (TSimItem s : g) member = member || (s != N && s == buy);
    if (!member) continue;
    for (TSimItem s : g) {
      // The signal's own pair does not block it: with smRs1k chosen its sell partner may still be
      // added, but smRs2k or its partner may not.
      if (s == N || s == buy) continue;
      if (ASims.Contains(s) || ASims.Contains(GetPairSimItem(s))) return false;
    }
    // No signal stands in two groups, so the first match settles the answer.
    return true;
  }
  return true;
}

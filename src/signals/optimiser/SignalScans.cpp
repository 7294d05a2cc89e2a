/*
 * Lists the candidates of a signal scan or a divergence scan and answers the questions a scan has
 * about them: which simulations to run together, which need a full recalculation, which profit to
 * measure against. It runs no simulation itself. ScanMinuteValues builds minute values, and the
 * two Enumerate functions cross such a list with the signals or chart items, numbering candidates
 * in the order they are added.
 */
#include "signals/optimiser/SignalScans.h"

#include <QStringList>
#include <algorithm>
#include <initializer_list>

namespace SignalScansUnit {
namespace {

// Folds the upper half of a pair onto its lower item, so a list names one item and matches both:
// SimPairOffset + 5 becomes 5, while values up to SimPairOffset + 1 stay as they are.
TSimItem BuyOf(TSimItem ASim) {
  const int v = int(ASim);
  return v > SimPairOffset + 1 ? static_cast<TSimItem>(v - SimPairOffset) : ASim;
}

bool InList(TSimItem ASim, std::initializer_list<TSimItem> AList) {
  const TSimItem b = BuyOf(ASim);
  return std::find(AList.begin(), AList.end(), b) != AList.end();
}

}  // namespace
}  // namespace SignalScansUnit

bool IsScanSkippedSim(TSimItem ASim) {
  return SignalScansUnit::InList(ASim, {smTo1k, smTrLnk, smAw1k, smShtk, smS81k, smS82k, smS83k, smSz1k, smAsAk,
                                        smAsBk, smAsCk});
}

bool InScanTrendList(TSimItem ASim) {
  return SignalScansUnit::InList(
      ASim, {smAm1k, smPv1k, smFrc1k, smScalk, smDm1k, smCa1k, smCaS1k, smVw1k, smVw2k, smSR1k, smSh2k});
}

bool InScanContrarianList(TSimItem ASim) {
  return SignalScansUnit::InList(ASim, {smAv2k, smAv3k, smBo1k, smSc1k, smSR1k});
}

bool InWorkerTrendList(TSimItem ASim) {
  return SignalScansUnit::InList(
      ASim, {smAv1k,  smAv2Sk, smAv3Sk, smAv3k, smHm1k, smAm1k, smKm1k,  smKm2k,  smAt1k, smPv1k, smFP1k, smSeAk,
             smSeBk,  smBo1k,  smBoB1k, smSqz1k, smFrc1k, smScalk, smMa1k, smMa2k, smMa3k, smSc1k, smDm1k, smMo1k,
             smCa1k,  smCaS1k, smSi1k,  smRk1k, smKg1k, smVw1k, smVw2k,  smVw3k,  smRs1k, smRsBBk, smRsM1k, smVd1k,
             smQq1k,  smCc2k,  smUo1k,  smUo2k, smSR1k, smCo2k, smSh2k,  smVo1k,  smSv1k, smFo1k});
}

bool InWorkerContraList(TSimItem ASim) {
  return SignalScansUnit::InList(ASim, {smAv2k, smAv3Sk, smAv3k, smHm1k, smKm2k, smAt1k, smFP1k, smSeAk, smSeBk,
                                        smBo1k, smBoB1k, smSc1k, smMo1k, smVw2k, smVw3k, smPs1k, smRs1k, smRsBBk,
                                        smVd1k, smQq1k, smRc1k, smRr1k, smUo1k, smSR1k, smCi1k, smCo1k, smSh1k});
}

// Unlike the lists above, this does not go through BuyOf: the set has to contain a listed item
// itself.
bool NeedsFullRecalc(const TSimItems& ASims) {
  for (TSimItem s : {smHm1k, smHm2k, smAv4k, smAv5k, smHl1k, smPv1k, smFrc1k, smChs1k, smMa1k, smMa2k, smMa3k,
                     smSc1k, smSc2k, smDm1k, smDmAk, smVc1k, smMo1k, smCa1k, smCa2k, smCaS1k, smSi1k, smRk1k,
                     smKg1k, smPf1k, smAw1k, smVw1k, smVw2k, smVw3k, smCi1k, smCi2k, smCo1k, smCo2k, smSv1k, smShtk})
    if (ASims.Contains(s)) return true;
  return false;
}

int CorrKindOf(int ASetSess, const QString& AList) {
  const QString list = AList.trimmed();
  if (ASetSess == 2) {
    bool ok = false;
    const int first = list.split(QLatin1Char(',')).value(0).trimmed().toInt(&ok);
    // A first number of 2 to 4 gives 12 to 14, so "3,5" gives 13; other numbers and unreadable
    // text also fall to 13.
    if (ok && first >= 2 && first <= 4) return first + 10;
    return 13;
  }
  if (ASetSess == 1) {
    // Compared as text after trimming the ends, so "1, 3" with an inner space is not "1,3" and
    // gives 3 rather than 2.
    if (list == QLatin1String("1,3,5,7")) return 4;
    if (list == QLatin1String("1,3,5")) return 3;
    if (list == QLatin1String("1,3")) return 2;
    return 3;
  }
  return 13;
}

std::vector<Currency> ScanMinuteValues(Currency AStart, Currency AEnd, Currency AStep, bool ASweep,
                                       bool AMinuteStyle) {
  std::vector<Currency> out{AStart};
  // A step of zero or less would never pass AEnd, so it yields the start alone.
  if (!ASweep || AStep <= Currency()) return out;
  Currency v = AStart;
  for (;;) {
    // From 30 on, steps of 5 widen to the next multiple of ten: 20 to 60 gives 20, 25, 30, 40, 50,
    // 60, and a 35 goes to 40.
    if (AMinuteStyle && v >= Currency(30) && AStep == Currency(5))
      v = Currency((static_cast<long long>((v + Currency(10)).Trunc()) / 10) * 10);
    else
      v = v + AStep;
    if (v > AEnd) break;
    out.push_back(v);
  }
  return out;
}

std::vector<TCandidate> EnumerateSignalScan(const TSignalScanSpec& ASpec, const TScanVariants& AVariants) {
  std::vector<TCandidate> out;
  const int mode = ASpec.Mode;
  const auto add = [&](const TParaVector& P, bool AEval) {
    TCandidate c;
    // The index is the position in the list, and candidates with Evaluate false take one too.
    c.Index = int64_t(out.size());
    c.Para = P;
    c.Evaluate = AEval;
    out.push_back(c);
  };
  for (Currency minutes : ASpec.Minutes) {
    for (int si = ScanFirstSim; si <= ScanLastSim; ++si) {
      const auto s = static_cast<TSimItem>(si);
      const TSimItem sell = GetPairSimItem(s);
      // Mode 2 tries the two sides of a pair separately; the others pass the pair item, and
      // ScanSimulations adds its partner from mode 3 up.
      const std::vector<TSimItem> passes = mode == 2 ? std::vector<TSimItem>{sell, s} : std::vector<TSimItem>{sell};
      for (TSimItem c : passes) {
        TParaVector P{};
        P[0] = minutes;
        P[1] = Currency(int(c));
        P[2] = Currency(-1);
        bool keep = !IsScanSkippedSim(c);
        if (keep && ASpec.JoIndex == 1) {
          const bool trend = InScanTrendList(c), contra = InScanContrarianList(c);
          if (mode == 2 || mode == 3) {
            keep = !ASpec.Current.Contains(c) &&
                   (ASpec.KaIndex == 1 ? trend : ASpec.KaIndex == 2 ? contra : (trend || contra));
          } else if (mode == 5) {
            keep = trend;
          } else if (mode == 6) {
            keep = contra;
          } else {
            keep = trend || contra;
          }
        }
        if (!keep) {
          // A rejected item still takes one place, with -1 as its variant, whatever its number of
          // variants.
          add(P, false);
          continue;
        }
        const int amax = AVariants.MaxMode ? AVariants.MaxMode(s) : 0;
        for (int g = 0; g <= amax; ++g) {
          // With amax 2 the variants are 0, 1 and 2; with amax 0 there is one candidate, marked
          // -1.
          P[2] = Currency(amax >= 1 ? g : -1);
          bool trend = true, contra = true;
          if (mode != 4 && AVariants.Flags) AVariants.Flags(s, g, trend, contra);
          bool eval = true;
          if (mode == 5 && !trend) eval = false;
          if (mode == 6 && !contra) eval = false;
          if ((mode == 2 || mode == 3) && ASpec.KaIndex == 1 && !trend) eval = false;
          if ((mode == 2 || mode == 3) && ASpec.KaIndex == 2 && !contra) eval = false;
          add(P, eval);
        }
      }
    }
  }
  return out;
}

TSimItems ScanSimulations(int AMode, TSimItem ACand, const TSimItems& ACurrent) {
  TSimItems sims;
  // Modes 2 and 3 test the candidate on top of the current set; the others start from an empty
  // one.
  if (AMode == 2 || AMode == 3) sims = ACurrent;
  sims.Include(ACand);
  if (AMode >= 3) sims.Include(GetPairSimItem(ACand));
  return sims;
}

const std::vector<TChtItem>& DivergenceScanItems() {
  static const std::vector<TChtItem> items{
      chiIchiB, chiAv1B,  chiAv2B,  chiAv3B,  chiAvGcB, chiAvDcB, chiAv4B,  chiAv5,   chiHMAS,  chiHMAR,
      chiKAMAS, chiKAMAK, chiMoMaD, chiParaB, chiPivoD, chiFbPvD, chiNRD,   chiSnkAB, chiSnkAW, chiSnkBB,
      chiSnkBW, chiBoAB,  chiBoAW,  chiBoBB,  chiKltBo, chiMACD,  chiMACB,  chiStc1,  chiDMI1,  chiVec,
      chiArn,   chiCaAvO, chiAtrK,  chiVwp1,  chiVwp2,  chiVwp3,  chiPsyc,  chiRSI1,  chiRSIBB, chiRSIMA,
      chiSRsi1, chiVd1,   chiQQE,   chiRCI1,  chiSto1,  chiSto2,  chiDSto,  chiR1,    chiC1,    chiC2,
      chiUo1,   chiWAD,   chiEld,   chiSRoc1, chiCci1,  chiCo1,   chiShino, chiObv2,  chiVo,    chiSVR,
      chiFo,    chiAd,    chiDkAv1, chiCvd,   chiCpvd,  chiCpvS,  chiDeki};
  return items;
}

std::vector<TCandidate> EnumerateDivergenceScan(const std::vector<Currency>& AMinutes, const TChtItems& AShown,
                                                bool ADekiSk) {
  std::vector<TCandidate> out;
  for (Currency minutes : AMinutes) {
    for (TChtItem item : DivergenceScanItems()) {
      // Unlike in the signal scan, a passed-over item adds nothing, so Index runs over the kept
      // items and shifts with AShown and ADekiSk.
      if (AShown.Contains(item)) continue;
      if (item == chiDeki && !ADekiSk) continue;
      TCandidate c;
      c.Index = int64_t(out.size());
      c.Para[0] = minutes;
      c.Para[1] = Currency(int(item));
      c.Para[2] = Currency();
      out.push_back(c);
    }
  }
  return out;
}

Currency ScanProfitThreshold(int AMode, int ASimYosumi, Currency ACurrentTotal) {
  // From mode 4 on ScanSimulations leaves the current set out, so its total does not count and the
  // threshold is 0.
  if (AMode >= 4 || ASimYosumi == 1) return Currency();
  return ACurrentTotal;
}

/*
 * Walks the combinations of five parameter rows as nested loops and hands them to a callback one
 * at a time. EnumerateCandidates runs a TWalk, whose Run loops over parameter 0 and calls Level1,
 * which calls Level2 and so on down to Inner. The levels share P_, the current values, and Step_,
 * a private copy of the steps in which -1 marks a level as fixed. Inner tests period values with
 * CheckPeriodRule, which also reads mode fields from the target's parameter set; a range walk
 * skips that test.
 */
#include "signals/optimiser/OptimiserSearch.h"

#include "components/numbers/MoneyMath.h"

namespace OptimiserSearchUnit {
namespace {

TSimItem BuySide(TSimItem ASim) { return ASim >= 129 && ASim <= 254 ? GetPairSimItem(ASim) : ASim; }

bool Is(TSimItem ASim, std::initializer_list<TSimItem> AList) {
  for (TSimItem s : AList)
    if (s == ASim) return true;
  return false;
}

// The walk's state: the rows (steps change when a level becomes fixed), the
// current values and the count of visited combinations.
class TWalk {
 public:
  TWalk(const TSearchSpec& ASpec, TSearchTarget& ATarget, const std::function<bool(const TCandidate&)>& AVisit)
      : S_(ASpec), Step_(ASpec.Step), Target_(ATarget), Visit_(AVisit) {}

  int64_t Run() {
    // Parameter 0: the minute length; swept only in tick mode and only
    // upwards (a step of 0 or less would never reach its end).
    const bool sweep0 = S_.TickSweep && Step_[0] > Currency();
    P_[0] = S_.Start[0];
    do {
      Set(0, P_[0]);
      Level1();
    } while (Next(0, sweep0));
    return Count_;
  }

 private:
  void Set(int i, Currency v) {
    P_[size_t(i)] = v;
    Target_.Apply(i, v);
  }

  // After a pass of level i: steps the value and answers whether the level
  // runs again.
  bool Next(int i, bool ARepeat) {
    // Stop_ is tested first, so after a refusal every loop ends without a further step. For Start
    // 5, End 10 and Step 2 the level takes 5, 7 and 9; the 11 stays in P_ unapplied until the
    // level is entered again and resets it.
    if (Stop_ || !ARepeat) return false;
    IncCurr(P_[size_t(i)], Step_[size_t(i)]);
    return P_[size_t(i)] <= S_.End[size_t(i)];
  }

  // A level above the signal's parameter count still runs once: with Count 2, levels 3 and 4 make
  // one pass per entry.
  bool Repeats(int i) const { return Step_[size_t(i)] > Currency() && S_.Count >= i; }

  void Level1() {
    P_[1] = S_.Start[1];
    do {
      Set(1, P_[1]);
      Level2();
    } while (Next(1, Step_[1] > Currency()));
  }

  bool SameValueRule() const {
    if (!S_.SameVal) return false;
    // The range side of smHl1k is a rule mode and a calculation base, not a threshold pair, so it
    // has no partner value.
    if (!S_.Kikan && S_.Sim == smHl1k) return false;
    // The candle-shape signals keep their own third value.
    if (Is(S_.Sim, {smAsAk, smAsBk, smAsCk})) return false;
    return !S_.Kikan || S_.Sim == smAvAk || S_.Sim == ysAvAk;
  }

  void Level2() {
    if (S_.SameVal && IsOptimiserExitSim(S_.Sim)) {
      P_[2] = P_[1];
      // The -1 stays for the rest of the walk. That fits, because the condition rests on the spec
      // alone and gives the same answer at the next entry.
      Step_[2] = Currency(-1);
    } else if (SameValueRule()) {
      P_[2] = SameValuePartner(S_.Sim, S_.Center, P_[1]);
      Step_[2] = Currency(-1);
    } else {
      P_[2] = S_.Start[2];
    }
    do {
      Set(2, P_[2]);
      Level3();
    } while (Next(2, Repeats(2)));
  }

  void Level3() {
    if (S_.SameVal && S_.Sim == smPv1k) {
      // Mirrors the sell choice within 0..6: a buy value of 1 gives 5.
      P_[3] = Currency(6) - P_[2];
      Step_[3] = Currency(-1);
    } else if (S_.Kikan && S_.SameVal && S_.Sim == smHl1k) {
      P_[3] = P_[1];
      Step_[3] = Currency(-1);
    } else if (S_.SameVal && S_.Sim == smFP1k) {
      P_[3] = Currency(8) - P_[2];
      Step_[3] = Currency(-1);
    } else {
      P_[3] = S_.Start[3];
    }
    // For smDmAk the third parameter is swept only while the first is above 1.
    const bool once = S_.Sim == smDmAk && P_[1] <= Currency(1);
    do {
      Set(3, P_[3]);
      Level4();
    } while (Next(3, Repeats(3) && !once));
  }

  void Level4() {
    if (S_.SameVal && IsOptimiserExitSim(S_.Sim)) {
      P_[4] = P_[3];
      Step_[4] = Currency(-1);
    } else if (S_.Kikan && S_.SameVal && S_.Sim == smHl1k) {
      P_[4] = P_[2];
      Step_[4] = Currency(-1);
    } else {
      P_[4] = S_.Start[4];
    }
    do {
      Set(4, P_[4]);
      Inner();
    } while (Next(4, Repeats(4)));
  }

  void Inner() {
    TCandidate c;
    c.Index = Count_++;
    if (S_.Kikan) {
      // CheckPeriodRule may overwrite a tied value, so it works on a copy; Set then writes that
      // value to both P_ and the target before Para is taken. With SRocD 1 and P1 at 9, P3 becomes
      // 9 and its step -1, so level 3 does not repeat.
      TParaVector p = P_;
      const TRuleResult r = CheckPeriodRule(S_.Sim, Target_.Param(), p);
      if (r.TieIndex) {
        Set(r.TieIndex, p[size_t(r.TieIndex)]);
        Step_[size_t(r.TieIndex)] = Currency(-1);
      }
      c.Evaluate = r.Pass;
    }
    c.Para = P_;
    // The refused combination is already counted in Count_.
    if (!Visit_(c)) Stop_ = true;
  }

  const TSearchSpec& S_;
  TParaVector Step_;
  TParaVector P_{};
  TSearchTarget& Target_;
  const std::function<bool(const TCandidate&)>& Visit_;
  int64_t Count_ = 0;
  bool Stop_ = false;
};

}  // namespace
}  // namespace OptimiserSearchUnit

bool IsOptimiserExitSim(TSimItem ASim) {
  const TSimItem b = OptimiserSearchUnit::BuySide(ASim);
  return b == smKt1k || b == smKt2k || b == smKt3k || b == smYsmk;
}

void NormaliseRanges(TSearchSpec& ASpec, const TParaVector& AValues, int AFirst) {
  for (int i = AFirst; i <= 4; ++i) {
    const size_t k = size_t(i);
    // A negative step survives when End is above the new Start; the walk treats it like 0 and runs
    // the level once.
    if (ASpec.Step[k] < Currency()) ASpec.Start[k] = AValues[k];
    if (ASpec.End[k] <= ASpec.Start[k]) ASpec.Step[k] = Currency();
  }
}

Currency SameValuePartner(TSimItem ASim, int ACenter, Currency AP1) {
  // Pairs values two apart: 3 gives 1 and 1 gives 3.
  if (ASim == smDv3k || ASim == smDv3Ik) return AP1 > Currency(1) ? AP1 - Currency(2) : AP1 + Currency(2);
  if (ASim == smRsBBk) return -AP1;
  const int center = (ASim == smAvAk || ASim == ysAvAk || ASim == smDR1k) ? -999 : ACenter;
  switch (center) {
    case -999:
      return AP1;
    case -50:
      return Currency(-100) - AP1;
    case 50:
      return Currency(100) - AP1;
    default:
      return -AP1;
  }
}

TRuleResult CheckPeriodRule(TSimItem ASim, const TChartParam& AParam, TParaVector& P) {
  using OptimiserSearchUnit::Is;
  const Currency P1 = P[1], P2 = P[2], P3 = P[3], P4 = P[4];
  TRuleResult r;
  if (Is(ASim, {smAvZk, smIY1k})) {
    r.Pass = P1 < P2 && P2 < P3;
  } else if (ASim == smKIY1k) {
    r.Pass = P1 < P2 && P2 < P3 && P3 < P4;
  } else if (ASim == smHl1k) {
    r.Pass = P2 < P1 && P4 < P3;
  } else if (ASim == smFP1k) {
    r.Pass = P3 <= P2;
  } else if (ASim == smChs1k) {
    r.Pass = AParam.AveKSpare == 1 || (P1 < P2 && P2 < P3);
  } else if (ASim == smAv4k) {
    r.Pass = AParam.Ave4D1 >= 3 || P1 < P2;
  } else if (Is(ASim, {smDs1k, smWa1k, smOb2k, smAd1k})) {
    r.Pass = P1 < P2;
  } else if (Is(ASim, {smAv5k, smMa1k, smMa2k, smSc1k, smSc2k, smRs2k, smSRs2k, smRc2k, smRr2k, smUo2k})) {
    r.Pass = P2 < P3;
  } else if (ASim == smMo1k) {
    r.Pass = P2 <= P3;
  } else if (Is(ASim, {smKm1k, smKm2k})) {
    r.Pass = P3 < P4;
  } else if (ASim == smScalk) {
    r.Pass = !AParam.ScalD0 || P2 < P1;
  } else if (ASim == smSR2k) {
    switch (AParam.SRocD) {
      case 0:
        r.Pass = P1 < P3 && P2 <= P4;
        break;
      case 1:
        // The tied pair is equal on purpose, so only the other pair is compared.
        r.Pass = P2 < P4;
        P[3] = P1;
        r.TieIndex = 3;
        break;
      case 2:
        r.Pass = P1 < P3;
        P[4] = P2;
        r.TieIndex = 4;
        break;
      default:
        break;
    }
  } else if (ASim == smSv1k) {
    r.Pass = AParam.SvrD2 >= 4 || P2 <= P3;
  }
  return r;
}

int64_t EnumerateCandidates(const TSearchSpec& ASpec, TSearchTarget& ATarget,
                            const std::function<bool(const TCandidate&)>& AVisit) {
  return OptimiserSearchUnit::TWalk(ASpec, ATarget, AVisit).Run();
}

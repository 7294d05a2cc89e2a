/*
 * Groups bars into larger bars by walking from new to old and cutting where the calendar period or
 * session changes, first into a work array and then reversed into the result. BuildParentBars goes
 * on in a fixed order: extremes over the parents, pivot-pane prices, then the band volume, which
 * needs those extremes, together with the overwriting of older child bars. BuildGenBars uses the
 * same record type but coarsens its period as it goes back, and leaves the bars unchanged.
 */
#include "indicators/barkinds/ParentBars.h"

#include <algorithm>
#include <cmath>

#include "components/numbers/Dates.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/market/Sessions.h"
#include "indicators/IndicatorHelpers.h"

namespace {

const Currency BandTop = Currency(TrackLowStart);  // the open upper bound of the top band

// The ISO year of a date: the year of the Thursday of its week.
int IsoYearOf(TDateTime d) { return YearOf(std::floor(d) - DayOfTheWeek(d) + 4); }

// Whether two bars (Later walked before Earlier) belong to different
// parents. Day parents compare ISO year and week, week parents year and
// month, so that bars a year apart never form one parent.
bool IsNewParent(const TIndicatorContext& C, TDateTime Later, TDateTime Earlier) {
  switch (C.Style) {
    case chtFun: {
      const TDateTime a = ShiftFunTime(C.Code, C.FunMinutes, Earlier);
      const TDateTime b = ShiftFunTime(C.Code, C.FunMinutes, Later);
      return C.P().PtCan3 == 1 ? !IsSameSession(C.Code, a, b) : !IsSameSessionDay(C.Code, a, b);
    }
    case chtDay:
      // The ISO year goes with the week number because a week across New Year has two calendar
      // years but one Thursday, and so stays one parent.
      return WeekOf(Later) != WeekOf(Earlier) || IsoYearOf(Later) != IsoYearOf(Earlier);
    case chtWeek:
      return MonthOf(Later) != MonthOf(Earlier) || YearOf(Later) != YearOf(Earlier);
    default:
      return YearOf(Later) != YearOf(Earlier);
  }
}

// Adds child bar N (older than every child added before) to parent R.
void AddChild(TPtCan& R, int N, const TData& b) {
  R.First = N;
  // 0 stands for not set yet; bar 0 is the last the walk can reach, so a real 0 is never
  // overwritten. Last and Ed keep the newest child's values while First and St follow each older
  // child.
  if (R.Last == 0) R.Last = N;
  R.St = b.St;
  R.Hi = std::max(b.Hi, R.Hi);
  R.Lo = R.Lo == Currency() ? b.Lo : std::min(b.Lo, R.Lo);
  if (R.Ed == Currency()) R.Ed = b.Ed;
  R.Hi = std::max({R.Ed, R.St, R.Hi});
  R.Lo = std::min({R.Ed, R.St, R.Lo});
}

// Fills the Pv fields by Mode. After a close of 100, a parent with open 102, high 105, low 99 and
// close 104 becomes 2, 5, -1, 4 in mode 1 and 0, 3, -3, 2 in mode 2. Mode 1 leaves them at 0 when
// Prev has no close, as with the placeholder entry.
void SetPivotPane(TPtCan& E, const TPtCan& Prev, int Mode) {
  if (Mode == 1) {
    if (Prev.Ed > Currency()) {
      E.PvSt = E.St - Prev.Ed;
      E.PvHi = E.Hi - Prev.Ed;
      E.PvLo = E.Lo - Prev.Ed;
      E.PvEd = E.Ed - Prev.Ed;
    }
  } else if (Mode == 2) {
    E.PvSt = Currency();
    E.PvHi = E.Hi - E.St;
    E.PvLo = E.Lo - E.St;
    E.PvEd = E.Ed - E.St;
  } else {
    Currency hbop, r2, r1, s1, s2, lbop;
    const Currency p = CalcPivot(E.Hi, E.Lo, E.Ed, hbop, r2, r1, s1, s2, lbop);
    E.PvSt = E.St;
    E.PvHi = E.Hi;
    E.PvLo = E.Lo;
    E.PvEd = E.Ed;
    GetPivotZones(E.PvSt, E.PvHi, E.PvEd, E.PvLo, lbop, s2, s1, r1, r2, hbop, p);
  }
}

// The parent (age, 0 the newest) and slot of child bar I; false when no
// parent holds it (Age and Slot then -1).
void FindAgeSlot(const TIndicatorContext& C, const TPtCans& Cans, int I, int& Age, int& Slot) {
  Age = -1;
  Slot = -1;
  const int last = int(Cans.size()) - 1;
  for (int j = last; j >= 1; --j) {
    const TPtCan& p = Cans[size_t(j)];
    if (p.First > I || I > p.Last) continue;
    Age = last - j;
    if (C.Style == chtDay) {
      // Monday gives 0 and Saturday 5; a Sunday gives 6, which the caller's slot check rejects.
      Slot = DayOfTheWeek(C.Bar(I).Dt) - 1;
    } else {
      // A rounded sixth of the index span: for bars 100 to 130 it is 5, and bar 112 falls in slot
      // 2, the first whose end, 115, reaches it. Bars that rounding leaves past the sixth end stay
      // in the last slot.
      const int w = DivRound(Currency(p.Last - p.First), Currency(6));
      Slot = PtKDkSlots - 1;
      for (int s = 0; s < PtKDkSlots; ++s)
        if (p.First + (s + 1) * w >= I) {
          Slot = s;
          break;
        }
    }
    return;
  }
}

void AddBandVolume(const TIndicatorContext& C, TParentBars& R, int I, int Age, int Slot) {
  const int bands = C.P().KaDk1;
  // A band count the table cannot hold collects nothing.
  if (bands < 1 || bands > PtKDkBands) return;
  const int nb = bands - 1;
  // The parents share these band limits: with extremes of 100 and 200 and 4 bands the step is 25,
  // and a price of 130 goes to band 1, centred on 137.5.
  const Currency step = DivCurrDbl((R.PtCanHi - R.PtCanLo).ToDouble(), bands);
  const Currency wp = GetWeightPrice(C, I);
  for (int b = 0; b <= nb; ++b) {
    const Currency low = step * b + R.PtCanLo;
    const Currency high = step * (b + 1) + R.PtCanLo;
    const Currency lb = b == 0 ? Currency() : low;
    // The top band is open upwards, since a price equal to PtCanHi would otherwise fall outside
    // it.
    const Currency ub = b == nb ? BandTop : high;
    if (wp < lb || wp >= ub) continue;
    TPtKDkRec& rec = R.PtKDkTbl[size_t(Age)][size_t(b)];
    rec.Price = (low + high) / Currency(2);
    rec.Vol[size_t(Slot)] += C.Bar(I).Dk;
    Currency sum;
    for (const Currency& v : rec.Vol) sum += v;
    R.PtKDkMax = std::max(sum, R.PtKDkMax);
    break;
  }
}

}  // namespace

void TParentBars::Clear() {
  PtCans.clear();
  PtCanHiIdx = PtCanLoIdx = -1;
  PtCanHi = Currency();
  PtCanLo = Currency(TrackLowStart);
  PtKDkMax = Currency();
}

bool BuildParentBars(TIndicatorContext& C, const TParentBarsArgs& A, TParentBars& R, Currency& PtPvHi,
                     Currency& PtPvLo) {
  R.Clear();
  const TChartParam& P = C.P();
  if (!A.Build || C.FCdsHigh < 1 || P.PtCan1 < 1 || C.Style < chtFun || C.Style > chtMon) return false;

  std::vector<TPtCan> work(PtCanWorkLen);
  R.PtKDkTbl = {};
  int used = -1;
  TDateTime prevDt = -1;
  for (int n = std::min(C.LastIdx, C.High()); n >= 0; --n) {
    const TData& b = C.Bar(n);
    if (!(b.Ed > Currency())) continue;
    const bool isNew = prevDt < 0 || IsNewParent(C, prevDt, b.Dt);
    prevDt = b.Dt;
    if (isNew) {
      // The limit is met at the first bar of a surplus parent, so the oldest parent kept has all
      // its priced children.
      if (used + 1 >= P.PtCan1 || used + 1 >= PtCanWorkLen) break;
      ++used;
    }
    AddChild(work[size_t(used)], n, b);
  }
  if (used < 0) return false;

  TPtCans& cans = R.PtCans;
  cans.resize(size_t(used) + 2);
  cans[0].Last = work[size_t(used)].First - 1;
  // Reverses the order behind the placeholder: with used at 2, work[2] goes to entry 1 and work[0]
  // to entry 3.
  for (int j = 1; j <= used + 1; ++j) cans[size_t(j)] = work[size_t(used + 1 - j)];

  for (int j = 1; j <= used + 1; ++j) {
    TPtCan& e = cans[size_t(j)];
    if (R.PtCanHi <= e.Hi) {
      R.PtCanHiIdx = j;
      R.PtCanHi = e.Hi;
    }
    if (e.Lo <= R.PtCanLo) {
      R.PtCanLoIdx = j;
      R.PtCanLo = e.Lo;
    }
  }
  for (int j = 1; j <= used + 1; ++j) {
    TPtCan& e = cans[size_t(j)];
    if (!(e.Ed > Currency())) continue;
    SetPivotPane(e, cans[size_t(j - 1)], P.PtPvD1);
    PtPvHi = std::max(e.PvHi, PtPvHi);
    PtPvLo = std::min(e.PvLo, PtPvLo);
  }

  // The band volume and the hiding of older child bars, newest bar first:
  // open0 holds the open of the oldest child met so far of the newest parent.
  bool changed = false;
  Currency open0;
  for (int i = std::min(C.LastIdx, C.High()); i >= 0; --i) {
    int age, slot;
    FindAgeSlot(C, cans, i, age, slot);
    // This has to come before the overwriting below, which can change the prices and volume of bar
    // i.
    if (A.PtKDkOn && age >= 0 && age < PtKDkAges && slot >= 0 && slot < PtKDkSlots) AddBandVolume(C, R, i, age, slot);
    TData& b = C.Bar(i);
    if (age == 0) {
      open0 = b.St;
    } else if (open0 > Currency() && P.PtCanO >= 1) {
      if (P.PtCanO == 1 || P.PtCanO == 3) b.St = b.Hi = b.Lo = b.Ed = open0;
      if (P.PtCanO == 2 || P.PtCanO == 3) b.Dk = Currency();
      changed = true;
    }
  }
  return changed;
}

void BuildGenBars(const TIndicatorContext& C, bool ABuild, TGenBars& R) {
  R = TGenBars{};
  if (!ABuild || C.Style != chtDay || C.SIndex < 1 || C.SIndex - 1 > C.High()) return;
  const TChartParam& P = C.P();
  std::vector<TPtCan> work(PtCanWorkLen);
  int level = chtWeek, count = 0, k = 0;
  TDateTime prev = 0;
  for (int a = C.SIndex - 1; a >= 0; --a) {
    const TData& b = C.Bar(a);
    const TDateTime d = std::floor(b.Dt);
    if (a == C.SIndex - 1) prev = d;
    if (!(b.Ed > Currency())) continue;
    const bool yearNew = YearOf(prev) != YearOf(d);
    const bool monNew = yearNew || MonthOf(prev) != MonthOf(d);
    const bool isNew = level == chtWeek ? monNew || WeekOf(prev) != WeekOf(d) : (level == chtMon ? monNew : yearNew);
    prev = d;
    if (isNew && ++k >= PtCanWorkLen) {
      k = PtCanWorkLen - 1;
      break;
    }
    TPtCan& r = work[size_t(k)];
    r.First = a;
    r.St = b.St;
    // Only priced bars get here, so a close of 0 means the record is new and this bar is its
    // newest.
    if (r.Ed != Currency()) {
      r.Hi = std::max(b.Hi, r.Hi);
      r.Lo = std::min(b.Lo, r.Lo);
    } else {
      r.Last = a;
      r.Hi = b.Hi;
      r.Lo = b.Lo;
      r.Ed = b.Ed;
    }
    // Written before the level may change below, and again by each older bar: with Sedai2 at 2,
    // the record begun at the second cut is marked weekly by its first bar and monthly by the next
    // one it takes in.
    r.Kn = level;
    if (!isNew) continue;
    ++count;
    if (level == chtWeek && count >= P.Sedai2) {
      level = chtMon;
      count = 0;
    } else if (level == chtMon && count >= P.Sedai3) {
      level = chtYear;
      count = 0;
    } else if (level == chtYear && count >= P.Sedai4) {
      break;
    }
  }
  R.Sedais.resize(size_t(k) + 1);
  for (int g = 0; g <= k; ++g) R.Sedais[size_t(g)] = work[size_t(k - g)];
  for (int g = 0; g <= k; ++g) {
    const TPtCan& e = R.Sedais[size_t(g)];
    if (R.SedaiHi < e.Hi) {
      R.SedaiHiIdx = g;
      R.SedaiHi = e.Hi;
    }
    if (e.Lo < R.SedaiLo) {
      R.SedaiLoIdx = g;
      R.SedaiLo = e.Lo;
    }
  }
}

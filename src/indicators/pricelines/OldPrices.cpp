/*
 * Finds old prices to draw against the current bars, in two independent ways. The pattern side
 * slides a window over past closes, scores how closely its shape follows the latest closes, and
 * fills a few slots with the best matches; the display step then projects the bars around and
 * after each match onto the current price level and averages them into two percent forecasts. When
 * fitting is on, the window length is chosen first and handed over through C.SimThs. The other
 * side looks up, for each displayed bar, the prices one to five periods earlier and derives scaled
 * and difference values from them in a second pass.
 */
#include "indicators/pricelines/OldPrices.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "components/numbers/Dates.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/market/Sessions.h"
#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

constexpr int MaxFitPeriod = 80;
const Currency LargestInt = Currency(2147483647);

// The position of X within Lo..Hi in percent (0 for an empty range).
Currency PositionPct(Currency X, Currency Lo, Currency Hi) { return DivCurrDef(X - Lo, Hi - Lo, Currency()) * 100; }

// Highest and lowest close of the priced bars From..To.
void CloseRange(const TIndicatorContext& C, int From, int To, Currency& Hi, Currency& Lo) {
  // These starts let the first priced close set both ends. A range without priced bars returns
  // them unchanged, so Lo is then above Hi.
  Hi = Currency();
  Lo = LargestInt;
  for (int b = std::max(From, 0); b <= To; ++b) {
    if (!C.Priced(b)) continue;
    Hi = std::max(Hi, C.Bar(b).Ed);
    Lo = std::min(Lo, C.Bar(b).Ed);
  }
}

// One past stretch ending at bar Last. Score is the mean distance between the two shapes in
// percentage points, so lower is better.
struct TCandidate {
  int Last = 0;
  Currency Score = Currency(-1);  // below 0: not a candidate
  Currency EndEd;
  Currency Ratio;
};

// Milliseconds of the time of day.
int64_t DayMs(TDateTime t) { return std::llround((t - std::floor(t)) * 86400000.0); }

// The bar opens a trading session of its market: the morning or afternoon
// session of Japanese stocks, the day or night session of futures.
bool OpensSession(const TIndicatorContext& C, const TData& Bar) {
  int first = 0;
  if (C.SijoKbn == 1)
    first = 1;
  else if (C.SijoKbn == 4)
    first = 3;
  else
    return false;
  // The two sessions of a market have neighbouring numbers: 1 and 2 for SijoKbn 1, 3 and 4 for
  // SijoKbn 4.
  for (int s = first; s <= first + 1; ++s)
    if (SameMinute(GetSessionStart(C.Code, s, Bar.Dt), Bar.Dt)) return true;
  return false;
}

// The bar n periods before bar B by the unit OldKn; false when there is none.
bool OldBar(const TIndicatorContext& C, const TDateToIndex& DateToIndex, int B, int n, int& K) {
  const TDateTime dt = C.Bar(B).Dt;
  // Unit 2 counts back over bars at the same time of day; units 3 to 5 step by calendar weeks,
  // months and years, so n = 2 under unit 3 looks 14 days back.
  switch (C.P().OldKn) {
    case 2:
      return SameTimeBack(C, B, n, K);
    case 3:
      return DateToIndex(K, false, dt - 7 * n);
    case 4:
      return DateToIndex(K, false, IncMonth(dt, -n));
    case 5:
      return DateToIndex(K, false, IncMonth(dt, -12 * n));
    default:
      return false;
  }
}

}  // namespace

void SearchOldPattern(const TIndicatorContext& C, int N, int L, TShiftRecs& Recs) {
  for (TShiftRec& r : Recs) {
    // The ratio outlives the reset, so a slot that finds no match still holds its earlier one.
    const Currency ratio = r.Ratio;
    r = TShiftRec{};
    r.Ratio = ratio;
  }
  if (!C.InData(L) || N < 0) return;
  Currency curMax, curMin;
  CloseRange(C, L - N + 1, L, curMax, curMin);
  const Currency curEd = C.Bar(L).Ed;

  std::vector<TCandidate> list;
  list.reserve(size_t(std::max(L - N / 2 - N + 1, 0)));
  // Runs from the newest end bar to the oldest. With L = 100 and N = 20 the ends go from 90 to 20:
  // the first stretch, 71..90, overlaps half of the current 81..100, and the last starts at bar 1.
  for (int o = L - N / 2; o >= N; --o) {
    TCandidate& cand = list.emplace_back();
    cand.Last = o;
    // An unpriced end bar keeps its entry with a score of -1. The list must have one entry per
    // bar, because the exclusion around a match below counts entries as bars.
    if (!C.Priced(o)) continue;
    Currency pastMax, pastMin;
    CloseRange(C, o - N + 1, o, pastMax, pastMin);
    // The scale that stretches the past range to the current one, used later for the projection; a
    // flat past range gives 0.
    cand.Ratio = DivCurrDef(curMax - curMin, pastMax - pastMin, Currency());
    cand.EndEd = C.Bar(o).Ed;
    // The current bar moves back with every priced past bar, so gaps in the
    // old stretch do not shift the comparison.
    Currency diff;
    int count = 0;
    int cur = L;
    for (int t = 0; t < N; ++t) {
      const int past = o - t;
      if (!C.Priced(past)) continue;
      if (C.Priced(cur)) {
        const Currency e = PositionPct(C.Bar(past).Ed, pastMin, pastMax);
        const Currency c = PositionPct(C.Bar(cur).Ed, curMin, curMax);
        diff += AbsCurr(c - e);
        ++count;
      }
      --cur;
    }
    // Distances of 10, 20 and 30 give a score of 20, hence a similarity of 80. Without a single
    // comparable pair the score is 100, a similarity of 0.
    cand.Score = count > 0 ? Currency::FromRaw(Currency::DivRoundEven(diff.Raw(), count)) : Currency(100);
  }

  const int w = std::max(N / 4, 4);
  for (TShiftRec& rec : Recs) {
    int best = -1;
    for (size_t k = 0; k < list.size(); ++k) {
      const TCandidate& cand = list[k];
      if (cand.Score < 0 || cand.EndEd <= 0) continue;
      // The strict comparison leaves a tie with the earlier entry, which is the more recent
      // stretch.
      if (best < 0 || cand.Score < list[size_t(best)].Score) best = int(k);
    }
    // A perfect score comes only from flat stretches: nothing to show.
    if (best < 0 || list[size_t(best)].Score.Raw() == 0) continue;
    const TCandidate& cand = list[size_t(best)];
    rec.First = cand.Last - N + 1;
    rec.Last = cand.Last;
    rec.Similarity = Currency(100) - cand.Score;
    rec.CurEd = curEd;
    rec.EndEd = cand.EndEd;
    rec.Ratio = cand.Ratio;
    // Entries near the match are given the worst score so that the next slot does not pick nearly
    // the same stretch. With N = 20, w is 5, and a match at entry 12 rules out entries 7 to 17.
    const int from = std::max(best - w, 0);
    const int to = std::min(best + w, int(list.size()) - 1);
    for (int k = from; k <= to; ++k) list[size_t(k)].Score = Currency(100);
  }
}

// Tries each length from twice ShYoso up to MaxFitPeriod and keeps the one with the highest mean
// similarity over three slots, the shortest on a tie. Returns 0, leaving SimShPn alone, when no
// mean is above 0. Recs ends up holding the matches of the last length tried, not of the best.
int FitOldPattern(TIndicatorContext& C, int L, TShiftRecs& Recs) {
  int found = 0;
  Currency bestMean;
  for (int n = 2 * C.P().ShYoso; n <= MaxFitPeriod; ++n) {
    SearchOldPattern(C, n, L, Recs);
    const Currency sum = Recs[0].Similarity + Recs[1].Similarity + Recs[2].Similarity;
    const Currency mean = Currency::FromRaw(Currency::DivRoundEven(sum.Raw(), 3));
    if (mean > bestMean) {
      bestMean = mean;
      found = n;
    }
  }
  if (found > 0 && C.SimThs) C.SimThs->SimShPn = found;
  return found;
}

// ACount counts bars that share ABar's time of day, so a day lacking such a bar is not counted. K
// is written only on success.
bool SameTimeBack(const TIndicatorContext& C, int ABar, int ACount, int& K) {
  if (!C.InData(ABar)) return false;
  const int64_t ms = DayMs(C.Bar(ABar).Dt);
  int n = 0;
  for (int k = ABar - 1; k >= 0; --k) {
    if (DayMs(C.Bar(k).Dt) != ms) continue;
    if (++n == ACount) {
      K = k;
      return true;
    }
  }
  return false;
}

void ShiftDisplayStep(TIndicatorContext& C, int AShiftLast, TShiftDisplay& Out) {
  Out.YosoH = Currency();
  Out.YosoP = Currency();
  const bool wanted = C.IsItem(chiShift) || C.IsSimPair(smShtk);
  if (!wanted || !C.SimThs || C.SimThs->SimShPn <= 1 || C.FCdsHigh < 0) return;
  if (C.P().Fitting) FitOldPattern(C, AShiftLast, Out.Recs);
  // Read after the fit, which may just have changed it. The search is then repeated because the
  // fit leaves another length's matches in Recs.
  const int pn = C.SimThs->SimShPn;
  SearchOldPattern(C, pn, AShiftLast, Out.Recs);

  const int last = C.LastIdx;
  const int yoso = C.P().ShYoso;
  Currency hSum, pSum;
  int hCnt = 0, pCnt = 0;
  for (size_t k = 0; k < Out.Recs.size(); ++k) {
    TShiftRec& r = Out.Recs[k];
    r.MaxHi = Currency();
    r.MinLo = LargestInt;
    if (r.CurEd <= 0 || r.EndEd <= 0) continue;
    for (int b = std::max(C.SIndex, 0); b <= C.EIndex && b <= C.High(); ++b) {
      // Lines up the match's last bar with bar last: with last = 100 and r.Last = 60, bar 103
      // takes its prices from bar 63.
      const int q = r.Last + (b - last);
      if (!C.Priced(q)) continue;
      const TData& old = C.Bar(q);
      // The old closing price maps exactly to the current close, so the projection joins on there.
      // With EndEd 200, CurEd 500 and Ratio 2, an old price of 210 becomes 520.
      auto project = [&r](Currency x) { return (x - r.EndEd) * r.Ratio + r.CurEd; };
      TData& bar = C.Bar(b);
      TKbData& kb = bar.X().KbDatas[k];
      kb.St = project(old.St);
      kb.Hi = project(old.Hi);
      kb.Lo = project(old.Lo);
      kb.Ed = project(old.Ed);
      if (kb.Ed > bar.X().KbEdMax) bar.X().KbEdMax = kb.Ed;
      // A minimum of 0 means not set yet, so projected closes at or below 0 are kept out of it.
      if (kb.Ed > 0 && (bar.X().KbEdMin.Raw() == 0 || bar.X().KbEdMin > kb.Ed)) bar.X().KbEdMin = kb.Ed;
      if (last - pn <= b && b <= C.EIndex) {
        r.MaxHi = std::max(r.MaxHi, kb.Hi);
        if (kb.Lo > 0) r.MinLo = std::min(r.MinLo, kb.Lo);
      }
      if (kb.Ed <= 0) continue;
      // YosoH takes only the bar yoso ahead, one value per slot at most, while YosoP averages all
      // bars from last + 1 up to it.
      if (b == last + yoso) {
        hSum += kb.Ed - r.CurEd;
        ++hCnt;
      }
      if (last < b && b <= last + yoso) {
        pSum += kb.Ed - r.CurEd;
        ++pCnt;
      }
    }
  }
  // The close of the third slot is the base, so an empty third slot gives 0.
  const Currency base = Out.Recs[2].CurEd;
  // A sum of 30 over 3 slots on a base of 500 gives 3000 / 3 / 500 = 2 percent.
  if (hCnt > 0) Out.YosoH = DivCurrDef(DivCurrDef(hSum * 100, Currency(hCnt), Currency()), base, Currency());
  if (pCnt > 0) Out.YosoP = DivCurrDef(DivCurrDef(pSum * 100, Currency(pCnt), Currency()), base, Currency());
}

void OldPricesStep(TIndicatorContext& C, const TDateToIndex& ADateToIndex, TOldPriceRange& Out) {
  Out = TOldPriceRange{};
  if (C.CalcOnly || !C.IsAnyItem({chiOld, chiOldK})) return;
  const TChartParam& p = C.P();
  const int first = std::max(C.SIndex, 0);
  const int last = std::min(C.EIndex, C.High());
  std::array<Currency, 5> sum{};
  std::array<int, 5> count{};
  std::array<Currency, 5> base{};
  std::array<bool, 5> baseSet{};

  // Going from newest to oldest makes the first session opening met the newest one. The averages
  // need the whole range, so the derived values wait for the second loop.
  for (int b = last; b >= first; --b) {
    TData& bar = C.Bar(b);
    const bool opens = C.IsFun() && OpensSession(C, bar);
    for (int n = 1; n <= 5; ++n) {
      int k = -1;
      if (!OldBar(C, ADateToIndex, b, n, k) || !C.InData(k)) continue;
      const Currency v = AveValue(C, k, p.OldD1, 0);
      bar.X().Old[size_t(n - 1)] = v;
      // OldDt is indexed by the period itself, 1 to 5, whereas Old starts at 0.
      bar.X().OldDt[size_t(n)] = C.Bar(k).Dt;
      sum[size_t(n - 1)] += v;
      ++count[size_t(n - 1)];
    }
    // The newest session opening found sets the base of the difference line.
    if (opens) {
      for (size_t n = 0; n < 5; ++n) {
        if (baseSet[n]) continue;
        base[n] = bar.X().Old[n];
        baseSet[n] = true;
      }
    }
  }

  const std::array<bool, 5> shownN{p.Old1, p.Old2, p.Old3, p.Old4, p.Old5};
  const bool shown = C.IsItem(chiOld);
  const Currency aveEd = C.Stats.AveEd;
  for (int b = last; b >= first; --b) {
    TData& bar = C.Bar(b);
    for (size_t n = 0; n < 5; ++n) {
      const Currency old = bar.X().Old[n];
      if (old <= 0) continue;
      const Currency avg = DivCurrDef(sum[n], Currency(count[n]), Currency());
      // Scaling brings the old line's average to that of the current closes: with aveEd 500 and
      // avg 250, an old price of 200 is drawn at 400.
      bar.X().OldY[n] = p.OldUp == 1 ? old * DivCurrDef(aveEd, avg, Currency()) : old;
      if (shown && shownN[n]) {
        Out.Max = std::max(Out.Max, bar.X().OldY[n]);
        Out.Min = std::min(Out.Min, bar.X().OldY[n]);
      }
      // Without a positive session base, the percent form compares with the line's own average and
      // the other form keeps the old price itself.
      if (C.IsFun() && base[n] > 0)
        bar.X().OldD[n] = p.OldDn == 1 ? GetUpDownRate(old, base[n]) : old - base[n];
      else
        bar.X().OldD[n] = p.OldDn == 1 ? GetUpDownRate(old, avg) : old;
    }
  }
}

/*
 * Turns the displayed bars into two lists of turning points and, with Fitting on, into pattern
 * codes for the signals. The zigzag is walked on closes with a growing reversal step, its points
 * are moved to the extremes between their neighbours, and the older end of the displayed range is
 * put in front. The pattern fitting reads those refined bars, so it has to follow the zigzag; the
 * break-out list depends on neither.
 */
#include "indicators/pricelines/TrendPoints.h"

#include <algorithm>

#include "indicators/IndicatorHelpers.h"
#include "indicators/bands/Pivots.h"

namespace {

void Append(TTrendDatas& L, int AIdx, Currency APrice, bool APeak) {
  TTrendData d;
  d.Idx = AIdx;
  d.Price = APrice;
  d.IsPeak = APeak;
  L.push_back(d);
}

// The largest reversal multiple: 10 when anything that reads the zigzag's
// detail is on, else 3.
int LargestMultiple(const TIndicatorContext& C) {
  const TChartParam& p = C.P();
  const bool wide = C.IsSim(smTo1k) || C.IsSim(smTo1u) || C.IsItem(chiTrend) || C.IsItem(chiTreSk) || p.TreS ||
                    p.TreHL || p.TreL || C.IsSim(smDv1k) || C.IsItem(chiDvr1);
  return wide ? 10 : 3;
}

// One walk of the displayed bars with the reversal step M x unit.
void WalkZigzag(TIndicatorContext& C, int M, const TTrendOut& Out) {
  TTrendDatas& list = Out.TrendDatas;
  list.clear();
  Out.TrendLastEd = Currency();
  Out.TrendTurnLevel = Currency();
  const TPivotsState& piv = C.Pass.State<TPivotsState>();
  // t is the reversal step and e the best close of the current leg: closes alone decide the turns,
  // while the points carry highs and lows.
  Currency t, e;
  bool rising = true, started = false;
  const int last = std::min(C.EIndex, C.High());
  for (int i = std::max(C.SIndex, 0); i <= last; ++i) {
    const TData& b = C.Bar(i);
    if (b.Ed <= Currency()) continue;
    if (!started) {
      started = true;
      // The step is M fortieths of the weighted price range: over a range of 400 the unit is 10,
      // so M 3 asks for a reversal of 30 and M 10 for 100.
      const Currency unit = (piv.WtPriceHi - piv.WtPriceLo) / Currency(40);
      t = unit * M;
      e = b.Ed;
      rising = true;
      // The first priced bar gives both a trough and a peak, so list.back() is valid from here on
      // and a rise can move the peak while the trough stays.
      Append(list, i, b.Ed, false);
      Append(list, i, b.Hi, true);
    } else if (!rising) {
      if (b.Ed >= e + t) {
        Append(list, i, b.Hi, true);
        e = b.Ed;
        rising = true;
      } else if (b.Ed <= e) {
        list.back().Idx = i;
        list.back().Price = b.Lo;
        e = b.Ed;
      }
    } else {
      // With e at 1,000 and t at 30, a close of 970 starts a fall, 985 changes nothing, and 1,000
      // or more moves the peak to this bar.
      if (b.Ed <= e - t) {
        Append(list, i, b.Lo, false);
        e = b.Ed;
        rising = false;
      } else if (b.Ed >= e) {
        list.back().Idx = i;
        list.back().Price = b.Hi;
        e = b.Ed;
      }
    }
    // Reached only when the last bar is priced. An added end point copies the side of the point
    // before it, so the turn level below reads the same side either way.
    if (i == C.LastIdx) {
      if (list.back().Idx != i) Append(list, i, b.Ed, list.back().IsPeak);
      Out.TrendLastEd = e;
      Out.TrendTurnLevel = list.back().IsPeak ? e - t : e + t;
    }
  }
}

// Each point's extreme moves to the strictly higher high (peak) or lower
// low (trough) between its neighbours.
void RefineZigzag(const TIndicatorContext& C, TTrendDatas& L) {
  for (size_t k = 0; k < L.size(); ++k) {
    TTrendData& d = L[k];
    d.Idx2 = d.Idx;
    // Starts from the bar's own high or low, since Price can be a close; the strict test below
    // then keeps this bar on a tie.
    if (C.InData(d.Idx)) d.Price2 = d.IsPeak ? C.Bar(d.Idx).Hi : C.Bar(d.Idx).Lo;
    // The window is cut by the unrefined Idx of both neighbours, so moving one point does not
    // shift the window of the next.
    const int from = k == 0 ? C.SIndex : L[k - 1].Idx + 1;
    const int to = k + 1 < L.size() ? L[k + 1].Idx : C.LastIdx;
    for (int i = std::max(from, 0); i <= to; ++i) {
      if (!C.InDspRange(i) || !C.Priced(i)) continue;
      const TData& b = C.Bar(i);
      if (d.IsPeak ? b.Hi > d.Price2 : b.Lo < d.Price2) {
        d.Idx2 = i;
        d.Price2 = d.IsPeak ? b.Hi : b.Lo;
      }
    }
  }
}

// Closes beyond the running close extreme of each segment: -1 per new low
// after a peak, +1 per new high after a trough. A bar without a close is
// not a price and is passed over.
void CountSegmentRuns(TIndicatorContext& C, const TTrendDatas& L) {
  for (size_t k = 1; k < L.size(); ++k) {
    const TTrendData& d = L[k];
    int cnt = 0;
    Currency ext;
    for (int i = std::max(d.SegStart, 0); i <= std::min(d.SegEnd, C.High()); ++i) {
      TData& b = C.Bar(i);
      if (i == d.SegStart) {
        // The start bar sets the first count but is not written here: where a segment ends on it,
        // it keeps that segment's count. After a peak, closes of 100, 98, 99 and 97 give -2, -2
        // and -3 from the second bar on.
        cnt = d.IsPeak ? -1 : 1;
        ext = b.Ed;
        continue;
      }
      if (b.Ed <= Currency()) continue;
      if (d.IsPeak && b.Ed < ext) {
        --cnt;
        ext = b.Ed;
      } else if (!d.IsPeak && b.Ed > ext) {
        ++cnt;
        ext = b.Ed;
      }
      b.X().TrendNewCnt = cnt;
    }
  }
}

// The older extreme of the displayed range goes in front; every point
// then carries its segment.
void AddRangePoint(TIndicatorContext& C, const TTrendOut& Out) {
  TTrendDatas& L = Out.TrendDatas;
  const int hi = C.Stats.HiIdx, lo = C.Stats.LoIdx;
  if (hi < 0 || lo < 0 || hi == lo) return;
  const size_t n = L.size();
  // Segments are set before the insertion, while k + 1 is still the next zigzag point; the last
  // one runs to LastIdx.
  for (size_t k = 0; k < n; ++k) {
    L[k].SegStart = L[k].Idx;
    L[k].SegEnd = k + 1 < n ? L[k + 1].Idx : C.LastIdx;
  }
  TTrendData first;
  if (hi >= lo) {
    first.Idx = lo;
    first.Price = C.Bar(lo).Lo;
    first.IsPeak = false;
    first.SegEnd = hi;
  } else {
    first.Idx = hi;
    first.Price = C.Bar(hi).Hi;
    first.IsPeak = true;
    first.SegEnd = lo;
  }
  first.Idx2 = first.Idx;
  first.Price2 = first.Price;
  first.SegStart = first.Idx;
  L.insert(L.begin(), first);
  if (C.P().TreDpC) CountSegmentRuns(C, L);
  // A first bar that is both trough and peak leaves a trough with a segment of no length; it is
  // dropped now that the range point opens the list.
  if (L.size() > 1 && L[1].SegEnd <= L[1].SegStart) L.erase(L.begin() + 1);
  // Goes from newest to oldest, without the last point and the range point. The first hit of a
  // side stays, which relies on both results being below 1 beforehand.
  for (int k = int(L.size()) - 2; k >= 1; --k) {
    if (L[size_t(k)].IsPeak) {
      if (Out.TrendLastPeak < 1) Out.TrendLastPeak = L[size_t(k)].Idx2;
    } else if (Out.TrendLastTrough < 1) {
      Out.TrendLastTrough = L[size_t(k)].Idx2;
    }
  }
}

// ---- pattern fitting

struct TRankEntry {
  // Code 0 marks an empty slot; PatternAt never offers it.
  int Code = 0;
  Currency High = Currency(TrackHighStart);
  Currency Low = Currency(TrackLowStart);
};
using TRankList = std::array<TRankEntry, 3>;

// Offers a code with its value to the ranked list of a side; true when it
// entered.
bool Offer(TRankList& AList, bool APeak, int ACode, Currency AValue) {
  auto value = [APeak](const TRankEntry& e) { return APeak ? e.High : e.Low; };
  auto beats = [APeak](Currency a, Currency b) { return APeak ? a > b : a < b; };
  int pos = -1;
  for (int k = 0; k < 3; ++k)
    if (beats(AValue, value(AList[size_t(k)]))) {
      pos = k;
      break;
    }
  // A code is listed once, with its best value. Taking the old entry out leaves pos valid, because
  // a beaten entry is never ahead of pos: with codes 5, 7, 9 at highs 520, 510, 500, offering 9 at
  // 515 gives 5, 9, 7.
  for (int k = 0; k < 3; ++k) {
    if (AList[size_t(k)].Code != ACode) continue;
    if (!beats(AValue, value(AList[size_t(k)]))) return false;
    for (int j = k; j < 2; ++j) AList[size_t(j)] = AList[size_t(j + 1)];
    AList[2] = TRankEntry{};
    break;
  }
  if (pos < 0) return false;
  for (int j = 2; j > pos; --j) AList[size_t(j)] = AList[size_t(j - 1)];
  TRankEntry& e = AList[size_t(pos)];
  e = TRankEntry{};
  e.Code = ACode;
  (APeak ? e.High : e.Low) = AValue;
  return true;
}

// The candle shape (Bars 1), two-bar (2) or three-bar (3) pattern of a bar
// with its high or low over those bars; false when a bar is unpriced or
// the code never enters.
bool PatternAt(const TIndicatorContext& C, int ABars, int AIdx, bool APeak, int& ACode, Currency& AValue) {
  Currency o, h, l, e;
  int shape = 0;
  Currency hi = Currency(TrackHighStart), lo = Currency(TrackLowStart);
  for (int k = 0; k < ABars; ++k) {
    if (!GetBarPrices(C, AIdx - k, o, h, l, e, shape)) return false;
    hi = std::max(hi, h);
    lo = std::min(lo, l);
  }
  const TData& b = C.Bar(AIdx);
  const TDataIdx& bX = b.X();
  ACode = ABars == 1 ? bX.CanShape : ABars == 2 ? bX.CanPat2 : bX.CanPat3;
  if (ACode == 0) return false;
  if (ABars == 1 && (ACode == 11 || ACode == 16)) return false;
  AValue = APeak ? hi : lo;
  return true;
}

}  // namespace

void BuildZigzag(TIndicatorContext& C, const TTrendOut& Out) {
  const int largest = LargestMultiple(C);
  // Each walk starts the list afresh, so the first short enough result wins, and the one at the
  // largest multiple stands even when it is too long. With Trend1 at 5 the limit is 8 points,
  // before the range point goes in.
  for (int m = 3; m <= largest; ++m) {
    WalkZigzag(C, m, Out);
    if (int(Out.TrendDatas.size()) <= C.P().Trend1 + 3) break;
  }
  if (Out.TrendDatas.empty()) return;
  RefineZigzag(C, Out.TrendDatas);
  AddRangePoint(C, Out);
}

void FitTurnPatterns(TIndicatorContext& C, const TTrendDatas& AList) {
  TSimThRec& th = *C.SimThs;
  // [size - 1][side]: side 0 the troughs (buy), 1 the peaks (sell).
  int* const targets[3][2][3] = {
      {{&th.SimAsA1k, &th.SimAsA2k, &th.SimAsA3k}, {&th.SimAsA1u, &th.SimAsA2u, &th.SimAsA3u}},
      {{&th.SimAsB1k, &th.SimAsB2k, &th.SimAsB3k}, {&th.SimAsB1u, &th.SimAsB2u, &th.SimAsB3u}},
      {{&th.SimAsC1k, &th.SimAsC2k, &th.SimAsC3k}, {&th.SimAsC1u, &th.SimAsC2u, &th.SimAsC3u}},
  };
  // The slots are emptied first because put below fills only those at 0.
  for (auto& size : targets)
    for (auto& side : size)
      for (int* s : side) *s = 0;
  TRankList lists[3][2];
  bool entered[3][2] = {};
  auto offer = [&](int ASize, int AIdx, bool APeak) {
    int code = 0;
    Currency v;
    if (!PatternAt(C, ASize + 1, AIdx, APeak, code, v)) return false;
    if (!Offer(lists[ASize][APeak ? 1 : 0], APeak, code, v)) return false;
    entered[ASize][APeak ? 1 : 0] = true;
    return true;
  };
  for (size_t k = 1; k < AList.size(); ++k)
    for (int s = 0; s < 3; ++s) offer(s, AList[k].Idx2, AList[k].IsPeak);
  // Fallback for a size and side that got no code at the turns themselves: the bar before, then
  // the bar after. The first code to enter sets the flag and ends the search for that pair.
  for (size_t k = 1; k < AList.size(); ++k)
    for (int s = 0; s < 3; ++s) {
      const bool peak = AList[k].IsPeak;
      if (entered[s][peak ? 1 : 0]) continue;
      if (!offer(s, AList[k].Idx2 - 1, peak)) offer(s, AList[k].Idx2 + 1, peak);
    }
  const TShapeFrequency& freq = C.Pass.State<TShapeFrequency>();
  auto count = [&freq](int ACode) { return ACode >= 0 && ACode < 27 ? freq.Counts[size_t(ACode)] : 0; };
  auto put = [](int* const(&ASlots)[3], int ACode) {
    for (int* s : ASlots)
      if (*s == 0) {
        *s = ACode;
        return;
      }
  };
  for (int side = 0; side < 2; ++side) {
    int sum = 0;
    bool firstDone = false;
    // The best candle shape is taken whatever its count, a further one only while the sum stays
    // within Limit. With Limit 20 and counts of 15, 4 and 3, the first two go in (19) and the
    // third ends the list (22).
    for (const TRankEntry& e : lists[0][side]) {
      if (e.Code < 1) break;
      if (firstDone && sum > 0 && sum + count(e.Code) > freq.Limit) break;
      put(targets[0][side], e.Code);
      sum += count(e.Code);
      firstDone = true;
    }
    // Two- and three-bar codes are placed without the frequency limit.
    for (int s = 1; s < 3; ++s)
      for (const TRankEntry& e : lists[s][side])
        if (e.Code >= 1) put(targets[s][side], e.Code);
  }
}

void BuildBreakOuts(const TIndicatorContext& C, TTrendDatas& AList) {
  const TChartParam& p = C.P();
  // Starting at the longer window, and at bar 1 or later, keeps bars[i - 1] and the whole window
  // inside the data.
  const int w = std::max({p.TrExKs, p.TrExUs, 1});
  bool rising = true, started = false;
  // The bars, the last bar and the two windows read once: the list's
  // appends would otherwise have them read again at every bar.
  const TData* const bars = C.Datas ? C.Datas->data() : nullptr;
  const int last = std::min(C.LastIdx, C.High()), up = p.TrExUs, down = p.TrExKs;
  for (int i = w; i <= last; ++i) {
    const TData& b = bars[i];
    if (b.Ed <= Currency()) continue;
    if (!started) {
      started = true;
      rising = bars[i - 1].Ed <= b.Ed;
      Append(AList, i, b.Ed, !rising);
    }
    // The previous close is the starting level, and the only one when the window is 0 bars. In a
    // rise with lows of 100, 98 and 101 in the window, only a close below 98 breaks; the point
    // then sits on the breaking bar, not on the earlier top.
    Currency ll = bars[i - 1].Ed, hh = ll;
    int chan = i - 1;
    // The priced bars of the window of the current direction (never longer
    // than w), newest first: the lows of a rise, the highs of a fall.
    const int from = std::max(i - (rising ? up : down), 0);
    for (int j = i - 1; j >= from; --j) {
      const TData& q = bars[j];
      if (q.Ed <= Currency()) continue;
      if (rising)
        ll = std::min(ll, q.Lo);
      else
        hh = std::max(hh, q.Hi);
      chan = j;
    }
    if (rising && b.Ed < ll) {
      rising = false;
      Append(AList, i, b.Hi, true);
      AList.back().Dir = -1;
      AList.back().Idx2 = chan;
      AList.back().Price2 = ll;
    } else if (!rising && b.Ed > hh) {
      rising = true;
      Append(AList, i, b.Lo, false);
      AList.back().Dir = 1;
      AList.back().Idx2 = chan;
      AList.back().Price2 = hh;
    }
    // Without a new point on the last bar an end point is added with Dir 0; it carries the channel
    // level that held there.
    if (i == C.LastIdx && AList.back().Idx != i) {
      Append(AList, i, rising ? b.Lo : b.Hi, !rising);
      AList.back().Idx2 = chan;
      AList.back().Price2 = rising ? ll : hh;
    }
  }
}

void TrendPointsPhase(TIndicatorContext& C, const TTrendOut& Out) {
  Out.TrendDatas.clear();
  Out.TrExDatas.clear();
  // These stay -1 when the displayed range has no two distinct extreme bars, as AddRangePoint then
  // returns early.
  Out.TrendLastPeak = -1;
  Out.TrendLastTrough = -1;
  BuildZigzag(C, Out);
  if (C.P().Fitting && !Out.TrendDatas.empty()) FitTurnPatterns(C, Out.TrendDatas);
  BuildBreakOuts(C, Out.TrExDatas);
}

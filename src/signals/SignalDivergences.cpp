/*
 * Finds places where the closes and an indicator item move apart, and turns them into zones,
 * season stretches and buy and sell flags on the bars. ZoneSteps drives the passes in a fixed
 * order over one item list: ranges first, since zone strength divides by them, then divergences
 * between trend points, then excursions around the item's centre, and last the merging of the
 * seasons those excursions left. The passes append to the chart's zone and season lists, so these
 * keep what they held before.
 */
#include "signals/SignalDivergences.h"

#include <algorithm>

#include "components/numbers/MoneyMath.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "indicators/oscillators/OscillatorMath.h"
#include "signals/SignalZones.h"

namespace {

// Start value for the extreme searches: the maximum starts at its negative and the minimum at its
// positive, so the first value read replaces both.
constexpr int RangeMaxStart = 2147483647;

// The numbers are stored as digits from '0' to '4' in the chart's season codes, so the order and
// range must hold.
enum TSeasonNo : int { ssSpring = 0, ssSummer = 1, ssAutumn = 2, ssWinter = 3, ssNone = 4 };

bool IsCode(char ACode) { return ACode == 'K' || ACode == 'U'; }

TChartA::TItemRange& RangeOf(TChartA& C, TChtItem AItem) {
  return C.ItemRanges[size_t(AItem - TChartA::ZoneItemFirst)];
}

int LastBar(const TChartA& C) { return std::min(C.EIndex, int(C.Datas.size()) - 1); }

bool IsBar(const TChartA& C, int I) { return I >= 0 && I < int(C.Datas.size()); }

void AddZone(TChartA& C, std::vector<TChartA::TZoneRec>& AList, TChtItem AItem, int A, int B, Currency VA, Currency VB,
             char ACode) {
  // A pair without a divergence is listed too, with code '-' and strength 0.
  AList.push_back({AItem, A, B, VA, VB, ACode, ZoneStrengthOf(C, AItem, A, B, VA, VB, ACode)});
}

void AddSeason(TChartA& C, TChtItem AItem, int AFirst, int ALast, int ASeason) {
  C.KindSeasons.push_back({AFirst, ALast, ASeason, int(AItem)});
}

// One excursion of AItem with its extreme at E, from S to F: the extreme
// goes to the excursion list, its bars to the item's seasons. An extreme
// on the last priced bar has not turned yet: the whole excursion is summer
// (winter below the centre).
void RecordExcursion(TChartA& C, TChtItem AItem, int E, int S, int F, Currency AValue, bool AAbove) {
  C.DvrExcursions.push_back({E, AValue, AAbove});
  if (E == C.LastIdx) {
    AddSeason(C, AItem, S, E, AAbove ? ssSummer : ssWinter);
    return;
  }
  // With S = 10, E = 14 and F = 20 above the centre, bars 10 to 13 are summer and 14 to 20 autumn.
  // An extreme on the first bar leaves no summer part.
  if (S < E) AddSeason(C, AItem, S, E - 1, AAbove ? ssSummer : ssWinter);
  AddSeason(C, AItem, E, F, AAbove ? ssAutumn : ssSpring);
}

// The excursions and seasons of one item over the displayed priced bars.
void ScanExcursions(TChartA& C, TChtItem AItem, Currency ACentre) {
  // One excursion is open at a time: start is its first bar, ext the bar of its extreme so far,
  // and max or min the extreme's value, depending on the side.
  bool started = false, above = false, pending = false;
  Currency max(-RangeMaxStart), min(RangeMaxStart);
  int ext = 0, start = 0;
  for (int r = std::max(C.SIndex, 0); r <= C.LastIdx; ++r) {
    if (C.Datas[size_t(r)].Ed <= Currency()) continue;
    const Currency v = C.GetItemValue(AItem, r, 0);
    if (!started) {
      started = pending = true;
      above = v >= ACentre;
      (above ? max : min) = v;
      ext = start = r;
    } else if (above) {
      // A value equal to the centre already ends the excursion. The old one closes on the bar
      // before, and this bar opens the next as its first extreme.
      if (v <= ACentre) {
        RecordExcursion(C, AItem, ext, start, std::max(start, r - 1), max, true);
        above = false;
        min = v;
        ext = start = r;
        pending = true;
      } else if (v > max) {
        // The strict comparison keeps the earliest bar when the same extreme is reached again.
        max = v;
        ext = r;
        pending = true;
      }
    } else {
      if (v >= ACentre) {
        RecordExcursion(C, AItem, ext, start, std::max(start, r - 1), min, false);
        above = true;
        max = v;
        ext = start = r;
        pending = true;
      } else if (v < min) {
        min = v;
        ext = r;
        pending = true;
      }
    }
    if (r == C.LastIdx && pending) {
      // The excursion still open at the last priced bar is recorded as well, otherwise its seasons
      // and extreme would be lost.
      RecordExcursion(C, AItem, ext, start, r, above ? max : min, above);
      pending = false;
    }
  }
}

// Second tops and bottoms: every excursion against the one two before it
// (the same side of the centre).
void SecondTops(TChartA& C, TChtItem AItem) {
  const auto& ex = C.DvrExcursions;
  // Sides alternate from one excursion to the next, so the nearest partner on the same side is two
  // back and three excursions are the minimum.
  if (ex.size() < 3) return;
  char& latest = C.DvrCode2[size_t(C.IniMode)];
  for (size_t k = 2; k < ex.size(); ++k) {
    const TChartA::TExcursion& a = ex[k - 2];
    const TChartA::TExcursion& c = ex[k];
    const Currency closeA = C.Datas[size_t(a.Bar)].Ed, closeC = C.Datas[size_t(c.Bar)].Ed;
    char code = '-';
    // Item bottoms of 20 then 25 with closes of 100 then 95 give 'K'; tops of 80 then 75 with
    // closes of 100 then 105 give 'U'.
    if (!c.Above && c.Value > a.Value && closeC < closeA) code = 'K';
    if (c.Above && c.Value < a.Value && closeC > closeA) code = 'U';
    AddZone(C, C.Dvr2Zones, AItem, a.Bar, c.Bar, a.Value, c.Value, code);
    if (!IsCode(code)) continue;
    C.Datas[size_t(c.Bar)].S().SimFlags[code == 'K' ? smDv2k : smDv2u] = true;
    // The chart set's code takes a divergence that reaches the last priced bar, and the first one
    // found stays.
    if (c.Bar >= C.LastIdx && !IsCode(latest)) latest = code;
  }
}

}  // namespace

Currency ZoneStrengthOf(const TChartA& C, TChtItem AItem, int AFirst, int ASecond, Currency AValue1, Currency AValue2,
                        char ACode) {
  if (!IsCode(ACode)) return Currency();
  const Currency hundred(100);
  // Both moves are taken as percentages of their range, so price and item weigh alike: a close up
  // 10 in a range of 50 gives 20, an item down 5 in a range of 20 gives 25, and the sum 45 is
  // annualized over the bar distance. The item's range must have been filled by ItemRangeStep.
  const Currency priceRate =
      DivCurrDef(C.Datas[size_t(ASecond)].Ed - C.Datas[size_t(AFirst)].Ed, C.EdMax - C.EdMin, Currency());
  const TChartA::TItemRange& range = C.ItemRanges[size_t(AItem - TChartA::ZoneItemFirst)];
  const Currency itemRate = DivCurrDef(AValue2 - AValue1, range.Max - range.Min, Currency());
  const Currency sum = AbsCurr(priceRate * hundred) + AbsCurr(itemRate * hundred);
  return ZoneStrength(C.Style, C.AnnualizeValue(ASecond - AFirst, sum));
}

void ZoneItems(const TChartA& C, std::vector<TChtItem>& AItems) {
  // The list runs from the last item down to the first. This order decides which item's divergence
  // reaches the latest code first.
  AItems.clear();
  for (int i = TChartA::ZoneItemLast; i >= TChartA::ZoneItemFirst; --i)
    if (C.IsItemValued(TChtItem(i))) AItems.push_back(TChtItem(i));
}

namespace {

// The item list of the last call with the inputs it was built from. Anything else that comes to
// decide whether an item is valued must join these keys, or a stale list is returned.
struct TZoneItemsKept {
  bool Known = false;
  TChtItems Shown;
  bool DekiSk = false;
  std::vector<TChtItem> Items;
};
// One copy per thread, so threads working on different charts need no lock.
thread_local TZoneItemsKept ZoneItemsKept;

}  // namespace

void KeptZoneItems(const TChartA& C, std::vector<TChtItem>& AItems) {
  TZoneItemsKept& kept = ZoneItemsKept;
  const TChtItems& shown = C.GetItemSets().ChtIndexs;
  const bool dekiSk = C.GetParam().DekiSk;
  if (!kept.Known || !(kept.Shown == shown) || kept.DekiSk != dekiSk) {
    ZoneItems(C, kept.Items);
    kept.Shown = shown;
    kept.DekiSk = dekiSk;
    kept.Known = true;
  }
  AItems = kept.Items;
}

void ItemRangeStep(TChartA& C, const std::vector<TChtItem>& AItems) {
  const int last = LastBar(C);
  for (TChtItem item : AItems) {
    // If no displayed bar has a price, Max stays below Min and the two starts cancel to a Mid of
    // 0.
    Currency max(-RangeMaxStart), min(RangeMaxStart);
    for (int i = std::max(C.SIndex, 0); i <= last; ++i) {
      if (C.Datas[size_t(i)].Ed <= Currency()) continue;
      const Currency v = C.GetItemValue(item, i, 0);
      max = std::max(max, v);
      min = std::min(min, v);
    }
    TChartA::TItemRange& r = RangeOf(C, item);
    r.Max = max;
    r.Min = min;
    r.Mid = DivCurrDef(max + min, Currency(2), Currency());
  }
}

void TrendDivergenceStep(TChartA& C, const std::vector<TChtItem>& AItems) {
  const TTrendDatas& points = C.TrendDatas;
  const bool ownBars = C.GetParam().DiverD != 0;
  char& latest = C.DvrCode1[size_t(C.IniMode)];
  // A search worker that simulates neither of these two flags can stop at the first code on the
  // last priced bar; the remaining zones and flags are then left out.
  const bool stopEarly = C.Search.Worker && !C.IsSim(smDv1k) && !C.IsSim(smDv1u);
  for (TChtItem item : AItems) {
    const Currency centre = C.GetItemCenter(item);
    for (size_t x = 1; x < points.size(); ++x) {
      const int a = ownBars ? points[x - 1].Idx : points[x - 1].Idx2;
      const int c = ownBars ? points[x].Idx : points[x].Idx2;
      // Points less than three bars apart are not compared: with a = 10, bar 12 is passed over and
      // bar 13 is taken.
      if (c < a + 3 || !IsBar(C, a) || !IsBar(C, c)) continue;
      Currency va, vc;
      if (!C.GetItemValues(item, a, 0, vc, va, c)) continue;
      const Currency closeA = C.Datas[size_t(a)].Ed, closeC = C.Datas[size_t(c)].Ed;
      char code = '-';
      // The item must also still be on its own side of the centre. At a bottom with centre 0,
      // closes of 100 then 95 and item values of -8 then -5 give 'K'; a second value of 2 would
      // not.
      if (!points[x].IsPeak && closeA > closeC && vc > va && vc <= centre) code = 'K';
      if (points[x].IsPeak && closeA < closeC && vc < va && vc >= centre) code = 'U';
      AddZone(C, C.Dvr1Zones, item, a, c, va, vc, code);
      if (!IsCode(code)) continue;
      C.Datas[size_t(c)].S().SimFlags[code == 'K' ? smDv1k : smDv1u] = true;
      if (c >= C.LastIdx && !IsCode(latest)) {
        latest = code;
        if (stopEarly) return;
      }
    }
  }
}

void ExcursionStep(TChartA& C, const std::vector<TChtItem>& AItems) {
  for (TChtItem item : AItems) {
    // The excursion list is scratch space for one item; left uncleared, SecondTops would pair
    // extremes of different items. Finishing one item before the next also keeps its seasons
    // together, which MergedSeasonStep relies on.
    C.DvrExcursions.clear();
    ScanExcursions(C, item, C.GetItemCenter(item));
    SecondTops(C, item);
    C.Dvr3Items.push_back(item);
  }
  C.DvrExcursions.clear();
}

void MergedSeasonStep(TChartA& C) {
  if (C.KindSeasons.empty() || C.Dvr3Items.empty()) return;
  const TChartParam& p = C.GetParam();
  const int items = int(C.Dvr3Items.size());
  // Each item's seasons lie together in bar order: one cursor per item.
  struct TCursor {
    size_t Next = 0, End = 0;
  };
  std::vector<TCursor> cursors;
  cursors.reserve(size_t(items));
  for (TChtItem item : C.Dvr3Items) {
    TCursor cur;
    // An item without seasons gets an empty cursor, yet still counts in items, so the mode that
    // asks for all items cannot be met.
    const auto first = std::find_if(C.KindSeasons.begin(), C.KindSeasons.end(),
                                    [&](const TChartA::TSeasonZone& z) { return z.Kind == int(item); });
    cur.Next = cur.End = size_t(first - C.KindSeasons.begin());
    while (cur.End < C.KindSeasons.size() && C.KindSeasons[cur.End].Kind == int(item)) ++cur.End;
    cursors.push_back(cur);
  }
  // The seasons that hold a bar change only where one starts or one that
  // holds it ends: the bars between share the counts, the common season
  // and the flags they give, found once for the stretch.
  const int last = C.LastIdx;
  // No season has the number -1, so the first stretch opens an entry in Seasons.
  int prev = -1, m = 0, n = 0;
  for (int w = std::max(C.SIndex, 0); w <= last;) {
    int k = 0, u = 0, common = -1;
    // The first bar after w whose seasons may differ.
    int change = last + 1;
    // If one item's season covers bars 8 to 14 and another's starts at 12, then at w = 10 the
    // change is at 12 and the stretch is 10 to 11. Cursors move forward only, as w does.
    for (TCursor& cur : cursors) {
      while (cur.Next < cur.End && C.KindSeasons[cur.Next].Last < w) ++cur.Next;
      for (size_t j = cur.Next; j < cur.End; ++j) {
        const TChartA::TSeasonZone& z = C.KindSeasons[j];
        if (z.First > w) {
          change = std::min(change, z.First);
          break;
        }
        if (z.Last < w) continue;
        change = std::min(change, z.Last + 1);
        if (z.Season == p.Dvr3K) ++k;
        if (z.Season == p.Dvr3U) ++u;
        if (common < 0)
          common = z.Season;
        else if (common != z.Season)
          common = ssNone;
      }
    }
    const int end = change - 1;  // the stretch w..end
    if (common < 0) common = ssNone;
    if (common != prev) {
      C.Seasons.push_back({w, w, common, int(chiNone)});
      m = common == p.Dvr3K ? 1 : 0;
      n = common == p.Dvr3U ? 1 : 0;
    }
    // A stretch without a common season keeps its entry at the single bar where it began.
    if (common != ssNone) C.Seasons.back().Last = end;
    prev = common;
    // The flags the stretch gives, on the bars Dvr3Sf after its own.
    const int firstTarget = std::max(w + p.Dvr3Sf, 0);
    // A stretch of 10 to 11 with Dvr3Sf = 2 flags bars 12 to 13; targets outside the bars are cut
    // off.
    const int lastTarget = std::min(end + p.Dvr3Sf, int(C.Datas.size()) - 1);
    auto flagBars = [&](auto ASet) {
      for (int t = firstTarget; t <= lastTarget; ++t) ASet(C.Datas[size_t(t)].S().SimFlags);
    };
    // Of three items with k = 2 and u = 1, mode 0 sets both flags and mode 1 neither; mode 2 goes
    // by the common season. Unlike the other passes, this one also writes false over a flag
    // already set.
    switch (p.SimAndOr) {
      case 0:
        flagBars([k, u](TSimFlags& f) {
          f[smDv3k] = k > 0;
          f[smDv3u] = u > 0;
        });
        break;
      case 1:
        flagBars([k, u, items](TSimFlags& f) {
          f[smDv3k] = k == items;
          f[smDv3u] = u == items;
        });
        break;
      case 2:
        flagBars([m, n](TSimFlags& f) {
          f[smDv3k] = f[smDv3Ik] = m > 0;
          f[smDv3u] = f[smDv3Iu] = n > 0;
        });
        break;
      default:
        break;
    }
    if (C.CalcOnly && end == last) {
      // This takes the newest season of the last item that has any, while the code below follows
      // the season GetSeasonAt reports.
      C.DvrSeason[size_t(C.IniMode)] = char('0' + C.KindSeasons.back().Season);
      QString name;
      TColor colour = 0;
      const char now = char('0' + C.GetSeasonAt(last, name, colour));
      // Gathers the season over several passes: '1' followed by '1' stays '1', '1' followed by '2'
      // becomes '*', and '*' then stays.
      char& atLast = C.DvrSeasonLast[size_t(C.IniMode)];
      if (atLast == '-')
        atLast = now;
      else if (atLast != now && atLast >= '0' && atLast <= '4')
        atLast = '*';
    }
    // The change lies at least one bar past w, so the loop always moves on.
    w = change;
  }
}

void ZoneSteps(TChartA& C) {
  // The steps index the per-set codes with IniMode unchecked, so a value outside the chart sets
  // must stop here.
  if (C.LastIdx < 0 || C.IniMode < 0 || C.IniMode >= ChartSetCount) return;
  if (!ZoneStepsRun(C.CalcOnly, C.IniMode, ScrAutoMode, C.OptRun, C.IsDvrSim())) return;
  std::vector<TChtItem> items;
  items.reserve(size_t(TChartA::ZoneItemLast - TChartA::ZoneItemFirst + 1));
  KeptZoneItems(C, items);
  ItemRangeStep(C, items);
  // Reading the centre levels must leave the shown items as they were.
  TChtItems shown;
  C.GetChtIndexs(shown);
  TrendDivergenceStep(C, items);
  ExcursionStep(C, items);
  TChtItems after;
  C.GetChtIndexs(after);
  if (!(after == shown)) C.SetChtIndexs(shown);
  MergedSeasonStep(C);
}

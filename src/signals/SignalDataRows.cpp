#include "signals/SignalDataRows.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "chart/ChartA.h"
#include "chart/paramsets/ItemCatalogueTables.h"
#include "signals/SignalRows.h"

namespace {

// The plain bar field of each item, as the chart's GetItemValue reads it
// (built from the same table in the same order, so a repeated item takes
// the same row).
TIdxField ItemFieldOf(TChtItem AItem) {
  static const std::array<TIdxField, ChtItemCount> table = [] {
    std::array<TIdxField, ChtItemCount> t{};
    for (const TItemFieldRow& r : ItemFieldRows()) t[r.Item] = r.Field;
    return t;
  }();
  return table[AItem];
}

}  // namespace

bool NeedMet(const TRowNeed& ANeed, const TChartParam& AParam, int AMaxPeriod, int W) {
  int n = 0;
  bool any = false;
  if (ANeed.MaxPeriod) {
    n = AMaxPeriod;
    any = true;
  } else {
    for (int TChartParam::*f : ANeed.Fields) {
      if (!f) continue;
      n = !any ? AParam.*f : (ANeed.Max ? std::max(n, AParam.*f) : n + AParam.*f);
      any = true;
    }
  }
  if (!any) return true;
  const int64_t lim = int64_t(n) * ANeed.Mul + ANeed.Add;
  return ANeed.OrEqual ? lim <= W : lim < W;
}

TDataRowPlan PlanDataRow(const TDataRow& R, const TChartParam& AParam, const TSimThRec& AThs, int AMaxPeriod) {
  TDataRowPlan plan;
  // NeedMet's limit as the first bar that meets it (no limit: every bar).
  const TRowNeed& need = R.Need;
  int n = 0;
  bool any = false;
  if (need.MaxPeriod) {
    n = AMaxPeriod;
    any = true;
  } else {
    for (int TChartParam::*f : need.Fields) {
      if (!f) continue;
      n = !any ? AParam.*f : (need.Max ? std::max(n, AParam.*f) : n + AParam.*f);
      any = true;
    }
  }
  if (any) {
    const int64_t lim = int64_t(n) * need.Mul + need.Add;
    plan.FirstW = need.OrEqual ? lim : lim + 1;
  } else {
    plan.FirstW = std::numeric_limits<int64_t>::min();
  }
  plan.Mode = R.Mode ? AParam.*R.Mode : 0;
  plan.K = R.Levels.K(AThs);
  plan.U = R.Levels.U(AThs);
  if (!R.Main) plan.ItemField = ItemFieldOf(R.Item);
  return plan;
}

void RunDataRow(TSignalBar& B, TSimItem ABuy, const TDataRow& R) {
  RunDataRow(B, ABuy, R, PlanDataRow(R, B.Param, B.Ths, R.Need.MaxPeriod ? B.Chart.GetMaxPeriod() : 0));
}

void RunDataRow(TSignalBar& B, TSimItem ABuy, const TDataRow& R, const TDataRowPlan& APlan) {
  if (B.W < APlan.FirstW) return;
  const int mode = APlan.Mode;
  const Currency k = APlan.K;
  const Currency u = APlan.U;
  switch (R.Form) {
    case TRowForm::SignalLine:
    case TRowForm::Cross: {
      const Currency m = B.CurX.*R.Main, s = B.CurX.*R.Sig;
      const Currency mp = B.PrevX.*R.Main, sp = B.PrevX.*R.Sig;
      if (R.AnyLineNonZero && m == Currency() && s == Currency()) return;
      B.Set(ABuy, R.Form == TRowForm::Cross ? CrossRule(mp, sp, m, s) : SignalLineRule(mode, m, s, mp, sp, k, u));
      return;
    }
    default:
      break;
  }
  // A value without an item of its own is read from its bar field; an
  // item's plain field straight from the bars W and W - 1 (Cur and Prev).
  Currency cur, prev;
  if (R.Main) {
    cur = B.CurX.*R.Main;
    prev = B.PrevX.*R.Main;
  } else if (APlan.ItemField) {
    cur = APlan.ItemField.Of(B.Cur);
    prev = APlan.ItemField.Of(B.Prev);
  } else {
    cur = B.Chart.GetItemValue(R.Item, B.W, 0);
    prev = B.Chart.GetItemValue(R.Item, B.W - 1, 0);
  }
  if (R.PositiveNowAndBefore && (cur <= Currency() || prev <= Currency())) return;
  switch (R.Form) {
    case TRowForm::Level:
      B.Set(ABuy, LevelRule(mode, cur, prev, k, u));
      return;
    case TRowForm::Direction:
      B.Set(ABuy, DirectionRule(cur, prev));
      return;
    case TRowForm::AtMost:
      B.Set(ABuy, {cur <= k, cur >= u});
      return;
    case TRowForm::AtLeast:
      B.Set(ABuy, {cur >= k, cur <= u});
      return;
    default:
      return;
  }
}

bool PlainDataRow(const TDataRow& R, const TDataRowPlan& APlan) {
  if (R.Form == TRowForm::SignalLine || R.Form == TRowForm::Cross) return R.Main && R.Sig;
  return R.Main || APlan.ItemField;
}

namespace {

// How many bars ahead a row's walk asks for the fields it reads: each lies
// at its own place in a bar's indicator block of several kilobytes, a
// stride the processor's own prefetch does not follow.
constexpr ptrdiff_t RowPrefetchAhead = 4;

// The walk of RunDataRowOnBars: ARead takes the row's values of a bar and
// the bar before it, ADecide the form's decision on them (false: no
// decision on this bar). AField: a field in the indicator block the walk
// asks for ahead (null: none).
template <class TRead, class TDecide>
[[gnu::always_inline]] inline void WalkRow(TDatas& ABars, const int* AFirst, const int* AEnd, TSimItem ABuy,
                                           const Currency TDataIdx::*AField, TRead ARead, TDecide ADecide) {
  TData* const bars = ABars.data();
  const TSimItem sell = GetPairSimItem(ABuy);
  for (const int* w = AFirst; w != AEnd; ++w) {
    if (AField && AEnd - w > RowPrefetchAhead)
      if (const TDataIdx* x = std::as_const(bars[size_t(w[RowPrefetchAhead])]).IdxBlock())
        __builtin_prefetch(&(x->*AField));
    TData& cur = bars[size_t(*w)];
    const TData& prev = bars[size_t(*w - 1)];
    TBuySell bs;
    if (!ADecide(ARead(cur, prev), bs)) continue;
    if (bs.Buy) cur.S().SimFlags[ABuy] = true;
    if (bs.Sell) cur.S().SimFlags[sell] = true;
  }
}

struct TLines {
  Currency M, S, MPrev, SPrev;
};
struct TValues {
  Currency Cur, Prev;
};

}  // namespace

void RunDataRowOnBars(TDatas& ABars, std::span<const int> AWs, TSimItem ABuy, const TDataRow& R,
                      const TDataRowPlan& APlan) {
  // The bars before the first that meets the bar-count condition set nothing.
  const int* const end = AWs.data() + AWs.size();
  const int* const first =
      std::lower_bound(AWs.data(), end, APlan.FirstW, [](int AW, int64_t AFirst) { return AW < AFirst; });
  const int mode = APlan.Mode;
  const Currency k = APlan.K, u = APlan.U;
  if (R.Form == TRowForm::SignalLine || R.Form == TRowForm::Cross) {
    Currency TDataIdx::*const main = R.Main;
    Currency TDataIdx::*const sig = R.Sig;
    const bool anyNonZero = R.AnyLineNonZero;
    auto read = [main, sig](TData& ACur, const TData& APrev) {
      const TDataIdx& x = ACur.X();
      const TDataIdx& px = APrev.X();
      return TLines{x.*main, x.*sig, px.*main, px.*sig};
    };
    if (R.Form == TRowForm::Cross)
      WalkRow(ABars, first, end, ABuy, main, read, [anyNonZero](const TLines& L, TBuySell& ABs) {
        if (anyNonZero && L.M == Currency() && L.S == Currency()) return false;
        ABs = CrossRule(L.MPrev, L.SPrev, L.M, L.S);
        return true;
      });
    else
      WalkRow(ABars, first, end, ABuy, main, read, [=](const TLines& L, TBuySell& ABs) {
        if (anyNonZero && L.M == Currency() && L.S == Currency()) return false;
        ABs = SignalLineRule(mode, L.M, L.S, L.MPrev, L.SPrev, k, u);
        return true;
      });
    return;
  }
  const bool positive = R.PositiveNowAndBefore;
  // The form's decision on a bar's value and the one before it.
  auto decide = [&](auto AForm) {
    return [=](const TValues& V, TBuySell& ABs) __attribute__((always_inline)) {
      if (positive && (V.Cur <= Currency() || V.Prev <= Currency())) return false;
      ABs = AForm(V.Cur, V.Prev);
      return true;
    };
  };
  auto walk = [&](auto AForm) {
    if (Currency TDataIdx::*const main = R.Main) {
      WalkRow(
          ABars, first, end, ABuy, main,
          [main](TData& ACur, const TData& APrev) {
            return TValues{ACur.X().*main, APrev.X().*main};
          },
          decide(AForm));
    } else {
      const TIdxField field = APlan.ItemField;
      WalkRow(
          ABars, first, end, ABuy, field.Idx,
          [field](TData& ACur, const TData& APrev) {
            return TValues{field.Of(ACur), field.Of(APrev)};
          },
          decide(AForm));
    }
  };
  switch (R.Form) {
    case TRowForm::Level:
      walk([=](Currency ACur, Currency APrev) { return LevelRule(mode, ACur, APrev, k, u); });
      return;
    case TRowForm::Direction:
      walk([](Currency ACur, Currency APrev) { return DirectionRule(ACur, APrev); });
      return;
    case TRowForm::AtMost:
      walk([=](Currency ACur, Currency) { return TBuySell{ACur <= k, ACur >= u}; });
      return;
    case TRowForm::AtLeast:
      walk([=](Currency ACur, Currency) { return TBuySell{ACur >= k, ACur <= u}; });
      return;
    default:
      return;
  }
}

#include "signals/SignalDataRows.h"

#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>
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

// The decisions of the forms, shared by the walk of all rows bar by bar and
// a plain row's walk of its own. The line forms (SignalLine, Cross) on a
// bar's main and signal lines and those of the bar before; false: no
// decision on this bar.
[[gnu::always_inline]] inline bool LineDecision(TRowForm AForm, bool AAnyLineNonZero, int AMode, Currency M, Currency S,
                                                Currency MPrev, Currency SPrev, Currency K, Currency U, TBuySell& ABs) {
  if (AAnyLineNonZero && M == Currency() && S == Currency()) return false;
  ABs = AForm == TRowForm::Cross ? CrossRule(MPrev, SPrev, M, S) : SignalLineRule(AMode, M, S, MPrev, SPrev, K, U);
  return true;
}

// A value form (Level, Direction, AtMost, AtLeast) on a bar's value and the
// one before it.
template <TRowForm Form>
[[gnu::always_inline]] inline TBuySell ValueRule(int AMode, Currency ACur, Currency APrev, Currency K, Currency U) {
  if constexpr (Form == TRowForm::Level)
    return LevelRule(AMode, ACur, APrev, K, U);
  else if constexpr (Form == TRowForm::Direction)
    return DirectionRule(ACur, APrev);
  else if constexpr (Form == TRowForm::AtMost)
    return {ACur <= K, ACur >= U};
  else
    return {ACur >= K, ACur <= U};
}

// Calls AFn(std::integral_constant<TRowForm, F>) for a value form F; nothing
// for a line form.
template <class TFn>
[[gnu::always_inline]] inline void WithValueForm(TRowForm AForm, TFn&& AFn) {
  switch (AForm) {
    case TRowForm::Level:
      AFn(std::integral_constant<TRowForm, TRowForm::Level>{});
      return;
    case TRowForm::Direction:
      AFn(std::integral_constant<TRowForm, TRowForm::Direction>{});
      return;
    case TRowForm::AtMost:
      AFn(std::integral_constant<TRowForm, TRowForm::AtMost>{});
      return;
    case TRowForm::AtLeast:
      AFn(std::integral_constant<TRowForm, TRowForm::AtLeast>{});
      return;
    default:
      return;
  }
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
      TBuySell bs;
      if (LineDecision(R.Form, R.AnyLineNonZero, mode, B.CurX.*R.Main, B.CurX.*R.Sig, B.PrevX.*R.Main, B.PrevX.*R.Sig,
                       k, u, bs))
        B.Set(ABuy, bs);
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
  WithValueForm(R.Form, [&](auto AForm) { B.Set(ABuy, ValueRule<decltype(AForm)::value>(mode, cur, prev, k, u)); });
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
  auto bar = [&](int AW) __attribute__((always_inline)) {
    TData& cur = bars[size_t(AW)];
    const TData& prev = bars[size_t(AW - 1)];
    TBuySell bs;
    if (!ADecide(ARead(cur, prev), bs)) return;
    if (bs.Buy) cur.S().SimFlags[ABuy] = true;
    if (bs.Sell) cur.S().SimFlags[sell] = true;
  };
  // The bars with one RowPrefetchAhead after them, then the last ones: no
  // test on every bar whether there is one.
  const int* w = AFirst;
  if (AField)
    for (const int* const ahead = AEnd - std::min(AEnd - AFirst, RowPrefetchAhead); w < ahead; ++w) {
      if (const TDataIdx* x = std::as_const(bars[size_t(w[RowPrefetchAhead])]).IdxBlock())
        __builtin_prefetch(&(x->*AField));
      bar(*w);
    }
  for (; w != AEnd; ++w) bar(*w);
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
    const auto lines = [&](auto AForm) {
      WalkRow(ABars, first, end, ABuy, main, read, [=](const TLines& L, TBuySell& ABs) {
        return LineDecision(AForm, anyNonZero, mode, L.M, L.S, L.MPrev, L.SPrev, k, u, ABs);
      });
    };
    // The form fixed for each walk.
    if (R.Form == TRowForm::Cross)
      lines(std::integral_constant<TRowForm, TRowForm::Cross>{});
    else
      lines(std::integral_constant<TRowForm, TRowForm::SignalLine>{});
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
    } else if (Currency TDataWhole::*const whole = APlan.ItemField.Whole) {
      // The item's field, in the bar record or its indicator block (what
      // TIdxField::Of picks), chosen once for the walk.
      WalkRow(
          ABars, first, end, ABuy, nullptr,
          [whole](TData& ACur, const TData& APrev) {
            return TValues{ACur.*whole, APrev.*whole};
          },
          decide(AForm));
    } else {
      Currency TDataIdx::*const idx = APlan.ItemField.Idx;
      WalkRow(
          ABars, first, end, ABuy, idx,
          [idx](TData& ACur, const TData& APrev) {
            return TValues{ACur.X().*idx, APrev.X().*idx};
          },
          decide(AForm));
    }
  };
  WithValueForm(R.Form, [&](auto AForm) {
    constexpr TRowForm form = decltype(AForm)::value;
    if constexpr (form == TRowForm::Level) {
      // The level rule's mode fixed for each walk (any other mode decides
      // nothing, as the rule's own test of it gives).
      const auto level = [&](auto AMode) {
        walk([=](Currency ACur, Currency APrev) { return LevelRule(decltype(AMode)::value, ACur, APrev, k, u); });
      };
      switch (mode) {
        case 0:
          return level(std::integral_constant<int, 0>{});
        case 1:
          return level(std::integral_constant<int, 1>{});
        case 2:
          return level(std::integral_constant<int, 2>{});
        case 3:
          return level(std::integral_constant<int, 3>{});
        case 4:
          return level(std::integral_constant<int, 4>{});
        case 5:
          return level(std::integral_constant<int, 5>{});
        default:
          break;
      }
    }
    walk([=](Currency ACur, Currency APrev) { return ValueRule<form>(mode, ACur, APrev, k, u); });
  });
}

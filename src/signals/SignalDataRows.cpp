#include "signals/SignalDataRows.h"

#include <algorithm>
#include <array>
#include <limits>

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

// Weekly marks on a daily chart: the signals of the weekly parent chart
// copied onto the daily bars of the same weeks. One cache, used on the main
// thread only (shown charts), keeps the daily range and the weekly signal
// set last copied, so an unchanged chart does not recompute its parent.

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "components/numbers/Dates.h"

namespace {

struct TWeekMarkCache {
  TSimItems Sims;
  int SIndex = -1;
  int EIndex = -1;
};
TWeekMarkCache WeekMarkCache;

int IsoWeek(TDateTime d) { return DateToQDate(d).weekNumber(); }

}  // namespace

bool TChartA::SetWeekMarks() {
  if (!CanDraw(false)) return false;
  TChartA* parent = ChartParent;
  const bool asked = Style == chtDay && GetParam().SimWeek;
  const bool marksOn = asked && parent;
  auto parentShowsCode = [&] {
    return parent && parent->Code == Code && !parent->Datas.empty() && parent->EIndex >= 1;
  };

  if (marksOn && WeekMarkCache.SIndex == SIndex && WeekMarkCache.EIndex == EIndex && parentShowsCode()) {
    TSimItems now;
    parent->GetSimulations(now);
    if (now == WeekMarkCache.Sims) return true;
  }

  if (marksOn) {
    if (View_) View_->SetHourGlass(true);
    if (parent->Code != Code || !parent->CanDraw(false)) {
      parent->ShowKabuka(Code, true, true);
      // The parent is a shown chart: computed for this code, it draws again.
      parent->CalcOnly = false;
      parent->ShowKabuka(-1, -1, false);
    } else {
      parent->CalcOnly = true;
      parent->ShowKabuka(-1, -1, false);
      parent->CalcOnly = false;
    }
    if (View_) View_->SetHourGlass(false);
  }

  WeekMarkCache.Sims.Clear();
  // A bar without a signal part reads as no mark: only the parts made clear
  // theirs, so a chart without weekly marks makes no part for its bars.
  for (int d = std::max(SIndex, 0); d <= EIndex && d < int(Datas.size()); ++d) {
    if (TDataSim* sim = Datas[size_t(d)].SimBlock()) {
      sim->WeekBuyMark = 0;
      sim->WeekSellMark = 0;
    }
  }

  if (parent && parent->CanDraw(false)) {
    for (int w = std::max(parent->SIndex, 0); w <= parent->LastIdx && w < int(parent->Datas.size()); ++w) {
      const TData& wk = parent->Datas[size_t(w)];
      if (wk.Dt < SDate || (wk.S().SimSide != 1 && wk.S().SimSide != -1)) continue;
      for (int s = 0; s < SimItemCount; ++s) {
        if (!wk.S().SimFlags[size_t(s)] || !parent->IsSim(TSimItem(s), true)) continue;
        int d = -1;
        if (!DateToIndex(d, true, wk.Dt) || !InDspRange(d)) continue;
        TData& day = Datas[size_t(d)];
        if (wk.S().SimSide < 1)
          day.S().WeekSellMark = s;
        else
          day.S().WeekBuyMark = s;
        const int week = IsoWeek(wk.Dt);
        for (int j = d + 1; j <= d + 5; ++j) {
          if (!InDspRange(j) || IsoWeek(Datas[size_t(j)].Dt) != week) continue;
          Datas[size_t(j)].S().WeekBuyMark = day.S().WeekBuyMark;
          Datas[size_t(j)].S().WeekSellMark = day.S().WeekSellMark;
        }
      }
    }
  }

  const bool result = parentShowsCode();
  if (!result && asked) {
    // Only a chart that asked for weekly marks hears that they cannot come.
    if (View_)
      View_->ConfirmMessage(
          QStringLiteral("週足チャートを表示できません\r\n[週足▲▼]を切ります\r\n\r\n"
                         "週足に株価を表示して、再開してください"));
    GetParam().SimWeek = false;
  }
  if (result) {
    parent->GetSimulations(WeekMarkCache.Sims);
    WeekMarkCache.SIndex = SIndex;
    WeekMarkCache.EIndex = EIndex;
  }
  return result;
}

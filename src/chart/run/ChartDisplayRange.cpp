// The displayed range of a display run: the first and last bar from the
// wanted ones, the bar count and the right margin; the empty future bars
// after the last loaded bar and their dates; the small state tests a run
// asks (first computed bar, right margin, per-session computation).

#include <algorithm>
#include <cmath>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/market/Sessions.h"

namespace {

// Future bars never reach further than this beyond the last loaded bar.
constexpr int MaxFutureBars = 100;
// Candidates NextFutureTime tries before it gives up (four days of minutes).
constexpr int FutureTries = 5760;

int64_t MinuteStamp(TDateTime t) { return std::llround(t * 1440.0); }
TDateTime FromMinutes(int64_t m) { return double(m) / 1440.0; }

}  // namespace

int TChartA::GetCalcStart() const {
  if (!HasData()) return 0;
  return std::max(SIndex - CalcWarmUpBars, 0);
}

int TChartA::GetRightMargin() const {
  const TStyleIni& ini = StyleInis[Style];
  if (IsAnyItem({chiIchi, chiIchi2, chiShift, chiOld, chiOldK, chiJika})) return ini.IchiMargin;
  return ini.RMargin;
}

bool TChartA::IsCalcSess(bool AStarted) const {
  const TChartParam& p = GetParam();
  if (Style != chtFun || !p.bCalcSess || p.CalcSess <= 0) return false;
  return !AStarted || CalcSessDt > 0;
}

int TChartA::GetFunGap() const { return FunGapOverride_ >= 0 ? FunGapOverride_ : GetParam().FunGap; }

TDateTime TChartA::StepDate(int ACount, TDateTime ADate) const {
  const int dir = ACount < 0 ? -1 : 1;
  TDateTime d = std::floor(ADate);
  for (int n = 0; n < std::abs(ACount); ++n) {
    switch (Style) {
      case chtFun:
      case chtDay:
        do {
          d += dir;
        } while (DayOfWeek(d) == 1 || DayOfWeek(d) == 7);
        break;
      case chtWeek:
        d += 7 * dir;
        d -= (DayOfWeek(d) + 5) % 7;  // back to the Monday of that week
        break;
      case chtMon:
        d = IncMonth(d, dir);
        break;
      default:
        return ADate;
    }
  }
  return ACount == 0 ? ADate : d;
}

TDateTime TChartA::NextFutureTime(TDateTime T) const {
  const int64_t t = MinuteStamp(T);
  if (FunMinutes == -99) {
    // Half-day bars: the start of the next session after T.
    for (int64_t i = 1; i <= 3 * int64_t(FutureTries); ++i) {
      const TDateTime c = FromMinutes(t + i);
      if (GetSession(Code, c) == 0) continue;
      const TDateTime start = GetSessionStartAt(Code, c);
      if (MinuteStamp(start) > t) return FromMinutes(MinuteStamp(start));
    }
    return FromMinutes(t + 3 * int64_t(FutureTries));
  }
  const int step = std::max(FunMinutes, 1);
  for (int i = 1; i <= FutureTries; ++i) {
    const TDateTime c = FromMinutes(t + int64_t(i) * step);
    if (GetSession(Code, c) != 0) return c;
  }
  return FromMinutes(t + int64_t(FutureTries) * step);
}

void TChartA::AddFutureBars(int ACount) {
  if (!HasData()) return;
  for (int n = 0; n < ACount; ++n) {
    if (int(Datas.size()) - 1 > FCdsHigh + MaxFutureBars) {
      if (View_ && !CalcOnly) View_->Beep();
      return;
    }
    const TDateTime prev = Datas.back().Dt;
    TData bar;
    bar.Dt = Style == chtFun ? NextFutureTime(prev) : StepDate(1, prev);
    Datas.push_back(std::move(bar));
  }
}

void TChartA::DeriveRange(int& S, int& E, bool AReSpan) {
  const int R = GetRightMargin();
  auto high = [this] { return int(Datas.size()) - 1; };
  // 1. Nothing wanted: the newest bars with the right margin.
  if (S < 0 && E < 0) {
    const int n = R + FCdsHigh - high();
    if (n > 0) AddFutureBars(n);
    E = R + FCdsHigh;
    S = GetStartIndex(FCdsHigh);
    AReSpan = true;
  }
  // 2. Screening a past period shows exactly that period.
  const bool scrLim = Copy_ ? Copy_->ScrOldLim : ScrOldLim;
  const int scrS = Copy_ ? Copy_->ScrOldDayS : ScrOldDayS;
  const int scrE = Copy_ ? Copy_->ScrOldDayE : ScrOldDayE;
  if ((Style == chtDay || Style == chtWeek || Style == chtMon) && CalcOnly && scrLim && scrS >= 1 && scrE >= 1) {
    DateToIndex(SIndex, true, scrS);
    DateToIndex(EIndex, true, scrE);
  } else {
    // 3. The span of the bar count, or the span shown before.
    const int oldSpan = EIndex - SIndex;
    int span = oldSpan;
    const int cnt = std::min(GetCandleCnt(), FCdsHigh + 1);
    if (AReSpan || S < 0 || E < 0) span = R + cnt - 1;
    if (S >= 0 && E >= 0) {
      SIndex = S;
      EIndex = E;
    } else if (S >= 0) {
      SIndex = S;
      EIndex = S + span;
    } else if (E >= 0) {
      if (E != R + FCdsHigh) {
        if (R + FCdsHigh < E)
          E = R + FCdsHigh;
        else if (LastIdx < E && oldSpan >= 1 && oldSpan != span)
          E = E - oldSpan + span;
      }
      EIndex = E;
      SIndex = E - span;
    }
    if (SIndex < 0 && span >= 1) {
      SIndex = 0;
      EIndex = span;
    }
    if (FCdsHigh + span < EIndex) {
      EIndex = FCdsHigh + span;
      if (EIndex < SIndex) SIndex = EIndex - span;
    }
    if (SIndex + span < EIndex && E < 0) EIndex = SIndex + span;
    if (R + FCdsHigh < EIndex) {
      EIndex = R + FCdsHigh;
      SIndex = EIndex - span;
    }
    if (SIndex < 0) SIndex = 0;
    if (EIndex > high()) {
      const int n = EIndex - high();
      if (n > 0) AddFutureBars(n);
      EIndex = high();
    }
  }
  // 4. .. 7.
  if (high() < EIndex) EIndex = high();
  auto at = [&](int i) { return Datas[size_t(std::clamp(i, 0, high()))].Dt; };
  SDate = at(SIndex);
  EDate = at(EIndex);
  KeepEDate = EIndex >= FCdsHigh ? 0 : at(EIndex);
}

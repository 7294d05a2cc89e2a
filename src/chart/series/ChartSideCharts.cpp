// Whether the charts drawn left of the time series (point and figure, kagi,
// renko, new-price, parent and generation bars) are shown, whether an index
// is one of their records, and where the shown parent bar lies in pixels.
// A chart counts as built when its records exist; "with series" also asks
// for a point on its series.

#include <algorithm>

#include "chart/ChartA.h"
#include "chart/series/PixelRound.h"

namespace {

bool HasPoints(const TChartSeries* s) { return s && s->Count() > 0; }

template <class TList>
bool IsIdxOf(const TList& list, int i) {
  return !list.empty() && i >= 0 && i <= int(list.size()) - 1;
}

}  // namespace

bool TChartA::IsPFShown(bool ASeries) const {
  return IsItem(chiPF) && !PfDatas.empty() && (!ASeries || HasPoints(FPointSrPF[1]));
}

bool TChartA::IsPFCShown(bool AAxis) const { return IsItem(chiPFC) && (!AAxis || FAxisPFC); }

bool TChartA::IsPFIdx(int I) const { return IsIdxOf(PfDatas, I); }

bool TChartA::IsKagiShown(bool ASeries) const {
  return IsItem(chiKagi) && !Kagis.empty() && (!ASeries || HasPoints(FLineSrKagi));
}

bool TChartA::IsKagiCShown() const { return IsItem(chiKagiC) && !Kagis.empty(); }

bool TChartA::IsKagiIdx(int I) const { return IsIdxOf(Kagis, I); }

bool TChartA::IsRenkoShown(bool ASeries) const {
  return IsItem(chiRenko) && !Renkos.empty() && (!ASeries || HasPoints(FArrowRenko));
}

bool TChartA::IsRenkoIdx(int I) const { return IsIdxOf(Renkos, I); }

bool TChartA::IsSinNeShown(bool ASeries) const {
  return IsItem(chiSinNe) && !SinNes.empty() && (!ASeries || HasPoints(FArrowSinAs));
}

bool TChartA::IsSinNeIdx(int I) const { return IsIdxOf(SinNes, I); }

bool TChartA::IsPtCanShown(bool ASeries) const {
  return !PtCans.empty() && (IsItem(chiPtCan) || IsMySimShown(false)) && (!ASeries || HasPoints(FArrowPtCan));
}

void TChartA::SetPtCanLast() {
  if (PtCans.empty()) return;
  const int last = int(PtCans.size()) - 1;
  const int mark = GetParam().PtCan2;
  PtCanCursor = mark == 1 ? last : last + mark;
}

bool TChartA::IsPtCanIdx(int I) {
  if (IsPtCanShown(true) && (PtCanCursor < 0 || PtCanCursor > int(PtCans.size()) - 1)) SetPtCanLast();
  // Entry 0 stands for the bars before the oldest parent: never a parent.
  return !PtCans.empty() && I > 0 && I <= int(PtCans.size()) - 1;
}

bool TChartA::IsPtPvShown() const {
  return IsPtCanShown(false) && IsItem(chiPtPv) && FAxisPtPv && FAxisPtPv->Visible && FArrowPtCan && PtCans.size() > 1;
}

bool TChartA::IsPtKDkOn() const { return IsItem(chiPtKDk, true) && IsItem(chiPtCan) && GetParam().KaDk1 > 0; }

bool TChartA::IsKaDkOn() const { return IsItem(chiKaDk, true) && GetParam().KaDk1 > 0; }

bool TChartA::IsSedaiShown(bool ASeries) const {
  return IsItem(chiSedai) && Style == chtDay && !Sedais.empty() && (!ASeries || HasPoints(FArrowSedai));
}

bool TChartA::IsSedaiIdx(int I) const { return IsIdxOf(Sedais, I); }

bool TChartA::GetPtCanXRange(int I, int& ALeft, int& ARight) {
  ALeft = 0;
  ARight = 0;
  if (!IsPtCanShown(true) || !IsPtCanIdx(I) || I >= FArrowPtCan->Count()) return false;
  const int x = FArrowPtCan->CalcXPos(I);
  if (IsPtKDkOn()) {
    // The parent's volume column stands right of the parent bar.
    const int w = GetCandleWidth(FArrowPtCan);
    ALeft = x + w;
    ARight = ALeft + w;
  } else {
    const TChartAxis* axis = FArrowPtCan->GetHorizAxis();
    const int h = axis ? RoundDivEven(axis->IAxisSize(), 2 * int64_t(FArrowPtCan->Count())) : 0;
    ALeft = x - h;
    ARight = x + h;
  }
  return true;
}

int TChartA::GetPtCanX() {
  const int d = GetParam().PtCanD;
  if (!IsPtCanShown(true) || d < 1 || d > 7) return 0;
  // The earlier of the parents with the highest high and the lowest low.
  auto extremeX = [this]() {
    int i = -1;
    if (PtCanHiIdx >= 0 && PtCanLoIdx >= 0)
      i = std::min(PtCanHiIdx, PtCanLoIdx);
    else
      i = std::max(PtCanHiIdx, PtCanLoIdx);
    return i >= 0 && i < FArrowPtCan->Count() ? FArrowPtCan->CalcXPos(i) : 0;
  };
  if (GetParam().PtCan2 == 1 && !IsSeriesAtCursor(FArrowPtCan)) return extremeX();
  int l = 0, r = 0;
  if (GetPtCanXRange(PtCanCursor, l, r)) return (l + r) / 2;
  return extremeX();
}

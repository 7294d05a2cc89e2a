// The small geometric questions every painting, mouse and indicator routine
// asks the chart: dates a number of bars further, where a bar or a price
// lies in pixels, how wide a candle or a mark is, the chart rectangles, the
// range tests of bars and points, and which pane or series is under the
// mouse. Pixels are those of the chart base's last layout.

#include <algorithm>
#include <cmath>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/series/PixelRound.h"
#include "datastore/chartshared/BarMath.h"

namespace {

// Round(x) with halves to even.
int RoundHalfEven(double x) { return int(std::nearbyint(x)); }

// 100 x pixels / extent, kept to four decimals; 0 without an extent.
Currency PixToPct(int pixels, int extent) {
  if (extent == 0) return Currency();
  return Currency(100 * int64_t(pixels)) / Currency(int64_t(extent));
}

// The exclusive right and bottom edges of a rectangle of the chart base.
int RightOf(const QRect& r) { return r.left() + r.width(); }
int BottomOf(const QRect& r) { return r.top() + r.height(); }

}  // namespace

// ---- dates

TDateTime TChartA::ShiftDate(int ACount, TDateTime ADate) const {
  if (ACount == 0) return ADate;
  TDateTime d = ADate;
  const int steps = std::abs(ACount);
  for (int n = 0; n < steps; ++n) {
    int i = -1;
    const bool found = DateToIndex(i, true, d);
    if (ACount < 0) {
      if (!found) {
        d = StepDate(-1, d);
        continue;
      }
      if (i < 1) {
        // Nothing before the first bar: the request is refused.
        if (View_ && !CalcOnly) View_->Beep();
        break;
      }
      d = Datas[size_t(i - 1)].Dt;
    } else {
      if (found && i + 1 < int(Datas.size()))
        d = Datas[size_t(i + 1)].Dt;
      else
        d = StepDate(1, d);
    }
  }
  return d;
}

// ---- pixels and percentages

Currency TChartA::PixToPctH(int APixels) const { return PixToPct(APixels, ChartHeight()); }
Currency TChartA::PixToPctW(int APixels) const { return PixToPct(APixels, Width()); }
Currency TChartA::PixToPctCW(int APixels) const { return PixToPct(APixels, ChartWidth()); }

int TChartA::GetXPos(int APoint) const { return IsSeriesIdx(APoint) ? FArrowKabuka->CalcXPos(APoint) : 0; }

int TChartA::GetYPos(double AValue) const { return FArrowKabuka ? FArrowKabuka->CalcYPosValue(AValue) : 0; }

int TChartA::GetCandleWidth(const TChartSeries* ASeries) const {
  const TChartSeries* s = ASeries ? ASeries : FArrowKabuka;
  if (!s) return 0;
  const TChartAxis* axis = s->GetHorizAxis();
  const int n = s->Count();
  int w = (n > 0 && axis) ? RoundDivEven(axis->IAxisSize(), n) : 0;
  if (w < 3) return 3;
  if (w >= 8) return w - 2;
  return w;
}

int TChartA::GetCandleHalf(int AWidth, bool ARoundUp) const {
  const int w = AWidth == 0 ? GetCandleWidth(nullptr) : AWidth;
  return ARoundUp ? RoundHalfEven((w + 0.5) / 2) : RoundHalfEven((w - 0.5) / 2);
}

int TChartA::GetMarkWidth(int APoint) const {
  return MarkWidthRule(
      APoint, [this](int p) { return IsSeriesIdx(p); }, [this](int p) { return GetXPos(p); },
      [this] {
        const TChartAxis* axis = FArrowKabuka->GetHorizAxis();
        return axis ? RoundDivEven(axis->IAxisSize(), FArrowKabuka->Count()) : 0;
      });
}

void TChartA::GetBarXRange(int APoint, int& ALeft, int& ARight) const {
  const int x = GetXPos(APoint);
  ALeft = IsSeriesIdx(APoint - 1) ? RoundDivEven(int64_t(GetXPos(APoint - 1)) + x, 2) : x - GetCandleHalf(0, false);
  ARight = IsSeriesIdx(APoint + 1) ? RoundDivEven(int64_t(x) + GetXPos(APoint + 1), 2) : x + GetCandleHalf(0, false);
  ARight = ARight + 1;
}

int TChartA::GetLegendX(bool AWide) const {
  const int left = ChartRect().left() + 2;
  if (AWide && IsWide()) return std::max(left, LegendX);
  if (!IsWide()) return 4;
  return left;
}

// ---- rectangles and ranges

bool TChartA::InChartRect(int X, int Y) const {
  const QRect r = ChartRect();
  const int h = View_ ? View_->ChildStripHeight() : 0;
  return r.left() < X && X < RightOf(r) && r.top() + h < Y && Y < BottomOf(r);
}

int TChartA::GetPaneBottom(int APane) const {
  if (APane < 0 || APane >= int(PaneAxes.size()) || !PaneAxes[size_t(APane)]) return 0;
  if (APane == 0 && !MainSubAxes.empty() && MainSubAxes.back()) return MainSubAxes.back()->IEndPos();
  return PaneAxes[size_t(APane)]->IEndPos();
}

void TChartA::GetMainRect(QRect& R) const {
  const int left = BottomAxis()->IStartPos();
  const int right = BottomAxis()->IEndPos();
  const int top = LeftAxis()->IStartPos();
  const int bottom = GetPaneBottom(0);
  // Kept as left, top, right, bottom: the width is right - left.
  R = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int TChartA::GetMainWidth() const { return BottomAxis()->IEndPos() - BottomAxis()->IStartPos(); }

int TChartA::GetMainHeight() const { return GetPaneBottom(0) - LeftAxis()->IStartPos(); }

bool TChartA::InDataRange(int AIndex, bool APriced) const {
  if (!HasData() || AIndex < 0 || AIndex > int(Datas.size()) - 1) return false;
  return !APriced || AIndex <= LastIdx;
}

bool TChartA::IsSeriesIdx(int APoint) const {
  return HasData() && FArrowKabuka && APoint >= 0 && APoint <= FArrowKabuka->Count() - 1;
}

// ---- under the mouse

TChartAxis* TChartA::GetAxisAtCursor() const {
  QPoint p;
  if (MainSubAxes.empty() || !View_ || !View_->MouseClientPos(p)) return nullptr;
  const QRect r = ChartRect();
  if (!r.contains(p)) return nullptr;
  for (TChartAxis* a : MainSubAxes) {
    if (!a) continue;
    if (p.x() >= r.left() && p.x() < RightOf(r) && p.y() >= a->IStartPos() && p.y() < a->IEndPos()) return a;
  }
  return nullptr;
}

TChartSeries* TChartA::GetSeriesAtCursor() const {
  QPoint p;
  if (!View_ || !View_->MouseClientPos(p) || !ChartRect().contains(p)) return nullptr;
  for (int i = 0; i < SeriesCount(); ++i)
    if (PtInSeries(p, Series(i))) return Series(i);
  return nullptr;
}

bool TChartA::IsSeriesAtCursor(const TChartSeries* ASeries) const { return ASeries && ASeries == GetSeriesAtCursor(); }

bool TChartA::GetSeriesIdxAtX(const TChartSeries* ASeries, int& APoint, int X) const {
  APoint = -1;
  if (!ASeries) return false;
  int col = X;
  if (col == 0) {
    QPoint p;
    if (!View_ || !View_->MouseClientPos(p)) return false;
    col = p.x();
  }
  const bool price = ASeries == FArrowKabuka;
  if (!IsSeriesAtCursor(ASeries) && !(price && BottomAxis()->IStartPos() <= col && col <= BottomAxis()->IEndPos()))
    return false;
  const int n = ASeries->Count();
  for (int i = 0; i < n; ++i) {
    const int x = ASeries->CalcXPos(i);
    // The right boundary of a point: halfway to the next one, and for the
    // last point one and a half times its column.
    const Currency bound = i + 1 < n ? Currency(int64_t(x) + ASeries->CalcXPos(i + 1)) / Currency(2)
                                     : Currency(int64_t(x)) * Currency(1.5);
    if (bound >= Currency(col)) {
      APoint = price ? i + SIndex : i;
      return true;
    }
  }
  return false;
}

int TChartA::GetPFColCount() const {
  const TPointSeries* s = FPointSrPF[1];
  if (!s || s->Count() < 2) return 0;
  int cols = 0;
  int last = 0;
  for (int i = 0; i < s->Count() - 1; ++i) {
    const int x = s->CalcXPos(i);
    if (i == 0 || x != last) ++cols;
    last = x;
  }
  return cols;
}

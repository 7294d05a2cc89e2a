/*
 * Places and reshapes drawings by calculation, reading from the chart's bars and its price axis
 * and working through the chart's WorkLine. New prices and dates are worked out first, and
 * PutTrLine then stores the line: index -1 adds a drawing, the selected index replaces it. The
 * pentagon operations keep a copy of the work line and put it back when they fail, so a failed
 * attempt leaves only a beep. PentagonButtons and PentagonCopyStartX are plain calculations that
 * touch no chart.
 */
#include "chartwindow/drawingtools/PlacementAids.h"

#include <QPoint>
#include <climits>
#include <cmath>
#include <limits>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "components/numbers/MoneyMath.h"

namespace {

void AidBeep(TChartA& c) {
  if (TChartAView* v = c.View()) v->Beep();
}

bool Selected(const TChartA& c) { return c.TrLineIdx >= 0 && c.TrLineIdx < int(c.TrLines.size()); }

// The price at pixel row Y of the price pane, to three decimals as a line
// drawn with the mouse gets it.
bool PriceAtY(const TChartA& c, int Y, Currency& APrice) {
  // Without a price series or its vertical axis a pixel has no price, and the callers give up.
  if (!c.FArrowKabuka || !c.FArrowKabuka->GetVertAxis()) return false;
  APrice = Currency::FromFloat(Round_(c.FArrowKabuka->GetVertAxis()->CalcPosPoint(Y), 3));
  return true;
}

// StVal ends up as the lower price, which the pentagon code relies on when it sets a low or a
// high.
void InOrder(TTrLine& w) {
  if (w.EdVal < w.StVal) std::swap(w.StVal, w.EdVal);
}

}  // namespace

bool CanCopyLine(const TTrLine& AWork, bool AEndPriceEnabled) { return AWork.EdVal > Currency() && AEndPriceEnabled; }

bool CopyLineDown(TChartA& AChart) {
  TChartA& c = AChart;
  TTrLine& w = c.WorkLine;
  Currency st, ed;
  // Each price goes to its pixel row, down by the drop and back to a price. Both are ready before
  // the work line changes, so a failure halfway leaves it whole.
  if (!PriceAtY(c, c.GetYPos(w.StVal.ToDouble()) + LineCopyDrop, st) ||
      !PriceAtY(c, c.GetYPos(w.EdVal.ToDouble()) + LineCopyDrop, ed))
    return false;
  w.StVal = st;
  w.EdVal = ed;
  c.PutTrLine(-1);
  return true;
}

QString AutoPentagonFailedText() {
  return QStringLiteral("残念ですが、ペンタゴン位置の自動計算ができません") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("チャートへ直接描画してください");
}

bool AddAutoPentagonEither(TChartA& AChart, bool AUpright, bool& AUsedUpright) {
  // The selection is dropped before the attempts and is not restored when both orientations fail.
  AChart.SetSelLine(-1);
  AUsedUpright = AUpright;
  if (AChart.AddAutoPentagon(AUpright, false)) return true;
  if (AChart.AddAutoPentagon(!AUpright, false)) {
    AUsedUpright = !AUpright;
    return true;
  }
  return false;
}

bool AddOnSegment(TChartA& AChart, int ATab, int ADiv) {
  if (ATab == 5) return AChart.MakeTrLine(5, ADiv, false, 0, true);
  if (ATab == 6) return AChart.MakeTrLine(6, 0, false, 0, true);
  return false;
}

bool MoveToSegment(TChartA& AChart, int ATab, int ADiv, int ANo) {
  if (ANo < -HighLowPosLimit || ANo > HighLowPosLimit) return false;
  TChartA& c = AChart;
  // Nothing to move still counts as accepted; only a number outside the range is refused.
  if (!Selected(c) || (ATab != 5 && ATab != 6)) return true;
  if (c.MakeTrLine(ATab, ATab == 5 ? ADiv : 0, false, ANo, false)) c.PutTrLine(c.TrLineIdx);
  return true;
}

bool FitPentagonToBars(TChartA& AChart, bool AHigh) {
  TChartA& c = AChart;
  const TTrLine keep = c.WorkLine;
  TTrLine& w = c.WorkLine;
  // The high is written to EdVal and the low to StVal, so the two must be in order first.
  InOrder(w);
  int s = -1;
  bool taken = false;
  if (Selected(c) && c.DateToIndex(s, false, w.StDt)) {
    const double width = std::trunc(w.EdDt);
    // The width counts on from the start bar, both ends included: start 10 and width 5 cover bars
    // 10 to 15. A negative width or one that would overflow int gives -1.
    const int e = width >= 0 && width < double(INT_MAX - s) ? s + int(width) : -1;
    if (c.InDataRange(s) && c.InDataRange(e)) {
      if (AHigh) {
        Currency hi;
        for (int i = s; i <= e; ++i) hi = std::max(hi, c.Datas[size_t(i)].Hi);
        w.EdVal = hi;
      } else {
        // Starts from a huge price so that the first bar's low replaces it.
        Currency lo = Currency::FromRaw(std::numeric_limits<int>::max() * Currency::Scale);
        for (int i = s; i <= e; ++i) lo = std::min(lo, c.Datas[size_t(i)].Lo);
        w.StVal = lo;
      }
      taken = true;
    }
  }
  if (!taken) {
    w = keep;
    AidBeep(c);
    return false;
  }
  c.PutTrLine(c.TrLineIdx);
  return true;
}

TPentButtons PentagonButtons(bool ASelected, bool AUpright) {
  TPentButtons b;
  if (!ASelected) return b;
  b.RightUp = b.RightDown = b.LeftUp = b.LeftDown = b.FitLow = b.FitHigh = true;
  // An upright pentagon can be copied straight down and an inverted one straight up; CopyPentagon
  // refuses the other way too.
  b.Up = !AUpright;
  b.Down = AUpright;
  return b;
}

// With apex 200, shoulder 250 and base 230, h is 30 and the left shoulder 150. An upright original
// gives 220 for RightUp, 250 for RightDown, 120 for LeftUp and 90 for LeftDown; an inverted one
// swaps up and down.
int PentagonCopyStartX(TPentCopy ADir, bool AUpright, int AApex, int AShoulder, int ABase) {
  const int h = ABase - AApex;
  const int leftShoulder = 2 * AApex - AShoulder;
  switch (ADir) {
    case TPentCopy::RightUp: return AUpright ? AShoulder - h : AShoulder;
    case TPentCopy::RightDown: return AUpright ? AShoulder : AShoulder - h;
    case TPentCopy::LeftUp: return AUpright ? leftShoulder - h : leftShoulder - 2 * h;
    case TPentCopy::LeftDown: return AUpright ? leftShoulder - 2 * h : leftShoulder - h;
    default: return INT_MIN;
  }
}

bool CopyPentagon(TChartA& AChart, TPentCopy ADir) {
  TChartA& c = AChart;
  const TTrLine keep = c.WorkLine;
  const auto fail = [&c, &keep] {
    c.WorkLine = keep;
    AidBeep(c);
    return false;
  };
  int s = -1;
  if (!Selected(c) || keep.Style != 4 || !c.DateToIndex(s, false, keep.StDt)) return fail();
  if ((ADir == TPentCopy::Up && keep.Stand) || (ADir == TPentCopy::Down && !keep.Stand)) return fail();
  TTrLine ordered = keep;
  InOrder(ordered);
  QPoint apex, shoulder, base;
  c.CalcPentagon(false, s, keep.EdDt, ordered.StVal, ordered.EdVal, keep.Stand, 0, 1, QString(), apex, shoulder, base);
  // An x of 0 is taken as a point that was not worked out.
  if (apex.x() == 0 || shoulder.x() == 0 || base.x() == 0) return fail();
  int bar = s;
  const int x = PentagonCopyStartX(ADir, keep.Stand, apex.x(), shoulder.x(), base.x());
  // INT_MIN means straight up or down, where the copy keeps the original's start bar.
  if (x != INT_MIN) {
    if (x <= 0 || !c.GetSeriesIdxAtX(c.FArrowKabuka, bar, x)) return fail();
  }
  if (!c.InDataRange(bar)) return fail();
  TTrLine w = ordered;
  w.StDt = c.Datas[size_t(bar)].Dt;
  // Each copy is turned over, so a repeated sideways copy alternates between upright and inverted.
  w.Stand = !keep.Stand;
  // The height in price is kept. An original from 100 to 140 copied Up runs from 140 to 180, and
  // copied Down from 60 to 100.
  const Currency H = ordered.EdVal - ordered.StVal;
  Currency at;
  switch (ADir) {
    case TPentCopy::RightUp:
    case TPentCopy::LeftUp:
      if (!PriceAtY(c, shoulder.y(), at)) return fail();
      w.StVal = at;
      w.EdVal = at + H;
      break;
    case TPentCopy::RightDown:
    case TPentCopy::LeftDown:
      if (!PriceAtY(c, shoulder.y(), at)) return fail();
      w.EdVal = at;
      w.StVal = at - H;
      break;
    case TPentCopy::Down:
      w.EdVal = ordered.StVal;
      w.StVal = w.EdVal - H;
      break;
    case TPentCopy::Up:
      w.StVal = ordered.EdVal;
      w.EdVal = w.StVal + H;
      break;
  }
  // A copy under the zero line has no place on the chart.
  if (!(w.StVal > Currency())) return fail();
  c.WorkLine = w;
  c.PutTrLine(-1);
  return true;
}

/*
 * Edits the ends of a chart's work line in memory: a date, a price or, on a pentagon, its width.
 * Levelling and fitting go on only when both end dates resolve to bars; a date step looks up just
 * the date it moves. The line is neither put into the chart's list nor repainted here, so the bool
 * result tells the caller whether there is something to show and store.
 */
#include "chartwindow/drawingtools/EditAids.h"

#include <cmath>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chartwindow/drawingtools/DrawingTexts.h"

namespace {

void EditBeep(TChartA& c) {
  if (TChartAView* v = c.View()) v->Beep();
}

bool EndsOnBars(const TChartA& c, int& s, int& e) {
  return c.DateToIndex(s, false, c.WorkLine.StDt) && c.DateToIndex(e, false, c.WorkLine.EdDt);
}

}  // namespace

bool ApplyEndAid(TChartA& AChart, TEndAid AAid) {
  int s = -1, e = -1;
  if (!EndsOnBars(AChart, s, e)) return false;
  TTrLine& w = AChart.WorkLine;
  switch (AAid) {
    case TEndAid::LevelFromStart: w.EdVal = w.StVal; break;
    case TEndAid::LevelFromEnd: w.StVal = w.EdVal; break;
    case TEndAid::UprightFromStart: w.EdDt = w.StDt; break;
    case TEndAid::UprightFromEnd: w.StDt = w.EdDt; break;
  }
  return true;
}

bool FitEndToBar(TChartA& AChart, bool AEnd, int AValue) {
  int s = -1, e = -1;
  // The number is checked first, because the choice below would take anything above 2 as the low.
  if (AValue < 0 || AValue > 3 || !EndsOnBars(AChart, s, e)) return false;
  const TData& bar = AChart.Datas[size_t(AEnd ? e : s)];
  const Currency v = AValue == 0 ? bar.St : AValue == 1 ? bar.Hi : AValue == 2 ? bar.Ed : bar.Lo;
  (AEnd ? AChart.WorkLine.EdVal : AChart.WorkLine.StVal) = v;
  return true;
}

bool StepEditDate(TChartA& AChart, bool AEnd, int AStep) {
  TTrLine& w = AChart.WorkLine;
  if (AEnd && w.Style == 4) {
    bool beep = false;
    // A pentagon keeps its width as a double in the end date field. It is cut and limited to a
    // million either way before the cast, as a double beyond int's range cannot be cast.
    const double width = std::trunc(w.EdDt);
    const int cur = width > 1e6 ? 1000000 : width < -1e6 ? -1000000 : int(width);
    w.EdDt = StepPentagonWidth(cur, AStep, beep);
    if (beep) EditBeep(AChart);
    return true;
  }
  TDateTime& d = AEnd ? w.EdDt : w.StDt;
  int i = -1;
  // The bar after the step is tested as well, so the line keeps its date when it already stands on
  // the first or last bar.
  if (!AChart.DateToIndex(i, false, d) || !AChart.InDataRange(i + AStep)) {
    EditBeep(AChart);
    return false;
  }
  d = AChart.Datas[size_t(i + AStep)].Dt;
  return true;
}

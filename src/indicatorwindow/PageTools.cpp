/*
 * Writes preset values straight into the caller's item set, parameters and thresholds, and turns a
 * shown Fibonacci or Gann figure into a stored drawing. TPresetSet holds references, so passing it
 * by value still changes the originals. The presets add their items without clearing those already
 * there, which is why the mode's reset has to come first. For the figures, one table leads from a
 * button's tag to the item, the drawing kind and the parameter that holds the depth.
 */
#include "indicatorwindow/PageTools.h"

#include <array>

#include "chart/ChartA.h"

const char* const SqueezeModeName = "スクイーズ";
const char* const FullTimeModeName = "フルタイム";

namespace {

// Drawing kinds of the stored drawings: 5 channel division or Fibonacci
// (sub-kinds 4 retracement, 5 channel, 6 fan), 6 Gann angles; sub-kinds as
// the painting of stored drawings reads them.
const std::array<TFigureDrawing, 4> PageToolsFigures{{
    {55, chiFibo, 5, 4, &TChartParam::FiboDp},
    {56, chiFiboC, 5, 5, &TChartParam::FiboCSpare},
    {57, chiFiboF, 5, 6, &TChartParam::FiboDf},
    {60, chiGann, 6, 0, &TChartParam::GannDp},
}};

}  // namespace

void ApplySqueezePreset(TPresetSet set) {
  for (TChtItem item : {chiBoA, chiKelt, chiKltBo, chiSRoc1}) set.Items.ChtIndexs.Include(item);
  set.Items.Simulations = TSimItems{smSqz1k, smSqz1u};
  TChartParam& p = set.Param;
  p.Fitting = false;
  p.BoriA1 = 20;
  p.BoriAD = 1;  // "３値ＴＰ"
  p.SRoc1 = 6;
  p.SRoc2 = 12;
  // Both thresholds follow the KltBo already in the set, one with its sign turned: 1.5 gives 1.5
  // and -1.5.
  set.Ths.SimBo1k = p.KltBo;
  set.Ths.SimBo1u = -p.KltBo;
}

void ApplyFullTimePreset(TPresetSet set) {
  for (TChtItem item : {chiAv1, chiAv2, chiAv3, chiKltBo, chiMACD, chiRSI1, chiSto2}) set.Items.ChtIndexs.Include(item);
  set.Items.Simulations = TSimItems{};
  TChartParam& p = set.Param;
  p.Fitting = false;
  if (set.Style == chtFun) p.FunId = FullTimeFunId;
  p.BoriA1 = 20;
  p.BoriAD = 1;
  p.Ave1 = 8;
  p.Ave2 = 21;
  p.Ave3 = 200;
  p.Sto1 = 14;
  p.Sto2 = 3;
  p.Sto3 = 3;
  p.Macd1 = 12;
  p.Macd2 = 26;
  p.Macd3 = 9;
  p.Rsi1 = 7;
  p.Rsi2 = 35;
}

bool SetBo4Periods(TChartParam& param, int tag) {
  static constexpr std::array<std::array<int, 4>, 3> periods{{{10, 20, 40, 80}, {5, 10, 20, 40}, {20, 40, 80, 160}}};
  // Tested before the table is indexed, so another tag leaves the four periods untouched.
  if (tag < 0 || tag > 2) return false;
  const auto& p = periods[size_t(tag)];
  param.Bo4KiA = p[0];
  param.Bo4KiB = p[1];
  param.Bo4KiC = p[2];
  param.Bo4KiD = p[3];
  return true;
}

const TFigureDrawing* FigureDrawingOf(int tag) {
  for (const TFigureDrawing& f : PageToolsFigures)
    if (f.Tag == tag) return &f;
  return nullptr;
}

bool StoreFigureAsDrawing(TChartA& chart, int tag) {
  const TFigureDrawing* f = FigureDrawingOf(tag);
  if (!f || !chart.GetItemSets().ChtIndexs.Contains(f->Item)) return false;
  // Depth is a pointer to a member, so each figure passes its own segment choice. The item leaves
  // the shown set only after the drawing was made; a refused drawing leaves the figure on the
  // chart.
  if (!chart.MakeTrLine(f->Style, f->SubKind, false, chart.GetParam().*(f->Depth), true)) return false;
  chart.GetItemSets().ChtIndexs.Exclude(f->Item);
  return true;
}

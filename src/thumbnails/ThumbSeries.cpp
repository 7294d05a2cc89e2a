// The fixed series and pane axes of a thumbnail chart, built once (Loaded)
// and reused for every code, and the chart-wide options.

#include <QString>

#include "components/ShadedDrawing.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ValueFormats.h"
#include "thumbnails/ChartB.h"
#include "thumbnails/ThumbPanes.h"

namespace {

// A pane axis: its member, its values format (empty: the axis' own), and a
// fixed range when From < To.
struct TPaneAxisDef {
  // A pointer to member, so one constant table serves every chart; Loaded resolves it against its
  // own chart and stores the new axis there.
  TAxisMember Axis;
  const char* Format;
  // Left at 0 and 0 the test From < To fails and the axis keeps its own range; 0 and 10 would pin
  // it.
  double From = 0, To = 0;
  bool Inverted = false;
  bool GridClear = false;
  bool NoLabels = false;
};

// The code's price format stands for the marker "$".
const TPaneAxisDef PaneAxisDefs[] = {
    {&TChartB::FAxDeki, ",#"},
    {&TChartB::FAxHg, "", 0, 0, false, false, true},
    {&TChartB::FAxExCdK, "0.0 %"},
    {&TChartB::FAxCaAvs, "", 0, 10, true, true},
    {&TChartB::FAxAvB, "0.0 %"},
    {&TChartB::FAxAvZB, "", 0, 5, true},
    {&TChartB::FAxAv4B, "$"},
    {&TChartB::FAxKAMAS, "0.0 ‰"},
    {&TChartB::FAxKAMAK, "0.0 %"},
    {&TChartB::FAxBoAB, "0.0 σ"},
    {&TChartB::FAxBoAW, "0 %"},
    {&TChartB::FAxMACD, "0.0 %"},
    {&TChartB::FAxStc, "0 %", -10, 110},
    {&TChartB::FAxPsyc, "0 %", -10, 110},
    {&TChartB::FAxRSI, "0 %"},
    {&TChartB::FAxRSIMA, "0 %"},
    {&TChartB::FAxVd, "0 %", -10, 110},
    {&TChartB::FAxQQE, "0 %", -10, 110},
    {&TChartB::FAxRCI, "0 %", -10, 110},
    {&TChartB::FAxSto, "0 %", -10, 110},
    {&TChartB::FAxDSto, "0 %", -10, 110},
    {&TChartB::FAxDMI1, "0 %"},
    {&TChartB::FAxDMI2, "0 %"},
    {&TChartB::FAxVec, "0 %"},
    {&TChartB::FAxCaAvO, "0 %", -120, 120},
    {&TChartB::FAxR, "0 %", -110, 10},
    {&TChartB::FAxC, "0.0"},
    {&TChartB::FAxUo, "0 %"},
    {&TChartB::FAxWAD, "0 %", -110, 110},
    {&TChartB::FAxEld, "0.0 %"},
    {&TChartB::FAxSRoc, "0.0 %"},
    {&TChartB::FAxCo, "0 %"},
    {&TChartB::FAxObv, "0 %", -10, 110},
    {&TChartB::FAxVo, "0 %", -10, 110},
    {&TChartB::FAxFo, "0 %", -110, 110},
    {&TChartB::FAxAd, "0 %", -120, 120},
    {&TChartB::FAxAtrK, "0.0 "},
    {&TChartB::FAxAtr, ""},
    {&TChartB::FAxBarB, "0.0 %"},
    {&TChartB::FAxBarC, "0.0 %"},
};

// The item-line series FSrItems[First..Last] on one axis (null member: the
// price axis).
struct TItemRun {
  // Both ends are inclusive, so a single series has First equal to Last.
  int First, Last;
  TAxisMember Axis;
};

// The runs ascend without overlapping. Index 117 and indices 120 to 125 are left out because
// Loaded builds them separately with other settings. An index listed twice would get a second
// series, and FSrItems would keep only the later one.
const TItemRun ItemRuns[] = {
    {0, 13, nullptr},           {14, 15, &TChartB::FAxAv4B},   {16, 16, nullptr},
    {17, 17, &TChartB::FAxKAMAS}, {18, 18, &TChartB::FAxKAMAK}, {19, 41, nullptr},
    {42, 42, &TChartB::FAxBoAB}, {43, 43, &TChartB::FAxBoAW},  {44, 57, nullptr},
    {58, 59, &TChartB::FAxMACD}, {60, 61, nullptr},            {62, 63, &TChartB::FAxStc},
    {64, 64, &TChartB::FAxPsyc}, {65, 66, &TChartB::FAxRSI},   {67, 68, &TChartB::FAxRSIMA},
    {69, 69, &TChartB::FAxVd},   {70, 71, &TChartB::FAxQQE},   {72, 74, &TChartB::FAxRCI},
    {75, 76, &TChartB::FAxSto},  {77, 78, &TChartB::FAxDSto},  {79, 81, &TChartB::FAxDMI1},
    {82, 83, nullptr},           {84, 86, &TChartB::FAxDMI2},  {87, 88, &TChartB::FAxVec},
    {89, 90, &TChartB::FAxCaAvO}, {91, 91, &TChartB::FAxR},    {92, 93, &TChartB::FAxC},
    {94, 94, &TChartB::FAxUo},   {95, 96, &TChartB::FAxWAD},   {97, 97, nullptr},
    {98, 99, &TChartB::FAxSRoc}, {100, 100, &TChartB::FAxCo},  {101, 103, &TChartB::FAxObv},
    {104, 105, &TChartB::FAxVo}, {106, 107, &TChartB::FAxFo},  {108, 109, &TChartB::FAxAd},
    {110, 114, nullptr},         {115, 115, &TChartB::FAxAtrK}, {116, 116, &TChartB::FAxAtr},
    {118, 119, &TChartB::FAxDeki},
};

// Leaves labels, range and position alone, so callers set those themselves.
void StyleAxis(TChartAxis& a, TColor grid) {
  a.AxisPen.Visible = false;
  a.Grid.Style = psSolid;
  a.Grid.Color = grid;
  a.TicksVisible = false;
}

void OnPriceAxis(TChartSeries* s) { s->VertAxis = aRightAxis; }

// A point series with a pen of LinePens.
void PenPoints(TPointSeries* s, int penId) {
  // The marker size follows the pen: a width of 2 gives a size of 4. Callers that want another
  // shape or size must set it after this call, or it is overwritten here.
  const TLinePen& p = LinePens[size_t(penId)];
  s->Pointer.HorizSize = s->Pointer.VertSize = p.Width * 2;
  s->Pointer.Style = psCircle;
  s->Pointer.Pen.Width = p.Width;
  s->Pointer.Pen.Color = p.Color;
  s->SeriesColor = p.Color;
}

// A bar series with a pen of LinePens: the colour, and the colour darkened as
// its outline.
void PenBars(TBarSeries* s, int penId) {
  const TLinePen& p = LinePens[size_t(penId)];
  s->SeriesColor = p.Color;
  s->BarPen.Color = QColorToColor(DarkenColor(ColorToQColor(p.Color), 128));
  s->BarPen.Width = p.Width;
  s->BarPen.Style = TPenStyle(p.Style);
}

}  // namespace

TChartAxis* TChartB::PaneAxisOf(TChtItem item) const {
  // An item without a pane axis gives a null member pointer, which must be tested before it is
  // applied to the chart. The axes themselves are created by Loaded.
  const TAxisMember m = PaneAxisMember(item);
  return m ? this->*m : nullptr;
}

void TChartB::Loaded() {
  // The price series doubles as the mark that the chart is built: a repeated call returns here
  // instead of adding all axes and series again.
  if (FSrKabu) return;
  const TColor grid = clSilver;

  // Chart-wide options.
  View3D = true;
  LeftAxis()->Visible = false;
  TChartAxis& right = *RightAxis();
  right.Visible = true;
  QString fmt;
  PriceFmt(fmt);
  // The right axis gets a leading space before its values; the pane axes marked "$" below take the
  // same format without it.
  right.AxisValuesFormat = QStringLiteral(" ") + fmt;
  StyleAxis(right, grid);
  TopAxis()->Visible = false;
  TChartAxis& bottom = *BottomAxis();
  bottom.AxisPen.Visible = true;
  bottom.Grid.Color = grid;
  bottom.LabelsVisible = false;

  // Pane axes.
  for (const TPaneAxisDef& d : PaneAxisDefs) {
    // False makes a vertical axis; the horizontal ones further down pass true.
    TChartAxis* a = AddCustomAxis(false);
    StyleAxis(*a, grid);
    // The table's formats contain characters such as ‰ and σ, so they must be decoded as UTF-8.
    const QString f = QString::fromUtf8(d.Format);
    if (f == QLatin1String("$"))
      a->AxisValuesFormat = fmt;
    else
      a->AxisValuesFormat = f;
    a->LabelsVisible = !d.NoLabels;
    if (d.From < d.To) a->SetMinMax(d.From, d.To);
    a->Inverted = d.Inverted;
    if (d.GridClear) a->Grid.Visible = false;
    // Start and end coincide at 100 percent, so a pane has no height until its positions are set
    // apart.
    a->StartPosition = a->EndPosition = 100;
    // The axis members must be filled before the series loops below, which read them through the
    // same member pointers.
    this->*d.Axis = a;
  }
  // These horizontal axes only give their series an x scale of their own, apart from the bar rows,
  // and are not drawn themselves.
  for (TAxisMember m : {&TChartB::FAxRenkoX, &TChartB::FAxKagiX, &TChartB::FAxAnWtX}) {
    TChartAxis* a = AddCustomAxis(true);
    a->Visible = false;
    this->*m = a;
  }
  // The volume pane's range comes from the pass.
  FAxDeki->Automatic = false;
  // Leaves 3 percent free on either side, so the axis spans 94 percent of the width.
  FAxAnWtX->StartPosition = 3;
  FAxAnWtX->EndPosition = 97;

  // Series, all on the price axis unless said otherwise.
  FSrKabu = AddSeries<TArrowSeries>();
  OnPriceAxis(FSrKabu);
  FSrKabu->Active = false;
  FSrKabu->SeriesColor = clBlack;
  FSrDk = AddSeries<TBarSeries>();
  FSrDk->SetCustomVertAxis(FAxDeki);
  FSrDk->BarWidthPercent = 55;
  FSrDk->SeriesColor = TColor(0x808080);

  for (const TItemRun& run : ItemRuns)
    for (int i = run.First; i <= run.Last; ++i) {
      auto* s = AddSeries<TFastLineSeries>();
      if (run.Axis)
        s->SetCustomVertAxis(this->*run.Axis);
      else
        OnPriceAxis(s);
      FSrItems[size_t(i)] = s;
    }
  auto* anwt = AddSeries<TFastLineSeries>();
  OnPriceAxis(anwt);
  anwt->SetCustomHorizAxis(FAxAnWtX);
  // Keeps the points in the order they are added. Sorted by x, a line that runs back to the left
  // would be joined in the wrong sequence.
  anwt->XValues.Order = loNone;
  FSrItems[117] = anwt;
  // Pens of items 120 to 123 in that order, so item 122 takes pen 29.
  const int pointPens[] = {300, 301, 29, 30};
  for (int i = 0; i < 4; ++i) {
    auto* s = AddSeries<TPointSeries>();
    OnPriceAxis(s);
    PenPoints(s, pointPens[i]);
    FSrItems[size_t(120 + i)] = s;
  }
  auto* circle = AddSeries<TPointSeries>();
  OnPriceAxis(circle);
  PenPoints(circle, 53);
  circle->Pointer.BrushStyle = bsClear;
  // Replaces the size of twice the pen width set by PenPoints, so this must follow that call.
  circle->Pointer.HorizSize = circle->Pointer.VertSize = LinePens[53].Width * 4;
  FSrItems[124] = circle;
  auto* cross = AddSeries<TPointSeries>();
  OnPriceAxis(cross);
  PenPoints(cross, 54);
  cross->Pointer.Style = psDiagCross;
  cross->Pointer.HorizSize = cross->Pointer.VertSize = LinePens[54].Width * 3;
  FSrItems[125] = cross;

  for (int i = 0; i < int(FSrLinesA.size()); ++i) {
    auto* s = AddSeries<TFastLineSeries>();
    if (i >= 3 && i <= 5)
      s->SetCustomVertAxis(FAxAvB);
    else
      OnPriceAxis(s);
    FSrLinesA[size_t(i)] = s;
  }
  // The reference matters: the assignment has to reach the chart's own array.
  for (auto& s : FSrLinesB) {
    s = AddSeries<TFastLineSeries>();
    OnPriceAxis(s);
  }
  FSrLine = AddSeries<TFastLineSeries>();
  OnPriceAxis(FSrLine);
  FSrPos = AddSeries<TFastLineSeries>();
  FSrPos->SetCustomVertAxis(FAxAvZB);

  // Each axis serves two neighbouring series through i / 2: series 4 and 5 both give 2, FAxEld.
  // Raising ThumbBarSeriesCount needs more entries here and in barPens.
  const TAxisMember barAxes[] = {&TChartB::FAxExCdK, &TChartB::FAxMACD, &TChartB::FAxEld, &TChartB::FAxBarB,
                                 &TChartB::FAxBarC};
  const int barPens[] = {106, 107, 110, 105, 206, 209, 206, 207, 208, 209};
  for (int i = 0; i < ThumbBarSeriesCount; ++i) {
    auto* s = AddSeries<TBarSeries>();
    s->SetCustomVertAxis(this->*barAxes[i / 2]);
    s->BarWidthPercent = 55;
    PenBars(s, barPens[i]);
    FSrBars[size_t(i)] = s;
  }
  const int kaDkPens[] = {109, 372, 373};
  // Addresses of the three members, so that the loop can assign each one.
  THorizBarSeries** kaDk[] = {&FSrKaDk1, &FSrKaDk2, &FSrKaDk3};
  for (int i = 0; i < 3; ++i) {
    auto* s = AddSeries<THorizBarSeries>();
    OnPriceAxis(s);
    // The bar lengths are scaled on the top axis, hidden above, and so do not disturb the bottom
    // axis.
    s->HorizAxis = aTopAxis;
    // Stacking puts the three series end to end in one bar per price instead of side by side.
    s->MultiBar = mbStacked;
    s->BarWidthPercent = 40;
    PenBars(s, kaDkPens[i]);
    *kaDk[i] = s;
  }
  FSrRenko = AddSeries<TArrowSeries>();
  OnPriceAxis(FSrRenko);
  FSrRenko->SetCustomHorizAxis(FAxRenkoX);
  FSrRenko->ArrowHeight = FSrRenko->ArrowWidth = 1;
  // The background colour is copied once here. With arrow heads of size 1 and no pen outline, the
  // series itself hardly shows.
  FSrRenko->SeriesColor = BackColor;
  FSrRenko->Pointer.Pen.Visible = false;
  FSrKagi = AddSeries<TLineSeries>();
  OnPriceAxis(FSrKagi);
  FSrKagi->SetCustomHorizAxis(FAxKagiX);
  // Joins points by horizontal and vertical steps instead of slanted lines.
  FSrKagi->Stairs = true;
}

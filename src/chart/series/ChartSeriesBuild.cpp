// The series construction of a display run: the building blocks that make
// or update one series or pane axis, the runner of the item rows
// (SeriesBuildTable.cpp), the few set-ups that are not one row per item
// (emphasised pivot levels, the volume pane, the price-band volume) and
// the final emptying of every series for the fill.

#include <QColor>
#include <algorithm>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/series/SeriesBuildTable.h"
#include "components/ShadedDrawing.h"
#include "datastore/chartshared/CandleDrawing.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

// An id below 0 or at LinePenCount and beyond yields one shared default pen, so callers can hold
// the reference without checking the id themselves.
const TLinePen& PenOf(int AId) {
  static const TLinePen none{};
  return AId >= 0 && AId < LinePenCount ? LinePens[size_t(AId)] : none;
}

// SeriesColor is set for a series of every type, the pen only for a fast line. LinePen.Visible is
// left as it was, so callers that hide a line do it separately.
void SetLineFromPen(TChartSeries* ASeries, int APen) {
  const TLinePen& p = PenOf(APen);
  ASeries->SeriesColor = p.Color;
  if (auto* l = dynamic_cast<TFastLineSeries*>(ASeries)) {
    l->LinePen.Style = TPenStyle(p.Style);
    l->LinePen.Width = p.Width;
    l->LinePen.Color = p.Color;
  }
}

// Lines over the prices must use the scale of the main arrows, whichever axis those are on; the
// left axis stands in while there are no arrows.
TVertAxis PriceVertAxis(const TChartA& C) { return C.FArrowKabuka ? C.FArrowKabuka->VertAxis : aLeftAxis; }

}  // namespace

// Turns a kind number into a label format. IsFunStyle() adds one decimal to most of the fixed
// kinds: kind 2 gives "0.0 %" normally and "0.00 %" there, while 4, 10 and 20 stay the same.
// Unlisted kinds, 0 among them, use the price format of the current code. A null axis is ignored.
void TChartA::SetAxisFormat(TChartAxis* AAxis, int AKind) {
  if (!AAxis) return;
  const bool minute = IsFunStyle();
  QString fmt;
  switch (AKind) {
    case 1:
      fmt = minute ? QStringLiteral("0.0 % ") : QStringLiteral("0 % ");
      break;
    case 2:
      fmt = minute ? QStringLiteral("0.00 % ") : QStringLiteral("0.0 % ");
      break;
    case 3:
      fmt = minute ? QStringLiteral("0.00 ‰ ") : QStringLiteral("0.0 ‰ ");
      break;
    case 4:
      fmt = QStringLiteral("0.0 ‰ ");
      break;
    case 10:
      fmt = QStringLiteral("0 本 ");
      break;
    case 20:
      fmt = QStringLiteral("0 倍 ");
      break;
    case 50:
      fmt = minute ? QStringLiteral(",0.0 ") : QStringLiteral(",0 ");
      break;
    // Kind 99 leaves the label format untouched, for axes whose labels are hidden or set up by the
    // caller.
    case 99:
      return;
    case -1:
      fmt = minute ? QStringLiteral("0.00 % ") : QStringLiteral("0.0 % ");
      break;
    default:
      fmt = GetPriceFormat(Code, 0) + QLatin1Char(' ');
      break;
  }
  if (!fmt.isEmpty()) AAxis->AxisValuesFormat = fmt;
}

// Creates the axis on first use and stores it through the reference; later runs reuse it. Each
// call replaces the grid and resets the pen, ticks and visibility, so a caller's own changes to
// these must come after it. Range, inversion, direction and LabelsVisible are not reset here.
TChartAxis* TChartA::EnsurePaneAxis(TChartAxis*& AAxis, int AKind) {
  if (!AAxis) AAxis = AddCustomAxis(false);
  SetAxisFormat(AAxis, AKind);
  AAxis->AxisPen.Visible = false;
  AAxis->TicksVisible = false;
  AAxis->Grid = TChartPen{.Color = GridColor, .Style = psDot, .SmallDots = true};
  AAxis->Visible = true;
  return AAxis;
}

// The axis is hidden but kept, so the next EnsurePaneAxis finds it in its field and shows it
// again.
void TChartA::HidePaneAxis(TChartAxis* AAxis) {
  if (AAxis) AAxis->Visible = false;
}

// The caller's pointer is nulled through the reference. The Ensure methods test for null to decide
// whether to create, so a pointer left behind would be reused after its removal.
void TChartA::DestroySeries(TChartSeries*& ASeries) {
  if (!ASeries) return;
  RemoveSeries(ASeries);
  ASeries = nullptr;
}

// An existing line keeps its points here; BuildSeries empties it at the end. The name is given at
// creation only, while pen and axis are renewed on each call so that changed settings take effect.
void TChartA::EnsurePriceLine(TChartSeries*& ASeries, TVertAxis AVert, int APen, const QString& AName) {
  if (!ASeries) {
    ASeries = AddSeries<TFastLineSeries>();
    if (!AName.isEmpty()) ASeries->Name = AName;
  }
  SetLineFromPen(ASeries, APen);
  ASeries->VertAxis = AVert;
}

// Unlike EnsurePriceLine, this empties the line at once and ties it to a custom axis instead of a
// standard one.
void TChartA::EnsurePaneLine(TChartSeries*& ASeries, TChartAxis* AAxis, int APen) {
  if (!ASeries) ASeries = AddSeries<TFastLineSeries>();
  ASeries->Clear();
  ASeries->SetCustomVertAxis(AAxis);
  SetLineFromPen(ASeries, APen);
}

// The marker size follows the pen: a width of 2 gives HorizSize and VertSize 4. Callers wanting
// another shape or size must set it afterwards, as each call restores the circle.
void TChartA::EnsurePricePoints(TChartSeries*& ASeries, TVertAxis AVert, int APen, const QString& AName) {
  if (!ASeries) {
    ASeries = AddSeries<TPointSeries>();
    if (!AName.isEmpty()) ASeries->Name = AName;
  }
  const TLinePen& p = PenOf(APen);
  if (auto* s = dynamic_cast<TPointSeries*>(ASeries)) {
    s->Pointer.HorizSize = 2 * p.Width;
    s->Pointer.VertSize = 2 * p.Width;
    s->Pointer.Style = psCircle;
    s->Pointer.Pen.Width = p.Width;
    s->Pointer.Pen.Color = p.Color;
  }
  ASeries->SeriesColor = p.Color;
  ASeries->VertAxis = AVert;
}

// A field holding a series that is not a bar series is left unchanged. An origin of 0 does not
// touch UseOrigin; any other value switches it on.
void TChartA::EnsurePaneBars(TChartSeries*& ASeries, TChartAxis* AAxis, int APen, double AOrigin, bool ADark) {
  if (!ASeries) ASeries = AddSeries<TBarSeries>();
  auto* b = dynamic_cast<TBarSeries*>(ASeries);
  if (!b) return;
  b->MultiBar = mbNone;
  b->BarWidthPercent = 55;
  b->SetCustomVertAxis(AAxis);
  if (AOrigin != 0) {
    b->UseOrigin = true;
    b->Origin = AOrigin;
  }
  ApplyBarPen(b, APen, ADark);
}

// With ADark the fill has the pen colour and the outline is that colour passed through DarkenColor
// with 128. Without it the roles swap: the outline has the pen colour and the fill is shifted by
// -128.
void TChartA::ApplyBarPen(TBarSeries* ASeries, int APen, bool ADark) {
  if (!ASeries) return;
  const TLinePen& p = PenOf(APen);
  const QColor c = ColorToQColor(p.Color);
  if (ADark) {
    ASeries->SeriesColor = p.Color;
    ASeries->BarPen.Color = QColorToColor(DarkenColor(c, 128));
  } else {
    ASeries->SeriesColor = QColorToColor(DarkenColor(c, -128));
    ASeries->BarPen.Color = p.Color;
  }
  ASeries->BarPen.Width = p.Width;
  ASeries->BarPen.Style = TPenStyle(p.Style);
  // A clear pen switches the whole series off, and any other style switches it on again. A caller
  // that wants bars inactive for another reason must therefore set Active after this call.
  ASeries->Active = TPenStyle(p.Style) != psClear;
}

// The axis is prepared on every call and hidden again, because EnsurePaneAxis makes it visible. It
// must exist before the series is linked to it. The series itself is styled once, at creation.
void TChartA::EnsureArrowChart(TArrowSeries*& ASeries, TChartAxis*& AAxis, const QString& AName) {
  EnsurePaneAxis(AAxis, 99);
  AAxis->SetHorizontal(true);
  AAxis->Visible = false;
  if (ASeries) return;
  ASeries = AddSeries<TArrowSeries>();
  ASeries->Name = AName;
  ASeries->ArrowWidth = 1;
  ASeries->ArrowHeight = 1;
  ASeries->SeriesColor = BackColor;
  ASeries->Pointer.Pen.Visible = false;
  ASeries->VertAxis = aLeftAxis;
  ASeries->SetCustomHorizAxis(AAxis);
}

// The line keeps the width it has (the table width after the set-up), so a
// level chosen for both the buy and the sell signal stands out twice.
void TChartA::EmphasizeLine(TChartSeries* ASeries, int APen) {
  auto* l = dynamic_cast<TFastLineSeries*>(ASeries);
  if (!l) return;
  const TLinePen& p = PenOf(APen);
  l->SeriesColor = p.Color;
  l->LinePen.Color = p.Color;
  l->LinePen.Style = TPenStyle(p.Style);
  // A dotted or clear pen becomes solid at the same width; other styles gain one step. With a
  // solid pen, two calls take a width of 1 to 2 and then 3, so the set-up must have restored the
  // table width beforehand.
  if (l->LinePen.Style == psDot || l->LinePen.Style == psClear)
    l->LinePen.Style = psSolid;
  else
    ++l->LinePen.Width;
}

// Picks the pen for one of the two lines of a crossing pair. Kind 3 gives 5 for the first line and
// 12 for the second; a kind outside 0..5 gives 354 for both.
int TChartA::CrossLinePen(int AKind, bool AFirst) {
  static constexpr int pairs[6][2] = {{354, 5}, {354, 12}, {354, 19}, {5, 12}, {5, 19}, {12, 19}};
  if (AKind < 0 || AKind > 5) return 354;
  return pairs[AKind][AFirst ? 0 : 1];
}

namespace {

// One active item is enough, but the row's own test, if present, must pass too. A row listing only
// chiNone is never on.
bool RowOn(const TChartA& C, const TSeriesRow& R) {
  bool any = false;
  for (TChtItem i : R.Items)
    if (i != chiNone && C.IsItem(i, R.NeedDk)) any = true;
  return any && (!R.Test || R.Test(C));
}

// Brings one table row in line with the settings. When the row is off its axis is hidden and its
// series are destroyed; when it is on both are created or updated. The local axis stays null for a
// row without one, which sends its lines to the price scale.
void RunRow(TChartA& C, const TSeriesRow& R) {
  const bool on = RowOn(C, R);
  TChartAxis* axis = nullptr;
  if (R.Axis != chiNone) {
    TChartAxis*& a = C.FAxis(R.Axis);
    if (!on) {
      TChartA::HidePaneAxis(a);
    } else {
      const bool price = R.PriceKindIf && R.PriceKindIf(C);
      // The label kind is chosen in this order: the price format if PriceKindIf says so, then the
      // parameter named by KindParam, then the fixed Kind. The row's adjustments follow this call
      // because it replaces the grid and may replace the format.
      C.EnsurePaneAxis(a, price ? 0 : R.KindParam ? C.GetParam().*R.KindParam : R.Kind);
      if (R.Format) a->AxisValuesFormat = QString::fromUtf8(R.Format);
      // A fixed range without a FixedIf condition applies whenever the row is on.
      if (R.Fixed && (!R.FixedIf || R.FixedIf(C))) a->SetMinMax(R.Min, R.Max);
      a->Inverted = R.Inverted;
      if (R.GridHidden) a->Grid.Visible = false;
      if (R.LabelsOff) a->LabelsVisible = false;
      axis = a;
    }
  }
  const bool swap = on && R.Swap && R.Swap(C);
  for (const TSeriesSlot& s : R.Slots) {
    TChartSeries*& f = s.Field(C);
    // A slot can be off inside a row that is on: its own item, if it names one, and its own test
    // must both agree.
    const bool slotOn = on && (s.Item == chiNone || C.IsItem(s.Item, R.NeedDk)) && (!s.Test || s.Test(C));
    if (!slotOn) {
      C.DestroySeries(f);
      continue;
    }
    // A PenOf callback wins over everything. Otherwise a swapped row takes AltPen, unless that is
    // negative, in which case the slot keeps Pen.
    const int pen = s.PenOf ? s.PenOf(C) : swap && s.AltPen >= 0 ? s.AltPen : s.Pen;
    switch (s.Kind) {
      case TSlotKind::Line:
        if (axis)
          C.EnsurePaneLine(f, axis, pen);
        else
          C.EnsurePriceLine(f, PriceVertAxis(C), pen);
        if (auto* l = dynamic_cast<TFastLineSeries*>(f)) {
          if (s.SolidLine) l->LinePen.Style = psSolid;
          if (s.LineHidden) l->LinePen.Visible = false;
        }
        break;
      case TSlotKind::Points:
        C.EnsurePricePoints(f, PriceVertAxis(C), pen);
        break;
      case TSlotKind::Bars:
      case TSlotKind::LightBars:
        // Bars have no fallback to the price scale as lines do, so a row with bar slots needs an
        // axis.
        C.EnsurePaneBars(f, axis, pen, 0, s.Kind == TSlotKind::Bars);
        // These overrides come after EnsurePaneBars, which rewrites width and pen on every run.
        // SolidLine does not revive a series with a clear table pen, since Active was already
        // decided from the table style.
        if (auto* b = dynamic_cast<TBarSeries*>(f)) {
          if (s.BarWidth > 0) b->BarWidthPercent = s.BarWidth;
          if (s.SolidLine) b->BarPen.Style = psSolid;
          if (s.OutlineWidth > 0) b->BarPen.Width = s.OutlineWidth;
        }
        break;
    }
  }
}

}  // namespace

// Runs before the fill, which adds points only to what exists by then. The order of the blocks
// matters: emphasis needs the price lines already set up, and new series stack in the order they
// are created. A calculation-only chart gets no series.
void TChartA::BuildSeries() {
  if (CalcOnly) return;
  for (const TSeriesRow& r : PriceSeriesRows()) RunRow(*this, r);

  // The pivot levels chosen for the buy and sell signals stand out, as soon
  // as their lines are set up.
  if (IsItem(chiPivo)) {
    static constexpr int slot[7] = {2, 3, 4, 1, 5, 6, 7};
    static constexpr int pen[7] = {47, 48, 49, 253, 50, 51, 52};
    // The two settings are handled one after the other, so a level named by both is emphasised
    // twice. Values outside 0..6 select nothing.
    for (int k : {GetParam().PivoU1, GetParam().PivoK1})
      if (k >= 0 && k <= 6) EmphasizeLine(FLineSrPivo[size_t(slot[k])], pen[k]);
  }
  if (IsItem(chiFbPv))
    for (int pos = 0; pos <= 8; ++pos)
      if (pos == GetParam().FbPvK1 || pos == GetParam().FbPvU1) EmphasizeLine(FLineSrFbPv[size_t(pos + 1)], 409 + pos);

  // Generation bars exist on daily charts only.
  if (IsItem(chiSedai) && Style == chtDay) {
    EnsureArrowChart(FArrowSedai, FAxis(chiSedai), QStringLiteral("FArrowSedai"));
  } else {
    // DestroySeries needs a reference to a base pointer, which the arrow field cannot supply. A
    // copy is passed and the field is nulled by hand.
    TChartSeries* sedai = FArrowSedai;
    DestroySeries(sedai);
    FArrowSedai = nullptr;
    HidePaneAxis(FAxis(chiSedai));
  }

  BuildSideSeries();
  BuildCompareSeries();

  // A setting beyond the shared pane's two display kinds falls back to the
  // first, in the parameter set itself.
  if (GetParam().Ave1D2 >= 2) GetParam().Ave1D2 = 1;
  // These rows run after the correction above, so a row test that reads the setting sees the value
  // actually in force.
  for (const TSeriesRow& r : PaneSeriesRows()) RunRow(*this, r);

  // The volume pane: its bars and axis belong to the chart; the lines on it
  // and the force bars follow the items.
  if (IsItem(chiDeki, true)) {
    // The range is set before the axis turns logarithmic; going back to linear clears just the
    // flag.
    if (FAxisDeki) {
      if (GetParam().DkGage == 1) {
        FAxisDeki->SetMinMax(0, 0);
        FAxisDeki->Logarithmic = true;
      } else {
        FAxisDeki->Logarithmic = false;
      }
    }
    ApplyBarPen(FBarSrDeki, 108, true);
    EnsurePaneLine(FLineSrDeki[1], FAxisDeki, 80);
    EnsurePaneLine(FLineSrDeki[2], FAxisDeki, 81);
    if (IsItem(chiDkAv))
      EnsurePaneLine(FLineSrDkAv, FAxisDeki, 82);
    else
      DestroySeries(FLineSrDkAv);
    if (IsItem(chiDkFo)) {
      EnsurePaneAxis(FAxis(chiDkFo), 99)->LabelsVisible = false;
      // Slot 2 is created before slot 1, so slot 1 comes later in the series order. Their pens 126
      // and 125 are the ones the fill also uses for falling and rising volume bars.
      EnsurePaneBars(FBarSrDkFo[2], FAxis(chiDkFo), 126, 0, true);
      EnsurePaneBars(FBarSrDkFo[1], FAxis(chiDkFo), 125, 0, true);
    } else {
      DestroySeries(FBarSrDkFo[2]);
      DestroySeries(FBarSrDkFo[1]);
      HidePaneAxis(FAxis(chiDkFo));
    }
  } else {
    for (TChartSeries** s : {&FLineSrDeki[1], &FLineSrDeki[2], &FLineSrDkAv, &FBarSrDkFo[1], &FBarSrDkFo[2]})
      DestroySeries(*s);
    HidePaneAxis(FAxis(chiDkFo));
  }

  // The price-band volume is made anew every time, so its bars are the last
  // series of the chart and stack in this order.
  TChartSeries* kaDk = FHBarSrKaDk;
  // Only the local copy of the middle series is nulled by this loop, so its typed field is cleared
  // separately on the next line.
  for (TChartSeries** s : {&FHBarSrKaDkK, &kaDk, &FHBarSrKaDkU}) DestroySeries(*s);
  FHBarSrKaDk = nullptr;
  if (IsKaDkOn()) {
    // KaDkD 1 or 2 splits the volume into three stacked parts, with one series on either side of
    // the middle one; other values make the middle series alone.
    const bool sides = GetParam().KaDkD == 1 || GetParam().KaDkD == 2;
    auto make = [&](TChartSeries*& AField, const char* AName, int APen) {
      auto* b = AddSeries<THorizBarSeries>();
      b->Name = QString::fromLatin1(AName);
      b->BarWidthPercent = 40;
      b->MultiBar = mbStacked;
      b->VertAxis = aLeftAxis;
      b->HorizAxis = aTopAxis;
      ApplyBarPen(b, APen, true);
      AField = b;
    };
    if (sides) make(FHBarSrKaDkK, "FHBarSrKaDkK", 372);
    make(kaDk, "FHBarSrKaDk", 109);
    if (sides) make(FHBarSrKaDkU, "FHBarSrKaDkU", 373);
    // The cast holds because make has just stored a THorizBarSeries in the local pointer.
    FHBarSrKaDk = static_cast<THorizBarSeries*>(kaDk);
  }

  // Every series starts the fill empty; the old-price lines were emptied
  // when set up.
  for (int i = 0; i < SeriesCount(); ++i) {
    TChartSeries* s = Series(i);
    if (s == FLineSrOld[1] || s == FLineSrOld[2]) continue;
    // The fill appends points, so anything left from the previous run would appear twice. This
    // also covers series not created in this method, such as the price arrows and volume bars.
    s->Clear();
  }
}

namespace {

// Lets fields of a derived series type use DestroySeries, whose reference parameter accepts base
// pointers only. A null field is fine.
template <class T>
void Kill(TChartA& C, T*& AField) {
  TChartSeries* s = AField;
  C.DestroySeries(s);
  AField = nullptr;
}

}  // namespace

void TChartA::BuildSideSeries() {
  // Gives an item its own horizontal scale, so its x values need not match the bar positions.
  // Hiding comes last because EnsurePaneAxis shows the axis.
  auto hiddenHoriz = [this](TChtItem AItem) {
    TChartAxis* a = EnsurePaneAxis(FAxis(AItem), 99);
    a->SetHorizontal(true);
    a->Visible = false;
    return a;
  };
  if (IsItem(chiPtCan)) {
    EnsureArrowChart(FArrowPtCan, FAxis(chiPtCan), QStringLiteral("FArrowPtCan"));
    // This line depends on chiPtCan as well: when that item is off, the line and its axis go too,
    // whatever chiPtPv says.
    if (IsItem(chiPtPv)) {
      EnsurePaneLine(FLineSrPtPv, EnsurePaneAxis(FAxisPtPv, 99), 0);
    } else {
      HidePaneAxis(FAxisPtPv);
      DestroySeries(FLineSrPtPv);
    }
  } else {
    HidePaneAxis(FAxis(chiPtCan));
    HidePaneAxis(FAxisPtPv);
    Kill(*this, FArrowPtCan);
    DestroySeries(FLineSrPtPv);
  }
  if (IsItem(chiCaAvs)) {
    TChartAxis* a = EnsurePaneAxis(FAxis(chiCaAvs), 99);
    a->Grid.Style = psClear;
    // The scale is fixed and upside down, with 0 at the top and 10 at the bottom. The fill adds at
    // most one point here, a 0 on the first displayed bar.
    a->SetMinMax(0, 10);
    a->Inverted = true;
    EnsurePaneLine(FLineSrCaAvs, a, 0);
  } else {
    HidePaneAxis(FAxis(chiCaAvs));
    DestroySeries(FLineSrCaAvs);
  }
  if (IsItem(chiSinNe)) {
    EnsureArrowChart(FArrowSinAs, FAxis(chiSinNe), QStringLiteral("FArrowSinAs"));
  } else {
    HidePaneAxis(FAxis(chiSinNe));
    Kill(*this, FArrowSinAs);
  }
  if (IsItem(chiRenko)) {
    EnsureArrowChart(FArrowRenko, FAxis(chiRenko), QStringLiteral("FArrowRenko"));
  } else {
    HidePaneAxis(FAxis(chiRenko));
    Kill(*this, FArrowRenko);
  }
  if (IsItem(chiKagi)) {
    TChartAxis* a = hiddenHoriz(chiKagi);
    if (!FLineSrKagi) {
      FLineSrKagi = AddSeries<TLineSeries>();
      FLineSrKagi->Name = QStringLiteral("FLineSrKagi");
    }
    FLineSrKagi->VertAxis = FArrowKabuka ? FArrowKabuka->VertAxis : aLeftAxis;
    FLineSrKagi->SetCustomHorizAxis(a);
    FLineSrKagi->Stairs = true;
    FLineSrKagi->SeriesColor = BackColor;
    TChartPen pen;
    ApplyLinPenId(353, pen);
    FLineSrKagi->LinePen.Color = pen.Color;
    FLineSrKagi->LinePen.Width = pen.Width;
    // The line itself shows only in 3D and when both pens are at least 2 wide; widths of 2 and 1
    // keep it hidden.
    FLineSrKagi->LinePen.Visible = Is3D() && LinePens[149].Width >= 2 && LinePens[150].Width >= 2;
  } else {
    HidePaneAxis(FAxis(chiKagi));
    Kill(*this, FLineSrKagi);
  }
  if (IsItem(chiPF)) {
    TChartAxis* a = hiddenHoriz(chiPF);
    // The point fields have a derived type, so EnsurePricePoints works on base copies that are
    // written back afterwards.
    TChartSeries* pf1 = FPointSrPF[1];
    TChartSeries* pf2 = FPointSrPF[2];
    const TVertAxis vert = FArrowKabuka ? FArrowKabuka->VertAxis : aLeftAxis;
    EnsurePricePoints(pf1, vert, 53, QStringLiteral("FPointSrPF1"));
    EnsurePricePoints(pf2, vert, 54);
    FPointSrPF[1] = static_cast<TPointSeries*>(pf1);
    FPointSrPF[2] = static_cast<TPointSeries*>(pf2);
    for (TPointSeries* s : {FPointSrPF[1], FPointSrPF[2]}) s->SetCustomHorizAxis(a);
    FPointSrPF[1]->Pointer.Style = psCircle;
    FPointSrPF[1]->Pointer.BrushStyle = bsClear;
    // Replaces the size of twice the pen width set by EnsurePricePoints. With width 2 the circles
    // get 8 and the crosses below get 6.
    FPointSrPF[1]->Pointer.HorizSize = FPointSrPF[1]->Pointer.VertSize = 4 * LinePens[53].Width;
    FPointSrPF[2]->Pointer.Style = psDiagCross;
    FPointSrPF[2]->Pointer.HorizSize = FPointSrPF[2]->Pointer.VertSize = 3 * LinePens[54].Width;
  } else {
    HidePaneAxis(FAxis(chiPF));
    Kill(*this, FPointSrPF[1]);
    Kill(*this, FPointSrPF[2]);
  }
  if (IsItem(chiAnWt, true)) {
    TChartAxis* a = hiddenHoriz(chiAnWt);
    EnsurePriceLine(FLineSrAnWt, FArrowKabuka ? FArrowKabuka->VertAxis : aLeftAxis, 117, QStringLiteral("FLineSrAnWt"));
    FLineSrAnWt->SetCustomHorizAxis(a);
    // The fill adds volume as x and price as y, and volume can go back as well as forward. Sorting
    // either list would break the path, so points stay in the order they were added.
    FLineSrAnWt->XValues.Order = loNone;
    FLineSrAnWt->YValues.Order = loNone;
  } else {
    HidePaneAxis(FAxis(chiAnWt));
    DestroySeries(FLineSrAnWt);
  }
  // Panes painted by the chart itself: an axis and no series.
  for (TChtItem i : {chiCaAvC, chiSinNC, chiRenkC, chiKagiC, chiPFC, chiInYoC, chiKInYC, chiSgVaC}) {
    if (IsItem(i))
      EnsurePaneAxis(FAxis(i), 99);
    else
      HidePaneAxis(FAxis(i));
  }
  if (IsItem(chiSGVaD)) {
    EnsurePaneLine(FLineSrSGVaD, EnsurePaneAxis(FAxis(chiSGVaD), 10), 184);
  } else {
    HidePaneAxis(FAxis(chiSGVaD));
    DestroySeries(FLineSrSGVaD);
  }

  // Pivot panes: the lines only carry the values for the read-outs.
  if (IsItem(chiPvDn)) {
    TChartAxis* a = EnsurePaneAxis(FAxis(chiPvDn), 0);
    a->SetMinMax(-3.5, 3.5);
    const int d2 = GetParam().PivoD2;
    // The whole grid pen is replaced, which also drops the small dots. The grid is solid for
    // PivoD2 1 or 2 and absent otherwise.
    a->Grid = TChartPen{.Color = GridColor, .Style = d2 == 1 || d2 == 2 ? psSolid : psClear};
    EnsurePaneLine(FLineSrPvDn, a, 49);
    // EnsurePaneLine created this field as a fast line, which the cast relies on. Hiding the pen
    // keeps the values while drawing nothing.
    static_cast<TFastLineSeries*>(FLineSrPvDn)->LinePen.Visible = false;
  } else {
    HidePaneAxis(FAxis(chiPvDn));
    DestroySeries(FLineSrPvDn);
  }
  for (auto [item, field] : {std::pair{chiKjEd, &FLineSrKjEd}, std::pair{chiKjSt, &FLineSrKjSt}}) {
    if (IsItem(item)) {
      EnsurePaneLine(*field, EnsurePaneAxis(FAxis(item), 0), 49);
      static_cast<TFastLineSeries*>(*field)->LinePen.Visible = false;
    } else {
      HidePaneAxis(FAxis(item));
      DestroySeries(*field);
    }
  }
}

void TChartA::BuildCompareSeries() {
  // Each shown comparison code gets its own scale over the price pane.
  for (int n = 1; n <= 5; ++n) {
    int pen = 0;
    if (IsExCdShown(n, pen)) {
      TChartAxis* a = EnsurePaneAxis(FAxisExCd[size_t(n)], 99);
      a->Grid.Visible = false;
      // A pen id outside the table colours the axis black.
      const TColor c = pen >= 0 && pen < LinePenCount ? LinePens[size_t(pen)].Color : clBlack;
      a->LabelsFont.Color = c;
      a->AxisPen.Color = c;
      // Only the first code shows labels and ticks, so the overlaid scales do not print over each
      // other. These lines must follow EnsurePaneAxis, which turns the ticks off.
      a->LabelsVisible = n == 1;
      a->TickLength = n == 1 ? 4 : 0;
      a->TicksVisible = n == 1;
      EnsurePaneLine(FLineSrExCd[size_t(n)], a, pen);
    } else {
      DestroySeries(FLineSrExCd[size_t(n)]);
      HidePaneAxis(FAxisExCd[size_t(n)]);
    }
  }

  // The bars and the deviation lines below share this axis. sharedMade records whether any of them
  // used it, so it is set up once per run and hidden only if nobody did.
  TChartAxis*& shared = FAxis(chiExCdK);
  bool sharedMade = false;
  if (IsItem(chiExCdK)) {
    EnsurePaneAxis(shared, -1);
    sharedMade = true;
    EnsurePaneBars(FBarSrExCdK[1], shared, 106, 0, true);
    EnsurePaneBars(FBarSrExCdK[2], shared, 107, 0, true);
    // With ExCdD3 at 1 the first code is shown as a line, so its bars stay in existence but
    // inactive. This has to follow EnsurePaneBars, which sets Active from the pen.
    if (GetParam().ExCdD3 == 1)
      for (int i : {1, 2}) FBarSrExCdK[size_t(i)]->Active = false;
  } else {
    DestroySeries(FBarSrExCdK[1]);
    DestroySeries(FBarSrExCdK[2]);
  }
  if (IsItem(chiExCdNT)) {
    EnsurePaneLine(FLineSrExCdNT, EnsurePaneAxis(FAxis(chiExCdNT), 20), 307);
  } else {
    HidePaneAxis(FAxis(chiExCdNT));
    DestroySeries(FLineSrExCdNT);
  }
  for (int n = 1; n <= 5; ++n) {
    int pen = 0;
    // Codes 2 to 5 are lines whenever shown; code 1 is a line only in the mode that switches its
    // bars off.
    if (IsExCdKShown(n, pen) && (n >= 2 || GetParam().ExCdD3 == 1)) {
      if (!sharedMade) EnsurePaneAxis(shared, -1);
      sharedMade = true;
      EnsurePaneLine(FLineSrExCdK[size_t(n)], shared, pen);
      static_cast<TFastLineSeries*>(FLineSrExCdK[size_t(n)])->LinePen.Width = 1;
    } else {
      DestroySeries(FLineSrExCdK[size_t(n)]);
    }
  }
  if (!sharedMade) HidePaneAxis(shared);

  // Old prices on the price pane and their deviation pane.
  const TChartParam& p = GetParam();
  // Entry 0 is a filler, so the index matches the period numbers 1 to 5 used by the series arrays.
  const bool old[6] = {false, p.Old1, p.Old2, p.Old3, p.Old4, p.Old5};
  const bool oldK[6] = {false, p.Old1K, p.Old2K, p.Old3K, p.Old4K, p.Old5K};
  static constexpr int oldPen[6] = {0, 56, 57, 297, 298, 299};
  // Counting down creates period 5 first and period 1 last, which puts period 1 on top when all
  // are new.
  for (int n = 5; n >= 1; --n) {
    if (IsItem(chiOld) && old[n]) {
      TChartSeries* s = FLineSrOld[size_t(n)];
      EnsurePriceLine(s, FArrowKabuka ? FArrowKabuka->VertAxis : aLeftAxis, oldPen[n]);
      FLineSrOld[size_t(n)] = static_cast<TFastLineSeries*>(s);
      // Needed here because the final emptying in BuildSeries passes over the first two of these
      // lines.
      s->Clear();
    } else {
      Kill(*this, FLineSrOld[size_t(n)]);
    }
  }
  if (IsItem(chiOldK)) {
    TChartAxis* a = EnsurePaneAxis(FAxis(chiOldK), p.OldDn);
    for (int n = 5; n >= 1; --n) {
      if (oldK[n])
        EnsurePaneLine(FLineSrOldK[size_t(n)], a, oldPen[n]);
      else
        DestroySeries(FLineSrOldK[size_t(n)]);
    }
  } else {
    HidePaneAxis(FAxis(chiOldK));
    for (int n = 1; n <= 5; ++n) DestroySeries(FLineSrOldK[size_t(n)]);
  }
  for (int n = 3; n >= 1; --n) {
    if (IsItem(chiShift))
      EnsurePriceLine(FLineSrShift[size_t(n)], FArrowKabuka ? FArrowKabuka->VertAxis : aLeftAxis, 153 + n);
    else
      DestroySeries(FLineSrShift[size_t(n)]);
  }
  // A chart without a view has no buttons to update. With one, they show only while the item is on
  // and ShiftD is 1.
  if (View_) View_->SetShiftButtonsVisible(IsItem(chiShift) && GetParam().ShiftD == 1);
}

void TChartA::PhaseBuildSeries() { BuildSeries(); }

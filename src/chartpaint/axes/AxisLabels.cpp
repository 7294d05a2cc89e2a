// Axis labels as the chart base produces them, adjusted per pane: labels
// outside an oscillator's meaningful range hidden, pivot panes named, the
// parent-pivot labels collected for their own drawing, copies of the lower
// panes' labels at the right edge of a wide chart, and the price axes
// without their top and bottom labels. Also the chart title, the pivot level
// lines and the alignment of the right and price sub-pane axes with the
// price axis.

#include <algorithm>
#include <cmath>

#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/market/Sessions.h"

namespace {

// Rewrites axis labels while the chart produces them and draws the title and pivot lines.
// FGetAxisLabel parses each text back into a number, replaces or blanks it by axis and item, may
// paint a copy at the right edge, and then passes the result to the handler saved in C. While
// painting, AxisEnds keeps the end values of each axis between labels, and PtPvLabels gathers the
// values of the parent-pivot axis. AdjustAxes settles the left axis first, because the right axis
// and the price sub-axes take their limits from it.
QString PivotName(int L) {
  static const char* const names[] = {"LBOP", "S2", "S1", "Pivot", "R1", "R2", "HBOP"};
  return L >= -3 && L <= 3 ? QString::fromLatin1(names[L + 3]) : QString();
}

// Indexed by L + 4, so level 0 is FPivot and level 2 is entry 6, FR2; levels beyond 4 either way
// give an empty text.
QString FibPivotName(int L) {
  static const char* const names[] = {"FS4", "FS3", "FS2", "FS1", "FPivot", "FR1", "FR2", "FR3", "FR4"};
  return L >= -4 && L <= 4 ? QString::fromLatin1(names[L + 4]) : QString();
}

// The force index's compression, as the series builder applies it.
Currency CompressForce(Currency v) {
  // Zero and negative input gives 0, which the caller must test before dividing by the result. An
  // input of 20 gives 5 * sqrt(100) = 50.
  if (v <= Currency()) return Currency();
  return Currency(5.0 * std::sqrt(5.0 * v.ToDouble()));
}

}  // namespace

Currency TChartPainting::LabelValue(const QString& AText) {
  QString s = AText;
  // 千株 has to be cut before 株, or a 千 would remain and the number would not parse. Units are
  // dropped without scaling, so "12千株" gives 12.
  for (const QString& cut : {QStringLiteral("%"), QStringLiteral("‰"), QStringLiteral("σ"), QStringLiteral("倍"),
                             QStringLiteral("千株"), QStringLiteral("株"), QStringLiteral(",")}) {
    s.remove(cut);
    s = s.trimmed();
  }
  bool ok = false;
  const double v = s.toDouble(&ok);
  // Text that is no number, or is too large, gives 0 and so looks the same as a real zero label.
  return ok && std::isfinite(v) && std::abs(v) < 9e14 ? Currency(v) : Currency();
}

void TChartPainting::FGetAxisLabel(TChartAxis* Sender, TChartSeries* ASeries, int AValueIndex, QString& ALabelText) {
  if (C.CalcOnly || !Sender) return;
  const Currency v = LabelValue(ALabelText);
  // Nearest whole level, for panes whose labels stand for levels and not for amounts.
  const int L = int(std::nearbyint(v.ToDouble()));
  const TChartParam& prm = C.GetParam();
  const TChtItem item = C.GetAxisItem(Sender);
  bool atLevel = false;  // the label stands at its level L
  const bool priceAxis =
      Sender == C.LeftAxis() || std::find(C.MainSubAxes.begin(), C.MainSubAxes.end(), Sender) != C.MainSubAxes.end();

  // Step 2: per axis, the first match wins.
  if (Sender == C.FAxisDeki) {
    // The text is compared, not v, because v is also 0 for text that does not parse.
    if (ALabelText.trimmed() == QStringLiteral("0")) ALabelText.clear();
  } else if (Sender == C.LeftAxis()) {
    if (v < Currency()) ALabelText.clear();
  } else if (Sender == C.FAxisPtPv && C.FAxisPtPv) {
    // The value is kept before the text is blanked, since the label would otherwise be lost to the
    // later drawing.
    if (prm.PtPvD1 == 1 || prm.PtPvD1 == 2) PtPvLabels.push_back(v);
    ALabelText.clear();
  } else if (Among(item, {chiCaAvs, chiIchiY, chiMarks})) {
    ALabelText.clear();
  } else if (item == chiPivoD) {
    atLevel = true;
    if (L >= -3 && L <= 3) ALabelText = PivotName(L);
  } else if (item == chiFbPvD) {
    atLevel = true;
    if (L >= -4 && L <= 4) ALabelText = FibPivotName(L);
  } else if (item == chiPvDn) {
    if (prm.PivoD2 == 1 || prm.PivoD2 == 2) {
      if (L == 0) ALabelText = QStringLiteral("0 ");
    } else {
      atLevel = true;
      // Unlike the two pivot panes above, a level outside -3..3 loses its label here, as PivotName
      // returns an empty text.
      ALabelText = PivotName(L);
    }
  } else if (item == chiAvZB) {
    atLevel = true;
    // Six numbers share four rows: row 2 carries 6 and 2, row 3 carries 5 and 3. The spaces set
    // the columns, so the copy at the right edge uses this text untrimmed.
    switch (L) {
      case 1:
        ALabelText = QStringLiteral("1   ");
        break;
      case 2:
        ALabelText = QStringLiteral("6   2 ");
        break;
      case 3:
        ALabelText = QStringLiteral("5   3 ");
        break;
      case 4:
        ALabelText = QStringLiteral("4   ");
        break;
      default:
        ALabelText.clear();
        break;
    }
  } else if (item == chiR1) {
    if (v < Currency(-100) || v > Currency()) ALabelText.clear();
  } else if (Among(item, {chiAv1S, chiAv2S, chiAv3S, chiAv1B, chiAv2B, chiAv3B, chiKAMAK, chiVec, chiRCI1, chiC1, chiC2,
                          chiWAD, chiSRoc1, chiFo, chiAd})) {
    if (v < Currency(-100) || v > Currency(100)) {
      ALabelText.clear();
    } else if (item == chiFo && prm.ForD2 == 2) {
      // Undoes the compression to label the real value. With f = 5 * sqrt(5v), v * (v / f)² equals
      // v² / 125: a label at 50 gives f of about 79.06 and r = 20, the input that CompressForce
      // turns into 50.
      const Currency f = CompressForce(v);
      Currency r;
      if (f != Currency()) {
        const Currency q = v / f;
        r = v * q * q;
      }
      const Currency a = r < Currency() ? -r : r;
      // Real values above 0 and up to 10 are hidden as well: a label at 25 stands for 5 and
      // disappears, one at 50 shows "20.0 % ". Zero itself stays.
      if (r < Currency(-100) || r > Currency(100) || (a > Currency() && a <= Currency(10)))
        ALabelText.clear();
      else
        ALabelText = FormatFloat(QStringLiteral("0.0 % "), r.ToDouble());
    }
  } else if (Among(item, {chiPsyc, chiRSI1, chiRSIBB, chiRSIMA, chiVd1, chiQQE, chiVo, chiSto1, chiUo1})) {
    if (v < Currency() || v > Currency(100)) ALabelText.clear();
  }

  // Step 3: the labels of the axis' ends.
  Currency maxV, minV;
  // An entry counts only while the axis has the same limits and format; after a change of any of
  // them the ends are worked out again.
  const auto ends = std::find_if(AxisEnds.begin(), AxisEnds.end(), [&](const TAxisEnds& e) {
    return e.Axis == Sender && e.Min == Sender->Minimum() && e.Max == Sender->Maximum() &&
           e.Format == Sender->AxisValuesFormat;
  });
  if (ends != AxisEnds.end() && static_cast<const TChart&>(C).Painting()) {
    maxV = ends->MaxV;
    minV = ends->MinV;
  } else {
    // The ends take the same way through text and back as v, so both sides carry the format's
    // rounding and can be compared with == below.
    maxV = LabelValue(Sender->LabelText(Sender->Maximum()));
    minV = LabelValue(Sender->LabelText(Sender->Minimum()));
    if (static_cast<const TChart&>(C).Painting())
      AxisEnds.push_back({Sender, Sender->Minimum(), Sender->Maximum(), Sender->AxisValuesFormat, minV, maxV});
  }

  // Step 4: a copy at the right edge of a wide chart.
  const QString trimmed = ALabelText.trimmed();
  // The axes around the price pane and the first comparison axis get no copy here, nor do the end
  // labels of an axis.
  const bool plainAxis = Sender->Visible && Sender != C.LeftAxis() && Sender != C.RightAxis() &&
                         Sender != C.TopAxis() && Sender != C.BottomAxis() && Sender != C.FAxisExCd[1] && v != maxV &&
                         v != minV;
  bool painted = false;
  if (C.IsWide() && !trimmed.isEmpty() && (plainAxis || item == chiAvZB)) {
    TChartCanvas& c = Canvas();
    // The canvas is shared with the rest of the painting, so pen, brush and font are saved here
    // and put back after the copy.
    const TChartPen pen = c.Pen;
    const TChartBrush brush = c.Brush;
    const TChartFont font = c.Font;
    const QString text = item == chiAvZB ? ALabelText : trimmed;
    // Level labels are placed at the whole level, since their text may be a name and v only the
    // parsed original.
    int y = Sender->CalcPosValue(atLevel ? double(L) : v.ToDouble());
    const int right = C.ChartRect().left() + C.ChartRect().width();
    c.Brush = TChartBrush{.Color = C.Color, .Style = bsSolid};
    const bool subPrice = priceAxis && Sender != C.LeftAxis();
    int x = 0;
    if (subPrice) {
      c.Pen = TChartPen{.Color = clBlack};
      c.MoveTo(right, y);
      c.LineTo(right + 6, y);
    }
    if (subPrice && C.IsPtCanShown(true) && C.FArrowKabuka && C.FArrowKabuka->GetVertAxis()) {
      y = Sender->CalcPosValue(v.ToDouble());
      const TChartAxis* base = C.FArrowKabuka->GetVertAxis();
      // The axis' own label becomes the price at the same height on the axis of FArrowKabuka. The
      // variable text was taken earlier, so the copy at the edge still shows the sub-axis value.
      ALabelText = FormatFloat(C.LeftAxis()->AxisValuesFormat, base->CalcPosPoint(y));
      c.Font.Color = clNavy;
      x = right + c.TextWidth(QStringLiteral(" ")) + 5;
    } else {
      c.Font.Color = clBlack;
      // Right-aligned, ending one digit's width before right + GetLegendX(true).
      x = right + C.GetLegendX(true) - c.TextWidth(QStringLiteral("0")) - c.TextWidth(text);
    }
    TextOut(x, y - GetTextH2(), text);
    c.Pen = pen;
    c.Brush = brush;
    c.Font = font;
    painted = true;
  }

  // Step 5: the price axes lose their top and bottom labels.
  if (!painted && priceAxis && (v == maxV || v == minV)) ALabelText.clear();

  // The saved handler runs last and so receives the final text, which may be empty.
  if (C.SavedGetAxisLabel) C.SavedGetAxisLabel(Sender, ASeries, AValueIndex, ALabelText);
}

int TChartPainting::DrawTitle(int ABar) {
  TChartCanvas& c = Canvas();
  c.Brush = TChartBrush{.Color = C.Color, .Style = bsSolid};
  c.Font.Size = 11;
  c.Font.Style = fsBold | fsUnderline;
  c.Pen.Style = psClear;
  c.FillRect(0, 0, C.Width(), GetTextH() + 2);
  c.Brush.Style = bsClear;
  c.Font.Color = clNavy;

  QString t;
  if (C.IsFunStyle()) {
    const int m = C.GetFunMinutes();
    // Half-day bars are named before the minutes are looked at. Otherwise full hours are shown as
    // hours: 120 gives 2時間足, 90 gives 90分足.
    if (C.IsHalfDay())
      t = QStringLiteral(" 半日足 ");
    else if (m > 0 && m % 60 == 0)
      t = QStringLiteral(" %1時間足 ").arg(m / 60);
    else
      t = QStringLiteral(" %1分足 ").arg(m);
  } else {
    t = QStringLiteral(" %1 ").arg(GetStyleNam(C.Style, false));
  }
  // The position is taken before the date is appended, so the title does not jump sideways as ABar
  // changes. The tool panel's width is the leftmost limit.
  int x = C.Width() / 2 - 2 * c.TextWidth(t);
  x = std::max(x, Host ? Host->ToolPanelWidth() : 0);
  if (C.InDspRange(ABar) && ABar < int(C.Datas.size())) {
    const TDateTime dt = C.Datas[size_t(ABar)].Dt;
    t += FormatBarDate(C.Style, false, dt) + QLatin1Char(' ');
    if (C.IsHalfDay()) t = QStringLiteral("%1(%2)").arg(t, GetSessionNam(GetSession(C.Code, dt)));
  }
  const int th = c.TextHeight(t);
  // Measured in the title's font; the update time below is placed by this width after the font has
  // shrunk to 9.
  const int tw = c.TextWidth(t);
  // A QRect built from two points includes its second point, hence the -1: x = 100 and tw = 50
  // cover 100 to 149.
  TitleRect = QRect(QPoint(x, 2), QPoint(x + tw - 1, th + 2 - 1));
  TitlePopup = Host ? Host->ClientToScreen(QPoint(x, th + 2)) : QPoint(x, th + 2);
  if (OnTitlClick && MouseOverTitle)
    c.Brush = TChartBrush{.Color = clInfoBk, .Style = bsSolid};
  else
    c.Brush.Style = bsClear;
  TextOut(x, 2, t);

  c.Font.Size = 9;
  c.Font.Style = 0;
  c.Brush.Style = bsClear;
  if (!C.UpdTime.isEmpty()) TextOut(x + tw + 10, 5, QStringLiteral("更新 ") + C.UpdTime);
  return x;
}

void TChartPainting::DrawPivotLevels(TChartAxis* AAxis, int ALeft, bool ALabelLeft, int ARight) {
  if (!AAxis) return;
  struct TLevel {
    double Value;
    int Pen;
    bool Dotted;
    const char* Name;
  };
  // A dotted half level has the pen of the next level outwards: 2.5 shares 47 with 3, and -0.5
  // shares 50 with -1.
  static constexpr TLevel levels[] = {
      {3, 47, false, "HBOP"},   {2.5, 47, true, "R2-H"}, {2, 48, false, "R2"},     {1.5, 48, true, "R1-2"},
      {1, 49, false, "R1"},     {0.5, 49, true, "Pi-R"}, {0, 253, false, "Pivo"},  {-3, 52, false, "LBOP"},
      {-2.5, 52, true, "S2-L"}, {-2, 51, false, "S2"},   {-1.5, 51, true, "S1-2"}, {-1, 50, false, "S1"},
      {-0.5, 50, true, "Pi-S"},
  };
  // Half levels need a full text line between whole levels; with lines of 12 pixels and levels 10
  // apart they are left out.
  const bool half = std::abs(AAxis->CalcPosValue(0) - AAxis->CalcPosValue(1)) >= GetTextH();
  // FGetAxisLabel blanks the labels of this axis, so its names are written beside the lines
  // instead.
  const bool named = AAxis == C.FAxisPtPv;
  TChartCanvas& c = Canvas();
  for (const TLevel& l : levels) {
    if (l.Dotted && !half) continue;
    const int y = AAxis->CalcPosValue(l.Value);
    const TColor col = LinePens[size_t(l.Pen)].Color;
    c.Pen = TChartPen{.Color = col, .Style = l.Dotted ? psDot : psSolid, .Width = 1};
    c.MoveTo(ALeft, y);
    c.LineTo(ARight, y);
    if (!named) continue;
    const QString name = QString::fromLatin1(l.Name);
    c.Font.Color = col;
    c.Brush.Style = bsClear;
    const int x = ALabelLeft ? ALeft - 1 - c.TextWidth(name) : ARight + 1;
    TextOut(x, y - GetTextH2(), name);
  }
}

void TChartPainting::AdjustAxes() {
  if (!C.FArrowKabuka) return;
  TChartAxis* left = C.LeftAxis();
  TChartAxis* right = C.RightAxis();
  // Must come before the copying below, which reads the left axis' final limits.
  left->AdjustMaxMin();
  right->Visible = C.IsWide();
  if (right->Visible) {
    // The price series is tied to both axes while the right one is visible, and goes back to the
    // left one alone otherwise.
    C.FArrowKabuka->VertAxis = aBothVertAxis;
    right->StartPosition = left->StartPosition;
    right->EndPosition = left->EndPosition;
    right->Logarithmic = left->Logarithmic;
    right->Inverted = left->Inverted;
    right->Increment = left->Increment;
    right->Grid = left->Grid;
    // Trimming first leaves one full-width space before the number, whatever padding the left
    // format has.
    right->AxisValuesFormat = QStringLiteral("　") + left->AxisValuesFormat.trimmed();
    right->TickLength = 4;
    right->TicksVisible = true;
    right->SetMinMax(left->Minimum(), left->Maximum());
    right->AdjustMaxMin();
  } else {
    C.FArrowKabuka->VertAxis = aLeftAxis;
  }
  const int dn = C.Style < ChtStyleRows ? StyleInis[size_t(C.Style)].DnHeight : 0;
  const Currency lo(left->Minimum());
  const Currency span = Currency(left->Maximum()) - lo;
  for (TChartAxis* a : C.MainSubAxes) {
    if (!a) continue;
    a->Logarithmic = left->Logarithmic;
    a->Inverted = left->Inverted;
    a->Increment = left->Increment;
    a->AxisValuesFormat = left->AxisValuesFormat;
    a->Grid = left->Grid;
    // A sub-axis starts at the left minimum and covers dn percent of the span: 1000 to 2000 with
    // dn = 30 gives 1000 to 1300.
    a->SetMinMax(lo.ToDouble(), (lo + span * Currency(dn) / Currency(100)).ToDouble());
    a->AdjustMaxMin();
  }
}

// Only ever widens, so AMax and AMin must hold a starting range on entry; a null or empty series
// leaves them as they are.
void TChartPainting::WidenBySeries(const TChartSeries* ASeries, Currency& AMax, Currency& AMin) {
  if (!ASeries || ASeries->Count() == 0) return;
  AMax = std::max(AMax, Currency(ASeries->MaxYValue()));
  AMin = std::min(AMin, Currency(ASeries->MinYValue()));
}

// The texts painted after everything else: the latest values of each shown
// lower pane at its right edge, in the colours of their lines, and the signed
// length of the current trend in the counter pane.

#include <array>
#include <cmath>

#include "components/ShadedDrawing.h"
#include "components/numbers/NumberFormat.h"
#include "thumbnails/ThumbPaint.h"

namespace {

// The series of one lower pane's labels.
struct TLabelRow {
  TChtItem Item;
  int S1, S2, S3;  // FSrItems slots, -1 none
};

// The panes whose labels come from item series alone.
const TLabelRow ItemLabelRows[] = {
    {chiAv4B, 14, -1, -1},   {chiKAMAS, 17, -1, -1}, {chiKAMAK, 18, -1, -1}, {chiBoAB, 42, -1, -1},
    {chiBoAW, 43, -1, -1},   {chiStc1, 62, 63, -1},  {chiDMI1, 79, 80, 81},  {chiDMI2, 84, 85, 86},
    {chiVec, 87, 88, -1},    {chiCaAvO, 89, 90, -1}, {chiAtrK, 115, -1, -1}, {chiAtr, 116, -1, -1},
    {chiPsyc, 64, -1, -1},   {chiRSI1, 65, 66, -1},  {chiRSI2, 65, 66, -1},  {chiRSIMA, 67, 68, -1},
    {chiVd1, 69, -1, -1},    {chiQQE, 70, 71, -1},   {chiRCI1, 72, 73, 74},  {chiRCI2, 72, 73, 74},
    {chiSto1, 75, 76, -1},   {chiSto2, 75, 76, -1},  {chiDSto, 77, 78, -1},  {chiR1, 91, -1, -1},
    {chiUo1, 94, -1, -1},    {chiWAD, 95, -1, -1},   {chiSRoc1, 98, 99, -1}, {chiCo1, 100, -1, -1},
    {chiObv2, 101, 102, 103}, {chiVo, 105, 104, -1}, {chiFo, 106, 107, -1},  {chiAd, 108, -1, -1},
};

// A missing or inactive series takes no label row, so the remaining labels close up instead of
// leaving a gap.
bool LabelCounts(const TChartSeries* s) { return s && s->Active; }

}  // namespace

// A pane too low for its labels shows fewer of them. With a text height of 12, two or three labels
// in a height of 17 shrink to one, since 17 is below 18, and three in a height of 29 shrink to
// two, since 29 is below 30. The caller keeps the first labels and drops the later ones.
int ThumbLabelRows(int Count, int Height, int TextH) {
  if (Count == 2 && Height < 1.5 * TextH) return 1;
  if (Count == 3 && Height < 1.5 * TextH) return 1;
  if (Count == 3 && Height < 2.5 * TextH) return 2;
  return Count;
}

// Only these five colours are darkened; the label text otherwise has exactly the colour of its
// series.
TColor ThumbLabelColor(TColor Color) {
  switch (Color) {
    case clSilver:
    case clGray:
    case clLime:
    case clYellow:
    case clAqua:
      return QColorToColor(DarkenColor(ColorToQColor(Color), 128));
    default:
      return Color;
  }
}

// Needs at least three trends and leaves N untouched when it returns false.
bool ThumbTrendCount(std::span<const TThumbTrend> Trends, int& N) {
  if (Trends.size() < 3) return false;
  const TThumbTrend& l = Trends.back();
  const TThumbTrend& p = Trends[Trends.size() - 2];
  // When the last two trends have the same TrTop, the earlier one is measured, otherwise the last.
  // Both ends count, so a trend from bar 10 to bar 14 gives 5, or -5 when the last trend has TrTop
  // set.
  N = p.TrTop == l.TrTop ? p.TrEnd - p.TrStart + 1 : l.TrEnd - l.TrStart + 1;
  if (l.TrTop) N = -N;
  return true;
}

QString TThumbPainter::GetSeriesValueText(TChartSeries* Series, int Mult) const {
  if (!Series) return {};
  int i = Series->Count() - 1;
  // For FSrDk the value is taken from the point before the last one, so a single point there gives
  // an empty text.
  if (Series == C.FSrDk) --i;
  if (i < 0) return {};
  // Rounded to four decimals before formatting, so that noise in the double does not tip the
  // displayed digits.
  const double v = std::nearbyint(Series->YValues[i] * Mult * 10000) / 10000;
  const TChartAxis* axis = Series->GetVertAxis();
  return FormatFloat(axis ? axis->AxisValuesFormat : QStringLiteral("0.00"), v).trimmed();
}

void TThumbPainter::AfterDraw() {
  if (!C.HasChartData()) return;
  bool first = true;
  const TDataRowB& last = C.FDatas[size_t(C.FLastIndex)];
  // A slot of -1 becomes a null series, which DrawValueLabels passes over; this lets each table
  // row have one to three series.
  auto item = [this](int slot) { return slot < 0 ? nullptr : C.FSrItems[size_t(slot)]; };
  for (int k = ThumbPaneItemFirst; k <= ThumbPaneItemLast; ++k) {
    const TChtItem it = TChtItem(k);
    if (!TChartB::IsItem(it)) continue;
    switch (it) {
      case chiAv1B:
      case chiAv2B:
      case chiAv3B:
        // The three average items share one pane, so the first one shown writes the labels for the
        // group and the others are skipped.
        if (first) DrawValueLabels(C.FSrLinesA[3], C.FSrLinesA[4], C.FSrLinesA[5]);
        first = false;
        continue;
      case chiAvZB:
        DrawValueLabels(C.FSrPos, nullptr, nullptr);
        continue;
      case chiMACD:
        // The histogram is split over two bar series, and the sign of the latest value picks the
        // one whose value and colour are shown. Zero goes to FSrBars[2].
        DrawValueLabels(item(58), item(59), last.MacdHist >= Currency() ? C.FSrBars[2] : C.FSrBars[3]);
        continue;
      case chiEld:
        DrawValueLabels(C.FSrBars[4], C.FSrBars[5], nullptr);
        continue;
      case chiExCdK:
        DrawValueLabels(last.ExCdK > Currency() ? C.FSrBars[0] : C.FSrBars[1], nullptr, nullptr);
        continue;
      case chiDeki:
        if (C.FHasDk) DrawValueLabels(C.FSrDk, nullptr, nullptr);
        continue;
      case chiHg:
        DrawHgCount(C.FAxHg);
        continue;
      default:
        break;
    }
    // Items with no case of their own are looked up here; one without a table row simply gets no
    // label.
    for (const TLabelRow& r : ItemLabelRows)
      if (r.Item == it) {
        DrawValueLabels(item(r.S1), item(r.S2), item(r.S3));
        break;
      }
  }
  // The front overlays come last and therefore lie over the labels as well.
  if (MyDraw) MyDraw(C, false);
}

void TThumbPainter::DrawValueLabels(TChartSeries* S1, TChartSeries* S2, TChartSeries* S3) {
  struct TLabel {
    QString Text;
    TColor Color = clBlack;
  };
  std::array<TLabel, 3> labels;
  int count = 0;
  const TChartAxis* axis = nullptr;
  for (TChartSeries* s : {S1, S2, S3}) {
    if (!LabelCounts(s)) continue;
    TLabel& l = labels[size_t(count++)];
    // The position label is read straight from the last row and not from the series point; the two
    // spaces added move it left, as the texts are aligned at the right.
    if (s == C.FSrPos && s == S1 && C.IsValid(C.FLastIndex))
      l.Text = QString::number(C.FDatas[size_t(C.FLastIndex)].AvZ) + QStringLiteral("  ");
    else
      l.Text = GetSeriesValueText(s, 1);
    l.Color = s->SeriesColor;
    // The labels are centred on the axis of the last series that counted, so the series passed
    // together should share a pane.
    axis = s->GetVertAxis();
  }
  if (count == 0 || !axis) return;
  TChartCanvas& cv = C.Canvas();
  cv.Font = C.RightAxis()->LabelsFont;
  const int textH = C.TextH(), textH2 = C.TextH2();
  const int height = axis->IEndPos() - axis->IStartPos();
  const int y0 = (axis->IStartPos() + axis->IEndPos()) / 2 - textH2;
  // Cut down only after the texts are collected, so the order of S1, S2 and S3 is also their
  // priority.
  count = ThumbLabelRows(count, height, textH);
  std::array<int, 3> ys{0, 0, 0};
  if (count == 1) {
    ys[0] = y0;
  } else if (count == 2) {
    ys[0] = y0 - textH2;
    ys[1] = y0 + textH2;
  } else {
    ys[0] = y0 - textH;
    ys[1] = y0;
    ys[2] = y0 + textH;
  }
  // The FSrDk value gets its unit on a second line below it. This comes after the cut to the
  // pane's height, so the unit is written even in a low pane.
  if (LabelCounts(S1) && S1 == C.FSrDk && count == 1) {
    labels[1] = {GetDkUnitText(true), S1->SeriesColor};
    ys[1] = ys[0] + textH;
    count = 2;
  }
  cv.Brush.Style = bsClear;
  for (int k = 0; k < count; ++k) {
    // A label at or above the top edge of the canvas is left out instead of being drawn cut off.
    if (ys[size_t(k)] <= 0) continue;
    const TLabel& l = labels[size_t(k)];
    cv.Font.Color = ThumbLabelColor(l.Color);
    // The width includes one extra space, which keeps the text a little off the right edge.
    cv.TextOut(C.Width() - cv.TextWidth(l.Text + QLatin1Char(' ')) + 2, ys[size_t(k)], l.Text);
  }
}

// The trend length is written at mid height of the pane, its sign choosing the colour. Without the
// Trends hook, or with fewer than three trends, nothing is written.
void TThumbPainter::DrawHgCount(TChartAxis* Axis) {
  TChartCanvas& cv = C.Canvas();
  cv.Font = C.RightAxis()->LabelsFont;
  if (Axis != C.FAxHg || !Axis || !Trends) return;
  int n = 0;
  if (!ThumbTrendCount(Trends(), n)) return;
  const QString t = FormatTrend(n, 2);
  cv.Font.Color = GetUpDnColor(n, true);
  cv.Brush.Style = bsClear;
  cv.TextOut(C.Width() - cv.TextWidth(t + QLatin1Char(' ')) + 2, (Axis->IStartPos() + Axis->IEndPos()) / 2 - C.TextH2(),
             t);
}

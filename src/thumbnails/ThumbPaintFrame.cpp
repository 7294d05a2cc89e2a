// The frame of a thumbnail, painted before the axes: the title band with the
// stock's name and the date of the last bar, the alternating bands of the
// lower panes with their captions, and the "Multi" pane of the averaged
// candles. Also the chart's colours and the painter's hooks.

#include <algorithm>
#include <cmath>

#include "components/numbers/NumberFormat.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ColorPresets.h"
#include "datastore/settings/Settings.h"
#include "thumbnails/ThumbHost.h"
#include "thumbnails/ThumbPaint.h"

namespace {

// The date text's widest form, kept free beside the title.
const QString DateRoom = QStringLiteral(" (99/99)");

// BeforeDrawAxes walks this table from top to bottom, so the row order decides how the band
// colours alternate. A row is used when its item is shown and its condition holds. Rows may share
// an axis; each one then fills the same band again, and the last one's caption is what remains
// visible. A null caption means DrawPaneBand writes no text.
const TPaneBandRow PaneBandRows[] = {
    {chiAv1B, &TChartB::FAxAvB, "Ave", pbAve1},
    {chiAv2B, &TChartB::FAxAvB, "Ave", pbAve2},
    {chiAv3B, &TChartB::FAxAvB, "Ave", pbAve3},
    {chiAvZB, &TChartB::FAxAvZB, "Position", pbAlways},
    {chiAv4B, &TChartB::FAxAv4B, "Average Signal", pbAlways},
    {chiKAMAS, &TChartB::FAxKAMAS, "KAMA Slope", pbAlways},
    {chiKAMAK, &TChartB::FAxKAMAK, "KAMA Divergence", pbAlways},
    {chiBoAB, &TChartB::FAxBoAB, "Bollinger", pbAlways},
    {chiBoAW, &TChartB::FAxBoAW, "Bollinger Band Width", pbAlways},
    {chiMACD, &TChartB::FAxMACD, "MACD", pbAlways},
    {chiStc1, &TChartB::FAxStc, "STC", pbAlways},
    {chiDMI1, &TChartB::FAxDMI1, "DMI", pbAlways},
    {chiDMI2, &TChartB::FAxDMI2, "DMI2", pbAlways},
    {chiVec, &TChartB::FAxVec, "Vector", pbAlways},
    {chiCaAvO, &TChartB::FAxCaAvO, "Heikin Osc", pbAlways},
    {chiCaAvs, &TChartB::FAxCaAvs, "Multi", pbAlways},
    {chiAtrK, &TChartB::FAxAtrK, "Dif ATR", pbAlways},
    {chiAtr, &TChartB::FAxAtr, "ATR", pbAlways},
    {chiPsyc, &TChartB::FAxPsyc, "Psychological", pbAlways},
    {chiRSI1, &TChartB::FAxRSI, "RSI", pbAlways},
    {chiRSI2, &TChartB::FAxRSI, "RSI(2)", pbAlways},
    {chiRSIMA, &TChartB::FAxRSIMA, "RSIOMA", pbAlways},
    {chiVd1, &TChartB::FAxVd, "VLDMI", pbAlways},
    {chiQQE, &TChartB::FAxQQE, "QQE", pbAlways},
    {chiRCI1, &TChartB::FAxRCI, "RCI", pbAlways},
    {chiRCI2, &TChartB::FAxRCI, "RCI(2)", pbAlways},
    {chiSto1, &TChartB::FAxSto, "Stochastics", pbAlways},
    {chiSto2, &TChartB::FAxSto, "Stochastics(Slow)", pbAlways},
    {chiDSto, &TChartB::FAxDSto, "Doda Stochastics", pbAlways},
    {chiR1, &TChartB::FAxR, "%R", pbAlways},
    {chiC1, &TChartB::FAxC, "Candle Power", pbAlways},
    {chiUo1, &TChartB::FAxUo, "Ultimate Oscillator", pbAlways},
    {chiWAD, &TChartB::FAxWAD, "WAD", pbAlways},
    {chiEld, &TChartB::FAxEld, "Elder Bull/Bear", pbAlways},
    {chiSRoc1, &TChartB::FAxSRoc, "S-ROC", pbAlways},
    {chiCo1, &TChartB::FAxCo, "Coppock", pbAlways},
    {chiObv2, &TChartB::FAxObv, "OBV", pbVolume},
    {chiVo, &TChartB::FAxVo, "Volume Ratio", pbVolume},
    {chiFo, &TChartB::FAxFo, "Force Index", pbVolume},
    {chiAd, &TChartB::FAxAd, "A/D", pbVolume},
    {chiExCdK, &TChartB::FAxExCdK, "ExCode", pbExCd},
    {chiDeki, &TChartB::FAxDeki, "Volume", pbVolume},
    {chiHg, &TChartB::FAxHg, nullptr, pbAlways},
};

// The chart rectangle's right edge, excluded as the canvas takes it.
int ChartRight(const QRect& r) { return r.left() + r.width(); }

// Looked up afresh at each call, so a change of style takes effect at the next paint without the
// painter keeping a copy.
const TStyleIni& ThumbIni() { return StyleInis[size_t(TChartB::GetStyle())]; }

// These conditions come on top of the item being shown. An average band also needs its period to
// be at least 1, a pbVolume row needs FHasDk, and pbExCd needs a second item, chiExCd, switched on
// as well.
bool CondMet(const TChartB& C, TPaneBandCond cond, const TChartParam& p) {
  switch (cond) {
    case pbAve1:
      return p.Ave1 >= 1;
    case pbAve2:
      return p.Ave2 >= 1;
    case pbAve3:
      return p.Ave3 >= 1;
    case pbVolume:
      return C.FHasDk;
    case pbExCd:
      return TChartB::IsItem(chiExCd);
    case pbAlways:
      break;
  }
  return true;
}

}  // namespace

// Shortens the name one character at a time until title and date room together are narrower than
// the chart. The width measure is passed in, so the text can be worked out without a canvas.
QString ThumbTitleText(const QString& Code, const QString& Name, bool ShowCd, int ChartWidth,
                       const std::function<int(const QString&)>& TextWidth) {
  QString w = Name;
  qsizetype n = w.size();
  for (;;) {
    w = w.left(n);
    QString s = ShowCd ? QStringLiteral(" %1：%2 ").arg(Code, w) : QStringLiteral(" %1 ").arg(w);
    if (TextWidth(s + DateRoom) < ChartWidth) return s;
    // At five characters the search ends, and the name is returned without the code even if it is
    // still too wide. A name of eight characters is tried at 8, 7, 6 and 5. A name that starts at
    // five or fewer, or empty, gets one try, so the loop ends for any length.
    if (n <= 5) return QStringLiteral(" %1 ").arg(w);
    --n;
  }
}

std::span<const TPaneBandRow> ThumbPaneBandRows() { return PaneBandRows; }

// The hooks capture this painter and tie it to the chart's own paint steps: bands before the axes,
// bars before the series, labels after the drawing. The chart is held by reference and must
// outlive the painter.
TThumbPainter::TThumbPainter(TChartB& chart) : C(chart) {
  C.OnBeforeDrawAxes = [this](TChart*) { BeforeDrawAxes(); };
  C.OnBeforeDrawSeries = [this](TChart*) { BeforeDrawSeries(); };
  C.OnAfterDraw = [this](TChart*) { AfterDraw(); };
  C.OnSetColors = [this](TChartB&) { SetColors(); };
  // Runs twice per paint of a chart with data: with true at the end of BeforeDrawAxes, and with
  // false at the end of AfterDraw.
  MyDraw = [this](TChartB&, bool back) { DrawOverlays(back); };
  Trends = [this]() {
    // The view is rebuilt at each call and the returned span points into it, so a span must not be
    // kept across the next call.
    TrendView_.clear();
    for (const TTrendDataB& t : C.FTrends) TrendView_.push_back({t.TrStart, t.TrEnd, t.TrTop});
    return std::span<const TThumbTrend>(TrendView_);
  };
}

// The chart may go on painting after the painter is gone, and a hook left behind would call into a
// destroyed object.
TThumbPainter::~TThumbPainter() {
  C.OnBeforeDrawAxes = nullptr;
  C.OnBeforeDrawSeries = nullptr;
  C.OnAfterDraw = nullptr;
  C.OnSetColors = nullptr;
}

// Numbers 0 to 2 are fixed shades from white to mid grey; any other number takes the colour stored
// in the style. DrawPaneBand also uses this for its separator on a black background.
TColor TThumbPainter::GetGridColor() {
  switch (ThumbIni().BkLineNo) {
    case 0:
      return 0xFFFFFF;
    case 1:
      return 0xC0C0C0;
    case 2:
      return 0x808080;
    default:
      return ThumbIni().BkLineCol;
  }
}

void TThumbPainter::SetColors() {
  const TStyleIni& ini = ThumbIni();
  TColor c1 = 0, c2 = 0, c3 = 0;
  GetBkPreset(ini, ini.BkColorNo, c1, c2, c3);
  // BackColor and Color are the two shades that DrawPaneBand alternates between, so they must be
  // set before the bands are painted.
  C.BackColor = c1;
  C.Color = c3;
  const TColor grid = GetGridColor();
  const bool dots = ini.BkLineNo != 0;
  const TAxisMember axes[] = {
      &TChartB::FAxAvB,  &TChartB::FAxAvZB, &TChartB::FAxBoAB, &TChartB::FAxMACD,  &TChartB::FAxStc,
      &TChartB::FAxDMI1, &TChartB::FAxDMI2, &TChartB::FAxVec,  &TChartB::FAxAtr,   &TChartB::FAxPsyc,
      &TChartB::FAxRSI,  &TChartB::FAxVd,   &TChartB::FAxQQE,  &TChartB::FAxRCI,   &TChartB::FAxSto,
      &TChartB::FAxDSto, &TChartB::FAxR,    &TChartB::FAxC,    &TChartB::FAxCo,    &TChartB::FAxUo,
      &TChartB::FAxWAD,  &TChartB::FAxEld,  &TChartB::FAxBarB, &TChartB::FAxBarC,  &TChartB::FAxSRoc,
      &TChartB::FAxObv,  &TChartB::FAxVo,   &TChartB::FAxFo,   &TChartB::FAxAd,    &TChartB::FAxExCdK,
      &TChartB::FAxCaAvs, &TChartB::FAxDeki, &TChartB::FAxAnWtX};
  auto setGrid = [&](TChartAxis* a) {
    // An axis pointer that is null is passed over, so the list may name axes the chart has not
    // created.
    if (!a) return;
    a->Grid.Color = grid;
    a->Grid.Mode = pmCopy;
    a->Grid.SmallDots = dots;
  };
  setGrid(C.TopAxis());
  setGrid(C.BottomAxis());
  setGrid(C.RightAxis());
  for (TAxisMember m : axes) setGrid(C.*m);
  if (OnPanelColor) OnPanelColor(C.Color);
}

// Changes colours only; the pen style, its width and the brush style stay as the caller set them.
// DrawMultiPane relies on this and sets those once before its loop.
void TThumbPainter::SetKaiUriColor(bool ABuy) {
  const TStyleIni& ini = ThumbIni();
  TChartCanvas& cv = C.Canvas();
  cv.Brush.Color = ABuy ? ini.clKaiB : ini.clUriB;
  cv.Pen.Color = ABuy ? ini.clKaiL : ini.clUriL;
}

void TThumbPainter::SetPenBrush(TColor APen, TColor ABrush) {
  TChartCanvas& cv = C.Canvas();
  cv.Pen = TChartPen{.Color = APen, .Style = psSolid, .Width = 1, .Mode = pmCopy};
  // A brush colour of 0 means leave the brush alone, so black, which is also 0, cannot be asked
  // for here.
  if (ABrush != 0) cv.Brush.Color = ABrush;
}

// The order matters, as later steps paint over earlier ones: title band, date, pane bands with
// their captions, then the back overlays. The axes and series come after this.
void TThumbPainter::BeforeDrawAxes() {
  TChartCanvas& cv = C.Canvas();
  // The title band.
  cv.Font = C.TitleFont;
  cv.Brush = TChartBrush{.Color = C.Color, .Style = bsSolid};
  cv.Pen.Style = psClear;
  cv.FillRect(0, 0, C.ChartWidth(), C.TextH());
  // TChartB::Resize measures the title with the same rule for size and boldness to set the top
  // margin. Change both together, or the title no longer fits its margin.
  cv.Font.Size = TitleFontT == 1 ? 13 : TitleFontT == 2 ? 15 : C.TitleFont.Size;
  cv.Font.Style = TitleFontT != 0 ? fsBold : 0;
  cv.Font.Color = clNavy;

  const QString s = ThumbTitleText(C.FCd, C.FNam, C.FShowCd, C.ChartWidth(),
                                    [&cv](const QString& t) { return cv.TextWidth(t); });
  const int x = int(std::nearbyint((C.ChartWidth() - cv.TextWidth(s)) / 2.0));
  cv.Brush.Style = bsClear;
  cv.TextOut(x, 0, s);
  // An empty chart still shows its title. From here on FLastIndex is used to index the rows.
  if (!C.HasChartData()) return;

  const int x2 = x + cv.TextWidth(s);
  cv.Font.Size = 9;
  QString date;
  TChartB::DateText(true, date, C.FDatas[size_t(C.FLastIndex)].Dt);
  const QString d = QStringLiteral(" (%1)").arg(date);
  // The title is centred, so only half of the free width lies to its right. In a chart and canvas
  // 200 wide, a title of 150 starts at 25 and ends at 175, and a date wider than 25 is left out.
  if (x2 + cv.TextWidth(d) <= C.Width()) cv.TextOut(x2, 3, d);

  if (OnSelGlyph) OnSelGlyph(ThumbHost().InCdList(C.FCd));

  const int kind = TChartB::GetChartKind();
  // Resize lays out no lower panes for tkRenko, tkKagi, tkPF and tkAnWt, so there are no bands to
  // paint for them.
  if (kind < tkRenko || kind > tkAnWt) {
    bool flip = true;
    const TChartParam& p = TChartB::Param();
    for (const TPaneBandRow& row : PaneBandRows) {
      if (!TChartB::IsItem(row.Item) || !CondMet(C, row.Cond, p)) continue;
      TChartAxis* axis = C.*row.Axis;
      DrawPaneBand(axis, row.Caption ? row.Caption : "", flip);
      // The pane's content has to follow its band, whose fill would otherwise cover it.
      if (row.Item == chiCaAvs) {
        DrawMultiPane();
      } else if (row.Item == chiHg && axis && axis->IsVisible()) {
        // This caption stands at the bottom of its pane, not at the top, which is why its table
        // row carries no caption.
        cv.Font.Color = clGray;
        cv.Brush.Style = bsClear;
        cv.TextOut(C.ChartRect().left() + 2, axis->IEndPos() - C.TextH() - 2, QStringLiteral("Counter"));
      }
    }
  }
  if (MyDraw) MyDraw(C, true);
}

void TThumbPainter::DrawPaneBand(TChartAxis* Axis, const char* Caption, bool& Flip) {
  // A hidden pane returns before Flip changes, so hidden panes do not disturb the alternation of
  // the bands that are painted.
  if (!Axis || !Axis->IsVisible()) return;
  TChartCanvas& cv = C.Canvas();
  const QRect r = C.ChartRect();
  cv.Brush = TChartBrush{.Color = Flip ? C.Color : C.BackColor, .Style = bsSolid};
  cv.Pen.Style = psClear;
  cv.FillRect(r.left() + 1, Axis->IStartPos(), ChartRight(r), Axis->IEndPos());
  Flip = !Flip;
  cv.Font.Color = clGray;
  cv.Brush.Style = bsClear;
  if (*Caption) cv.TextOut(r.left() + 2, Axis->IStartPos() + 2, QString::fromUtf8(Caption));
  const TColor back = C.BackColor;
  // The separator is black, except on a black background, where it takes the grid colour to stay
  // visible.
  cv.Pen = TChartPen{.Color = back != clBlack ? clBlack : GetGridColor(), .Style = psSolid, .Width = 1, .Mode = pmCopy};
  cv.Line(r.left() + 1, Axis->IStartPos(), ChartRight(r), Axis->IStartPos());
}

// Each shown bar becomes a column of nine cells, one per entry of CanAv, coloured by the sign of
// its run. The cell chosen by CanAvS is taller than the others and carries the label at the left.
void TThumbPainter::DrawMultiPane() {
  TChartAxis* ax = C.FAxCaAvs;
  if (!ax || !ax->IsVisible() || !C.FSrKabu || C.FSrKabu->Count() < 1) return;
  TChartCanvas& cv = C.Canvas();
  cv.Pen = TChartPen{.Color = cv.Pen.Color, .Style = psSolid, .Width = 1, .Mode = pmCopy};
  cv.Brush.Style = bsSolid;
  const int top = ax->IStartPos(), bottom = ax->IEndPos();
  // Nine cells share ten steps. At height 105 the step is 10; with CanAvS 4, cells 1 to 3 take 30
  // from the top, cells 9 to 5 take 50 from the bottom, and cell 4 gets the remaining 25,
  // including what the integer division left over.
  const int step = (bottom - top) / 10;
  int labelY = top;
  int xl = 0;
  const int canAvS = TChartB::Param().CanAvS;
  const int half = GetBarHalf(GetBarWidth());
  // CanAvS outside 1 to 9 draws no columns, which also keeps the CanAv index below within 0 to 8.
  // The captions are still written.
  for (int i = C.FStartIndex; i <= C.FLastIndex && canAvS >= 1 && canAvS <= 9; ++i) {
    // A bar is left out when the row before it has no close. The left edge is not moved on, so the
    // next drawn column widens to cover the gap.
    if (!C.IsValid(i - 1) || C.FDatas[size_t(i - 1)].Ed <= Currency()) continue;
    const auto& run = C.FDatas[size_t(i)].CanAv;
    const int x = C.BarX(i - C.FStartIndex);
    // Columns touch: each starts where the last one ended.
    if (xl == 0) xl = x - half;
    const int xr = x + half;
    int y = top;
    for (int k = 1; k <= canAvS - 1; ++k) {
      const int v = run[size_t(k - 1)].CaRun;
      SetKaiUriColor(v > 0);
      // A run of 0 leaves the cell empty, but y still moves on so that the cells below keep their
      // places.
      if (v != 0) cv.Rectangle(xl, y, xr, y + step);
      y += step;
    }
    const int yMid = y;
    y = bottom;
    for (int k = 9; k >= canAvS; --k) {
      const int v = run[size_t(k - 1)].CaRun;
      SetKaiUriColor(v > 0);
      int boxTop = y - step;
      if (k == canAvS) {
        boxTop = yMid;
        // In the chosen cell a run of exactly 1 or -1 gets a colour of its own for edge and fill,
        // which sets it apart from longer runs.
        if (v == 1 || v == -1) {
          const TColor c = LinePens[v == 1 ? 58 : 59].Color;
          SetPenBrush(c, c);
        }
        // Recomputed for each column with the same result, as it depends on the pane and CanAvS
        // alone; without a column the label stays at the top.
        labelY = (yMid + y) / 2 - C.TextH2() + 1;
      }
      if (v != 0) cv.Rectangle(xl, boxTop, xr, y);
      y = boxTop;
    }
    xl = xr;
  }
  cv.Brush.Style = bsClear;
  cv.Font.Color = clGray;
  const QRect r = C.ChartRect();
  cv.TextOut(r.left() + 2, top + 2, QStringLiteral("Multi"));
  cv.Brush = TChartBrush{.Color = C.BackColor, .Style = bsSolid};
  const QString t = FormatFloat(QStringLiteral("<0>"), canAvS);
  const int plotLeft = C.BottomAxis()->IStartPos();
  // Placed next to the plot's left edge but kept at least 2 inside the chart rectangle, so a wide
  // label is not cut off.
  cv.TextOut(std::max(plotLeft - cv.TextWidth(t) + 4, r.left() + 2), labelY, t);
}

// Pens and colours of the chart's painting: the canvas pen from a line id of
// the line-pen table or from the 16 standard colours, the plain polygons the
// painting draws, and the colour choices that depend on a dark background.

#include <array>
#include <cstdlib>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/ChartPaintLink.h"
#include "components/ShadedDrawing.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/CandleDrawing.h"
#include "datastore/chartshared/ChartPens.h"

namespace {

// The 16 standard colours by index.
constexpr std::array<TColor, 16> LColors = {clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
                                            clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};

}  // namespace

void TChartA::SetLinePen(int AId) {
  if (AId < 0 || AId >= LinePenCount) {
    const QString msg = QStringLiteral("SetLinePen=%1").arg(AId);
    // While painting: logged once and drawn in a plain black pen, so a bad
    // id in the settings never stops a paint with a message box.
    if (Painting_) {
      Painting_->ErrLogOnce(msg, QStringLiteral("TChartA.SetLinePen"));
      Canvas().Pen = TChartPen{};
      return;
    }
    // A hidden chart has nobody to tell: the log keeps it.
    if (View_ && !CalcOnly)
      View_->ShowMessage(msg);
    else
      ErrLog(msg, QStringLiteral("TChartA.SetLinePen"));
    return;
  }
  ApplyLinPenId(AId, Canvas().Pen);
}

bool TChartA::SetLColors(int AColor, int AWidth) {
  if (AColor < 0 || AColor > 15) {
    const QString msg = QStringLiteral("SetLColors(AColor: %1, ) Error").arg(AColor);
    if (Painting_) {
      Painting_->ErrLogOnce(msg, QStringLiteral("TChartA.SetLColors"));
      Canvas().Pen = TChartPen{};
      Canvas().Font.Color = clBlack;
      return false;
    }
    if (View_ && !CalcOnly)
      View_->ShowMessage(msg);
    else
      ErrLog(msg, QStringLiteral("TChartA.SetLColors"));
    return false;
  }
  if (AWidth == 0) return false;
  TChartCanvas& c = Canvas();
  c.Pen.Color = LColors[size_t(AColor)];
  c.Font.Color = LColors[size_t(AColor)];
  if (AWidth > 0) {
    c.Pen.Width = AWidth;
    c.Pen.Style = psSolid;
  } else {
    // 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; a number past the styles
    // draws solid.
    const int style = std::abs(AWidth);
    c.Pen.Width = 1;
    c.Pen.Style = style <= psClear ? TPenStyle(style) : psSolid;
  }
  return true;
}

void TChartA::FillQuad(TChartCanvas& ACanvas, TColor APen, int ALeft, int ATop, int ARight, int ABottom, int AFill) {
  ACanvas.Pen.Color = APen;
  if (AFill > 0) {
    ACanvas.Brush.Color = TColor(AFill);
    ACanvas.Brush.Style = bsSolid;
  } else {
    ACanvas.Brush.Style = bsClear;
  }
  const QPoint pts[] = {{ALeft, ATop}, {ARight, ATop}, {ARight, ABottom}, {ALeft, ABottom}};
  ACanvas.Polygon(pts);
}

void TChartA::FillTriangle(TChartCanvas& ACanvas, TColor APen, const QPoint& A, const QPoint& B, const QPoint& C,
                           int AFill) {
  ACanvas.Pen.Color = APen;
  if (AFill >= 0) {
    ACanvas.Brush.Color = TColor(AFill);
    ACanvas.Brush.Style = bsSolid;
  } else {
    ACanvas.Brush.Style = bsClear;
  }
  const QPoint pts[] = {A, B, C};
  ACanvas.Polygon(pts);
}

void TChartA::DrawPolyLine(std::span<const QPoint> APoints) {
  TChartCanvas& c = Canvas();
  for (size_t i = 1; i < APoints.size(); ++i) {
    c.MoveTo(APoints[i - 1].x(), APoints[i - 1].y());
    c.LineTo(APoints[i].x(), APoints[i].y());
  }
}

TColor TChartA::DarkenByBack(TColor AColor, int N) const {
  if (!IsDarkBack()) return AColor;
  return QColorToColor(DarkenColor(ColorToQColor(AColor), N));
}

TColor TChartA::GetIndexCapC() const { return StyleInis[Style].IndexCapC; }

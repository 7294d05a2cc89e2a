// The stock's drawings on a thumbnail (text notes, horizontal lines, trend
// lines from the drawings file the chart window writes) and the two
// automatic objects between the shown range's highest high and lowest low:
// Fibonacci levels and the Gann fan. The thumbnail only reads the file, and
// reads it again only when its write time changed.

#include <QFile>
#include <algorithm>
#include <cmath>
#include <exception>

#include "chart/drawings/TrLineRecords.h"
#include "components/ErrorReport.h"
#include "components/files/Files.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/files/DataFolders.h"
#include "platform/Exception.h"
#include "thumbnails/ThumbOverlayRules.h"
#include "thumbnails/ThumbPaint.h"

namespace {

// The point of the line (X0, Y0) - (X1, Y1) at height Y.
int DrawXAtY(int X0, int Y0, int X1, int Y1, int Y) {
  // A horizontal line has no single crossing and would divide by zero, so its start is returned.
  // Otherwise the x is interpolated: (0, 100) - (200, 300) at height 150 gives 50.
  if (Y1 == Y0) return X0;
  return X0 + int(std::lround(double(Y - Y0) * (X1 - X0) / double(Y1 - Y0)));
}

}  // namespace

// The returned time is the cache key: DrawDrawings stores it in FLinDate, and the next call
// compares it with the file. A missing file empties the drawings and returns 0.
TDateTime TChartB::OpenCdsLin() {
  const QString name = ::GetLinFileName(FCd);
  if (name.isEmpty() || !QFile::exists(name)) {
    FTrLines.clear();
    FLinName.clear();
    return 0;
  }
  const TDateTime d = GetFileDate(name);
  // The name is compared too, since another stock's file can carry the same write time.
  if (d == FLinDate && name == FLinName) return FLinDate;
  FTrLines.clear();
  FLinName = name;
  try {
    // Loaded, never bound to the file: nothing is ever written back.
    TClientDataSet ds;
    ds.LoadFromFile(name);
    ds.SetIndexFieldNames(QStringLiteral("Chart"));
    FTrLines = ThumbReadDrawings(ds);
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("TChartB.OpenCdsLin"), FCd,
                GetStyleNam(GetStyle(), false));
  }
  // The time is returned after a failed load as well, so a file that cannot be read is not tried
  // again until it changes.
  return d;
}

bool TThumbPainter::SetLColors(int AColor, int AWidth) {
  TColor color = clBlack;
  if (!ThumbLineColor(AColor, color)) {
    ThumbPrgError(QStringLiteral("SetLColors(AColor: %1, ) Error").arg(AColor));
    return false;
  }
  // Width 0 means no line: the pen stays untouched and the caller skips the stroke.
  if (AWidth == 0) return false;
  TChartCanvas& cv = C.Canvas();
  cv.Pen.Color = color;
  cv.Font.Color = color;
  // A negative width codes a one-pixel line whose style number is the width without its sign,
  // capped at psDashDotDot; -1 picks style 1.
  if (AWidth < 0) {
    cv.Pen.Width = 1;
    cv.Pen.Style = TPenStyle(std::min(-AWidth, int(psDashDotDot)));
  } else {
    cv.Pen.Width = AWidth;
    cv.Pen.Style = psSolid;
  }
  return true;
}

void TThumbPainter::DrawMemoText(int X0, int X1, const QString& Text, int Size, TColor Color, int Placement, int Y0,
                                 int Y1) {
  if (Text.trimmed().isEmpty()) return;
  TChartCanvas& cv = C.Canvas();
  cv.Font.Color = Color;
  cv.Font.Size = Size;
  const QString savedName = cv.Font.Name;
  // The font is set before measuring, because the widths and heights below depend on it.
  cv.Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
  const QStringList lines = Text.split(QLatin1Char('\n'));
  int w = 0;
  for (const QString& l : lines) w = std::max(w, cv.TextWidth(l));
  const int lh = cv.TextHeight(QStringLiteral("0"));
  const int h = lh * int(lines.size());
  const int cx = (X0 + X1) / 2, cy = (Y0 + Y1) / 2;
  const int left = cx - w / 2;
  int top = cy;
  switch (Placement) {
    case 0:
      // The block ends one TextH2 above Y1 but never starts higher than one TextH2 below the
      // chart's top. With Y1 100, h 24 and TextH2 6, top is 70, unless the chart's top pushes it
      // down.
      top = std::max(Y1 - h - C.TextH2(), C.ChartRect().top() + C.TextH2());
      break;
    case 1:
      top = cy - h / 2;
      break;
    case 2:
      top = cy + 2;
      break;
    default:
      break;
  }
  cv.Brush.Style = bsClear;
  for (int k = 0; k < int(lines.size()); ++k) cv.TextOut(left, top + k * lh, lines[k]);
  cv.Font.Name = savedName;
  // The size goes to a fixed 9, not back to its earlier value; the name is the one setting
  // restored.
  cv.Font.Size = 9;
}

void TThumbPainter::DrawTrLineText(int Bar0, int Bar1, const QString& Text, int Size, TColor Color, int Placement,
                                   Currency V0, Currency V1) {
  if (Text.trimmed().isEmpty() || (!C.IsShown(Bar0) && !C.IsShown(Bar1))) return;
  const QRect r = C.ChartRect();
  const auto xOf = [&](int bar) {
    // A hidden end is replaced by the chart side it lies beyond, so the text is centred over the
    // visible part. A note passes the same bar twice and so disappears with its bar.
    if (C.IsShown(bar)) return C.BarX(bar - C.FStartIndex);
    return bar < C.FStartIndex ? r.left() : r.right();
  };
  DrawMemoText(xOf(Bar0), xOf(Bar1), Text, Size, Color, Placement, PriceY(V0), PriceY(V1));
}

void TThumbPainter::DrawLevelLine(const QString& Note, const QString& Caption, TColor Color, bool Indent,
                                  Currency Value) {
  if (Value <= Currency()) return;
  TChartCanvas& cv = C.Canvas();
  const QRect r = C.ChartRect();
  const int y = PriceY(Value);
  cv.Line(r.left() + 1, y, r.right(), y);
  cv.Font.Size = 9;
  cv.Font.Color = Color;
  // The solid background blanks the line behind the caption to keep it readable.
  cv.Brush = TChartBrush{.Color = C.BackColor, .Style = bsSolid};
  QString price;
  C.PriceText(price, Value);
  const QString t = QStringLiteral("<%1 %2>").arg(Caption, price);
  cv.TextOut(C.BottomAxis()->IStartPos() + 1 + (Indent ? cv.TextWidth(t) : 0),
             y - cv.TextHeight(QStringLiteral("<>")) / 2 + 1, t);
  if (!Note.isEmpty()) {
    cv.Font.Color = clBlack;
    cv.Brush.Style = bsClear;
    cv.TextOut(r.left() + (r.width() - cv.TextWidth(Note)) / 2, y - cv.TextHeight(Note), Note);
  }
}

void TThumbPainter::DrawFibonacci() {
  if (!TChartB::IsItem(chiFibo) || !C.SetHiLoDraw('F')) return;
  // SetHiLoDraw has just put the low in StVal and the high in EdVal.
  for (const TThumbFiboLevel& l : ThumbFiboLevels(TChartB::Param(), C.FTrLine.StVal, C.FTrLine.EdVal)) {
    // The pen must be set first, as the caption takes its colour from it.
    C.SetLinePen(l.Pen);
    DrawLevelLine(QString(), l.Caption, C.Canvas().Pen.Color, false, l.Price);
  }
}

void TThumbPainter::DrawGann() {
  if (!TChartB::IsItem(chiGann) || !C.SetHiLoDraw('G')) return;
  TTrLine g = C.FTrLine;
  // Swapping dates and prices together makes time run left to right, so b1 - b0 below is not
  // negative; the fan rises when the low came first.
  if (g.EdDt < g.StDt) {
    std::swap(g.StDt, g.EdDt);
    std::swap(g.StVal, g.EdVal);
  }
  // Minute bars are looked up by their time, not only their day.
  const bool minute = TChartB::GetStyle() == chtFun;
  int b0 = 0, b1 = 0;
  C.DateToIndex(b0, minute ? g.StDt : std::trunc(g.StDt));
  C.DateToIndex(b1, minute ? g.EdDt : std::trunc(g.EdDt));
  const int xa0 = C.BarX(b0 - C.FStartIndex), ya0 = PriceY(g.StVal);
  C.DrawDotRect(xa0, ya0, C.BarX(b1 - C.FStartIndex), PriceY(g.EdVal));
  // Both ends on one bar: there is no slope to continue.
  if (b0 == b1) return;
  QRect plot;
  C.GetPlotRect(plot);
  TChartCanvas& cv = C.Canvas();
  const TChartParam& p = TChartB::Param();
  for (int k = 1; k <= 9; ++k) {
    const QString& caption = p.GannS[size_t(k - 1)];
    if (caption.isEmpty()) continue;
    C.SetLinePen(96 - k);
    int xa = xa0, ya = ya0;
    int xb = C.BarX(C.FLastIndex - C.FStartIndex);
    // The ray's height at the second bar is a percentage of the full move, and is then continued
    // to the last shown bar. With ya 100, the end at 200 and 50 percent, yp is 150; for b0 10, b1
    // 20 and last bar 30, yb becomes 200.
    const int yp = ya + int(std::lround((PriceY(g.EdVal) - ya) * p.Gann[size_t(k - 1)].ToDouble() / 100));
    int yb = yp - int(std::lround(double(b1 - C.FLastIndex) * (yp - ya) / double(b1 - b0)));
    // The uncut ends are kept so that each cut below is taken on the original line, not on one
    // already shortened and rounded.
    const int ax = xa, ay = ya, bx = xb, by = yb;
    // Y grows downward, so an end lies outside when it is greater than the bottom or less than the
    // top; it then slides along the ray to that edge.
    for (int edge : {plot.bottom(), plot.top()}) {
      if ((edge == plot.bottom() && ya > edge) || (edge == plot.top() && ya < edge)) {
        xa = DrawXAtY(ax, ay, bx, by, edge);
        ya = edge;
      }
      if ((edge == plot.bottom() && yb > edge) || (edge == plot.top() && yb < edge)) {
        xb = DrawXAtY(ax, ay, bx, by, edge);
        yb = edge;
      }
    }
    cv.Brush.Style = bsClear;
    cv.Line(xa, ya, xb, yb);
    cv.Font.Color = cv.Pen.Color;
    const int tw = cv.TextWidth(caption), tht = cv.TextHeight(caption);
    // The caption is pulled back from the right and bottom edges to stay inside the plot.
    cv.TextOut(std::min(xb, plot.right() - tw), std::min(yb, plot.bottom() - tht), caption);
  }
}

void TThumbPainter::DrawDrawings() {
  if (!TChartB::IsItem(chiDraw)) return;
  C.FLinDate = C.OpenCdsLin();
  TChartCanvas& cv = C.Canvas();
  const QRect r = C.ChartRect();
  const bool minute = TChartB::GetStyle() == chtFun;
  const int w = GetBarWidth(), half = GetBarHalf(w);
  QString fmt;
  C.PriceFmt(fmt);
  for (const TTrLine& stored : C.FTrLines) {
    // A line stored right to left is drawn with its ends in time order.
    TTrLine l;
    TrLineInTimeOrder(stored, l);
    int b0 = 0, b1 = 0;
    C.DateToIndex(b0, minute ? l.StDt : std::trunc(l.StDt));
    C.DateToIndex(b1, minute ? l.EdDt : std::trunc(l.EdDt));
    cv.Brush.Style = bsClear;
    switch (l.Style) {
      case 0: {
        TColor color = clBlack;
        ThumbLineColor(l.Color, color);  // an index outside the table writes black
        // For a note the stored width is a font size: 1 gives size 9.
        DrawTrLineText(b1, b1, l.Txt, l.Width + 8, color, 1, l.EdVal, l.EdVal);
        break;
      }
      case 2:
      case 3: {
        const int y = PriceY(l.EdVal);
        if (SetLColors(l.Color, l.Width)) cv.Line(r.left(), y, r.right(), y);
        // Style 2 has its text below the line and style 3 above it, centred over the whole shown
        // range.
        DrawTrLineText(C.FStartIndex, C.FLastIndex, l.Txt, 9, clBlack, l.Style == 2 ? 2 : 0, l.EdVal, l.EdVal);
        break;
      }
      case 1:
        DrawTrendDrawing(l, b0, b1, half, fmt);
        break;
      default:
        break;
    }
  }
}

void TThumbPainter::DrawTrendDrawing(const TTrLine& L, int B0, int B1, int Half, const QString& PriceFmt) {
  if (!C.IsShown(B0) && !C.IsShown(B1)) return;
  TChartCanvas& cv = C.Canvas();
  const int ys = PriceY(L.StVal), ye = PriceY(L.EdVal);
  const int span = B1 - B0;
  bool moved0 = false, moved1 = false;
  QPoint p0, p1;
  // The start moves to the first shown bar when the line extends left or begins before the range.
  // With B0 10, B1 20, first bar 15, ys 100 and ye 200, dy is -50 and the line enters at 150. A
  // zero span has no slope, so the height stays.
  if ((L.LSide && B0 > C.FStartIndex) || B0 < C.FStartIndex) {
    const int dy = span == 0 ? 0 : int(std::lround(double(B0 - C.FStartIndex) * (ye - ys) / span));
    p0 = QPoint(C.BarX(0), ys - dy);
    moved0 = true;
  } else {
    p0 = QPoint(C.BarX(B0 - C.FStartIndex), ys);
  }
  if ((L.RSide && B1 < C.FLastIndex) || B1 > C.FLastIndex) {
    const int dy = span == 0 ? 0 : int(std::lround(double(B1 - C.FLastIndex) * (ye - ys) / span));
    p1 = QPoint(C.BarX(C.FLastIndex - C.FStartIndex), ye - dy);
    moved1 = true;
  } else {
    p1 = QPoint(C.BarX(B1 - C.FStartIndex), ye);
  }
  // Lengthened by half a bar at both ends, keeping the slope.
  if (B0 != B1 && (!moved0 || !moved1)) {
    const int dx = p1.x() - p0.x(), dy = p1.y() - p0.y();
    const int e = dx == 0 ? 0 : Half * std::abs(dy) / std::abs(dx);
    const int sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    p0 -= QPoint(sx * Half, sy * e);
    p1 += QPoint(sx * Half, sy * e);
  }
  QString s;
  // The measurements belong to a plain segment; a line extended to either side shows just its own
  // text.
  if (!L.LSide && !L.RSide) {
    if (L.TrCnt && B0 != B1) s += QStringLiteral("<%1>").arg(std::abs(B1 - B0));
    if (L.TrVal && L.StVal != L.EdVal) {
      TColor fc = clBlack;
      const QString diff = ThumbDiffText(L.StVal, L.EdVal, PriceFmt, fc);
      const QString rate = ThumbRateText(L.StVal, L.EdVal, fc);
      s += QStringLiteral("<%1 %2>").arg(diff, rate);
    }
    if (L.TrDk) {
      double v = 0;
      // Both end bars are summed, limited to the shown rows: bars 10 to 15 add six values, though
      // the count above reads 5.
      for (int i = std::max(std::min(B0, B1), C.FStartIndex); i <= std::min(std::max(B0, B1), C.FLastIndex); ++i)
        v += C.FDatas[size_t(i)].Dk.ToDouble();
      s += FormatFloat(QStringLiteral("<,#>"), v * C.FDkScale);
    }
  }
  QRect plot = C.ChartRect();
  // Extended and lengthened ends can fall outside the chart, so the stroke is clipped; clipping
  // ends before the text is written.
  cv.ClipRectangle(plot.left(), plot.top(), plot.right(), plot.bottom());
  if (SetLColors(L.Color, L.Width)) cv.Line(p0.x(), p0.y(), p1.x(), p1.y());
  cv.UnClipRectangle();
  // The prices go in end first, which makes the start price Y1, and placement 0 sets the text
  // above that height.
  DrawTrLineText(B0, B1, s + L.Txt, 9, cv.Pen.Color, 0, L.EdVal, L.StVal);
}

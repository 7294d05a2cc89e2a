// The overlays of a thumbnail, foreground pass: the trend analysis (swing
// lines, the support channel, the levels of the highest top and lowest
// bottom, the high and low prices), the Kagi lines, the Renko bricks, the
// inverse watch's latest point and the read-out box under the mouse.

#include <algorithm>
#include <array>
#include <cmath>

#include "components/numbers/NumberFormat.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ValueFormats.h"
#include "thumbnails/ThumbOverlayRules.h"
#include "thumbnails/ThumbPaint.h"

// Draws a filled disc with a separate circle two pixels outside it, and leaves the brush clear for
// the caller.
void TThumbPainter::DrawRing(TColor Color, int X, int Y) {
  TChartCanvas& cv = C.Canvas();
  const int h = GetBarHalf(GetBarWidth());
  // The width is taken over from the current pen, so a caller that wants a thin ring sets
  // Pen.Width beforehand.
  cv.Pen = TChartPen{.Color = Color, .Style = psSolid, .Width = cv.Pen.Width};
  cv.Brush = TChartBrush{.Color = Color, .Style = bsSolid};
  cv.Ellipse(X - h, Y - h, X + h, Y + h);
  cv.Brush.Style = bsClear;
  cv.Ellipse(X - h - 2, Y - h - 2, X + h + 2, Y + h + 2);
}

// Walks the swings once, drawing the legs and price labels and remembering the last two points of
// each side. The support channel after the loop is built from those points, so it depends on the
// loop having run with TreS set.
void TThumbPainter::DrawTrendOverlay() {
  const TChartParam& p = TChartB::Param();
  const bool trend = TChartB::IsItem(chiTrend);
  if (C.FTrends.empty() || !(trend || p.TreVs || p.TreS || p.TreHL)) return;
  TChartCanvas& cv = C.Canvas();
  cv.Pen = TChartPen{.Color = clBlack, .Style = psSolid, .Width = 1};
  cv.Brush.Style = bsClear;
  const int w = GetBarWidth(), half = GetBarHalf(w);
  const int th = C.TextH();
  const int high = int(C.FTrends.size()) - 1;
  // The trend records hold absolute row indices, whereas BarX expects offsets from the first
  // visible bar.
  const auto xOf = [this](int bar) { return C.BarX(bar - C.FStartIndex); };
  // A null point, which Qt defines as (0, 0), means that no swing of that side has been seen yet.
  QPoint lastTop, prevTop, lastBot, prevBot;
  bool lastWasTop = false;
  for (int j = 1; j <= high; ++j) {
    const TTrendDataB& t = C.FTrends[size_t(j)];
    // A leg starts only at a record with TrTop set and needs a following record to end at.
    if (trend && j < high && t.TrTop) {
      const TTrendDataB& nx = C.FTrends[size_t(j + 1)];
      C.SetLinePen(193);
      cv.Line(xOf(t.TrBar), PriceY(t.TrPrice), xOf(nx.TrBar), PriceY(nx.TrPrice));
    }
    if (p.TreHL && t.TrLblPrice > Currency() && !TChartB::IsItem(chiSinNe) && t.TrLblBar >= C.FStartIndex) {
      QString s;
      C.PriceText(s, t.TrLblPrice);
      const TChartFont saved = cv.Font;
      cv.Font.SetHeight(12);
      cv.Font.Color = LinePens[t.TrTop ? 27 : 28].Color;
      const int x = xOf(t.TrLblBar) - cv.TextWidth(s) / 2;
      // Text is placed by its top edge, so a label above a top must also move up by the text
      // height, while one below a bottom need not.
      const int y = t.TrTop ? PriceY(t.TrLblPrice) - th - w - half : PriceY(t.TrLblPrice) + w + half + 2;
      cv.TextOut(x, y, s);
      cv.Font = saved;
    }
    if (p.TreS) {
      const QPoint at(xOf(t.TrBar), PriceY(t.TrPrice));
      // The references choose the side, so tops are joined only to tops and bottoms only to
      // bottoms by the same code.
      QPoint& last = t.TrTop ? lastTop : lastBot;
      QPoint& prev = t.TrTop ? prevTop : prevBot;
      C.SetLinePen(t.TrTop ? 27 : 28);
      if (!last.isNull()) cv.Line(last.x(), last.y(), at.x(), at.y());
      // The order matters: the line above still needs the old last point, which then moves to prev
      // before the new one replaces it.
      prev = last;
      last = at;
      lastWasTop = t.TrTop;
    }
  }
  // Both extremes must be visible, otherwise neither level is drawn. The pens are crossed compared
  // with the swing lines: the high level uses 28, the pen of the bottoms, and the low level 27.
  if (p.TreVs && C.IsShown(C.FTrHiIndex) && C.IsShown(C.FTrLoIndex)) {
    const int right = C.ChartRect().right();
    cv.Pen = TChartPen{.Color = LinePens[28].Color, .Style = psSolid, .Width = 1};
    cv.Line(xOf(C.FTrHiIndex), PriceY(C.FTrHi), right, PriceY(C.FTrHi));
    cv.Pen.Color = LinePens[27].Color;
    cv.Line(xOf(C.FTrLoIndex), PriceY(C.FTrLo), right, PriceY(C.FTrLo));
  }
  if (!p.TreS) return;
  // The support channel: the parallel of the last swing line through the
  // last point of the other side.
  QPoint at;
  const bool ok = lastWasTop ? ThumbChannelPoint(prevTop, lastTop, lastBot, at)
                             : ThumbChannelPoint(prevBot, lastBot, lastTop, at);
  // The channel runs through the side opposite the last swing, so it takes that side's pen: after
  // a top it starts at the last bottom and uses 28.
  const TColor color = LinePens[lastWasTop ? 28 : 27].Color;
  if (!ok) return;
  const QPoint from = lastWasTop ? lastBot : lastTop;
  cv.Pen = TChartPen{.Color = color, .Style = psDot, .Width = 1};
  cv.Line(from.x(), from.y(), at.x(), at.y());
  cv.Pen.Width = 1;
  DrawRing(color, at.x(), at.y());
  if (p.TreHL && C.FSrKabu) {
    QString s;
    // The price is read back from the pixel position, so it is only as fine as the screen scale.
    C.PriceText(s, Currency(C.FSrKabu->YScreenToValue(at.y())));
    cv.Brush.Style = bsClear;
    cv.Font.Color = color;
    // The price is placed outside the channel: below the ring when the channel runs under the
    // tops, above it otherwise.
    cv.TextOut(at.x() - cv.TextWidth(s) / 2, lastWasTop ? at.y() + w + 2 : at.y() - th - w, s);
  }
}

// Marks the last point in the series, and draws nothing while the series is null or empty.
void TThumbPainter::DrawWatchMark() {
  TChartSeries* s = C.FSrItems[117];
  if (!s || s->Count() == 0) return;
  const int i = s->Count() - 1;
  DrawRing(LinePens[119].Color, s->CalcXPos(i), s->CalcYPos(i));
}

// Draws one vertical per record and a horizontal joining it to the one before. The state in up
// carries over from record to record and changes only where a record has a ThickAt or ThinAt
// price.
void TThumbPainter::DrawKagiLines() {
  TLineSeries* s = C.FSrKagi;
  if (C.FKagis.empty() || !s || s->Count() < 3) return;
  TChartCanvas& cv = C.Canvas();
  // There is no earlier record to take the state from, so the direction of the first line decides;
  // equal prices count as up.
  bool up = C.FKagis[0].From <= C.FKagis[0].To;
  int prevX = 0, prevY = 0;
  const auto yOf = [s](Currency v) { return s->CalcYPosValue(v.ToDouble()); };
  for (size_t j = 0; j < C.FKagis.size(); ++j) {
    const TKagiRec& k = C.FKagis[j];
    // Record j uses series point j + 1, so the series needs one point more than there are records
    // up to the last one.
    const int x = s->CalcXPos(int(j) + 1);
    int y = yOf(k.From);
    // Drawn before the pen is chosen again, so the connection keeps the pen in which the previous
    // vertical ended.
    if (j >= 1) cv.Line(prevX, prevY, x, prevY);
    C.SetLinePen(up ? 149 : 150);
    // The vertical is split at the switching price. With From 100, ThickAt 110 and To 120, the
    // part from 100 to 110 keeps the old pen and the part from 110 to 120 uses pen 149. ThickAt
    // wins if both prices are set.
    if (k.ThickAt > Currency()) {
      cv.Line(x, y, x, yOf(k.ThickAt));
      up = true;
      y = yOf(k.ThickAt);
    } else if (k.ThinAt > Currency()) {
      cv.Line(x, y, x, yOf(k.ThinAt));
      up = false;
      y = yOf(k.ThinAt);
    }
    C.SetLinePen(up ? 149 : 150);
    cv.Line(x, y, x, yOf(k.To));
    prevX = x;
    prevY = yOf(k.To);
  }
}

void TThumbPainter::DrawRenkoBricks() {
  TArrowSeries* s = C.FSrRenko;
  if (C.FRenkos.empty() || !s || s->Count() < 1 || !C.FAxRenkoX) return;
  // Half the width of one brick, rounded, plus one pixel so that neighbours overlap and rounding
  // leaves no gaps. An axis of 400 pixels with 50 bricks gives 4 + 1 = 5.
  const int h = int(std::lround(std::abs(C.FAxRenkoX->IEndPos() - C.FAxRenkoX->IStartPos()) / (2.0 * s->Count()))) + 1;
  for (size_t j = 0; j < C.FRenkos.size() && int(j) < s->Count(); ++j) {
    const TRenkoRec& r = C.FRenkos[j];
    DrawCandle(*this, s->CalcXPos(int(j)), 0, h, r.From, Currency(), Currency(), r.To, true, Currency(), -9999);
  }
}

void TThumbPainter::DrawReadout() {
  QPoint mouse;
  // The callback may be unset, so it is tested before it is called.
  if (!MousePos || !MousePos(mouse) || !MouseInPlot(mouse)) return;
  int bar = -1;
  // PointAtX gives an absolute row, which must be turned into an offset before the check that it
  // is shown.
  if (!PointAtX(C.FSrKabu, mouse.x(), bar) || !C.HasPoint(bar - C.FStartIndex)) return;
  if (StyleInis[size_t(TChartB::GetStyle())].ValHLineTh >= 3) return;
  const TDataRowB& r = C.FDatas[size_t(bar)];
  TChartCanvas& cv = C.Canvas();
  cv.Font.Size = 9;
  const QString d = FormatBarDate(TChartB::GetStyle(), false, r.Dt);
  QString o, h, l, c;
  C.PriceText(o, r.St);
  C.PriceText(h, r.Hi);
  C.PriceText(l, r.Lo);
  C.PriceText(c, r.Ed);
  QString v;
  if (C.FHasDk)
    v = QStringLiteral("%1 %2").arg(FormatFloat(QStringLiteral(",#"), r.Dk.ToDouble() * C.FDkScale), GetDkUnitText(true));
  const int th = C.TextH();
  // Four text heights cover the date and the three staggered price rows; the volume adds one more
  // line and its gap.
  const int lineH = 4 * th + (C.FHasDk ? th + 2 : 0);
  // The price rows overlap by about half a line, so the width allows for three prices side by
  // side, not just the two of the middle row.
  const int width = std::max({cv.TextWidth(v), cv.TextWidth(d + QStringLiteral("  ")),
                              cv.TextWidth(o + h + l + QStringLiteral("  ")), cv.TextWidth(o + h + c + QStringLiteral("  "))});
  const QRect box = ThumbReadoutBox(mouse, QSize(32, 32), width, lineH, C.Width(), C.Height());
  cv.Pen = TChartPen{.Color = clNavy, .Style = psSolid, .Width = 1};
  cv.Brush = TChartBrush{.Color = 0x88FFFF, .Style = bsSolid};
  cv.RoundRect(box.left(), box.top(), box.right(), box.bottom(), 10, 10);
  cv.Font.Color = clBlack;
  cv.Pen.Color = clGray;
  cv.Brush.Style = bsClear;
  const auto centre = [&](const QString& s) { return box.left() + (box.right() - box.left() - cv.TextWidth(s)) / 2 + 1; };
  cv.TextOut(centre(d), box.top() + 4, d);
  const int y1 = box.top() + 4 + th;
  cv.Line(box.left(), y1, box.right(), y1);
  const int y2 = y1 + 2;
  cv.TextOut(centre(h), y2, h);
  // The prices form a diamond: high on top, open left and close right half a line lower, low
  // below. With a box top of 100 and a text height of 12 they start at 118, 126 and 134.
  const int y3 = y2 + th / 2 + 2;
  cv.TextOut(box.left() + 4, y3, o);
  cv.TextOut(box.right() - cv.TextWidth(c) - 2, y3, c);
  const int y4 = y3 + th / 2 + 2;
  cv.TextOut(centre(l), y4, l);
  if (C.FHasDk) {
    const int y5 = y4 + th;
    cv.Line(box.left(), y5, box.right(), y5);
    cv.TextOut(centre(v), y5 + 2, v);
  }
}

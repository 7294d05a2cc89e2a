// The small drawing methods every painting phase shares: brushes and pens
// from the chart's band and pen tables, sign colours, the signal triangle
// and the swing diamond, frames and the highlight of drawn objects, the
// blink rectangle, rays, the fan and angle lines of drawn Fibonacci and Gann
// objects, the Fibonacci level table, the aggregate bar and the band scale.

#include <algorithm>
#include <cmath>

#include "chartpaint/ChartPainting.h"
#include "chartpaint/MainCandleChart.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/chartshared/CandleDrawing.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ColorPresets.h"

namespace {

// Every channel minus N, kept in 0..255; a negative N lightens.
TColor Darken(TColor c, int n) {
  // The clamp works on a signed int, so both directions are limited: with N = -192 a channel of 0
  // becomes 192 and one of 100 stops at 255.
  const auto ch = [n](TColor v) { return TColor(std::clamp(int(v & 0xFF) - n, 0, 255)); };
  return ch(c) | (ch(c >> 8) << 8) | (ch(c >> 16) << 16);
}

// The 16 colours of drawn objects.
constexpr TColor TrLineColors[16] = {clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
                                     clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};

// Signals whose marks fade when asked to.
bool IsDimmable(TSimItem s) {
  static const TSimItems set{smIc0k, smAv1k, smAv2k, smAv3k, smBo1k, smBoB1k, smMa1k, smDm1k, smDmAk,
                             smVc1k, smCa2k, smPs1k, smRs1k, smRs2k, smVd1k,  smRc1k, smRc2k, smSt1k,
                             smSt2k, smRr1k, smUo1k, smWa1k, smSR1k, smOb2k,  smVo1k, smFo1k, smAd1k};
  return set.Contains(s);
}

// The point of the last swing diamond drawn (shared by every chart; valid
// within one paint).
QPoint LastSwing;

int RoundEvenD(double v) { return int(std::nearbyint(v)); }

}  // namespace

// ---- brushes, pens and colours

void TChartPainting::SetChartBand(int ABand) {
  // A negative band means "leave the brush as it is" and isn't logged, unlike an index past the
  // end of the table, which is logged and painted in solid silver.
  if (ABand < 0) return;
  TChartCanvas& c = Canvas();
  if (ABand >= ChartBandCount) {
    ErrLog(QStringLiteral("SetChartBand=%1").arg(ABand), QStringLiteral("TChartA.SetChartBand"));
    c.Brush = TChartBrush{.Color = clSilver, .Style = bsSolid};
    return;
  }
  const TChartBand& b = ChartBands[size_t(ABand)];
  c.Brush.Color = b.Color;
  // The stored style is a plain number, so it is limited to the enum's range before the cast.
  c.Brush.Style = TBrushStyle(std::clamp(b.Style, 0, int(bsDiagCross)));
}

TColor TChartPainting::GetBandColor(int ABand, int ADarken) {
  // Here a negative band counts as an error too. The fallback is the current brush colour,
  // returned without darkening.
  if (ABand < 0 || ABand >= ChartBandCount) {
    ErrLog(QStringLiteral("GetBandColor=%1").arg(ABand), QStringLiteral("TChartA.GetBandColor"));
    return Canvas().Brush.Color;
  }
  return Darken(ChartBands[size_t(ABand)].Color, ADarken);
}

void TChartPainting::SetPenBrush(TColor APenColor, TColor ABrushColor) {
  TChartCanvas& c = Canvas();
  c.Pen.Style = psSolid;
  c.Pen.Mode = pmCopy;
  c.Pen.Color = APenColor;
  c.Pen.Width = 1;
  c.Pen.Visible = true;
  // Zero means "keep the brush colour", so black can't be set through this parameter. The brush
  // style isn't touched either; callers that need a solid fill set it themselves.
  if (ABrushColor != 0) c.Brush.Color = ABrushColor;
}

TColor TChartPainting::GetSignColor(Currency AValue) const {
  // Pens 302, 303 and 304 hold the colours for positive, zero and negative values.
  const int id = AValue > Currency() ? 302 : (AValue == Currency() ? 303 : 304);
  return LinePens[size_t(id)].Color;
}

void TChartPainting::SetSignColor(Currency AValue) {
  TChartCanvas& c = Canvas();
  c.Pen.Color = GetSignColor(AValue);
  c.Font.Color = c.Pen.Color;
}

// Fills the four Mark colours, either from the chart style's candle palette (chiNone) or from the
// pen and band numbers in the table. An item that is in neither place leaves the colours of the
// previous call standing.
void TChartPainting::SetCandleColors(TChtItem AItem) {
  struct TRow {
    TChtItem Item;
    int UpLine, UpBody, DnLine, DnBody;
  };
  static constexpr TRow rows[] = {{chiCaAvC, 233, 64, 234, 65},
                                  {chiSinNC, 393, 84, 394, 85},
                                  {chiRenkC, 395, 86, 396, 87},
                                  {chiSgVaC, 179, 47, 180, 48},
                                  {chiPtCan, 351, 88, 352, 89}};
  if (AItem == chiNone) {
    // A style beyond the table's rows falls back to the chtDay row. The row is copied, so the work
    // below is done on a local object.
    TStyleIniColors style = StyleInis[size_t(C.Style < ChtStyleRows ? C.Style : chtDay)];
    GetCandleColors(style, style.CandleNo, MarkUpPen, MarkUpBrush, MarkDnPen, MarkDnBrush);
    return;
  }
  for (const TRow& r : rows) {
    if (r.Item != AItem) continue;
    MarkUpPen = LinePens[size_t(r.UpLine)].Color;
    MarkUpBrush = ChartBands[size_t(r.UpBody)].Color;
    MarkDnPen = LinePens[size_t(r.DnLine)].Color;
    MarkDnBrush = ChartBands[size_t(r.DnBody)].Color;
    return;
  }
}

TColor TChartPainting::GetHiliteColor(int AColor) const {
  // Yellow is index 11 of the object colours; a yellow highlight would vanish against it, so that
  // one gets fuchsia. The range test comes first because it guards the array access.
  const bool yellow = AColor >= 0 && AColor < 16 && TrLineColors[AColor] == clYellow;
  return yellow ? clFuchsia : clYellow;
}

void TChartPainting::SetHilitePen(int AColor, int AWidth) {
  TChartCanvas& c = Canvas();
  c.Pen.Color = GetHiliteColor(AColor);
  // Four pixels wider than the object, so that about two show on either side once the object is
  // drawn over it: width 1 gives a highlight of 5.
  c.Pen.Width = AWidth + 4;
}

// ---- marks

void TChartPainting::DrawSignalMark(bool ABuy, int AX, bool ANotChosen, bool AExit, bool AYs, bool AFlip, bool AFaint,
                                    TSimItem ASim, int AY) {
  // The tip sits at AY and the base 6 pixels away. Screen y grows downwards, so a buy has its base
  // below and points up, and a sell points down; AFlip swaps the two.
  const int dy = (ABuy != AFlip) ? 6 : -6;
  const QPoint pts[] = {{AX - 3, AY + dy}, {AX, AY}, {AX + 3, AY + dy}};
  const bool alt = AYs || IsYsSimItem(ASim);
  const int pen = ABuy ? (alt ? 242 : 240) : (alt ? 243 : 241);
  // The first match wins: exit, then not chosen, then smNon1. The test that follows overrides this
  // choice for the alternative signals: AYs with AExit is hollow, and every other alternative mark
  // is light, even one that was not chosen.
  enum { Solid, Light, Hollow, Exit } kind = AExit ? Exit : (ANotChosen ? Hollow : (ASim == smNon1 ? Light : Solid));
  if (AYs && AExit)
    kind = Hollow;
  else if (alt)
    kind = Light;
  const TColor col = LinePens[size_t(pen)].Color;
  TChartCanvas& c = Canvas();
  c.Brush.Style = bsSolid;
  switch (kind) {
    case Solid:
      SetPenBrush(col, col);
      // Repeats the brush colour because SetPenBrush ignores a zero, which a black pen colour
      // would be.
      c.Brush.Color = col;
      break;
    case Light:
      SetPenBrush(col, 0);
      // Lightens by 192 per channel, so a channel of 0 becomes 192 and anything from 63 up becomes
      // 255: a pale tint inside the full-colour outline.
      c.Brush.Color = Darken(col, -192);
      break;
    case Hollow:
      SetPenBrush(col, 0);
      c.Brush.Color = clWhite;
      break;
    case Exit:
      SetPenBrush(clBlack, 0);
      c.Brush.Color = clLime;
      break;
  }
  if (AFaint && IsDimmable(ASim)) c.Pen.Color = Darken(c.Pen.Color, 192);
  c.Polygon(pts);
}

void TChartPainting::DrawSwingMark(bool AUp, int AX, Currency AValue, bool AJoin) {
  // The diamond stands 10 pixels off the value, below it for AUp and above it otherwise.
  const int y = C.GetYPos(AValue.ToDouble()) + (AUp ? 10 : -10);
  TChartCanvas& c = Canvas();
  c.Pen.Width = 1;
  c.Pen.Style = psSolid;
  c.Pen.Color = LinePens[size_t(AUp ? 240 : 241)].Color;
  c.Brush.Color = c.Pen.Color;
  c.Brush.Style = bsSolid;
  // The joining line starts at the point the previous call stored, so the first mark of a series
  // must pass AJoin as false. The line takes the new mark's colour.
  if (AJoin) {
    const QPoint line[] = {LastSwing, QPoint(AX, y)};
    C.DrawPolyLine(line);
  }
  const QPoint diamond[] = {{AX - 2, y}, {AX, y - 2}, {AX + 2, y}, {AX, y + 2}};
  c.Polygon(diamond);
  // Stored even when nothing was joined, so the next call can continue from here.
  LastSwing = QPoint(AX, y);
}

int TChartPainting::MapMarkKind(int AKind) { return AKind == 5 ? 3 : (AKind == 6 ? 2 : AKind); }

// ---- frames, selection, rays and blink

void TChartPainting::DrawFrameRect(const QRect& R) { DrawFrameRect(R.left(), R.top(), R.right(), R.bottom()); }

void TChartPainting::DrawFrameRect(int ALeft, int ATop, int ARight, int ABottom) {
  // Skips a rectangle shrunk to a single point; one that is flat in just one direction still draws
  // as a line.
  if (ALeft == ARight && ATop == ABottom) return;
  TChartCanvas& c = Canvas();
  c.MoveTo(ALeft, ATop);
  c.LineTo(ARight, ATop);
  c.LineTo(ARight, ABottom);
  c.LineTo(ALeft, ABottom);
  c.LineTo(ALeft, ATop);
}

void TChartPainting::DrawHotRect(int X1, int Y1, int X2, int Y2, int AColor, int AWidth, int ACount) {
  if (ACount == 0) return;
  // While a tablet drags, only the drawing-tool window's own selection shows
  // (that window does not exist yet, so nothing is highlighted then).
  if (C.IsTabletDrag()) return;
  SetHilitePen(AColor, AWidth);
  DrawFrameRect(X1, Y1, X2, Y2);
  // The second pass draws the same frame with pen 101 on top of the wide highlight, so the order
  // of the two passes matters.
  C.SetLinePen(101);
  Canvas().Brush.Style = bsClear;
  DrawFrameRect(X1, Y1, X2, Y2);
}

// Extends the line from the first point through the second to the right edge of the main pane,
// then cuts it at the top or bottom if it leaves there. From (100,200) through (200,150) with the
// right edge at 500, y reaches 0; with the pane's top at 20 the end becomes x = 100 + 400 * 180 /
// 200 = 460, y = 20.
void TChartPainting::DrawRay(int X1, int Y1, int X2, int Y2, const QString& AText, QPoint& AEnd) {
  QRect r;
  C.GetMainRect(r);
  // QRect's right() and bottom() name the last pixel inside, hence the added 1 for the outer edge.
  const int rl = r.left(), rt = r.top(), rr = r.right() + 1, rb = r.bottom() + 1;
  const auto in = [&](int x, int y) { return rl <= x && x <= rr && rt <= y && y <= rb; };
  // An end of (0,0) tells the caller that no ray was drawn.
  AEnd = QPoint(0, 0);
  if (!in(X1, Y1) && !in(X2, Y2)) return;
  // The product is formed in 64 bits, since two pixel distances multiplied can overflow an int on
  // steep, far-reaching lines.
  QPoint e(rr, Y1 + DivRound(Currency(int64_t(Y2 - Y1) * (rr - X1)), Currency(X2 - X1)));
  if (e.y() < rt) {
    e = QPoint(X1 + DivRound(Currency(int64_t(rr - X1) * (rt - Y1)), Currency(e.y() - Y1)), rt);
  } else if (e.y() > rb) {
    e = QPoint(X1 + DivRound(Currency(int64_t(rr - X1) * (rb - Y1)), Currency(e.y() - Y1)), rb);
  }
  if (e == QPoint(X1, Y1)) return;
  TChartCanvas& c = Canvas();
  c.Brush.Style = bsClear;
  c.MoveTo(X1, Y1);
  c.LineTo(e.x(), e.y());
  AEnd = e;
  if (AText.isEmpty()) return;
  c.Font.Color = c.Pen.Color;
  const int tw = c.TextWidth(AText);
  // A ray that reaches the right edge has its caption beside the pane when 4 pixels and the text
  // still fit within the chart; otherwise the caption starts at the end point itself.
  if (e.x() == rr) {
    if (e.x() + tw + 4 < C.ChartRect().right() + 1)
      TextOut(e.x() + 4, e.y() - GetTextH2(), AText);
    else
      TextOut(e.x(), e.y(), AText);
    return;
  }
  const int th = c.TextHeight(AText);
  const int reserve = C.IsItem(chiMoon) ? GetTextH() : 0;
  if (e.y() + th + reserve < rb)
    TextOut(e.x() - tw / 2, rb - th - reserve, AText);
  else
    TextOut(e.x(), e.y(), AText);
}

void TChartPainting::SetBlinkRect(int X1, int Y1, int X2, int Y2, TChtItem AItem) {
  // Without the chiNone test, callers that pass no item would match whenever nothing is set to
  // blink.
  if (AItem == BlinkItem_ && AItem != chiNone) BlinkRect = QRect(QPoint(X1, Y1), QPoint(X2, Y2));
}

// ---- drawn objects

// The chart's own rule, so painting and hit tests order the ends alike.
void TChartPainting::GetTrLine(const TTrLine& ASrc, TTrLine& ADst) { TChartA::GetTrLine(ASrc, ADst); }

// Computes each level's value at the cursor and, with ADraw, draws the lines too. Style 6 takes
// the nine Gann lines and fills GannValues; the other styles take the seven fan lines and fill
// FanValues. A call without ADraw therefore still refreshes the values and the blink rectangle.
void TChartPainting::DrawFanLines(const TTrLine& ALine, bool ADraw, TChtItem AItem, int ACount, bool AKeepWidth) {
  TTrLine l;
  GetTrLine(ALine, l);
  int s = 0, e = 0;
  if (!C.DateToIndex(s, false, l.StDt) || !C.DateToIndex(e, false, l.EdDt)) return;
  const int x1 = C.GetXPos(s - C.SIndex), x2 = C.GetXPos(e - C.SIndex);
  const int y1 = C.GetYPos(l.StVal.ToDouble()), y2 = C.GetYPos(l.EdVal.ToDouble());
  SetBlinkRect(x1, y1, x2, y2, AItem);
  if (ADraw) DrawHotRect(x1, y1, x2, y2, l.Color, l.Width, ACount);
  const TChartParam& prm = C.GetParam();
  const int cur = C.CursorIdx;
  // The cursor must lie right of the start, and s < e keeps the division by e - s below from
  // meeting zero. When this fails the values are zero.
  const bool atCursor = s < cur && s < e;
  const auto pen = [&](int id) {
    // Colour 15 gives each level its own pen from the table, and AKeepWidth matters just there;
    // the other colours apply the object's own colour and width to all levels.
    if (l.Color == 15) {
      C.SetLinePen(id);
      if (!AKeepWidth) Canvas().Pen.Width = l.Width;
    } else {
      C.SetLColors(l.Color, l.Width);
    }
  };
  QRect r;
  C.GetMainRect(r);
  const int top = r.top(), bottom = r.bottom() + 1;
  QPoint end;
  if (l.Style == 6) {
    for (int k = 1; k <= 9; ++k) {
      const Currency L = prm.Gann[size_t(k - 1)];
      // Interpolates the object's price move to the cursor and takes L percent of it. From 1000 at
      // bar 10 to 1100 at bar 20, with the cursor at bar 15 and L = 50: 1000 + 100 * 5 / 10 * 50 /
      // 100 = 1025.
      GannValues[size_t(k - 1)] =
          atCursor ? l.StVal + (l.EdVal - l.StVal) * Currency(cur - s) / Currency(e - s) * L / Currency(100)
                   : Currency();
      if (!ADraw) continue;
      pen(96 - k);
      const int xe = C.GetXPos(C.EIndex - C.SIndex);
      int ye = GannLevelEndY(y1, y2, s, e, C.EIndex, L);
      int xs = x1, ys = y1, xEnd = xe;
      // Ends beyond the pane's top or bottom slide along the line onto it.
      const auto clampEnd = [&](int& x, int& y, int ox, int oy) {
        const int edge = y < top ? top : (y > bottom ? bottom : y);
        // A level line with no slope can't be slid onto the edge, and the y == oy test also
        // prevents a zero divisor.
        if (edge == y || y == oy) return;
        // x has to be computed before y is overwritten, because the ratio uses the unclamped y.
        x = ox + DivRound(Currency(int64_t(x - ox) * (edge - oy)), Currency(y - oy));
        y = edge;
      };
      // Clamping matters because DrawRay gives up when both points lie outside the pane. Each end
      // slides along the same line, so the slope survives the second call.
      clampEnd(xEnd, ye, xs, ys);
      clampEnd(xs, ys, xEnd, ye);
      DrawRay(xs, ys, xEnd, ye, prm.GannS[size_t(k - 1)], end);
    }
    GannStVal = l.StVal;
    GannEdVal = l.EdVal;
    return;
  }
  const int d = l.EdVal >= l.StVal ? 1 : -1;
  const int cx = C.GetXPos(cur - C.SIndex);
  for (int k = -3; k <= 3; ++k) {
    const QPoint le = FanLevelEnd(x1, y1, x2, y2, d > 0, prm.FiboF[size_t(FiboLevel(k))]);
    Currency v;
    // A level whose end lies straight above or below the start has no single value at the cursor's
    // x; it keeps zero, as it does without a price series.
    if (atCursor && C.FArrowKabuka && le.x() != x1) {
      // The height is taken from the drawn straight line in pixels and converted back through the
      // price series, so the value agrees with what the screen shows at the cursor.
      const double y = y1 + double(le.y() - y1) * (cx - x1) / double(le.x() - x1);
      v = Currency(C.FArrowKabuka->YScreenToValue(RoundEvenD(y)));
    }
    FanValues[size_t(k + 3)] = v;
    if (!ADraw) continue;
    // Levels -3 to 3 use pens 334 to 340.
    pen(337 + k);
    DrawRay(x1, y1, le.x(), le.y(), prm.sFiboF[size_t(k + 3)], end);
  }
}

QPoint TChartPainting::FanLevelEnd(int X1, int Y1, int X2, int Y2, bool ARising, Currency ALevel) {
  Currency r = ARising ? ALevel : -ALevel;
  // Together with the line above, this leaves the sign reversed on an upright axis, for rising and
  // falling lines alike, and unchanged on an inverted one.
  if (Y2 < Y1) r = -r;
  // A positive r ends on the second point's x at a share of the height, a negative one on its y at
  // a share of the width. From (100,300) to (200,200), rising, level 38 becomes r = -38 and ends
  // at (162,200); level -38 ends at (200,238).
  if (r > Currency()) return {X2, Y1 + RoundEvenD((Currency(100) - r).ToDouble() * (Y2 - Y1) / 100.0)};
  if (r < Currency()) return {X1 + RoundEvenD((Currency(100) + r).ToDouble() * (X2 - X1) / 100.0), Y2};
  return {X2, Y2};
}

int TChartPainting::GannLevelEndY(int Y1, int Y2, int AStart, int AEnd, int AEIndex, Currency ALevel) {
  // This is the level's rise at AEnd; the next line carries it on to AEIndex in proportion to the
  // bars. With y from 300 to 200, level 50 and bars 10 to 20, a is -50, and at bar 30 the result
  // is 300 - 50 - 50 = 200.
  const int a = RoundEvenD(double(Y2 - Y1) * ALevel.ToDouble() / 100.0);
  return Y1 + a - DivRound(Currency(int64_t(a) * (AEnd - AEIndex)), Currency(AEnd - AStart));
}

bool TChartPainting::CalcFiboLevels(const TTrLine& ALine, Currency& AHigh, Currency& ALow) {
  // Levels are measured from the lower price upwards, whichever way the object was drawn: 1000 and
  // 1200 put a 50 level at 1100.
  const Currency lo = std::min(ALine.StVal, ALine.EdVal), hi = std::max(ALine.StVal, ALine.EdVal);
  const TChartParam& prm = C.GetParam();
  AHigh = Currency();
  ALow = Currency(2147483647);
  bool any = false;
  // With a clear pen the levels are still stored, but none counts towards the high and low and the
  // result is false.
  const bool penClear = Canvas().Pen.Style == psClear;
  for (int k = -3; k <= 11; ++k) {
    const size_t i = size_t(FiboLevel(k));
    const Currency v = lo + (hi - lo) * prm.Fibo[i] / Currency(100);
    FiboLevels[i] = v;
    // Levels below the low can reach zero or less, and those without a caption are left out;
    // neither may stretch the range.
    if (v > Currency() && !prm.FiboS[i].isEmpty() && !penClear) {
      AHigh = std::max(AHigh, v);
      ALow = std::min(ALow, v);
      any = true;
    }
  }
  return any;
}

// Merges the bars AFrom to ATo into one candle, or takes the stored SgBox of AFrom for chiSgVaC,
// and returns whether the pointer is within its rectangle. The hit test runs with or without
// ADraw.
bool TChartPainting::DrawAggregateBar(bool ADraw, int AFrom, int ATo, bool AFramed, TColor AColor, TChartAxis* AAxis,
                                      TChtItem AItem, bool AAggregate) {
  if (!C.IsSeriesIdx(AFrom - C.SIndex) || !C.IsSeriesIdx(ATo - C.SIndex)) return false;
  // The extremes start at opposite limits so that the first real bar replaces both; limits still
  // in place later mean that no data was found.
  Currency o, h(-2147483647), lo(2147483647), cl;
  bool first = true;
  if (AAggregate) {
    for (int i = AFrom; i <= ATo && i < int(C.Datas.size()); ++i) {
      const TData& d = C.Datas[size_t(i)];
      // Bars without a positive close are skipped, so the open comes from the first valid bar and
      // the close from the last.
      if (d.Ed <= Currency()) continue;
      if (first) o = d.St;
      first = false;
      h = std::max(h, d.Hi);
      lo = std::min(lo, d.Lo);
      cl = d.Ed;
    }
  } else if (AItem == chiSgVaC && AFrom < int(C.Datas.size()) && C.Datas[size_t(AFrom)].Ed > Currency()) {
    const TData& d = C.Datas[size_t(AFrom)];
    o = d.X().SgBox.Op;
    h = d.X().SgBox.Hi;
    lo = d.X().SgBox.Lo;
    cl = d.X().SgBox.Ed;
  }
  const int half = C.GetCandleHalf(0, false);
  const int left = C.GetXPos(AFrom - C.SIndex) - half, right = C.GetXPos(ATo - C.SIndex) + half;
  const TChartAxisGeometry* axis = AAxis;
  // Without an axis of its own the candle uses the main chart's price scale.
  const auto y = [&](Currency v) { return axis ? axis->CalcPosValue(v.ToDouble()) : C.GetYPos(v.ToDouble()); };
  const int top = y(h), bottom = y(lo);
  const bool found = h != Currency(-2147483647) && lo != Currency(2147483647);
  if (ADraw && found) {
    TChartCanvas& c = Canvas();
    c.Brush.Style = bsSolid;
    if (AFramed) {
      c.Brush.Color = AColor;
      c.Pen.Color = AColor;
      c.Rectangle(left - 1, top - 1, right + 2, bottom + 1);
    } else {
      c.Brush.Color = C.BackColor;
    }
    TMainCandleChart adapter(C);
    // The candle's columns run from half a bar left of the first bar's
    // centre to half a bar right of the last one's: left to right.
    DrawCandle(adapter, left + half, right - half, half, o, h, lo, cl, false, Currency(), -9999, axis);
  }
  PointerExact();
  return PtInRectA(QPoint(C.MouseX, C.MouseY), QRect(QPoint(left, top), QPoint(right, bottom)));
}

// Turns four values into positions on a scale of bands, where AMid is 0, AP1 to AP3 are 1 to 3 and
// AM1 to AM3 are -1 to -3, interpolating in between. With AP1 = 110 and AP2 = 120, a value of 115
// becomes 1.5. The limits must descend from AP3 to AM3.
bool TChartPainting::ScaleToBands(Currency& V1, Currency& V2, Currency& V3, Currency& V4, Currency AMid, Currency AP3,
                                  Currency AP2, Currency AP1, Currency AM1, Currency AM2, Currency AM3) {
  // Tested before the values are overwritten. They are converted even when the result is false.
  const bool positive = V1 > Currency() && V2 > Currency() && V3 > Currency() && V4 > Currency();
  const auto frac = [](Currency num, Currency den) { return DivCurrDef(num, den, Currency()); };
  const auto map = [&](Currency v) {
    // Past AP3 the scale continues with the width of the last band: with AP2 = 120 and AP3 = 130,
    // a value of 135 becomes 3.5.
    if (v >= AP3) return Currency(3) + frac(v - AP3, AP3 - AP2);
    if (v >= AP2) return Currency(2) + frac(v - AP2, AP3 - AP2);
    if (v >= AP1) return Currency(1) + frac(v - AP1, AP2 - AP1);
    if (v >= AMid) return frac(v - AMid, AP1 - AMid);
    if (v >= AM1) return Currency(-1) + frac(v - AM1, AMid - AM1);
    if (v >= AM2) return Currency(-2) + frac(v - AM2, AM1 - AM2);
    // Covers both the band between AM2 and AM3 and everything below it: with AM2 = 80 and AM3 =
    // 70, 75 becomes -2.5 and 65 becomes -3.5.
    return Currency(-3) + frac(v - AM3, AM2 - AM3);
  };
  V1 = map(V1);
  V2 = map(V2);
  V3 = map(V3);
  V4 = map(V4);
  return positive;
}

// The user's own drawings on a shown chart: memos, straight lines with
// their break watch, horizontal watch lines, pentagons, channel and
// Fibonacci figures, Gann angles and aggregate bars. While painting, the
// drawing under the pointer becomes the hot one: it is drawn over a thick
// highlight with grips at its ends, and its index and grip flags are left in
// the chart (TrLineHit) for the mouse handlers, which start moving it or one
// of its ends from there. The cursor the drawings ask for goes to the host.
//
// A stored drawing, however odd, must not break painting: a bad kind or
// chart number is logged once and only that drawing is skipped, a line with
// both ends on one bar is drawn without extrapolation, and font sizes are
// kept within what a label can show.

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "chart/ChartServices.h"
#include "chartpaint/ChartPainting.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"

namespace {

// Memo fonts follow the drawing's width (+ 8); a damaged width would ask
// for an unreadable or screen-filling text.
constexpr int MinFigureFont = 4;
constexpr int MaxFigureFont = 72;

// A width of 0 asks for size 8 and gets it; a damaged width of 100 asks for 108 and gets 72, and
// one of -10 asks for -2 and gets 4.
int ClampFont(int ASize) { return std::clamp(ASize, MinFigureFont, MaxFigureFont); }

bool IsBlank(const QString& S) { return S.trimmed().isEmpty(); }

// Scales, rounds half away from zero and scales back: 0.123456 to 4 digits becomes 1234.56, then
// 1235, then 0.1235.
double RoundDecimals(double AValue, int ADigits) {
  const double k = std::pow(10.0, ADigits);
  return std::round(AValue * k) / k;
}

}  // namespace

// The range test must come before the lookup, since a damaged style would index outside aDspTr.
// Such a style counts as not shown.
bool TChartPainting::IsDrawStyleShown(int AStyle) const {
  if (AStyle < 0 || AStyle > 7) return false;
  return C.GetParam().aDspTr[size_t(AStyle)];
}

bool TChartPainting::IsLineOnTrendWin(int AIndex) const { return ChartToolsLink().IsTrLineHot(C, AIndex); }

// The pointer counts only while nothing is selected: with ASelected 3, being near drawing 5 does
// not light it, so a drawing being moved across others stays the one picked. A tablet drag turns
// all highlighting off, even for the selected drawing.
bool TChartPainting::IsFigureHot(bool ANear, int AIndex, int ASelected) const {
  if (C.IsTabletDrag()) return false;
  return IsLineOnTrendWin(AIndex) || (ASelected < 0 && ANear) || AIndex == ASelected;
}

// Fills the corners in every case and orders them, so X1 <= X2 and Y1 <= Y2 on return. A start
// date without a bar falls back to the main pane's left edge, a missing end date to the chart's
// right edge. The result says whether both ends really lie on series bars, so a caller can still
// use the corners when it is false.
bool TChartPainting::GetFigureRect(const TTrLine& ALine, int& X1, int& Y1, int& X2, int& Y2) const {
  Y1 = C.GetYPos(ALine.StVal.ToDouble());
  Y2 = C.GetYPos(ALine.EdVal.ToDouble());
  int s = -1, e = -1;
  QRect main;
  C.GetMainRect(main);
  const bool hasS = C.DateToIndex(s, true, ALine.StDt);
  const bool hasE = C.DateToIndex(e, false, ALine.EdDt);
  X1 = hasS ? C.GetXPos(s - C.SIndex) : main.left();
  X2 = hasE ? C.GetXPos(e - C.SIndex) : C.ChartRect().right();
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  return hasS && hasE && C.IsSeriesIdx(s - C.SIndex) && C.IsSeriesIdx(e - C.SIndex);
}

// Measures and draws with the same layout code, so the box tested for the pointer is the box
// painted. Call it with ADraw false to learn whether the pointer is on the text; with ADraw true
// it paints and returns false.
bool TChartPainting::DrawFigureText(bool ADraw, int X1, int X2, const QString& AText, int ASize, TColor AColor,
                                    int APlace, int YA, int YB) {
  if (IsBlank(AText)) return false;
  TChartCanvas& c = Canvas();
  c.Font.Color = AColor;
  c.Font.Size = ClampFont(ASize);
  c.Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
  // The text breaks only where it holds a line break: the box is as wide as
  // its widest line.
  QString t = AText;
  // Line ends are unified before the split, otherwise a carriage return would stay at the end of a
  // line and be measured and drawn with it.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QStringList lines = t.split(QLatin1Char('\n'));
  const int lineH = c.TextHeight(QStringLiteral("0"));
  int W = 0;
  for (const QString& l : lines) W = std::max(W, c.TextWidth(l));
  const int H = lineH * int(lines.size());
  // Centres the box on the middle of the two positions: with both at 200 and a width of 60 it
  // starts at 170.
  const int left = (X1 + X2) / 2 - W / 2;
  int top = 0;
  // Place 0 sets the text above YB with a gap, but not closer to the chart's top than that gap;
  // the others work from the middle of YA and YB. With both at 100 and a height of 20, place 1
  // starts at 90, place 2 at 102 and any other at 100.
  switch (APlace) {
    case 0:
      top = std::max(YB - H - GetTextH2(), C.ChartRect().top() + GetTextH2());
      break;
    case 1:
      top = (YA + YB) / 2 - H / 2;
      break;
    case 2:
      top = (YA + YB) / 2 + 2;
      break;
    default:
      top = (YA + YB) / 2;
      break;
  }
  bool hit = false;
  if (ADraw) {
    // The box behind the text takes the current brush (a solid highlight of
    // a hot memo or a clear one).
    if (c.Brush.Style != bsClear) c.FillRect(left, top, left + W, top + H);
    for (int k = 0; k < int(lines.size()); ++k) TextOut(left, top + k * lineH, lines[k]);
  } else {
    PointerExact();
    // The right and bottom edges are left out: a box from 170 with width 60 takes pointer
    // positions 170 to 229.
    hit = C.MouseX >= left && C.MouseX < left + W && C.MouseY >= top && C.MouseY < top + H;
  }
  // The size goes back to 9 on both the drawing and the testing path; the font's colour and name
  // stay as set here.
  c.Font.Size = 9;
  return hit;
}

// Turns bars and prices into pixels for DrawFigureText. At least one bar must be displayed: text
// whose two bars both lie outside is neither drawn nor hit, even if the span between them crosses
// the display.
bool TChartPainting::DrawBarText(bool ADraw, int ABar1, int ABar2, const QString& AText, int ASize, TColor AColor,
                                 int APlace, Currency AValueA, Currency AValueB) {
  if (IsBlank(AText)) return false;
  if (!C.InDspRange(ABar1) && !C.InDspRange(ABar2)) return false;
  const QRect r = C.ChartRect();
  const auto x = [&](int ABar) {
    // An end outside the display is pinned to the nearer chart edge, which centres the text on the
    // visible part. With the left edge at 0 and the other end at 300, the text is centred on 150.
    if (C.InDspRange(ABar)) return C.GetXPos(ABar - C.SIndex);
    return ABar < C.SIndex ? r.left() : r.right();
  };
  return DrawFigureText(ADraw, x(ABar1), x(ABar2), AText, ASize, AColor, APlace, C.GetYPos(AValueA.ToDouble()),
                        C.GetYPos(AValueB.ToDouble()));
}

// Puts the parts the drawing asks for in front of its own text: bar distance, price change, then
// the Dk sum. The distance counts steps, not bars touched, so ends at bars 10 and 25 give <15>.
// Equal bars or equal prices drop their part.
QString TChartPainting::TrLineLabel(const TTrLine& ALine, int AStart, int AEnd) {
  QString s;
  if (ALine.TrCnt && AStart != AEnd) s += QStringLiteral("<%1>").arg(std::abs(AEnd - AStart));
  if (ALine.TrVal && ALine.StVal != ALine.EdVal) {
    // The later point's price against the earlier one's.
    const bool endLater = AEnd >= AStart;
    const Currency later = endLater ? ALine.EdVal : ALine.StVal, earlier = endLater ? ALine.StVal : ALine.EdVal;
    QString amount, rate;
    GetAmountText(false, amount, later, earlier);
    GetRateText(false, rate, later, earlier);
    s += QStringLiteral("<%1 %2>").arg(amount, rate);
  }
  if (ALine.TrDk) {
    Currency sum;
    // The sum covers displayed bars only, so it changes as the chart scrolls: ends at 5 and 40
    // with a display of 20 to 100 add up bars 20 to 40. The ends may come in either order.
    const int lo = std::max(std::min(AStart, AEnd), C.SIndex), hi = std::min(std::max(AStart, AEnd), C.EIndex);
    for (int k = lo; k <= hi && k < int(C.Datas.size()); ++k) sum += C.Datas[size_t(k)].Dk;
    s += FormatFloat(QStringLiteral("<,#>"), sum.ToDouble() * C.DkScale);
  }
  return s + ALine.Txt;
}

namespace {

// One drawing's outcome in a paint.
struct TFigureHit {
  // Near means the pointer is on the drawing; Hot means it gets the highlight. A selected drawing
  // is hot without being near, and grips need Near.
  bool Near = false;
  bool Hot = false;
  bool Grips = false;  // the drawing has end grips (lines and figures)
  QPoint P1, P2;       // the unclipped ends, for the grips
};

}  // namespace

// Takes each shown drawing through the same order: find its ends, test the pointer, decide whether
// it is hot, draw the highlight, then the drawing over it, then the grips. The cursor is chosen
// last because it depends on the final hit.
void TChartPainting::PhaseDrawnLines() {
  // This return comes before the hit is touched, so a paint with Back set keeps the hit of the
  // paint before it.
  if (P.Back) return;
  TChartA::TTrLineHit& hit = C.TrLineHit;
  // Drawings not painted cannot be hot: a hidden drawing must not be moved
  // (and saved) by a press where it would lie.
  if (C.TrLines.empty() || !C.GetDspTrAll()) {
    hit = {};
    return;
  }
  SetRtn("MyDraw", 1560);
  hit = {};
  // In mouse mode 2 the chosen index replaces the pointer: the near tests below are skipped, so
  // passing over another drawing cannot take the hit away from the one being moved.
  const int selected = C.MouseMode == 2 ? C.TrLineIdx : -1;
  // Which drawing is hot follows the pointer's exact place.
  PointerExact();
  const int mx = C.MouseX, my = C.MouseY;
  const QRect rect = C.ChartRect();
  TChartCanvas& c = Canvas();
  // SetLColors reports a colour by setting it on the canvas, so the colour is read back from the
  // pen and the pen and font colours are restored. Numbers outside 0 to 15 give black.
  const auto colorOf = [&](int AColor) {
    const TColor keep = c.Pen.Color;
    const TColor fontKeep = c.Font.Color;
    TColor col = clBlack;
    if (AColor >= 0 && AColor <= 15 && C.SetLColors(AColor, 1)) col = c.Pen.Color;
    c.Pen.Color = keep;
    c.Font.Color = fontKeep;
    return col;
  };
  const auto line = [&](int X1, int Y1, int X2, int Y2) {
    c.MoveTo(X1, Y1);
    c.LineTo(X2, Y2);
  };
  // QRect's right and bottom are the last pixels inside, hence the + 1 for a clip that still shows
  // them.
  const auto clip = [&] { c.ClipRectangle(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1); };
  for (int i = 0; i < int(C.TrLines.size()); ++i) {
    if (!C.TrLines[size_t(i)].Visi || !IsDrawStyleShown(C.TrLines[size_t(i)].Style)) continue;
    GetTrLine(C.TrLines[size_t(i)], C.TrLines[size_t(i)]);
    // A reference to the stored drawing, taken after its refresh in place. Writing through it, as
    // the aggregate bar does, changes the chart's own data.
    TTrLine& l = C.TrLines[size_t(i)];
    TFigureHit f;
    const bool watch = l.Style == 1 && (l.Style_ == 1 || l.Style_ == 2);
    // Below 1 the ends are dates looked up among the bars; from 1 to 6 they are point numbers in a
    // series of their own.
    if (l.Axis < 1) {
      int s = -1, e = -1;
      const bool found = C.DateToIndex(s, false, l.StDt) && C.DateToIndex(e, true, l.EdDt);
      // Fibonacci levels go on without their bars because their pointer test needs just the two
      // prices. If the start date is not found, the end is not looked up and e stays -1.
      if (!found && !(l.Style == 5 && l.Style_ < 5)) continue;
      const int F = C.SIndex, L = C.EIndex;
      const int yS = C.GetYPos(l.StVal.ToDouble()), yE = C.GetYPos(l.EdVal.ToDouble());
      const auto X = [&](int ABar) { return C.GetXPos(ABar - F); };
      const TColor own = colorOf(l.Color);
      // Styles 1, 5 and 6 are tested further down, where their pixel geometry has been worked out.
      if (C.MouseMode != 2) {
        QPoint a, b, d;
        switch (l.Style) {
          case 2:
          case 3:
            f.Near = std::abs(my - yE) <= 1;
            break;
          case 4: {
            f.Near = C.CalcPentagon(false, s, l.EdDt, l.StVal, l.EdVal, l.Stand, own, l.Width, l.Txt, a, b, d);
            break;
          }
          case 7:
            f.Near = DrawAggregateBar(false, s, e, false, clBlack, nullptr, chiNone, true);
            break;
          case 0:
            f.Near = DrawBarText(false, e, e, l.Txt, l.Width + 8, own, 1, l.EdVal, l.EdVal);
            break;
          default:
            break;
        }
      }
      c.Brush.Style = bsClear;
      if (l.Style >= 8 || l.Style < 0) {
        ErrLog(QStringLiteral("Style= %1").arg(l.Style), QStringLiteral("TChartA.MyDraw"));
        continue;
      }
      switch (l.Style) {
        case 0:
          f.Hot = IsFigureHot(f.Near, i, selected);
          if (f.Hot) {
            c.Brush.Style = bsSolid;
            c.Brush.Color = GetHiliteColor(l.Color);
          }
          DrawBarText(true, e, e, l.Txt, l.Width + 8, own, 1, l.EdVal, l.EdVal);
          c.Brush.Style = bsClear;
          break;
        case 1: {
          f.Grips = true;
          f.P1 = QPoint(X(s), yS);
          f.P2 = QPoint(X(e), yE);
          // Leaving here, before any pointer test, keeps Near false, so a line with both ends
          // outside the display gets no grips.
          if (!C.InDspRange(s) && !C.InDspRange(e)) break;
          if (e < F) {
            // Only a corrupt drawing gets here (its ends were put in order):
            // the rest of the drawings wait for the next paint.
            const QString fmt = C.IsFunStyle() ? QStringLiteral("m/d hh:nn") : QStringLiteral("yy/m/d");
            const QString sd = FormatDateTime(fmt, l.StDt), ed = FormatDateTime(fmt, l.EdDt);
            const QString sv = C.PriceToStr(l.StVal), ev = C.PriceToStr(l.EdVal);
            ErrLog(QStringLiteral("Style:%1, Style_:%2, StDt:%3, EdDt:%4, StVal:%5, EdVal:%6")
                       .arg(l.Style)
                       .arg(l.Style_)
                       .arg(sd, ed, sv, ev),
                   QStringLiteral("MyDraw(TrLine)"));
            After.SaveLin = true;
            c.Pen.Width = 1;
            return;
          }
          clip();
          // Both ends on one bar: no slope to extend or extrapolate along.
          const bool slope = e != s;
          // Height of the line at a bar, from a known point on it. With s 10 at y 200 and e 20 at
          // y 100, bar 5 gives 200 - (10 - 5) * -100 / 10 = 250. It divides by e - s, so call it
          // only when slope is true.
          const auto along = [&](int ABar, int AFrom, int AY) {
            return AY - int(std::lround(double(AFrom - ABar) * (yE - yS) / double(e - s)));
          };
          int x1 = X(s), y1 = yS, x2 = X(e), y2 = yE;
          // The start moves to the first displayed bar in two cases: the line is to run on to the
          // left, or it began before the display. The height moves along the slope with it.
          if (slope && ((l.LSide && s > F) || s < F)) {
            x1 = X(F);
            y1 = along(F, s, yS);
          }
          QPoint watchTo(-1, -1);
          const bool cutRight = e > L;
          const bool extend = slope && (l.RSide || watch) && e < L;
          // An ordinary line is cut or prolonged to the last displayed bar. A watch line keeps its
          // own end, and its prolongation goes to watchTo to be drawn in another colour; if it
          // runs past the display, the clip cuts it.
          if (slope && (cutRight || extend)) {
            const int ex = X(L), ey = along(L, e, yE);
            if (watch && !cutRight) {
              watchTo = QPoint(ex, ey);
            } else if (!watch) {
              x2 = ex;
              y2 = ey;
            }
          }
          const QString label = (!l.LSide && !l.RSide) ? TrLineLabel(l, s, e) : QString();
          if (C.MouseMode != 2) {
            const int cur = C.CursorIdx;
            const bool inSpan = cur >= std::min(s, e) && cur <= std::max(s, e);
            // A line of fewer than 4 bars can be too steep for a height test, so the pointer must
            // be on its bars and between its end heights. Longer lines allow 5 pixels up or down:
            // from (100, 200) to (300, 100) the slope is -0.5, so at x 200 heights 145 to 155 are
            // near. The span uses the stored ends, so a prolonged part does not react.
            if (std::abs(e - s) < 4) {
              f.Near = inSpan && my >= std::min(y1, y2) && my <= std::max(y1, y2);
            } else if (x1 != x2) {
              const double k = RoundDecimals(double(y2 - y1) / double(x2 - x1), 4);
              const double ly = (mx - x1) * k + y1;
              f.Near = inSpan && std::abs(my - ly) <= 5;
            }
          }
          // CtrlLineDrag lights each line that gets this far, wherever the pointer is.
          f.Hot = IsFigureHot(f.Near, i, selected) || C.CtrlLineDrag;
          if (f.Hot) {
            c.Pen.Style = psSolid;
            SetHilitePen(l.Color, l.Width);
            line(x1, y1, x2, y2);
          }
          if (C.SetLColors(l.Color, l.Width)) line(x1, y1, x2, y2);
          if (watch && watchTo.x() >= 0) {
            c.Pen.Color = l.Style_ == 1 ? clBlue : clRed;
            line(x2, y2, watchTo.x(), watchTo.y());
          }
          if (f.Hot) {
            c.Brush.Style = bsSolid;
            c.Brush.Color = GetHiliteColor(l.Color);
          }
          if (!watch) DrawBarText(true, s, e, label, 9, c.Pen.Color, 0, l.EdVal, l.StVal);
          c.Brush.Style = bsClear;
          // The clip was set after the early exits of this case, so each path that sets it also
          // ends it here. Left on, it would cut the grips drawn below.
          c.UnClipRectangle();
          break;
        }
        case 2:
        case 3: {
          f.Hot = IsFigureHot(f.Near, i, selected);
          if (f.Hot) {
            c.Pen.Style = psSolid;
            SetHilitePen(l.Color, l.Width);
            line(rect.left(), yE, rect.right(), yE);
          }
          if (C.SetLColors(l.Color, l.Width)) line(rect.left(), yE, rect.right(), yE);
          // Passing the first and last displayed bars centres the text across the display; style 2
          // has it below the line and style 3 above.
          DrawBarText(true, F, L, l.Txt, 9, clBlack, l.Style == 2 ? 2 : 0, l.EdVal, l.EdVal);
          break;
        }
        case 4: {
          f.Grips = true;
          f.Hot = IsFigureHot(f.Near, i, selected);
          // Here EdDt is read as a number of bars: with s 120 and EdDt 15 the end becomes bar 135.
          // This moves the end grip; CalcPentagon gets EdDt itself.
          if (e == 0) e = s + int(std::trunc(l.EdDt));
          QPoint a, b, d;
          if (f.Hot)
            C.CalcPentagon(true, s, l.EdDt, l.StVal, l.EdVal, l.Stand, GetHiliteColor(l.Color), 5, l.Txt, a, b, d);
          C.CalcPentagon(true, s, l.EdDt, l.StVal, l.EdVal, l.Stand, own, l.Width, l.Txt, a, b, d);
          f.P1 = QPoint(X(s), yS);
          f.P2 = QPoint(X(e), yE);
          break;
        }
        case 5:
        case 6: {
          f.Grips = true;
          f.P1 = QPoint(X(s), yS);
          f.P2 = QPoint(X(e), yE);
          int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
          bool valid = true;
          if (l.Style == 6 || l.Style_ == 5 || l.Style_ == 6) {
            valid = GetFigureRect(l, X1, Y1, X2, Y2);
            if (C.MouseMode != 2) {
              // Only the frame reacts, 3 pixels to either side, so the inside stays free for other
              // drawings. With X1 100 and X2 200, the upright sides take 97 to 103 and 197 to 203.
              const bool outer = mx >= X1 - 3 && mx <= X2 + 3 && my >= Y1 - 3 && my <= Y2 + 3;
              const bool inner = mx > X1 + 3 && mx < X2 - 3 && my > Y1 + 3 && my < Y2 - 3;
              f.Near = outer && !inner;
            }
          } else if (C.MouseMode != 2) {
            const Currency lo = std::min(l.StVal, l.EdVal), hi = std::max(l.StVal, l.EdVal);
            // The two end prices react across the whole width, whatever the pointer's x.
            f.Near = std::abs(my - C.GetYPos(lo.ToDouble())) < 4 || std::abs(my - C.GetYPos(hi.ToDouble())) < 4;
          }
          if (!valid && f.Near) DrawHotRect(X1, Y1, X2, Y2, l.Color, l.Width, 1);
          if (l.Style == 6) {
            f.Hot = IsFigureHot(f.Near, i, selected);
            DrawFanLines(l, true, chiNone, f.Hot ? 1 : 0, false);
            break;
          }
          if (l.Width == 0) break;
          clip();
          f.Hot = IsFigureHot(f.Near, i, selected) || C.ShiftLineDrag;
          if (l.Style_ <= 4)
            DrawFiboLevels(l, 0, f.Hot ? 1 : 0, false);
          else if (l.Style_ == 5)
            DrawFiboChannel(l, false, chiNone, false, f.Hot ? 1 : 0);
          else
            DrawFanLines(l, true, chiNone, f.Hot ? 1 : 0, true);
          c.UnClipRectangle();
          break;
        }
        case 7: {
          f.Grips = true;
          f.Hot = IsFigureHot(f.Near, i, selected);
          DrawAggregateBar(true, s, e, f.Hot, GetHiliteColor(l.Color), nullptr, chiNone, true);
          // The stored figure follows its bars.
          if (s >= 0 && e >= 0 && s < int(C.Datas.size()) && e < int(C.Datas.size())) {
            l.StVal = Currency(RoundDecimals(C.Datas[size_t(s)].St.ToDouble(), 3));
            l.EdVal = Currency(RoundDecimals(C.Datas[size_t(e)].Ed.ToDouble(), 3));
          }
          f.P1 = QPoint(X(s), C.GetYPos(l.StVal.ToDouble()));
          f.P2 = QPoint(X(e), C.GetYPos(l.EdVal.ToDouble()));
          break;
        }
        default:
          break;
      }
    } else if (l.Axis <= 6) {
      const TChartSeries* sr = nullptr;
      switch (l.Axis) {
        case 1:
          // Slot 2 stands in when slot 1 has no series. If both are null, the check below skips
          // the drawing.
          sr = C.FPointSrPF[1] ? C.FPointSrPF[1] : C.FPointSrPF[2];
          break;
        case 2:
          sr = C.FLineSrKagi;
          break;
        case 3:
          sr = C.FArrowRenko;
          break;
        case 4:
          sr = C.FArrowSinAs;
          break;
        case 5:
          sr = C.FArrowPtCan;
          break;
        default:
          sr = C.FArrowSedai;
          break;
      }
      const int a = int(std::trunc(l.StDt)), b = int(std::trunc(l.EdDt));
      // Stored point numbers can exceed a series that has become shorter, so both are checked
      // before any position is asked for.
      if (!sr || a < 0 || b < 0 || a >= sr->Count() || b >= sr->Count()) continue;
      const int x1 = sr->CalcXPos(a), x2 = sr->CalcXPos(b);
      const int y1 = sr->CalcYPosValue(l.StVal.ToDouble()), y2 = sr->CalcYPosValue(l.EdVal.ToDouble());
      const TColor own = colorOf(l.Color);
      if (l.Style == 0) {
        if (C.MouseMode != 2) f.Near = DrawFigureText(false, x2, x2, l.Txt, l.Width + 8, own, 1, y2, y2);
        f.Hot = IsFigureHot(f.Near, i, selected);
        if (f.Hot) {
          c.Brush.Style = bsSolid;
          c.Brush.Color = GetHiliteColor(l.Color);
        }
        DrawFigureText(true, x2, x2, l.Txt, l.Width + 8, own, 1, y2, y2);
        c.Brush.Style = bsClear;
      } else if (l.Style == 1) {
        f.Grips = true;
        f.P1 = QPoint(x1, y1);
        f.P2 = QPoint(x2, y2);
        if (C.MouseMode != 2) {
          // Ends less than 4 pixels apart are treated as upright, which also keeps the division
          // below from meeting a zero width.
          if (std::abs(x1 - x2) < 4) {
            f.Near = std::abs(mx - x1) < 4 && my >= std::min(y1, y2) && my <= std::max(y1, y2);
          } else {
            const double k = RoundDecimals(double(y2 - y1) / double(x2 - x1), 4);
            const double ly = (mx - x1) * k + y1;
            f.Near = std::abs(my - ly) <= 3 && mx >= std::min(x1, x2) && mx <= std::max(x1, x2);
          }
        }
        f.Hot = IsFigureHot(f.Near, i, selected);
        if (f.Hot) {
          c.Pen.Style = psSolid;
          SetHilitePen(l.Color, l.Width);
          line(x1, y1, x2, y2);
        }
        if (C.SetLColors(l.Color, l.Width)) line(x1, y1, x2, y2);
        DrawFigureText(true, x1, x2, l.Txt, 9, c.Pen.Color, 0, y1, y2);
      }
    } else {
      ErrLog(QStringLiteral("Axis= %1").arg(l.Axis), QStringLiteral("TChartA.MyDraw"));
      continue;
    }
    // Grips at the ends of a hovered line or figure.
    const bool grips = f.Near && f.Grips && !C.IsTabletDrag();
    bool startGrip = false, endGrip = false;
    if (grips) {
      // The test square matches the outer circle: a grip at x 100 takes 95 to 105. Both flags can
      // be set when the ends lie close together.
      startGrip = std::abs(mx - f.P1.x()) < 6 && std::abs(my - f.P1.y()) < 6;
      endGrip = std::abs(mx - f.P2.x()) < 6 && std::abs(my - f.P2.y()) < 6;
      c.Brush.Style = bsClear;
      c.Pen.Style = psSolid;
      c.Pen.Width = 1;
      for (const QPoint& p : {f.P1, f.P2}) {
        c.Ellipse(p.x() - 5, p.y() - 5, p.x() + 5, p.y() + 5);
        c.Ellipse(p.x() - 3, p.y() - 3, p.x() + 3, p.y() + 3);
      }
    }
    c.Pen.Width = 1;
    // The last hot drawing wins; its grip flags go with it.
    if (f.Near || f.Hot) hit = {i, startGrip, endGrip};
  }
  SetRtn("MyDraw", 1562);
  ChooseDrawCursor();
}

// Works from the hit the paint has just left, so it must run after the loop over the drawings.
// When the host keeps its cursor, After.CursorShape stays untouched.
void TChartPainting::ChooseDrawCursor() {
  // A trade-entry, sizing or splitter cursor stays while its gesture runs.
  if (Host && Host->KeepsCursor()) return;
  PointerExact();  // the pointer's shape follows it
  const bool inChart = C.InChartRect(C.MouseX, C.MouseY);
  const bool tools = ChartToolsLink().TrendLineVisible();
  int shape = dcDefault;
  // Over a hot drawing the mouse mode picks the shape; with no gesture mode, a grip gives the
  // sizing cursor and the rest of the drawing the drag cursor.
  if (C.TrLineHit.Line >= 0 && inChart && tools) {
    switch (C.MouseMode) {
      case 1:
        shape = dcPen;
        break;
      case 2:
        shape = dcDragged;
        break;
      case 3:
      case 4:
        shape = C.LinChanged ? dcPen : dcSizeDiag;
        break;
      default:
        shape = (C.TrLineHit.Start || C.TrLineHit.End) ? dcSize : dcDrag;
        break;
    }
  } else if (C.TrLineHit.Line < 0 && (!Host || Host->ClickTool() == 0) && inChart && tools) {
    shape = dcPen;
  }
  After.CursorShape = shape;
}

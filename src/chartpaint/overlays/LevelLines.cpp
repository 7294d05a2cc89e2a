// Price levels a user trades by, drawn as labelled horizontal lines or rays
// over the price pane: the current parent bar's four prices, its equal
// divisions and Fibonacci levels, the automatic Fibonacci levels, channel,
// fan and Gann angles of a trend segment, the parent bar's pivot table and
// the market-capitalisation levels. The same level painters draw the
// user's own channel and Fibonacci drawings (DrawnLines.cpp).

#include <algorithm>

#include "chartpaint/ChartPainting.h"
#include "components/ShadedDrawing.h"
#include "components/numbers/NumberFormat.h"
#include "platform/chart/ChartTypes.h"

namespace {

// The division objects: sub-kinds 0..3 divide the range into 3..6 parts.
constexpr int DivisorOf(int AStyle_) { return AStyle_ + 3; }

// The chart's work line is the scratch of MakeTrLine; automatic levels must
// leave the user's line being drawn as it was, whatever happens while they
// paint.
class TWorkLineKeeper {
 public:
  // Takes a full copy at construction, so it has to be created before the first MakeTrLine call;
  // the chart must outlive it.
  explicit TWorkLineKeeper(TChartA& AChart) : C_(AChart), Saved_(AChart.WorkLine) {}
  ~TWorkLineKeeper() { C_.WorkLine = Saved_; }
  TWorkLineKeeper(const TWorkLineKeeper&) = delete;
  TWorkLineKeeper& operator=(const TWorkLineKeeper&) = delete;

 private:
  TChartA& C_;
  TTrLine Saved_;
};

}  // namespace

// Draws one level with the canvas pen as it stands, so callers set the pen first. Returns true
// when the line was drawn. Font and brush are left changed.
bool TChartPainting::DrawPriceLine(const QString& ANote, const QString& AName, TColor AColor, int ALeft, bool ALeftText,
                                   Currency AValue) {
  if (AValue <= Currency()) return false;
  TChartCanvas& c = Canvas();
  const int y = C.GetYPos(AValue.ToDouble());
  const int half = c.TextHeight(QStringLiteral("<>")) / 2 - 1;
  QRect main;
  C.GetMainRect(main);
  // A level on the pane's top edge or outside the pane is dropped together with its label, and so
  // is one under a clear pen.
  if (y <= main.top() || y >= main.top() + main.height() || c.Pen.Style == psClear) return false;
  const QRect r = C.ChartRect();
  // An ALeft of 0 means the line starts at the chart's left edge.
  const int left = ALeft == 0 ? r.left() + 1 : ALeft;
  c.MoveTo(left, y);
  c.LineTo(r.right(), y);
  c.Font.Size = 9;
  // An AColor of 0 asks for a shade derived from the pen's colour, so the label matches its line.
  c.Font.Color = AColor != 0 ? AColor : QColorToColor(DarkenColor(ColorToQColor(c.Pen.Color), 64));
  c.Brush.Style = bsSolid;
  c.Brush.Color = C.BackColor;
  QString price;
  PriceToStr(2, false, price, AValue);
  const QString label = QStringLiteral("<%1 %2>").arg(AName, price);
  const int w = c.TextWidth(label);
  // On a wide chart the label ends at the right edge. Otherwise it starts at the bottom axis,
  // moved on by its own width for ALeftText: with the axis at 10 and a width of 60 it stands at 11
  // or 71. Labels of the two sorts can thus stand side by side.
  const int x = C.IsWide() ? r.right() - w : C.BottomAxis()->IStartPos() + 1 + (ALeftText ? w : 0);
  TextOut(x, y - half, label);
  if (!ANote.isEmpty()) {
    c.Font.Color = clBlack;
    c.Brush.Style = bsClear;
    TextOut((r.left() + r.right()) / 2 - c.TextWidth(ANote) / 2, y - c.TextHeight(ANote), ANote);
  }
  return true;
}

// The four lines share one pen, and DrawPriceLine leaves out any price that is not above zero.
void TChartPainting::DrawParentLevels(int ALeft, Currency AOpen, Currency AHigh, Currency ALow, Currency AClose) {
  C.SetLinePen(251);
  DrawPriceLine({}, QStringLiteral("Open"), 0, ALeft, true, AOpen);
  DrawPriceLine({}, QStringLiteral("High"), 0, ALeft, true, AHigh);
  DrawPriceLine({}, QStringLiteral("Low"), 0, ALeft, true, ALow);
  DrawPriceLine({}, QStringLiteral("Close"), 0, ALeft, true, AClose);
}

// Draws either equal divisions of the line's range or its Fibonacci levels. APasses highlight
// passes come first and the normal pass, number 0, last, so the normal lines lie on top.
void TChartPainting::DrawFiboLevels(const TTrLine& ALine, int ALeft, int APasses, bool AKeepWidth) {
  TTrLine l;
  GetTrLine(ALine, l);
  // DateToIndex writes the start bar here; it is used only after that call has succeeded and the
  // bar is known to be shown.
  int s = -1;
  // Without the levels-from-the-left option the labels start at the object.
  if (!C.GetFiboDL() && C.DateToIndex(s, false, l.StDt) && C.InDspRange(s)) ALeft = C.GetXPos(s - C.SIndex);
  const TChartParam& prm = C.GetParam();
  if (l.Style == 5 && l.Style_ >= 0 && l.Style_ <= 3) {
    // The range is sorted, so a line drawn downwards gives the same levels as one drawn upwards.
    const Currency hi = std::max(l.StVal, l.EdVal), lo = std::min(l.StVal, l.EdVal);
    const int d = DivisorOf(l.Style_);
    for (int n = APasses; n >= 0; --n) {
      if (n > 0)
        SetHilitePen(l.Color, l.Width);
      else if (C.IsPtCanShown(true))
        C.SetLinePen(251);
      else
        C.SetLColors(l.Color, l.Width);
      DrawPriceLine({}, QStringLiteral("High"), 0, ALeft, true, hi);
      // The inner divisions belong to the normal pass alone; highlight passes touch just the two
      // ends. With lo 100, hi 160 and three parts, 2/3 is drawn at 140 and 1/3 at 120.
      if (n == 0)
        for (int k = d - 1; k >= 1; --k)
          DrawPriceLine({}, QStringLiteral("%1/%2").arg(k).arg(d), 0, ALeft, true,
                        lo + (hi - lo) * Currency(k) / Currency(d));
      DrawPriceLine({}, QStringLiteral("Low"), 0, ALeft, true, lo);
    }
    return;
  }
  Currency high, low;
  // The values in FiboLevels are read only after this succeeds; a failure draws nothing.
  if (!CalcFiboLevels(l, high, low)) return;
  // k chooses the pen, while FiboLevel turns it into the index shared by the label and the value.
  for (int k = -3; k <= 11; ++k) {
    const size_t i = size_t(FiboLevel(k));
    for (int n = APasses; n >= 0; --n) {
      if (n > 0) {
        // Highlight passes mark two of the levels, k 0 and k 8, and skip the others.
        if (k != 0 && k != 8) continue;
        SetHilitePen(l.Color, l.Width);
      } else if (l.Color == 15) {
        // Colour 15 gives each level a pen of its own, from 310 for k -3 to 324 for k 11. Its
        // width gives way to the line's unless AKeepWidth is set.
        C.SetLinePen(313 + k);
        if (!AKeepWidth) Canvas().Pen.Width = l.Width;
      } else {
        C.SetLColors(l.Color, l.Width);
      }
      // An empty label in the settings switches that level off.
      if (!prm.FiboS[i].isEmpty()) DrawPriceLine({}, prm.FiboS[i], 0, ALeft, false, FiboLevels[i]);
    }
  }
}

// Resolves the line's dates to bars, draws the levels, then marks the hot and blink rectangles.
// AStore is passed on so that the levels at the cursor are kept in ChannelValues.
void TChartPainting::DrawFiboChannel(const TTrLine& ALine, bool AStore, TChtItem AItem, bool AKeepWidth,
                                     int AHotCount) {
  TTrLine l;
  GetTrLine(ALine, l);
  int s = -1, e = -1;
  // Both ends must be known dates and shown points; a channel with one end scrolled away is not
  // drawn.
  if (!C.DateToIndex(s, false, l.StDt) || !C.DateToIndex(e, false, l.EdDt)) return;
  if (!C.IsSeriesIdx(s - C.SIndex) || !C.IsSeriesIdx(e - C.SIndex)) return;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  if (GetFigureRect(l, X1, Y1, X2, Y2)) DrawChannelLevels(l, s, e, AKeepWidth, AStore);
  DrawHotRect(X1, Y1, X2, Y2, l.Color, l.Width, AHotCount);
  SetBlinkRect(X1, Y1, X2, Y2, AItem);
}

// Lays a base line from the start value through the extreme bar between S and E, then draws
// parallels at set percentages of the distance from the base line to the end value.
void TChartPainting::DrawChannelLevels(const TTrLine& ALine, int S, int E, bool AKeepWidth, bool AStore) {
  if (S < 0 || E < 0 || S >= int(C.Datas.size()) || E >= int(C.Datas.size())) return;
  // Leaves out a tenth of the span at each end, at least one bar, so the extreme cannot sit on an
  // end. For S 100 and E 150 the bars 105 to 145 are searched. A very short span searches none and
  // draws nothing.
  const int f = std::max((E - S) / 10, 1);
  Currency hi(-2147483647), lo(2147483647);
  int hiBar = -1, loBar = -1;
  for (int k = S + f; k <= E - f; ++k) {
    const TData& d = C.Datas[size_t(k)];
    if (d.Hi > hi) {
      hi = d.Hi;
      hiBar = k;
    }
    if (d.Lo < lo) {
      lo = d.Lo;
      loBar = k;
    }
  }
  const Currency v1 = ALine.StVal, v2 = ALine.EdVal;
  const int x1 = C.GetXPos(S - C.SIndex), x2 = C.GetXPos(E - C.SIndex);
  Currency inc;
  bool based = false;
  if (v2 >= v1) {
    if (loBar >= 0 && x1 > 0 && x2 > 0) {
      // Fall of the base line over the whole span. With v1 100, lo 90 at bar 125, S 100 and E 150,
      // inc is 10 * 50 / 25 = 20: the line ends at 80 and passes through 90 at bar 125.
      inc = loBar == S ? Currency() : (v1 - lo) * Currency(E - S) / Currency(loBar - S);
      based = true;
    }
  } else if (hiBar > 0 && x1 > 0 && x2 > 0) {
    // The falling case mirrors this on the highest high. With v1 100 and hi 110 halfway, inc is
    // -20 and the base line ends at 120.
    inc = hiBar == S ? Currency() : (v1 - hi) * Currency(E - S) / Currency(hiBar - S);
    based = true;
  }
  const TChartParam& prm = C.GetParam();
  const int cur = C.CursorIdx;
  // S < E keeps the division below from being by zero. The cursor may lie beyond E, where the
  // level is extended.
  const bool atCursor = AStore && S < cur && S < E;
  // Cleared before the early returns, so that levels of an earlier channel do not stay behind when
  // no new one can be laid.
  if (AStore) ChannelValues.fill(Currency());
  if (!based) return;
  const int yBase1 = C.GetYPos(v1.ToDouble()), yBase2 = C.GetYPos((v1 - inc).ToDouble());
  // Channel width in pixels at the end bar, signed by the side on which the end value lies. At 0
  // the levels would all fall on the base line, so none are drawn.
  const int D = C.GetYPos(v2.ToDouble()) - yBase2;
  if (D == 0) return;
  QPoint end;
  for (int j = 0; j <= 8; ++j) {
    // Percent of the channel width: with D -80 and a setting of 50 the ray is moved by -40 rows.
    const int dj = int(std::lround(prm.FiboC[size_t(j)].ToDouble() / 100.0 * D));
    const QPoint a(x1, yBase1 + dj), b(x2, yBase2 + dj);
    if (ALine.Color == 15) {
      C.SetLinePen(325 + j);
      if (!AKeepWidth) Canvas().Pen.Width = ALine.Width;
    } else {
      C.SetLColors(ALine.Color, ALine.Width);
    }
    if (!prm.FiboCS[size_t(j)].isEmpty()) DrawRay(a.x(), a.y(), b.x(), b.y(), prm.FiboCS[size_t(j)], end);
    if (atCursor && C.FArrowKabuka) {
      // Turns the rounded rows back into prices and follows the ray by bar number. With 100 at S
      // 100 and 110 at E 150, a cursor on bar 160 gets 100 + 10 * 60 / 50 = 112. This also happens
      // for a ray hidden by an empty caption.
      const double va = C.FArrowKabuka->YScreenToValue(a.y()), vb = C.FArrowKabuka->YScreenToValue(b.y());
      ChannelValues[size_t(j)] = Currency(va + (vb - va) * double(cur - S) / double(E - S));
    }
  }
}

// ---- step 1544

void TChartPainting::PhaseLevels() {
  const TChartParam& prm = C.GetParam();
  // Settings 1 to 6 belong to this phase; 7 is the pivot table, which DrawPivotTable draws.
  const bool parent = C.IsPtCanShown(true) && prm.PtCanD >= 1 && prm.PtCanD <= 6;
  const bool fibo = C.IsItem(chiFibo), fiboC = C.IsItem(chiFiboC), fiboF = C.IsItem(chiFiboF), gann = C.IsItem(chiGann);
  if (!parent && !fibo && !fiboC && !fiboF && !gann) return;
  // Must stand before the MakeTrLine calls, since each of them works in C.WorkLine.
  TWorkLineKeeper keep(C);
  const QRect r = C.ChartRect();
  TChartCanvas& c = Canvas();
  c.ClipRectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  // Lifts the clip on leaving the phase. Being declared after the keeper, it runs before the work
  // line is restored.
  struct TUnclip {
    TChartCanvas& Canvas;
    ~TUnclip() { Canvas.UnClipRectangle(); }
  } unclip{c};
  if (parent) {
    const int x = C.GetPtCanX();
    if (prm.PtCanD == 1) {
      if (C.IsPtCanIdx(C.PtCanCursor)) {
        const TPtCan& p = C.PtCans[size_t(C.PtCanCursor)];
        DrawParentLevels(x, p.St, p.Hi, p.Lo, p.Ed);
      }
    } else if (C.MakeTrLine(5, prm.PtCanD - 2, true, prm.PtCan2, false)) {
      // Settings 2 to 6 reach MakeTrLine as 0 to 4: the first four are divisions into three to six
      // parts, and the last takes the Fibonacci branch of DrawFiboLevels.
      DrawFiboLevels(C.WorkLine, x, 0, true);
    }
  }
  // MakeTrLine leaves its result in the one work line, so each level object is painted before the
  // next one is made.
  if (fibo && C.MakeTrLine(5, 5, false, prm.FiboDp, false)) DrawFiboLevels(C.WorkLine, 0, 0, true);
  // The channel's segment number has no key of its own: it lives with the
  // channel levels in memory.
  if (fiboC && C.MakeTrLine(5, 6, false, prm.FiboCSpare, false)) DrawFiboChannel(C.WorkLine, true, chiFiboC, true, 0);
  if (fiboF && C.MakeTrLine(5, 6, false, prm.FiboDf, false)) DrawFanLines(C.WorkLine, true, chiFiboF, 0, true);
  if (gann && C.MakeTrLine(6, 0, false, prm.GannDp, false)) DrawFanLines(C.WorkLine, true, chiGann, 0, true);
}

// The lower panes that carry per-bar states or trading results instead of
// an oscillator: the three-row Ichimoku strip, the nine-row multi-period
// candle strip, the counter pane, and the panes of the user's own trades,
// the user's own simulation and the simulation with its position zones.

#include <QColor>
#include <algorithm>
#include <cstdlib>

#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "components/ShadedDrawing.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartPens.h"

// Paints one lower pane per call, choosing by item between coloured state strips, caption panes
// and tinted bands with trading results. The strip painters walk the visible bars and carry each
// rectangle's right edge over as the next one's left, so the rows join without gaps. The
// simulation pane instead gathers bars into zones, and draws each zone's box before its label
// because the fill would cover the text. The painters share one canvas, so pen, brush and font
// settings carry over until they are set again.
void TChartPainting::PaintStatePane(TChtItem AItem, TChartAxis* AAxis, const QString& ACaption, TColor AColor) {
  switch (AItem) {
    case chiIchiY:
      PaintSubPane(AAxis, ACaption, AColor, 0, Currency(), Currency(), -1, AItem);
      DrawSanyakuStrip(AAxis);
      break;
    case chiCaAvs:
      // With no entries in FArrowKabuka nothing is painted, not even the pane base that
      // DrawMultiStrip starts with.
      if (C.FArrowKabuka && C.FArrowKabuka->Count() > 0) DrawMultiStrip(AAxis, AColor);
      break;
    case chiHg:
      PaintPane(AAxis, QString(), AColor);
      if (AAxis) {
        TChartCanvas& c = Canvas();
        c.Brush.Style = bsClear;
        c.Font.Color = C.GetIndexCapC();
        TextOut(C.ChartRect().left() + 2, AAxis->IEndPos() - GetTextH(), QStringLiteral("Counter"));
      }
      break;
    case chiTrade:
      if (C.IsTradeShown() && AAxis) FillPaneBand(ACaption, TradePaneColor(), AAxis->IStartPos(), AAxis->IEndPos());
      break;
    case chiSmTr:
      DrawMySimPane(AAxis, ACaption);
      break;
    case chiSim:
      DrawSimPane(AAxis, ACaption);
      break;
    default:
      PaintPane(AAxis, ACaption, AColor);
      break;
  }
}

TColor TChartPainting::TradePaneColor() const { return C.GetBkColorNo() == 4 ? TColor(0xF8F8F8) : TColor(0xC8FFFF); }

// Pen and brush get the same colour, so a highlighted cell loses the black outline of its
// neighbours.
void TChartPainting::SetHighlightColors(bool ABuy) {
  const TColor col = LinePens[size_t(ABuy ? 58 : 59)].Color;
  TChartCanvas& c = Canvas();
  c.Pen = TChartPen{.Color = col, .Style = psSolid, .Width = 1};
  c.Brush.Style = bsSolid;
  c.Brush.Color = col;
}

// Each row takes a third of the pane height, rounded down. An axis from 100 to 161 gives h = 20
// and rows starting at 101, 121 and 141.
void TChartPainting::DrawSanyakuStrip(TChartAxis* AAxis) {
  if (!AAxis) return;
  TChartCanvas& c = Canvas();
  const int top0 = AAxis->IStartPos() + 1;
  const int h = (AAxis->IEndPos() - AAxis->IStartPos()) / 3;
  const int half = C.GetCandleHalf(C.GetCandleWidth(), false);
  bool first = true;
  int start = 0;
  const int last = std::min(C.LastIdx, int(C.Datas.size()) - 1);
  // Starts at bar 1 at the earliest, because the loop reads the bar before.
  for (int i = std::max(C.SIndex, 1); i <= last; ++i) {
    const TData& b = C.Datas[size_t(i)];
    // A bar after one without a close, or whose state text is short of its
    // five characters, is left out.
    if (C.Datas[size_t(i - 1)].Ed <= Currency() ||
        std::find(b.X().Sanyaku.begin(), b.X().Sanyaku.end(), '\0') != b.X().Sanyaku.end())
      continue;
    const int x = C.GetXPos(i - C.SIndex);
    // Only the first painted bar computes its own left edge. A bar that was left out does not move
    // start, so the next painted bar stretches back over its place.
    const int left = first ? x - half : start;
    const int right = x + half;
    first = false;
    start = right;
    int top = top0;
    for (int k = 0; k < 3; ++k) {
      c.Pen = TChartPen{.Color = clBlack, .Style = psSolid, .Width = 1};
      c.Brush.Style = bsSolid;
      const char s = b.X().Sanyaku[size_t(k)];
      if (s == 'T' || s == 'F') {
        C.SetKaiUriColor(s == 'T');
      } else {
        C.SetLinePen(103);
        c.Brush.Color = DarkenBy(c.Pen.Color, -96);
      }
      c.Pen.Style = psSolid;
      c.Pen.Width = 1;
      // The flags belong to the bar, not to the row, so a highlight replaces the state colours in
      // all three rows. This has to come after the state colours are set, and smIc5k wins when
      // both flags are set.
      if (b.S().SimFlags[smIc5k])
        SetHighlightColors(true);
      else if (b.S().SimFlags[smIc5u])
        SetHighlightColors(false);
      c.Rectangle(left, top, right, top + h);
      top += h;
    }
  }
}

// Eight rows are a tenth of the pane high and the selected one fills the rest. With a pane from
// 100 to 200 and row 3 selected, rows 1 and 2 cover 101 to 121, rows 9 up to 4 cover 200 back to
// 140, and row 3 gets 121 to 140.
void TChartPainting::DrawMultiStrip(TChartAxis* AAxis, TColor AColor) {
  if (!AAxis) return;
  PaintPane(AAxis, QString(), AColor);
  TChartCanvas& c = Canvas();
  const int paneTop = AAxis->IStartPos(), paneBottom = AAxis->IEndPos();
  const int h = (paneBottom - paneTop) / 10;
  const int sel = C.GetParam().CanAvS;
  const int half = C.GetCandleHalf(C.GetCandleWidth(), false);
  int labelY = paneTop;
  bool first = true;
  int start = 0;
  const int last = std::min(C.LastIdx, int(C.Datas.size()) - 1);
  const auto colours = [&](int AState) {
    c.Pen = TChartPen{.Color = clBlack, .Style = psSolid, .Width = 1};
    c.Brush.Style = bsSolid;
    C.SetKaiUriColor(AState > 0);
  };
  // A selection outside 1 to 9 paints no cells, and the row label then stays at the pane top.
  for (int i = std::max(C.SIndex, 1); i <= last && sel >= 1 && sel <= 9; ++i) {
    const TData& b = C.Datas[size_t(i)];
    if (C.Datas[size_t(i - 1)].Ed <= Currency()) continue;
    const int x = C.GetXPos(i - C.SIndex);
    const int left = first ? x - half : start;
    const int right = x + C.GetMarkWidth(i - C.SIndex) / 2;
    first = false;
    start = right;
    int top = paneTop + 1;
    for (int row = 1; row < sel; ++row) {
      const int st = b.X().CaAv[size_t(row)].Run;
      colours(st);
      // State 0 leaves the pane background visible, but top still advances so the rows below keep
      // their places.
      if (st != 0) c.Rectangle(left, top, right, top + h);
      top += h;
    }
    int bottom = paneBottom;
    // Runs from the bottom up and ends on the selected row. By then top is the end of the rows
    // above it and bottom the start of the rows below it, which is the space it fills.
    for (int row = 9; row >= sel; --row) {
      const int st = b.X().CaAv[size_t(row)].Run;
      // The selected row takes what the others leave.
      const int rowTop = row == sel ? top : bottom - h;
      colours(st);
      if (row == sel) {
        // Only a Run of exactly 1 or -1 is highlighted; other values keep the plain colours.
        if (st == -1)
          SetHighlightColors(false);
        else if (st == 1)
          SetHighlightColors(true);
        labelY = (bottom + rowTop) / 2 - GetTextH2() + 1;
      }
      if (st != 0) c.Rectangle(left, rowTop, right, bottom);
      bottom = rowTop;
    }
  }
  const QRect r = C.ChartRect();
  c.Brush.Style = bsClear;
  c.Font.Color = C.GetIndexCapC();
  TextOut(r.left() + 2, paneTop + 2, QStringLiteral("Multi"));
  const QString label = FormatFloat(QStringLiteral("<0>"), sel);
  const int w = c.TextWidth(label);
  QRect m;
  C.GetMainRect(m);
  c.Font.Color = clBlack;
  // The label ends 4 pixels inside the main rectangle's left edge, but is never placed further
  // left than the chart's own margin.
  TextOut(std::max(m.left() - w + 4, r.left() + 2), labelY, label);
  if (C.InDataRange(C.LastIdx) && C.LastIdx >= C.SIndex) {
    const int p = C.LastIdx - C.SIndex;
    const int x = C.GetXPos(p) + C.GetMarkWidth(p);
    // The second label, after the last bar, is dropped when it would reach the chart's right edge.
    if (x + w < r.left() + r.width()) TextOut(x, labelY, label);
  }
}

// Values are right-aligned at X - 2, and both captions start where the wider row begins. With X =
// 500 and rows 90 and 110 wide, both captions start at 388.
void TChartPainting::DrawPairText(int X, int Y1, const QString& ACaption1, const QString& AValue1,
                                  const QString& ACaption2, const QString& AValue2, int Y2) {
  TChartCanvas& c = Canvas();
  const int w = std::max(c.TextWidth(ACaption1 + AValue1), c.TextWidth(ACaption2 + AValue2));
  TextOut(X - 2 - w, Y1, ACaption1);
  TextOut(X - 2 - c.TextWidth(AValue1), Y1, AValue1);
  TextOut(X - 2 - w, Y2, ACaption2);
  TextOut(X - 2 - c.TextWidth(AValue2), Y2, AValue2);
}

void TChartPainting::DrawMySimPane(TChartAxis* AAxis, const QString& ACaption) {
  if (!AAxis) return;
  FillPaneBand(ACaption, TradePaneColor(), AAxis->IStartPos(), AAxis->IEndPos());
  // With the cursor outside the data both ledgers keep their default values, and the rows are
  // still drawn.
  TMySimLedger first, second;
  if (C.InDataRange(C.CursorIdx)) {
    first = C.Datas[size_t(C.CursorIdx)].S().MySim[MySimBuySide];
    second = C.Datas[size_t(C.CursorIdx)].S().MySim[MySimSellSide];
  }
  TChartCanvas& c = Canvas();
  // The buy side is stacked above the middle and the sell side below it. With m = 150 and t = 12
  // the rows start at 125, 137, 152 and 164.
  const int m = (AAxis->IStartPos() + AAxis->IEndPos()) / 2;
  c.Brush.Style = bsClear;
  c.Font.Size = 9;
  const int t = GetTextH();
  QString fmt;
  GetPriceFmt(2, fmt);
  const auto v = [&](Currency a) { return FormatFloat(fmt, a.ToDouble()); };
  const QString maxWin = QStringLiteral("Max利幅："), maxLoss = QStringLiteral("Max損幅：");
  const int right = C.ChartRect().left() + C.ChartRect().width();
  c.Font.Color = clRed;
  DrawPairText(right, m - 2 * t - 1, maxWin, v(first.Favour), maxLoss, v(first.Adverse), m - t - 1);
  c.Font.Color = clBlue;
  DrawPairText(right, m + 2, maxWin, v(second.Favour), maxLoss, v(second.Adverse), m + 2 + t);
}

void TChartPainting::DrawSimPane(TChartAxis* AAxis, const QString& ACaption) {
  if (!AAxis) return;
  FillPaneBand(ACaption, TradePaneColor(), AAxis->IStartPos(), AAxis->IEndPos());
  TChartCanvas& c = Canvas();
  const int t = GetTextH();
  const int left = C.ChartRect().left() + 2;
  c.Brush.Style = bsClear;
  c.Font.Color = C.GetIndexCapC();
  TextOut(left, AAxis->IEndPos() - 2 * t, QStringLiteral("─カウント─"));
  TextOut(left, AAxis->IEndPos() - t, QStringLiteral("[利益額] 率%"));
  if (PaneOverlay || !C.CanDraw(true)) return;

  const bool sess = C.IsCalcSess(true);
  const int lastShown = std::min(C.LastIdx, C.EIndex);
  const int gapMode = C.GetFunGap();
  // The open zone: its state s, its first bar fromRel and the last boundary toRel, both counted
  // from SIndex.
  int s = 0, fromRel = 0, toRel = 0;
  for (int i = C.SIndex; i <= C.EIndex && i < int(C.Datas.size()); ++i) {
    if (i < 0) continue;
    const TData& b = C.Datas[size_t(i)];
    const int rel = i - C.SIndex;
    bool forced = false;
    // A forced boundary splits a zone even when the state stays the same: at the session index, or
    // in gap mode 2 at a bar marked 1 or -1 while s is not 0.
    if (sess && i == C.CalcSessIdx)
      forced = true;
    else if (gapMode == 2)
      forced = std::abs(b.S().SimGapMark) == 1 && s != 0;
    // Zones ending at or before the session index are drawn as edges only.
    const bool fill = !(sess && C.CalcSessIdx >= i);
    const bool ends = b.S().SimState != s || forced || i == lastShown;
    // The test on toRel rejects zones of zero width, so the first visible bar closes nothing.
    if (!ends || i > C.LastIdx || rel == toRel) continue;
    toRel = rel;
    if ((s >= 0 && s <= 2) || !fill || forced) {
      // s is still the state of the zone that just ended; the closing bar's own state is taken
      // over below. That bar is both the end of one zone and the start of the next.
      DrawZoneBox(s, fromRel, toRel, fill, AAxis);
      DrawZoneLabel(fromRel, toRel, s, AAxis);
    }
    fromRel = rel;
    s = b.S().SimState;
  }
}

void TChartPainting::DrawZoneBox(int AState, int AFromRel, int AToRel, bool AFill, TChartAxis* AAxis) {
  TChartCanvas& c = Canvas();
  switch (AState) {
    case 0:
      c.Brush.Color = C.GetClSafty();
      c.Pen.Color = clGreen;
      break;
    case 1:
      C.SetKaiUriColor(true);
      break;
    case 2:
      C.SetKaiUriColor(false);
      break;
    default:
      // Other states keep whatever colours the canvas holds.
      break;
  }
  c.Pen.Style = psSolid;
  c.Pen.Width = 1;
  const int x1 = C.GetXPos(AFromRel), x2 = C.GetXPos(AToRel);
  const int top = AAxis->IStartPos(), bottom = AAxis->IEndPos();
  if (AFill) {
    c.Brush.Style = bsSolid;
    c.FillRect(std::min(x1, x2), top, std::max(x1, x2), bottom);
  }
  // The edges follow the fill, which would otherwise paint over them.
  c.Line(x1, top, x1, bottom);
  c.Line(x2, top, x2, bottom);
}

// The end bar normally belongs to the next zone and is not counted, so 2 to 5 gives "-3-". If it
// is the last bar shown and its SimSide is not 1 or -1, it counts too and the result is "-4-".
QString TChartPainting::ZoneBarCount(int AFromRel, int AToRel) const {
  int n = AToRel - AFromRel;
  const int b = C.SIndex + AToRel;
  if (C.InDataRange(b) && std::abs(C.Datas[size_t(b)].S().SimSide) != 1 && b == std::min(C.LastIdx, C.EIndex)) ++n;
  return QStringLiteral("-%1-").arg(n);
}

void TChartPainting::DrawZoneLabel(int AFromRel, int AToRel, int AState, TChartAxis* AAxis) {
  if (!AAxis) return;
  const int from = std::min(AFromRel, AToRel), to = std::max(AFromRel, AToRel);
  const int x1 = C.GetXPos(from), x2 = C.GetXPos(to);
  TChartCanvas& c = Canvas();
  c.Brush.Style = bsClear;
  c.Font.Color = clBlack;
  const QString count = ZoneBarCount(from, to);
  const int y = AAxis->IStartPos() + 2;
  TextOut((x1 + x2 - c.TextWidth(count)) / 2 + 1, y, count);
  const int b = C.SIndex + to;
  if (!C.InDataRange(b)) return;
  const TData& bar = C.Datas[size_t(b)];
  const TDataSim& barS = bar.S();
  Currency amount, rate;
  // The result is read from the zone's end bar, while AState, the state of the ended zone, picks
  // the buy or sell figures. Other states leave both at zero.
  if (AState == 1) {
    amount = barS.SimBuyGain;
    rate = barS.SimBuyGainPct;
  } else if (AState == 2) {
    amount = barS.SimSellGain;
    rate = barS.SimSellGainPct;
  }
  if (amount == Currency() && barS.SimState != 1 && barS.SimState != 2 && b != C.LastIdx) return;
  if (AState == 0) return;
  const QString a = FormatFloat(QStringLiteral(",0.##"), amount.ToDouble());
  QString text = QStringLiteral("[%1] %2").arg(a, FormatFloat(QStringLiteral("0.00 %"), rate.ToDouble()));
  // The rate is dropped first when the zone is too narrow; if the amount alone is still too wide,
  // only the bar count remains.
  if (c.TextWidth(text) > x2 - x1) text = QStringLiteral("[%1]").arg(a);
  if (c.TextWidth(text) <= x2 - x1) TextOut((x1 + x2 - c.TextWidth(text)) / 2 + 1, y + GetTextH(), text);
}

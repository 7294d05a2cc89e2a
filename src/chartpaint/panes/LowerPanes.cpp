// The backgrounds of the lower panes before the axes: alternating pane
// colours, captions, the overbought and oversold bands with their level
// lines, centre lines and the signal zones along each pane's bottom.
// Also the frame of the pane step: the notice line and the clip.

#include <algorithm>

#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "chartpaint/legends/ItemsLine.h"
#include "chartpaint/panes/LowerPaneTable.h"
#include "datastore/chartshared/ColorPresets.h"

namespace {

// Paints the lower panes' backgrounds in table order, with the texts and clip around that step.
// PaintPanes resets the shared state; PaintLowerPanes then tests each row, works out its colour,
// caption and levels, and hands it on by fill kind. PaneOverlay turns off fills and level lines,
// PaneFlag picks the alternate background and is flipped by PaintPane, and PaneGroupsDone keeps a
// pane shared by several items from being painted twice. RightOf gives the edge just past a
// rectangle, where QRect::right() is one pixel less.
int RightOf(const QRect& r) { return r.left() + r.width(); }

}  // namespace

void TChartPainting::PaintPanes(bool AOverlay) {
  // Set first, because the methods below read it as shared state and not as an argument.
  PaneOverlay = AOverlay;
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  Step(1002);
  const QString items = BuildItemsLine(C);
  Step(1004);
  if (!items.isEmpty()) {
    c.Brush.Style = bsClear;
    c.Font.Color = C.GetIndexCapC();
    TextOut(C.BottomAxis()->IStartPos() + 4, C.LeftAxis()->IStartPos() + 3, items);
  }
  PaintNotice();
  Step(1005);
  c.ClipRectangle(r.left(), r.top(), RightOf(r), r.top() + r.height());
  // Both resets belong to each run: a leftover flag could swap the pane colours, and a leftover
  // group would make its pane be skipped.
  PaneFlag = 0;
  PaneGroupsDone.clear();
  PaintLowerPanes();
  PaintScaleLabels();
  // Has to follow the backgrounds, which would otherwise cover the filled divergence zones.
  PaintAfterPanes();
}

void TChartPainting::PaintNotice() {
  QRect m;
  C.GetMainRect(m);
  // With chiMoon shown the notice moves up one text row: for a main pane ending at 400 and a text
  // height of 12, y is 374 instead of 386.
  const int lines = C.IsItem(chiMoon) ? 2 : 1;
  const int y = m.top() + m.height() - lines * GetTextH() - 2;
  TChartCanvas& c = Canvas();
  c.Brush.Style = bsClear;
  c.Font.Color = clGray;
  TextOut(C.ChartRect().left() + 4, y, NoticeText());
}

QString TChartPainting::NoticeText() {
  return QStringLiteral("表示は参考情報です。投資判断はご自身の責任で行ってください。");
}

// Reads PaneFlag without flipping it, so repeated calls give the same colour until PaintPane runs.
TColor TChartPainting::PaneBackColor() const {
  if (C.IsDarkBack()) return PaneFlag ? TColor(0xE0E0E0) : clSilver;
  TColor a = 0, b = 0, x = 0;
  GetBkPreset(C.StyleIni(), C.GetBkColorNo(), a, b, x);
  return PaneFlag ? a : b;
}

void TChartPainting::PaneCaption(const QString& ACaption, int ATop) {
  if (ACaption.isEmpty()) return;
  TChartCanvas& c = Canvas();
  c.Brush.Style = bsClear;
  c.Font.Color = C.GetIndexCapC();
  TextOut(C.ChartRect().left() + 2, ATop + 2, ACaption);
}

void TChartPainting::FillPaneBand(const QString& ACaption, TColor AColor, int ATop, int ABottom) {
  TChartCanvas& c = Canvas();
  if (!PaneOverlay) {
    const QRect r = C.ChartRect();
    c.Brush.Style = bsSolid;
    c.Brush.Color = AColor;
    // The lower band arrives bottom first, so the rows are ordered here: 300 and 270 fill 270 to
    // 300.
    c.FillRect(r.left() + 1, std::min(ATop, ABottom), RightOf(r), std::max(ATop, ABottom));
  }
  PaneCaption(ACaption, ATop);
}

void TChartPainting::PaintPane(TChartAxis* AAxis, const QString& ACaption, TColor AColor) {
  // Returning before the flip means a missing pane uses up no colour.
  if (!AAxis) return;
  FillPaneBand(ACaption, AColor, AAxis->IStartPos(), AAxis->IEndPos());
  PaneFlag ^= 1;
}

void TChartPainting::DrawLevelLine(TColor AColor, int Y) {
  if (PaneOverlay) return;
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  c.Pen = TChartPen{.Color = AColor, .Style = psSolid, .Width = 1};
  c.Line(r.left() + 1, Y, RightOf(r), Y);
}

void TChartPainting::PaintLevelBands(TChartAxis* AAxis, const QString& ACaption, int R, Currency U, Currency D) {
  if (!AAxis || !AAxis->Visible) return;
  const int yBottom = AAxis->CalcPosValue(AAxis->Minimum());
  const int yTop = AAxis->CalcPosValue(AAxis->Maximum());
  const int yU = AAxis->CalcPosValue(U.ToDouble());
  const int yD = AAxis->CalcPosValue(D.ToDouble());
  // The full background comes first and flips PaneFlag once; the bands use FillPaneBand, which
  // leaves the flag alone. The caption is held back because the upper band would paint over it.
  PaintPane(AAxis, QString(), PaneBackColor());
  const bool contrarian = IsContrarianRule(R);
  TColor fillUp = contrarian ? C.GetClUriB() : C.GetClKaiB();
  TColor lineUp = contrarian ? C.GetClUriL() : C.GetClKaiL();
  TColor fillDown = contrarian ? C.GetClKaiB() : C.GetClUriB();
  TColor lineDown = contrarian ? C.GetClKaiL() : C.GetClUriL();
  // No item is passed in, so this pane is recognised by its axis.
  if (AAxis == C.GetItemAxis(chiRSIBB)) {
    // The band follows the bars here; it keeps the style's colours.
    DrawRsiBands(AAxis, fillUp, fillDown, yTop, yBottom);
    return;
  }
  if (C.IsDarkBack()) {
    fillUp = DarkenBy(fillUp, 32);
    fillDown = DarkenBy(fillDown, 32);
  }
  // With an axis of 0 to 100 on rows 300 to 200, a level of 70 lies on row 230 and fills 200 to
  // 230. A level of 120 lies on row 180, outside the pane, so only the caption is written.
  if (yTop <= yU && yU <= yBottom) {
    FillPaneBand(ACaption, fillUp, yTop, yU);
    DrawLevelLine(lineUp, yU);
  } else {
    PaneCaption(ACaption, yTop);
  }
  if (yTop <= yD && yD <= yBottom) {
    FillPaneBand(QString(), fillDown, yBottom, yD);
    DrawLevelLine(lineDown, yD);
  }
}

void TChartPainting::PaintSubPane(TChartAxis* AAxis, const QString& ACaption, TColor AColor, int AKind, Currency U,
                                  Currency D, int R, TChtItem AItem) {
  if (!AAxis) return;
  if (!PaneOverlay) {
    // Bands need a rule of 0 or more and AKind 0; otherwise U and D are ignored.
    if (R < 0 || AKind != 0)
      PaintPane(AAxis, ACaption, AColor);
    else
      PaintLevelBands(AAxis, ACaption, R, U, D);
    const TLowerPaneRow* row = FindLowerPaneRow(AItem);
    // Drawn after the bands so that they do not cover it.
    if (AItem != chiAvZB && !(row && row->NoCentre))
      DrawLevelLine(GetShadowColor(C.GridColor), AAxis->CalcPosValue(C.GetItemCenter(AItem).ToDouble()));
  }
  // From here on the strips are drawn whether or not PaneOverlay is set; AKind 2 leaves them out.
  if (!C.IsItem(chiDvr3) || C.KindSeasons.empty() || AKind == 2) return;
  TChartCanvas& c = Canvas();
  // The item's seasons are its signal zones; the season picks the band.
  for (const TChartA::TSeasonZone& z : C.KindSeasons) {
    if (z.Kind != int(AItem)) continue;
    int x1 = 0, x2 = 0, dummy = 0;
    // Only the left edge of the first bar and the right edge of the last are wanted; dummy takes
    // the other two.
    C.GetBarXRange(z.First - C.SIndex, x1, dummy);
    C.GetBarXRange(z.Last - C.SIndex, dummy, x2);
    const int yB = AAxis->IEndPos();
    // The strip takes a twelfth of the pane: rows 200 to 320 give a strip from 310 to 320.
    const int yT = yB - (yB - AAxis->IStartPos()) / 12;
    SetChartBand(z.Season + 39);
    c.Pen = TChartPen{.Color = DarkenBy(c.Brush.Color, 64), .Style = psSolid, .Width = 1};
    const QPoint pts[] = {{x1, yT}, {x2, yT}, {x2, yB}, {x1, yB}};
    c.Polygon(pts);
  }
}

bool TChartPainting::PaneGateOpen(TPaneGate AGate) const {
  const TChartParam& p = C.GetParam();
  switch (AGate) {
    case TPaneGate::Always:
      return true;
    case TPaneGate::Ave1:
      return p.Ave1 >= 1;
    case TPaneGate::Ave2:
      return p.Ave2 >= 1;
    case TPaneGate::Ave3:
      return p.Ave3 >= 1;
    case TPaneGate::AveAny:
      // One average with a period is enough: 0, 25 and 0 open the gate.
      return std::max({p.Ave1, p.Ave2, p.Ave3}) >= 1;
    case TPaneGate::AveZ3:
      return p.AveZ3 >= 1;
    case TPaneGate::AveA:
      return p.AveA >= 1;
    case TPaneGate::AveB:
      return p.AveB >= 1;
    case TPaneGate::AveC:
      return p.AveC >= 1;
    case TPaneGate::Volume:
      return C.HasDk;
  }
  return false;
}

void TChartPainting::GetPaneCaption(TChtItem AItem, QString& S) const {
  const TLowerPaneRow* row = FindLowerPaneRow(AItem);
  // The table's caption is the default; the switch replaces it for items whose name depends on
  // parameters.
  S = row ? QString::fromUtf8(row->Caption) : QString();
  const TChartParam& p = C.GetParam();
  const auto ma = [&](int k, bool slope) {
    C.GetAvName(k, -1, S);
    if (slope) S += QStringLiteral("Slope");
  };
  switch (AItem) {
    case chiAv1S:
    case chiAv1B:
      ma(1, AItem == chiAv1S);
      break;
    case chiAv2S:
    case chiAv2B:
      ma(2, AItem == chiAv2S);
      break;
    case chiAv3S:
    case chiAv3B:
      ma(3, AItem == chiAv3S);
      break;
    case chiAv4B:
      S = Av4Name(p);
      break;
    case chiBoAB:
      S = BollingerName(1, p.BoriAD, p.BoriAM);
      break;
    case chiBoBB:
      S = BollingerName(2, p.BoriBD, p.BoriBM);
      break;
    default:
      break;
  }
}

void TChartPainting::PaintLowerPanes() {
  const TSimThRec& th = C.GetSimThs();
  const TChartParam& p = C.GetParam();
  for (const TLowerPaneRow& row : LowerPaneRows()) {
    const TChtItem item = row.Item;
    if (!C.IsItem(item) || !PaneGateOpen(row.Gate) || row.Fill == TPaneFill::Nothing) continue;
    if (row.Group > 0 && PaneGroupsDone.count(row.Group)) continue;
    TChartAxis* axis = C.GetItemAxis(item);
    if (!axis) continue;
    // Marked only once an axis is found, so a row without one leaves the group to the next row.
    if (row.Group > 0) PaneGroupsDone.insert(row.Group);
    const TColor color = PaneBackColor();
    QString caption;
    GetPaneCaption(item, caption);
    const auto level = [&](TPaneLevel f) {
      // A row without a level function yields zero, which is unused when the rule is negative.
      const Currency v = f ? f(th, p) : Currency();
      return row.Compress ? C.CompressValue(0, true, v) : v;
    };
    switch (row.Fill) {
      case TPaneFill::Plain:
        PaintSubPane(axis, caption, color, 0, Currency(), Currency(), -1, item);
        break;
      case TPaneFill::Bands:
        PaintSubPane(axis, caption, color, 0, level(row.Up), level(row.Down), row.Rule ? row.Rule(p) : -1, item);
        break;
      case TPaneFill::Pane:
        PaintPane(axis, caption, color);
        break;
      case TPaneFill::Special:
        PaintSpecialPane(row, axis, caption, color, level(row.Up), level(row.Down));
        break;
      case TPaneFill::Nothing:
        break;
    }
  }
}

void TChartPainting::PaintSpecialPane(const TLowerPaneRow& ARow, TChartAxis* AAxis, const QString& ACaption,
                                      TColor AColor, Currency U, Currency D) {
  const TChartParam& p = C.GetParam();
  switch (ARow.Item) {
    case chiCaAvO:
      if (p.CanAD1 != 0)
        PaintSubPane(AAxis, ACaption, AColor, 0, U, D, 0, ARow.Item);
      else
        PaintSubPane(AAxis, ACaption, AColor, 0, Currency(), Currency(), -1, ARow.Item);
      break;
    case chiEld:
      // Filled twice in one colour; the pane colours still advance once.
      PaintSubPane(AAxis, ACaption, AColor, 1, Currency(), Currency(), -1, ARow.Item);
      if (!PaneOverlay) PaneFlag ^= 1;
      PaintSubPane(AAxis, ACaption, AColor, 2, Currency(), Currency(), -1, ARow.Item);
      if (!PaneOverlay) PaneFlag ^= 1;
      break;
    case chiRSIBB:
      // The row has no level functions, so U and D are zero here; DrawRsiBands takes its limits
      // from each bar instead.
      PaintSubPane(AAxis, QString(), AColor, 0, U, D, ARow.Rule ? ARow.Rule(p) : -1, ARow.Item);
      break;
    case chiDeki:
      if (!C.HasData()) break;
      if (p.DekiSk)
        PaintSubPane(AAxis, ACaption, AColor, 0, Currency(), Currency(), -1, ARow.Item);
      else
        PaintPane(AAxis, ACaption, AColor);
      // chiDkFo has no table row, so its pane is painted along with the volume pane; PaintPane
      // copes with a null axis.
      if (C.IsItem(chiDkFo)) PaintPane(C.GetItemAxis(chiDkFo), QStringLiteral("Force"), AColor);
      break;
    default:
      PaintStatePane(ARow.Item, AAxis, ACaption, AColor);
      break;
  }
}

void TChartPainting::DrawRsiBands(TChartAxis* AAxis, TColor AFillUp, TColor AFillDown, int AYTop, int AYBottom) {
  const TChartSeries* s = C.GetItemSeries(chiRSIBB);
  if (!s) return;
  TChartCanvas& c = Canvas();
  const auto y = [&](Currency v) { return s->CalcYPosValue(v.ToDouble()); };
  const int last = std::min(C.EIndex, int(C.Datas.size()) - 1);
  for (int i = std::max(C.SIndex, 0); i <= last; ++i) {
    const TData& b = C.Datas[size_t(i)];
    if (b.Ed <= Currency()) continue;
    // The first bar is its own predecessor, which avoids reading index -1 and shrinks its shape to
    // a vertical line at xC.
    const bool firstShown = i == C.SIndex || i == 0;
    const TData& prev = firstShown ? b : C.Datas[size_t(i - 1)];
    const int xC = C.GetXPos(i - C.SIndex);
    const int xP = firstShown ? xC : C.GetXPos(i - 1 - C.SIndex);
    c.Brush.Style = bsSolid;
    c.Brush.Color = AFillUp;
    // The outline takes the fill's colour, so neighbouring shapes join without visible seams.
    c.Pen = TChartPen{.Color = AFillUp, .Style = psSolid, .Width = 1};
    // Corners run around the shape: columns 10 and 18, top 200 and limits 230 then 226 give
    // (10,200), (18,200), (18,226), (10,230).
    const QPoint up[] = {{xP, AYTop}, {xC, AYTop}, {xC, y(b.X().RsiBBand1)}, {xP, y(prev.X().RsiBBand1)}};
    c.Polygon(up);
    c.Brush.Color = AFillDown;
    c.Pen.Color = AFillDown;
    const QPoint down[] = {{xP, AYBottom}, {xC, AYBottom}, {xC, y(b.X().RsiBBand2)}, {xP, y(prev.X().RsiBBand2)}};
    c.Polygon(down);
  }
}

// The exit lines of the simulated positions (stop loss, take profit and the
// trailing stop, from the bar that opened the position to the current bar)
// and the signal rows pane: one row per signal chosen for marks, with its
// caption, the state at the cursor bar, coloured stretches of the state and
// the marks of the bars where the signal or its sell pair fired. The rows
// are left in the chart's mark list for hit tests and the marks legend.

#include <algorithm>
#include <array>
#include <vector>

#include "chartpaint/BarLoop.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/legends/LegendRows.h"
#include "datastore/chartshared/ChartTexts.h"
#include "platform/chart/ChartAxis.h"

namespace {

// One exit kind: its item, the signal of its buy side (the sell side is the
// pair) and the exit-level slots the signal step fills for each side. The
// buy-side exit closes a short position, so its level sits in the short
// slot.
struct TExitKind {
  TChtItem Item;
  TSimItem Buy;
  TSimKtLevel BuyLevel, SellLevel;
};
constexpr TExitKind ExitKinds[] = {
    {chiKt1, smKt1k, klShortStop, klLongStop},
    {chiKt2, smKt2k, klShortTarget, klLongTarget},
    {chiKt3, smKt3k, klShortTrail, klLongTrail},
};

const TExitKind* FindExitKind(TChtItem AItem) {
  for (const TExitKind& k : ExitKinds)
    if (k.Item == AItem) return &k;
  return nullptr;
}

constexpr int BuyExitPen = 141, SellExitPen = 142;

}  // namespace

Currency TBarPhases::GetKtLevel(bool ABuySide, int AIndex) const {
  if (!C.InDspRange(AIndex) || AIndex >= int(C.Datas.size())) return Currency();
  const TData& b = C.Datas[size_t(AIndex)];
  return b.S().SimKtLevels[ABuySide ? klShortTrail : klLongTrail];
}

void TBarPhases::DrawKtExit(TChtItem AItem, int AIndex) {
  const TExitKind* kind = FindExitKind(AItem);
  if (!kind || AIndex < 0 || AIndex >= int(C.Datas.size())) return;
  const TData& b = C.Datas[size_t(AIndex)];
  const TDataSim& bS = b.S();
  const int entry = bS.SimEntryIdx;
  const bool trail = AItem == chiKt3;

  // The side: the buy side when its level (for the trailing stop its
  // level on this bar) is set, else the sell side when that one is set.
  int side = 0;  // 1 buy side, -1 sell side, 0 none
  Currency level;
  if (bS.SimKtLevels[kind->BuyLevel] > Currency())
    side = 1;
  else if (bS.SimKtLevels[kind->SellLevel] > Currency())
    side = -1;
  // Without a side the trailing stop takes the sell side's level.
  if (trail)
    level = GetKtLevel(side == 1, entry);
  else if (side != 0)
    level = bS.SimKtLevels[side == 1 ? kind->BuyLevel : kind->SellLevel];
  const int pen = side == 1 ? BuyExitPen : side == -1 ? SellExitPen : 0;
  const TSimItem flag = side == -1 ? TSimItem(kind->Buy + SimPairOffset) : kind->Buy;

  Cv.ClipRectangle(L.Main.left(), L.Main.top(), L.Main.right() + 1, L.Main.bottom() + 1);
  C.SetLinePen(pen);
  Cv.Brush = TChartBrush{.Color = Cv.Pen.Color, .Style = bsSolid};
  const auto y = [this](Currency v) { return YPos(v.ToDouble()); };
  const int xE = XPos(entry - C.SIndex);
  int yy = y(level);
  Cv.Ellipse(xE - 2, yy - 2, xE + 2, yy + 2);
  int x = L.X;
  if (!trail) {
    Line(xE, yy, x - 3, yy);
  } else {
    // The trailing level bar by bar. Bars without a level (outside the
    // displayed range) are left out: a line to level 0 would cross the pane.
    std::vector<QPoint> pts;
    pts.reserve(size_t(std::max(AIndex - entry + 1, 1)));
    for (int j = std::max(entry, 0); j <= AIndex; ++j) {
      const Currency v = GetKtLevel(side == 1, j);
      if (v > Currency()) pts.emplace_back(XPos(j - C.SIndex), y(v));
    }
    if (!pts.empty()) {
      pts.back().rx() -= 6;
      if (pts.size() >= 2) Cv.Polyline(pts);
      yy = pts.back().y();
    }
  }
  // The arrowhead where the position ends, where the exit fired and on the
  // last priced bar.
  const bool nextOther = AIndex + 1 >= int(C.Datas.size()) || C.Datas[size_t(AIndex + 1)].S().SimEntryIdx != entry;
  const bool ends = C.SIndex < AIndex && AIndex <= C.LastIdx && nextOther;
  if (ends || (side != 0 && bS.SimFlags[flag]) || AIndex == C.LastIdx) {
    const QPoint tri[] = {{x - 6, yy - 3}, {x - 6, yy + 3}, {x, yy}};
    Cv.Polygon(tri);
  }
  Cv.UnClipRectangle();
}

void TBarPhases::ExitLines() {
  const TData& b = *L.Bar;
  if (!(b.S().SimEntryPrice > Currency()) || L.I <= C.SIndex) return;
  for (const TExitKind& k : ExitKinds) {
    if (!On(k.Item)) continue;
    const bool fired = P.IsSimFired(k.Buy, L.I) || P.IsSimFired(TSimItem(k.Buy + SimPairOffset), L.I);
    if (fired || std::abs(b.S().SimSide) == 1 || L.LastPriced) DrawKtExit(k.Item, L.I);
  }
}

void TBarPhases::SignalRows() {
  const TChartAxis* pane = On(chiMarks) ? C.FAxis(chiMarks) : nullptr;
  if (!pane) return;
  const TData& b = *L.Bar;
  const TDataSim& bS = b.S();
  const TSimItems& marks = C.GetItemSets().SimMarks;
  const int textH = P.GetTextH();
  const int total = C.GetSimCount();
  const int rightEnd = XPos(C.LastIdx - C.SIndex) + L.H;
  const TData* cursor = C.CursorIdx >= 0 && C.CursorIdx < int(C.Datas.size()) ? &C.Datas[size_t(C.CursorIdx)] : nullptr;
  TLegendRows rows(P);
  int rowTop = std::min(pane->IStartPos(), pane->IEndPos());
  int count = 0;
  C.MarkItems.clear();
  for (int k = 2; k <= SimPairOffset; ++k) {
    const TSimItem s = TSimItem(k);
    if (!marks.Contains(s)) continue;
    const TSimItem sell = TSimItem(k + SimPairOffset);
    const int state = bS.SimRuns[size_t(k)];
    TMarkItem item;
    item.Y = rowTop;
    item.Sim = s;
    TChtItem owner = chiNone;
    C.GetSimItemName(s, owner, item.Name, 0);
    item.Value = state;
    C.MarkItems.push_back(item);
    Cv.Brush.Style = bsClear;
    Cv.Font.Color = clBlack;
    rows.DrawAxisLegendRow(pane, rowTop, item.Name, QString(), false, lcSeries, clBlack, false);

    // The state at the cursor bar beside the chart, in a font of even widths.
    if (cursor) {
      const int cs = cursor->S().SimRuns[size_t(k)];
      const QString keep = Cv.Font.Name;
      Cv.Font.Name = QStringLiteral("ＭＳ 明朝");
      P.SetPenBrush(Cv.Pen.Color, C.Color);
      Cv.Brush.Style = bsSolid;
      Cv.Font.Color = GetUpDnColor(cs, true);
      P.TextOut(L.Chart.right() + 4, rowTop + 1, FormatTrend(cs, 4));
      Cv.Font.Name = keep;
    }

    // The state as stretches: each fire starts one that runs to the right
    // end, so later bars overpaint the part after them.
    const int rowBottom = rowTop + textH + 2;
    if (state >= 1)
      Cv.Brush = TChartBrush{.Color = C.GetClKaiB(), .Style = bsSolid};
    else if (state < 0)
      Cv.Brush = TChartBrush{.Color = C.GetClUriB(), .Style = bsSolid};
    const bool buyFired = bS.SimFlags[s], sellFired = bS.SimFlags[sell];
    if (L.First && state != 0) Cv.FillRect(L.X - L.H, rowTop, rightEnd, rowBottom);
    if (buyFired || sellFired) Cv.FillRect(L.X, rowTop, rightEnd, rowBottom);
    rowTop = rowBottom;

    const bool exit = s == smKt1k || s == smKt2k || s == smKt3k;
    if (buyFired) P.DrawSignalMark(true, L.X, !L.Sims.Contains(s), exit, false, false, false, s, rowBottom - textH + 2);
    if (sellFired) P.DrawSignalMark(false, L.X, !L.Sims.Contains(sell), exit, false, false, false, sell, rowBottom - 4);

    ++count;
    if (count < total) {
      Cv.Pen = TChartPen{.Color = C.GridColor, .Style = psSolid, .Width = 1, .Mode = pmCopy};
      Line(L.Chart.left(), rowBottom, L.Chart.right(), rowBottom);
    }
  }
}

// The value tip that follows the pointer: a crosshair at the pointer's row
// and a small panel below-right of it with the value under the pointer in
// the format of the pane it points at, the date or range of the bar under
// it, the four prices of a parent or generation bar, the comparison code's
// value and the lists of buy and sell marks of the cursor bar.

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "chartpaint/BarLoop.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/market/MarketClass.h"

namespace {

// For tip setting 0, GetMarkLists lists these signals on their flag alone; any other signal must
// also be among the current simulations and fall on a bar that traded.
constexpr TSimItem ExitSims[] = {smKt1k, smKt2k, smKt3k, smYsmk, smKt1u, smKt2u, smKt3u, smYsmu};

// The size of a list of lines as one text block.
QSize BlockSize(TChartCanvas& c, const QString& AText) {
  // A default QSize is -1 by -1, so the height test in DrawValueTip gives an empty list neither a
  // rectangle nor extra panel height.
  if (AText.isEmpty()) return {};
  const QStringList lines = AText.split(QStringLiteral("\r\n"));
  int w = 0;
  for (const QString& l : lines) w = std::max(w, c.TextWidth(l));
  return {w, int(lines.size()) * c.TextHeight(QStringLiteral("0"))};
}

}  // namespace

// Returns the widest entry in pixels, headings not counted, since DrawValueTip measures a heading
// on its own. Both lists are cleared before the range check, so a bar outside the data gives 0 and
// two empty lists instead of the caller's old text.
int TChartPainting::GetMarkLists(int ABar, QString& ABuys, QString& ASells, bool& AExit) {
  ABuys.clear();
  ASells.clear();
  AExit = false;
  if (ABar < 0 || ABar >= int(C.Datas.size())) return 0;
  TChartCanvas& c = Canvas();
  const TData& b = C.Datas[size_t(ABar)];
  const TDataSim& bS = b.S();
  TBarLoop loop;
  loop.Bar = &b;
  C.GetSimulations(loop.Sims);
  // Does not affect which names are listed; DrawValueTip uses it to draw both lists in green.
  AExit = TBarPhases(*this, loop).IsExitFired(true, true);
  const int tips = C.GetValueTips();
  const TChartParam& prm = C.GetParam();
  int w = 0;
  static const QString CrLf = QStringLiteral("\r\n");
  // The signal number decides the list: 2 to 128 go to the buys and 129 to 255 to the sells, so
  // signal 128 is still a buy. SimItemCount also bounds the loop because k indexes SimFlags.
  for (int k = 2; k <= 255 && k < SimItemCount; ++k) {
    const TSimItem s = TSimItem(k);
    if (!bS.SimFlags[size_t(k)]) continue;
    if (tips == 0) {
      const bool exit = std::find(std::begin(ExitSims), std::end(ExitSims), s) != std::end(ExitSims);
      // With SimDtn 1 the bar counts as traded when its side is +1 or -1; otherwise at least one
      // buy or sell must be counted on it.
      const bool acted =
          prm.SimDtn == 1 ? std::abs(bS.SimSide) == 1 : (bS.SimBuyCnt > 0 || bS.SimSellCnt > 0);
      if (!exit && !(loop.Sims.Contains(s) && acted)) continue;
    }
    TChtItem item = chiNone;
    QString name;
    C.GetSimItemName(s, item, name, 0);
    if (name.isEmpty()) continue;
    w = std::max(w, c.TextWidth(name));
    QString& list = k <= 128 ? ABuys : ASells;
    // The check compares texts, not signal numbers, so two signals with the same name give one
    // line. Each entry starts with the line break, which lets the heading be put in front later
    // without a separator.
    if (!list.contains(name)) list += CrLf + name;
  }
  QString week;
  // The weekly names follow the daily ones and carry a prefix, which has to be in the measured
  // width too or the panel would come out too narrow.
  if (GetWeekSigName1(ABar, week)) {
    ABuys += CrLf + QStringLiteral("[週]") + week;
    w = std::max(w, c.TextWidth(QStringLiteral("[週]") + week));
  }
  if (GetWeekSigName2(ABar, week)) {
    ASells += CrLf + QStringLiteral("[週]") + week;
    w = std::max(w, c.TextWidth(QStringLiteral("[週]") + week));
  }
  // The heading is added last and just to a list with entries; an empty string must stay empty
  // because DrawValueTip takes it as "no list".
  if (!ABuys.isEmpty()) ABuys.prepend(QStringLiteral("▲：買いマーク"));
  if (!ASells.isEmpty()) ASells.prepend(QStringLiteral("▼：売りマーク"));
  return w;
}

// The tests run from special to general and their order matters: an item that is a percentage
// under one setting only is tried there first and falls through to its other format further down.
// What matches nothing ends as a price with the currency mark. ADate and AColor come in filled and
// are changed in two cases: chiAvZB may clear the date, chiMarks sets the colour.
QString TChartPainting::TipPaneValue(TChtItem AItem, double AValue, int AMouseY, QString& ADate, TColor& AColor) const {
  const TChartParam& p = C.GetParam();
  const QString money = QStringLiteral(",0.00 ") + GetCurrencyMark(C.Code);
  const TData& cur = CurBar;
  const auto pct = [&] { return FormatFloat(QStringLiteral(",0.00 %"), AValue); };
  const auto is = [AItem](std::initializer_list<TChtItem> l) { return Among(AItem, l); };
  if (is({chiExCdK}) || (AItem == chiOldK && p.OldDn) ||
      is({chiAv1B, chiAv2B, chiAv3B, chiAvAB, chiAvBB, chiAvCB, chiAvGcB, chiAvDcB, chiHMAR, chiKAMAK, chiMoMaD}) ||
      (AItem == chiSnkAW && p.SenkA1 >= 1) || (AItem == chiBoAW && p.BoriAW >= 1) ||
      (AItem == chiBoBW && p.BoriBW >= 1) || (AItem == chiMACD && (p.MacdD == 1 || p.MacdD == 2)) ||
      (AItem == chiMACB && (p.MacBD == 1 || p.MacBD == 2)) || is({chiStc1, chiVwp2, chiVwp3}) ||
      (AItem == chiCaAvO && (p.CanAD1 == 1 || p.CanAD1 == 2)) ||
      is({chiPsyc, chiRSI1, chiRSIBB, chiRSIMA, chiVd1, chiQQE, chiRCI1, chiSto1, chiDMI1, chiDmiA, chiDMI2, chiVec,
          chiR1, chiCci1, chiCo1, chiShino, chiUo1, chiWAD}) ||
      (AItem == chiEld && (p.EldD == 1 || p.EldD == 2)) || is({chiSRoc1, chiSVR, chiVo, chiFo, chiAd, chiArn}) ||
      (AItem == chiAtr && (p.AtrD == 1 || p.AtrD == 2)) || (AItem == chiDkAv1 && p.DkAvD1) || AItem == chiObv2 ||
      (AItem == chiDkFo && p.DkFoD == 1) || AItem == chiTrade || (AItem == chiSim && p.SimD1 == 1))
    return pct();
  if (is({chiAv1S, chiAv2S, chiAv3S, chiC1, chiC2, chiAv5, chiHMAS, chiKAMAS, chiVwp1}))
    return FormatPermil(false, Currency(AValue));
  // Reached when DkFoD is not 1, as the percentage test above has already taken that case.
  if (AItem == chiDkFo) return FormatFloat(QStringLiteral(",#"), AValue);
  if (is({chiSnkAB, chiBoAB, chiSnkBB, chiBoBB})) return FormatFloat(QStringLiteral(",0.00 σ"), AValue);
  // chiDkAv1 gets here when DkAvD1 is off; with it on, the value was returned as a percentage.
  if (AItem == chiDeki || AItem == chiDkAv1) {
    QString unit;
    C.GetVolUnit(true, false, unit);
    return FormatFloat(QStringLiteral(",# ") + unit, AValue);
  }
  if (is({chiAtrK, chiExCdNT})) return FormatFloat(QStringLiteral(",0.00 倍"), AValue);
  if (AItem == chiCaAvs) {
    // CanAvS indexes CaAv below, so a setting outside 1 to 9 gives an empty line instead of a read
    // at a wrong place. The text comes from the cursor bar's run, not from the pointer's height.
    if (p.CanAvS < 1 || p.CanAvS > 9) return {};
    return QString::asprintf("足組(%2d ) ", p.CanAvS) + FormatTrend(cur.X().CaAv[size_t(p.CanAvS)].Run, 0);
  }
  if (AItem == chiPvDn) return QStringLiteral("Pivot： ") + FormatFloat(QStringLiteral(",0.00"), AValue);
  if (AItem == chiAvZB) {
    static const char* const Places[] = {"1   ", "6   2 ", "5   3 ", "4   "};
    // The pointer's height gives a fraction, so it is rounded to the nearest of the four
    // positions: 2.4 becomes 2 and shows Places[1]. Outside 1 to 4 the label stands alone and the
    // date line is emptied.
    const int v = int(std::lround(AValue));
    if (v >= 1 && v <= 4) return QStringLiteral("Position： ") + QLatin1String(Places[v - 1]);
    ADate.clear();
    return QStringLiteral("Position： ");
  }
  if (is({chiAv1Dn, chiAv2Dn, chiAv3Dn})) {
    if (p.Ave1D2 == 0) return FormatFloat(money, AValue);
    if (p.Ave1D2 == 1) return pct();
    return {};
  }
  if (AItem == chiSGVaD) return QStringLiteral("足本数： ") + FormatFloat(QStringLiteral("0"), AValue);
  if (AItem == chiMarks) {
    const int th = C.Canvas().TextHeight(QStringLiteral("0"));
    // The rows' Y values are compared with the pointer below, so without rows, or with a first row
    // at 0 or above the top, there is nothing to point at.
    if (C.MarkItems.empty() || C.MarkItems.front().Y <= 0) return {};
    for (const TMarkItem& row : C.MarkItems) {
      // Both edges belong to a row, so where two rows touch, the one earlier in MarkItems is
      // taken.
      if (row.Y > AMouseY || AMouseY > row.Y + th) continue;
      // A signal beyond the end of SimRuns reads as state 0; the state picks both the colour and
      // the trend text.
      const int state = size_t(row.Sim) < cur.S().SimRuns.size() ? cur.S().SimRuns[size_t(row.Sim)] : 0;
      AColor = GetUpDnColor(state, true);
      return QStringLiteral("%1　%2").arg(row.Name, FormatTrend(state, 2));
    }
    return {};
  }
  return FormatFloat(money, AValue);
}

// Runs the whole read-out of one paint: the horizontal line, the scale ticks, then the panel, each
// under its own setting. ValueTipShown is cleared first, so each early return leaves it false
// until DrawValueTip sets it again.
void TChartPainting::PhaseValueTip() {
  ValueTipShown = false;
  if (P.Back || !Host) return;
  const int hline = C.GetValueHLine();
  QPoint m;
  // PointerInChart stands last because it fills m, which everything below uses. A line setting of
  // 0 passes this test: no line is drawn, but the ticks and the panel may still be.
  if (hline < 0 || hline > 2 || !C.FArrowKabuka || C.FArrowKabuka->Count() == 0 || !PointerInChart(m)) return;
  const int mode = Host->MouseMode();
  if (mode == 5 || mode == 7 || Host->SplitterCursorShown()) return;
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  const TChartParam& prm = C.GetParam();
  // The line, the ticks and the tip stand at the pointer.
  if (hline == 1 || hline == 2) {
    PointerExact();
    C.SetLinePen(252);
    c.Line(r.left(), m.y(), r.right(), m.y());
  }
  if (C.GetValueHg() == 1) {
    PointerExact();
    for (size_t n = 0; n < prm.HgsA.size(); ++n) DrawHgTick(C.CursorIdx, prm.HgsA[n], m.y(), {}, true, true);
    for (size_t n = 0; n < prm.HgsB.size(); ++n) DrawHgTick(C.CursorIdx, prm.HgsB[n], m.y(), {}, true, false);
    // The ticks may leave another pen behind, and the vertical line in DrawValueTip is drawn with
    // the pen as it finds it.
    C.SetLinePen(252);
  }
  // A negative setting turns off the panel alone; the line and the ticks are already drawn here.
  if (C.GetValueTips() < 0) return;
  PointerExact();
  if (const TChartSeries* smTr = C.GetItemSeries(chiSmTr); smTr) {
    // No panel inside this item's pane; the axis start belongs to the pane, its end to whatever
    // follows.
    const TChartAxis* a = smTr->GetVertAxis();
    if (a && m.y() >= a->IStartPos() && m.y() < a->IEndPos()) return;
  }
  DrawValueTip(m);
}

// Works in two halves: first all texts are collected and measured, and the panel and list
// rectangles are moved inside the chart, then everything is drawn at the final place. A new line
// of text needs its height added to B in the first half and its drawing in the second, or the rows
// will overlap.
void TChartPainting::DrawValueTip(const QPoint& m) {
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  const TChartParam& prm = C.GetParam();
  const TChartSeries* under = C.GetSeriesAtCursor();
  if (under && (under == C.FHBarSrKaDk || under == C.FLineSrAnWt)) c.Line(m.x(), r.top(), m.x(), r.bottom());
  ValueTipShown = true;
  c.Font.Size = 9;
  const QSize cur = Host->CursorSize();
  // Keeps the panel clear of the pointer's picture: a 32 by 32 cursor puts the corner 8 pixels
  // right of and 18 below the pointer.
  int L = m.x() + cur.width() / 4, T = m.y() + cur.height() / 2 + 2;

  // The date line by the horizontal axis under the pointer.
  QString D, buys, sells;
  bool exit = false, marks = false;
  const TPtCan* block = nullptr;
  const TChartAxis* horz = nullptr;
  // The first side axis that spans the pointer's column is taken, both ends included; it decides
  // which kind of date the chain below writes.
  for (const TChartAxis* a : C.SideAxes)
    if (a && m.x() >= a->IStartPos() && m.x() <= a->IEndPos()) {
      horz = a;
      break;
    }
  // A series that is not there gives null, which can't match in the chain below because horz is
  // set in each branch that compares it.
  const auto horzOf = [](const TChartSeries* s) { return s ? s->GetHorizAxis() : nullptr; };
  const auto inData = [this](int i) { return i >= 0 && i < int(C.Datas.size()); };
  // Leaves D as it is unless both bars lie in the data, so a box pointing outside gives an empty
  // date line instead of half a range.
  const auto range = [&](int AFirst, int ALast) {
    if (inData(AFirst) && inData(ALast))
      D = FormatDateTime(QStringLiteral("m/d"), C.Datas[size_t(AFirst)].Dt) + QStringLiteral("～") +
          FormatDateTime(QStringLiteral("m/d"), C.Datas[size_t(ALast)].Dt);
  };
  const auto boxAt = [&](const TPfDatas& ABoxes, int AIdx) {
    if (AIdx >= 0 && AIdx < int(ABoxes.size())) range(ABoxes[size_t(AIdx)].First, ABoxes[size_t(AIdx)].Last);
  };
  if (!horz) {
  } else if (horz == C.TopAxis() || horz == horzOf(C.FLineSrAnWt)) {
    QString unit;
    C.GetVolUnit(true, false, unit);
    // On a volume axis the date line holds the volume at the pointer's column, scaled by DkScale.
    D = FormatFloat(QStringLiteral(",# ") + unit, horz->CalcPosPoint(m.x()) * C.DkScale);
  } else if (horz == horzOf(C.FPointSrPF[2]) || horz == horzOf(C.FPointSrPF[1])) {
    boxAt(C.PfDatas, C.PfCursor);
  } else if (horz == horzOf(C.FLineSrKagi)) {
    boxAt(C.Kagis, C.KagiCursor);
  } else if (horz == horzOf(C.FArrowRenko)) {
    boxAt(C.Renkos, C.RenkoCursor);
  } else if (horz == horzOf(C.FArrowSinAs)) {
    if (C.SinNeCursor >= 0 && C.SinNeCursor < int(C.SinNes.size()))
      range(C.SinNes[size_t(C.SinNeCursor)].First, C.SinNes[size_t(C.SinNeCursor)].Last);
  } else if (horz == horzOf(C.FArrowPtCan)) {
    // The cursor must be at least 1 here, unlike the other box kinds, so the entry at index 0 gets
    // no date and no prices.
    if (C.PtCanCursor >= 1 && C.PtCanCursor < int(C.PtCans.size())) {
      block = &C.PtCans[size_t(C.PtCanCursor)];
      if (inData(block->First) && inData(block->Last))
        GetDateLabel(D, C.Datas[size_t(block->First)].Dt, C.Datas[size_t(block->Last)].Dt);
    }
  } else if (horz == horzOf(C.FArrowSedai)) {
    if (C.SedaiCursor >= 0 && C.SedaiCursor < int(C.Sedais.size())) {
      block = &C.Sedais[size_t(C.SedaiCursor)];
      if (inData(block->First)) D = FormatBarDate(TChartStyle(block->Kn), false, C.Datas[size_t(block->First)].Dt);
    }
  } else if (inData(C.CursorIdx)) {
    D = FormatBarDate(C.Style, false, C.Datas[size_t(C.CursorIdx)].Dt);
    // Buy and sell marks belong to single bars, so the lists are fetched only when the pointer is
    // over the plain bar axis.
    marks = true;
  }
  const int markW = marks ? GetMarkLists(C.CursorIdx, buys, sells, exit) : 0;

  // The value line by the pane under the pointer.
  QString V;
  TColor vColor = clBlack;
  const QString money = QStringLiteral(",0.00 ") + GetCurrencyMark(C.Code);
  const TChartAxis* own = nullptr;
  // There is no break, so the last sub-axis that spans the pointer wins. The left axis is left out
  // because the pane search below handles it.
  for (const TChartAxis* a : C.MainSubAxes)
    if (a && a != C.LeftAxis() && m.y() >= a->IStartPos() && m.y() < a->IEndPos()) own = a;
  if (own) {
    V = FormatFloat(money, own->CalcPosPoint(m.y()));
  } else {
    const TChartAxis* pane = nullptr;
    for (const TChartAxis* a : C.PaneAxes)
      if (a && m.y() >= a->IStartPos() && m.y() < a->IEndPos()) {
        pane = a;
        break;
      }
    if (pane == C.LeftAxis())
      V = FormatFloat(money, pane->CalcPosPoint(m.y()));
    else if (pane)
      V = TipPaneValue(C.GetAxisItem(pane), pane->CalcPosPoint(m.y()), m.y(), D, vColor);
  }
  if ((C.GetValueHLine() == 1 || C.GetValueHLine() == 2) && C.GetValueDsp() == 1) {
    C.SetLinePen(252);
    // The tag takes the pane's value as it stands here; the pivot panel's value further down
    // replaces V for the tip only.
    DrawPriceTag(m.y(), c.Pen.Color, Currency(), false, 0, {}, {}, {}, false, V);
  }

  // The buy heading's width is a lower limit, so the panel doesn't shrink to a short value. With
  // the widest text at 100 pixels and L at 200, R is 308.
  int M = std::max({markW, c.TextWidth(QStringLiteral("　▲：買いマーク")), c.TextWidth(D), c.TextWidth(V)});
  int R = L + M + 8;
  // Q is three text rows. With rows of 12 it is 36: value and date take 34 pixels, a comparison
  // line adds 14 and the four prices add 36.
  const int Q = 3 * GetTextH();
  int B = T + Q - 2;
  QString cmp;
  if (C.IsItem(chiExCd) && !C.ExCd[1].isEmpty() && C.ExCd[1] != QLatin1String("****")) {
    GetExCdText(-1, 1, cmp);
    if (!cmp.isEmpty()) {
      cmp = QStringLiteral("%1 %2").arg(C.ExCdName[1], cmp);
      B += Q / 2 - 4;
    }
  }
  QString open, high, low, close;
  const TColor blockColor = block ? clBlue : clBlack;
  if (block) {
    PriceToStr(0, false, open, block->St);
    PriceToStr(0, false, high, block->Hi);
    PriceToStr(0, false, low, block->Lo);
    PriceToStr(0, false, close, block->Ed);
    B += Q;
  }
  if (C.IsPtPvShown() && C.FAxisPtPv && PivotPanel.contains(m)) {
    const double v = C.FAxisPtPv->CalcPosPoint(m.y());
    V = FormatFloat(prm.PtPvD1 ? money : QStringLiteral(",0.00 Pv"), v);
  }
  // Sells are placed first and so stand above the buys. Two rows of 12 make a block 24 high, which
  // starts 2 below B and pushes B down by 28.
  const QSize sellSize = BlockSize(c, sells), buySize = BlockSize(c, buys);
  QRect sellRect, buyRect;
  if (sellSize.height() >= 1) {
    sellRect = QRect(L + 6, B + 2, sellSize.width(), sellSize.height());
    B += sellSize.height() + 4;
  }
  if (buySize.height() >= 1) {
    buyRect = QRect(L + 6, B + 2, buySize.width(), buySize.height());
    B += buySize.height() + 4;
  }
  // Inside the control on the right and the chart rectangle at the bottom.
  const int dx = std::max(R - C.Width(), 0), dy = std::max(B - r.bottom(), 0);
  // Panel and list rectangles move by the same amounts so the texts stay in their frame. In a
  // control 800 wide, an R of 820 moves everything 20 to the left.
  L -= dx, R -= dx, T -= dy, B -= dy;
  sellRect.translate(-dx, -dy);
  buyRect.translate(-dx, -dy);
  TipRect = QRect(QPoint(L, T), QPoint(R, B));

  c.Pen = TChartPen{.Color = clNavy, .Style = psSolid, .Width = 1, .Mode = pmCopy};
  c.Brush = TChartBrush{.Color = 0x88FFFF, .Style = bsSolid};
  c.RoundRect(L, T, R, B, 10, 10);
  c.Brush.Style = bsClear;
  const int Y1 = T + Q / 2 - 2;
  c.Line(L, Y1, R, Y1);
  const auto centred = [&](const QString& t, int y, TColor col) {
    c.Font.Color = col;
    TextOut(L + (R - L - c.TextWidth(t)) / 2, y, t);
  };
  centred(V, T + 3, vColor);
  centred(D, Y1 + 3, blockColor);
  // Y2 follows the last block drawn. Without prices it stays at the line under the value, which
  // puts the comparison line right below the date.
  int Y2 = Y1;
  if (block) {
    Y2 = Y1 + Q / 2 - 3;
    // The price block's line takes the block colour; the saved colour is put back for the
    // separators still to come.
    const TColor pen = c.Pen.Color;
    c.Pen.Color = blockColor;
    c.Line(L, Y2, R, Y2);
    c.Pen.Color = pen;
    centred(high, Y2 + 2, blockColor);
    Y2 += Q / 3;
    // Open and close go on one row at the left and right edge, between high and low. They use the
    // font colour that the centred call for the high has just set.
    TextOut(L + 2, Y2 + 2, open);
    TextOut(R - 2 - c.TextWidth(close), Y2 + 2, close);
    Y2 += Q / 3 - 2;
    centred(low, Y2 + 2, blockColor);
  }
  if (!cmp.isEmpty()) {
    const int Y3 = Y2 + Q / 2 - 3;
    c.Line(L, Y3, R, Y3);
    centred(cmp, Y3 + 3, LinePens[96].Color);
  }
  // Draws a separator 3 pixels above the rectangle, then one row per line; an empty text draws
  // nothing, not even the separator.
  const auto list = [&](const QString& AText, const QRect& ARect, TColor AColor) {
    if (AText.isEmpty()) return;
    c.Line(L, ARect.top() - 3, R, ARect.top() - 3);
    c.Font.Color = AColor;
    int y = ARect.top();
    for (const QString& line : AText.split(QStringLiteral("\r\n"))) {
      TextOut(ARect.left(), y, line);
      y += GetTextH();
    }
  };
  list(sells, sellRect, exit ? clGreen : clBlue);
  list(buys, buyRect, exit ? clGreen : clRed);
}

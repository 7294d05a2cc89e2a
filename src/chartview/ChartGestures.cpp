/*
 * Turns keys, mouse drags and menu tags into changes of the chart's range, cursor, item sets,
 * panes and drawn lines. Scrolling has two stages: a plan is computed from a constant chart, then
 * carried out by beeping, redisplaying and placing the cursor, in that order. The pane drags
 * change the axis positions in percent of the chart and return false when a limit refuses the
 * move. The remaining functions are mostly small rules on plain values, such as table lookups,
 * range steps, the clean-up of a moved line and the keeping of a bar's four prices in order.
 */
#include "chartview/ChartGestures.h"

#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "chart/ChartAView.h"
#include "components/numbers/MoneyMath.h"
#include "controls/edits/KvEditRules.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "platform/chart/ChartSeries.h"

namespace {

Currency RoundTo(Currency v, int digits) { return Currency::FromFloat(Round_(v.ToLongDouble(), digits)); }

// Silent for a chart without a view and for one that only calculates.
void Beep(const TChartA& C) {
  if (C.View() && !C.CalcOnly) C.View()->Beep();
}

// The function-key items for F2..F12 by modifier: none, Shift, Alt, Ctrl.
struct TFKeyRow {
  TChtItem None, Shift, Alt, Ctrl;
};
// Indexed by key code minus F2, so the rows must stay in key order without gaps.
constexpr TFKeyRow FKeyRows[11] = {
    {chiNone, chiKaDk, chiPF, chiCanAv},      // F2
    {chiAv1, chiAv1E, chiAv1B, chiAvA},       // F3
    {chiAv2, chiAv2E, chiAv2B, chiAvB},       // F4
    {chiAv3, chiAv3E, chiAv3B, chiAvC},       // F5
    {chiIchi, chiSenkA, chiSenkB, chiIchi2},  // F6
    {chiPara, chiBoA, chiBoAB, chiBoB},       // F7
    {chiTrend, chiRSI1, chiRSI2, chiSQbi},    // F8
    {chiMACD, chiRCI1, chiRCI2, chiAnWt},     // F9
    {chiDMI1, chiSto1, chiSto2, chiC1},       // F10
    {chiPivo, chiR1, chiCo1, chiAd},          // F11
    {chiDeki, chiVo, chiUo1, chiFo},          // F12
};

struct TTagItem {
  int Tag;
  TChtItem Item;
};

constexpr TTagItem CandleTags[] = {{0, chiCandle}, {1, chiBar},    {2, chiLine},   {3, chiArms},   {4, chiCanAv},
                                   {6, chiCaAvC},  {7, chiSinNC},  {8, chiRenkC},  {9, chiKagiC},  {10, chiPFC},
                                   {11, chiInYoC}, {12, chiKInYC}, {13, chiSgVaC}, {15, chiSinNe}, {16, chiRenko},
                                   {17, chiKagi},  {18, chiPF},    {19, chiAnWt},  {20, chiPtCan}, {21, chiSedai}};
constexpr TTagItem TradeTags[] = {{0, chiTrMk}, {1, chiTrAv}, {2, chiTrade}, {4, chiSmMk},
                                  {5, chiSmAv}, {6, chiSmTr}, {8, chiSim}};
constexpr TTagItem DiverTags[] = {{0, chiDvr1},  {1, chiDvr1Z}, {2, chiDvr1I}, {4, chiDvr2},  {5, chiDvr2Z},
                                  {6, chiDvr2I}, {8, chiDvr3},  {10, chiHg},   {12, chiMoon}, {14, chiSQbi}};
constexpr TTagItem OldTags[] = {{0, chiCnv}, {1, chiAdjCh}, {3, chiExCd}, {4, chiExCdK}, {6, chiOld}, {7, chiOldK}};

// A tag missing from the table, such as 5 or 14 in CandleTags, gives chiNone.
template <size_t N>
TChtItem ItemOfTag(const TTagItem (&ATable)[N], int ATag) {
  for (const TTagItem& t : ATable)
    if (t.Tag == ATag) return t.Item;
  return chiNone;
}

}  // namespace

// ---- key codes

uint16_t ChartKeyCode(const QKeyEvent& AEvent) { return uint16_t(VirtualKeyOf(AEvent.key(), AEvent.modifiers())); }

// ---- the scroll operation

TMoveBarsPlan PlanMoveBars(const TChartA& C, uint8_t ACode, int ACount, uint16_t AKey) {
  // A key that only moves the cursor inside the shown range leaves ACode at 8, so none of the
  // scroll branches below run. The other keys rewrite ACode to reach one of them.
  TMoveBarsPlan p;
  const bool free = C.GetValueHLine() != 4;
  const int T = C.CursorIdx + ACount;
  // The furthest bar the display may reach: the newest priced bar plus the right margin.
  const int R = C.FCdsHigh + C.GetRightMargin();
  if (ACode == 8 && AKey != 0) {
    switch (AKey) {
      case ChartKey::Prior:
        if (free && C.SIndex < C.CursorIdx) {
          p.Cursor = C.SIndex;
        } else {
          ACount = -C.GetCandleCnt();
          p.Rule = 1;
          ACode = 2;
        }
        break;
      case ChartKey::Next:
        if (free && C.CursorIdx < C.EIndex) {
          p.Cursor = C.EIndex;
        } else {
          ACount = C.GetCandleCnt();
          p.Rule = 2;
          ACode = 3;
        }
        break;
      case ChartKey::End:
        p.Rule = 2;
        ACode = 7;
        break;
      case ChartKey::Home:
        p.Rule = 1;
        ACode = 6;
        break;
      case ChartKey::Left:
        if (free && C.SIndex < C.CursorIdx) {
          // Stops at the left edge first: with the range starting at 100 and the cursor at 105, a
          // step of -10 gives 100, and only the next press scrolls.
          p.Cursor = std::max(C.SIndex, T);
        } else {
          p.Rule = 1;
          ACode = 0;
        }
        break;
      case ChartKey::Up:
        p.Cursor = T;
        ACode = 0;
        break;
      case ChartKey::Right:
        if (free && C.CursorIdx < C.EIndex) {
          p.Cursor = T > C.CursorIdx ? T : C.EIndex;
        } else {
          if (T <= R)
            p.Cursor = T;
          else
            p.Rule = 2;
          ACode = 1;
        }
        break;
      case ChartKey::Down:
        p.Cursor = T;
        ACode = 1;
        break;
      case ChartKey::Pan:
        // A count of zero or more redisplays the same range; a negative one scrolls back a single
        // bar, and rule 3 then looks up the bar at the arrow position.
        if (ACount >= 0) {
          p.S = C.SIndex;
          p.E = C.EIndex;
          p.Redisplay = true;
        } else {
          ACount = -1;
          p.Rule = 3;
          ACode = 0;
        }
        break;
      default:
        break;
    }
  }
  // For these codes the sign of ACount alone sets the direction. A step past the first bar is cut
  // to 0, and it beeps only when the range already starts there.
  if (ACode <= 4) {
    if (ACount < 0) {
      p.S = C.SIndex + ACount;
      if (p.S >= 0) {
        p.Cursor = p.S;
        p.Redisplay = true;
      } else if (C.SIndex > 0) {
        p.S = 0;
        p.Redisplay = true;
      } else {
        p.Beep = true;
      }
    } else {
      p.E = C.EIndex + ACount;
      if (p.E <= C.FCdsHigh) {
        // Up to the newest priced bar the range moves by the full count; beyond it the end is cut
        // to R and the cursor goes along.
        p.Redisplay = true;
      } else if (R > C.EIndex) {
        p.E = std::min(p.E, R);
        p.Cursor = p.E;
        p.Redisplay = true;
      } else {
        p.Cursor = -1;
        p.Beep = true;
      }
    }
  } else if (ACode == 6) {
    // With the range already at the start and the cursor further right there is no redisplay and
    // no beep; rule 1 of the Home key still brings the cursor to the first bar.
    if (C.SIndex > 0) {
      p.S = 0;
      p.Redisplay = true;
    } else if (C.CursorIdx <= 0) {
      p.Beep = true;
    }
  } else if (ACode == 7) {
    if (R > C.LastIdx) {
      p.E = R;
      p.Redisplay = true;
    } else if (R > C.CursorIdx) {
      p.Cursor = C.FCdsHigh;
    } else {
      p.Beep = true;
    }
  }
  // The other end keeps the span; a start of 0 alone leaves the end to the
  // display pipeline.
  const int D = C.EIndex - C.SIndex;
  // With bars 100 to 199 shown and a step of -20, S is 80 and E becomes 80 + 99 = 179. When the
  // end is given and the start would fall below 0, the range becomes 0 to D instead.
  if (p.S > 0 && p.E < 0) {
    p.E = p.S + D;
  } else if (p.S < 0 && p.E > 0) {
    p.S = p.E - D;
    if (p.S < 0) {
      p.S = 0;
      p.E = D;
    }
  }
  return p;
}

void MoveBars(TChartA& C, uint8_t ACode, int ACount, uint16_t AKey) {
  const TMoveBarsPlan p = PlanMoveBars(C, ACode, ACount, AKey);
  if (p.Beep) Beep(C);
  if (p.Redisplay) C.ShowKabuka(p.S, p.E, false);
  // Rules 1 and 2 read the range after ShowKabuka has run; the values from planning time would
  // belong to the range before the scroll. A target still negative leaves the cursor where it is.
  int target = p.Cursor;
  switch (p.Rule) {
    case 1:
      target = C.SIndex;
      break;
    case 2:
      target = C.LastIdx;
      break;
    case 3: {
      int i = -1;
      if (C.GetSeriesIdxAtX(C.FArrowKabuka, i, 0)) target = i;
      break;
    }
    default:
      break;
  }
  if (target >= 0) C.SetCursorIdx(target);
}

// Shift wins over Ctrl. With bars 100 to 199 shown, Shift steps 99 / 5 = 19 bars and Ctrl 100 / 2
// = 50; the backward keys get the negative step.
int KeyScrollStep(uint16_t AKey, TShiftState AState, int ASIndex, int AEIndex) {
  int c = 1;
  if (AState.Shift)
    c = (AEIndex - ASIndex) / 5;
  else if (AState.Ctrl)
    c = (AEIndex - ASIndex + 1) / 2;
  if (AKey == ChartKey::Prior || AKey == ChartKey::Home || AKey == ChartKey::Left || AKey == ChartKey::Up) c = -c;
  return c;
}

// Both limits are shifted by the page because the position stands for the right end of the range.
// With limits 0 and 500 and bars 100 to 199, the page is 99 and the limits become 99 and 598; a
// scroll bar that stops at maximum - page + 1 then stops at 500.
TBarParams BarParams(int AMin, int AMax, int AStart, int APos) {
  const int page = APos - AStart;
  return {page, APos, AMin + page, AMax + page - 1};
}

TRangeStep PeriodUpDown(bool AStart, bool AUp, int ASIndex, int AEIndex, int AHigh) {
  TRangeStep r;
  if (AStart) {
    const int b = ASIndex + (AUp ? 1 : -1);
    // Keeps at least five bars: 10 to 15 may shrink to 11 to 15, but 10 to 14 may not shrink
    // further. The end branch keeps the same minimum.
    if (b >= 0 && b + 3 < AEIndex) {
      r.S = b;
      r.E = AEIndex;
    } else {
      r.Beep = true;
    }
  } else {
    const int b = AEIndex + (AUp ? 1 : -1);
    if (ASIndex + 3 < b && b <= AHigh) {
      r.S = ASIndex;
      r.E = b;
    } else {
      r.Beep = true;
    }
  }
  return r;
}

// ---- function keys and the item sets

TChtItem FunctionKeyItem(uint16_t AKey, TShiftState AState) {
  // Other keys give chiNone, and so does F2 without a modifier. With several modifiers held, Shift
  // comes before Alt and Alt before Ctrl.
  if (AKey < ChartKey::F2 || AKey > ChartKey::F12) return chiNone;
  const TFKeyRow& r = FKeyRows[AKey - ChartKey::F2];
  if (AState.Shift) return r.Shift;
  if (AState.Alt) return r.Alt;
  if (AState.Ctrl) return r.Ctrl;
  return r.None;
}

void ToggleFunctionItem(TChtItems& ASet, TChtItem AItem, const TChartParam& AParam) {
  if (AItem == chiNone) return;
  const bool added = !ASet.Contains(AItem);
  ASet.Set(AItem, added);
  struct TAvGroup {
    TChtItem Plain, Band, Emph;
    int Period;
  };
  const TAvGroup groups[] = {{chiAv1, chiAv1B, chiAv1E, AParam.Ave1},
                             {chiAv2, chiAv2B, chiAv2E, AParam.Ave2},
                             {chiAv3, chiAv3B, chiAv3E, AParam.Ave3}};
  // An average without a period cannot be drawn, so its three items go, even the one just added.
  // This must come before the last loop, which would otherwise take an emphasis item as a reason
  // to add the plain line.
  for (const TAvGroup& g : groups) {
    const bool any = ASet.Contains(g.Plain) || ASet.Contains(g.Band) || ASet.Contains(g.Emph);
    if (any && g.Period < 1) {
      ASet.Exclude(g.Plain);
      ASet.Exclude(g.Band);
      ASet.Exclude(g.Emph);
    }
  }
  if (added) {
    // The two items of a pair replace each other: adding chiRSI2 takes chiRSI1 out.
    const std::pair<TChtItem, TChtItem> partners[] = {{chiRSI1, chiRSI2}, {chiRCI1, chiRCI2}, {chiSto1, chiSto2}};
    for (const auto& [a, b] : partners) {
      if (AItem == a) ASet.Exclude(b);
      if (AItem == b) ASet.Exclude(a);
    }
  }
  for (const TAvGroup& g : groups) {
    // Emphasis needs its plain line, so switching the plain line off while the emphasis is on has
    // no effect; switching the emphasis off takes both away.
    if (ASet.Contains(g.Emph)) ASet.Include(g.Plain);
    if (!added && AItem == g.Emph) ASet.Exclude(g.Plain);
  }
}

// Works as a toggle: if either set holds something both are emptied, and with both empty the next
// call brings back the defaults or the stored settings of the code.
void ShiftEscape(TChartA& C) {
  TItemSetRec& sets = C.GetItemSets();
  if (!sets.ChtIndexs.IsEmpty() || !sets.Simulations.IsEmpty()) {
    sets.ChtIndexs.Clear();
    sets.Simulations.Clear();
  } else if (C.IniMode > 1) {
    // The defaults are filled into a copy and only two sets are taken over, because sets refers to
    // the chart's own record and its other members must stay.
    TItemSetRec def = sets;
    GetDefChtItems(C.Style, C.IniMode, C.IniMode >= CodeSetFirst, def);
    sets.ChtIndexs = def.ChtIndexs;
    sets.Simulations = def.Simulations;
  } else {
    C.LoadCodeIni();
  }
  C.RefreshChart(false, false);
}

// ---- panes

void StorePaneHeight(TChartA& C, const TChartAxis* AAxis) {
  TChartParam& p = C.GetParam();
  if (!AAxis || !p.bVSplit) return;
  const Currency h = Currency(AAxis->EndPosition) - Currency(AAxis->StartPosition);
  // A collapsed or inverted pane is not stored, so the last usable height remains.
  if (!(h > Currency())) return;
  const TChtItem item = C.GetAxisItem(AAxis);
  if (item >= AxisHFirst && item <= AxisHLast) p.AxisH[size_t(item - AxisHFirst)] = h;
}

namespace {

void FollowRightAxis(TChartA& C) {
  if (!C.RightAxis()->Visible) return;
  C.RightAxis()->StartPosition = C.LeftAxis()->StartPosition;
  C.RightAxis()->EndPosition = C.LeftAxis()->EndPosition;
}

void MoveStart(TChartAxis* AAxis, Currency ADelta) {
  AAxis->StartPosition = (Currency(AAxis->StartPosition) + ADelta).ToDouble();
}

}  // namespace

// Moves the upper edge of pane g. The panes between it and the main pane shift along, and the main
// pane takes up the difference: with g = 2 and a delta of 5, pane 2 starts 5 later, pane 1 shifts
// by 5 and the main pane's end moves by 5.
bool DragPaneSplitter(TChartA& C, int Y) {
  const int g = C.PaneSplitIdx;
  if (C.GetPaneCount() < 1 || g < 1 || g > C.GetPaneCount() || g == C.FixedPane) return false;
  TChartAxis* pane = C.PaneAxes[size_t(g)];
  const Currency delta = C.PixToPctH(Y - pane->IStartPos());
  // The main pane must keep more than 10 percent, and the edge may not reach the dragged pane's
  // own end.
  if (!(C.GetPaneEnd(0) + delta > Currency(C.LeftAxis()->StartPosition) + Currency(10)) || Y >= pane->IEndPos())
    return false;
  MoveStart(pane, delta);
  // The end of the pane before is set to the new start, so that neighbours keep touching; pane 0
  // is the main pane.
  C.SetPaneEnd(g - 1, Currency(pane->StartPosition));
  StorePaneHeight(C, pane);
  for (int i = g - 1; i >= 1; --i) {
    TChartAxis* a = C.PaneAxes[size_t(i)];
    MoveStart(a, delta);
    C.SetPaneEnd(i - 1, Currency(a->StartPosition));
  }
  FollowRightAxis(C);
  return true;
}

bool DragGrip(TChartA& C, int Y) {
  const int n = C.GetPaneCount();
  if (n < 1) return false;
  QRect r;
  C.GetMainRect(r);
  // QRect::bottom() is the last row inside the rectangle, hence the + 1 for the edge itself.
  const int p = Y - (r.bottom() + 1);
  const Currency delta = C.PixToPctH(p);
  const Currency end = C.GetPaneEnd(0) + delta;
  // Moves of at most n pixels are ignored, as they are too small to share among n panes.
  if (std::abs(p) <= n || !(end > Currency(10)) || !(end < Currency(100 - n))) return false;
  const Currency s = delta / Currency(n);
  // Every pane gives or takes the same share. With three panes and a delta of 6 the share is 2,
  // and the starts of panes 3, 2 and 1 move by 2, 4 and 6. The loop must run from the last pane
  // down, because each pass sets the end of the pane before it, which the fixed pane and the
  // stored height then use.
  for (int i = n; i >= 1; --i) {
    TChartAxis* a = C.PaneAxes[size_t(i)];
    if (i != C.FixedPane) {
      MoveStart(a, s * Currency(n + 1 - i));
      C.SetPaneEnd(i - 1, Currency(a->StartPosition));
      StorePaneHeight(C, a);
    } else {
      // The fixed pane keeps its height and only follows its end.
      a->StartPosition = (Currency(a->EndPosition) - C.GetPaneHeight(a)).ToDouble();
      C.SetPaneEnd(i - 1, Currency(a->StartPosition));
    }
  }
  FollowRightAxis(C);
  return true;
}

bool DragSideSplitter(TChartA& C, int X) {
  TChartAxis* l = C.SideSplitL;
  TChartAxis* r = C.SideSplitR;
  if (!l || !r) return false;
  // The pointer is measured from the middle of the gap; both edges then move by the same delta, so
  // the gap keeps its width, and each side must keep at least 1 percent.
  const int m = (l->IEndPos() + r->IStartPos()) / 2;
  const Currency delta = C.PixToPctW(X - m);
  const Currency one(1);
  if (!(Currency(l->EndPosition) + delta - Currency(l->StartPosition) >= one) ||
      !(Currency(r->EndPosition) - (Currency(r->StartPosition) + delta) >= one))
    return false;
  l->EndPosition = (Currency(l->EndPosition) + delta).ToDouble();
  MoveStart(r, delta);
  return true;
}

// Five bands of equal height, a boundary row counting to the upper one; the last takes the rest of
// the division. With top 100 and height 103 a band is 20 rows: 120 gives 1, 121 gives 2 and 181
// gives 6.
int SmTrZone(int ATop, int AHeight, int Y) {
  const int h = AHeight / 5;
  if (Y <= ATop + h) return 1;
  if (Y <= ATop + 2 * h) return 2;
  if (Y <= ATop + 3 * h) return 13;
  if (Y <= ATop + 4 * h) return 5;
  return 6;
}

// ---- drawn lines

void MoveTrLine(const TChartA& C, const TTrLine& AOrig, int& AMode, int ABars, Currency AValue, int ASeriesCursor,
                TTrLine& ALine) {
  // Always starts from the original line, so ABars and AValue are whole distances from it, not
  // steps since the last call. Mode 2 moves the whole line, 3 its start and 4 its end.
  ALine = AOrig;
  const bool pentagon = AOrig.Style == 4;
  if (AOrig.Axis == 0) {
    if (AMode == 2 || AMode == 3) ALine.StDt = C.ShiftDate(ABars, AOrig.StDt);
    if (AMode == 2 || AMode == 4) {
      if (pentagon) {
        if (AMode == 4) {
          int start = -1;
          C.DateToIndex(start, false, ALine.StDt);
          // For a pentagon EdDt holds a number of bars from the start, not a date; moving the
          // whole figure therefore leaves it alone.
          ALine.EdDt = C.CursorIdx - start;
        }
      } else {
        ALine.EdDt = C.ShiftDate(ABars, AOrig.EdDt);
      }
    }
    // These sub-kinds stand on a single bar, so the end follows the start.
    if (ALine.Style == 5 && ALine.Style_ < 5) ALine.EdDt = ALine.StDt;
  } else {
    if (AMode == 2) {
      ALine.StDt = AOrig.StDt + ABars;
      ALine.EdDt = AOrig.EdDt + ABars;
    } else if (AMode == 3) {
      ALine.StDt = ASeriesCursor;
    } else if (AMode == 4) {
      ALine.EdDt = ASeriesCursor;
    }
  }
  if (ALine.Style != 7) {
    if (AMode == 2 || AMode == 3) ALine.StVal = RoundTo(AOrig.StVal - AValue, 3);
    if (AMode == 2 || AMode == 4) ALine.EdVal = RoundTo(AOrig.EdVal - AValue, 3);
  }
  if (pentagon && AOrig.Axis == 0) {
    // A count is never a date: the pentagon is mirrored onto the bar the
    // end reached and keeps its width as a positive count.
    if (ALine.EdDt < 0) {
      // With the start at bar 50 and the cursor at bar 44 the count is -6: the start becomes the
      // date of bar 44 and the count 6.
      const int bar = C.CursorIdx;
      if (bar >= 0 && bar < int(C.Datas.size())) ALine.StDt = C.Datas[size_t(bar)].Dt;
      ALine.EdDt = -ALine.EdDt;
      std::swap(ALine.StVal, ALine.EdVal);
      if (AMode == 4) AMode = 3;
    }
  } else if (!pentagon && ALine.EdDt < ALine.StDt) {
    // Keeps the start at or before the end. Each value travels with its date, and the mode flips
    // so that it still names the end being dragged.
    std::swap(ALine.StDt, ALine.EdDt);
    std::swap(ALine.StVal, ALine.EdVal);
    if (AMode == 3)
      AMode = 4;
    else if (AMode == 4)
      AMode = 3;
  }
}

// Tells whether a finished line is too small to keep. For style 4 the end is a bar count, so two
// bars or fewer are dropped; style 5 is dropped whenever its ends lie within 3 pixels in height.
bool DropOnRelease(const TTrLine& ALine, int AReleaseX, int AMouseX, int AStY, int AEdY) {
  const bool sameBar = ALine.EdDt == ALine.StDt;
  const bool near = std::abs(AReleaseX - AMouseX) <= 3;
  switch (ALine.Style) {
    case 1:
    case 6:
      return sameBar && near;
    case 4:
      return ALine.EdDt <= 2;
    case 5:
      if (std::abs(AStY - AEdY) > 3) return ALine.Style_ >= 5 && ALine.Style_ <= 7 && sameBar && near;
      return true;
    case 7:
      return sameBar;
    default:
      return false;
  }
}

// ---- tool buttons

int NextCursorMode(int AMode) {
  switch (AMode) {
    case 0:
      return 1;
    case 2:
      return 4;
    default:
      return 0;
  }
}

TChtItem CandleMenuItem(int ATag) { return ItemOfTag(CandleTags, ATag); }
TChtItem TradeMenuItem(int ATag) { return ItemOfTag(TradeTags, ATag); }
TChtItem DiverMenuItem(int ATag) { return ItemOfTag(DiverTags, ATag); }
TChtItem OldMenuItem(int ATag) { return ItemOfTag(OldTags, ATag); }

// Tag 5 is not a key, so the tags after it are one ahead of the digits: tag 6 gives Numpad0 + 5. A
// result of 0 means no key.
uint16_t MySimMenuKey(int ATag) {
  if (ATag >= 0 && ATag <= 4) return uint16_t(ChartKey::Numpad0 + ATag);
  if (ATag >= 6 && ATag <= 9) return uint16_t(ChartKey::Numpad0 + ATag - 1);
  if (ATag == 11) return ChartKey::Multiply;
  if (ATag == 12) return ChartKey::Delete;
  return 0;
}

// ---- the temporary price edit

void FillEmptyEditBar(TDatas& ADatas, int AIndex) {
  // The first bar has no bar before it to take a close from, so it is left as it is. A bar that
  // already has a close is not touched either.
  if (AIndex < 1 || AIndex >= int(ADatas.size())) return;
  TData& b = ADatas[size_t(AIndex)];
  if (b.Ed > Currency()) return;
  const TData& prev = ADatas[size_t(AIndex - 1)];
  b.St = b.Hi = b.Lo = b.Ed = prev.Ed;
  b.Dk = prev.Dk;
}

// Values of zero or less are ignored. On return the high is the largest and the low the smallest
// of the four prices.
void ApplyEditValue(TData& ABar, int AKind, Currency AValue) {
  if (!(AValue > Currency())) return;
  Currency& o = ABar.St;
  Currency& h = ABar.Hi;
  Currency& l = ABar.Lo;
  Currency& c = ABar.Ed;
  switch (AKind) {
    case 0:
      // A flat bar, as FillEmptyEditBar leaves it, moves as a whole with its open; otherwise only
      // the open changes.
      if (o == h && h == l && l == c)
        o = h = l = c = AValue;
      else
        o = AValue;
      break;
    case 1:
      h = AValue;
      // The other prices must give way before the final max: with a close of 105 and a new high of
      // 102, the max would otherwise lift the high back to 105.
      if (o > h) o = AValue;
      if (l > h) l = h;
      if (c > h) c = h;
      break;
    case 2:
      l = AValue;
      if (o < l) o = AValue;
      if (l > h) h = l;
      if (l > c) c = l;
      break;
    case 3:
      c = AValue;
      break;
    default:
      break;
  }
  // Widens the range when the open or close was set outside it: for a bar of 100, 110, 95 and 105,
  // an open of 120 lifts the high to 120.
  h = std::max({h, c, l, o});
  l = std::min({l, c, h, o});
}

// Wraps round within 0 to 3, and brings a kind outside that range back into it when stepping
// towards the exceeded end.
int StepEditKind(int AKind, bool ANext) {
  if (ANext) return AKind > 2 ? 0 : AKind + 1;
  return AKind < 1 ? 3 : AKind - 1;
}

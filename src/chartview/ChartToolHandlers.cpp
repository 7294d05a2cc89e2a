// The embedded controls of the chart and the tool buttons of the left strip
// and the cursor button: scroll bars, period box, period edit with its
// up-downs, the keep-period box, and the menus of the bar kind, scale,
// inversion, trades, divergences, old prices, own simulation and cursor.
// Every menu handler changes the current item set or a per-style option and
// shows the chart again.

#include <QAction>
#include <cmath>

#include "chartview/ChartAWidget.h"
#include "controls/bars/ScrollBarA.h"
#include "controls/buttons/CheckRadio.h"
#include "controls/combos/ComboBoxA.h"
#include "controls/edits/KvEditRules.h"
#include "controls/edits/KvKikanEdit.h"
#include "controls/edits/UpDown.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "platform/DateTime.h"
#include "platform/Exception.h"

namespace {

// A sender that is no QAction, a tool button for instance, counts as not marked.
bool MarkOf(QObject* Sender) {
  const auto* a = qobject_cast<const QAction*>(Sender);
  return a && a->isChecked();
}

void Enable(QMenu* AMenu, int ATag, bool AOn) {
  if (QAction* a = FindMenuTag(AMenu, ATag)) a->setEnabled(AOn);
}

// Marks every item of a menu whose item is in the current set.
void MarkItems(const TChartA& C, QMenu* AMenu, TChtItem (*AItemOf)(int), int ALastTag) {
  TChtItems set;
  C.GetChtIndexs(set);
  for (int tag = 0; tag <= ALastTag; ++tag) {
    const TChtItem item = AItemOf(tag);
    if (item != chiNone) CheckMenuTag(AMenu, tag, set.Contains(item));
  }
}

// Adds or removes the item of a menu item by the item's new mark.
void SetItemByMark(TChartA& C, TChtItem AItem, bool AOn) {
  // The set is read, one item changed and the whole handed back, so the other items keep their
  // state. A tag without an item gives chiNone and ends here.
  if (AItem == chiNone) return;
  TChtItems set;
  C.GetChtIndexs(set);
  set.Set(AItem, AOn);
  C.SetChtIndexs(set);
}

TChartAWidget* WidgetOf(TChartA* AChart) { return AChart ? dynamic_cast<TChartAWidget*>(AChart->View()) : nullptr; }

}  // namespace

// ---- scroll bars

void TChartAWidget::SetBarParams(TScrollBarA* ABar, int AMin, int AMax, int AStart, int APos) {
  if (!ABar) return;
  // The range stops one page before the end: with Min 0, Max 99 and Page 20 the largest value is
  // 99 - 20 + 1 = 80. A page longer than the range would put it under Min, so Min is the floor.
  const TBarParams p = BarParams(AMin, AMax, AStart, APos);
  // Set at every paint of the chart: with unchanged parameters the page
  // step is left alone, so the bar does not repaint (the same range and
  // position repaint nothing).
  const int max = std::max(p.Min, p.Max - p.Page + 1);
  // The page is compared as it is stored below, at least 1. Compared raw, a Page of 0 would differ
  // at each paint and the bar would be set anew.
  if (ABar->minimum() == p.Min && ABar->maximum() == max && ABar->value() == p.Position &&
      ABar->pageStep() == std::max(1, p.Page)) {
    ABar->SetParamsA(p.Position, p.Min, max);
    return;
  }
  // The bar's range runs over the positions of the last displayed bar; the
  // page is its thumb.
  ABar->setPageStep(0);
  ABar->SetParamsA(p.Position, p.Min, max);
  ABar->setPageStep(std::max(1, p.Page));
}

// An end outside the displayed range is given as 0. The end date comes from LastIdx, not EIndex,
// since EIndex may lie on the empty bars right of the newest one.
void TChartAWidget::SetKikanDates() {
  const TChartA& c = ChartA();
  if (!FKikanEdit) return;
  FKikanEdit->SetDateS(c.InDspRange(c.SIndex) ? c.Datas[size_t(c.SIndex)].Dt : 0);
  FKikanEdit->SetDateE(c.InDspRange(c.LastIdx) ? c.Datas[size_t(c.LastIdx)].Dt : 0);
}

// Sets up to three bars: the chart's own over all its data, the strip with the child's range
// within this chart, and the parent's strip with this chart's range. Parent and child number their
// bars separately, so ranges are carried over by date.
void TChartAWidget::SetScrollBar() {
  TChartA& c = ChartA();
  if (c.EIndex <= 0 || !c.HasData() || !FScrollBar) return;
  try {
    SetKikanDates();
    SetBarParams(FScrollBar, 0, int(c.Datas.size()) - 1, c.SIndex, c.EIndex);
    TChartA* child = c.ChartChild;
    if (child && child->HasData() && child->InDspRange(child->SIndex) && child->InDspRange(child->EIndex)) {
      int s = 0, e = 0;
      if (!c.DateToIndex(s, true, child->Datas[size_t(child->SIndex)].Dt)) s = 0;
      if (!c.DateToIndex(e, true, child->Datas[size_t(child->EIndex)].Dt)) e = 0;
      // A date not found gives 0, and an end of 0 leaves the strip as it was.
      if (e > 0) SetBarParams(ChildScroll, c.SIndex, c.EIndex, s, e);
    }
    TChartA* parent = c.ChartParent;
    TChartAWidget* pw = WidgetOf(parent);
    if (parent && pw && pw->isVisible() && c.InDataRange(c.SIndex) && c.InDataRange(c.EIndex)) {
      int s = 0, e = 0;
      if (!parent->DateToIndex(s, true, c.Datas[size_t(c.SIndex)].Dt)) s = 0;
      if (!parent->DateToIndex(e, true, c.Datas[size_t(c.EIndex)].Dt)) e = 0;
      // The parent's strip runs from its SIndex to its EIndex, so an end past the displayed part
      // is cut to the last displayed bar.
      e = std::min(e, parent->EIndex);
      if (e > 0) SetBarParams(pw->ChildScroll, parent->SIndex, parent->EIndex, s, e);
    }
    FScrollBar->setSingleStep(1);
    if (child && ChildScroll) ChildScroll->setSingleStep(1);
  } catch (const std::exception& e) {
    c.ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.SetScrollBar"));
  }
}

void TChartAWidget::ScrollBarAfterScroll(QObject* Sender, int ACode, int APos, int AMoving) {
  TChartA& c = ChartA();
  const int code = ACode;
  // Code 5 and codes outside 0 to 7 move no bars, but ScrollBarScroll runs for them too.
  if (c.CanDraw(true) && ((code >= 0 && code <= 4) || code == 6 || code == 7)) MoveBars(c, uint8_t(code), AMoving, 0);
  ScrollBarScroll(Sender);
}

// The strip's value is a bar index of this chart. It is turned into that bar's date, and the date
// into an index of the child, which becomes the end of the child's range.
void TChartAWidget::ChildScrollScroll(QObject* Sender) {
  TChartA& c = ChartA();
  TChartA* child = c.ChartChild;
  if (!child || !ChildScroll) return;
  int pos = ChildScroll->value();
  const int high = int(child->Datas.size()) - 1;
  if (pos > high) {
    pos = high;
    Beep();
  }
  if (!c.InDspRange(pos)) return;
  int bar = -1;
  if (!child->DateToIndex(bar, true, std::trunc(c.Datas[size_t(pos)].Dt))) return;
  update();
  // Within half a page of the child's last bar the end is given as -1 instead of an index. With
  // high 499 and a page step of 40 that holds from bar 479 on.
  if (bar >= high - ChildScroll->pageStep() / 2) bar = -1;
  child->ShowKabuka(-1, bar, false);
}

// ---- the period controls

void TChartAWidget::CmbKikanChange(QObject* Sender) {
  TChartA& c = ChartA();
  bool ok = false;
  // Text that is no number becomes 0, which neither range below takes, so a half-typed entry such
  // as "-" changes nothing. 250 is taken in each style, -5 just where IsFunStyle holds.
  int v = FCmbKikan->currentText().trimmed().toInt(&ok);
  if (!ok) v = 0;
  if ((v >= 1 && v <= 30000) || (v < 0 && c.IsFunStyle())) {
    c.SetComboVal(v);
    c.SaveChanges(false);
  }
}

void TChartAWidget::CmbKikanSelect(QObject* Sender) {
  TChartA& c = ChartA();
  c.SetComboIndex(FCmbKikan->currentIndex());
  c.SaveChanges(false);
  setFocus(Qt::OtherFocusReason);
}

// A date that is not found is passed as -1. An end that is found keeps the empty bars: with
// LastIdx 499 and EIndex 504, an end date at bar 480 gives 480 + 5 = 485.
void TChartAWidget::KikanEditChange(QObject* Sender) {
  TChartA& c = ChartA();
  int s = -1, e = -1;
  if (!c.DateToIndex(s, false, FKikanEdit->GetDateS())) s = -1;
  const bool found = c.DateToIndex(e, false, FKikanEdit->GetDateE());
  if (!found) e = -1;
  // The empty bars right of the newest bar stay shown.
  if (found && c.LastIdx < c.EIndex) e += c.EIndex - c.LastIdx;
  c.ShowKabuka(s, e, false);
}

void TChartAWidget::KikanUpDownChanging(QObject* Sender, int Button) {
  TChartA& c = ChartA();
  if (!c.HasData() || !FKikanEdit) return;
  const bool start = Sender == FKikanEdit->UpDownS();
  const TRangeStep r = PeriodUpDown(start, Button == int(btNext), c.SIndex, c.EIndex, int(c.Datas.size()) - 1);
  if (r.Beep)
    Beep();
  else
    c.ShowKabuka(r.S, r.E, false);
  // A step can leave the cursor outside the displayed range; it is then moved to the nearer end.
  if (c.CursorIdx < c.SIndex)
    c.SetCursorIdx(c.SIndex);
  else if (c.CursorIdx > c.EIndex)
    c.SetCursorIdx(c.EIndex);
}

// Works both ways: a null sender puts the option into the box, any other reads the box into the
// option.
void TChartAWidget::ChkOldKikanClick(QObject* Sender) {
  TChartA& c = ChartA();
  if (!Sender) {
    if (ChkOldKikan) ChkOldKikan->setChecked(bOldKikan);
    return;
  }
  bOldKikan = ChkOldKikan->isChecked();
  c.DoOptionChange();
  if (!bOldKikan) c.ShowKabuka(-1, -1, false);
}

// ---- the main bar kind and the chart kinds

void TChartAWidget::SetCandleGlyph() {
  if (!FBtnCandle) return;
  const QPixmap* glyph = &Pictures.BmpCandle0;
  switch (ChartA().GetCandleKind()) {
    case chiBar:
      glyph = &Pictures.BmpCandleB;
      break;
    case chiLine:
      glyph = &Pictures.BmpCandle1;
      break;
    case chiArms:
      glyph = &Pictures.BmpCandle4;
      break;
    case chiCanAv:
      glyph = &Pictures.BmpCandle2;
      break;
    default:
      break;
  }
  // Asked at every paint: the button repaints (and the chart under it) only
  // for another picture.
  if (glyph->cacheKey() == FCandleGlyphKey) return;
  // cacheKey stands for the pixmap's content, so a picture replaced in place is noticed as well,
  // which a kept pointer would miss.
  FCandleGlyphKey = glyph->cacheKey();
  FBtnCandle->setIcon(*glyph);
}

void TChartAWidget::BtnCandlePopup(QObject* Sender) {
  TChartA& c = ChartA();
  // With none of the four other kinds set, the candle is put into the set before the marks are
  // read, so the menu opens with a main kind in the set.
  if (!c.IsAnyItem({chiBar, chiLine, chiArms, chiCanAv})) SetItemByMark(c, chiCandle, true);
  QMenu* m = Menus[cmCandle];
  MarkItems(c, m, CandleMenuItem, 21);
  Enable(m, 21, c.Style == chtDay);
}

void TChartAWidget::BtnCandleClick(QObject* Sender) {
  TChartA& c = ChartA();
  const int tag = Sender == FBtnCandle ? 0 : SenderTag(Sender);
  // Tags 0 to 4 are added to chiCandle, so the kinds must stay consecutive in the enumeration and
  // in the menu's order. Tags 6 to 21 are single items that follow their mark; tag 5 changes
  // nothing.
  if (tag >= 0 && tag <= 4)
    c.SetCandleKind(chiCandle + tag);
  else if (tag >= 6 && tag <= 21)
    SetItemByMark(c, CandleMenuItem(tag), MarkOf(Sender));
  c.RefreshChart(false, false);
}

// ---- scale

void TChartAWidget::BtnScalePopup(QObject* Sender) {
  const TChartA& c = ChartA();
  QMenu* m = Menus[cmScale];
  // Three groups share the menu: GetLogar from tag 0, GetLogarX from tag 3, the margin at 8 to 10.
  // BtnScaleClick turns the tags back, so both must change together.
  CheckMenuTag(m, c.GetLogar());
  CheckMenuTag(m, c.GetLogarX() + 3);
  switch (c.GetMarginV()) {
    case 0:
      CheckMenuTag(m, 8);
      break;
    case 5:
      CheckMenuTag(m, 9);
      break;
    case 10:
      CheckMenuTag(m, 10);
      break;
    default:
      break;
  }
}

// (tag - 8) * 5 turns tags 8, 9 and 10 into margins 0, 5 and 10. The button itself flips GetLogar
// between 0 and 1.
void TChartAWidget::BtnScaleClick(QObject* Sender) {
  TChartA& c = ChartA();
  const int tag = SenderTag(Sender);
  if (Sender == FBtnScale)
    c.SetLogar(1 - c.GetLogar());
  else if (tag == 0 || tag == 1)
    c.SetLogar(tag);
  else if (tag >= 3 && tag <= 6)
    c.SetLogarX(tag - 3);
  else if (tag >= 8 && tag <= 10)
    c.SetMarginV((tag - 8) * 5);
  c.RefreshChart(false, false);
}

// ---- upside down

bool TChartAWidget::IsInverted() const { return ChartA().LeftAxis()->Inverted; }

void TChartAWidget::SetInverted(bool AValue) {
  TChartA& c = ChartA();
  if (c.LeftAxis()->Inverted == AValue) return;
  c.LeftAxis()->Inverted = AValue;
  c.AdjustAxes();
  for (int i = 1; i <= 5; ++i)
    if (TChartAxis* a = c.FAxisExCd[size_t(i)]) a->Inverted = AValue;
  if (FBtnInvert) FBtnInvert->setIcon(AValue ? Pictures.BmpInvert1 : Pictures.BmpInvert0);
  // Upright, series 1 has the colour of pen 53 and series 2 that of pen 54; inverted, they change
  // places. Unless both series exist, neither is touched.
  if (c.IsItem(chiPF) && c.FPointSrPF[1] && c.FPointSrPF[2]) {
    // Circles and crosses swap colours with the chart.
    const TColor first = LinePens[size_t(AValue ? 54 : 53)].Color;
    const TColor second = LinePens[size_t(AValue ? 53 : 54)].Color;
    c.FPointSrPF[1]->SeriesColor = first;
    c.FPointSrPF[1]->Pointer.Pen.Color = first;
    c.FPointSrPF[2]->SeriesColor = second;
    c.FPointSrPF[2]->Pointer.Pen.Color = second;
  }
  update();
}

void TChartAWidget::BtnInvertPopup(QObject* Sender) { CheckMenuTag(Menus[cmInvert], IsInverted() ? 1 : 0); }

void TChartAWidget::BtnInvertClick(QObject* Sender) {
  const int tag = SenderTag(Sender);
  if (Sender == FBtnInvert)
    SetInverted(!IsInverted());
  else if (tag == 0 || tag == 1)
    SetInverted(tag == 1);
}

// ---- trades, divergences, old prices, own simulation

void TChartAWidget::BtnTradePopup(QObject* Sender) { MarkItems(ChartA(), Menus[cmTrade], TradeMenuItem, 8); }

void TChartAWidget::BtnTradeClick(QObject* Sender) {
  TChartA& c = ChartA();
  SetItemByMark(c, TradeMenuItem(SenderTag(Sender)), MarkOf(Sender));
  c.RefreshChart(false, false);
}

void TChartAWidget::BtnDiverPopup(QObject* Sender) {
  const TChartA& c = ChartA();
  MarkItems(c, Menus[cmDiver], DiverMenuItem, 14);
  Enable(Menus[cmDiver], 14, c.Style == chtDay);
}

void TChartAWidget::BtnDiverClick(QObject* Sender) {
  TChartA& c = ChartA();
  if (Sender == FBtnDiver) {
    // The button switches the two as a pair: if one or both are set, both go, and if neither is,
    // both come.
    const bool on = !c.IsAnyItem({chiDvr1, chiDvr2});
    SetItemByMark(c, chiDvr1, on);
    SetItemByMark(c, chiDvr2, on);
  } else {
    SetItemByMark(c, DiverMenuItem(SenderTag(Sender)), MarkOf(Sender));
  }
  c.RefreshChart(false, false);
}

void TChartAWidget::BtnOldPopup(QObject* Sender) { MarkItems(ChartA(), Menus[cmOld], OldMenuItem, 7); }

void TChartAWidget::BtnOldClick(QObject* Sender) {
  if (Sender == FBtnOld) return;
  TChartA& c = ChartA();
  const TChtItem item = OldMenuItem(SenderTag(Sender));
  if (item == chiNone) return;
  // The new state comes from the set, not from the menu item's mark.
  SetItemByMark(c, item, !c.IsItem(item));
  c.RefreshChart(true, false);
}

void TChartAWidget::PopMySimPopup(QObject* Sender) {}

void TChartAWidget::PopMySimClick(QObject* Sender) {
  const uint16_t key = MySimMenuKey(SenderTag(Sender));
  if (key != 0) ChartA().MySimEntry(0, key, true);
}

// ---- cursor

void TChartAWidget::BtnCrossPopup(QObject* Sender) {
  const TChartA& c = ChartA();
  QMenu* m = Menus[cmCross];
  // Mode 4 sits at tag 3, and mode 3 marks nothing. The tips value is shifted by 6, so -1, 0 and 1
  // are tags 5, 6 and 7, and the bar value by 9. BtnCrossClick undoes these shifts.
  const int mode = c.GetValueHLine();
  if (mode >= 0 && mode <= 2)
    CheckMenuTag(m, mode);
  else if (mode == 4)
    CheckMenuTag(m, 3);
  CheckMenuTag(m, c.GetValueTips() + 6);
  CheckMenuTag(m, c.GetValueBar() + 9);
  CheckMenuTag(m, 14, c.GetValueDsp() == 1);
  CheckMenuTag(m, 15, c.GetValueHg() == 1);
}

void TChartAWidget::BtnCrossClick(QObject* Sender) {
  TChartA& c = ChartA();
  // Tags 4, 8 and 13 match no branch and change nothing. 14 and 15 are switches that follow their
  // own mark.
  const int tag = SenderTag(Sender);
  if (Sender == FBtnCross)
    c.SetValueHLine(NextCursorMode(c.GetValueHLine()));
  else if (tag >= 0 && tag <= 2)
    c.SetValueHLine(tag);
  else if (tag == 3)
    c.SetValueHLine(4);
  else if (tag >= 5 && tag <= 7)
    c.SetValueTips(tag - 6);
  else if (tag >= 9 && tag <= 12)
    c.SetValueBar(tag - 9);
  else if (tag == 14)
    c.SetValueDsp(MarkOf(Sender) ? 1 : 0);
  else if (tag == 15)
    c.SetValueHg(MarkOf(Sender) ? 1 : 0);
}


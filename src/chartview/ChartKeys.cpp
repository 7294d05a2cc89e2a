// The chart's keys and wheel: scrolling keys, Escape, the function-key
// items, the own-simulation keys, Ctrl+F, keys that move the pointer while
// a line is drawn, and the wheel that scrolls, changes the period or the
// indicator mode.

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartview/ChartPointer.h"
#include "controls/bars/ScrollBarA.h"
#include "controls/combos/ComboBoxA.h"
#include "controls/edits/KvMemo.h"
#include "controls/panels/CustomControls.h"
#include "datastore/settings/Settings.h"
#include "widgetbase/Windows.h"

namespace {

bool IsScrollKey(uint16_t k) { return k >= ChartKey::Prior && k <= ChartKey::Down; }

bool IsMySimKey(uint16_t k) {
  return (k >= ChartKey::Numpad0 && k <= ChartKey::Numpad8) || k == ChartKey::Multiply || k == ChartKey::Subtract;
}

}  // namespace

bool TChartAWidget::IsTxtFocused() const {
  const int n = std::clamp(ChartA().GetTxtCount(), 0, int(FTxtMemos.size()));
  for (int i = 0; i < n; ++i)
    if (FTxtMemos[size_t(i)] && FTxtMemos[size_t(i)]->hasFocus()) return true;
  return false;
}

void TChartAWidget::WheelIniMode(bool ANext) {
  TChartA& c = ChartA();
  if (!c.IsIndexAChart()) {
    FBtnSync->SetDown(true);
    c.ShowIndexA();
    if (c.OnBtnIndex) c.OnBtnIndex(c);
  }
  const int mode = c.IniMode + (ANext ? 1 : -1);
  if (mode < 0 || mode >= ChartSetCount)
    Beep();
  else
    ChartToolsLink().SetIniMode(mode);
}

bool TChartAWidget::DoMouseWheel(bool ADown) {
  TChartA& c = ChartA();
  if (c.GetValueHLine() == 4) return false;
  if (!c.WheelShift || c.GetComboVal() != 0) {
    if (c.WheelCtrl) {
      WheelIniMode(ADown);
    } else {
      // The range scrolls by one bar, as the scroll bar's arrows do (the
      // arrow keys would only walk the cursor while it is inside the range).
      // The cursor stays on its column, under the pointer.
      const int s = c.SIndex, cursor = c.CursorIdx;
      MoveBars(c, ADown ? 1 : 0, ADown ? 1 : -1, 0);
      const int moved = c.SIndex - s;
      if (moved != 0 && cursor >= 0) c.SetCursorIdx(std::clamp(cursor + moved, c.SIndex, c.EIndex));
      if (IsTxtFocused()) FillTxtBase(true);
    }
  } else {
    if (c.InDataRange(c.CursorIdx)) c.WheelDate = c.Datas[size_t(c.CursorIdx)].Dt;
    const int index = c.GetComboIndex();
    if (ADown) {
      if (index >= FCmbKikan->count() - 1)
        Beep();
      else
        c.SetComboIndex(index + 1);
    } else {
      if (index <= 0)
        Beep();
      else
        c.SetComboIndex(index - 1);
    }
    if (c.WndLocked && !FTimerResize->isActive()) FTimerResize->start();
  }
  return true;
}

bool TChartAWidget::KeyDown(uint16_t& AKey, TShiftState Shift) {
  TChartA& c = ChartA();
  if ((FScrollBar && FScrollBar->hasFocus()) || (ChildScroll && ChildScroll->hasFocus())) return false;
  if (c.MouseMode == 1 || c.MouseMode == 2) {
    // The keys move the pointer, which moves the line.
    const QPoint at = ChartPointer().Pos();
    QPoint to = at;
    switch (AKey) {
      case ChartKey::Left:
        to.rx() -= c.GetCandleWidth();
        break;
      case ChartKey::Right:
        to.rx() += c.GetCandleWidth();
        break;
      case ChartKey::Up:
        to.ry() -= 1;
        break;
      case ChartKey::Down:
        to.ry() += 1;
        break;
      case ChartKey::Delete:
        c.DelTrLine(0, true);
        c.MouseMode = 0;
        SetChartCursor(Qt::ArrowCursor);
        break;
      default:
        break;
    }
    if (to != at) ChartPointer().SetPos(to);
    return false;
  }
  c.WheelShift = Shift.Shift;
  c.WheelCtrl = Shift.Ctrl;
  if (AKey == ChartKey::Escape && !Shift.Alt) {
    if (!Shift.Shift) {
      AKey = ChartKey::End;
    } else {
      ShiftEscape(c);
      return true;
    }
  }
  if (AKey == ChartKey::F2 && !Shift.Shift && !Shift.Alt && !Shift.Ctrl) {
    TChartToolsLink& tools = ChartToolsLink();
    if (tools.DiaryWindowOpen()) {
      tools.FocusDiaryWindow();
    } else if (tools.IndexPanelTxtBaseActive()) {
      tools.IndexPanelLoadTxtEdits(true);
    } else if (c.GetTxtCount() < 1) {
      QRect main;
      c.GetMainRect(main);
      const QPoint at = ChartPointer().Pos();
      ChartPointer().SetPos(QPoint(mapToGlobal(QPoint(main.right() + 1 + 20, 0)).x(), at.y()));
    } else {
      const int row = std::clamp(c.TxtRow, 0, int(FTxtMemos.size()) - 1);
      if (FTxtMemos[size_t(row)] && FTxtMemos[size_t(row)]->isVisible()) FTxtMemos[size_t(row)]->setFocus();
    }
    return true;
  }
  // Ctrl+F on the clicked chart: its memo search, as from its diary rows.
  if (AKey == ChartKey::F && Shift.Ctrl && !Shift.Alt && !Shift.Shift) {
    ShowTxtSrc();
    return true;
  }
  const bool mySim = c.IsMySimShown(true);
  if (IsScrollKey(AKey)) {
    MoveBars(c, 8, KeyScrollStep(AKey, Shift, c.SIndex, c.EIndex), AKey);
  } else if (AKey == ChartKey::Delete) {
    if (mySim)
      c.MySimEntry(0, AKey, true);
    else if (ChartToolsLink().TrendLineVisible())
      ChartToolsLink().DeleteFromTrendLineWindow(c);
  } else if (IsMySimKey(AKey)) {
    if (mySim) c.MySimEntry(0, AKey, true);
  } else if (AKey >= ChartKey::F2 && AKey <= ChartKey::F12 && UsePFKey) {
    const TChtItem item = FunctionKeyItem(AKey, Shift);
    if (item != chiNone) {
      TChtItems set;
      c.GetChtIndexs(set);
      ToggleFunctionItem(set, item, c.GetParam());
      c.SetChtIndexs(set);
      c.RefreshChart(false, false);
    }
  }
  return true;
}

void TChartAWidget::KeyUp(uint16_t AKey, TShiftState Shift) {
  TChartA& c = ChartA();
  // The main window follows the Shift key too (its own shortcuts read it).
  if (AKey == ChartKey::Shift)
    if (QWidget* m = MainForm(); m && m != window()) {
      QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
      QApplication::sendEvent(m, &up);
    }
  c.WheelShift = false;
  c.WheelCtrl = false;
}

// ---- the events

void TChartAWidget::keyPressEvent(QKeyEvent* event) {
  uint16_t key = ChartKeyCode(*event);
  TShiftState state = ShiftStateOf(event->modifiers());
  // A modifier's own press may come without its flag.
  if (key == ChartKey::Shift) state.Shift = true;
  if (key == ChartKey::Control) state.Ctrl = true;
  if (key == 0 || !KeyDown(key, state))
    event->ignore();
  else
    event->accept();
}

void TChartAWidget::keyReleaseEvent(QKeyEvent* event) {
  KeyUp(ChartKeyCode(*event), ShiftStateOf(event->modifiers()));
  event->ignore();
}

void TChartAWidget::wheelEvent(QWheelEvent* event) {
  const int dy = event->angleDelta().y();
  if (dy == 0) {
    event->ignore();
    return;
  }
  // One step per notch of 120.
  if ((WheelRest_ < 0) != (dy < 0)) WheelRest_ = 0;
  WheelRest_ += dy;
  bool handled = true;
  while (handled && std::abs(WheelRest_) >= 120) {
    const bool down = WheelRest_ < 0;
    WheelRest_ += down ? 120 : -120;
    handled = DoMouseWheel(down);
  }
  if (handled)
    event->accept();
  else
    event->ignore();
}

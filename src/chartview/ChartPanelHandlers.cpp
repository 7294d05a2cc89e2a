// The handlers of the right strip's colour and legend buttons, the
// indicator-panel button, the shift-candle buttons, the pane-height popup and
// the diary strip, with the widget side of the chart's appearance.

#include <QAction>
#include <QMouseEvent>

#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "controls/edits/KvMemo.h"
#include "controls/panels/CustomControls.h"
#include "datastore/chartshared/ValueFormats.h"

// ---- colour scheme, grid and candles

void TChartAWidget::BtnColorPopup(QObject* Sender) {
  // The menu numbers each group from its own base: schemes from 0, grid lines from 11, candles
  // from 16. Candle 2 therefore ticks tag 18, and BtnColorClick takes 16 off again. A base changed
  // here must change there too.
  const TChartA& c = ChartA();
  QMenu* m = Menus[cmColor];
  CheckMenuTag(m, c.GetBkColorNo());
  CheckMenuTag(m, 11 + c.GetBkLineNo());
  CheckMenuTag(m, 16 + c.GetCandleNo());
}

void TChartAWidget::BtnColorClick(QObject* Sender) {
  TChartA& c = ChartA();
  int tag = -1;
  if (Sender == FBtnColor) {
    // The button steps through the schemes; after the last one it stops.
    if (c.GetBkColorNo() <= 9) tag = c.GetBkColorNo() + 1;
  } else {
    tag = SenderTag(Sender);
  }
  // Tags outside the listed ranges do nothing. From scheme 9 the button produces 10, which lies in
  // the gap before 11, so the scheme stays as it is; the initial -1 is ignored the same way.
  if (tag >= 0 && tag <= 9)
    c.SetBkColor(tag);
  else if (tag >= 11 && tag <= 14)
    c.SetBkLine(tag - 11);
  else if (tag >= 16 && tag <= 20)
    c.SetCandleNo(tag - 16);
  else if (tag == 22)
    ChartToolsLink().ShowLineDialog(c);
  else if (tag == 24) {
    c.ResetColors();
    c.ApplyOptions();
  }
}

void TChartAWidget::SetTxtBaseColor(TColor color) {
  if (!FTxtBase) return;
  QPalette pal = FTxtBase->palette();
  pal.setColor(QPalette::Window, ColorToQColor(color));
  FTxtBase->setPalette(pal);
  // Without this flag Qt does not fill a plain child widget with its palette's Window colour.
  FTxtBase->setAutoFillBackground(true);
}

void TChartAWidget::PaintTxtBase() {
  // Unlike update(), repaint() paints before it returns instead of queueing the paint.
  if (FTxtBase) FTxtBase->repaint();
}

void TChartAWidget::SetScaleGlyph(int logar) {
  if (FBtnScale) FBtnScale->setIcon(logar == 1 ? Pictures.BmpLogar1 : Pictures.BmpLogar0);
}

void TChartAWidget::SetCursorGlyph(int mode) {
  if (!FBtnCross) return;
  // Only modes 0, 1, 2 and 4 have a picture. Any other mode, 3 included, leaves the icon
  // unchanged.
  switch (mode) {
    case 0:
      FBtnCross->setIcon(Pictures.BmpLine0);
      break;
    case 1:
      FBtnCross->setIcon(Pictures.BmpLine1);
      break;
    case 2:
      FBtnCross->setIcon(Pictures.BmpLine2);
      break;
    case 4:
      FBtnCross->setIcon(Pictures.BmpLine4);
      break;
    default:
      break;
  }
}

// ---- legend, analysis panels, diary and memo settings

void TChartAWidget::BtnLegendClick(QObject* Sender) { ChartA().SetDspAnalyze(1); }

void TChartAWidget::BtnLegendPopup(QObject* Sender) {
  const TChartA& c = ChartA();
  QMenu* m = Menus[cmLegend];
  for (int tag : {3, 4})
    if (QAction* a = FindMenuTag(m, tag)) a->setEnabled(c.IsFunStyle());
  CheckMenuTag(m, 7 + c.GetDspLegend());
  CheckMenuTag(m, 11, c.GetDspEd());
  CheckMenuTag(m, 12, c.GetDspExCdEd());
  const QString n = GetStyleNam(c.Style, true) + QStringLiteral("誌");
  if (QAction* a = FindMenuTag(m, 14)) a->setText(QStringLiteral("単独一頁「%1」(&N)").arg(n));
  if (QAction* a = FindMenuTag(m, 15)) a->setText(QStringLiteral("右側連続「%1」(&R)").arg(n));
  // The line count is set in steps of two, so the tag carries half of it: 8 lines tick tag 104,
  // and BtnLegendItemClick turns 104 back into 8.
  CheckMenuTag(m, 100 + c.GetTxtGyoCnt() / 2);
  CheckMenuTag(m, 200 + c.GetTxtCount());
}

void TChartAWidget::BtnLegendItemClick(QObject* Sender) {
  TChartA& c = ChartA();
  TChartToolsLink& tools = ChartToolsLink();
  const int tag = SenderTag(Sender);
  const auto* action = qobject_cast<const QAction*>(Sender);
  if (tag >= 0 && tag <= 4) {
    // Tags 0 to 4 stand for display values 1 to 5, as 0 means off. Choosing the entry already in
    // force switches it off: tag 2 sets 3, and a second choice sets 0.
    c.SetDspAnalyze(c.GetDspAnalyze() == tag + 1 ? 0 : tag + 1);
    if (tools.UsRiekiVisible()) tools.HideUsRieki();
  } else if (tag == 5) {
    tools.ShowAnalyzeForm(c, false, 0);
    tools.ToggleUsRieki(c);
  } else if (tag >= 7 && tag <= 9) {
    c.SetDspLegend(tag - 7);
  } else if (tag == 11) {
    // Qt flips a checkable action before emitting triggered, so isChecked() is already the new
    // state. A sender that is not an action counts as unchecked.
    c.SetDspEd(action && action->isChecked());
  } else if (tag == 12) {
    c.SetDspExCdEd(action && action->isChecked());
  } else if (tag == 14) {
    if (tools.DiaryWindowOpen())
      tools.CloseDiaryWindow();
    else
      tools.ShowDiaryWindow(c);
  } else if (tag >= 100 && tag <= 115) {
    c.SetTxtGyoCnt((tag - 100) * 2);
  } else if (tag >= 200 && tag <= 205) {
    c.SetTxtCount(tag - 200);
  }
}

// ---- the indicator-settings panel and the memo search

void TChartAWidget::BtnSyncMouseDown(QObject* Sender, QMouseEvent& Event) {
  if (Event.button() != Qt::LeftButton) return;
  TChartA& c = ChartA();
  c.ShowIndexA();
  if (c.OnBtnIndex) c.OnBtnIndex(c);
}

void TChartAWidget::TxtBaseMouseDown(QObject* Sender, QMouseEvent& Event) { ShowTxtSrc(); }

void TChartAWidget::ShowTxtSrc(const std::optional<QPoint>& APanelPos) {
  TChartA& c = ChartA();
  if (!c.CanDraw(true)) return;
  TChartToolsLink& tools = ChartToolsLink();
  // A second call while the search is open closes it and ignores the position.
  if (tools.MemoSearchOpen(c)) {
    tools.CloseChartMemoSearch(c);
    return;
  }
  QPoint p;
  if (APanelPos) {
    p = *APanelPos;
  } else {
    // Without a given position, the search is placed at the first memo's left edge, or at 236 if
    // that memo is absent or hidden. This point is converted to screen coordinates, whereas a
    // given one is passed on unchanged, so callers must supply screen coordinates.
    const TKvMemo* first = FTxtMemos[0];
    const int left = first && first->isVisible() ? first->mapTo(this, QPoint(0, 0)).x() : 236;
    p = mapToGlobal(QPoint(left, FTxtBase ? FTxtBase->y() : 0));
  }
  tools.ShowMemoSearch(c, p);
}

void TChartAWidget::GetExCdRect(int ATitleEnd, QRect& R) const {
  // QRect::right() is the last pixel inside, hence the 1 added here and taken off below. With a
  // toolbar ending at 99 and ATitleEnd 184, the rectangle covers x 100 to 179. Below 60 pixels of
  // room, its right edge is put just before its left, giving an empty rectangle of width 0.
  const int left = FToolBaseL ? FToolBaseL->geometry().right() + 1 : 0;
  const int right = ATitleEnd - 4;
  R = QRect(QPoint(left, 0), QPoint(right - 1, 20));
  if (right - left < 60) R.setRight(left - 1);
}

// ---- the stretches of the shift display drawn as candles

void TChartAWidget::ShiftButtonClick(QObject* Sender) {
  const int i = SenderTag(Sender);
  if (i < 0 || i > 2) return;
  TChartA& c = ChartA();
  // Read before the fill clears it. At most one stretch is drawn as candles, and pressing the
  // active button leaves none.
  const bool on = !c.PaneCandle[size_t(i)];
  c.PaneCandle.fill(false);
  c.PaneCandle[size_t(i)] = on;
  // All buttons are refreshed, since the one switched off may not be the one pressed. setCheckable
  // comes first because setChecked has no effect on a button that is not checkable.
  for (size_t k = 0; k < ShiftButtons.size(); ++k) {
    TChartToolButton* b = ShiftButtons[k];
    if (!b) continue;
    b->setCheckable(true);
    b->setChecked(c.PaneCandle[k]);
    b->setIcon(c.PaneCandle[k] ? Pictures.BmpCandle0 : Pictures.BmpCandle1);
  }
  update();
}

// ---- pane heights

void TChartAWidget::PopHeightPopup(QObject* Sender) {
  const TChartA& c = ChartA();
  CheckMenuTag(FPopHeight, c.GetParam().bVSplit ? 1 : 0);
  if (QAction* a = FindMenuTag(FPopHeight, 1)) a->setEnabled(c.IniMode > 1);
}

void TChartAWidget::PopHeightClick(QObject* Sender) {
  TChartA& c = ChartA();
  TChartParam& p = c.GetParam();
  switch (SenderTag(Sender)) {
    case 0:
      p.bVSplit = false;
      break;
    case 1:
      // The user's heights belong to the user's parameter sets only.
      if (c.IniMode > 1) {
        p.bVSplit = true;
      } else {
        Beep();
        p.bVSplit = false;
      }
      break;
    case 3:
      p.AxisH.fill(Currency());
      break;
    default:
      break;
  }
  // Runs for every tag, after the parameters have been changed.
  c.Resize();
}

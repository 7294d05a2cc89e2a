// The drawing button of the right strip: a left press deletes a drawing with
// a blink (when a left drag draws), a right press toggles the drawing-tool
// window, and its menu chooses the drawing kind, builds automatic lines and
// sets the drawing options.

#include <QAction>
#include <QMouseEvent>
#include <QThread>
#include <optional>

#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartview/ChartPictures.h"
#include "chartview/ChartToolButton.h"
#include "datastore/settings/Settings.h"

namespace {

// Leaves the enabled state alone when AEnabled is not given, so a later call can tick an item
// without undoing an earlier enable; a tag the menu does not hold is skipped.
void SetItem(QMenu* AMenu, int ATag, bool AChecked, std::optional<bool> AEnabled = {}) {
  if (QAction* a = FindMenuTag(AMenu, ATag)) {
    a->setChecked(AChecked);
    if (AEnabled) a->setEnabled(*AEnabled);
  }
}

}  // namespace

void TChartAWidget::BtnDrawMouseDown(QObject* Sender, QMouseEvent& Event) {
  TChartA& c = ChartA();
  if (Event.button() == Qt::RightButton) {
    c.ToggleTrendLineF();
    return;
  }
  if (Event.button() != Qt::LeftButton || TabletDrag != 0 || c.TrLines.empty()) return;
  // Holds the GUI thread for about half a second: 100 ms in the first pass, 200 ms in each of the
  // other two. No events are handled meanwhile, so each icon needs repaint(); update() would show
  // only the last one.
  for (int n = 0; n < 3; ++n) {
    FBtnDraw->setIcon(Pictures.BmpErase2);
    FBtnDraw->repaint();
    if (n == 0) {
      c.DelTrLine(0, true);
      c.Repaint();
    } else {
      QThread::msleep(100);
    }
    FBtnDraw->setIcon(Pictures.BmpErase1);
    FBtnDraw->repaint();
    QThread::msleep(100);
  }
}

void TChartAWidget::BtnDrawPopup(QObject* Sender) {
  TChartA& c = ChartA();
  QMenu* m = Menus[cmDraw];
  const bool drawing = !c.IsTabletDrag();
  SetItem(m, 16, false, drawing && !c.TrLines.empty());
  SetItem(m, 17, false, drawing && !c.TrLines.empty());
  // Indexed by TrStyle: style 4 ticks item 6, style 5 item 8. Items 7 and 10 are absent because
  // they build a line at once and are never ticked.
  static constexpr int KindItem[8] = {2, 3, 4, 5, 6, 8, 9, 11};
  for (int tag = 2; tag <= 11; ++tag) SetItem(m, tag, false, drawing);
  if (TrStyle >= 0 && TrStyle <= 7) SetItem(m, KindItem[TrStyle], true);
  const int sub = TrLineStyles[5].Style_;
  // Tags 50 to 65 are pairs, two per sub-kind: sub-kind 3 ticks 56, while the odd 57, which builds
  // a line at once, stays unticked.
  for (int tag = 50; tag <= 65; ++tag) SetItem(m, tag, tag == 50 + 2 * sub);
  SetItem(m, 13, c.GetDspTrAll());
  SetItem(m, 14, DelTrDlg);
  SetItem(m, 19, TabletDrag == 0);
  SetItem(m, 20, TabletDrag == 1);
  FBtnDraw->setToolTip(TabletDrag != 0 ? QStringLiteral("右クリックで「描画設定画面」")
                                       : QStringLiteral("左クリックで「削除」、右クリックで「描画設定画面」"));
}

void TChartAWidget::BtnDrawClick(QObject* Sender) {
  TChartA& c = ChartA();
  const int tag = SenderTag(Sender);
  // The style before the choice; a difference after the switch means the work line must be started
  // afresh.
  int old = TrStyle;
  int sub = TrLineStyles[5].Style_;
  bool created = false, renew = true;
  switch (tag) {
    case 0: c.ToggleTrendLineF(); break;
    case 2: case 3: case 4: case 5: TrStyle = tag - 2; break;
    case 6: TrStyle = 4; break;
    case 7:
      TrStyle = 4;
      created = c.AddAutoPentagon(true, true);
      break;
    case 8: renew = false; break;
    case 9: TrStyle = 6; break;
    case 10:
      TrStyle = 6;
      created = c.MakeTrLine(6, 0, false, 0, true);
      break;
    case 11: TrStyle = 7; break;
    case 13: c.SetDspTrAll(!c.GetDspTrAll()); break;
    case 14: DelTrDlg = !DelTrDlg; break;
    case 16: c.DelTrLine(0, true); break;
    case 17: c.DelTrLine(9, true); break;
    case 19: TabletDrag = 0; break;
    case 20: TabletDrag = 1; break;
    default:
      if (tag >= 50 && tag <= 65) {
        // Tag 57 gives sub-kind 3 and, being odd, tries to build the line at once; if that fails,
        // created stays false and the work line is prepared for drawing by hand.
        TrStyle = 5;
        old = 0;  // a new sub-kind always renews the work line
        sub = (tag - 50) / 2;
        TrLineStyles[5].Style_ = sub;
        if (tag % 2 == 1) created = c.MakeTrLine(5, sub, false, 0, true);
      }
      break;
  }
  if (TrStyle != old && !created) {
    InitTrLine(TrStyle, TrStyle == 5 ? sub : 0, c.WorkLine);
    TrLineToCommon(c.WorkLine);
    c.SetSelLine(-1);
  }
  // A line built automatically skips both the new work line and this renewal.
  if (!created && renew) ChartToolsLink().RenewTrendLineWindow(c);
}

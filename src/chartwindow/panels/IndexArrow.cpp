/*
 * Handles the press of a pane's indicator button and draws the arrow that leads from it to the
 * indicator panel. ChartBtnIndex first settles the active pane, the layout record and the pin,
 * then takes the position from IndexArrowPlace and stays in RunIndexArrow until the button is up
 * or the steps run out. ButtonDown and Wait feed that loop, and other events are handled during
 * each wait.
 */
#include "chartwindow/panels/IndexArrow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/KBChart.h"
#include "controls/panels/CustomControls.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

TIndexArrowPlace IndexArrowPlace(int btnRight, int btnTop, int windowWidth, bool panelVisible, int panelWidth) {
  TIndexArrowPlace a{btnRight, btnTop + 4, 0};
  if (panelVisible) {
    // With the button's edge at 300, a window 1000 wide and a panel of 200, the arrow is 500 long.
    a.Length = windowWidth - a.X - panelWidth;
    if (a.Length <= 4) a.Length = 100;
  } else {
    a.Length = panelWidth / 2;
    if (a.Length <= 4) {
      a.X -= 100;
      a.Length = 100;
    }
  }
  return a;
}

int RunIndexArrow(const std::function<bool()>& buttonDown, const std::function<void()>& show,
                  const std::function<void(int ms)>& wait) {
  int steps = 0;
  while (steps < IndexArrowMaxSteps && buttonDown()) {
    show();
    ++steps;
    wait(IndexArrowStepMs);
  }
  return steps;
}

TIndexArrow::TIndexArrow(TKBChartF& window) : QWidget(&window), Window(window) {
  setObjectName(QStringLiteral("cstArrow"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
  ButtonDown = [] { return QApplication::mouseButtons().testFlag(Qt::LeftButton); };
  // Events must run during the pause: mouseButtons follows the events Qt has handled, so without
  // them the release would go unnoticed and the arrow unpainted.
  Wait = [](int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  };
}

void TIndexArrow::ChartBtnIndex(TChartA& sender) {
  for (int i = 0; i < ChartPaneCount; ++i) {
    TChartAWidget* pane = Window.MadePane(i);
    if (!pane || pane->isHidden()) continue;
    if (&pane->ChartA() != &sender) {
      if (pane->FBtnSync) pane->FBtnSync->SetDown(false);
      continue;
    }
    const int slot = Window.PaneNo(i);
    Layouts[size_t(std::clamp(ChartLayout, 0, LayoutCount - 1))].Index = slot;
    Window.SetActiveChart(sender);
    if (!IndexPin) PagesLink().ToggleIndexPin();
    Window.SetPaneIniMode(&sender, slot, sender.IniMode);
    PagesLink().SetStyleColors();
    Window.InvalidateCharts();
    if (!pane->FBtnSync) continue;
    const QPoint at = pane->FBtnSync->mapTo(&Window, QPoint(pane->FBtnSync->width(), 0));
    // Looked up after the pin is toggled, so that the arrow is measured against the panel's new
    // state.
    const QWidget* panel = Window.IndexPanelWidget();
    const bool panelShown = panel && !panel->isHidden();
    const TIndexArrowPlace a = IndexArrowPlace(at.x(), at.y(), Window.width(), panelShown, panel ? panel->width() : 0);
    setGeometry(a.X, a.Y, std::max(a.Length, 1), 12);
    QPalette p = palette();
    p.setColor(QPalette::Window, Window.pnlData->palette().color(QPalette::Window));
    setPalette(p);
    setAutoFillBackground(true);
    LastSteps = RunIndexArrow(
        ButtonDown,
        [this] {
          show();
          raise();
        },
        Wait);
    hide();
  }
  PagesLink().FillLayoutRadio();
}

void TIndexArrow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int h = height(), w = width();
  p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 3));
  p.drawLine(2, h / 2, w - 4, h / 2);
  p.setBrush(QColor(0xD0, 0x20, 0x20));
  // The shaft ends at w - 4, inside the head, whose tip is at w - 1 and whose back edge is at w -
  // 9.
  const QPoint head[] = {{w - 1, h / 2}, {w - 9, 1}, {w - 9, h - 2}};
  p.drawPolygon(head, 3);
}

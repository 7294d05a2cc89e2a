/*
 * Prepares the main window for a picture, grabs it and puts it back. RunSnapShot pauses the LAN
 * poll and hands a host to the snapshot window; BeginCapture records pane modes and bar visibility
 * in Panes and Hidden before changing them, and EndCapture restores from those lists. Each
 * BeginCapture needs its EndCapture before the next one, as it starts by clearing both lists.
 */
#include "app/mainwindow/MainSnapShot.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include "app/mainwindow/MainF.h"
#include "app/navigation/WebPages.h"
#include "chart/ChartA.h"
#include "chartwindow/KBChart.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/SettingsTypes.h"
#include "downloadui/GetWeb.h"
#include "screeningui/ScrF.h"

void TMainSnapShotHost::BeginCapture(bool all) {
  Panes.clear();
  Hidden.clear();
  if (Form.PageNo() == 1)
    if (TKBChartF* chart = Form.ChartWindow()) {
      // Panes not made yet come back null and are passed over, so Panes holds just those whose
      // mode was changed.
      for (int i = 0; i < ChartPaneCount; ++i)
        if (TChartA* c = chart->MadeChart(i)) {
          Panes.emplace_back(c, c->GetValueHLine());
          c->SetValueHLine(4);  // no cursor lines in the picture
        }
      chart->InvalidateCharts();
    }
  if (!all) {
    QList<QWidget*> bars = {Form.menuBar()};
    for (const char* name : {"sttPF", "sttBar"})
      if (auto* w = Form.findChild<QWidget*>(QLatin1String(name))) bars << w;
    for (QWidget* w : bars) {
      if (!w) continue;
      // The state is noted before hiding, so a bar the user had already hidden stays hidden after
      // EndCapture.
      Hidden.emplace_back(w, w->isVisible());
      w->hide();
    }
  }
  // The read dialog or the screening window when one is open, else the main window.
  QWidget* top = &Form;
  // A visible TGetWebF wins over a TScrF, which is looked for just when top is still the main
  // window.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && qobject_cast<TGetWebF*>(w)) top = w;
  if (top == &Form)
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && qobject_cast<TScrF*>(w)) top = w;
  top->raise();
  // repaint draws at once, where update would wait for the event loop and could leave the hidden
  // bars in the picture.
  Form.repaint();
}

void TMainSnapShotHost::EndCapture() {
  for (auto it = Hidden.rbegin(); it != Hidden.rend(); ++it) it->first->setVisible(it->second);
  Hidden.clear();
  for (auto it = Panes.rbegin(); it != Panes.rend(); ++it) it->first->SetValueHLine(it->second);
  // Panes is tested before it is cleared: the charts need redrawing just when a pane's mode was
  // put back.
  if (!Panes.empty())
    if (TKBChartF* chart = Form.ChartWindow()) chart->InvalidateCharts();
  Panes.clear();
}

QImage TMainSnapShotHost::GrabScreen() {
  QScreen* screen = Form.screen() ? Form.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->grabWindow(0).toImage() : QImage();
}

QImage TMainSnapShotHost::GrabClient() { return Form.grab().toImage(); }

QString TMainSnapShotHost::FooterLeft() const { return QStringLiteral("Kelvo　") + QString::fromLatin1(HomePageUrl); }

QString TMainSnapShotHost::FooterRight() const { return ProgramVersionLabel(); }

void RunSnapShot(TMainF& form) {
  // The destructor restarts the poll however the function is left. Being declared before host,
  // restart is destroyed after it, so polling resumes once the host is gone.
  struct TRestart {
    ~TRestart() { StatusLink().StartLanPoll(); }
  } restart;
  StatusLink().StopLanPoll();
  TMainSnapShotHost host(form);
  ShowSnapShot(host);
}

#pragma once
// The main window's picture steps for the snapshot window: the chart panes
// without their cursor lines, the client area without the menu and the
// status bars, the window to capture raised, and everything put back.

#include <QImage>
#include <utility>
#include <vector>

#include "maintenanceui/SnapShot.h"

class QWidget;
class TChartA;
class TMainF;

class TMainSnapShotHost : public TSnapShotHost {
 public:
  explicit TMainSnapShotHost(TMainF& form) : Form(form) {}
  void BeginCapture(bool all) override;
  void EndCapture() override;
  // QScreen::grabWindow of the whole screen; a display server that refuses
  // it (Wayland) gives a null picture.
  QImage GrabScreen() override;
  // QWidget::grab of the main window's client area.
  QImage GrabClient() override;
  QString FooterLeft() const override;
  QString FooterRight() const override;

 private:
  TMainF& Form;
  std::vector<std::pair<TChartA*, int>> Panes;    // each pane's value-line mode
  std::vector<std::pair<QWidget*, bool>> Hidden;  // the menu and status bars, with their visibility
};

// Opens the snapshot window with the LAN poll stopped.
void RunSnapShot(TMainF& form);

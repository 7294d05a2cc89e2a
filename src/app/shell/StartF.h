#pragma once
// The splash shown while the program starts: made by the program entry
// before the data modules, an oval cut from the version box, centred where
// the main window will appear, blinking before it closes.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QTimer;

#include "app/shell/VersionF.h"

// What the splash reads from Ruvelo.ini itself, before the settings exist.
struct TSplashIni {
  bool Maximize = true;
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Splash = true;
};
TSplashIni ReadSplashIni(const QString& iniFile);

// The splash's top left: centred horizontally on the main window's area (the
// whole Screen when it is maximised or has no saved width), its middle at two
// fifths of the area's height.
QPoint SplashTopLeft(const TSplashIni& ini, const QRect& screen, const QSize& form);

class TStartF : public TVersionF {
  Q_OBJECT

 public:
  // HasParameters: a command line with parameters shows no splash.
  TStartF(bool hasParameters, const QString& iniFile);
  ~TStartF() override;

  QLabel* Image2 = nullptr;

  // Blinks the picture six times, 400 ms apart (not while the program is
  // ending, and not when no splash is shown), then closes. The blinking runs
  // on a timer: the start-up goes on meanwhile and never runs nested inside
  // it (an end request then would close the window under the start-up).
  void BlinkAndClose();
  int BlinkInterval = 400;
  // Called after each blink (tests watch the pictures through it).
  std::function<void()> OnBlink;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Blink();
  QTimer* BlinkTimer = nullptr;
  int Blinks = 0;
};

// The splash while it exists; null once it closed.
extern TStartF* StartF;

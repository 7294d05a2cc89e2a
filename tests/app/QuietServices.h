#pragma once
// Main-window services that start nothing: no read, no screening, no
// update, no exit, for tests that only look at the window.

#include "app/mainwindow/MainServices.h"

class TQuietServices : public TMainServices {
 public:
  bool StartGetWeb(int, bool, bool) override { return false; }
  bool StartFunRead(int, const QString&, bool, bool) override { return false; }
  bool StartScreening(int, const QString&, bool) override { return false; }
  void UpdateNewVersionExe() override {}
  void ExitProgram(int) override {}
};

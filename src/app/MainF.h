#pragma once
// The application's main window.
//
// Its creation reads the settings file; its first show does the real
// start-up (the load of the chart settings and every master, filling a fresh
// program folder from the sample data); its close saves everything unless
// the program runs as a LAN client or as a second copy on the program folder
// (which the user hears once, at start). The system's requests to end
// (CloseBySystem) close it the same way, after a load in progress.

#include <QMainWindow>

class QLabel;

class TMainF : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainF(QWidget* parent = nullptr);

  // SIGTERM, logout: closes like the user's close (saving everything) once
  // the start-up load is over, then ends the event loops. After a failed
  // start (the stop box waiting) the program ends at once, with code 1.
  void CloseBySystem();
  // The desktop session asks to save before it ends.
  void SaveForSession();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FirstShow();
  void ShowLoadState();

  QLabel* lblState;
  bool MaySave() const;

  bool FirstShown = false;
  bool Loaded = false;
  bool LoadDone = false;  // the start-up load ended, well or not
  bool CloseWhenLoaded = false;
  bool ClosingBySystem = false;
};

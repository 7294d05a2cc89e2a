#pragma once
// The application's main window.
//
// Its creation reads the settings file; its first show does the real
// start-up (the load of the chart settings and every master, filling a fresh
// program folder from the sample data); its close saves everything unless
// the program runs as a LAN client.

#include <QMainWindow>

class QLabel;

class TMainF : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainF(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FirstShow();
  void ShowLoadState();

  QLabel* lblState;
  bool FirstShown = false;
  bool Loaded = false;
};

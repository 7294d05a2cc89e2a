#pragma once
// The main window's widgets of the job status: the status bar sttBar with
// its panels, the progress bar over panels 5 and 6, the command section
// CstCmd with the job buttons btnGetWeb, btnGetReal and btnScr, the cancel
// button btnThCancel laid exactly over CstCmd, and the automatic-update
// choices actGetRealTh0 and actGetRealCh0. They show what TJobStatus
// decides (TJobStatusView).

#include <QAbstractButton>
#include <functional>

#include "app/jobs/JobStatus.h"

class QAction;
class QMainWindow;
class QPainter;
class QToolButton;
class TProgressBarA;
class TStatusBarA;

// Paints a cancel-button look into Rect: a raised face in the look's colour
// and the caption centred in its font colour.
void PaintCancelButton(QPainter& p, const QRect& rect, const TCancelLook& look, const QFont& font);

// The job cancel button.
class TJobCancelButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TJobCancelButton(QWidget* parent = nullptr);
  void SetLook(const TCancelLook& look);
  const TCancelLook& Look() const { return Look_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TCancelLook Look_;
};

class TJobStatusWidgets : public TJobStatusView {
 public:
  // Creates the widgets on Window (its status bar and a tool panel above its
  // central widget's place); OnCancel runs on a click of the cancel button.
  TJobStatusWidgets(QMainWindow* window, std::function<void()> onCancel);

  // The tool panel that holds the command section (the window lays it out).
  QWidget* ToolPanel() const { return ToolPanel_; }

  // TJobStatusView
  void SetStatusText(const QString& text) override;
  void SetPanelText(int panel, const QString& text) override;
  void ShowProgress(int max, int position, bool visible) override;
  void SetCancelButton(const TCancelLook& look, bool visible) override;
  void EnableJobButtons(bool enabled) override;
  void ShowBusyMessage(const QString& text) override;
  void RepaintStatusBar() override;
  void CheckNoAutoUpdate() override;
  // New minute bars of a code (empty: of several) reach the thumbnail page.
  void RedisplayThumbnail(const QString& code) override {
    if (OnRedisplayThumbnail) OnRedisplayThumbnail(code);
  }
  std::function<void(const QString& code)> OnRedisplayThumbnail;

  // The owner-draw of panels 1 to 4 (the feed icon and the three marks).
  std::function<void(QPainter& p, int panel, const QRect& rect)> DrawPanel;
  QWidget* StatusBar() const;

 private:
  void PlaceProgress();

  TStatusBarA* sttBar;
  TProgressBarA* ProgressBar;
  QWidget* ToolPanel_;
  QWidget* CstCmd;
  QToolButton* btnGetWeb;
  QToolButton* btnGetReal;
  QToolButton* btnScr;
  TJobCancelButton* btnThCancel;
  QAction* actGetRealTh0;
  QAction* actGetRealCh0;
};

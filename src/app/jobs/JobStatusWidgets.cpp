/*
 * Builds the main window's status bar, progress bar, job buttons and cancel button, and carries
 * the job state onto them through the TJobStatusView calls. The constructor makes the widgets
 * once; the later calls change their text, look, visibility and enabled state. The progress bar
 * and the cancel button sit in no layout, so an event filter on the status bar and the command
 * section places both again after a move or resize. Panels 1 to 4 are painted through the
 * DrawPanel callback, which TMainF sets after construction.
 */
#include "app/jobs/JobStatusWidgets.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPainter>
#include <QToolButton>

#include "app/jobs/StatusPanels.h"
#include "components/Dialogs.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/bars/StatusBars.h"

namespace {


// Keeps the cancel button exactly over the command section and the progress
// bar over its panels whenever they move or resize.
class TGeometryFollower : public QObject {
 public:
  TGeometryFollower(QObject* parent, std::function<void()> follow) : QObject(parent), Follow(std::move(follow)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) Follow();
    // The base filter returns false, so the watched widget still handles its own move or resize.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> Follow;
};

}  // namespace

void PaintCancelButton(QPainter& p, const QRect& rect, const TCancelLook& look, const QFont& font) {
  p.fillRect(rect, look.Color);
  // The raised edge.
  p.setPen(look.Color.lighter(150));
  p.drawLine(rect.topLeft(), rect.topRight());
  p.drawLine(rect.topLeft(), rect.bottomLeft());
  // Drawn after the light edges, so the two corners they share, top right and bottom left, end up
  // dark.
  p.setPen(look.Color.darker(200));
  p.drawLine(rect.bottomLeft(), rect.bottomRight());
  p.drawLine(rect.topRight(), rect.bottomRight());
  p.setFont(font);
  p.setPen(look.FontColor);
  // The inset keeps the caption off the edge lines: a 100 by 20 rect leaves 96 by 18 for the text.
  p.drawText(rect.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextSingleLine, look.Caption);
}

// Without a focus policy a click on the button leaves the keyboard focus where it was.
TJobCancelButton::TJobCancelButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

void TJobCancelButton::SetLook(const TCancelLook& look) {
  Look_ = look;
  // paintEvent draws from Look_; the button's own text is set as well so that both hold the same
  // caption.
  setText(look.Caption);
  setToolTip(look.Hint);
  update();
}

void TJobCancelButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintCancelButton(p, rect(), Look_, font());
}

TJobStatusWidgets::TJobStatusWidgets(QMainWindow* window, std::function<void()> onCancel)  {
  sttBar = new TStatusBarA(window);
  sttBar->setObjectName(QStringLiteral("sttBar"));
  // Panel 0 takes the rest of the bar (sttBarResize); the progress bar lies
  // over the last panel.
  sttBar->Panels().push_back({QString(), 0});
  for (int w : StatusPanelWidths()) sttBar->Panels().push_back({QString(), w});
  sttBar->OnPaint = [this](TStatusBarA& bar) {
    // Checked at each paint, because the bar can be painted before the window has set the
    // callback.
    if (!DrawPanel) return;
    QPainter p(&bar);
    int left = 0;
    for (int i = 0; i < int(bar.Panels().size()); ++i) {
      const int w = bar.Panels()[i].Width;
      // The other panels are skipped but still advance left. With widths 300 and 40 for panels 0
      // and 1, panel 1 starts at 300 and its rect runs from x 301 with width 36.
      if (i >= 1 && i <= 4) DrawPanel(p, i, QRect(left + 1, 3, w - 4, bar.height() - 5));
      left += w;
    }
  };
  window->setStatusBar(sttBar);
  ProgressBar = new TProgressBarA(sttBar);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->SetStepItMode(stpPercent);
  ProgressBar->SetStep(1);
  ProgressBar->hide();

  ToolPanel_ = new QWidget(window);
  ToolPanel_->setObjectName(QStringLiteral("pnlTool"));
  auto* toolLayout = new QHBoxLayout(ToolPanel_);
  toolLayout->setContentsMargins(2, 2, 2, 2);
  CstCmd = new QWidget(ToolPanel_);
  CstCmd->setObjectName(QStringLiteral("CstCmd"));
  auto* cmdLayout = new QHBoxLayout(CstCmd);
  cmdLayout->setContentsMargins(0, 0, 0, 0);
  const auto makeButton = [this, cmdLayout](const char* name, const QString& caption) {
    auto* b = new QToolButton(CstCmd);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    cmdLayout->addWidget(b);
    return b;
  };
  btnGetWeb = makeButton("btnGetWeb", QStringLiteral("株価読込"));
  btnGetReal = makeButton("btnGetReal", QStringLiteral("リアル更新"));
  btnScr = makeButton("btnScr", QStringLiteral("スクリーニング"));
  toolLayout->addWidget(CstCmd);
  toolLayout->addStretch();

  // A sibling of CstCmd under ToolPanel_ and not in toolLayout, so CstCmd's geometry can be used
  // for it unchanged.
  btnThCancel = new TJobCancelButton(ToolPanel_);
  btnThCancel->setObjectName(QStringLiteral("btnThCancel"));
  btnThCancel->hide();
  QObject::connect(btnThCancel, &QAbstractButton::clicked, btnThCancel, [onCancel] {
    if (onCancel) onCancel();
  });

  // Only one automatic-update choice is shown checked; the menus that hold
  // them come with the main actions.
  actGetRealTh0 = new QAction(QStringLiteral("株価自動更新しない(&A)"), window);
  actGetRealTh0->setObjectName(QStringLiteral("actGetRealTh0"));
  // setChecked has no effect on an action that is not checkable, and CheckNoAutoUpdate relies on
  // it.
  actGetRealTh0->setCheckable(true);
  actGetRealCh0 = new QAction(QStringLiteral("株価自動更新しない(&0)"), window);
  actGetRealCh0->setObjectName(QStringLiteral("actGetRealCh0"));
  actGetRealCh0->setCheckable(true);

  // Either watched widget places both followers. Neither follower is watched itself, so placing
  // them does not call this again.
  auto* follower = new TGeometryFollower(window, [this] {
    btnThCancel->setGeometry(CstCmd->geometry());
    PlaceProgress();
  });
  CstCmd->installEventFilter(follower);
  sttBar->installEventFilter(follower);
}

// Needs panel 0 to exist. Its width set here is also what OnPaint adds up to find the later
// panels, so it has to follow each change of the bar's width. A bar 23 high gives a progress bar
// 20 high from y 2, one pixel clear at the bottom.
void TJobStatusWidgets::PlaceProgress() {
  const TStatusLayout l = StatusBarLayout(sttBar->width());
  sttBar->Panels()[0].Width = l.Panel0Width;
  ProgressBar->setGeometry(l.ProgressLeft, 2, l.ProgressWidth, sttBar->height() - 3);
}

void TJobStatusWidgets::SetStatusText(const QString& text) { sttBar->SetPanelText(0, text); }

void TJobStatusWidgets::SetPanelText(int panel, const QString& text) { sttBar->SetPanelText(panel, text); }

void TJobStatusWidgets::ShowProgress(int max, int position, bool visible) {
  if (!visible) {
    ProgressBar->hide();
    return;
  }
  // Setup runs just for a hidden bar or a new maximum. Calls with (200, 0) and then (200, 50) on a
  // shown bar with maximum 200 only move the position. isHidden is used because it stays false
  // while merely the window is hidden.
  if (ProgressBar->isHidden() || ProgressBar->maximum() != max) {
    PlaceProgress();
    ProgressBar->Setup(max, 0, 1, position, true);
    ProgressBar->raise();
  }
  ProgressBar->SetPositionText(position);
}

void TJobStatusWidgets::SetCancelButton(const TCancelLook& look, bool visible) {
  btnThCancel->setGeometry(CstCmd->geometry());
  btnThCancel->SetLook(look);
  btnThCancel->setVisible(visible);
  // Both widgets cover the same area, so the button must be on top to be seen and clicked.
  if (visible) btnThCancel->raise();
  ToolPanel_->update();
}

// The cancel button is left alone, so turning the job buttons off does not take away the way to
// stop a job.
void TJobStatusWidgets::EnableJobButtons(bool enabled) {
  btnGetReal->setEnabled(enabled);
  btnGetWeb->setEnabled(enabled);
  btnScr->setEnabled(enabled);
}

void TJobStatusWidgets::ShowBusyMessage(const QString& text) { ShowMsg(text, mtWarning, {mbOK}); }

// update() only queues a paint, so several calls in a row end in one repaint.
void TJobStatusWidgets::RepaintStatusBar() { sttBar->update(); }

void TJobStatusWidgets::CheckNoAutoUpdate() {
  actGetRealTh0->setChecked(true);
  actGetRealCh0->setChecked(true);
}

QWidget* TJobStatusWidgets::StatusBar() const { return sttBar; }

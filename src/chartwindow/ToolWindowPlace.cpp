/*
 * Keeps a tool window inside its screen's work area, frame included, and can move it below the
 * main window's bars. FitOnScreen runs FitNow at once and again from a timer. FitNow takes the
 * real or estimated frame, lets FitToolWindow compute the target, and applies only the differences
 * to the widget.
 */
#include "chartwindow/ToolWindowPlace.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "widgetbase/Windows.h"

namespace {

// Time the window manager takes to frame a new window.
constexpr int FramedAfterMs = 250;

// The frame of a window the window manager has not framed yet: its title
// bar and borders as the style draws them.
QRect EstimatedFrame(const QWidget& w) {
  const QRect g = w.geometry();
  // Platforms without a window manager never add a frame.
  const QString platform = QGuiApplication::platformName();
  // A frame geometry that differs from the client geometry is already the real one, so nothing is
  // estimated.
  if (w.frameGeometry() != g || platform == u"offscreen" || platform == u"minimal" ||
      (w.windowFlags() & Qt::FramelessWindowHint) || w.windowType() == Qt::Popup || w.windowType() == Qt::ToolTip)
    return w.frameGeometry();
  const int border = std::max(1, w.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &w));
  const int title = std::max(20, w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w));
  return g.adjusted(-border, -title - border, border, border);
}

void FitNow(QWidget* w, bool avoidBars) {
  const QRect frame = EstimatedFrame(*w);
  const QScreen* s = QGuiApplication::screenAt(frame.center());
  if (!s) s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect fit = FitToolWindow(frame, s->availableGeometry(), avoidBars ? MainBarsRect() : QRect());
  // Borders keep their size, so the client shrinks by what the frame loses: a frame 1000 high cut
  // to 900 takes 100 off the client.
  if (fit.size() != frame.size()) w->resize(w->size() - (frame.size() - fit.size()));
  if (fit.topLeft() != frame.topLeft()) w->move(w->pos() + (fit.topLeft() - frame.topLeft()));
}

}  // namespace

QRect FitToolWindow(const QRect& AFrame, const QRect& AWork, const QRect& AAvoid) {
  QRect r(AFrame.topLeft(), AFrame.size().boundedTo(AWork.size()));
  if (!AAvoid.isEmpty() && r.intersects(AAvoid)) r.moveTop(AAvoid.bottom() + 1);
  // With a work area 0..1919 wide, a 300 wide frame at 1800 moves to 1920 - 300 = 1620. The outer
  // max lets the left edge win.
  r.moveLeft(std::max(AWork.left(), std::min(r.left(), AWork.right() + 1 - r.width())));
  r.moveTop(std::max(AWork.top(), std::min(r.top(), AWork.bottom() + 1 - r.height())));
  return r;
}

QRect MainBarsRect() {
  const auto* main = qobject_cast<const QMainWindow*>(MainForm());
  if (!main || !main->isVisible() || !main->centralWidget()) return {};
  const QRect frame = main->frameGeometry();
  const int centralTop = main->centralWidget()->mapToGlobal(QPoint(0, 0)).y();
  if (centralTop <= frame.top()) return {};
  return {frame.left(), frame.top(), frame.width(), centralTop - frame.top()};
}

void FitOnScreen(QWidget* AWindow, bool AAvoidBars) {
  if (!AWindow) return;
  FitNow(AWindow, AAvoidBars);
  // The guarded pointer and the visibility test skip a window destroyed or hidden during the wait.
  QTimer::singleShot(FramedAfterMs, AWindow, [w = QPointer<QWidget>(AWindow), AAvoidBars] {
    if (w && w->isVisible()) FitNow(w, AAvoidBars);
  });
}

/*
 * Keeps the beep counter and two process-wide hooks. Each read asks the installed function afresh;
 * without one, the pointer comes from QCursor and the tablet mode is 0.
 */
#include "controls/ControlEnvironment.h"

#include <QApplication>
#include <QCursor>
#include <atomic>

namespace {
std::atomic<int> beepCount{0};
// The function object is built on the first call, so a setter works even during the static
// initialisation of another source.
std::function<QPoint()>& pointerSource() {
  static std::function<QPoint()> source;
  return source;
}
std::function<int()>& tabletProvider() {
  static std::function<int()> provider;
  return provider;
}
}  // namespace

void ControlBeep() {
  ++beepCount;
  QApplication::beep();
}

int ControlBeepCount() { return beepCount.load(); }

void ResetControlBeepCount() { beepCount = 0; }

QPoint PointerPos() {
  if (pointerSource()) return pointerSource()();
  return QCursor::pos();
}

void SetPointerSource(std::function<QPoint()> source) { pointerSource() = std::move(source); }

int TabletMenuMode() { return tabletProvider() ? tabletProvider()() : 0; }

void SetTabletMenuProvider(std::function<int()> provider) { tabletProvider() = std::move(provider); }

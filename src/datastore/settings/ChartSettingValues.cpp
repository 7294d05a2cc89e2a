/*
 * Hands charts the current settings globals as one value, and reads or writes two of them singly.
 */
#include "datastore/settings/ChartSettingValues.h"

#include <QCoreApplication>
#include <QThread>
#include <stdexcept>

#include "datastore/settings/Settings.h"

namespace {

void RequireMainThread(const char* what) {
  // Without an application object there is no main thread to compare with, so the check passes.
  if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
    throw std::logic_error(std::string(what) + " outside the main thread");
}

}  // namespace

TChartSettingValues MainChartSettingValues() {
  RequireMainThread("MainChartSettingValues");
  // The values go in by position, so their order must follow the fields of TChartSettingValues.
  return {::LanMode, ::HkFunJisa, ::TabletDrag, ::FunMaxRead, ::HKNewIndex};
}

void SetMainFunMaxRead(int Value) {
  RequireMainThread("SetMainFunMaxRead");
  ::FunMaxRead = Value;
}

QPoint MainAnalyzePos() {
  RequireMainThread("MainAnalyzePos");
  return ::AnalyzePos;
}

void SetMainAnalyzePos(const QPoint& P) {
  RequireMainThread("SetMainAnalyzePos");
  ::AnalyzePos = P;
}

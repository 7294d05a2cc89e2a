#include "datastore/services/JobThread.h"

#include "components/ErrorReport.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/ServiceLinks.h"
#include "platform/Exception.h"

TJobThread::TJobThread(TJobSettingsPtr settings) : Settings_(std::move(settings)) {
  if (!Settings_) throw Exception(QStringLiteral("TJobThread: no settings copy"));
  // On the main thread this runs at once, so the starter's thread limit
  // sees the new worker before it decides on the next one.
  Synchronize([] { JobsLink().IncJobCount(); });
}

TJobThread::~TJobThread() {
  if (!Started()) CountOut();
}

bool TJobThread::StopRequested() const { return JobCancelled || Terminated(); }

void TJobThread::StepIt() {
  Synchronize([] { JobsLink().JobStepIt(); });
}

void TJobThread::Execute() {
  try {
    Work();
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), ErrorRoutine());
  } catch (...) {
    ReportError(nullptr, QStringLiteral("unknown exception"), ErrorRoutine());
  }
  CountOut();
}

void TJobThread::CountOut() {
  if (CountedOut_.exchange(true)) return;
  const auto dec = [] { JobsLink().DecJobCount(); };
  bool done = false;
  try {
    done = Synchronize(dec);
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("TJobThread.DecJobCount"));
    done = true;  // it ran; the counter's own failure is not retried
  }
  // The program is stopping and the blocking call was dropped: the count-out
  // still reaches the main window if its event loop turns again.
  if (!done) PostToMainThread(dec);
}

/*
 * Runs a long computation on the calling thread as a job: the constructor claims the job status
 * and installs an application-wide input filter, and the destructor gives both back. The
 * computation has to call Poll again and again, because only there are events handled, the cancel
 * click and Esc among them. Since Poll runs events in the middle of the computation, other
 * handlers can be entered meanwhile; Running lets them find out.
 */
#include "indicatorwindow/PanelJob.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/ServiceLinks.h"

namespace PanelJobUnit {
namespace {

int RunningJobs = 0;

// The main window's cancel button, or a widget on it.
bool OnCancelButton(const QObject* AObject) {
  // The walk up the parents also accepts a click that lands on a child of the button.
  for (const QObject* o = AObject; o; o = o->parent())
    if (o->objectName() == QLatin1String("btnThCancel")) return true;
  return false;
}

bool IsInput(QEvent::Type AType) {
  switch (AType) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    default:
      return false;
  }
}

}  // namespace
}  // namespace PanelJobUnit

// Drops the input of every widget but the cancel button while the job runs;
// Esc cancels. Window-level events pass: Qt hands them on to the widgets,
// where they are judged.
class TPanelJob::TInputFilter : public QObject {
 public:
  TInputFilter() { qApp->installEventFilter(this); }
  ~TInputFilter() override { qApp->removeEventFilter(this); }
  TInputFilter(const TInputFilter&) = delete;
  TInputFilter& operator=(const TInputFilter&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType() || !PanelJobUnit::IsInput(event->type())) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      JobsLink().CancelJob();
      // Consumed here, so the same Esc cannot also close a dialog that has the focus.
      return true;
    }
    return !PanelJobUnit::OnCancelButton(watched);
  }
};

TPanelJob::TPanelJob(const QString& AName, int64_t ACount) {
  if (PanelJobUnit::RunningJobs > 0 || JobsLink().JobBusy(AName, true)) return;
  // Clamped while still 64 bits wide, so that the cast to int cannot overflow: 5000000000 becomes
  // 1000000, and 0 becomes 2.
  const int count = int(std::min<int64_t>(std::max<int64_t>(ACount, 2), 1000000));
  if (!JobsLink().JobStart(PanelJobKind, count, true)) return;
  JobsLink().IncJobCount();
  Filter_ = std::make_unique<TInputFilter>();
  ++PanelJobUnit::RunningJobs;
  Started_ = true;
}

TPanelJob::~TPanelJob() {
  // A refused job took nothing, so it must not lower the counters or end the job that is running.
  if (!Started_) return;
  --PanelJobUnit::RunningJobs;
  Filter_.reset();
  JobsLink().DecJobCount();
  JobsLink().JobEnd();
}

bool TPanelJob::Poll() {
  // The limit of 5 ms keeps a steady flow of events from holding up the computation.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return JobCancelled;
}

void TPanelJob::Progress(int64_t ADone) {
  // ADone is a running total, not an increment: 3 followed by 7 makes four steps, and a repeated
  // or smaller total makes none.
  for (; Done_ < ADone; ++Done_) JobsLink().JobStepIt();
}

TCandidatePoolHooks TPanelJob::Hooks() {
  TCandidatePoolHooks hooks;
  // Both hooks capture this, so they must not be called after the job is destroyed.
  hooks.IsCancelled = [this] { return Poll(); };
  hooks.Progress = [this](int64_t ADone, int64_t) { Progress(ADone); };
  return hooks;
}

bool TPanelJob::Running() { return PanelJobUnit::RunningJobs > 0; }

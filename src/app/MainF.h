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
#include <memory>

#include "app/JobStatus.h"
#include "datastore/services/ServiceLinks.h"

class QLabel;
class TJobStatusWidgets;

// The main window serves the data module's main-window link; its job calls
// go to the job status.
class TMainF : public QMainWindow, public TMainWindowLink {
  Q_OBJECT
 public:
  explicit TMainF(QWidget* parent = nullptr);
  ~TMainF() override;

  TJobStatus& JobStatus() { return *JobStatus_; }

  // TMainWindowLink: the job status.
  int RunningWorkers() const override { return JobStatus_->JobCount(); }
  void IncJobCount() override { JobStatus_->IncJobCount(); }
  void DecJobCount() override { JobStatus_->DecJobCount(); }
  void JobStepIt() override { JobStatus_->JobStepIt(); }
  void CancelJob() override { JobStatus_->CancelJob(); }
  void AfterGetFun(const QString& code) override { JobStatus_->AfterGetFun(code); }
  int JobKind() const override { return JobStatus_->JobKind(); }
  bool JobBusy(const QString& name, bool show) override { return JobStatus_->JobBusy(name, show); }
  void ShowJobBusyMsg(const QString& text) override;
  bool JobStart(int kind, int max, bool show) override { return JobStatus_->JobStart(kind, max, show); }
  void ShowJobStarted(int max) override { JobStatus_->ShowJobStarted(max); }
  void JobEnd() override { JobStatus_->JobEnd(); }
  bool WaitJobs() override { return JobStatus_->WaitJobs(); }
  void ShowCancelButton(bool visible) override { JobStatus_->ShowCancelButton(visible); }
  void ShowReadLimitWait() override { JobStatus_->ShowReadLimitWait(); }
  void SetWebFunReading(bool on) override { JobStatus_->SetWebFunReading(on); }
  void ClearLastWrittenCode() override { JobStatus_->SetRedspCd(QString()); }
  void SetStatusText(const QString& text) override;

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

  std::unique_ptr<TJobStatusWidgets> JobWidgets;
  std::unique_ptr<TJobStatus> JobStatus_;
  bool FirstShown = false;
  bool Loaded = false;
  bool LoadDone = false;  // the start-up load ended, well or not
  bool CloseWhenLoaded = false;
  bool ClosingBySystem = false;
};

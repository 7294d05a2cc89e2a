#pragma once
// TGrpSisuThread: the worker that rebuilds one group's index files
// (GrpIndex.h) after a price read, on its own TWebDmF and the job's copy of
// the settings (the base date GrpSisuBi, the volume estimate). Like the
// read workers (WebThread.h) it is started once and deletes itself, stops
// at the next member when the job is cancelled, and reports in blocking
// calls in a fixed order: the summary into the stock master (unless
// cancelled), the job's progress step and the read dialog's group row
// (TWebProgress::StepItGrp), then its count-out. Errors go to the log.

#include <QString>
#include <memory>

#include "datastore/services/JobThread.h"
#include "download/DownloadRecords.h"

class TWebDmF;

class TGrpSisuThread final : public TJobThread {
 public:
  // Members: the group code and its member codes; Weights: "0" and each
  // member's shares issued / 1,000 (comma lists, GrpIndex.h).
  TGrpSisuThread(TJobSettingsPtr settings, const QString& members, const QString& weights);
  ~TGrpSisuThread() override;

  const QString& GroupCd() const { return GroupCd_; }
  // Written before the reporting calls, read by the main thread during them.
  const TGetKB& GetKB() const { return GetKB_; }
  // The job's cancel flag as the worker saw it last.
  bool Cancelled();

 protected:
  void Work() override;
  QString ErrorRoutine() const override { return QStringLiteral("TGrpSisuThread.Execute"); }

 private:
  const QString Members_;
  const QString Weights_;
  const QString GroupCd_;
  std::unique_ptr<TWebDmF> Dm_;
  TGetKB GetKB_;
  bool Cancelled_ = false;
};

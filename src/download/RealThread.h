#pragma once
// The worker of one code's current quote (see WebThread.h for what every
// read worker shares). It reads the quote page into the code's minute, daily,
// weekly and monthly files and reports: a refused quote (Ret < 0) cancels the
// whole job, else the summary goes into the stock master; then the job's
// progress steps and the worker counts itself out.

#include <QString>
#include <cstdint>
#include <memory>

#include "datastore/services/JobThread.h"
#include "download/DownloadRecords.h"

class TWebDmF;

class TRealThread final : public TJobThread {
 public:
  // Kind: the read kind of the job (2 minute bars, 3 current quotes).
  TRealThread(TJobSettingsPtr settings, uint8_t kind, const QString& code);
  ~TRealThread() override;

  const TGetKB& GetKB() const { return GetKB_; }

 protected:
  void Work() override;
  QString ErrorRoutine() const override { return QStringLiteral("TRealThread.Execute"); }

 private:
  const uint8_t Kind_;
  const QString Code_;
  std::unique_ptr<TWebDmF> Dm_;
  TGetKB GetKB_;
};

#pragma once
// The worker of one code's minute bars from the chart interface (see
// WebThread.h for what every read worker shares). The displays of the code
// are refreshed when it is created and once more only when new bars arrived.

#include <QString>
#include <memory>

#include "datastore/services/JobThread.h"

class TWebDmF;

class TAPIFunThread final : public TJobThread {
 public:
  TAPIFunThread(TJobSettingsPtr settings, const QString& code);
  ~TAPIFunThread() override;

 protected:
  void Work() override;
  QString ErrorRoutine() const override { return QStringLiteral("TAPIFunThread.Execute"); }

 private:
  const QString Code_;
  std::unique_ptr<TWebDmF> Dm_;
};

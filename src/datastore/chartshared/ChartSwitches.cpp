#include "datastore/chartshared/ChartSwitches.h"

#include <QCoreApplication>
#include <QWidget>

std::atomic<bool> SiteOkJP{false};
std::atomic<bool> SiteOkUS{false};
std::atomic<bool> SiteOkHK{false};
std::atomic<bool> JobCancelled{false};

void SetSitesOk(bool Value) {
  SiteOkJP = Value;
  SiteOkUS = Value;
  SiteOkHK = Value;
}

bool IsAnalyzeStop(const QWidget* Form) {
  QCoreApplication::processEvents();
  if (JobCancelled) return true;
  return Form != nullptr && !Form->isVisible();
}

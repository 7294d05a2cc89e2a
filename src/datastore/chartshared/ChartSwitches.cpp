#include "datastore/chartshared/ChartSwitches.h"

#include <QCoreApplication>
#include <QVariant>

std::atomic<bool> SiteOkJP{false};
std::atomic<bool> SiteOkUS{false};
std::atomic<bool> SiteOkHK{false};
std::atomic<bool> JobCancelled{false};
std::atomic<bool> AnalyzeCancelled{false};

void SetSitesOk(bool Value) {
  SiteOkJP = Value;
  SiteOkUS = Value;
  SiteOkHK = Value;
}

bool IsAnalyzeStop(const QObject* Form) {
  QCoreApplication::processEvents();
  if (AnalyzeCancelled) return true;
  // A widget's "visible" property; read by name, so this library needs no widgets.
  return Form != nullptr && !Form->property("visible").toBool();
}

#include "maintenanceui/KBToolsLink.h"

#include <QObject>
#include <QPointer>

namespace {

TKBToolsLink KBToolsStandIn;
TKBToolsLink* KBToolsCurrent = nullptr;
QPointer<QObject> KBToolsOwner;

}  // namespace

void SetKBToolsLink(TKBToolsLink* link, QObject* owner) {
  KBToolsCurrent = link;
  KBToolsOwner = owner;
}

TKBToolsLink& KBToolsLink() {
  // A link whose owner is gone is never reached.
  if (KBToolsCurrent && KBToolsOwner.isNull()) KBToolsCurrent = nullptr;
  return KBToolsCurrent ? *KBToolsCurrent : KBToolsStandIn;
}

/*
 * Keeps one registered host and hands out a do-nothing static one while none is set.
 */
#include "thumbnails/ThumbHost.h"

namespace {

TThumbHost* Host = nullptr;
QMetaObject::Connection HostOwnerConn;

}  // namespace

void SetThumbHost(TThumbHost* host, QObject* owner) {
  QObject::disconnect(HostOwnerConn);
  Host = host;
  if (host && owner)
    HostOwnerConn = QObject::connect(owner, &QObject::destroyed, [host] {
      // An owner's end must not clear a different, newer host.
      if (Host == host) Host = nullptr;
    });
}

TThumbHost& ThumbHost() {
  static TThumbHost standIn;
  return Host ? *Host : standIn;
}

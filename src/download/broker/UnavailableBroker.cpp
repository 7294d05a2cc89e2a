/*
 * Gives the program one broker bridge: the registered one, or the do-nothing fallback while none,
 * or null, is set.
 */
#include "download/broker/UnavailableBroker.h"

#include "components/Windows.h"

void TUnavailableBroker::Wait(int ms) { WaitProcessing(ms); }

namespace {
TBrokerBridge*& RegisteredBrokerBridge() {
  static TBrokerBridge* bridge = nullptr;
  return bridge;
}
}  // namespace

TBrokerBridge& BrokerBridge() {
  static TUnavailableBroker unavailable;
  TBrokerBridge* b = RegisteredBrokerBridge();
  return b ? *b : unavailable;
}

// The pointer is only kept, never deleted, so the caller owns the bridge.
void SetBrokerBridge(TBrokerBridge* bridge) { RegisteredBrokerBridge() = bridge; }

bool BrokerAvailable() { return BrokerBridge().Available(); }

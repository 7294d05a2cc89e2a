#include "components/WidgetLink.h"

#include <atomic>

namespace {
TWidgetLink NoWidgets;
// Registered on the main thread at start-up, read by workers (a worker's beep).
std::atomic<TWidgetLink*> gLink{&NoWidgets};
}  // namespace

void SetWidgetLink(TWidgetLink* link) { gLink = link ? link : &NoWidgets; }

TWidgetLink& WidgetLink() { return *gLink.load(); }

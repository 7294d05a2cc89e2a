#pragma once
// Which price read the program starts with (StartWeb): none, the price read
// of the price-read markets (StartWeb 1; read mode 1 when Japanese prices
// come from the second source, JPFrom 2), or with StartWeb 2 a full price
// read on Friday from the cut-off hour and at weekends and the real-time
// update on the other weekdays. Nothing is read at the first start (the
// price installation comes instead), on a LAN client (2, 3), or when the
// price day has not moved on since the last read.

#include "datastore/settings/LanMode.h"
#include "platform/DateTime.h"

enum class TStartupReadKind { None, PriceRead, RealUpdate };

struct TStartupRead {
  TStartupReadKind Kind = TStartupReadKind::None;
  int ReadMode = 0;  // of a price read
  bool operator==(const TStartupRead&) const = default;
};

struct TStartupReadArgs {
  bool FirstRun = false;
  int StartWeb = 1;
  TLanMode LanMode = TLanMode::Standalone;
  int JPFrom = 2;
  int StartWebDt = 20;
  TDateTime LastWebDt = 0;
  TDateTime Now = 0;  // Japan time
};

TStartupRead PlanStartupRead(const TStartupReadArgs& args);

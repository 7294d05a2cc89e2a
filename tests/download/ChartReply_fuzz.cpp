// The chart interface's reply over arbitrary bytes: only whole, plausible
// bars come out, and none when a split was found.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "download/ChartReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray s(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (bool detect : {false, true}) {
    const TChartReply r = ParseChartReply(s, detect, 45000, 45400);
    if (r.SplitInWindow && (!detect || !r.Bars.empty())) std::abort();
    for (const TChartBar& b : r.Bars)
      if (b.Dt <= 0 || b.Ed <= Currency() || b.Ed >= Currency(1000000000)) std::abort();
  }
  return 0;
}

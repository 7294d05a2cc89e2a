// The minute reply over arbitrary bytes: never more bars than the reply may
// hold, and every bar carries a readable minute.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "download/MinuteReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray s(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::vector<TMinuteBar> bars = ParseMinuteReply(s);
  if (bars.size() > static_cast<size_t>(MaxMinuteBars)) std::abort();
  for (const TMinuteBar& b : bars)
    if (b.Dt < 25569 || b.Dt > 120000) std::abort();
  return 0;
}

// The master finding over arbitrary text: a find always names a kind, an
// industry and, for a share, a market.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "download/WebDm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  TGetKB r;
  if (TWebDmF::ParseKBMaster(QStringLiteral("7203"), text, r)) {
    if (r.Gs.isEmpty() || r.Gs.size() > 4) std::abort();
    if (r.Kn == QLatin1String("A0") ? r.Sj.isEmpty() : (r.Kn != QLatin1String("A2") || !r.Sj.isEmpty())) std::abort();
  } else if (!r.Kn.isEmpty()) {
    std::abort();
  }
  return 0;
}

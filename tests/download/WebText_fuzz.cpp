// The text tools over arbitrary bytes: no read beyond the input, no
// undefined behaviour, and the results keep their promises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "download/WebText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray s(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (const char* fmt : {"USA", "/", "", "yyyymmdd"})
    if (std::abs(ParseKBDate(s, fmt)) > 3000000) std::abort();  // beyond year 9999 either way
  if (!std::isfinite(StrToFloatDef_(s))) std::abort();
  WebFixed(StrToFloatDef_(s));
  NormTimeText(s);
  const QByteArray stripped = StripTags(s);
  if (stripped.size() > s.size()) std::abort();
  if (StripTagsKeepGt(s).size() > s.size()) std::abort();
  if (DropAngles(s).contains('<')) std::abort();
  const qsizetype half = s.size() / 2;
  const QByteArray label = s.left(std::min<qsizetype>(half, 3)), word = s.mid(half, 2);
  if (FindLabelText(s, label, static_cast<int>(size % 300), word).size() > 300) std::abort();
  return 0;
}

// The quote pages of the three sites over arbitrary bytes: no read beyond
// the page, a Japanese quote's day is today or none, and no day is negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "download/QuotePage.h"
#include "download/WebText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const QByteArray page(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  const int today = 45357;
  TQuotePage q;
  switch (data[0] % 3) {
    case 0:
      q = ParseUsQuote(page, today);
      break;
    case 1:
      q = ParseHkQuote(page, today);
      break;
    default:
      q = ParseJpQuote(page, StripTags(page), (data[0] & 4) ? 1 : 4, data[0] & 8, today);
      if (q.Day != 0 && q.Day != today) std::abort();
  }
  if (q.Day < 0 || q.T.size() > page.size()) std::abort();
  return 0;
}

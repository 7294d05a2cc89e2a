// Detection and every conversion over arbitrary bytes: no read beyond the
// input, no undefined behaviour, and the results keep a few invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "components/text/JConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView s(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const int code = DetectJCode(s);
  if (code < jcAscii || code > jcEucOrSjis) std::abort();
  for (int target : {jcJisB, jcEuc, jcSjis}) {
    const QByteArray converted = ConvertJCode(s, target);
    if ((code == jcAscii || code == jcBinary || code == jcEucOrSjis) && converted != s) std::abort();
  }
  JisToSjis(s);
  JisToEuc(s);
  EucToSjis(s);
  EucToJis(s);
  SjisToEuc(s);
  SjisToJis(s);
  if (size >= 2) {
    // The pair arithmetic is its own inverse on JIS X 0208 rows and cells.
    const unsigned char a = 33 + data[0] % 94, b = 33 + data[1] % 94;
    const TJPair sjis = JisPairToSjis(a, b);
    if (SjisPairToJis(sjis.First, sjis.Second) != TJPair{a, b}) std::abort();
  }
  return 0;
}

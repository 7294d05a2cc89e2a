// A history page over arbitrary bytes, in every layout: rows come out only
// complete and dated, and nothing after a split mark.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "download/HistoryTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const QByteArray page(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  static const uint8_t kinds[] = {1, 2, 3, 4, 6, 7, 8, 9, 13};
  THistoryPageOptions opt;
  opt.Kind = kinds[data[0] % 9];
  opt.Site2 = opt.Kind == 1 && (data[0] & 0x10);
  opt.SplitOnEntry = data[0] & 0x20;
  opt.LastDt = (data[0] & 0x40) ? 45000 : 0;
  opt.StopDate = 45000;
  const THistoryPage r = ParseHistoryPage(page, opt);
  if (!r.TableFound && !r.Rows.empty()) std::abort();
  if (r.SplitFound && opt.SplitOnEntry) std::abort();
  for (const TPriceRec& row : r.Rows) {
    if (row.Dt <= 0) std::abort();
    if (opt.Kind == 3 ? (row.Uz <= Currency() && row.Kz <= Currency()) : row.Ed <= Currency()) std::abort();
    if (opt.Kind != 3 && (row.Hi < row.Lo || row.Hi < row.Ed || row.Lo > row.Ed)) std::abort();
  }
  return 0;
}

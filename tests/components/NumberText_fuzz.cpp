// Number and date texts come from downloaded pages and imported CSV files:
// no input may crash the readers or the format routine, and what a format
// writes for money must read back where the format keeps every digit.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "components/numbers/DateTexts.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "components/text/CsvFields.h"
#include "components/text/SjisText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  int64_t raw = 0;
  std::memcpy(&raw, data, sizeof raw);
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 8), static_cast<qsizetype>(size - 8));
  const Currency money = Currency::FromRaw(raw);
  double d = 0;
  std::memcpy(&d, data, sizeof d);

  (void)FormatFloat(text, d);
  (void)FormatCurr(text, money);
  (void)FormatDateTime(text, d);
  (void)FloatToStr(d);
  Currency parsed;
  if (!TryStrToCurr(CurrToStr(money), parsed) || parsed != money) __builtin_trap();
  (void)TryStrToCurr(text, parsed);
  (void)StrToFloatDef(text, 0);
  (void)StrToIntDef(text, 0);
  TDateTime dt = 0;
  (void)TryStrToDateTime(text, dt);
  (void)GetCsvCount(text);
  (void)GetCsvField(text, static_cast<int>(data[0] % 8), data[1] & 1);
  (void)GetCsvDate(text, 0);
  (void)ConvDate(QString::fromUtf8("Yy/Mm/Dd→Yyyy/Mm/Dd"), QStringLiteral("Auto"), text);
  (void)NextBusinessDay(d, static_cast<int8_t>(data[2]));
  (void)SjisCopy(text, data[3] % 16, data[4] % 16);
  return 0;
}

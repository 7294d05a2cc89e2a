/*
 * Writes single values into the master row being edited, each behind its own condition, and finds
 * the fields for them. TMasterFields keeps a position per lower-case name and SlotField confirms
 * or renews it; a missing field comes back as a null handle, which the writers skip.
 */
#include "screening/MasterWrites.h"

#include <limits>

#include "components/numbers/NumberFormat.h"

void WriteCurrField(TField* f, Currency value) {
  if (f && value != Currency()) f->SetAsCurrency(value);
}

void WriteStrField(TField* f, const QString& text) {
  if (f && !text.isEmpty()) f->SetAsString(text);
}

QString PriceQuadText(Currency a, Currency b, Currency c, Currency d) {
  const QString fmt = QStringLiteral("0.##");
  return QStringLiteral("%1,%2,%3,%4,")
      .arg(FormatCurr(fmt, a), FormatCurr(fmt, b), FormatCurr(fmt, c), FormatCurr(fmt, d));
}

void WritePriceQuadField(TField* f, Currency a, Currency b, Currency c, Currency d) {
  if (f && a != Currency() && b != Currency() && c != Currency()) f->SetAsString(PriceQuadText(a, b, c, d));
}

void WriteRatioField(TField* f, Currency numerator, Currency denominator) {
  if (f && denominator > Currency()) f->SetAsFloat(numerator.ToDouble() / denominator.ToDouble());
}

Currency TradeValue(Currency volume, Currency price) {
  // Raw x raw carries the scale twice; the 128-bit product never overflows,
  // the value in Currency may.
  const __int128 raw = static_cast<__int128>(volume.Raw()) * price.Raw();
  // Volume times price in Currency's scale, before the division by a billion; the range test
  // applies to this, not to the smaller result.
  const __int128 product = raw / Currency::Scale;
  if (product > std::numeric_limits<int64_t>::max() || product < std::numeric_limits<int64_t>::min()) return {};
  // One division by the combined divisor rounds only once: 2,000,000 shares at 1,500 give 3.
  return Currency::FromRaw(Currency::DivRoundEven(raw, static_cast<__int128>(Currency::Scale) * 1'000'000'000));
}

void WriteTradeValueField(TField* f, Currency volume, Currency price) {
  if (f && volume > Currency()) f->SetAsCurrency(TradeValue(volume, price));
}

Currency RoundTenths(Currency value) {
  // Half to even on tenths: 0.25 becomes 0.2 and 0.35 becomes 0.4.
  constexpr int64_t Step = Currency::Scale / 10;
  return Currency::FromRaw(Currency::DivRoundEven(value.Raw(), Step) * Step);
}

TField* SlotField(const TClientDataSet& cds, int& slot, const QString& name) {
  if (slot >= 0 && slot < cds.FieldCount()) {
    TField* f = cds.Fields(slot);
    if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f;
  }
  TField* f = cds.FindField(name);
  slot = f ? f->Index() : -1;
  return f;
}

TField* TMasterFields::Field(const TClientDataSet& cds, const QString& name) {
  auto it = Slots_.find(name.toLower());
  if (it == Slots_.end()) it = Slots_.insert(name.toLower(), -1);
  // The kept position is passed by reference, so what SlotField finds lands in Slots_ for the next
  // call.
  return SlotField(cds, it.value(), name);
}

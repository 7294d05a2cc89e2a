#include "screening/MasterWrites.h"

#include <limits>

#include "components/NumberFormat.h"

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
  const __int128 product = raw / Currency::Scale;
  if (product > std::numeric_limits<int64_t>::max() || product < std::numeric_limits<int64_t>::min()) return {};
  return Currency::FromRaw(Currency::DivRoundEven(raw, static_cast<__int128>(Currency::Scale) * 1'000'000'000));
}

void WriteTradeValueField(TField* f, Currency volume, Currency price) {
  if (f && volume > Currency()) f->SetAsCurrency(TradeValue(volume, price));
}

Currency RoundTenths(Currency value) {
  constexpr int64_t Step = Currency::Scale / 10;
  return Currency::FromRaw(Currency::DivRoundEven(value.Raw(), Step) * Step);
}

bool TMasterFields::Refresh(const TClientDataSet& cds) {
  const TField* first = cds.FieldCount() > 0 ? cds.Fields(0) : nullptr;
  if (Cds_ == &cds && First_ == first && Count_ == cds.FieldCount()) return false;
  Cds_ = &cds;
  First_ = first;
  Count_ = cds.FieldCount();
  Map_.clear();
  return true;
}

TField* TMasterFields::Field(const TClientDataSet& cds, const QString& name) {
  Refresh(cds);
  const QString key = name.toLower();
  auto it = Map_.constFind(key);
  if (it != Map_.constEnd()) return it.value();
  TField* f = cds.FindField(name);
  Map_.insert(key, f);
  return f;
}

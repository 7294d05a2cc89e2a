/*
 * Turns the current record of a line dataset into a TTrLine and back, and holds the small rules
 * that decide a line's chart, the order of its ends and the rounding of an entry price. Columns
 * are looked up by name, so a dataset lacking some of them still gives a complete line, and the
 * columns present decide where a channel's sub-kind is read from. Writing appends one record and
 * posts it, passing over columns the dataset does not have. The functions work on their arguments
 * and keep nothing between calls.
 */
#include "chart/drawings/TrLineRecords.h"

#include <cmath>
#include <utility>

#include "platform/ClientDataSet.h"

namespace {

// A missing column and a null field both give dflt, so the caller cannot tell them apart.
int IntOr(const TClientDataSet& ds, const char* name, int dflt) {
  const TField* f = ds.FindField(QString::fromLatin1(name));
  return f && !f->IsNull() ? f->AsInteger() : dflt;
}

bool BoolOr(const TClientDataSet& ds, const char* name, bool dflt) {
  const TField* f = ds.FindField(QString::fromLatin1(name));
  return f && !f->IsNull() ? f->AsBoolean() : dflt;
}

// Dates may be stored as whole day serials or as date-times: both read as
// a number of days.
double DateOr(const TClientDataSet& ds, const char* name) {
  const TField* f = ds.FindField(QString::fromLatin1(name));
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

}  // namespace

void ReadTrLineRecord(const TClientDataSet& ADs, TTrLine& ALine) {
  // Starts from a fresh line, so StVal, EdVal or Txt does not keep the previous record's value
  // when its column is missing.
  ALine = TTrLine{};
  ALine.Chart = IntOr(ADs, "Chart", 0);
  ALine.Axis = IntOr(ADs, "Axis", 0);
  ALine.Style = IntOr(ADs, "Style", 0);
  ALine.Visi = BoolOr(ADs, "Visi", true);
  ALine.Color = IntOr(ADs, "Color", 0);
  ALine.Width = IntOr(ADs, "Width", 0);
  ALine.LSide = BoolOr(ADs, "LSide", false);
  ALine.RSide = BoolOr(ADs, "RSide", false);
  ALine.Stand = BoolOr(ADs, "Stand", false);
  ALine.TrCnt = BoolOr(ADs, "TrCnt", false);
  ALine.TrVal = BoolOr(ADs, "TrVal", false);
  ALine.TrDk = BoolOr(ADs, "TrDk", false);
  ALine.StDt = DateOr(ADs, "StDt");
  ALine.EdDt = DateOr(ADs, "EdDt");
  if (const TField* f = ADs.FindField(QStringLiteral("StVal"))) ALine.StVal = f->AsCurrency();
  if (const TField* f = ADs.FindField(QStringLiteral("EdVal"))) ALine.EdVal = f->AsCurrency();
  if (const TField* f = ADs.FindField(QStringLiteral("Txt"))) ALine.Txt = f->AsString();
  // Both columns must exist; with only one of them the record is read by the older layout.
  const bool newLayout = ADs.FindField(QStringLiteral("Style_")) && ADs.FindField(QStringLiteral("DspId"));
  if (newLayout) {
    ALine.Style_ = IntOr(ADs, "Style_", 0);
    ALine.DspId = IntOr(ADs, "DspId", 0);
  } else if (ALine.Style == 5) {
    // Older files kept a channel's sub-kind in the start date.
    ALine.Style_ = int(std::trunc(ALine.StDt));
    // Cleared only after the sub-kind is taken: a StDt of 3.0 gives Style_ 3 and no dates.
    ALine.StDt = 0;
    ALine.EdDt = 0;
  }
  if ((ALine.Style == 1 && (ALine.Style_ < 0 || ALine.Style_ > 9)) ||
      (ALine.Style == 5 && (ALine.Style_ < 0 || ALine.Style_ > 6)))
    ALine.Style_ = 0;
}

bool WriteTrLineRecord(TClientDataSet& ADs, const TTrLine& ALine, int AChart) {
  // Tested before Append, so a refused line leaves the dataset untouched.
  if (ALine.Axis >= 5 || ALine.Style >= 8) return false;
  ADs.Append();
  const auto set = [&ADs](const char* name, auto&& put) {
    if (TField* f = ADs.FindField(QString::fromLatin1(name))) put(*f);
  };
  set("Chart", [&](TField& f) { f.SetAsInteger(AChart); });
  set("Axis", [&](TField& f) { f.SetAsInteger(ALine.Axis); });
  set("Style", [&](TField& f) { f.SetAsInteger(ALine.Style); });
  set("Style_", [&](TField& f) { f.SetAsInteger(ALine.Style_); });
  set("DspId", [&](TField& f) { f.SetAsInteger(ALine.DspId); });
  set("Visi", [&](TField& f) { f.SetAsBoolean(ALine.Visi); });
  set("Color", [&](TField& f) { f.SetAsInteger(ALine.Color); });
  set("Width", [&](TField& f) { f.SetAsInteger(ALine.Width); });
  set("LSide", [&](TField& f) { f.SetAsBoolean(ALine.LSide); });
  set("RSide", [&](TField& f) { f.SetAsBoolean(ALine.RSide); });
  set("Stand", [&](TField& f) { f.SetAsBoolean(ALine.Stand); });
  set("TrCnt", [&](TField& f) { f.SetAsBoolean(ALine.TrCnt); });
  set("TrVal", [&](TField& f) { f.SetAsBoolean(ALine.TrVal); });
  set("TrDk", [&](TField& f) { f.SetAsBoolean(ALine.TrDk); });
  set("StDt", [&](TField& f) { f.SetAsDateTime(ALine.StDt); });
  set("EdDt", [&](TField& f) { f.SetAsDateTime(ALine.EdDt); });
  set("StVal", [&](TField& f) { f.SetAsCurrency(ALine.StVal); });
  set("EdVal", [&](TField& f) { f.SetAsCurrency(ALine.EdVal); });
  set("Txt", [&](TField& f) { f.SetAsString(ALine.Txt); });
  ADs.Post();
  return true;
}

bool IsTrLineOfChart(int ALineChart, int ALineStyle, int AChartStyle, bool ADspTrUpDn) {
  // Chart counts from 0 and the chart style from 1, so a line with Chart 0 belongs to style 1.
  return ALineChart + 1 == AChartStyle || (ADspTrUpDn && (ALineStyle == 2 || ALineStyle == 3));
}

void TrLineInTimeOrder(const TTrLine& ASrc, TTrLine& ADst) {
  ADst = ASrc;
  const bool dated = ASrc.Style == 1 || (ASrc.Style >= 5 && ASrc.Style <= 7);
  // A zero date means not set, and such a line keeps its ends as they are.
  if (dated && ASrc.StDt != 0 && ASrc.EdDt != 0 && ASrc.StDt > ASrc.EdDt) {
    std::swap(ADst.StDt, ADst.EdDt);
    std::swap(ADst.StVal, ADst.EdVal);
  }
}

Currency RoundEntryPrice(Currency APrice, bool ARound) {
  if (!ARound) return APrice;
  const int64_t raw = APrice.Raw();
  // Adding half a unit to the magnitude and cutting the rest rounds halves away from zero on both
  // sides. With a Scale of 10000, raw -25000 gives mag 30000 and the result -30000.
  const int64_t mag = (raw < 0 ? -raw : raw) + Currency::Scale / 2;
  const int64_t whole = mag / Currency::Scale * Currency::Scale;
  return Currency::FromRaw(raw < 0 ? -whole : whole);
}

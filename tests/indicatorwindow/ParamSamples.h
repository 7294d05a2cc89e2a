#pragma once
// Generated parameter sets for the transfer tests: every bound field of the
// chosen rows gets a value inside its control's range (and of its edit's
// precision) that differs from row to row and from seed to seed, so a
// binding that lands on the wrong field or drops a value shows as a
// difference.

#include <QString>
#include <functional>

#include "indicatorwindow/ParamBindings.h"
#include "indicatorwindow/ParamTransfer.h"

namespace ParamSamples {

// The decimals a display mask shows ("0.000" 3, ",0.##" 2, ",0" 0).
inline int MaskDecimals(const QString& mask) {
  const int point = mask.indexOf(QLatin1Char('.'));
  return point < 0 ? 0 : int(mask.size() - point - 1);
}

// A value of Row's control for the case Seed at row position Index.
inline TCtlValue SampleControlValue(const TParamBinding& row, int index, int seed) {
  const int k = index * 37 + seed * 11 + 3;
  switch (row.Kind) {
    case TBindKind::Edit: {
      if (row.DataType == dtString) return QStringLiteral("T%1-%2").arg(index).arg(seed);
      const int decimals = row.DataType == dtInteger ? 0 : MaskDecimals(row.Mask);
      int64_t unit = 10000;
      for (int d = 0; d < decimals; ++d) unit /= 10;
      // Whole units of the edit's precision between the bounds.
      const int64_t lo = (row.Min.Raw() + unit - 1) / unit, hi = row.Max.Raw() / unit;
      const int64_t span = hi - lo + 1;
      const int64_t pick = lo + (span > 0 ? int64_t(k) % span : 0);
      const Currency c = Currency::FromRaw(pick * unit);
      if (row.DataType == dtInteger) return int(c.Trunc());
      return c;
    }
    case TBindKind::Combo:
    case TBindKind::ExpRadio:
    case TBindKind::RadioGroup: {
      const int count = int(row.ItemTexts().size());
      return count > 0 ? k % count : 0;
    }
    case TBindKind::Check:
    case TBindKind::CheckInt:
    case TBindKind::RadioPair:
      return (k / 3) % 2 == 1;
  }
  return 0;
}

inline void SetRowField(const TParamBinding& row, const QString& key, TTransferRecords& rec, const TCtlValue& v) {
  if (row.Rec == TBindRec::SimThs) {
    const TParamField<TSimThRec>* f = SimThFieldOf(key);
    if (!f) return;
    const bool money = f->Type == TParamType::Currency;
    if (const int* i = std::get_if<int>(&v)) f->Set(rec.SimThs, money ? TParamValue(Currency(*i)) : TParamValue(*i));
    if (const Currency* c = std::get_if<Currency>(&v)) f->Set(rec.SimThs, *c);
    return;
  }
  const TParamField<TChartParam>* f = ParamFieldOf(key);
  if (!f) return;
  switch (f->Type) {
    case TParamType::Integer:
    case TParamType::Byte:
      if (const int* i = std::get_if<int>(&v))
        f->Set(rec.Param, *i);
      else if (const bool* b = std::get_if<bool>(&v))
        f->Set(rec.Param, *b ? 1 : 0);
      else if (const Currency* c = std::get_if<Currency>(&v))
        f->Set(rec.Param, int(c->Trunc()));
      break;
    case TParamType::Boolean:
      if (const bool* b = std::get_if<bool>(&v)) f->Set(rec.Param, *b);
      break;
    case TParamType::Currency:
      if (const Currency* c = std::get_if<Currency>(&v))
        f->Set(rec.Param, *c);
      else if (const int* i = std::get_if<int>(&v))
        f->Set(rec.Param, Currency(*i));
      break;
    case TParamType::String:
      if (const QString* s = std::get_if<QString>(&v)) f->Set(rec.Param, *s);
      break;
    default:
      break;
  }
}

// Fills the fields of every row that Take accepts (both fields of a mode
// pair, each with its own value).
inline void FillSample(TTransferRecords& rec, int seed, const std::function<bool(const TParamBinding&)>& take) {
  int index = 0;
  for (const TParamBinding& row : ParamBindings()) {
    ++index;
    if (!take(row)) continue;
    SetRowField(row, row.Key, rec, SampleControlValue(row, index, seed));
    if (!row.AltKey.isEmpty()) SetRowField(row, row.AltKey, rec, SampleControlValue(row, index, seed + 5));
  }
}

// Whether A and B hold the same value in Key of Row's record.
inline bool SameField(const TParamBinding& row, const QString& key, const TTransferRecords& a,
                      const TTransferRecords& b) {
  if (row.Rec == TBindRec::SimThs) {
    const TParamField<TSimThRec>* f = SimThFieldOf(key);
    return f && f->Equal(a.SimThs, b.SimThs);
  }
  const TParamField<TChartParam>* f = ParamFieldOf(key);
  return f && f->Equal(a.Param, b.Param);
}

// The text of a field for failure messages.
inline QString FieldText(const TParamBinding& row, const QString& key, const TTransferRecords& rec) {
  if (row.Rec == TBindRec::SimThs) {
    const TParamField<TSimThRec>* f = SimThFieldOf(key);
    return f ? f->ToText(rec.SimThs) : QString();
  }
  const TParamField<TChartParam>* f = ParamFieldOf(key);
  return f ? f->ValueToText(f->Get(rec.Param)) : QString();
}

// The rows a generated round trip covers: every page, without the combos
// stored only as their own change's sender, the exit price its own click
// stores, the pattern thresholds that stay with the mode they were typed in
// and the shift kind the bar kind's list shows (each has its own case).
inline bool PlainRow(const TParamBinding& row) {
  switch (row.Rule) {
    case TBindRule::SenderOnly:
    case TBindRule::SharedAve1D2:
    case TBindRule::ExCdPlace:
    case TBindRule::ShowOnly:
    case TBindRule::ShiftPair:
    case TBindRule::ShiftStyle:
      return false;
    default:
      return true;
  }
}

}  // namespace ParamSamples

#include "signals/optimiser/ParamDescriptors.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/ChartA.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/market/PriceRules.h"
#include "signals/optimiser/ParamDescTable.h"

// The unit's helpers under a name of their own: the library compiles its
// units in batches, where short names would meet those of other units.
namespace ParamDescriptorsUnit {
namespace {

// The numeric part of a display pattern ("0.0 ‰" -> "0.0"): the edit mask of
// a Currency parameter.
QString NumericPart(const QString& AFmt) {
  QString s;
  for (QChar c : AFmt) {
    if (c == u'0' || c == u'#' || c == u'.') {
      s += c;
    } else if (!s.isEmpty()) {
      break;
    }
  }
  return s.isEmpty() ? QStringLiteral("0") : s;
}

// A field's current value as Currency: an Integer or Byte as a whole number,
// a switch as 0 or 1.
Currency FieldValue(const TParamFieldRef& AField, const TChartParam& AParam, const TSimThRec& ATh) {
  TParamValue v;
  if (AField.Param) {
    v = AField.Param->Get(AParam);
  } else if (AField.Th) {
    v = AField.Th->Get(ATh);
  } else {
    return Currency();
  }
  if (const int* i = std::get_if<int>(&v)) return Currency(*i);
  if (const bool* b = std::get_if<bool>(&v)) return Currency(*b ? 1 : 0);
  if (const Currency* c = std::get_if<Currency>(&v)) return *c;
  return Currency();
}

// AValue into a field, as its type takes it.
template <class TRecord>
void WriteField(const TParamField<TRecord>& AField, TRecord& ARec, const QString& AName, Currency AValue, bool AWhole) {
  const int64_t whole = AValue.Trunc();
  const auto refuse = [&](int64_t AMin, int64_t AMax) {
    if (whole < AMin || whole > AMax)
      throw EParamRange(QStringLiteral("パラメータ「%1」に %2 は設定できません（%3 ～ %4 の範囲外です）")
                            .arg(AName, CurrToStr(AValue))
                            .arg(AMin)
                            .arg(AMax));
  };
  switch (AField.Type) {
    case TParamType::Integer:
      refuse(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      AField.Set(ARec, static_cast<int>(whole));
      break;
    case TParamType::Byte:
      refuse(0, 255);
      AField.Set(ARec, static_cast<int>(whole));
      break;
    case TParamType::Boolean:
      AField.Set(ARec, whole == 1);
      break;
    case TParamType::Currency:
      AField.Set(ARec, AWhole ? Currency::FromRaw(whole * Currency::Scale) : AValue);
      break;
    default:
      break;  // no optimisable field has another type
  }
}

// The variant of a signal's kind that holds for the caller's parameters.
const TParamVariant* KindOf(TSimItem ABuy, bool AKikan, const TChartParam& ASrcParam, const TSignalParams** ARow) {
  const TSignalParams* row = FindSignalParams(ABuy);
  if (ARow) *ARow = row;
  if (!row) return nullptr;
  return ChooseVariant(AKikan ? row->Period : row->Range, ASrcParam);
}

// X rounded to a multiple of AUnit (in 1/10,000), halves to even.
int64_t RoundRawToMultiple(int64_t ARaw, int64_t AUnit) {
  int64_t q = ARaw / AUnit;
  const int64_t r = ARaw % AUnit;
  const int64_t twice = 2 * (r < 0 ? -r : r);
  if (twice > AUnit || (twice == AUnit && (q % 2 != 0))) q += ARaw < 0 ? -1 : 1;
  return q * AUnit;
}

}  // namespace
}  // namespace ParamDescriptorsUnit

TParamRec GetParamRec(TChartA& ASrc, const TChartA& AParamChart, TSimItem& ASim, bool AKikan, int AIndex,
                      const TOptimiserSettings& ASettings) {
  TParamRec r;
  // The defaults of every parameter.
  r.Count = 2;
  r.EditMask = QStringLiteral("0");
  r.DispFmt = AKikan ? QStringLiteral(",0") : QStringLiteral("0 %");
  r.IsPeriod = AKikan;
  r.IsNumeric = true;
  r.DataType = dtInteger;
  r.RangeKind = 1;
  TChartParam& srcParam = ASrc.GetParam();
  const bool minute = IsMinute(ASrc, false, ASettings);

  if (minute && AIndex == 0) {
    // The bar length of a minute chart.
    r.Count = 0;
    r.DispFmt = QStringLiteral(",0");
    if (AParamChart.Style == chtFun) {
      r.Value = Currency(GetKikanValue(srcParam.FunId, srcParam.FunVal));
      srcParam.FunVal = static_cast<int>(r.Value.Trunc());
      srcParam.FunId = -1;
      r.Name = IsSessionMode(ASettings) ? QStringLiteral("Se 分足") : QStringLiteral("分足");
      r.Min = Currency(5);
      r.Max = Currency(30);
      r.Step = Currency(5);
    }
    return r;
  }

  TChartA::ToBuySim(ASim);
  const TSignalParams* row = nullptr;
  const TParamVariant* kind = ParamDescriptorsUnit::KindOf(ASim, AKikan, srcParam, &row);
  if (!kind) {
    r.Count = 0;
  } else {
    r.Count = kind->Count;
    int marked = 0;
    if (AKikan)
      for (const TParamTie& tie : row->Ties) {
        if (CondFieldValue(tie.When.Field, srcParam) != tie.When.Value) continue;
        if (tie.To.Param && tie.From.Param) tie.To.Param->Set(srcParam, tie.From.Param->Get(srcParam));
        marked = tie.MarkIndex;
      }
    if (AIndex >= 1 && AIndex <= 4 && kind->Params[size_t(AIndex - 1)].Name) {
      const TParamDesc& d = kind->Params[size_t(AIndex - 1)];
      const TSimThRec& th = AParamChart.GetSimThs();
      if (d.Flags & pdAv4Name) {
        ASrc.GetAv4LineName(false, false, r.Name);
      } else {
        r.Name = QString::fromUtf8(d.Name);
      }
      r.Value = ParamDescriptorsUnit::FieldValue(d.Field, srcParam, th);
      if (d.Flags & pdCur) {
        r.DataType = dtCurrency;
        r.DispFmt = d.DispFmt ? QString::fromUtf8(d.DispFmt) : QStringLiteral("0.0");
        r.EditMask = ParamDescriptorsUnit::NumericPart(r.DispFmt);
      } else if (d.DispFmt) {
        r.DispFmt = QString::fromUtf8(d.DispFmt);
      }
      if (d.Flags & pdPermilFmt) {
        // The mark comes in its Format form ("%%" for a percent sign); a
        // FormatFloat pattern takes the sign once.
        QString mark = GetPermilMark(ASrc.Style);
        mark.replace(QStringLiteral("%%"), QStringLiteral("%"));
        r.DispFmt = QStringLiteral("0 ") + mark;
      }
      r.Step = minute && d.StepFun != Currency() ? d.StepFun : d.Step;
      if (d.HasRange) {
        r.Min = d.MinField.Key ? ParamDescriptorsUnit::FieldValue(d.MinField, srcParam, th) : d.Min;
        r.Max = (d.Flags & pdTwiceValue) ? r.Value + r.Value : d.Max;
        r.IsNumeric = (d.Flags & pdNum) != 0;
      }
      if (d.Flags & pdNotPeriod) r.IsPeriod = false;
      if (d.Flags & pdExitPrice) {
        const TExitPriceRange e = ExitPriceRange(ASrc, ASim);
        r.Min = e.Min;
        r.Max = e.Max;
        r.Step = e.Step;
        r.DispFmt = e.DispFmt;
        r.EditMask = e.EditMask;
        r.IsPeriod = false;
        r.IsNumeric = false;
      }
      if (d.Kind >= 0) r.RangeKind = minute && d.KindFun >= 0 ? d.KindFun : d.Kind;
      if (marked == AIndex) r.Min = r.Max = r.Step = Currency(-1);
    }
  }
  // The default steps.
  if (r.Step == Currency()) {
    if (r.RangeKind == 19) {
      r.DispFmt = QStringLiteral("0.00 %");
      r.EditMask = QStringLiteral("0.00");
      r.Step = Currency(0.01);
    } else {
      r.Step = r.DataType == dtCurrency ? Currency(0.1) : Currency(1);
    }
  }
  return r;
}

void SetParamRec(const TChartA& ASrc, TChartA& AParamChart, TSimItem ASim, bool AKikan, int AIndex, Currency AValue) {
  if (AIndex == 0) {
    // The bar length, written as GetParamRec reads it back: a sweep over the
    // minute lengths loads each length, and a row applied takes its own.
    const int64_t minutes = AValue.Trunc();
    if (ASrc.Style != chtFun || AParamChart.Style != chtFun || minutes < 1 || minutes > std::numeric_limits<int>::max())
      return;
    TChartParam& p = AParamChart.GetParam();
    p.FunId = -1;
    p.FunVal = static_cast<int>(minutes);
    return;
  }
  if (AIndex < 1 || AIndex > 4) return;  // beyond the descriptors there is no field
  TChartA::ToBuySim(ASim);
  const TParamVariant* kind = ParamDescriptorsUnit::KindOf(ASim, AKikan, ASrc.GetParam(), nullptr);
  if (!kind) return;
  const TParamDesc& d = kind->Params[size_t(AIndex - 1)];
  if (!d.Name) return;
  const bool whole = (d.Flags & pdWhole) != 0;
  // The message names the parameter as its row does (the legend's name has no field of its own).
  const QString name = *d.Name ? QString::fromUtf8(d.Name) : QString::fromLatin1(d.Field.Key);
  if (d.Field.Param) {
    ParamDescriptorsUnit::WriteField(*d.Field.Param, AParamChart.GetParam(), name, AValue, whole);
  } else if (d.Field.Th) {
    ParamDescriptorsUnit::WriteField(*d.Field.Th, AParamChart.GetSimThs(), name, AValue, whole);
  }
}

TExitPriceRange ExitPriceRange(const TChartA& ASrc, TSimItem ASim) {
  TExitPriceRange e;
  e.EditMask = QStringLiteral("0");
  e.DispFmt = QStringLiteral(",0");
  TData last;
  ASrc.GetLastBar(last);
  const Currency c = last.Ed;
  double minF = 0.0002, maxF = 0.008, stepF = 0.0002;
  if (ASrc.Style != chtFun) {
    if (ASim == smKt2k) {
      minF = 0.02, maxF = 2, stepF = 0.02;
    } else {
      minF = 0.01, maxF = 0.5, stepF = 0.003;
    }
  }
  e.Min = RoundPriceStep(1, false, c * Currency(minF));
  const bool fine = e.Min < Currency(1);
  e.Max = RoundPriceStep(2, fine, c * Currency(maxF));
  e.Step = RoundPriceStep(1, fine, c * Currency(stepF));
  if (e.Min < Currency(0.01)) e.Min = Currency(0.01);
  if (e.Step < Currency(0.01)) e.Step = e.Min;
  if (e.Max < e.Min * Currency(50)) e.Max = e.Min * Currency(50);
  if (!(e.Min > Currency(1) && e.Step > Currency(1))) {
    e.EditMask = QStringLiteral("0.00");
    e.DispFmt = QStringLiteral(",0.00");
  }
  return e;
}

Currency RoundPriceStep(int ADigits, bool AFine, Currency X) {
  if (AFine || X < Currency(1)) return Currency::FromRaw(ParamDescriptorsUnit::RoundRawToMultiple(X.Raw(), 100));
  // At most 14 digits are rounded away: a price never comes near that.
  const int d = std::clamp(static_cast<int>(FormatFloat(QStringLiteral("#"), X.ToDouble()).size()) - ADigits, 0, 14);
  int64_t unit = Currency::Scale;
  for (int i = 0; i < d; ++i) unit *= 10;
  const Currency n = Currency::FromRaw(ParamDescriptorsUnit::RoundRawToMultiple(X.Raw(), unit));
  const Currency r(RoundTo5(n));
  return r >= Currency(5) ? r : n;
}

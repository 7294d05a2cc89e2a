/*
 * Moves chart settings between the records and the panel's controls, and derives the bounds, masks
 * and texts that those controls use. ShowBindings turns the bound fields into control values.
 * StoreBindings goes the other way, converting what the controls read back to each field's type,
 * with the row's Rule deciding which field is written and when. Both directions choose between
 * paired fields by mode flags held in the record itself, so the order of the store passes matters.
 * The remaining functions keep no state and work from their arguments and the binding table.
 */
#include "indicatorwindow/ParamTransfer.h"

#include <climits>
#include <cmath>

#include "datastore/chartsettings/ChartSettingsStore.h"

namespace {

// Under the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
// The clamp comes before the cast because converting a double outside the int range is undefined.
int RoundToInt(Currency c) {
  const double d = std::nearbyint(c.ToDouble());
  return d > INT_MAX ? INT_MAX : d < INT_MIN ? INT_MIN : int(d);
}

// A key that the row's record does not know reads as 0; SetField ignores such a key, so an
// unmatched row shows zero and stores nothing.
TParamValue FieldValue(const TParamBinding& row, const QString& key, const TTransferRecords& rec) {
  if (row.Rec == TBindRec::SimThs) {
    const TParamField<TSimThRec>* f = SimThFieldOf(key);
    return f ? f->Get(rec.SimThs) : TParamValue(0);
  }
  const TParamField<TChartParam>* f = ParamFieldOf(key);
  return f ? f->Get(rec.Param) : TParamValue(0);
}

TParamType FieldType(const TParamBinding& row, const QString& key) {
  if (row.Rec == TBindRec::SimThs) {
    const TParamField<TSimThRec>* f = SimThFieldOf(key);
    return f ? f->Type : TParamType::Integer;
  }
  const TParamField<TChartParam>* f = ParamFieldOf(key);
  return f ? f->Type : TParamType::Integer;
}

void SetField(const TParamBinding& row, const QString& key, const TTransferRecords& rec, const TParamValue& v) {
  if (row.Rec == TBindRec::SimThs) {
    if (const TParamField<TSimThRec>* f = SimThFieldOf(key)) f->Set(rec.SimThs, v);
    return;
  }
  if (const TParamField<TChartParam>* f = ParamFieldOf(key)) f->Set(rec.Param, v);
}

// A field value as a control value of the same kind.
TCtlValue AsControl(const TParamValue& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  if (const Currency* c = std::get_if<Currency>(&v)) return *c;
  if (const QString* s = std::get_if<QString>(&v)) return *s;
  // A field value of none of the four kinds above shows as 0.
  return 0;
}

// A control value converted to a field's type: numbers cross between whole
// numbers and money (money rounded to the nearest whole number), a check is
// 1 or 0 in an Integer field.
TParamValue AsField(TParamType type, const TCtlValue& v) {
  // A control value may be of another kind than its field: a check box reads as bool even over an
  // Integer field, and a row of an unbuilt page returns whatever was last written to it. Each case
  // therefore tests the foreign kinds first, which leaves the closing std::get only its own kind,
  // so it cannot throw.
  switch (type) {
    case TParamType::Integer:
    case TParamType::Byte:
      if (const Currency* c = std::get_if<Currency>(&v)) return RoundToInt(*c);
      if (const bool* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
      // Text that is no whole number becomes 0.
      if (const QString* s = std::get_if<QString>(&v)) return s->toInt();
      return std::get<int>(v);
    case TParamType::Boolean:
      if (const int* i = std::get_if<int>(&v)) return *i != 0;
      // The test is made on the money itself, not on its rounded value: 0.4 is true here, though
      // it would be 0 in an Integer field.
      if (const Currency* c = std::get_if<Currency>(&v)) return *c != Currency(0);
      if (const QString* s = std::get_if<QString>(&v)) return !s->isEmpty();
      return std::get<bool>(v);
    case TParamType::Currency:
      if (const int* i = std::get_if<int>(&v)) return Currency(*i);
      if (const bool* b = std::get_if<bool>(&v)) return Currency(*b ? 1 : 0);
      if (const QString* s = std::get_if<QString>(&v)) return Currency(s->toDouble());
      return std::get<Currency>(v);
    case TParamType::String:
      if (const QString* s = std::get_if<QString>(&v)) return *s;
      if (const int* i = std::get_if<int>(&v)) return QString::number(*i);
      return QString();
    default:
      return 0;
  }
}

int AsInt(const TCtlValue& v) { return std::get<int>(AsField(TParamType::Integer, v)); }
bool AsBool(const TCtlValue& v) { return std::get<bool>(AsField(TParamType::Boolean, v)); }

void StoreRow(const TParamBinding& row, const QString& key, const TTransferRecords& rec, const TCtlValue& v) {
  SetField(row, key, rec, AsField(FieldType(row, key), v));
}

const TParamBinding* Row(const char* control) { return FindBinding(QString::fromLatin1(control)); }

}  // namespace

// For the paired rules one edit serves two fields, and the record's mode flag picks which.
// ControlValueOf and the ExitPair store both ask here, so an exit is shown from and saved to the
// same field as long as KtRitu is unchanged.
QString ShownKey(const TParamBinding& row, const TChartParam& param) {
  switch (row.Rule) {
    case TBindRule::ShiftPair:
      return param.ShiftR ? row.Key : row.AltKey;
    case TBindRule::ExitPair:
      return param.KtRitu ? row.Key : row.AltKey;
    default:
      return row.Key;
  }
}

TCtlValue ControlValueOf(const TParamBinding& row, const TTransferRecords& rec) {
  const QString key = ShownKey(row, rec.Param);
  switch (row.Rule) {
    case TBindRule::FunGap:
      // The gap counts only on a chtFun chart; other styles show 0 whatever the record holds,
      // matching the 0 that StoreBindings writes for them.
      return rec.Style == chtFun ? rec.Param.FunGap : 0;
    case TBindRule::ShiftStyle:
      return ShiftStyleToIndex(rec.Style, TChartStyle(rec.Param.OldKn));
    default:
      break;
  }
  const TParamValue v = FieldValue(row, key, rec);
  // The first radio of the pair stands for 0 and the second for any other value. A field of 2
  // selects the second radio and is stored back as 1.
  if (row.Rule == TBindRule::IntPair) return AsInt(AsControl(v)) == 0;
  switch (row.Kind) {
    case TBindKind::CheckInt:
      // Only an exact 1 checks the box for a whole number field, so 2 shows unchecked, whereas
      // AsBool would take it as true.
      return std::get_if<int>(&v) ? *std::get_if<int>(&v) == 1 : AsBool(AsControl(v));
    case TBindKind::Check:
    case TBindKind::RadioPair:
      return AsBool(AsControl(v));
    case TBindKind::Combo:
    case TBindKind::ExpRadio:
    case TBindKind::RadioGroup:
      return AsInt(AsControl(v));
    case TBindKind::Edit:
      break;
  }
  return AsControl(v);
}

void ShowBindings(const TTransferRecords& rec, TBindingControls& controls) {
  for (const TParamBinding& row : ParamBindings()) controls.Write(row, ControlValueOf(row, rec));
}

TStoreOutcome StoreBindings(const TTransferRecords& rec, TBindingControls& controls, const QString& sender) {
  TStoreOutcome out;
  // The pattern thresholds go to the pair of the mode they were typed in;
  // the exits to the pair of the mode their radios show.
  const bool shiftBefore = rec.Param.ShiftR;
  // The exit mode is stored ahead of the main pass because ShownKey reads KtRitu from the record
  // when the exit edits are stored. Left to table order, an edit that precedes its radio would go
  // to the pair of the old mode.
  for (const TParamBinding& row : ParamBindings())
    if (row.Rule == TBindRule::ExitMode) StoreRow(row, row.Key, rec, controls.Read(row));

  for (const TParamBinding& row : ParamBindings()) {
    // An empty sender matches no row, so a store without one leaves the sender-only fields as they
    // were and requests no reset.
    const bool isSender = !sender.isEmpty() && sender == row.Control;
    switch (row.Rule) {
      case TBindRule::ExitMode:
      case TBindRule::ShiftMode:
      case TBindRule::ShowOnly:
        continue;
      case TBindRule::SenderOnly:
      case TBindRule::SharedAve1D2:
        if (isSender) StoreRow(row, row.Key, rec, controls.Read(row));
        continue;
      case TBindRule::ExCdPlace:
        if (isSender) {
          StoreRow(row, row.Key, rec, controls.Read(row));
          out.ResetExCdPlacement = true;
        }
        continue;
      case TBindRule::ShiftPair:
        // The edits still hold numbers typed under the old mode when the mode radio has just
        // changed. With ShiftR true before the store they go to Key, even if the radio now says
        // false; the new flag is written after this loop.
        StoreRow(row, shiftBefore ? row.Key : row.AltKey, rec, controls.Read(row));
        continue;
      case TBindRule::ExitPair:
        StoreRow(row, ShownKey(row, rec.Param), rec, controls.Read(row));
        continue;
      case TBindRule::FunGap: {
        int gap = AsInt(controls.Read(row));
        // A gap typed on another chart style is refused with a beep and stored as 0.
        if (rec.Style != chtFun && gap != 0) {
          out.Beep = true;
          gap = 0;
        }
        rec.Param.FunGap = gap;
        continue;
      }
      case TBindRule::ShiftStyle:
        // The index is relative to the chart's style, so it has to be translated with the same
        // style that ControlValueOf used to show it.
        rec.Param.OldKn = uint8_t(ShiftIndexToStyle(rec.Style, AsInt(controls.Read(row))));
        continue;
      case TBindRule::IntPair:
        StoreRow(row, row.Key, rec, AsBool(controls.Read(row)) ? 0 : 1);
        continue;
      case TBindRule::PtCanTarget:
        StoreRow(row, row.Key, rec, controls.Read(row));
        if (isSender) out.ResetPtCanLast = true;
        continue;
      case TBindRule::None:
      case TBindRule::BoxSize:
        StoreRow(row, row.Key, rec, controls.Read(row));
        continue;
    }
  }

  // The shift mode comes last, once the thresholds are saved, so that the next ShowBindings
  // switches the edits to the other pair.
  for (const TParamBinding& row : ParamBindings())
    if (row.Rule == TBindRule::ShiftMode) StoreRow(row, row.Key, rec, controls.Read(row));
  return out;
}

// Picks the item to blink: one just switched on, or one whose depth edit differs from the record.
// param must still hold the depths from before the edits are stored, or no difference is found.
// The last match in the table wins, so a new chiFiboC together with a changed GannDpE gives
// chiGann.
TChtItem ChooseBlinkItem(bool hasChart, const TChtItems& before, const TChtItems& now, const TChartParam& param,
                         TBindingControls& controls) {
  if (!hasChart) return chiNone;
  struct TDepth {
    TChtItem Item;
    const char* Edit;
    int Field;
  };
  const TDepth depths[] = {
      {chiFiboC, "FiboDcE", param.FiboCSpare}, {chiFiboF, "FiboDfE", param.FiboDf}, {chiGann, "GannDpE", param.GannDp}};
  TChtItem blink = chiNone;
  for (const TDepth& d : depths) {
    if (now.Contains(d.Item) && !before.Contains(d.Item)) {
      blink = d.Item;
    } else if (const TParamBinding* row = Row(d.Edit); row && AsInt(controls.Read(*row)) != d.Field) {
      blink = d.Item;
    }
  }
  return blink;
}

TEditSetup RowEditSetup(const TParamBinding& row) {
  TEditSetup s;
  s.DataType = row.DataType;
  // Whole numbers show their zero and thousands; a typed number is read
  // without separators, with as many decimals as the display shows.
  s.DispMask = row.Mask.isEmpty() && row.DataType == dtInteger ? QStringLiteral(",0") : row.Mask;
  // A display mask of ",0.##" gives the edit mask "0.##".
  s.EditMask = QString(s.DispMask).remove(QLatin1Char(','));
  s.Min = row.Min;
  s.Max = row.Max;
  s.Step = row.Step;
  return s;
}

bool BoxSizeFixed(const TParamBinding& row, const TChartParam& param) {
  if (row.Key == QLatin1String("RenkoW")) return !param.RenkoR;
  if (row.Key == QLatin1String("KagiW")) return !param.KagiR;
  if (row.Key == QLatin1String("PandFW")) return !param.PandFR;
  return false;
}

// In fixed mode the bounds follow the price level: a rangeHigh of 25000 gives a maximum of 2500
// and a minimum of 2.5, or 1 for RenkoW. The step and the choice between whole numbers and money
// come from the price entry, while the masks stay those of the row.
TEditSetup BoxSizeSetup(const TParamBinding& row, bool fixedMode, bool hasChart, Currency rangeHigh,
                        const TPriceEntry& entry) {
  TEditSetup s = RowEditSetup(row);
  // A chart without prices has no range to take a tenth of.
  if (!fixedMode || !hasChart || rangeHigh <= Currency(0)) return s;
  s.DataType = entry.Decimals ? dtCurrency : dtInteger;
  s.Step = entry.Step;
  s.Max = rangeHigh / Currency(10);
  s.Min = row.Key == QLatin1String("RenkoW") ? Currency(1) : rangeHigh / Currency(10000);
  return s;
}

// As a ratio, an exit runs from 0 to 1000 in steps of 0.5; otherwise it runs from 0 to 100000 in
// steps of 10.
TEditSetup ExitEditSetup(bool ratio) {
  TEditSetup s;
  s.DataType = dtCurrency;
  s.Min = Currency(0);
  if (ratio) {
    s.DispMask = s.EditMask = QStringLiteral("0.0");
    s.Max = Currency(1000);
    s.Step = Currency(0.5);
  } else {
    s.DispMask = QStringLiteral(",0.##");
    s.EditMask = QStringLiteral("0.##");
    s.Max = Currency(100000);
    s.Step = Currency(10);
  }
  return s;
}

// The buy side runs from 0 up to the bound and the other side from minus the bound up to 0, so the
// sign is fixed by the side. With ratio set, the two ranges are 0 to 100 and -100 to 0.
TEditSetup ShiftEditSetup(bool ratio, bool buySide) {
  TEditSetup s;
  s.DataType = dtCurrency;
  s.DispMask = QStringLiteral("0.00");
  s.Step = Currency(0.1);
  const Currency bound = ratio ? Currency(100) : Currency(1000);
  s.Min = buySide ? Currency(0) : -bound;
  s.Max = buySide ? bound : Currency(0);
  return s;
}

// Both ends belong to the range. Types not listed in the switch, text among them, have no numeric
// bounds and pass.
bool InEditRange(const QVariant& value, TDatType dataType, Currency min, Currency max) {
  Currency v;
  switch (dataType) {
    case dtInteger:
      v = Currency(value.toInt());
      break;
    case dtIntCurr:
    case dtTime:
    case dtDateTime:
      v = Currency(value.toDouble());
      break;
    case dtCurrency:
      // A value already held as Currency is taken directly, without a detour through double.
      v = value.userType() == qMetaTypeId<Currency>() ? value.value<Currency>() : Currency(value.toDouble());
      break;
    case dtDate:
      v = Currency(value.toInt());
      break;
    default:
      return true;
  }
  return min <= v && v <= max;
}

QString PeriodUnitText(TChartStyle style) {
  switch (style) {
    case chtFun:
      return QStringLiteral("本");
    case chtDay:
      return QStringLiteral("日");
    case chtWeek:
      return QStringLiteral("週");
    case chtMon:
      return QStringLiteral("月");
    default:
      return QString();
  }
}

QString AvPeriodText(const TChartParam& param, TChartStyle style, int kind) {
  const QString unit = PeriodUnitText(style);
  switch (kind) {
    case 1:
      // The first period is padded to two places, so 5 days reads " 5日"; the other two are not
      // padded.
      return QStringLiteral("%1%2").arg(param.Ave1, 2).arg(unit);
    case 2:
      return QStringLiteral("%1%2").arg(param.Ave2).arg(unit);
    case 3:
      return QStringLiteral("%1%2").arg(param.Ave3).arg(unit);
    default:
      return QString();
  }
}

// The order of the six texts is fixed: the close against averages 1, 2 and 3, then 1 against 2, 1
// against 3 and 2 against 3. A choice kept as an index into this list depends on that order.
QStringList AvCrossItems(const TChartParam& param, TChartStyle style, const QString& direction) {
  const QString a[] = {AvPeriodText(param, style, 1), AvPeriodText(param, style, 2), AvPeriodText(param, style, 3)};
  auto overClose = [&](const QString& avg) {
    return QStringLiteral("「終値」 が 「%1平均」 を%2抜く").arg(avg, direction);
  };
  auto over = [&](const QString& first, const QString& second) {
    return QStringLiteral("「%1平均」 が 「%2平均」 を%3抜く").arg(first, second, direction);
  };
  return {overClose(a[0]), overClose(a[1]), overClose(a[2]), over(a[0], a[1]), over(a[0], a[2]), over(a[1], a[2])};
}

// The first brush and pen belong to the first rule and the second to the other; firstIsBuy only
// swaps the pairs, so buying stays red and selling blue.
TRuleColours RuleColours(bool firstIsBuy) {
  const QColor buyBrush(0xFF, 0xDD, 0xDD), buyPen(Qt::red);     // light red, red
  const QColor sellBrush(0xDD, 0xDD, 0xFF), sellPen(Qt::blue);  // light blue, blue
  if (firstIsBuy) return {buyBrush, buyPen, sellBrush, sellPen};
  return {sellBrush, sellPen, buyBrush, buyPen};
}

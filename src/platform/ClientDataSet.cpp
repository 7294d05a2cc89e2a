#include "platform/ClientDataSet.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/DataSetFile.h"
#include "platform/DataSetFilter.h"
#include "platform/Exception.h"
#include "platform/TextCodec.h"

namespace {


bool IsText(TFieldType t) { return t == TFieldType::ftString || t == TFieldType::ftMemo; }

QString CurrencyText(Currency c) {
  const int64_t raw = c.Raw();
  const bool neg = raw < 0;
  const uint64_t mag = neg ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  QString s = QString::number(mag / Currency::Scale);
  uint64_t frac = mag % Currency::Scale;
  if (frac) {
    QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
    while (f.endsWith(QLatin1Char('0'))) f.chop(1);
    s += QLatin1Char('.') + f;
  }
  return neg ? QLatin1Char('-') + s : s;
}

const QDate& SerialBase() {
  static const QDate base(1899, 12, 30);
  return base;
}

QString DateTimeText(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 3e6) return QString::number(v, 'g', 15);
  const double day = std::floor(v);
  const QDate d = SerialBase().addDays(static_cast<qint64>(day));
  const auto ms = static_cast<qint64>(std::llround((v - day) * 86400000.0));
  if (ms == 0) return d.toString(QStringLiteral("yyyy/MM/dd"));
  const QDateTime dt(d, QTime(0, 0).addMSecs(static_cast<int>(std::min<qint64>(ms, 86399999))));
  return dt.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

bool ParseDateTime(const QString& text, double* out) {
  const QString t = text.trimmed();
  for (const char* f : {"yyyy/MM/dd hh:mm:ss", "yyyy/MM/dd hh:mm", "yyyy/MM/dd", "yyyy/M/d"}) {
    const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
    if (dt.isValid()) {
      *out = static_cast<double>(SerialBase().daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
      return true;
    }
  }
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (ok) *out = v;
  return ok;
}

// The longest head of Text that fits Size Shift_JIS bytes.
QString FitSjis(const QString& text, int size) {
  if (text.size() * 2 <= size) return text;
  if (SjisLength(text) <= size) return text;
  qsizetype lo = 0, hi = text.size();
  while (lo < hi) {
    const qsizetype mid = (lo + hi + 1) / 2;
    if (SjisLength(text.left(mid)) <= size)
      lo = mid;
    else
      hi = mid - 1;
  }
  if (lo > 0 && text[lo - 1].isHighSurrogate()) --lo;
  return text.left(lo);
}

QString FoldName(const QString& name) { return name.toCaseFolded(); }

}  // namespace

// ---------------------------------------------------------------- TField

const QString& TField::FieldName() const { return DataSet_->Store_->Fields[Index_].Name; }
int TField::Size() const { return DataSet_->Store_->Fields[Index_].Size; }

void TField::ConvertError(const QString& text, const QString& typeName) const {
  throw EDatabaseError(QStringLiteral("フィールド「%1」の値「%2」は %3 に変換できません").arg(FieldName(), text, typeName));
}

int TField::ConvInteger() const {
  const uint8_t* r = Buf();
  if (!r || !TDataSetStore::HasValue(r, Index_)) return 0;
  switch (Type_) {
    case TFieldType::ftInteger:
      return Slot<int32_t>(r);
    case TFieldType::ftBoolean:
      return Slot<uint8_t>(r) ? 1 : 0;
    case TFieldType::ftCurrency: {
      const int64_t v = Currency::DivRoundEven(Slot<int64_t>(r), Currency::Scale);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        ConvertError(AsString(), QStringLiteral("Integer"));
      return static_cast<int>(v);
    }
    case TFieldType::ftFloat:
    case TFieldType::ftDateTime: {
      const double v = std::nearbyint(Slot<double>(r));
      if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()))
        ConvertError(AsString(), QStringLiteral("Integer"));
      return static_cast<int>(v);
    }
    default: {
      const QString t = AsString().trimmed();
      bool ok = false;
      const int v = t.toInt(&ok);
      if (!ok) ConvertError(t, QStringLiteral("Integer"));
      return v;
    }
  }
}

Currency TField::ConvCurrency() const {
  const uint8_t* r = Buf();
  if (!r || !TDataSetStore::HasValue(r, Index_)) return {};
  try {
    switch (Type_) {
      case TFieldType::ftCurrency:
        return Currency::FromRaw(Slot<int64_t>(r));
      case TFieldType::ftInteger:
        return Currency(Slot<int32_t>(r));
      case TFieldType::ftBoolean:
        return Currency(Slot<uint8_t>(r) ? 1 : 0);
      case TFieldType::ftFloat:
      case TFieldType::ftDateTime:
        return Currency(Slot<double>(r));
      default: {
        const QString t = AsString().trimmed();
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok) ConvertError(t, QStringLiteral("Currency"));
        return Currency(v);
      }
    }
  } catch (const std::overflow_error&) {
    ConvertError(AsString(), QStringLiteral("Currency"));
  }
}

double TField::ConvFloat() const {
  const uint8_t* r = Buf();
  if (!r || !TDataSetStore::HasValue(r, Index_)) return 0;
  switch (Type_) {
    case TFieldType::ftFloat:
    case TFieldType::ftDateTime:
      return Slot<double>(r);
    case TFieldType::ftInteger:
      return Slot<int32_t>(r);
    case TFieldType::ftCurrency:
      return Currency::FromRaw(Slot<int64_t>(r)).ToDouble();
    case TFieldType::ftBoolean:
      return Slot<uint8_t>(r) ? 1 : 0;
    default: {
      const QString t = AsString().trimmed();
      double v = 0;
      if (!ParseDateTime(t, &v)) ConvertError(t, QStringLiteral("Float"));
      return v;
    }
  }
}

bool TField::AsBoolean() const {
  const uint8_t* r = Buf();
  if (!r || !TDataSetStore::HasValue(r, Index_)) return false;
  switch (Type_) {
    case TFieldType::ftBoolean:
      return Slot<uint8_t>(r) != 0;
    case TFieldType::ftInteger:
      return Slot<int32_t>(r) != 0;
    case TFieldType::ftCurrency:
      return Slot<int64_t>(r) != 0;
    case TFieldType::ftFloat:
    case TFieldType::ftDateTime:
      return Slot<double>(r) != 0;
    default: {
      const QString t = AsString().trimmed();
      if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")) return true;
      if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) return false;
      ConvertError(t, QStringLiteral("Boolean"));
    }
  }
}

QString TField::AsString() const {
  if (IsText(Type_) && (DataSet_->State_ == TDataSetState::dsEdit || DataSet_->State_ == TDataSetState::dsInsert) &&
      DataSet_->FilterRow_ < 0)
    return DataSet_->EditText(Index_);
  const uint8_t* r = Buf();
  if (!r || !TDataSetStore::HasValue(r, Index_)) return {};
  switch (Type_) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
      return DataSet_->Store_->Text(r, Index_);
    case TFieldType::ftInteger:
      return QString::number(Slot<int32_t>(r));
    case TFieldType::ftCurrency:
      return CurrencyText(Currency::FromRaw(Slot<int64_t>(r)));
    case TFieldType::ftFloat:
      return QString::number(Slot<double>(r), 'g', 15);
    case TFieldType::ftDateTime:
      return DateTimeText(Slot<double>(r));
    case TFieldType::ftBoolean:
      return Slot<uint8_t>(r) ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftUnknown:
      break;
  }
  return {};
}

QVariant TField::Value() const {
  if (IsNull()) return {};
  switch (Type_) {
    case TFieldType::ftInteger:
      return AsInteger();
    case TFieldType::ftBoolean:
      return AsBoolean();
    case TFieldType::ftCurrency:
    case TFieldType::ftFloat:
    case TFieldType::ftDateTime:
      return AsFloat();
    default:
      return AsString();
  }
}

void TField::CheckWritable() const { DataSet_->CheckEditing(); }

template <class T>
void TField::PutSlot(T v) {
  uint8_t* r = DataSet_->EditRec_.data();
  std::memcpy(r + Offset_, &v, sizeof v);
  TDataSetStore::SetHasValue(r, Index_, true);
}

void TField::Clear() {
  CheckWritable();
  if (IsText(Type_)) {
    DataSet_->SetEditText(Index_, QString());
    return;
  }
  uint8_t* r = DataSet_->EditRec_.data();
  std::memset(r + Offset_, 0, static_cast<size_t>(FieldSlotWidth(Type_)));
  TDataSetStore::SetHasValue(r, Index_, false);
}

void TField::SetAsInteger(int v) {
  CheckWritable();
  switch (Type_) {
    case TFieldType::ftInteger:
      PutSlot<int32_t>(v);
      break;
    case TFieldType::ftCurrency:
      PutSlot<int64_t>(Currency(v).Raw());
      break;
    case TFieldType::ftFloat:
    case TFieldType::ftDateTime:
      PutSlot<double>(v);
      break;
    case TFieldType::ftBoolean:
      PutSlot<uint8_t>(v != 0);
      break;
    default:
      DataSet_->SetEditText(Index_, QString::number(v));
  }
}

void TField::SetAsCurrency(Currency v) {
  CheckWritable();
  switch (Type_) {
    case TFieldType::ftCurrency:
      PutSlot<int64_t>(v.Raw());
      break;
    case TFieldType::ftInteger: {
      const int64_t i = Currency::DivRoundEven(v.Raw(), Currency::Scale);
      if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        ConvertError(CurrencyText(v), QStringLiteral("Integer"));
      PutSlot<int32_t>(static_cast<int32_t>(i));
      break;
    }
    case TFieldType::ftFloat:
    case TFieldType::ftDateTime:
      PutSlot<double>(v.ToDouble());
      break;
    case TFieldType::ftBoolean:
      PutSlot<uint8_t>(v.Raw() != 0);
      break;
    default:
      DataSet_->SetEditText(Index_, CurrencyText(v));
  }
}

void TField::SetAsFloat(double v) {
  CheckWritable();
  switch (Type_) {
    case TFieldType::ftFloat:
    case TFieldType::ftDateTime:
      PutSlot<double>(v);
      break;
    case TFieldType::ftInteger: {
      const double i = std::nearbyint(v);
      if (!(i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()))
        ConvertError(QString::number(v, 'g', 15), QStringLiteral("Integer"));
      PutSlot<int32_t>(static_cast<int32_t>(i));
      break;
    }
    case TFieldType::ftCurrency:
      try {
        PutSlot<int64_t>(Currency(v).Raw());
      } catch (const std::overflow_error&) {
        ConvertError(QString::number(v, 'g', 15), QStringLiteral("Currency"));
      }
      break;
    case TFieldType::ftBoolean:
      PutSlot<uint8_t>(v != 0);
      break;
    default:
      DataSet_->SetEditText(Index_, QString::number(v, 'g', 15));
  }
}

void TField::SetAsDateTime(TDateTime v) {
  CheckWritable();
  if (Type_ == TFieldType::ftInteger) {
    // A day serial field keeps the whole day.
    const double d = std::trunc(v);
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
      ConvertError(QString::number(v, 'g', 15), QStringLiteral("Integer"));
    PutSlot<int32_t>(static_cast<int32_t>(d));
  } else if (IsText(Type_)) {
    DataSet_->SetEditText(Index_, DateTimeText(v));
  } else {
    SetAsFloat(v);
  }
}

void TField::SetAsBoolean(bool v) {
  CheckWritable();
  if (IsText(Type_))
    DataSet_->SetEditText(Index_, v ? QStringLiteral("True") : QStringLiteral("False"));
  else if (Type_ == TFieldType::ftBoolean)
    PutSlot<uint8_t>(v);
  else
    SetAsInteger(v ? 1 : 0);
}

void TField::SetAsString(const QString& v) {
  CheckWritable();
  if (IsText(Type_)) {
    DataSet_->SetEditText(Index_, v);
    return;
  }
  const QString t = v.trimmed();
  if (t.isEmpty()) {
    Clear();
    return;
  }
  bool ok = false;
  switch (Type_) {
    case TFieldType::ftInteger: {
      const int i = t.toInt(&ok);
      if (!ok) ConvertError(t, QStringLiteral("Integer"));
      PutSlot<int32_t>(i);
      break;
    }
    case TFieldType::ftCurrency:
    case TFieldType::ftFloat: {
      const double d = t.toDouble(&ok);
      if (!ok) ConvertError(t, FieldTypeName(Type_));
      SetAsFloat(d);
      break;
    }
    case TFieldType::ftDateTime: {
      double d = 0;
      if (!ParseDateTime(t, &d)) ConvertError(t, QStringLiteral("DateTime"));
      PutSlot<double>(d);
      break;
    }
    case TFieldType::ftBoolean:
      if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
        PutSlot<uint8_t>(1);
      else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
        PutSlot<uint8_t>(0);
      else
        ConvertError(t, QStringLiteral("Boolean"));
      break;
    default:
      break;
  }
}

void TField::SetValue(const QVariant& v) {
  if (!v.isValid() || v.isNull()) {
    Clear();
    return;
  }
  switch (v.typeId()) {
    case QMetaType::Bool:
      SetAsBoolean(v.toBool());
      break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
      SetAsInteger(v.toInt());
      break;
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      if (Type_ == TFieldType::ftCurrency)
        SetAsCurrency(Currency(v.toLongLong()));
      else
        SetAsFloat(v.toDouble());
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      SetAsFloat(v.toDouble());
      break;
    case QMetaType::QDate:
      SetAsDateTime(static_cast<double>(SerialBase().daysTo(v.toDate())));
      break;
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      SetAsDateTime(static_cast<double>(SerialBase().daysTo(dt.date())) +
                    dt.time().msecsSinceStartOfDay() / 86400000.0);
      break;
    }
    default:
      SetAsString(v.toString());
  }
}

void TField::Assign(const TField& source) {
  if (source.IsNull()) {
    Clear();
    return;
  }
  switch (source.DataType()) {
    case TFieldType::ftInteger:
      SetAsInteger(source.AsInteger());
      break;
    case TFieldType::ftCurrency:
      SetAsCurrency(source.AsCurrency());
      break;
    case TFieldType::ftFloat:
      SetAsFloat(source.AsFloat());
      break;
    case TFieldType::ftDateTime:
      SetAsDateTime(source.AsDateTime());
      break;
    case TFieldType::ftBoolean:
      SetAsBoolean(source.AsBoolean());
      break;
    default:
      SetAsString(source.AsString());
  }
}

// ---------------------------------------------------------------- TClientDataSet

TClientDataSet::TClientDataSet(QObject* owner, const QString& name) : QObject(owner) { setObjectName(name); }

TClientDataSet::~TClientDataSet() { ReleaseStore(); }

void TClientDataSet::CheckActive() const {
  if (!Active()) throw EDatabaseError(QStringLiteral("データセット「%1」が開いていません").arg(objectName()));
}

void TClientDataSet::CheckEditing() const {
  if (State_ != TDataSetState::dsEdit && State_ != TDataSetState::dsInsert)
    throw EDatabaseError(QStringLiteral("データセット「%1」は編集中ではありません").arg(objectName()));
}

void TClientDataSet::BindStore(std::shared_ptr<TDataSetStore> store) {
  Store_ = std::move(store);
  Store_->Cursors.push_back(this);
  State_ = TDataSetState::dsBrowse;
  Invalidate();
  BuildFields();
  try {
    ResolveIndexAndFilter();
  } catch (...) {
    ReleaseStore();
    throw;
  }
  RebuildView(false);
  Bof_ = true;
}

void TClientDataSet::ReleaseStore() {
  if (Store_) {
    auto& c = Store_->Cursors;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  Store_.reset();
  Fields_.clear();
  FieldIndex_.clear();
  View_.clear();
  EditRec_.clear();
  EditTexts_.clear();
  State_ = TDataSetState::dsInactive;
  Invalidate();
  Pos_ = -1;
  CurRow_ = -1;
  Bof_ = Eof_ = true;
  FilterExpr_.reset();
}

void TClientDataSet::BuildFields() {
  Fields_.clear();
  FieldIndex_.clear();
  for (int i = 0; i < Store_->FieldCount(); ++i) {
    Fields_.emplace_back(new TField(this, i, Store_->Fields[i].DataType, Store_->Offsets[static_cast<size_t>(i)]));
    FieldIndex_.emplace_back(FoldName(Store_->Fields[i].Name), i);
  }
  std::sort(FieldIndex_.begin(), FieldIndex_.end());
}

void TClientDataSet::ResolveIndexAndFilter() {
  IndexFields_.clear();
  for (const QString& part : IndexFieldNames_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const TField* f = FindField(part.trimmed());
    if (!f)
      throw EDatabaseError(QStringLiteral("データセット「%1」にインデックスのフィールド「%2」がありません")
                          .arg(objectName(), part.trimmed()));
    IndexFields_.push_back(f->Index());
  }
  FilterExpr_.reset();
  if (!FilterText_.trimmed().isEmpty()) FilterExpr_ = std::make_unique<TDataSetFilter>(FilterText_, Store_->Fields);
}

const TFieldDefs& TClientDataSet::DataLayout() const {
  static const TFieldDefs none;
  return Store_ ? Store_->Fields : none;
}

TField* TClientDataSet::FindField(const QString& name) const {
  const QString key = FoldName(name);
  auto it = std::lower_bound(FieldIndex_.begin(), FieldIndex_.end(), key,
                             [](const std::pair<QString, int>& e, const QString& k) { return e.first < k; });
  if (it == FieldIndex_.end() || it->first != key) return nullptr;
  return Fields_[static_cast<size_t>(it->second)].get();
}

TField* TClientDataSet::FieldByName(const QString& name) const {
  TField* f = FindField(name);
  if (!f) throw EDatabaseError(QStringLiteral("データセット「%1」にフィールド「%2」がありません").arg(objectName(), name));
  return f;
}

// ---- opening and closing

void TClientDataSet::Open() {
  if (Active()) return;
  if (FileName_.isEmpty())
    throw EDatabaseError(QStringLiteral("データセット「%1」にファイル名がありません").arg(objectName()));
  auto store = std::make_shared<TDataSetStore>();
  LoadDataSetFile(FileName_, *store);
  IsClone_ = false;
  BindStore(std::move(store));
}

void TClientDataSet::LoadFromFile(const QString& fileName) {
  auto store = std::make_shared<TDataSetStore>();
  LoadDataSetFile(fileName, *store);
  ReleaseStore();
  IsClone_ = false;
  BindStore(std::move(store));
  NotifyObservers();
}

void TClientDataSet::CreateDataSet() {
  if (FieldDefs_.IsEmpty())
    throw EDatabaseError(QStringLiteral("データセット「%1」にフィールド定義がありません").arg(objectName()));
  // A name taken by an earlier field (case ignored). Names of plain ASCII,
  // which is every layout the program makes (the stock master has hundreds
  // of fields), are looked up by their lower-case form; a set with any other
  // character is searched field by field, as IndexOf compares.
  const int count = FieldDefs_.Count();
  bool ascii = true;
  for (int i = 0; i < count && ascii; ++i)
    for (const QChar ch : FieldDefs_[i].Name)
      if (ch.unicode() >= 0x80) {
        ascii = false;
        break;
      }
  QSet<QString> seen;
  if (ascii) seen.reserve(count);
  const auto takenBefore = [&](int i) {
    const QString& name = FieldDefs_[i].Name;
    if (!ascii) return FieldDefs_.IndexOf(name) != i;
    QString key = name.toLower();
    if (seen.contains(key)) return true;
    seen.insert(std::move(key));
    return false;
  };
  for (int i = 0; i < count; ++i) {
    const TFieldDef& d = FieldDefs_[i];
    const bool badSize = d.DataType == TFieldType::ftString ? (d.Size <= 0 || d.Size > DataSetMaxStringSize) : false;
    if (d.Name.trimmed().isEmpty() || d.DataType == TFieldType::ftUnknown || badSize || takenBefore(i))
      throw EDatabaseError(
          QStringLiteral("データセット「%1」のフィールド定義「%2」が正しくありません").arg(objectName(), d.Name));
    if (d.DataType != TFieldType::ftString) FieldDefs_[i].Size = 0;
  }
  ReleaseStore();
  IsClone_ = false;
  auto store = std::make_shared<TDataSetStore>();
  store->SetLayout(FieldDefs_);
  BindStore(std::move(store));
  NotifyObservers();
}

void TClientDataSet::Close() {
  if (!Active()) return;
  if (State_ != TDataSetState::dsBrowse) Post();
  if (!FileName_.isEmpty() && !IsClone_) SaveDataSetFile(FileName_, *Store_, SaveOrder());
  ReleaseStore();
  NotifyObservers();
}

void TClientDataSet::SaveToFile(const QString& fileName) {
  CheckActive();
  CheckBrowseMode();
  SaveDataSetFile(fileName, *Store_, SaveOrder());
}

std::vector<int32_t> TClientDataSet::SaveOrder() const { return Store_->Physical; }

void TClientDataSet::EmptyDataSet() {
  CheckActive();
  if (State_ != TDataSetState::dsBrowse) Cancel();
  Store_->Clear();
  RebuildView(false);
  Store_->NotifyCursors(nullptr);
}

void TClientDataSet::CloneCursor(TClientDataSet& source, bool reset) {
  source.CheckActive();
  if (&source == this) return;
  const int32_t row = source.CurRow_;
  auto store = source.Store_;
  const TDataSetState sourceState = source.State_;
  ReleaseStore();
  IsClone_ = true;
  FieldDefs_ = source.FieldDefs_;
  if (reset) {
    IndexFieldNames_.clear();
    FilterText_.clear();
    Filtered_ = false;
    OnFilterRecord = nullptr;
  } else {
    IndexFieldNames_ = source.IndexFieldNames_;
    FilterText_ = source.FilterText_;
    Filtered_ = source.Filtered_;
    OnFilterRecord = source.OnFilterRecord;
  }
  BindStore(std::move(store));
  if (sourceState != TDataSetState::dsInactive && row >= 0) {
    auto it = std::find(View_.begin(), View_.end(), row);
    if (it != View_.end()) SetPos(static_cast<int>(it - View_.begin()));
  }
}

std::vector<TClientDataSet*> OwnedDataSets(QObject* owner) {
  std::vector<TClientDataSet*> out;
  if (!owner) return out;
  for (QObject* child : owner->children())
    if (auto* ds = qobject_cast<TClientDataSet*>(child)) out.push_back(ds);
  return out;
}

// ---- the view: rows in the current order and filter

int TClientDataSet::CompareRows(int32_t a, int32_t b) const {
  const uint8_t* ra = Store_->Rec(a);
  const uint8_t* rb = Store_->Rec(b);
  for (int f : IndexFields_) {
    const bool ha = TDataSetStore::HasValue(ra, f), hb = TDataSetStore::HasValue(rb, f);
    if (ha != hb) return ha ? 1 : -1;  // null first
    if (!ha) continue;
    const uint32_t off = Store_->Offsets[static_cast<size_t>(f)];
    int c = 0;
    switch (Store_->Fields[f].DataType) {
      case TFieldType::ftInteger: {
        int32_t x, y;
        std::memcpy(&x, ra + off, 4);
        std::memcpy(&y, rb + off, 4);
        c = (x > y) - (x < y);
        break;
      }
      case TFieldType::ftCurrency: {
        int64_t x, y;
        std::memcpy(&x, ra + off, 8);
        std::memcpy(&y, rb + off, 8);
        c = (x > y) - (x < y);
        break;
      }
      case TFieldType::ftFloat:
      case TFieldType::ftDateTime: {
        double x, y;
        std::memcpy(&x, ra + off, 8);
        std::memcpy(&y, rb + off, 8);
        c = (x > y) - (x < y);
        break;
      }
      case TFieldType::ftBoolean:
        c = (ra[off] != 0) - (rb[off] != 0);
        break;
      default: {
        // UTF-8 bytes order as the code points do.
        uint32_t la, lb;
        const char* sa = Store_->TextBytes(ra, f, &la);
        const char* sb = Store_->TextBytes(rb, f, &lb);
        const int m = std::memcmp(sa, sb, std::min(la, lb));
        c = m ? (m < 0 ? -1 : 1) : (la > lb) - (la < lb);
      }
    }
    if (c) return c;
  }
  return 0;
}

bool TClientDataSet::RowLess(int32_t a, int32_t b) const { return CompareRows(a, b) < 0; }

namespace {

// Whether Rows are in the order of the numeric field F as CompareRows sees
// it (nulls first, no row less than the one before), with the slot type
// fixed once: a price file opened in date order is checked row by row.
template <class T>
bool RowsInOrderBy(const TDataSetStore& store, const std::vector<int32_t>& rows, int f) {
  const uint32_t off = store.Offsets[static_cast<size_t>(f)];
  bool prevHas = false;
  T prev{};
  for (size_t i = 0; i < rows.size(); ++i) {
    const uint8_t* r = store.Rec(rows[i]);
    const bool has = TDataSetStore::HasValue(r, f);
    T v{};
    if (has) std::memcpy(&v, r + off, sizeof v);
    if (i > 0 && prevHas && (!has || v < prev)) return false;
    prevHas = has;
    prev = v;
  }
  return true;
}

}  // namespace

bool TClientDataSet::ViewInOrder() const {
  if (IndexFields_.size() == 1) {
    const int f = IndexFields_.front();
    switch (Store_->Fields[f].DataType) {
      case TFieldType::ftInteger:
        return RowsInOrderBy<int32_t>(*Store_, View_, f);
      case TFieldType::ftCurrency:
        return RowsInOrderBy<int64_t>(*Store_, View_, f);
      case TFieldType::ftFloat:
      case TFieldType::ftDateTime:
        return RowsInOrderBy<double>(*Store_, View_, f);
      default:
        break;
    }
  }
  return std::is_sorted(View_.begin(), View_.end(), [this](int32_t a, int32_t b) { return RowLess(a, b); });
}

bool TClientDataSet::RowPasses(int32_t row) {
  if (!Filtered_) return true;
  if (FilterExpr_ && !FilterExpr_->Matches(*Store_, Store_->Rec(row))) return false;
  if (!OnFilterRecord) return true;
  struct TRestore {
    int32_t& Slot;
    const TClientDataSet& Ds;
    ~TRestore() {
      Slot = -1;
      Ds.Invalidate();
    }
  } restore{FilterRow_, *this};
  FilterRow_ = row;
  Invalidate();
  return OnFilterRecord(*this);
}

void TClientDataSet::RebuildView(bool keepRow) {
  const int32_t keep = keepRow ? CurRow_ : -1;
  const int oldPos = Pos_;
  View_.clear();
  View_.reserve(Store_->Physical.size());
  for (int32_t row : Store_->Physical)
    if (RowPasses(row)) View_.push_back(row);
  if (!IndexFields_.empty()) {
    auto less = [this](int32_t a, int32_t b) { return RowLess(a, b); };
    if (!ViewInOrder()) std::stable_sort(View_.begin(), View_.end(), less);
  }
  ViewVersion_ = Store_->Version;
  ViewGeneration_ = Store_->Generation;
  if (View_.empty()) {
    SetPos(-1);
    return;
  }
  if (keep >= 0) {
    auto it = std::find(View_.begin(), View_.end(), keep);
    if (it != View_.end()) {
      SetPos(static_cast<int>(it - View_.begin()));
      return;
    }
    SetPos(std::clamp(oldPos, 0, static_cast<int>(View_.size()) - 1));
    return;
  }
  SetPos(0);
}

void TClientDataSet::Sync() {
  if (!Store_ || ViewVersion_ == Store_->Version) return;
  RebuildView(ViewGeneration_ == Store_->Generation);
}

const uint8_t* TClientDataSet::ActiveBufferSlow() const {
  if (FilterRow_ >= 0) return Store_->Rec(FilterRow_);
  if (State_ == TDataSetState::dsEdit || State_ == TDataSetState::dsInsert) return EditRec_.data();
  if (ViewVersion_ != Store_->Version) const_cast<TClientDataSet*>(this)->Sync();
  Active_ = CurRow_ >= 0 ? Store_->Rec(CurRow_) : nullptr;
  ActiveVersion_ = Store_->Version;
  return Active_;
}

void TClientDataSet::SetPos(int pos) {
  Invalidate();
  Pos_ = pos;
  CurRow_ = pos >= 0 ? View_[static_cast<size_t>(pos)] : -1;
  Bof_ = Eof_ = pos < 0;
}

void TClientDataSet::CheckBrowseMode() {
  if (State_ == TDataSetState::dsEdit || State_ == TDataSetState::dsInsert) Post();
}

// ---- navigation

void TClientDataSet::First() {
  CheckActive();
  CheckBrowseMode();
  Sync();
  SetPos(View_.empty() ? -1 : 0);
  Bof_ = true;
}

void TClientDataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  Sync();
  SetPos(static_cast<int>(View_.size()) - 1);
  Eof_ = true;
}

void TClientDataSet::Next() {
  CheckActive();
  CheckBrowseMode();
  Sync();
  if (View_.empty()) return SetPos(-1);
  if (Pos_ + 1 < static_cast<int>(View_.size())) {
    SetPos(Pos_ + 1);
  } else {
    Bof_ = false;
    Eof_ = true;
  }
}

void TClientDataSet::Prior() {
  CheckActive();
  CheckBrowseMode();
  Sync();
  if (View_.empty()) return SetPos(-1);
  if (Pos_ > 0) {
    SetPos(Pos_ - 1);
  } else {
    Eof_ = false;
    Bof_ = true;
  }
}

void TClientDataSet::MoveBy(int distance) {
  CheckActive();
  CheckBrowseMode();
  Sync();
  if (View_.empty()) return SetPos(-1);
  const long target = static_cast<long>(Pos_) + distance;
  const int last = static_cast<int>(View_.size()) - 1;
  SetPos(static_cast<int>(std::clamp<long>(target, 0, last)));
  if (target > last) Eof_ = true;
  if (target < 0) Bof_ = true;
}

int TClientDataSet::RecordCount() const {
  if (!Active()) return 0;
  const_cast<TClientDataSet*>(this)->Sync();
  return static_cast<int>(View_.size());
}

TClientDataSet::TRecordView TClientDataSet::RecordView() {
  CheckActive();
  CheckBrowseMode();
  Sync();
  return TRecordView(Store_.get(), &View_);
}

QString TField::TextIn(const uint8_t* rec) const { return DataSet_->Store_->Text(rec, Index_); }

int TClientDataSet::RecNo() const {
  if (!Active()) return 0;
  const_cast<TClientDataSet*>(this)->Sync();
  return Pos_ + 1;
}

void TClientDataSet::SetRecNo(int recNo) {
  CheckActive();
  CheckBrowseMode();
  Sync();
  if (View_.empty()) return SetPos(-1);
  SetPos(std::clamp(recNo, 1, static_cast<int>(View_.size())) - 1);
}

// ---- editing

QString TClientDataSet::EditText(int field) const {
  const auto& pending = EditTexts_[static_cast<size_t>(field)];
  if (pending) return *pending;
  return Store_->Text(EditRec_.data(), field);
}

void TClientDataSet::SetEditText(int field, const QString& text) {
  const TFieldDef& d = Store_->Fields[field];
  auto& pending = EditTexts_[static_cast<size_t>(field)];
  const QString value = d.DataType == TFieldType::ftString ? FitSjis(text, d.Size) : text;
  if (pending)
    *pending = value;
  else
    pending = std::make_unique<QString>(value);
}

void TClientDataSet::Append() {
  CheckActive();
  CheckBrowseMode();
  EditRec_.assign(Store_->RecordSize, 0);
  EditTexts_.clear();
  EditTexts_.resize(static_cast<size_t>(Store_->FieldCount()));
  EditRow_ = -1;
  InsertPhysical_ = -1;
  State_ = TDataSetState::dsInsert;
  Invalidate();
}

void TClientDataSet::Insert() {
  CheckActive();
  CheckBrowseMode();
  Sync();
  int physical = -1;
  if (CurRow_ >= 0) {
    auto& p = Store_->Physical;
    auto it = std::find(p.begin(), p.end(), CurRow_);
    if (it != p.end()) physical = static_cast<int>(it - p.begin());
  }
  Append();
  InsertPhysical_ = physical;
}

void TClientDataSet::Edit() {
  CheckActive();
  if (State_ != TDataSetState::dsBrowse) return;
  Sync();
  if (CurRow_ < 0) return Append();
  const uint8_t* rec = Store_->Rec(CurRow_);
  EditRec_.assign(rec, rec + Store_->RecordSize);
  EditTexts_.clear();
  EditTexts_.resize(static_cast<size_t>(Store_->FieldCount()));
  EditRow_ = CurRow_;
  State_ = TDataSetState::dsEdit;
  Invalidate();
}

void TClientDataSet::Cancel() {
  if (State_ != TDataSetState::dsEdit && State_ != TDataSetState::dsInsert) return;
  State_ = TDataSetState::dsBrowse;
  Invalidate();
  EditTexts_.clear();
  EditRec_.clear();
}

void TClientDataSet::Post() {
  if (State_ != TDataSetState::dsEdit && State_ != TDataSetState::dsInsert) return;
  TDataSetStore& st = *Store_;
  const bool inserting = State_ == TDataSetState::dsInsert;
  Sync();
  const bool keyChanged = [&] {
    if (inserting) return true;
    for (int f : IndexFields_) {
      if (EditTexts_[static_cast<size_t>(f)]) return true;
      const uint32_t off = st.Offsets[static_cast<size_t>(f)];
      const int w = FieldSlotWidth(st.Fields[f].DataType);
      if (TDataSetStore::HasValue(EditRec_.data(), f) != TDataSetStore::HasValue(st.Rec(EditRow_), f) ||
          std::memcmp(EditRec_.data() + off, st.Rec(EditRow_) + off, static_cast<size_t>(w)) != 0)
        return true;
    }
    return false;
  }();
  for (int f = 0; f < st.FieldCount(); ++f)
    if (auto& pending = EditTexts_[static_cast<size_t>(f)]) st.SetText(EditRec_.data(), f, pending->toUtf8());
  const int32_t row = inserting ? st.NewRow() : EditRow_;
  std::memcpy(st.Rec(row), EditRec_.data(), st.RecordSize);
  const bool viewWasCurrent = ViewVersion_ == st.Version;
  if (inserting) {
    if (InsertPhysical_ >= 0 && InsertPhysical_ < static_cast<int>(st.Physical.size()))
      st.Physical.insert(st.Physical.begin() + InsertPhysical_, row);
    else
      st.Physical.push_back(row);
  }
  st.Touch();
  State_ = TDataSetState::dsBrowse;
  Invalidate();
  EditTexts_.clear();
  EditRec_.clear();

  // Keep the own view without a full rebuild for the common cases: an
  // appended row goes to its place in the order, an edit that leaves the
  // keys alone stays where it is.
  const bool passes = RowPasses(row);
  if (viewWasCurrent && !keyChanged && passes) {
    ViewVersion_ = st.Version;
    SetPos(Pos_);
  } else if (viewWasCurrent && inserting && InsertPhysical_ < 0 && passes) {
    auto it = IndexFields_.empty() ? View_.end()
                                   : std::upper_bound(View_.begin(), View_.end(), row,
                                                      [this](int32_t a, int32_t b) { return RowLess(a, b); });
    it = View_.insert(it, row);
    ViewVersion_ = st.Version;
    SetPos(static_cast<int>(it - View_.begin()));
  } else {
    CurRow_ = row;
    RebuildView(true);
  }
  if (st.HeapGarbage > (4u << 20) && st.HeapGarbage * 2 > st.Heap.size() &&
      std::none_of(st.Cursors.begin(), st.Cursors.end(),
                   [](const TClientDataSet* c) { return c->State_ != TDataSetState::dsBrowse; }))
    st.CompactHeap();
  st.NotifyCursors(nullptr);
  if (AfterPost) AfterPost(*this);
}

void TClientDataSet::Delete() {
  CheckActive();
  if (State_ == TDataSetState::dsInsert) return Cancel();
  Cancel();
  Sync();
  if (CurRow_ < 0) throw EDatabaseError(QStringLiteral("データセット「%1」に削除する行がありません").arg(objectName()));
  TDataSetStore& st = *Store_;
  auto& p = st.Physical;
  p.erase(std::remove(p.begin(), p.end(), CurRow_), p.end());
  const int pos = Pos_;
  View_.erase(View_.begin() + pos);
  st.Touch();
  ViewVersion_ = st.Version;
  SetPos(View_.empty() ? -1 : std::min(pos, static_cast<int>(View_.size()) - 1));
  st.NotifyCursors(nullptr);
  if (AfterDelete) AfterDelete(*this);
}

// ---- order, search, filter

void TClientDataSet::SetIndexFieldNames(const QString& names) {
  const QString old = IndexFieldNames_;
  IndexFieldNames_ = names;
  if (!Active()) return;
  CheckBrowseMode();
  try {
    ResolveIndexAndFilter();
  } catch (...) {
    IndexFieldNames_ = old;
    ResolveIndexAndFilter();
    throw;
  }
  Sync();
  RebuildView(true);
  NotifyObservers();
}

void TClientDataSet::SetFilter(const QString& expression) {
  if (Active()) {
    CheckBrowseMode();
    if (!expression.trimmed().isEmpty()) TDataSetFilter probe(expression, Store_->Fields);
  }
  FilterText_ = expression;
  if (!Active()) return;
  ResolveIndexAndFilter();
  if (Filtered_) {
    RebuildView(false);
    NotifyObservers();
  }
}

void TClientDataSet::SetFiltered(bool on) {
  Filtered_ = on;
  if (!Active()) return;
  CheckBrowseMode();
  RebuildView(false);
  NotifyObservers();
}

bool TClientDataSet::Locate(const QString& keyFields, const QVariant& values, TLocateOptions options) {
  CheckActive();
  CheckBrowseMode();
  Sync();
  const QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  QVariantList keys;
  if (names.size() > 1 || values.typeId() == QMetaType::QVariantList)
    keys = values.toList();
  else
    keys << values;
  if (names.isEmpty() || names.size() != keys.size())
    throw EDatabaseError(QStringLiteral("Locate のキー「%1」と値の数が合いません").arg(keyFields));

  struct TKey {
    int Field;
    TFieldType Type;
    bool Null;
    QString Text;
    QByteArray Utf8;  // lower-cased when ASCII and the case is ignored
    bool AsciiFold = false;
    int64_t I = 0;
    double D = 0;
  };
  const bool ci = options & loCaseInsensitive;
  const bool partial = options & loPartialKey;
  std::vector<TKey> ks;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const TField* f = FieldByName(names[i].trimmed());
    TKey k{f->Index(), f->DataType(), !keys[i].isValid() || keys[i].isNull(), {}, {}};
    if (!k.Null) {
      bool ok = true;
      switch (k.Type) {
        case TFieldType::ftString:
        case TFieldType::ftMemo: {
          k.Text = keys[i].toString();
          bool ascii = true;
          for (QChar c : k.Text) ascii = ascii && c.unicode() < 0x80;
          k.AsciiFold = ci && ascii;
          k.Utf8 = k.AsciiFold ? k.Text.toLower().toUtf8() : k.Text.toUtf8();
          // An empty text matches the empty (null) field.
          if (k.Text.isEmpty() && !partial) k.Null = true;
          break;
        }
        case TFieldType::ftInteger:
          k.I = keys[i].toLongLong(&ok);
          break;
        case TFieldType::ftBoolean:
          k.I = keys[i].toBool() ? 1 : 0;
          break;
        case TFieldType::ftCurrency:
          try {
            k.I = (keys[i].typeId() == QMetaType::Int || keys[i].typeId() == QMetaType::LongLong)
                      ? Currency(keys[i].toLongLong()).Raw()
                      : Currency(keys[i].toDouble(&ok)).Raw();
          } catch (const std::overflow_error&) {
            ok = false;
          }
          break;
        default:
          k.D = keys[i].toDouble(&ok);
      }
      if (!ok) return false;
    }
    ks.push_back(std::move(k));
  }

  auto matches = [&](const uint8_t* rec) {
    for (const TKey& k : ks) {
      const bool has = TDataSetStore::HasValue(rec, k.Field);
      if (k.Null) {
        if (has) return false;
        continue;
      }
      if (k.Type == TFieldType::ftString || k.Type == TFieldType::ftMemo) {
        uint32_t len = 0;
        const char* s = Store_->TextBytes(rec, k.Field, &len);
        const auto klen = static_cast<uint32_t>(k.Utf8.size());
        if (ci && !k.AsciiFold) {
          const QString t = QString::fromUtf8(s, static_cast<qsizetype>(len));
          if (partial ? !t.startsWith(k.Text, Qt::CaseInsensitive) : t.compare(k.Text, Qt::CaseInsensitive) != 0)
            return false;
          continue;
        }
        if (partial ? len < klen : len != klen) return false;
        if (k.AsciiFold) {
          // Only ASCII letters fold; the bytes of other characters never
          // equal those of an ASCII key.
          for (uint32_t j = 0; j < klen; ++j) {
            char c = s[j];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != k.Utf8[j]) return false;
          }
        } else if (std::memcmp(s, k.Utf8.constData(), klen) != 0) {
          return false;
        }
        continue;
      }
      if (!has) return false;
      const uint8_t* slot = rec + Store_->Offsets[static_cast<size_t>(k.Field)];
      switch (k.Type) {
        case TFieldType::ftInteger: {
          int32_t v;
          std::memcpy(&v, slot, 4);
          if (v != k.I) return false;
          break;
        }
        case TFieldType::ftCurrency: {
          int64_t v;
          std::memcpy(&v, slot, 8);
          if (v != k.I) return false;
          break;
        }
        case TFieldType::ftBoolean:
          if ((*slot != 0) != (k.I != 0)) return false;
          break;
        default: {
          double v;
          std::memcpy(&v, slot, 8);
          if (v != k.D) return false;
        }
      }
    }
    return true;
  };
  for (size_t i = 0; i < View_.size(); ++i) {
    if (matches(Store_->Rec(View_[i]))) {
      SetPos(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

// ---- positional reads and observers

QVariant TClientDataSet::ReadValue(const uint8_t* rec, int field) const {
  if (!TDataSetStore::HasValue(rec, field)) return {};
  const uint8_t* slot = rec + Store_->Offsets[static_cast<size_t>(field)];
  switch (Store_->Fields[field].DataType) {
    case TFieldType::ftInteger: {
      int32_t v;
      std::memcpy(&v, slot, 4);
      return v;
    }
    case TFieldType::ftCurrency: {
      int64_t v;
      std::memcpy(&v, slot, 8);
      return Currency::FromRaw(v).ToDouble();
    }
    case TFieldType::ftFloat:
    case TFieldType::ftDateTime: {
      double v;
      std::memcpy(&v, slot, 8);
      return v;
    }
    case TFieldType::ftBoolean:
      return *slot != 0;
    default:
      return Store_->Text(rec, field);
  }
}

QVariant TClientDataSet::ValueAt(int recIndex, int field) const {
  if (!Active() || field < 0 || field >= FieldCount()) return {};
  const_cast<TClientDataSet*>(this)->Sync();
  if (recIndex < 0 || recIndex >= static_cast<int>(View_.size())) return {};
  return ReadValue(Store_->Rec(View_[static_cast<size_t>(recIndex)]), field);
}

QString TClientDataSet::TextAt(int recIndex, int field) const {
  if (!Active() || field < 0 || field >= FieldCount()) return {};
  const_cast<TClientDataSet*>(this)->Sync();
  if (recIndex < 0 || recIndex >= static_cast<int>(View_.size())) return {};
  const uint8_t* rec = Store_->Rec(View_[static_cast<size_t>(recIndex)]);
  if (!TDataSetStore::HasValue(rec, field)) return {};
  const uint8_t* slot = rec + Store_->Offsets[static_cast<size_t>(field)];
  switch (Store_->Fields[field].DataType) {
    case TFieldType::ftCurrency: {
      int64_t v;
      std::memcpy(&v, slot, 8);
      return CurrencyText(Currency::FromRaw(v));
    }
    case TFieldType::ftDateTime: {
      double v;
      std::memcpy(&v, slot, 8);
      return DateTimeText(v);
    }
    case TFieldType::ftFloat:
      return QString::number(ReadValue(rec, field).toDouble(), 'g', 15);
    case TFieldType::ftBoolean:
      return *slot ? QStringLiteral("True") : QStringLiteral("False");
    default:
      return ReadValue(rec, field).toString();
  }
}

int TClientDataSet::AddObserver(std::function<void()> fn) {
  Observers_.emplace_back(NextObserverId_, std::move(fn));
  return NextObserverId_++;
}

void TClientDataSet::RemoveObserver(int id) {
  Observers_.erase(std::remove_if(Observers_.begin(), Observers_.end(), [id](const auto& o) { return o.first == id; }),
                   Observers_.end());
}

void TClientDataSet::NotifyObservers() {
  const auto observers = Observers_;
  for (const auto& o : observers) o.second();
}

QString FieldText(const TClientDataSet& cds, const QString& name) {
  const TField* f = cds.FindField(name);
  return f ? f->AsString() : QString();
}

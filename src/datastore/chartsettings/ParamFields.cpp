/*
 * Moves field values between a record, a common variant form and the text of the settings files,
 * without knowing the record's type. A descriptor gives a byte offset and a type, and each
 * operation switches on that type. Writing goes from GetAt to ValueToText, reading from
 * ValueFromText to SetAt. TParamEquality sorts a field table once into memory blocks, item bit
 * masks and remaining fields, so that repeated comparisons are quick. It must give the same answer
 * as comparing field by field with EqualAt.
 */
#include "datastore/chartsettings/ParamFields.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "platform/MemIniFile.h"

namespace {

// Nothing checks the offset or the type: Rec must be a record of the table's own type and T the
// member's real type, or foreign bytes are read or overwritten.
template <class T>
const T& At(const void* Rec, uint32_t Offset) {
  return *reinterpret_cast<const T*>(static_cast<const char*>(Rec) + Offset);
}
template <class T>
T& At(void* Rec, uint32_t Offset) {
  return *reinterpret_cast<T*>(static_cast<char*>(Rec) + Offset);
}

// Value changes only on success. Blanks around the number are accepted; "2.5", an empty text and a
// number beyond the range of int are refused.
bool ParseInt(const QString& Text, int& Value) {
  bool ok = false;
  const int v = Text.trimmed().toInt(&ok, 10);
  if (ok) Value = v;
  return ok;
}

// Walks the items by number, so equal sets give equal texts whatever the order in which their
// items were added. EqualAt relies on this.
template <class TSet, class TItem, class TToStr>
QString SetToText(const TSet& Items, int First, int Last, TToStr ToStr) {
  QString s;
  for (int i = First; i <= Last; ++i)
    if (Items.Contains(static_cast<TItem>(i))) s += ToStr(static_cast<TItem>(i), true);
  return s;
}

template <class TSet, class TItem, class TFromStr>
TSet SetFromText(const QString& Text, int First, int Last, TItem None, const QString& NoneName, TFromStr FromStr) {
  TSet set;
  QStringList names = Text.split(u',');
  // Splitting yields at least one part even for an empty text, so there is something to remove.
  // "chiAv1,chiCandle," loses only the empty part at its end, while "chiAv1,chiCandle" loses
  // chiCandle.
  names.removeLast();  // what follows the last comma is not a listed name
  for (const QString& raw : names) {
    const QString name = raw.trimmed();
    const TItem item = FromStr(name);
    // The look-up answers None for an unknown name too; None itself may be listed.
    if (item == None && name.compare(NoneName, Qt::CaseInsensitive) != 0) continue;
    // A known item outside the field's own range is dropped like an unknown one.
    if (item < First || item > Last) continue;
    set.Include(item);
  }
  return set;
}

// Equal values of these are equal bytes and equal bytes equal values (a
// bool holds 0 or 1).
static_assert(std::has_unique_object_representations_v<int> && std::has_unique_object_representations_v<uint8_t> &&
              std::has_unique_object_representations_v<Currency>);

// The size of a field whose value is its bytes; 0 for the others.
uint32_t PlainSize(TParamType Type) {
  switch (Type) {
    case TParamType::Integer:
      return sizeof(int);
    case TParamType::Byte:
      return sizeof(uint8_t);
    case TParamType::Boolean:
      return sizeof(bool);
    case TParamType::Currency:
      return sizeof(Currency);
    default:
      return 0;
  }
}

// The items First..Last whose names appear in the field's text, when the
// text tells every one of them apart (each name ends in its only comma, no
// two alike); false otherwise.
bool ItemsNamedApart(TParamType Type, int First, int Last, std::bitset<256>& Named) {
  QSet<QString> seen;
  Named.reset();
  // Clamped to the 256 positions of the bitset.
  for (int i = std::max(First, 0); i <= std::min(Last, 255); ++i) {
    const QString name = Type == TParamType::ChtItems ? ChtItemToStr(static_cast<TChtItem>(i), true)
                                                      : SimItemToStr(static_cast<TSimItem>(i), true);
    if (name.isEmpty()) continue;  // never in the text: the item does not count
    if (name.indexOf(u',') != name.size() - 1 || seen.contains(name)) return false;
    seen.insert(name);
    Named.set(size_t(i));
  }
  return true;
}

}  // namespace

// Others_ keeps pointers to the descriptors, so the field table must outlive this object and must
// not be moved.
TParamEquality::TParamEquality(const std::vector<const TParamFieldBase*>& Fields) {
  std::vector<TBlock> plain;
  for (const TParamFieldBase* f : Fields) {
    if (const uint32_t size = PlainSize(f->Type)) {
      plain.push_back({f->Offset, size});
      continue;
    }
    std::bitset<256> named;
    if ((f->Type == TParamType::ChtItems || f->Type == TParamType::SimItems) &&
        ItemsNamedApart(f->Type, f->ItemFirst, f->ItemLast, named))
      ItemBits_.push_back({f->Offset, f->Type == TParamType::ChtItems, named});
    else
      Others_.push_back(f);
  }
  // Neighbours can only be joined in order of offset. Two ints at 0 and 4 and a byte at 8 become
  // one block of 9 bytes; an int at 12 starts a new block, so the padding in bytes 9 to 11 is
  // never compared.
  std::sort(plain.begin(), plain.end(), [](const TBlock& a, const TBlock& b) { return a.Offset < b.Offset; });
  for (const TBlock& b : plain) {
    if (!Blocks_.empty()) {
      TBlock& last = Blocks_.back();
      const uint32_t end = last.Offset + last.Size;
      if (b.Offset + b.Size <= end) continue;  // the same bytes again
      if (b.Offset == end) {
        last.Size += b.Size;
        continue;
      }
    }
    Blocks_.push_back(b);
  }
}

bool TParamEquality::EqualAt(const void* A, const void* B) const {
  const char* const a = static_cast<const char*>(A);
  const char* const b = static_cast<const char*>(B);
  for (const TBlock& k : Blocks_)
    if (std::memcmp(a + k.Offset, b + k.Offset, k.Size) != 0) return false;
  for (const TItemBits& k : ItemBits_) {
    const std::bitset<256> differ = k.Chart ? At<TChtItems>(A, k.Offset).Bits() ^ At<TChtItems>(B, k.Offset).Bits()
                                            : At<TSimItems>(A, k.Offset).Bits() ^ At<TSimItems>(B, k.Offset).Bits();
    // A difference outside the mask does not count: those items have no place in the field's text,
    // so the texts would be equal.
    if ((differ & k.Mask).any()) return false;
  }
  for (const TParamFieldBase* f : Others_)
    if (!f->EqualAt(A, B)) return false;
  return true;
}

bool TParamFieldBase::DependsOnStyle() const {
  // An exception that is also limited to some parameter sets counts too. SetParamDefaults then
  // skips the field for a bar kind that is not stored.
  for (const TParamDefault& d : Exceptions)
    if (d.Style != chtNone) return true;
  return false;
}

TParamValue TParamFieldBase::DefaultFor(TChartStyle Style, int SetIndex) const {
  const TParamValue* v = &Default;
  // No early exit, so the last match wins. With default 1, an exception 2 for week bars and then 3
  // for sets 4 to 7, week bars get 3 in set 5 and 2 in set 8, and day bars get 1 in set 8.
  for (const TParamDefault& d : Exceptions) {
    if (d.Style != chtNone && d.Style != Style) continue;
    if (d.SetFrom >= 0 && (SetIndex < d.SetFrom || SetIndex > d.SetTo)) continue;
    v = &d.Value;
  }
  return *v;
}

TParamValue TParamFieldBase::GetAt(const void* Rec) const {
  switch (Type) {
    case TParamType::Integer:
      return At<int>(Rec, Offset);
    case TParamType::Byte:
      // Widened to int because the variant has no byte alternative; SetAt narrows it again.
      return static_cast<int>(At<uint8_t>(Rec, Offset));
    case TParamType::Boolean:
      return At<bool>(Rec, Offset);
    case TParamType::Currency:
      return At<Currency>(Rec, Offset);
    case TParamType::String:
      return At<QString>(Rec, Offset);
    case TParamType::ChtItems:
      return At<TChtItems>(Rec, Offset);
    case TParamType::SimItems:
      return At<TSimItems>(Rec, Offset);
  }
  return {};
}

// Value must hold the alternative that belongs to Type, otherwise std::get throws. This binds the
// defaults in the tables too: a Boolean field needs a bool there, not 1.
void TParamFieldBase::SetAt(void* Rec, const TParamValue& Value) const {
  switch (Type) {
    case TParamType::Integer:
      At<int>(Rec, Offset) = std::get<int>(Value);
      break;
    case TParamType::Byte:
      // Keeps the low eight bits, so 300 would be stored as 44. Min and Max of a Byte field are
      // what hold values read from a file within 0 to 255.
      At<uint8_t>(Rec, Offset) = static_cast<uint8_t>(std::get<int>(Value));
      break;
    case TParamType::Boolean:
      At<bool>(Rec, Offset) = std::get<bool>(Value);
      break;
    case TParamType::Currency:
      At<Currency>(Rec, Offset) = std::get<Currency>(Value);
      break;
    case TParamType::String:
      At<QString>(Rec, Offset) = std::get<QString>(Value);
      break;
    case TParamType::ChtItems:
      At<TChtItems>(Rec, Offset) = std::get<TChtItems>(Value);
      break;
    case TParamType::SimItems:
      At<TSimItems>(Rec, Offset) = std::get<TSimItems>(Value);
      break;
  }
}

bool TParamFieldBase::EqualAt(const void* A, const void* B) const {
  switch (Type) {
    case TParamType::Integer:
      return At<int>(A, Offset) == At<int>(B, Offset);
    case TParamType::Byte:
      return At<uint8_t>(A, Offset) == At<uint8_t>(B, Offset);
    case TParamType::Boolean:
      return At<bool>(A, Offset) == At<bool>(B, Offset);
    case TParamType::Currency:
      return At<Currency>(A, Offset) == At<Currency>(B, Offset);
    case TParamType::String:
      return At<QString>(A, Offset) == At<QString>(B, Offset);
    // Only the items that the field uses count.
    case TParamType::ChtItems:
      return ChtItemsToText(At<TChtItems>(A, Offset), ItemFirst, ItemLast) ==
             ChtItemsToText(At<TChtItems>(B, Offset), ItemFirst, ItemLast);
    case TParamType::SimItems:
      return SimItemsToText(At<TSimItems>(A, Offset), ItemFirst, ItemLast) ==
             SimItemsToText(At<TSimItems>(B, Offset), ItemFirst, ItemLast);
  }
  return false;
}

QString TParamFieldBase::ValueToText(const TParamValue& Value) const {
  switch (Type) {
    case TParamType::Integer:
    case TParamType::Byte:
      // Only the writing differs: ValueFromText reads such a field with ParseInt, like any other
      // integer.
      if (Flags & pfFloatText) return TMemIniFile::FloatToText(static_cast<double>(std::get<int>(Value)));
      return QString::number(std::get<int>(Value));
    case TParamType::Boolean:
      return std::get<bool>(Value) ? QStringLiteral("1") : QStringLiteral("0");
    case TParamType::Currency:
      return TMemIniFile::FloatToText(std::get<Currency>(Value).ToDouble());
    case TParamType::String:
      return std::get<QString>(Value);
    case TParamType::ChtItems:
      return ChtItemsToText(std::get<TChtItems>(Value), ItemFirst, ItemLast);
    case TParamType::SimItems:
      return SimItemsToText(std::get<TSimItems>(Value), ItemFirst, ItemLast);
  }
  return {};
}

bool TParamFieldBase::ValueFromText(const QString& Text, TParamValue& Value) const {
  switch (Type) {
    case TParamType::Integer:
    case TParamType::Byte: {
      int v = 0;
      if (!ParseInt(Text, v)) return false;
      // With Min 1 and Max 5 the text "6" is refused, not clamped, and the record keeps the value
      // it had, normally the default.
      if (Min <= Max && (v < Min || v > Max)) return false;
      Value = v;
      return true;
    }
    case TParamType::Boolean: {
      int v = 0;
      if (!ParseInt(Text, v)) return false;
      Value = v != 0;
      return true;
    }
    case TParamType::Currency: {
      bool ok = false;
      const double d = TMemIniFile::TextToFloat(Text.trimmed(), &ok);
      // Infinity and not-a-number are refused before the conversion; a finite number too large for
      // Currency is caught as an overflow below.
      if (!ok || !std::isfinite(d)) return false;
      try {
        Value = Currency(d);  // x 10,000, nearest integer, ties to even
      } catch (const std::overflow_error&) {
        return false;
      }
      return true;
    }
    case TParamType::String:
      Value = Text;
      return true;
    case TParamType::ChtItems: {
      const TChtItems items = ChtItemsFromText(Text, ItemFirst, ItemLast);
      // A list that names no item of the field is normally taken as unreadable and the old set
      // stays. With pfClearOnRead the same text empties the set.
      if (items.IsEmpty() && !(Flags & pfClearOnRead)) return false;
      Value = items;
      return true;
    }
    case TParamType::SimItems: {
      const TSimItems items = SimItemsFromText(Text, ItemFirst, ItemLast);
      if (items.IsEmpty() && !(Flags & pfClearOnRead)) return false;
      Value = items;
      return true;
    }
  }
  return false;
}

QString ChtItemsToText(const TChtItems& Items, int First, int Last) {
  return SetToText<TChtItems, TChtItem>(Items, First, Last, ChtItemToStr);
}

QString SimItemsToText(const TSimItems& Items, int First, int Last) {
  return SetToText<TSimItems, TSimItem>(Items, First, Last, SimItemToStr);
}

// ValueToText and ValueFromText pass the same ItemFirst and ItemLast. Reading with a narrower
// range than was used for writing would drop names without any sign of it.
TChtItems ChtItemsFromText(const QString& Text, int First, int Last) {
  return SetFromText<TChtItems>(Text, First, Last, chiNone, ChtItemToStr(chiNone), StrToChtItem);
}

TSimItems SimItemsFromText(const QString& Text, int First, int Last) {
  return SetFromText<TSimItems>(Text, First, Last, smNone, SimItemToStr(smNone), StrToSimItem);
}

#pragma once
// Field descriptors of the parameter-set records (TChartParam, TSimThRec,
// TItemSetRec).
//
// Each record has ONE table that names every field once, in record order:
// where the field lives in the record, its type, its key in the chart
// settings files and its default per bar kind and per parameter set.
// Defaulting, comparing, reading and writing all walk that table, so a field
// is added or changed in one place. Fields without a key are in the table too
// (they are defaulted and compared) but key iteration skips them.
//
// Value texts (the form a value has in an ini file):
//   Integer, Byte   decimal ("-3"); read: a decimal number, else the value stays
//   Boolean         "1" / "0"; read: any number, non-zero is true
//   Currency        the value as a decimal number ("-0.1", "2.5", "1000000");
//                   read: a decimal number rounded back to 1/10,000, ties to even
//   String          as it is
//   item sets       item names each followed by a comma, ascending, no blanks
//                   ("chiAv1,chiCandle,"); read: every known name followed by a
//                   comma is taken
// See docs/parameter-set.md for how the chart settings files use this.

#include <QString>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"

enum class TParamType : uint8_t { Integer, Byte, Boolean, Currency, String, ChtItems, SimItems };

// A field's value in a form common to every type: Integer and Byte as int.
using TParamValue = std::variant<int, bool, Currency, QString, TChtItems, TSimItems>;

enum TParamFlag : uint16_t {
  pfNoKey = 1,          // kept in memory only: never in a file; key iteration skips it
  pfNoDefault = 2,      // the default routines leave the field as it is
  pfFloatText = 4,      // an Integer written through the floating-point writer
  pfCodeSets = 8,       // comparison codes: stored only for sets 29..33 and for day bars
  pfAlwaysStored = 16,  // threshold stored in every record of a per-code file
  pfNoThumb = 32,       // no key in a thumbnail set
  pfClearOnRead = 64,   // item set read from a text that may name nothing: the set becomes empty
};

// One exception to a field's default: for a bar kind (Style not chtNone), for
// parameter sets SetFrom..SetTo (SetFrom >= 0), or for both at once. Later
// exceptions of a field win over earlier ones.
struct TParamDefault {
  TChartStyle Style = chtNone;
  int8_t SetFrom = -1;
  int8_t SetTo = -1;
  TParamValue Value;
};

// Untyped part of a descriptor: works on the record through its address.
class TParamFieldBase {
 public:
  QString Key;    // the key in the files (empty: no key)
  QString ThKey;  // the key of the same field in a thumbnail set (empty: none)
  TParamType Type = TParamType::Integer;
  uint16_t Flags = 0;
  uint32_t Offset = 0;
  TParamValue Default;  // for every bar kind and set without an exception
  std::vector<TParamDefault> Exceptions;
  int Min = 1, Max = 0;             // Integer/Byte: values taken on reading (none when Min > Max)
  int ItemFirst = 0, ItemLast = 0;  // item sets: the items that count

  bool HasKey() const { return !(Flags & pfNoKey) && !Key.isEmpty(); }
  bool HasThKey() const { return HasKey() && !ThKey.isEmpty(); }
  // True when some bar kind has a default of its own.
  bool DependsOnStyle() const;
  // The default for one bar kind and parameter set.
  TParamValue DefaultFor(TChartStyle Style, int SetIndex) const;
  // The text a value is written as.
  QString ValueToText(const TParamValue& Value) const;
  // The value of a text; false (Value untouched) when the text is not one
  // (not a number, out of range, an item list naming no item of the field).
  bool ValueFromText(const QString& Text, TParamValue& Value) const;

 protected:
  friend class TParamEquality;
  TParamValue GetAt(const void* Rec) const;
  void SetAt(void* Rec, const TParamValue& Value) const;
  bool EqualAt(const void* A, const void* B) const;
};

// A field of record type TRecord.
template <class TRecord>
class TParamField : public TParamFieldBase {
 public:
  TParamValue Get(const TRecord& Rec) const { return GetAt(&Rec); }
  void Set(TRecord& Rec, const TParamValue& Value) const { SetAt(&Rec, Value); }
  bool Equal(const TRecord& A, const TRecord& B) const { return EqualAt(&A, &B); }
  // The field's default into Rec.
  void SetDefault(TRecord& Rec, TChartStyle Style, int SetIndex) const { SetAt(&Rec, DefaultFor(Style, SetIndex)); }
  QString ToText(const TRecord& Rec) const { return ValueToText(Get(Rec)); }
  // Takes the value of Text into Rec; false (Rec untouched) when the text is
  // not a value of the field.
  bool FromText(TRecord& Rec, const QString& Text) const {
    TParamValue v;
    if (!ValueFromText(Text, v)) return false;
    Set(Rec, v);
    return true;
  }
};

// Calls Visit(field, key) for every field of Fields that has a key, in record
// order: with Thumb the thumbnail keys (fields without one are skipped).
template <class TRecord, class TVisit>
void ForEachParamKey(std::span<const TParamField<TRecord>> Fields, bool Thumb, TVisit&& Visit) {
  for (const TParamField<TRecord>& f : Fields) {
    if (Thumb ? !f.HasThKey() : !f.HasKey()) continue;
    Visit(f, Thumb ? f.ThKey : f.Key);
  }
}

// The field of a key (main or thumbnail key, case ignored); nullptr if none.
template <class TRecord>
const TParamField<TRecord>* FindParamField(std::span<const TParamField<TRecord>> Fields, const QString& Key) {
  for (const TParamField<TRecord>& f : Fields)
    if ((f.HasKey() && f.Key.compare(Key, Qt::CaseInsensitive) == 0) ||
        (f.HasThKey() && f.ThKey.compare(Key, Qt::CaseInsensitive) == 0))
      return &f;
  return nullptr;
}

// Every field equal (keyless fields included).
template <class TRecord>
bool ParamsEqual(std::span<const TParamField<TRecord>> Fields, const TRecord& A, const TRecord& B) {
  for (const TParamField<TRecord>& f : Fields)
    if (!f.Equal(A, B)) return false;
  return true;
}

// The comparison ParamsEqual makes, worked out once for a table, for the
// records compared again and again (every computation compares its chart's
// parameters with the ones it last ran on). Fields that are their bytes
// (Integer, Byte, Boolean, Currency) and lie next to each other compare as
// one block of memory; nothing between fields (padding, members outside the
// table) is read. An item set whose field names every item apart (names
// without a comma, no two alike) compares its bits within the items that
// appear in its text: equal texts are then exactly equal bits there. Strings
// and any other item set compare as their fields do.
class TParamEquality {
 public:
  template <class TRecord>
  explicit TParamEquality(std::span<const TParamField<TRecord>> Fields) : TParamEquality(Bases(Fields)) {}

  template <class TRecord>
  bool Equal(const TRecord& A, const TRecord& B) const {
    return EqualAt(&A, &B);
  }

 private:
  template <class TRecord>
  static std::vector<const TParamFieldBase*> Bases(std::span<const TParamField<TRecord>> Fields) {
    std::vector<const TParamFieldBase*> bases;
    bases.reserve(Fields.size());
    for (const TParamField<TRecord>& f : Fields) bases.push_back(&f);
    return bases;
  }
  explicit TParamEquality(const std::vector<const TParamFieldBase*>& Fields);
  bool EqualAt(const void* A, const void* B) const;

  struct TBlock {
    uint32_t Offset = 0, Size = 0;
  };
  struct TItemBits {
    uint32_t Offset = 0;
    bool Chart = false;     // TChtItems, else TSimItems
    std::bitset<256> Mask;  // the items the field's text names
  };
  std::vector<TBlock> Blocks_;
  std::vector<TItemBits> ItemBits_;
  std::vector<const TParamFieldBase*> Others_;
};

// The defaults of a bar kind and set into Rec. Fields marked pfNoDefault are
// left as they are; for a bar kind other than minute, day, week and month
// the fields whose default depends on the bar kind are left as well.
template <class TRecord>
void SetParamDefaults(std::span<const TParamField<TRecord>> Fields, TRecord& Rec, TChartStyle Style, int SetIndex) {
  const bool stored = Style >= chtFun && Style <= chtMon;
  for (const TParamField<TRecord>& f : Fields) {
    if (f.Flags & pfNoDefault) continue;
    if (!stored && f.DependsOnStyle()) continue;
    f.SetDefault(Rec, Style, SetIndex);
  }
}

// Item-name list of the items First..Last of a set ("chiAv1,chiCandle,").
QString ChtItemsToText(const TChtItems& Items, int First = 0, int Last = ChtItemCount - 1);
QString SimItemsToText(const TSimItems& Items, int First = 2, int Last = SimItemCount - 1);
// The items First..Last named in a list: each known name followed by a
// comma, case ignored; unknown names and a last name without its comma are
// skipped.
TChtItems ChtItemsFromText(const QString& Text, int First = 0, int Last = ChtItemCount - 1);
TSimItems SimItemsFromText(const QString& Text, int First = 2, int Last = SimItemCount - 1);

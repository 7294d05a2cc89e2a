/*
 * Describes the three item lists of a set record as a table of field rows, built once on first
 * use, and compares two records through that same table, so a new member needs its own row to be
 * compared.
 */
#include "datastore/chartsettings/ItemSets.h"

#include <cstddef>
#include <vector>

#include "datastore/chartsettings/ParamTableBuild.h"

// offsetof in the rows below is only dependable for a standard-layout type.
static_assert(std::is_standard_layout_v<TItemSetRec>, "fields are reached by offset");

namespace {

using TItemSetField = TParamField<TItemSetRec>;

TItemSetField ItemSetFd(const char* Key, TParamType Type, uint32_t Offset, TParamValue Def, int First, int Last, uint16_t Flags,
      const char* ThKey = nullptr) {
  TItemSetField f = ParamTableBuild::MakeField<TItemSetRec>(Key, Type, Offset, std::move(Def), {}, Flags);
  f.ItemFirst = First;
  f.ItemLast = Last;
  // Without a ThKey the field keeps what MakeField gave it; only the ChtIndexs row passes one.
  if (ThKey) f.ThKey = QString::fromLatin1(ThKey);
  return f;
}

std::vector<TItemSetField> BuildItemSetFields() {
  return {
      ItemSetFd("ChtIndexs", TParamType::ChtItems, offsetof(TItemSetRec, ChtIndexs), TChtItems(), 0, ChtItemCount - 1, 0,
         "ChtIndexsTh"),
      ItemSetFd("Simulations", TParamType::SimItems, offsetof(TItemSetRec, Simulations), TSimItems(), 2, SimItemCount - 1,
         pfNoThumb),
      ItemSetFd("SimMarks", TParamType::SimItems, offsetof(TItemSetRec, SimMarks), TSimItems(), 2, 127,
         pfNoThumb | pfClearOnRead),
  };
}

}  // namespace

std::span<const TParamField<TItemSetRec>> ItemSetFields() {
  // The rows live in a static, so the returned span stays valid after the call.
  static const std::vector<TItemSetField> fields = BuildItemSetFields();
  return fields;
}

bool operator==(const TItemSetRec& A, const TItemSetRec& B) {
  static const TParamEquality equality(ItemSetFields());
  return equality.Equal(A, B);
}

// The chart parameter record: its field table, keys, defaults and value texts.

#include "datastore/chartsettings/ChartParam.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <cstring>
#include <new>

#include "CurrencyPrint.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/chartsettings/SimThreshold.h"

namespace {

// ChartParamFields hands out a span, so the copy is cheap and each call walks the same table
// entries. The return type has to stay a span, because ExpectEqualityByEveryField deduces its
// record type from it.
auto F() { return ChartParamFields(); }

// Looks a field up by its key text and returns the table's own entry. An unknown key throws, so a
// mistyped key ends the test with its name in the message instead of a null pointer being
// followed.
const TParamField<TChartParam>& Field(const char* Key) {
  const auto* f = FindParamField(ChartParamFields(), QString::fromLatin1(Key));
  if (!f) throw std::runtime_error(std::string("no field ") + Key);
  return *f;
}

// Bytes a field takes inside the record. The order test adds this to a field's offset to find
// where the next field may begin, so the sizes must match the members' real types.
size_t SizeOf(TParamType t) {
  switch (t) {
    case TParamType::Integer:
      return sizeof(int);
    case TParamType::Byte:
      return 1;
    case TParamType::Boolean:
      return sizeof(bool);
    case TParamType::Currency:
      return sizeof(Currency);
    case TParamType::String:
      return sizeof(QString);
    case TParamType::ChtItems:
      return sizeof(TChtItems);
    case TParamType::SimItems:
      return sizeof(TSimItems);
  }
  // Reached only for a type without a case above. Size 0 would let the next field start at the
  // same offset without the overlap check failing, so a new TParamType needs its own case.
  return 0;
}

// The variant alternative a type's values use.
size_t VariantIndex(TParamType t) {
  // Integer and Byte share alternative 0: a byte is held as an int in TParamValue, and only its
  // place in the record is narrower.
  switch (t) {
    case TParamType::Integer:
    case TParamType::Byte:
      return 0;
    case TParamType::Boolean:
      return 1;
    case TParamType::Currency:
      return 2;
    case TParamType::String:
      return 3;
    case TParamType::ChtItems:
      return 4;
    case TParamType::SimItems:
      return 5;
  }
  // The alternatives used here run from 0 to 5, so 99 matches none of them and a type without a
  // case fails the index comparison.
  return 99;
}

// A value that differs from V and that reading accepts for field f.
TParamValue OtherValue(const TParamFieldBase& f, const TParamValue& v) {
  switch (f.Type) {
    case TParamType::Integer:
      // Adding 7 turns a default of 0 into 7, which is the number ResetFromAnyState looks for in
      // the spare fields.
      return std::get<int>(v) + 7;
    case TParamType::Byte:
      // Wraps within 0..Max so that reading still accepts the value: with Max 5, 3 becomes 4 and 5
      // becomes 0. It differs from the old value as long as Max is at least 1.
      return (std::get<int>(v) + 1) % (f.Max + 1);
    case TParamType::Boolean:
      return !std::get<bool>(v);
    case TParamType::Currency:
      // A negative step with four decimals, so a text round trip has to keep the sign and the
      // whole fraction: 0 becomes -12.3457.
      return std::get<Currency>(v) + Currency(-12.3457);
    case TParamType::String:
      // The suffix makes an empty text non-empty and holds a character outside Latin-1, so a
      // conversion limited to that range would lose it.
      return std::get<QString>(v) + QStringLiteral("値x");
    default:
      // Item sets come back unchanged. A table that has such fields can't use the tests that count
      // on a difference; item sets have their own equality test below.
      return v;
  }
}

}  // namespace

TEST(ChartParamFields, CoverTheRecordInOrder) {
  EXPECT_EQ(F().size(), 784u);
  // End of the previous field. A four-byte field at offset 4 moves it to 8, so the next field must
  // start at 8 or later; a gap left for alignment is allowed.
  size_t end = 0;
  for (const auto& f : F()) {
    EXPECT_GE(f.Offset, end) << f.Key.toStdString();  // record order, no overlap
    end = f.Offset + SizeOf(f.Type);
    EXPECT_EQ(f.Default.index(), VariantIndex(f.Type)) << f.Key.toStdString();
    // Exceptions need the same alternative as the plain default, since either may be the value in
    // force and std::get throws when the alternative is not the one asked for.
    for (const auto& e : f.Exceptions) EXPECT_EQ(e.Value.index(), VariantIndex(f.Type)) << f.Key.toStdString();
  }
  // Less or equal rather than equal, because the compiler may pad the end of the record.
  EXPECT_LE(end, sizeof(TChartParam));
  EXPECT_EQ(F().front().Key, "ComboIndex");
  EXPECT_EQ(F().back().Key, "HgDp");
}

TEST(ChartParamFields, KeysAreUniqueAndKeylessFieldsAreSkipped) {
  // Holds main and thumbnail keys together in lower case. Lookup ignores case and accepts both
  // kinds, so two keys that differ only in case would be ambiguous.
  QSet<QString> keys;
  int keyed = 0, iterated = 0, thumb = 0;
  for (const auto& f : F()) {
    if (!f.HasKey()) continue;
    ++keyed;
    EXPECT_FALSE(keys.contains(f.Key.toLower())) << f.Key.toStdString();
    keys.insert(f.Key.toLower());
  }
  // A second pass, so that each thumbnail key is checked against the complete set of main keys and
  // not just those of earlier fields.
  for (const auto& f : F()) {
    if (!f.HasThKey()) continue;
    EXPECT_FALSE(keys.contains(f.ThKey.toLower())) << f.ThKey.toStdString();
    keys.insert(f.ThKey.toLower());
  }
  ForEachParamKey(F(), false, [&](const auto&, const QString&) { ++iterated; });
  ForEachParamKey(F(), true, [&](const auto&, const QString&) { ++thumb; });
  // 784 fields less the 25 without a key leaves 759. Adding a field changes the total and, if it
  // has a key, these three counts as well.
  EXPECT_EQ(keyed, 759);  // 25 fields live in memory only
  EXPECT_EQ(iterated, 759);
  EXPECT_EQ(thumb, 759);
  EXPECT_EQ(Field("Ave1").ThKey, "Ave1Th");
  EXPECT_EQ(Field("aDspTr0").ThKey, "aDspTr0Th");
  // The key writes level -3 with an underscore, and that level is the first element of FiboS, so
  // its offset is that of the array itself.
  EXPECT_EQ(Field("FiboS_3").Offset, offsetof(TChartParam, FiboS));
  EXPECT_EQ(Field("fibos11").Key, "FiboS11");  // found without regard to case
  // A thumbnail key leads to the same entry as the main key, so the Key found is the main one.
  EXPECT_EQ(Field("Ave1Th").Key, "Ave1");
}

TEST(ChartParamFields, AxisHKeysCoverTheLowerPaneItems) {
  // The expected order of the items. Three things must follow it together: the AxisH fields in the
  // table, the elements of the AxisH array and the TChtItem values from AxisHFirst on. An item
  // added in the middle has to go in at the same place in each.
  const QStringList items =
      QStringLiteral(
          "chiPvDn, chiKjEd, chiKjSt, chiIchiB, chiIchiY, chiAv1S, chiAv1B, chiAv2S, chiAv2B, chiAv3S, chiAv3B, "
          "chiAv1Dn, chiAv2Dn, chiAv3Dn, chiAvGcB, chiAvDcB, chiAvZB, chiAvAB, chiAvBB, chiAvCB, chiAv4B, chiAv5, "
          "chiHMAS, chiHMAR, chiKAMAS, chiKAMAK, chiMoMaD, chiAvKB, chiParaB, chiPivoD, chiFbPvD, chiNRD, chiSnkAB, "
          "chiSnkAW, chiSnkBB, chiSnkBW, chiBoAB, chiBoAW, chiBoBB, chiBoBW, chiKltBo, chiMACD, chiMACB, chiStc1, "
          "chiStc2, chiDMI1, chiDmiA, chiDMI2, chiVec, chiArn, chiCaAvO, chiCaAvs, chiAtrK, chiAtr, chiSGVaD, chiVwp1, "
          "chiVwp2, chiVwp3, chiPsyc, chiRSI1, chiRSI2, chiRSIBB, chiRSIMA, chiSRsi1, chiSRsi2, chiVd1, chiVd2, "
          "chiQQE, chiRCI1, chiRCI2, chiSto1, chiSto2, chiDSto, chiR1, chiR2, chiC1, chiC2, chiUo1, chiUo2, chiWAD, "
          "chiEld, chiSRoc1, chiSRoc2, chiCci1, chiCci2, chiCo1, chiCo2, chiShino, chiShin2, chiObv1, chiObv2, chiVo, "
          "chiSVR, chiFo, chiAd, chiExCdK, chiExCdNT, chiExCd2K, chiExCd3K, chiExCd4K, chiExCd5K, chiOldK, chiDkAv1, "
          "chiCvd, chiCpvd, chiCpvS, chiDeki, chiDvr3I, chiMarks, chiHg, chiTrade, chiSmTr, chiSim, chiDkFo, chiDkAv")
          .split(QStringLiteral(", "));
  // Asserted, not just expected, because the loop below uses positions in this list.
  ASSERT_EQ(items.size(), AxisHCount);
  int n = 0;
  for (const auto& f : F()) {
    if (!f.Key.startsWith(QLatin1String("AxisH"))) continue;
    // Stops before reading past the list if the table has more AxisH fields than names. The count
    // after the loop catches the opposite case, too few fields.
    ASSERT_LT(n, items.size());
    EXPECT_EQ(f.Key, "AxisH" + items[n]);
    EXPECT_EQ(f.ThKey, "AxisHTh" + items[n]);
    // The nth field is the nth array element. For chiKjSt, n is 2, so the field lies two Currency
    // sizes into AxisH and the item's value is AxisHFirst + 2.
    EXPECT_EQ(f.Offset, offsetof(TChartParam, AxisH) + n * sizeof(Currency));
    EXPECT_EQ(StrToChtItem(items[n]), AxisHFirst + n);
    ++n;
  }
  EXPECT_EQ(n, AxisHCount);
  TChartParam p;
  // Asserted because the next statement writes through the pointer.
  ASSERT_NE(AxisHOf(p, chiMACD), nullptr);
  *AxisHOf(p, chiMACD) = Currency(12.5);
  // The value was written through AxisHOf and is read back through the key, which shows that both
  // reach the same array element.
  EXPECT_EQ(Field("AxisHchiMACD").ToText(p), "12.5");
  // Items outside the AxisH range have no element and give null, so callers must test the pointer
  // before using it.
  EXPECT_EQ(AxisHOf(p, chiCandle), nullptr);
  EXPECT_EQ(AxisHOf(p, chiDraw), nullptr);
}

// Every default that differs by bar kind or by parameter set.
TEST(ChartParamDefaults, ExceptionsByBarKindAndSet) {
  // One expected default. The value is kept as text so that integer, boolean and Currency fields
  // can share a table.
  struct TRow {
    const char* Key;
    TChartStyle Style;
    int Set;
    const char* Text;
  };
  // Where a default depends on the set, the rows stand on both sides of the change: Fitting is 1
  // for set 2 and 0 for set 3, MacdSg is 0 for set 7 and 1 for set 8. Where only the bar kind
  // matters, set 8 alone is listed for each of the four kinds.
  const TRow rows[] = {
      {"ComboIndex", chtFun, 8, "1"}, {"ComboIndex", chtDay, 8, "5"}, {"ComboIndex", chtWeek, 8, "5"},
      {"ComboIndex", chtMon, 8, "7"}, {"Fitting", chtFun, 0, "1"},    {"Fitting", chtFun, 2, "1"},
      {"Fitting", chtFun, 3, "0"},    {"Fitting", chtFun, 8, "0"},    {"Fitting", chtDay, 0, "1"},
      {"Fitting", chtDay, 2, "1"},    {"Fitting", chtDay, 3, "0"},    {"Fitting", chtDay, 8, "0"},
      {"Fitting", chtWeek, 0, "1"},   {"Fitting", chtWeek, 2, "1"},   {"Fitting", chtWeek, 3, "0"},
      {"Fitting", chtWeek, 8, "0"},   {"Fitting", chtMon, 0, "1"},    {"Fitting", chtMon, 2, "1"},
      {"Fitting", chtMon, 3, "0"},    {"Fitting", chtMon, 8, "0"},    {"SimAndOr", chtFun, 4, "1"},
      {"SimAndOr", chtFun, 5, "1"},   {"SimAndOr", chtFun, 6, "2"},   {"SimAndOr", chtFun, 8, "2"},
      {"SimAndOr", chtDay, 4, "1"},   {"SimAndOr", chtDay, 5, "1"},   {"SimAndOr", chtDay, 6, "2"},
      {"SimAndOr", chtDay, 8, "2"},   {"SimAndOr", chtWeek, 4, "1"},  {"SimAndOr", chtWeek, 5, "1"},
      {"SimAndOr", chtWeek, 6, "2"},  {"SimAndOr", chtWeek, 8, "2"},  {"SimAndOr", chtMon, 4, "1"},
      {"SimAndOr", chtMon, 5, "1"},   {"SimAndOr", chtMon, 6, "2"},   {"SimAndOr", chtMon, 8, "2"},
      {"FunGap", chtFun, 8, "2"},     {"FunGap", chtDay, 8, "0"},     {"FunGap", chtWeek, 8, "0"},
      {"FunGap", chtMon, 8, "0"},     {"Ave1", chtFun, 8, "5"},       {"Ave1", chtDay, 8, "5"},
      {"Ave1", chtWeek, 8, "13"},     {"Ave1", chtMon, 8, "12"},      {"Ave2", chtFun, 8, "25"},
      {"Ave2", chtDay, 8, "25"},      {"Ave2", chtWeek, 8, "26"},     {"Ave2", chtMon, 8, "24"},
      {"Ave3", chtFun, 8, "75"},      {"Ave3", chtDay, 8, "75"},      {"Ave3", chtWeek, 8, "52"},
      {"Ave3", chtMon, 8, "60"},      {"ThAv1k", chtFun, 8, "-1"},    {"ThAv1k", chtDay, 8, "-5"},
      {"ThAv1k", chtWeek, 8, "-10"},  {"ThAv1k", chtMon, 8, "-10"},   {"ThAv2k", chtFun, 8, "-1"},
      {"ThAv2k", chtDay, 8, "-5"},    {"ThAv2k", chtWeek, 8, "-10"},  {"ThAv2k", chtMon, 8, "-10"},
      {"ThAv3k", chtFun, 8, "-1"},    {"ThAv3k", chtDay, 8, "-5"},    {"ThAv3k", chtWeek, 8, "-10"},
      {"ThAv3k", chtMon, 8, "-10"},   {"ThAv1u", chtFun, 8, "1"},     {"ThAv1u", chtDay, 8, "5"},
      {"ThAv1u", chtWeek, 8, "10"},   {"ThAv1u", chtMon, 8, "10"},    {"ThAv2u", chtFun, 8, "1"},
      {"ThAv2u", chtDay, 8, "5"},     {"ThAv2u", chtWeek, 8, "10"},   {"ThAv2u", chtMon, 8, "10"},
      {"ThAv3u", chtFun, 8, "1"},     {"ThAv3u", chtDay, 8, "5"},     {"ThAv3u", chtWeek, 8, "10"},
      {"ThAv3u", chtMon, 8, "10"},    {"AveA", chtFun, 8, "100"},     {"AveA", chtDay, 8, "100"},
      {"AveA", chtWeek, 8, "78"},     {"AveA", chtMon, 8, "90"},      {"AveB", chtFun, 8, "150"},
      {"AveB", chtDay, 8, "150"},     {"AveB", chtWeek, 8, "104"},    {"AveB", chtMon, 8, "120"},
      {"AveC", chtFun, 8, "200"},     {"AveC", chtDay, 8, "200"},     {"AveC", chtWeek, 8, "156"},
      {"AveC", chtMon, 8, "150"},     {"Hama11", chtFun, 8, "6"},     {"Hama11", chtDay, 8, "2"},
      {"Hama11", chtWeek, 8, "3"},    {"Hama11", chtMon, 8, "3"},     {"Hama12", chtFun, 8, "5"},
      {"Hama12", chtDay, 8, "2"},     {"Hama12", chtWeek, 8, "4"},    {"Hama12", chtMon, 8, "4"},
      {"Hama22", chtFun, 8, "32"},    {"Hama22", chtDay, 8, "20"},    {"Hama22", chtWeek, 8, "10"},
      {"Hama22", chtMon, 8, "20"},    {"OldKn", chtFun, 8, "2"},      {"OldKn", chtDay, 8, "3"},
      {"OldKn", chtWeek, 8, "4"},     {"OldKn", chtMon, 8, "5"},      {"Ichi21", chtFun, 8, "42"},
      {"Ichi21", chtDay, 8, "42"},    {"Ichi21", chtWeek, 8, "2"},    {"Ichi21", chtMon, 8, "2"},
      {"Ichi22", chtFun, 8, "123"},   {"Ichi22", chtDay, 8, "123"},   {"Ichi22", chtWeek, 8, "6"},
      {"Ichi22", chtMon, 8, "6"},     {"Ichi23", chtFun, 8, "119"},   {"Ichi23", chtDay, 8, "119"},
      {"Ichi23", chtWeek, 8, "5"},    {"Ichi23", chtMon, 8, "6"},     {"Ichi24", chtFun, 8, "245"},
      {"Ichi24", chtDay, 8, "245"},   {"Ichi24", chtWeek, 8, "11"},   {"Ichi24", chtMon, 8, "12"},
      {"Ichi25", chtFun, 8, "119"},   {"Ichi25", chtDay, 8, "119"},   {"Ichi25", chtWeek, 8, "5"},
      {"Ichi25", chtMon, 8, "6"},     {"TreVs", chtFun, 3, "1"},      {"TreVs", chtFun, 4, "0"},
      {"TreVs", chtFun, 8, "0"},      {"TreVs", chtDay, 3, "1"},      {"TreVs", chtDay, 4, "0"},
      {"TreVs", chtDay, 8, "0"},      {"TreVs", chtWeek, 3, "1"},     {"TreVs", chtWeek, 4, "0"},
      {"TreVs", chtWeek, 8, "0"},     {"TreVs", chtMon, 3, "1"},      {"TreVs", chtMon, 4, "0"},
      {"TreVs", chtMon, 8, "0"},      {"TreS", chtFun, 3, "1"},       {"TreS", chtFun, 4, "0"},
      {"TreS", chtFun, 8, "0"},       {"TreS", chtDay, 3, "1"},       {"TreS", chtDay, 4, "0"},
      {"TreS", chtDay, 8, "0"},       {"TreS", chtWeek, 3, "1"},      {"TreS", chtWeek, 4, "0"},
      {"TreS", chtWeek, 8, "0"},      {"TreS", chtMon, 3, "1"},       {"TreS", chtMon, 4, "0"},
      {"TreS", chtMon, 8, "0"},       {"TreL", chtFun, 3, "1"},       {"TreL", chtFun, 4, "0"},
      {"TreL", chtFun, 8, "0"},       {"TreL", chtDay, 3, "1"},       {"TreL", chtDay, 4, "0"},
      {"TreL", chtDay, 8, "0"},       {"TreL", chtWeek, 3, "1"},      {"TreL", chtWeek, 4, "0"},
      {"TreL", chtWeek, 8, "0"},      {"TreL", chtMon, 3, "1"},       {"TreL", chtMon, 4, "0"},
      {"TreL", chtMon, 8, "0"},       {"TreDpC", chtFun, 3, "1"},     {"TreDpC", chtFun, 4, "0"},
      {"TreDpC", chtFun, 8, "0"},     {"TreDpC", chtDay, 3, "1"},     {"TreDpC", chtDay, 4, "0"},
      {"TreDpC", chtDay, 8, "0"},     {"TreDpC", chtWeek, 3, "1"},    {"TreDpC", chtWeek, 4, "0"},
      {"TreDpC", chtWeek, 8, "0"},    {"TreDpC", chtMon, 3, "1"},     {"TreDpC", chtMon, 4, "0"},
      {"TreDpC", chtMon, 8, "0"},     {"TreDpR", chtFun, 3, "1"},     {"TreDpR", chtFun, 4, "0"},
      {"TreDpR", chtFun, 8, "0"},     {"TreDpR", chtDay, 3, "1"},     {"TreDpR", chtDay, 4, "0"},
      {"TreDpR", chtDay, 8, "0"},     {"TreDpR", chtWeek, 3, "1"},    {"TreDpR", chtWeek, 4, "0"},
      {"TreDpR", chtWeek, 8, "0"},    {"TreDpR", chtMon, 3, "1"},     {"TreDpR", chtMon, 4, "0"},
      {"TreDpR", chtMon, 8, "0"},     {"MacdSg", chtFun, 7, "0"},     {"MacdSg", chtFun, 8, "1"},
      {"MacdSg", chtDay, 7, "0"},     {"MacdSg", chtDay, 8, "1"},     {"MacdSg", chtWeek, 7, "0"},
      {"MacdSg", chtWeek, 8, "1"},    {"MacdSg", chtMon, 7, "0"},     {"MacdSg", chtMon, 8, "1"},
      {"StcSh1", chtFun, 8, "8"},     {"StcSh1", chtDay, 8, "8"},     {"StcSh1", chtWeek, 8, "7"},
      {"StcSh1", chtMon, 8, "7"},     {"StcTc1", chtFun, 8, "5"},     {"StcTc1", chtDay, 8, "5"},
      {"StcTc1", chtWeek, 8, "20"},   {"StcTc1", chtMon, 8, "20"},    {"StcSh2", chtFun, 8, "23"},
      {"StcSh2", chtDay, 8, "23"},    {"StcSh2", chtWeek, 8, "12"},   {"StcSh2", chtMon, 8, "12"},
      {"StcLn2", chtFun, 8, "50"},    {"StcLn2", chtDay, 8, "50"},    {"StcLn2", chtWeek, 8, "26"},
      {"StcLn2", chtMon, 8, "26"},    {"StcTc2", chtFun, 8, "10"},    {"StcTc2", chtDay, 8, "10"},
      {"StcTc2", chtWeek, 8, "20"},   {"StcTc2", chtMon, 8, "20"},    {"DmiD2", chtFun, 6, "1"},
      {"DmiD2", chtFun, 7, "0"},      {"DmiD2", chtFun, 8, "0"},      {"DmiD2", chtDay, 6, "1"},
      {"DmiD2", chtDay, 7, "0"},      {"DmiD2", chtDay, 8, "0"},      {"DmiD2", chtWeek, 6, "1"},
      {"DmiD2", chtWeek, 7, "0"},     {"DmiD2", chtWeek, 8, "0"},     {"DmiD2", chtMon, 6, "1"},
      {"DmiD2", chtMon, 7, "0"},      {"DmiD2", chtMon, 8, "0"},      {"Dmi10", chtFun, 6, "13"},
      {"Dmi10", chtFun, 7, "14"},     {"Dmi10", chtFun, 8, "14"},     {"Dmi10", chtDay, 6, "13"},
      {"Dmi10", chtDay, 7, "14"},     {"Dmi10", chtDay, 8, "14"},     {"Dmi10", chtWeek, 6, "13"},
      {"Dmi10", chtWeek, 7, "14"},    {"Dmi10", chtWeek, 8, "14"},    {"Dmi10", chtMon, 6, "13"},
      {"Dmi10", chtMon, 7, "14"},     {"Dmi10", chtMon, 8, "14"},     {"Dmi11", chtFun, 6, "13"},
      {"Dmi11", chtFun, 7, "9"},      {"Dmi11", chtFun, 8, "9"},      {"Dmi11", chtDay, 6, "13"},
      {"Dmi11", chtDay, 7, "9"},      {"Dmi11", chtDay, 8, "9"},      {"Dmi11", chtWeek, 6, "13"},
      {"Dmi11", chtWeek, 7, "9"},     {"Dmi11", chtWeek, 8, "9"},     {"Dmi11", chtMon, 6, "13"},
      {"Dmi11", chtMon, 7, "9"},      {"Dmi11", chtMon, 8, "9"},      {"Dmi2D1", chtFun, 6, "0"},
      {"Dmi2D1", chtFun, 7, "1"},     {"Dmi2D1", chtFun, 8, "1"},     {"Dmi2D1", chtDay, 6, "0"},
      {"Dmi2D1", chtDay, 7, "1"},     {"Dmi2D1", chtDay, 8, "1"},     {"Dmi2D1", chtWeek, 6, "0"},
      {"Dmi2D1", chtWeek, 7, "1"},    {"Dmi2D1", chtWeek, 8, "1"},    {"Dmi2D1", chtMon, 6, "0"},
      {"Dmi2D1", chtMon, 7, "1"},     {"Dmi2D1", chtMon, 8, "1"},     {"Rr1", chtFun, 6, "4"},
      {"Rr1", chtFun, 7, "16"},       {"Rr1", chtFun, 8, "16"},       {"Rr1", chtDay, 6, "4"},
      {"Rr1", chtDay, 7, "16"},       {"Rr1", chtDay, 8, "16"},       {"Rr1", chtWeek, 6, "4"},
      {"Rr1", chtWeek, 7, "16"},      {"Rr1", chtWeek, 8, "16"},      {"Rr1", chtMon, 6, "4"},
      {"Rr1", chtMon, 7, "16"},       {"Rr1", chtMon, 8, "16"},       {"Rr2", chtFun, 6, "20"},
      {"Rr2", chtFun, 7, "32"},       {"Rr2", chtFun, 8, "32"},       {"Rr2", chtDay, 6, "20"},
      {"Rr2", chtDay, 7, "32"},       {"Rr2", chtDay, 8, "32"},       {"Rr2", chtWeek, 6, "20"},
      {"Rr2", chtWeek, 7, "32"},      {"Rr2", chtWeek, 8, "32"},      {"Rr2", chtMon, 6, "20"},
      {"Rr2", chtMon, 7, "32"},       {"Rr2", chtMon, 8, "32"},       {"Shino1", chtFun, 8, "7"},
      {"Shino1", chtDay, 8, "12"},    {"Shino1", chtWeek, 8, "12"},   {"Shino1", chtMon, 8, "12"},
      {"ForD2", chtFun, 8, "2"},      {"ForD2", chtDay, 8, "1"},      {"ForD2", chtWeek, 8, "1"},
      {"ForD2", chtMon, 8, "1"},      {"Cvd1", chtFun, 8, "10"},      {"Cvd1", chtDay, 8, "15"},
      {"Cvd1", chtWeek, 8, "15"},     {"Cvd1", chtMon, 8, "15"},      {"InYo2", chtFun, 8, "15"},
      {"InYo2", chtDay, 8, "13"},     {"InYo2", chtWeek, 8, "13"},    {"InYo2", chtMon, 8, "13"},
      {"InYo4", chtFun, 8, "50"},     {"InYo4", chtDay, 8, "75"},     {"InYo4", chtWeek, 8, "75"},
      {"InYo4", chtMon, 8, "75"},     {"SGAsi", chtFun, 8, "6"},      {"SGAsi", chtDay, 8, "5"},
      {"SGAsi", chtWeek, 8, "5"},     {"SGAsi", chtMon, 8, "12"},     {"SgVa1", chtFun, 8, "33"},
      {"SgVa1", chtDay, 8, "2"},      {"SgVa1", chtWeek, 8, "2"},     {"SgVa1", chtMon, 8, "2"},
      {"SgVa2", chtFun, 8, "41"},     {"SgVa2", chtDay, 8, "31"},     {"SgVa2", chtWeek, 8, "31"},
      {"SgVa2", chtMon, 8, "31"},     {"Arn1", chtFun, 8, "10"},      {"Arn1", chtDay, 8, "14"},
      {"Arn1", chtWeek, 8, "14"},     {"Arn1", chtMon, 8, "14"},      {"Pivo0", chtFun, 8, "20"},
      {"Pivo0", chtDay, 8, "1"},      {"Pivo0", chtWeek, 8, "1"},     {"Pivo0", chtMon, 8, "1"},
      {"FbPv0", chtFun, 8, "20"},     {"FbPv0", chtDay, 8, "1"},      {"FbPv0", chtWeek, 8, "1"},
      {"FbPv0", chtMon, 8, "1"},
  };
  for (const TRow& r : rows) {
    // A new record for each row, so a default that was not written can't be hidden by a value left
    // from the row before.
    TChartParam p;
    GetDefChartParam(r.Style, r.Set, p);
    EXPECT_EQ(Field(r.Key).ToText(p), QString::fromLatin1(r.Text))
        << r.Key << " style " << int(r.Style) << " set " << r.Set;
  }
}

TEST(ChartParamDefaults, PlainDefaults) {
  TChartParam p;
  GetDefChartParam(chtDay, 8, p);
  EXPECT_EQ(p.SimGankin, 1000000);
  EXPECT_TRUE(p.DspTrAll);
  // The array elements are checked in loops, so each of them must have the default and not just
  // the first.
  for (bool b : p.aDspTr) EXPECT_TRUE(b);
  for (const Currency& c : p.AxisH) EXPECT_EQ(c, Currency());
  EXPECT_EQ(p.AlmaSm, Currency(0.25));
  EXPECT_EQ(p.QQECst, Currency(4.236));
  EXPECT_EQ(p.Gmma, (std::array<int, 12>{3, 5, 8, 10, 12, 15, 30, 35, 40, 45, 50, 60}));
  EXPECT_EQ(p.ExCd, "998407");
  EXPECT_TRUE(p.ExCd2.isEmpty() && p.ExCd5.isEmpty());
  // FiboLevel turns a level number from -3 to 11 into an array index, so levels below zero can be
  // addressed. FiboCS and FiboC are indexed directly from 0.
  EXPECT_EQ(p.FiboS[FiboLevel(-3)], "F-61");
  EXPECT_EQ(p.FiboS[FiboLevel(11)], "F161");
  EXPECT_EQ(p.Fibo[FiboLevel(1)], Currency(11.3));
  EXPECT_EQ(p.FiboCS[2], "F 0");
  EXPECT_EQ(p.FiboC[8], Currency(161.8));
  EXPECT_EQ(p.sFiboF[FiboLevel(-2)], "F-50");
  EXPECT_EQ(p.GannS[0], "1x8");
  EXPECT_EQ(p.Gann[2], Currency(33.3));
  EXPECT_EQ(p.HgAS, "一目均衡表");
  EXPECT_EQ(p.HgsB[9], 233);
  EXPECT_EQ(p.IchiD3, true);
  EXPECT_EQ(p.Av1Md, 1);
  // The record keeps plain numbers, and these casts pin what the numbers mean. Reordering the
  // enumerators would leave the stored 1 as it is but change the method it selects, and this line
  // would fail.
  EXPECT_EQ(static_cast<TMaMethod>(p.Av1Md), mmEMA);
  EXPECT_EQ(static_cast<TSignalRule>(p.Av1SGJ), srTrendStandard);
  EXPECT_EQ(static_cast<TScaleKind>(p.MacdD), skAbsolutePct);
}

TEST(ChartParamDefaults, ThumbnailDefaults) {
  TChartParam p;
  GetDefChartParamEx(chtFun, 8, p);
  EXPECT_EQ(p.ComboIndex, 1);
  // The same record is filled again, so the second call has to overwrite the first one's
  // ComboIndex of 1.
  GetDefChartParamEx(chtWeek, 0, p);
  EXPECT_EQ(p.ComboIndex, 2);
  EXPECT_FALSE(p.Fitting);  // set 0 would otherwise fit
  EXPECT_EQ(p.SimAndOr, 0);
  EXPECT_EQ(p.SimGankin, 100);
  EXPECT_EQ(p.SimPrice, 0);
  EXPECT_EQ(p.Ave1, 13);  // the rest as for a main set
  QStringList labels;
  for (const QString& s : p.FiboS) labels << s;
  // Fifteen labels for levels -3 to 11. The three empty ones at the front are levels -3 to -1, "F
  // 0" is level 0 and "F100" is level 8. A main set has texts at both ends, F-61 and F161, which
  // are blank here.
  EXPECT_EQ(labels.join(u'|'), "|||F 0||F25|F38|F50|F61|F75||F100|||");
  EXPECT_EQ(p.Fibo[FiboLevel(-3)], Currency(-61.8));  // the level values stay
}

// A reset brings every field back to its default, whatever the record held;
// the keyless fields that the defaults do not set keep their value.
TEST(ChartParamDefaults, ResetFromAnyState) {
  TChartParam fresh, dirty;
  GetDefChartParam(chtMon, 6, fresh);
  // Each field gets a value that differs from the default of this very bar kind and set, so a
  // field the reset forgets still differs from the fresh record.
  for (const auto& f : F()) f.Set(dirty, OtherValue(f, f.DefaultFor(chtMon, 6)));
  GetDefChartParam(chtMon, 6, dirty);
  for (const auto& f : F()) {
    // Fields with this flag must still hold the dirty value after the reset, so here a difference
    // is the right result.
    if (f.Flags & pfNoDefault)
      EXPECT_FALSE(f.Equal(dirty, fresh));
    else
      EXPECT_TRUE(f.Equal(dirty, fresh)) << f.Key.toStdString();
  }
  // The default listed for these two is 0, and OtherValue made it 7 before the reset.
  EXPECT_EQ(dirty.PivoSpare, 7);
  EXPECT_EQ(dirty.Dvr3Spare, 7);

  // Another bar kind: only what does not depend on the bar kind.
  TChartParam other;
  // Both averages start from 99 to show which of them the call writes. Ave1 has defaults by bar
  // kind and none for chtYear, so it stays 99; Ave4 has one default for all kinds and becomes 14.
  other.Ave1 = 99;
  other.Ave4 = 99;
  GetDefChartParam(chtYear, 8, other);
  EXPECT_EQ(other.Ave1, 99);
  EXPECT_EQ(other.Ave4, 14);
  EXPECT_EQ(other.ExCd, "998407");
}

TEST(ChartParamFields, EqualityAndDifferingKeys) {
  TChartParam a, b;
  GetDefChartParam(chtDay, 3, a);
  GetDefChartParam(chtDay, 3, b);
  EXPECT_TRUE(a == b);
  QStringList differing;
  // Lists the keys whose fields differ between a and b as they are at the time of the call. It
  // clears the list first, so it can be run again after each change.
  auto collect = [&] {
    differing.clear();
    ForEachParamKey(F(), false, [&](const auto& f, const QString& key) {
      if (!f.Equal(a, b)) differing << key;
    });
  };
  collect();
  EXPECT_TRUE(differing.isEmpty());  // a record equal to its defaults writes no key
  b.Rr2 = 31;
  // The array index is the item's distance from AxisHFirst, which for chiMACD is 41.
  b.AxisH[chiMACD - AxisHFirst] = Currency(3);
  b.AveKSpare = 5;  // in the record, but never a key
  collect();
  // The keys come in table order, not in the order of the changes: Rr2 was changed first but is
  // listed last. The spare field makes no entry.
  EXPECT_EQ(differing, (QStringList{"AxisHchiMACD", "Rr2"}));
  EXPECT_FALSE(a == b);
  // Takes back the two keyed changes, so that the spare field alone decides the next comparison.
  b = a;
  b.AveKSpare = 5;
  EXPECT_FALSE(a == b);  // keyless fields take part in comparing
}

// A record's equality over its table: two records built on storage of
// unlike bytes (so nothing between the fields may count) and given the same
// values are equal, and a change of any one field, keyless ones included,
// makes them unequal.
template <class TRecord, class TDefaults>
void ExpectEqualityByEveryField(std::span<const TParamField<TRecord>> Fields, TDefaults Defaults) {
  // Raw storage with the record's alignment, so that the bytes can be filled before a record is
  // built on them.
  alignas(TRecord) unsigned char storeA[sizeof(TRecord)];
  alignas(TRecord) unsigned char storeB[sizeof(TRecord)];
  // 0x5a and 0xa5 differ in every bit. Padding that keeps the fill is therefore unlike in the two
  // records, and a comparison of raw memory would call them unequal.
  std::memset(storeA, 0x5a, sizeof(storeA));
  std::memset(storeB, 0xa5, sizeof(storeB));
  // Without parentheses on purpose: TRecord() could zero the storage first and wipe out the fill.
  // A member that neither the constructor nor Defaults sets keeps the fill and makes the first
  // comparison fail.
  TRecord& a = *new (storeA) TRecord;
  TRecord& b = *new (storeB) TRecord;
  Defaults(a);
  Defaults(b);
  EXPECT_TRUE(a == b);
  for (const auto& f : Fields) {
    // Starts again from a, so that exactly one field differs in each round.
    b = a;
    f.Set(b, OtherValue(f, f.Get(a)));
    EXPECT_FALSE(a == b) << f.Key.toStdString() << " at " << f.Offset;
    // Copying back must restore equality, which also shows that assignment carries this field
    // over.
    b = a;
    EXPECT_TRUE(a == b) << f.Key.toStdString() << " at " << f.Offset;
  }
  // Records built by placement new are not destroyed with their storage, so the destructors are
  // called by hand to release what members such as QString own.
  a.~TRecord();
  b.~TRecord();
}

TEST(ChartParamFields, EqualityByEveryFieldAlone) {
  // The chart record and the threshold record go through the same check, each with its own table
  // and default function.
  ExpectEqualityByEveryField(F(), [](TChartParam& p) { GetDefChartParam(chtDay, 3, p); });
  ExpectEqualityByEveryField(SimThFields(), [](TSimThRec& r) { GetDefSimParams(chtWeek, 3, r); });
}

// Item sets compare by the items their field uses, the others not counting.
TEST(ChartParamFields, ItemSetEqualityByTheFieldsItems) {
  // The item to toggle in each of the three sets, and whether the records should still be equal
  // afterwards.
  struct TRow {
    TChtItem Shown;
    TSimItem Simulated, Marked;
    bool Equal;
  };
  // Outside every field's items, as smNone is: a row that changes nothing there.
  const auto none = TChtItem(255);
  // Equal is false where the item belongs to the set it is put in. The same item can count in one
  // set and not in another: smYsmu makes a difference in Simulations but not in SimMarks.
  const TRow rows[] = {
      {none, smNone, smNone, true},
      {chiAv1, smNone, smNone, false},
      {TChtItem(ChtItemCount + 2), smNone, smNone, true},  // beyond the chart items
      {none, smNon1, smNone, true},                        // before the signals
      {none, smAv1k, smNone, false},
      {none, smYsmu, smNone, false},
      {none, smNone, smAv1k, false},
      {none, smNone, smYsmu, true},  // marks are buys only
  };
  for (const TRow& r : rows) {
    TItemSetRec a, b;
    GetDefSlotItems(chtDay, 3, a);
    // The items are taken out of a first. If a default already held one, including it in b would
    // change nothing and the row would report equality for the wrong reason.
    a.ChtIndexs.Exclude(r.Shown);
    a.Simulations.Exclude(r.Simulated);
    a.SimMarks.Exclude(r.Marked);
    b = a;
    b.ChtIndexs.Include(r.Shown);
    b.Simulations.Include(r.Simulated);
    b.SimMarks.Include(r.Marked);
    EXPECT_EQ(a == b, r.Equal) << int(r.Shown) << " " << int(r.Simulated) << " " << int(r.Marked);
    // The record's own operator and the comparison over the field table must agree, whichever
    // answer the row expects.
    EXPECT_EQ(a == b, ParamsEqual(ItemSetFields(), a, b)) << int(r.Shown) << " " << int(r.Simulated);
  }
}

// Every keyed field survives its text: write a non-default value, read it
// back into a default record.
TEST(ChartParamFields, EveryFieldSurvivesItsText) {
  TChartParam def, changed;
  GetDefChartParam(chtDay, 30, def);
  changed = def;
  for (const auto& f : F())
    if (f.HasKey()) f.Set(changed, OtherValue(f, f.Get(def)));
  // Starts from the same defaults as changed did, so the keyless fields, which are never written
  // as text, already match in the final comparison.
  TChartParam read = def;
  for (const auto& f : F()) {
    if (!f.HasKey()) continue;
    // Makes sure there is something to carry over. If the value equalled the default, a FromText
    // that did nothing would pass.
    ASSERT_FALSE(f.Equal(def, changed)) << f.Key.toStdString();
    EXPECT_TRUE(f.FromText(read, f.ToText(changed))) << f.Key.toStdString();
  }
  // Compares whole records, so a FromText that also wrote to a neighbouring field would show up
  // here.
  EXPECT_TRUE(read == changed);
}

TEST(ChartParamFields, ValueTexts) {
  // Taken is the result expected from FromText. When it is false, Back is the default, because
  // refused text must leave the field as it was.
  struct TRow {
    const char* Key;
    const char* Text;
    bool Taken;
    const char* Back;  // the value's text after reading
  };
  // Defaults in force are those of chtDay, set 8: -5 for ThAv1k, 5 for Ave1, 3 for OldKn. OldKn
  // takes 0 to 5, so 6 and -1 are refused and not clamped. Av1Md refuses 256, which cut to one
  // byte would become 0. Empty text is refused for a number but is a valid value for a string.
  const TRow rows[] = {
      {"ThAv1k", "-0.1", true, "-0.1"},
      {"ThAv1k", "2.5", true, "2.5"},
      {"ThAv1k", "1000000", true, "1000000"},
      {"ThAv1k", "1.23456", true, "1.2346"},  // more than four decimals: rounded
      {"ThAv1k", "1,5", true, "1.5"},
      {"ThAv1k", "abc", false, "-5"},
      {"ThAv1k", "", false, "-5"},
      {"ThAv1k", "1e300", false, "-5"},
      {"Ave1", "17", true, "17"},
      {"Ave1", " 17 ", true, "17"},
      {"Ave1", "-3", true, "-3"},
      {"Ave1", "x", false, "5"},
      {"Ave1", "1.5", false, "5"},
      {"Cop3", "10", true, "10"},
      {"AvAkUp", "1", true, "1"},
      {"AvAkUp", "2", true, "1"},  // any non-zero number is true
      {"AvAkUU", "0", true, "0"},
      {"AvAkUp", "yes", false, "0"},
      {"OldKn", "0", true, "0"},
      {"OldKn", "5", true, "5"},
      {"OldKn", "6", false, "3"},
      {"OldKn", "-1", false, "3"},
      {"Av1Md", "256", false, "1"},
      {"FiboS5", "", true, ""},  // an empty label hides the level
      {"HgAS", "変化日", true, "変化日"},
  };
  for (const TRow& r : rows) {
    // Built anew for each row, so that a refused text is compared with the default and not with
    // the previous row's value.
    TChartParam p;
    GetDefChartParam(chtDay, 8, p);
    const auto& f = Field(r.Key);
    EXPECT_EQ(f.FromText(p, QString::fromUtf8(r.Text)), r.Taken) << r.Key << "=" << r.Text;
    EXPECT_EQ(f.ToText(p), QString::fromUtf8(r.Back)) << r.Key << "=" << r.Text;
  }
  EXPECT_EQ(Field("ExCd").Flags & pfCodeSets, pfCodeSets);
  EXPECT_EQ(Field("Cop3").Flags & pfFloatText, pfFloatText);
}

TEST(ChartParamValueLists, LabelsByValue) {
  // The enumerators count from 0 and serve as indexes into the labels, so the size must be the
  // last one plus 1. A new enumerator needs its label at the same position, or the labels after it
  // shift.
  EXPECT_EQ(PriceSourceLabels().size(), psCandlePower + 1);
  EXPECT_EQ(PriceSourceLabels()[psHLC3], "３値　　　(高安終)");
  EXPECT_EQ(AvgKindLabels().size(), akRMA + 1);
  EXPECT_EQ(MaMethodLabels()[mmVWAP], "ＶＷＡＰ");
  // Picks an entry by its enumerator, so a list of the right length but in the wrong order would
  // still be noticed at the entries tested.
  EXPECT_EQ(SignalRuleLabels()[srContraTurn], "逆張：Λ∨");
  EXPECT_EQ(CrossRuleLabels()[crAny], "単純：クロス");
  EXPECT_EQ(ScaleKindLabels()[skRelativePct], "相対％表示");
  EXPECT_EQ(BarColourLabels()[bcByRiseFall], "上昇下降");
  EXPECT_EQ(SignJudgeLabels()[sjJudge], "正負：判定");
}

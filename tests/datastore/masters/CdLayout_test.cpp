/*
 * Checks the stock master's field table by position, type and size, then the two ways its names
 * are compared. A result name is looked up in an open dataset without regard to case, while the
 * comparison of two layouts treats case as a difference. The tests on open datasets work in a
 * temporary program folder and use the data module's own datasets.
 */
#include "datastore/masters/CdLayout.h"

#include <gtest/gtest.h>

#include <QSet>

#include "common/TestSupport.h"
#include "datastore/masters/LibDm.h"

TEST(CdLayoutTest, FieldsFromTheTable) {
  const TFieldDefs defs = CdFieldDefs();
  EXPECT_EQ(CdIdentityFieldCount(), 38);
  // The identity fields fill indexes 0 to 37, so the first result field sits at the index equal to
  // their count.
  EXPECT_EQ(defs.IndexOf(CdFirstResultField), 38);
  // 521 result fields, then the five write-back families and OldEd.
  EXPECT_EQ(defs.Count(), 38 + 521 + 5 * 3 + 1);
  // Last of the 521 result fields: 38 + 520 = 558. The fifteen write-back fields and OldEd follow,
  // which makes 575 in all.
  EXPECT_EQ(defs.IndexOf("SiFgsM"), 38 + 520);
  EXPECT_EQ(defs[defs.Count() - 1].Name, "OldEd");

  QSet<QString> names;
  for (const TFieldDef& d : defs) {
    // Lookups ignore case, so two names differing only in case would hide one field behind the
    // other.
    EXPECT_FALSE(names.contains(d.Name.toLower())) << d.Name.toStdString();
    names.insert(d.Name.toLower());
    EXPECT_EQ(d.Size > 0, d.DataType == TFieldType::ftString) << d.Name.toStdString();
  }
  struct {
    const char* Name;
    TFieldType Type;
    int Size;
  } probes[] = {{"Kn", TFieldType::ftString, 2},       {"Cd", TFieldType::ftString, 10},
                {"Nam", TFieldType::ftString, 50},     {"Txt3", TFieldType::ftMemo, 0},
                {"Up", TFieldType::ftDateTime, 0},     {"Tag", TFieldType::ftInteger, 0},
                {"SHLEM", TFieldType::ftString, 50},   {"UpVal", TFieldType::ftCurrency, 0},
                {"ZDkM2", TFieldType::ftCurrency, 0},  {"KCntW", TFieldType::ftInteger, 0},
                {"VsHLD", TFieldType::ftString, 18},   {"Av1ND", TFieldType::ftCurrency, 0},
                {"RsMZGw", TFieldType::ftCurrency, 0}, {"IcYM", TFieldType::ftString, 5},
                {"SimUsW", TFieldType::ftString, 200}, {"SiFgsD", TFieldType::ftString, 100},
                {"HLCntW", TFieldType::ftString, 20},  {"TrFgM", TFieldType::ftInteger, 0}};
  for (const auto& p : probes) {
    const TFieldDef* d = defs.Find(p.Name);
    ASSERT_NE(d, nullptr) << p.Name;
    EXPECT_EQ(d->DataType, p.Type) << p.Name;
    EXPECT_EQ(d->Size, p.Size) << p.Name;
  }
  // File order: the slopes of the three averages are grouped by bar kind.
  EXPECT_EQ(defs.IndexOf("Av1NW"), defs.IndexOf("Av3ND") + 1);
}

TEST(CdLayoutTest, ResultNamesAreFoundIgnoringCase) {
  TScopedProgramFolder folder;
  TLibDmF dm;
  dm.cdsCd->CreateDataSet();
  dm.cdsCd->Append();
  // The weekly member of the stem RsMZG, built as the screening builds it.
  dm.cdsCd->FieldByName(QStringLiteral("RsMZG") + "W")->SetAsCurrency(Currency(12));
  dm.cdsCd->FieldByName("kmaZGD")->SetAsCurrency(Currency(3));
  dm.cdsCd->Post();
  EXPECT_EQ(dm.cdsCd->FieldByName("RsMZGw")->AsCurrency(), Currency(12));
  EXPECT_EQ(dm.cdsCd->FieldByName("KmaZGD")->AsCurrency(), Currency(3));
}

TEST(CdLayoutTest, OneChangedFieldSizeOrTypeIsAnotherLayout) {
  TScopedProgramFolder folder;
  TLibDmF dm;
  TClientDataSet sample;
  sample.FieldDefs() = CdFieldDefs();
  sample.CreateDataSet();
  sample.SaveToFile(folder.Path() + "Sample.db");

  // Writes a layout altered by change to Cd.db, opens it beside the untouched sample and tells
  // whether the two differ. Both datasets are closed before returning, because the next call
  // writes Cd.db again.
  const auto changed = [&](auto change) {
    TClientDataSet local;
    local.FieldDefs() = CdFieldDefs();
    change(local.FieldDefs());
    local.CreateDataSet();
    local.SaveToFile(folder.Path() + "Cd.db");
    OpenCds(*dm.cdsCd, folder.Path() + "Cd.db", {}, false);
    OpenCds(*dm.cdsTemp, folder.Path() + "Sample.db", {}, false);
    const bool same = SameCdsFields(*dm.cdsCd, *dm.cdsTemp);
    CloseCds(*dm.cdsCd);
    CloseCds(*dm.cdsTemp);
    return !same;
  };
  EXPECT_FALSE(changed([](TFieldDefs&) {}));
  EXPECT_TRUE(changed([](TFieldDefs& d) { d.Find("Nam")->Size = 40; }));
  EXPECT_TRUE(changed([](TFieldDefs& d) { d.Find("KCntD")->DataType = TFieldType::ftCurrency; }));
  EXPECT_TRUE(changed([](TFieldDefs& d) { d.resize(d.size() - 1); }));
  // One letter's case is enough to make another layout, although a lookup would find the field
  // under either spelling.
  EXPECT_TRUE(changed([](TFieldDefs& d) { d.Find("RsMZGw")->Name = "RsMZGW"; }));
}

// The write routines of a master row: nothing written on a failed
// condition, the price quad's text, the ratio's and the trading value's
// arithmetic.

#include "screening/MasterWrites.h"

#include <gtest/gtest.h>

#include "MasterFixture.h"

namespace {

// The lambdas capture nothing, so they convert to plain function pointers, and each carries its
// own arguments.
struct TWriteCase {
  const char* Name;
  void (*Write)(TField*);
  const char* Field;
  QString Expected;  // the field's text afterwards; "old" when untouched
};

TEST(MasterWritesTest, EachRoutineWritesOnlyWhenItsConditionHolds) {
  // The quad needs an open and a low but accepts a fourth price of 0; it rounds 2.125 to 2.13 and
  // ends with a comma. The ratio is a plain quotient to four decimals: -100 / 3 = -33.3333. The
  // trading value counts in units of 1e9: 1,000 x 1,000 = 1e6 gives 0.001. 9e11 x 9e11 is far
  // beyond a 64-bit currency, and then a 0 is written instead of the old value being kept.
  const TWriteCase cases[] = {
      {"currency zero keeps", [](TField* f) { WriteCurrField(f, Currency()); }, "Jika", "old"},
      {"currency non-zero", [](TField* f) { WriteCurrField(f, Currency(-3)); }, "Jika", "-3"},
      {"string empty keeps", [](TField* f) { WriteStrField(f, {}); }, "Nam", "old"},
      {"string", [](TField* f) { WriteStrField(f, QStringLiteral("トヨタ")); }, "Nam", "トヨタ"},
      {"quad open 0 keeps",
       [](TField* f) { WritePriceQuadField(f, Currency(), Currency(2), Currency(1), Currency(9)); }, "SHLED", "old"},
      {"quad low 0 keeps", [](TField* f) { WritePriceQuadField(f, Currency(1), Currency(2), Currency(), Currency(9)); },
       "SHLED", "old"},
      {"quad fourth 0 written",
       [](TField* f) { WritePriceQuadField(f, Currency(1.5), Currency(2.125), Currency(1), Currency()); }, "SHLED",
       "1.5,2.13,1,0,"},
      {"ratio zero denominator keeps", [](TField* f) { WriteRatioField(f, Currency(5), Currency()); }, "ZenD", "old"},
      {"ratio negative denominator keeps", [](TField* f) { WriteRatioField(f, Currency(5), Currency(-2)); }, "ZenD",
       "old"},
      {"ratio", [](TField* f) { WriteRatioField(f, Currency(-100), Currency(3)); }, "ZenD", "-33.3333"},
      {"trading value zero volume keeps", [](TField* f) { WriteTradeValueField(f, Currency(), Currency(9)); }, "BDaiD",
       "old"},
      {"trading value 1,000 at 1,000", [](TField* f) { WriteTradeValueField(f, Currency(1000), Currency(1000)); },
       "BDaiD", "0.001"},
      {"trading value overflow gives 0", [](TField* f) { WriteTradeValueField(f, Currency(9e11), Currency(9e11)); },
       "BDaiD", "0"},
  };
  for (const TWriteCase& c : cases) {
    // A fresh master per case, so no value written by an earlier routine can pass for this one's.
    auto cds = MakeMaster();
    TField* f = cds->FieldByName(QLatin1String(c.Field));
    cds->Edit();
    // The field gets a known value first, text or 7 by its type, so that a routine that keeps the
    // field can be told from one that writes an empty text or a zero.
    if (f->DataType() == TFieldType::ftString || f->DataType() == TFieldType::ftMemo)
      f->SetAsString(QStringLiteral("old"));
    else
      f->SetAsCurrency(Currency(7));
    c.Write(f);
    cds->Post();
    const QString old = f->DataType() == TFieldType::ftString ? QStringLiteral("old") : QStringLiteral("7");
    // A case's "old" stands for that first value, which reads back as "7" from a currency field.
    EXPECT_EQ(f->AsString(), c.Expected == QLatin1String("old") ? old : c.Expected) << c.Name;
  }
  WriteCurrField(nullptr, Currency(1));  // a missing field writes nothing
}

// A tie goes to the even tenth: 12.35 lies between 12.3 and 12.4 and gives 12.4, 12.25 gives 12.2.
// -0.06 is no tie and goes to the nearest tenth, -0.1.
TEST(MasterWritesTest, TenthsRoundHalfToEven) {
  EXPECT_EQ(RoundTenths(Currency(12.34)), Currency(12.3));
  EXPECT_EQ(RoundTenths(Currency(12.35)), Currency(12.4));
  EXPECT_EQ(RoundTenths(Currency(12.25)), Currency(12.2));
  EXPECT_EQ(RoundTenths(Currency(-0.06)), Currency(-0.1));
}

TEST(MasterWritesTest, KeptFieldsFollowAMasterReopenedInAnotherLayout) {
  auto cds = MakeMaster();
  TMasterFields fields;
  // Asked for in lower case on purpose: the lookup must find "Ed" whatever the case of the name.
  TField* ed = fields.Field(*cds, QStringLiteral("ed"));
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed, cds->FindField(QStringLiteral("Ed")));
  // An unknown name gives a null pointer, which the write routines accept and ignore.
  EXPECT_EQ(fields.Field(*cds, QStringLiteral("NoSuchField")), nullptr);
  // The same dataset made again with "Ed" at another position.
  cds->Close();
  // The old definitions are dropped first, so the new layout holds just "Cd" at 0 and "Ed" at 1.
  // The same TMasterFields object is used before and after, so a position or pointer kept from the
  // old layout would show here. The pointer ed belongs to the old layout and is not used again.
  cds->FieldDefs() = TFieldDefs();
  cds->FieldDefs().Add(QStringLiteral("Cd"), TFieldType::ftString, 10);
  cds->FieldDefs().Add(QStringLiteral("Ed"), TFieldType::ftCurrency);
  cds->CreateDataSet();
  TField* moved = fields.Field(*cds, QStringLiteral("Ed"));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->Index(), 1);
  // One object also has to follow a change to a different dataset, here one with the full layout
  // again.
  auto other = MakeMaster();
  EXPECT_EQ(fields.Field(*other, QStringLiteral("Ed")), other->FindField(QStringLiteral("Ed")));
}

}  // namespace

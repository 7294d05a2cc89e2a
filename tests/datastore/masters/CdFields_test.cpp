// The master's field catalogue: every id names its file fields, spelt as the
// file spells them.
#include "datastore/masters/CdFields.h"

#include <gtest/gtest.h>

#include "datastore/masters/CdLayout.h"

namespace {

// Each case follows one route from id, bar kind and digit to a name. Bar kinds 0, 1 and 2 normally
// add D, W and M to the stem, and a digit follows that letter, so ZDk with kind 1 and digit 2
// gives ZDkW2.
TEST(CdFields, NamesByIdAndBarKind) {
  struct TCase {
    const char* Name;
    TCdField Id;
    int Style, Digit;
    const char* Field;
  };
  const TCase cases[] = {
      {"single field ignores the bar kind", TCdField::Ed, 1, 0, "Ed"},
      {"daily member", TCdField::Zen, 0, 0, "ZenD"},
      {"monthly member", TCdField::BDai, 2, 0, "BDaiM"},
      {"no bar kind gives the stem", TCdField::Zen, -1, 0, "Zen"},
      {"bar kind outside 0..2 gives the stem", TCdField::Zen, 3, 0, "Zen"},
      {"digit family", TCdField::ZDk, 1, 2, "ZDkW2"},
      {"weekly member spelt with a small letter", TCdField::RsMZG, 1, 0, "RsMZGw"},
      {"other members of that family", TCdField::RsMZG, 2, 0, "RsMZGM"},
  };
  for (const TCase& c : cases) EXPECT_EQ(CdFieldName(c.Id, c.Style, c.Digit), QLatin1String(c.Field)) << c.Name;
}

TEST(CdFields, IndexNamesJoinSingleFieldsBySemicolons) {
  EXPECT_EQ(CdFieldNames({TCdField::Kn, TCdField::Ns, TCdField::Gs, TCdField::Cd}), QStringLiteral("Kn;Ns;Gs;Cd"));
  EXPECT_EQ(CdFieldNames({TCdField::Cd}), QStringLiteral("Cd"));
  EXPECT_TRUE(CdFieldNames({}).isEmpty());
}

TEST(CdFields, EveryLayoutFieldComesFromOneRowAndEveryRowIsFound) {
  const TFieldDefs defs = CdFieldDefs();
  // The count adds up what each row must contribute, and the final comparison with defs.Count()
  // catches a layout field that no row accounts for.
  int expected = 0;
  for (const TCdFieldRow& row : CdFieldRows()) {
    EXPECT_EQ(CdFieldOf(QString::fromLatin1(row.Name).toLower()), row.Id) << row.Name;
    switch (row.Shape) {
      case TCdFieldShape::Single:
        expected += 1;
        EXPECT_GE(defs.IndexOf(CdFieldName(row.Id)), 0) << row.Name;
        break;
      // Nine is three bar kinds times three digits; these names are only counted here, not looked
      // up one by one.
      case TCdFieldShape::PerStyleDigits:
        expected += 9;
        break;
      default:
        expected += 3;
        for (int style = 0; style < 3; ++style) EXPECT_GE(defs.IndexOf(CdFieldName(row.Id, style)), 0) << row.Name;
    }
  }
  EXPECT_EQ(defs.Count(), expected);
  // An unknown name gives an empty optional, not some default id.
  EXPECT_FALSE(CdFieldOf(QStringLiteral("NoSuchField")).has_value());
}

}  // namespace

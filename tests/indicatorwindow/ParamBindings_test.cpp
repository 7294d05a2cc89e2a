// The binding rows as data: each names a field of its record with a type its
// control can carry, a control name used once, bounds that hold a value and
// the rules the transfer knows.

#include "indicatorwindow/ParamBindings.h"

#include <gtest/gtest.h>

#include <QSet>

#include "indicatorwindow/IndexCatalogue.h"

namespace {

// The lookup result is dereferenced unchecked, so the key must already be known to exist in the
// row's record.
TParamType RowFieldType(const TParamBinding& row, const QString& key) {
  if (row.Rec == TBindRec::SimThs) return SimThFieldOf(key)->Type;
  return ParamFieldOf(key)->Type;
}

// Says whether a control of the row's kind can hold a field of this type. Lists and CheckInt take
// Integer or Byte, Check takes Boolean, and an edit depends on its data type. There is no default
// case: a kind without one here ends at the final false and fails the test until it is added.
bool Carries(const TParamBinding& row, TParamType type) {
  const bool number = type == TParamType::Integer || type == TParamType::Byte;
  switch (row.Kind) {
    case TBindKind::Edit:
      if (row.DataType == dtString) return type == TParamType::String;
      return number || type == TParamType::Currency;
    case TBindKind::Combo:
    case TBindKind::ExpRadio:
    case TBindKind::RadioGroup:
    case TBindKind::CheckInt:
      return number;
    case TBindKind::Check:
      return type == TParamType::Boolean;
    case TBindKind::RadioPair:
      // A radio pair normally shows the two states of a Boolean; only the IntPair rule stores a
      // number instead.
      return row.Rule == TBindRule::IntPair ? number : type == TParamType::Boolean;
  }
  return false;
}

}  // namespace

TEST(ParamBindingsTest, EveryRowNamesAFieldOfItsRecordThatItsControlCanCarry) {
  for (const TParamBinding& row : ParamBindings()) {
    SCOPED_TRACE(row.Control.toStdString());
    for (const QString& key : {row.Key, row.AltKey}) {
      // Either key of a row may be empty and then names no field.
      if (key.isEmpty()) continue;
      const bool found = row.Rec == TBindRec::SimThs ? SimThFieldOf(key) != nullptr : ParamFieldOf(key) != nullptr;
      // ASSERT leaves the test here, before RowFieldType would dereference a null field.
      ASSERT_TRUE(found) << key.toStdString();
      EXPECT_TRUE(Carries(row, RowFieldType(row, key))) << key.toStdString();
    }
  }
}

TEST(ParamBindingsTest, KeylessFieldsAreReachedThroughTheirMembers) {
  TChartParam p;
  p.AveKSpare = 1;
  p.FiboCSpare = -7;
  ASSERT_NE(ParamFieldOf(QStringLiteral("AveKCL")), nullptr);
  ASSERT_NE(ParamFieldOf(QStringLiteral("FiboDc")), nullptr);
  // The record was filled with two different values, so a getter that reads the wrong member is
  // noticed. std::get throws if the field hands back anything but an int, which checks the type as
  // well.
  EXPECT_EQ(std::get<int>(ParamFieldOf(QStringLiteral("AveKCL"))->Get(p)), 1);
  EXPECT_EQ(std::get<int>(ParamFieldOf(QStringLiteral("FiboDc"))->Get(p)), -7);
  EXPECT_EQ(ParamFieldOf(QStringLiteral("NoSuchField")), nullptr);
}

TEST(ParamBindingsTest, ControlNamesAreUniqueAndFoundAgain) {
  QSet<QString> names;
  for (const TParamBinding& row : ParamBindings())
    for (const QString& name : {row.Control, row.Control2}) {
      if (name.isEmpty()) continue;
      EXPECT_FALSE(names.contains(name)) << name.toStdString();
      names.insert(name);
      // Compares addresses, not contents: both names of a two-control row must lead back to the
      // very same table entry.
      EXPECT_EQ(FindBinding(name), &row) << name.toStdString();
    }
  EXPECT_EQ(FindBinding(QStringLiteral("NoSuchControl")), nullptr);
}

TEST(ParamBindingsTest, FieldsAreBoundOnceExceptTheSharedDeviationChoice) {
  QSet<QString> seen;
  for (const TParamBinding& row : ParamBindings()) {
    // Rows with this rule share a field on purpose; they are neither checked nor recorded.
    if (row.Rule == TBindRule::SharedAve1D2) continue;
    for (const QString& key : {row.Key, row.AltKey})
      if (!key.isEmpty()) {
        // The prefix keeps the keys of the two records apart, so the same key in both does not
        // count as bound twice.
        const QString full = (row.Rec == TBindRec::SimThs ? QStringLiteral("th:") : QString()) + key;
        EXPECT_FALSE(seen.contains(full)) << full.toStdString();
        seen.insert(full);
      }
  }
}

TEST(ParamBindingsTest, BoundsHoldAValueAndListsHaveItems) {
  for (const TParamBinding& row : ParamBindings()) {
    SCOPED_TRACE(row.Control.toStdString());
    // Min may equal Max, but a step of zero is refused. A period has one of just two maxima, 9999
    // or 400.
    if (row.IsNumericEdit()) {
      EXPECT_LE(row.Min, row.Max);
      EXPECT_GT(row.Step, Currency(0));
      if (row.Flags & bfPeriod) EXPECT_TRUE(row.Max == Currency(9999) || row.Max == Currency(400));
    }
    const bool listed =
        row.Kind == TBindKind::Combo || row.Kind == TBindKind::ExpRadio || row.Kind == TBindKind::RadioGroup;
    // The shift choice is filled for the bar kind when the panel switches.
    if (listed && row.Rule != TBindRule::ShiftStyle) EXPECT_FALSE(row.ItemTexts().isEmpty());
    // An ExpRadio may offer six choices at most.
    if (row.Kind == TBindKind::ExpRadio) EXPECT_LE(row.ItemTexts().size(), 6);
  }
}

TEST(ParamBindingsTest, PagesCarryFieldsOnlyWhereTheCatalogueHasAnItem) {
  for (const TParamBinding& row : ParamBindings()) {
    // Page 0 is no catalogue page, so its rows are passed over. Pages 2, 6, 25 and 29 must have no
    // row at all.
    if (row.Page == 0) continue;
    EXPECT_FALSE(PageItemName(row.Page).isEmpty()) << row.Control.toStdString() << " page " << row.Page;
    EXPECT_NE(row.Page, 2);
    EXPECT_NE(row.Page, 6);
    EXPECT_NE(row.Page, 25);
    EXPECT_NE(row.Page, 29);
  }
}

TEST(ParamBindingsTest, SixteenCombosAreStoredOnlyAsTheirOwnSender) {
  QStringList want = {"cmbAve1D2", "cmbAve2D2", "cmbAve3D2", "cmbAveZ1D", "cmbAveZ2D", "cmbAveZ3D",
                      "cmbAveZ1G", "cmbAveZ2G", "cmbAveZ3G", "cmbAveAD",  "cmbAveBD",  "cmbAveCD",
                      "cmbAveAD1", "cmbAveBD1", "cmbAveCD1", "cmbExCdD1"};
  QStringList got;
  for (const TParamBinding& row : ParamBindings())
    if (row.Rule == TBindRule::SenderOnly || row.Rule == TBindRule::SharedAve1D2 || row.Rule == TBindRule::ExCdPlace)
      got << row.Control;
  // Both lists are sorted, so the order of the table does not matter, but a missing, extra or
  // doubled control still fails.
  got.sort();
  want.sort();
  EXPECT_EQ(got, want);
}

TEST(ParamBindingsTest, OnlyTheDmiAndForceIndexPeriodsOfTheLaterPagesStopAt400) {
  const QSet<QString> upTo400 = {"Dmi10E", "Dmi11E", "Dmi21E", "Dmi22E", "For1E", "For2E"};
  int periods = 0;
  for (const TParamBinding& row : ParamBindings()) {
    // Looks at period edits from page 44 on and leaves earlier pages out of the count.
    if (row.Page < 44 || !(row.Flags & bfPeriod)) continue;
    ++periods;
    SCOPED_TRACE(row.Control.toStdString());
    // One flag decides both expectations: Dmi10E needs maximum 400 with tag -2, while a control
    // outside the set needs 9999 with tag -1.
    const bool short400 = upTo400.contains(row.Control);
    EXPECT_EQ(row.Max, Currency(short400 ? 400 : 9999));
    EXPECT_EQ(row.Tag, short400 ? -2 : -1) << "the maximum the panel sets at creation";
  }
  // Guards against a filter that matches too little, since the loop would then pass without
  // checking anything.
  EXPECT_GT(periods, 80);
}

// Index counts from zero, so index 1 is the second entry. Count pins the length as well: cmbSvrD2
// has its N Signal at index 4, the last of 5.
TEST(ParamBindingsTest, ListsAreIndexedAsTheMapsGiveThem) {
  struct TCase {
    const char* Name;
    const char* Control;
    int Index;
    const char* Text;
    int Count;
  } cases[] = {
      {"candle power puts RMA second", "cmbCc1A", 1, "ＲＭＡ", 3},
      {"an average kind puts EMA second", "cmbMacdD1", 1, "ＥＭＡ", 3},
      {"one-candle shapes from the shared list", "cmbAsA2k", 3, "03：下影小陰線", 27},
      {"two-candle shapes from the shared list", "cmbAsB1u", 0, "00：設定なし", 22},
      {"three-candle shapes from the shared list", "cmbAsC3k", 0, "00：設定なし", 16},
      {"the VWAP slope has three trend rules", "expVwp1GJ", 2, "順張：末尾", 3},
      {"the SVR signal adds N Signal", "cmbSvrD2", 4, "N Signal", 5},
      {"the Force bars", "cmbForD3", 3, "ForcdCD (短-長)", 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TParamBinding* row = FindBinding(QString::fromLatin1(c.Control));
    ASSERT_NE(row, nullptr);
    const QStringList items = row->ItemTexts();
    // Must come before the indexing below, which would otherwise run past a list that is too
    // short.
    ASSERT_EQ(items.size(), c.Count);
    EXPECT_EQ(items[c.Index], QString::fromUtf8(c.Text));
  }
}

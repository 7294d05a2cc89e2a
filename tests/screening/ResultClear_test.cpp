// Clearing the results of a master row by field order.

#include "screening/ResultClear.h"

#include <gtest/gtest.h>

#include "MasterFixture.h"

namespace {

// Every field after "Cd" holds a value.
void FillRow(TClientDataSet& cds) {
  // Field values can be set only while the row is in edit state; the Post at the end returns it to
  // browse.
  cds.Edit();
  // Starting after "Cd" keeps the stock code, which the test checks after the clearing.
  const int from = cds.FieldByName(QStringLiteral("Cd"))->Index() + 1;
  for (int i = from; i < cds.FieldCount(); ++i) {
    TField* f = cds.Fields(i);
    if (f->DataType() == TFieldType::ftString || f->DataType() == TFieldType::ftMemo)
      f->SetAsString(QStringLiteral("1"));
    else if (f->DataType() == TFieldType::ftBoolean)
      f->SetAsBoolean(true);
    else
      f->SetAsInteger(1);
  }
  cds.Post();
}

TEST(ResultClearTest, ClearsExactlyTheChosenRanges) {
  // The names are samples from the ranges and from the fields around them. "Up" is cleared by the
  // download flag while "UpVal" is kept: the place in the layout decides, not the name. "Nam" and
  // "Sb" survive even with both flags set, so the two ranges do not cover the whole row.
  const struct {
    const char* Name;
    bool Download, Screening;
    // Fields expected null / kept.
    std::vector<const char*> Cleared, Kept;
  } cases[] = {
      {"download",
       true,
       false,
       {"Up", "Tag", "Ed", "SHLEM", "InYoD", "ZDkM2", "BDaiM"},
       {"Nam", "Txt3", "Sb", "ROE", "Kesn", "UpVal", "KPosD", "OldEd", "TrFgM"}},
      {"screening",
       false,
       true,
       {"KPosD", "HLCntW", "OldEd", "TrFgM", "BoBZGD"},
       {"Up", "SHLEM", "Sb", "InYoD", "BDaiM"}},
      {"both", true, true, {"Up", "BDaiM", "KPosD", "OldEd"}, {"Nam", "Sb", "UpVal"}},
      {"neither", false, false, {}, {"Up", "BDaiM", "KPosD", "OldEd"}},
  };
  for (const auto& c : cases) {
    auto cds = MakeMaster();
    FillRow(*cds);
    ClearCdResultFields(*cds, c.Download, c.Screening);
    // The row must come back posted, also in the case where neither flag is set.
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse) << c.Name;
    for (const char* n : c.Cleared) EXPECT_TRUE(cds->FieldByName(QLatin1String(n))->IsNull()) << c.Name << " " << n;
    for (const char* n : c.Kept) EXPECT_FALSE(cds->FieldByName(QLatin1String(n))->IsNull()) << c.Name << " " << n;
    EXPECT_EQ(Str(*cds, "Cd"), "7203");
  }
}

TEST(ResultClearTest, BothFlagsFalseStillPostsAnOpenEdit) {
  auto cds = MakeMaster();
  // The edit is left open on purpose. With nothing to clear, the call must still post it, and the
  // 5 must survive: posted, not cancelled.
  cds->Edit();
  cds->FieldByName(QStringLiteral("Ed"))->SetAsCurrency(Currency(5));
  ClearCdResultFields(*cds, false, false);
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Cur(*cds, "Ed"), Currency(5));
}

}  // namespace

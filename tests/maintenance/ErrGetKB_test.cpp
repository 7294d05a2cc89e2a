// Stocks with failed or stale prices: the candidate test, the lines and the
// actions on the master.
#include "maintenance/ErrGetKB.h"

#include <gtest/gtest.h>

#include "MasterFixture.h"
#include "components/numbers/Dates.h"

namespace {

class ErrGetKBTest : public MasterTest {};

// The threshold is 10 days and counts as reached at exactly 10: 2026/12/14 less 10 gives
// 2026/12/04, which is listed, while 9 days behind is not. A date of 0 means none and is listed
// with asterisks, except for the code "_1".
TEST_F(ErrGetKBTest, ACandidateIsAtLeastTheThresholdBehindOrHasNoDate) {
  const int expected = static_cast<int>(QDateToDate(QDate(2026, 12, 14)));
  const struct {
    const char* Cd;
    int Dt;
    bool Listed;
    const char* Text;
  } cases[] = {
      {"1332", expected - 10, true, "1332：日本水産,2026/12/04,10"},
      {"1333", expected - 9, false, ""},
      {"1334", expected, false, ""},
      {"1335", 0, true, "1335：日本水産,****/**/**,×：ＮＧ"},
      {"_1", 0, false, ""},
  };
  for (const auto& c : cases) {
    // Name and date are handed in here, so no master is needed and nullptr will do.
    const auto line = ErrGetKBCandidate(QString::fromUtf8(c.Cd), true, QStringLiteral("日本水産"), c.Dt, expected, 10,
                                        nullptr);
    EXPECT_EQ(line.has_value(), c.Listed) << c.Cd;
    if (line) EXPECT_EQ(line->Text(), QString::fromUtf8(c.Text));
  }
}

TEST_F(ErrGetKBTest, AFailedCodeIsLookedUpInTheMaster) {
  Lib->cdsCd->SetIndexFieldNames(QStringLiteral("Cd"));
  ASSERT_TRUE(Lib->cdsCd->Locate(QStringLiteral("Cd"), QStringLiteral("7203")));
  Lib->cdsCd->Edit();
  // The fourth item of SHLEW is the date of the last price.
  Lib->cdsCd->FieldByName(QStringLiteral("SHLEW"))->SetAsString(QStringLiteral("1,2,3,46000"));
  Lib->cdsCd->Post();
  EXPECT_EQ(LastPriceDate(QStringLiteral("1,2,3,46000")), 46000);
  // For a failed code the name and date arguments are empty; both come from the master. The gap is
  // 46020 - 46000 = 20, over the threshold of 10.
  auto line = ErrGetKBCandidate(QStringLiteral("7203"), false, QString(), 0, 46020, 10, Lib->cdsCd);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->Nam, QStringLiteral("トヨタ自動車"));
  EXPECT_EQ(line->Gap, 20);
  line = ErrGetKBCandidate(QStringLiteral("9999"), false, QString(), 0, 46020, 10, Lib->cdsCd);
  ASSERT_TRUE(line) << "a code the master lacks has no date";
  EXPECT_TRUE(line->Nam.isEmpty());
}

TEST_F(ErrGetKBTest, ActionsCountOnlyRowsTheyChange) {
  Lib->cdsCd->SetIndexFieldNames(QStringLiteral("Cd"));
  // 9999 is not in the master, so no action can count more than 2. Setting the same group again
  // changes nothing and counts 0.
  const QStringList codes{QStringLiteral("7203"), QStringLiteral("6501"), QStringLiteral("9999")};
  EXPECT_EQ(ApplyErrGetKB(*Lib->cdsCd, codes, TErrGetKBAction::Dust, {}), 1) << "6501 is in the trash already";
  EXPECT_EQ(Value(QStringLiteral("7203"), TCdField::Dust), QStringLiteral("1"));
  EXPECT_EQ(ApplyErrGetKB(*Lib->cdsCd, codes, TErrGetKBAction::Group, QStringLiteral("Z")), 2);
  EXPECT_EQ(ApplyErrGetKB(*Lib->cdsCd, codes, TErrGetKBAction::Group, QStringLiteral("Z")), 0);
  EXPECT_EQ(ApplyErrGetKB(*Lib->cdsCd, codes, TErrGetKBAction::Delete, {}), 2);
  EXPECT_EQ(Value(QStringLiteral("7203"), TCdField::Cd), QStringLiteral("<none>"));
  // The full-width colon becomes a comma and the trailing blank is dropped.
  EXPECT_EQ(ErrGetKBCopyText({QStringLiteral("1332：日本水産,2026/12/04,10 ")}),
            QStringLiteral("1332,日本水産,2026/12/04,10"));
}

}  // namespace

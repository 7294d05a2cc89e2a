/*
 * Tests the account table's rules from the single field checks up to whole edits. Each check
 * returns a message, empty when the value is accepted. ApplyKzAction runs an add, a correction or
 * a deletion on a client dataset, puts its questions through a callback and reports whether it
 * stored, with the message for the user. The fixture supplies the dataset and a scripted answer;
 * the filter tests count the rows left visible.
 */
#include "trading/AccountMaster.h"

#include <gtest/gtest.h>

#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"

namespace {

struct TValidateCase {
  const char* Name;
  QString Msg;
  const char* Expected;  // "" accepted
};

TEST(AccountMaster, EditsAreCheckedWithTheirMessages) {
  // The edges of each rule: codes 0 and 10 lie just outside 1 to 9, a name of full-width and plain
  // spaces is blank, and a currency name is needed for kinds 2 and 4 but not 0. A rate of zero is
  // refused, while the smallest raw step above it passes.
  const TValidateCase cases[] = {
      {"CodeOne", CheckKzCode(QStringLiteral("1")), ""},
      {"CodeNine", CheckKzCode(QStringLiteral("9")), ""},
      {"CodeZero", CheckKzCode(QStringLiteral("0")), "口座コードは[1]～[9]です"},
      {"CodeTen", CheckKzCode(QStringLiteral("10")), "口座コードは[1]～[9]です"},
      {"NameBlank", CheckKzName(QStringLiteral("　 ")), "口座名が空白です"},
      {"NameGiven", CheckKzName(QStringLiteral("A証券")), ""},
      {"DomesticWithoutCurrency", CheckKzCurrency(0, QString()), ""},
      {"ForeignWithoutCurrency", CheckKzCurrency(2, QStringLiteral(" ")), "通貨名が空白です"},
      {"ForeignWithCurrency", CheckKzCurrency(4, QStringLiteral("USD")), ""},
      {"RateZero", CheckKzRate(Currency(0)), "評価為替がマイナスです"},
      {"RatePositive", CheckKzRate(Currency::FromRaw(1)), ""},
  };
  // A null QString equals an empty one, so a check may return either for an accepted value.
  for (const TValidateCase& c : cases) EXPECT_EQ(c.Msg, QString::fromUtf8(c.Expected)) << c.Name;
}

// Starts with one account, code 3, stored through the same Add action the tests use, so a broken
// Add stops each test in SetUp.
class AccountMasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Kz.FieldDefs() = KzFieldDefs();
    Kz.CreateDataSet();
    Kz.SetIndexFieldNames(QStringLiteral("Kz"));
    ASSERT_TRUE(Run(TKzAction::Add, Edits(QStringLiteral("3"), QStringLiteral("C証券"))).Stored);
  }
  // SrcKz is the code of the row being edited, and Kz the one typed; they differ when a correction
  // renames the code. An addition leaves SrcKz empty.
  static TKzEdits Edits(const QString& kz, const QString& nam, const QString& src = {}) {
    TKzEdits e;
    e.Kz = kz;
    e.Nam = nam;
    e.SrcKz = src;
    e.Ks = Currency(1);
    return e;
  }
  // The callback stands in for the user: it keeps each question and replies with Answer, so false
  // plays a refusal.
  TKzOutcome Run(TKzAction action, const TKzEdits& e) {
    return ApplyKzAction(Kz, action, e, [this](const QString& q) {
      Asked << q;
      return Answer;
    });
  }
  // An empty result means that no row has the code. The search moves the dataset's cursor when it
  // finds one.
  QString NameOf(const QString& kz) {
    return Kz.Locate(QStringLiteral("Kz"), kz) ? Kz.FieldByName(QStringLiteral("Nam"))->AsString() : QString();
  }
  TClientDataSet Kz;
  QStringList Asked;
  bool Answer = true;
};

TEST_F(AccountMasterTest, AddRefusesAUsedCode) {
  const TKzOutcome o = Run(TKzAction::Add, Edits(QStringLiteral("3"), QStringLiteral("別")));
  EXPECT_FALSE(o.Stored);
  EXPECT_TRUE(o.Bark);
  EXPECT_EQ(o.Msg, QStringLiteral("このコードは「既に使用」されているので新規追加できません"));
  EXPECT_EQ(Run(TKzAction::Add, Edits(QStringLiteral("0"), QStringLiteral("x"))).Msg,
            QStringLiteral("口座コードは[1]～[9]です"));
  // Neither the used code nor the invalid one may leave a row behind.
  EXPECT_EQ(Kz.RecordCount(), 1);
}

TEST_F(AccountMasterTest, RenamingTheCodeAsksAndKeepsOtherRows) {
  ASSERT_TRUE(Run(TKzAction::Add, Edits(QStringLiteral("5"), QStringLiteral("E証券"))).Stored);
  // Code 5 belongs to another account, so the rename from 3 is refused before anything is stored.
  EXPECT_EQ(Run(TKzAction::Correct, Edits(QStringLiteral("5"), QStringLiteral("x"), QStringLiteral("3"))).Msg,
            QStringLiteral("このコードは「既に使用」されているのでコード変更できません"));
  // The code 4 is free, but the user says no: row 3 must keep its name.
  Answer = false;
  EXPECT_FALSE(Run(TKzAction::Correct, Edits(QStringLiteral("4"), QStringLiteral("D"), QStringLiteral("3"))).Stored);
  EXPECT_EQ(NameOf(QStringLiteral("3")), QStringLiteral("C証券"));
  Answer = true;
  const TKzOutcome o =
      Run(TKzAction::Correct, Edits(QStringLiteral("4"), QStringLiteral("D証券"), QStringLiteral("3")));
  EXPECT_TRUE(o.Stored);
  EXPECT_EQ(o.Msg, QStringLiteral("修正しました"));
  EXPECT_EQ(Asked.last(), KzRenameQuestion());
  // The rename moves the row instead of copying it: 3 is gone, 4 has the new name and 5 is
  // untouched.
  EXPECT_TRUE(NameOf(QStringLiteral("3")).isEmpty());
  EXPECT_EQ(NameOf(QStringLiteral("4")), QStringLiteral("D証券"));
  EXPECT_EQ(NameOf(QStringLiteral("5")), QStringLiteral("E証券"));
}

TEST_F(AccountMasterTest, CorrectingWithoutACodeChangeAsksNothing) {
  EXPECT_TRUE(Run(TKzAction::Correct, Edits(QStringLiteral("3"), QStringLiteral("新名"), QStringLiteral("3"))).Stored);
  EXPECT_TRUE(Asked.isEmpty());
  EXPECT_EQ(NameOf(QStringLiteral("3")), QStringLiteral("新名"));
  // The typed code equals the source code, but no row 7 exists to correct.
  EXPECT_EQ(Run(TKzAction::Correct, Edits(QStringLiteral("7"), QStringLiteral("x"), QStringLiteral("7"))).Msg,
            QStringLiteral("修正するコードがありません"));
}

TEST_F(AccountMasterTest, DeleteAsksWithTheCode) {
  // Deletion goes by the source code alone; the typed code and name are empty here.
  EXPECT_EQ(Run(TKzAction::Delete, Edits({}, {}, QStringLiteral("8"))).Msg,
            QStringLiteral("削除するコードがありません"));
  const TKzOutcome o = Run(TKzAction::Delete, Edits({}, {}, QStringLiteral("3")));
  EXPECT_TRUE(o.Stored);
  EXPECT_EQ(o.Msg, QStringLiteral("削除しました"));
  EXPECT_EQ(Asked.last(), QStringLiteral("コード[3]マスタを「削除」しますか？"));
  EXPECT_EQ(Kz.RecordCount(), 0);
}

TEST_F(AccountMasterTest, UserFilterHidesTheAllAccountsRow) {
  TKzEdits all = Edits(QStringLiteral("1"), QStringLiteral("全口座"));
  ASSERT_TRUE(Run(TKzAction::Add, all).Stored);
  // Appended directly, because Add refuses the code 0.
  Kz.Append();
  Kz.FieldByName(QStringLiteral("Kz"))->SetAsString(QStringLiteral("0"));
  Kz.Post();
  Kz.SetFilter(UserKzFilter());
  Kz.SetFiltered(true);
  // Of the codes 3, 1 and 0 two remain. The row named as all accounts has code 1 and stays, so the
  // filter goes by the code and not by the name.
  EXPECT_EQ(Kz.RecordCount(), 2);
}

TEST(AccountMaster, TradeKindFilterHidesTheAllKindsRow) {
  TClientDataSet tr;
  tr.FieldDefs() = TrFieldDefs();
  tr.CreateDataSet();
  // Digits and letters mixed: of the five codes only "0" may disappear, which leaves four.
  for (const char* code : {"0", "1", "8", "A", "F"}) {
    tr.Append();
    tr.FieldByName(QStringLiteral("Tr"))->SetAsString(QLatin1String(code));
    tr.Post();
  }
  tr.SetFilter(UserTrFilter());
  tr.SetFiltered(true);
  EXPECT_EQ(tr.RecordCount(), 4);
}

}  // namespace

/*
 * Checks how reports are written to the trade record, read back, replaced and deleted. AddReport
 * stores the entry rows under a new number, LoadReport rebuilds the rows and head from the stored
 * lines, and ReplaceReport swaps the lines while keeping the number. A call that cannot store its
 * rows must leave the record as it was. Each test begins with an empty in-memory data set.
 */
#include "trading/TradeRecord.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"

namespace {

class TradeRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Trading.FieldDefs() = TradingFieldDefs();
    Trading.CreateDataSet();
    Trading.SetIndexFieldNames(QStringLiteral("Kz;Dt;Den;Gyo"));
  }
  // Sum is the negative of Mny plus Te: 100, 1000 and 99 give Mny 100000 and Sum -100099. The
  // product is computed as int, so keep it within 32 bits.
  static TEntryRow Purchase(int su, int ta, int te) {
    TEntryRow r;
    r.Tr = QStringLiteral("1");
    r.Cd = QStringLiteral("7203");
    r.Su = su;
    r.Ta = Currency(ta);
    r.Mny = Currency(su * ta);
    r.Te = Currency(te);
    r.Sum = -(r.Mny + r.Te);
    return r;
  }
  // Returns the number the new report was given.
  int Add(const QString& kz = QStringLiteral("1")) {
    return AddReport(Trading, {kz, 0, 45000}, {Purchase(100, 1000, 99)});
  }
  TClientDataSet Trading;
};

TEST_F(TradeRecordTest, NumbersFollowTheHighestAndOnlyTheHighestIsGivenAgain) {
  EXPECT_EQ(Add(), 1);
  EXPECT_EQ(Add(QStringLiteral("2")), 2);
  EXPECT_EQ(Add(), 3);
  // A filtered list does not hide the highest number.
  Trading.SetFilter(QStringLiteral("Kz = '2'"));
  Trading.SetFiltered(true);
  EXPECT_EQ(NextDen(Trading), 4);
  // Removing 2 leaves 3 as the highest, so the next report is 4 and the hole at 2 stays open. Once
  // 4 is deleted, 4 is handed out again.
  EXPECT_EQ(DeleteReport(Trading, 2), 1);
  EXPECT_EQ(Add(), 4);
  // Report 4 is under account 1, which the filter hides, yet its line is still found and deleted.
  EXPECT_EQ(DeleteReport(Trading, 4), 1);
  EXPECT_EQ(Add(), 4);
  // The caller's filter and index must survive all these calls.
  EXPECT_TRUE(Trading.Filtered());
  EXPECT_EQ(Trading.IndexFieldNames(), QStringLiteral("Kz;Dt;Den;Gyo"));
}

TEST_F(TradeRecordTest, BlankRowsLeaveGapsInTheLineNumbers) {
  std::vector<TEntryRow> rows{Purchase(100, 1000, 99), TEntryRow(), Purchase(200, 500, 50)};
  // Text alone does not make a row worth storing. The two purchases keep line numbers 1 and 3, and
  // loading fills position 2 with an empty row, so three rows come back from two records.
  rows[1].Txt = QStringLiteral("メモだけ");
  EXPECT_EQ(AddReport(Trading, {QStringLiteral("1"), 0, 45000}, rows), 1);
  EXPECT_EQ(Trading.RecordCount(), 2);
  TReportHead head;
  const std::vector<TEntryRow> back = LoadReport(Trading, 1, head);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].Su, 100);
  EXPECT_EQ(back[1].Su, 0);
  EXPECT_EQ(back[2].Su, 200);
  EXPECT_EQ(head.Dt, 45000);
}

TEST_F(TradeRecordTest, DomesticLineStoresYenInThePlainFields) {
  TEntryRow r = Purchase(100, 1000, 99);
  r.Tr = QStringLiteral("c");
  r.Cd = QStringLiteral("abc");
  // Given so that the check below can tell a stored 0 from an untouched default: this domestic
  // report drops the 7, while the foreign report in the next test keeps its 1.
  r.Dst = 7;
  ASSERT_EQ(AddReport(Trading, {QStringLiteral("1"), 0, 45000}, {r}), 1);
  Trading.First();
  auto f = [this](const char* n) { return Trading.FieldByName(QLatin1String(n)); };
  EXPECT_EQ(f("Tr")->AsString(), QStringLiteral("C"));
  EXPECT_EQ(f("Cd")->AsString(), QStringLiteral("ABC"));
  EXPECT_EQ(f("Mny")->AsInteger(), 100000);
  EXPECT_EQ(f("Sum")->AsInteger(), -100099);
  EXPECT_EQ(f("Ta_")->AsCurrency(), Currency(0));
  EXPECT_EQ(f("Ks")->AsCurrency(), Currency(0));
  EXPECT_EQ(f("Dst")->AsInteger(), 0);
  EXPECT_EQ(f("Gyo")->AsInteger(), 1);
}

TEST_F(TradeRecordTest, ForeignLineStoresTheLinesTheOtherWayRound) {
  TEntryRow r;
  r.Tr = QStringLiteral("2");
  r.Cd = QStringLiteral("AAPL");
  r.Su = 10;
  r.Ks = Currency(150);
  r.Ta = Currency::FromRaw(1234500);  // 123.45 in the account's currency
  r.Mny = Currency::FromRaw(12345000);
  r.Sum = r.Mny;
  // 123.45 x 150 = 18517.5 yen for one unit, and ten units make 185175.
  r.TaYen = Currency::FromRaw(185175000);
  r.MnyYen = Currency(185175);
  r.SumYen = Currency(185175);
  r.Dst = 1;
  ASSERT_EQ(AddReport(Trading, {QStringLiteral("3"), 4, 45000}, {r}), 1);
  Trading.First();
  auto f = [this](const char* n) { return Trading.FieldByName(QLatin1String(n)); };
  // In the record the plain fields hold yen and the underscore fields hold the account's currency,
  // the reverse of TEntryRow. LoadReport has to swap them back, or the amounts would change places
  // on each correction.
  EXPECT_EQ(f("Ta")->AsCurrency(), r.TaYen);
  EXPECT_EQ(f("Mny")->AsInteger(), 185175);
  EXPECT_EQ(f("Ta_")->AsCurrency(), r.Ta);
  EXPECT_EQ(f("Sum_")->AsCurrency(), r.Sum);
  EXPECT_EQ(f("Ks")->AsCurrency(), Currency(150));
  EXPECT_EQ(f("Dst")->AsInteger(), 1);
  TReportHead head;
  const std::vector<TEntryRow> back = LoadReport(Trading, 1, head);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(head.Yt, 4);
  EXPECT_EQ(back[0].Ta, r.Ta);
  EXPECT_EQ(back[0].TaYen, r.TaYen);
  EXPECT_EQ(back[0].SumYen, r.SumYen);
}

TEST_F(TradeRecordTest, RowsWithoutQuantityOrSettlementAreNotStored) {
  TEntryRow onlyYen;
  onlyYen.Tr = QStringLiteral("8");
  onlyYen.SumYen = Currency(100);
  // With the same row, a yen settlement alone counts only when the second argument is true.
  EXPECT_TRUE(IsStoredRow(onlyYen, true));
  EXPECT_FALSE(IsStoredRow(onlyYen, false));
  // With nothing to store the result is 0, and no report number is used up.
  EXPECT_EQ(AddReport(Trading, {QStringLiteral("1"), 0, 45000}, {TEntryRow(), TEntryRow()}), 0);
  EXPECT_EQ(Trading.RecordCount(), 0);
}

TEST_F(TradeRecordTest, AnAmountBeyond32BitYenStoresNothing) {
  TEntryRow big = Purchase(100, 1000, 0);
  big.Sum = Currency(3000000000LL);
  // The valid row comes first on purpose: writing row by row would leave it behind when the second
  // one throws. Its 3,000,000,000 is above the 32-bit limit of 2,147,483,647.
  EXPECT_THROW(AddReport(Trading, {QStringLiteral("1"), 0, 45000}, {Purchase(1, 1, 0), big}), std::range_error);
  EXPECT_EQ(Trading.RecordCount(), 0);
}

TEST_F(TradeRecordTest, ACorrectionReplacesTheLinesUnderTheSameNumber) {
  ASSERT_EQ(Add(), 1);
  ASSERT_EQ(Add(), 2);
  std::vector<TEntryRow> rows{TEntryRow(), Purchase(300, 500, 10)};
  ASSERT_TRUE(ReplaceReport(Trading, {QStringLiteral("2"), 0, 45100}, 1, rows));
  TReportHead head;
  const std::vector<TEntryRow> back = LoadReport(Trading, 1, head);
  ASSERT_EQ(back.size(), 2u) << "the blank first row stays a gap";
  EXPECT_EQ(back[1].Su, 300);
  EXPECT_EQ(head.Kz, QStringLiteral("2")) << "the account and date shown now";
  EXPECT_EQ(head.Dt, 45100);
  // One line for the corrected report and one for report 2: the old line is gone and no new number
  // was taken.
  EXPECT_EQ(Trading.RecordCount(), 2);
  EXPECT_EQ(NextDen(Trading), 3);
}

TEST_F(TradeRecordTest, ACorrectionThatWouldStoreNothingLeavesTheReport) {
  ASSERT_EQ(Add(), 1);
  TEntryRow big = Purchase(100, 1000, 0);
  big.Sum = Currency(3000000000LL);
  const struct {
    const char* Name;
    std::vector<TEntryRow> Rows;
    bool Throws;
  } cases[] = {
      {"every row blank", {TEntryRow(), TEntryRow()}, false},
      {"no rows at all", {}, false},
      {"a row beyond 32-bit yen", {Purchase(1, 1, 0), big}, true},
  };
  // All cases run against the same report 1, so it is reloaded after each one. Rows with nothing
  // to store are refused with false, an amount that does not fit with an exception, and both must
  // leave the original line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Throws)
      EXPECT_THROW(ReplaceReport(Trading, {QStringLiteral("1"), 0, 45000}, 1, c.Rows), std::range_error);
    else
      EXPECT_FALSE(ReplaceReport(Trading, {QStringLiteral("1"), 0, 45000}, 1, c.Rows));
    TReportHead head;
    const std::vector<TEntryRow> back = LoadReport(Trading, 1, head);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Su, 100);
    EXPECT_EQ(back[0].Sum, Currency(-100099));
  }
}

}  // namespace

/*
 * Checks how a trade record is narrowed to a range, then deleted from or searched within it. Each
 * test starts from the same six lines in a fresh in-memory data set indexed by Kz, Dt, Den and
 * Gyo. ApplyTradeRange decides which lines are listed, and the listing, deletion and search
 * functions then work on that data set and see just those lines. Searches also depend on the data
 * set's current position, so the order of calls inside a test matters.
 */
#include "trading/TradeList.h"

#include <gtest/gtest.h>

#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"

namespace {

// Gyo is fixed at 1 for these lines and each Den occurs once, so a Den number alone identifies a
// line in the expectations.
struct TLine {
  const char* Kz;
  int Dt;
  int Den;
  const char* Tr;
  const char* Cd;
};

// A small record over two accounts, three years and two stocks.
class TradeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Trading.FieldDefs() = TradingFieldDefs();
    Trading.CreateDataSet();
    Trading.SetIndexFieldNames(QStringLiteral("Kz;Dt;Den;Gyo"));
    const TLine lines[] = {
        {"1", 44900, 1, "1", "7203"},  // 2022
        {"1", 45000, 2, "1", "7203"},  // 2023
        {"1", 45100, 3, "2", "7203"},  // 2023
        {"2", 45100, 4, "1", "6758"},  // 2023
        {"1", 45200, 5, "8", ""},      // 2023, cash
        {"1", 45400, 6, "1", "6758"},  // 2024
    };
    for (const TLine& l : lines) {
      Trading.Append();
      Trading.FieldByName(QStringLiteral("Kz"))->SetAsString(QLatin1String(l.Kz));
      Trading.FieldByName(QStringLiteral("Dt"))->SetAsInteger(l.Dt);
      Trading.FieldByName(QStringLiteral("Den"))->SetAsInteger(l.Den);
      Trading.FieldByName(QStringLiteral("Gyo"))->SetAsInteger(1);
      Trading.FieldByName(QStringLiteral("Tr"))->SetAsString(QLatin1String(l.Tr));
      Trading.FieldByName(QStringLiteral("Cd"))->SetAsString(QLatin1String(l.Cd));
      Trading.Post();
    }
  }
  // The result is a set, so it says nothing about listing order; the search test covers that.
  std::set<int> Listed() { return ListedReports(Trading); }
  TClientDataSet Trading;
};

TEST_F(TradeListTest, TheRangeComposesDatesAccountKindAndStock) {
  const struct {
    const char* Name;
    TTradeRange Range;
    std::set<int> Want;
  } cases[] = {
      {"everything", {0, 99999}, {1, 2, 3, 4, 5, 6}},
      {"dates include both ends", {45000, 45200}, {2, 3, 4, 5}},
      {"account 1", {0, 99999, "1"}, {1, 2, 3, 5, 6}},
      {"account 1 and kind 1", {0, 99999, "1", "1"}, {1, 2, 6}},
      {"kind 1 and a stock", {0, 99999, "0", "1", "6758"}, {4, 6}},
      {"a stock in 2023", {45000, 45200, "0", "0", "7203"}, {2, 3}},
      {"empty keys list all", {0, 99999, "", "", ""}, {1, 2, 3, 4, 5, 6}},
      {"a quote in the code matches nothing", {0, 99999, "0", "0", "7203' or 'a'='a"}, {}},
      {"an empty range", {45300, 45299}, {}},
  };
  // The cases run on one data set without a reset, so each range must fully replace the one
  // before. Account or kind "0" restricts nothing, just like an empty key: "0", "1", "6758" gives
  // 4 and 6, from two accounts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ApplyTradeRange(Trading, c.Range);
    EXPECT_EQ(Listed(), c.Want);
    // The range must not be left behind as filter text.
    EXPECT_TRUE(Trading.Filter().isEmpty());
  }
}

TEST_F(TradeListTest, BulkDeletionRemovesOnlyTheListedLines) {
  ApplyTradeRange(Trading, {45000, 45290, "1"});  // account 1 in 2023
  EXPECT_EQ(DeleteListed(Trading), 3);
  ApplyTradeRange(Trading, {0, 99999});
  EXPECT_EQ(Listed(), (std::set<int>{1, 4, 6}));
}

TEST_F(TradeListTest, SearchFindsTheFirstListedLineAndContinues) {
  ApplyTradeRange(Trading, {0, 99999});
  auto den = [this] { return Trading.FieldByName(QStringLiteral("Den"))->AsInteger(); };
  ASSERT_TRUE(FindFirstListed(Trading, TTradeSearchKey::Cd, QStringLiteral("6758")));
  EXPECT_EQ(den(), 6) << "account 1 lists before account 2";
  ASSERT_TRUE(FindNextListed(Trading, TTradeSearchKey::Cd, QStringLiteral("6758")));
  EXPECT_EQ(den(), 4);
  EXPECT_FALSE(FindNextListed(Trading, TTradeSearchKey::Cd, QStringLiteral("6758")));
  EXPECT_EQ(den(), 4) << "the position stays where the continued search began";

  ASSERT_TRUE(FindFirstListed(Trading, TTradeSearchKey::Dt, 45100));
  EXPECT_EQ(den(), 3);
  ASSERT_TRUE(FindFirstListed(Trading, TTradeSearchKey::Kz, QStringLiteral("2")));
  EXPECT_EQ(den(), 4);
  ASSERT_TRUE(FindFirstListed(Trading, TTradeSearchKey::Tr, QStringLiteral("8")));
  EXPECT_EQ(den(), 5);
}

TEST_F(TradeListTest, SearchCaseAndEmptyKeys) {
  Trading.Edit();
  Trading.FieldByName(QStringLiteral("Cd"))->SetAsString(QStringLiteral("AAPL"));
  Trading.Post();
  ApplyTradeRange(Trading, {0, 99999});
  Trading.First();
  EXPECT_TRUE(FindFirstListed(Trading, TTradeSearchKey::Cd, QStringLiteral("aapl"))) << "the first search ignores case";
  // The continued search looks beyond the current line. Without going back to the top it would
  // start on the only AAPL line and fail whatever the case rule.
  Trading.First();
  EXPECT_FALSE(FindNextListed(Trading, TTradeSearchKey::Cd, QStringLiteral("aapl"))) << "continuing is exact";
  for (TTradeSearchKey key : {TTradeSearchKey::Kz, TTradeSearchKey::Tr, TTradeSearchKey::Cd}) {
    EXPECT_FALSE(FindFirstListed(Trading, key, QString())) << "an empty key is never found";
    EXPECT_FALSE(FindNextListed(Trading, key, QString()));
  }
}

TEST_F(TradeListTest, SearchSeesOnlyListedLines) {
  ApplyTradeRange(Trading, {0, 99999, "2"});
  EXPECT_FALSE(FindFirstListed(Trading, TTradeSearchKey::Cd, QStringLiteral("7203")));
  EXPECT_TRUE(FindFirstListed(Trading, TTradeSearchKey::Cd, QStringLiteral("6758")));
}

}  // namespace

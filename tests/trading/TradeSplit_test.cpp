/*
 * Checks how a stock split is described and applied to the trade record. A ratio is given as the
 * quantity and price that 1000 units at 1000 turn into, so quantity times price should stay near
 * 1,000,000. AdjustSplit then rescales the lines of one stock that have a quantity, across
 * accounts, and leaves their settled amounts alone. It must either change all of them or none.
 */
#include "trading/TradeSplit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>

#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"

namespace {

// Goes through a double, so the result is rounded to the nearest raw unit; a plain cast could lose
// one when the product falls just short.
Currency Money(const char* text) { return Currency::FromRaw(static_cast<int64_t>(std::llround(std::stod(text) * 10000))); }

TEST(TradeSplitRatio, PriceQuantityAndTheTenUnitTolerance) {
  const struct {
    const char* Name;
    int NewSu;
    const char* Price;
    bool Accepted;
  } cases[] = {
      {"1:2 split", 2000, "500", true},
      {"10:1 reverse split", 100, "10000", true},
      {"3000 rounds to 333.33, off by 10", 3000, "333.33", true},
      {"7000 rounds to 142.86, off by 20", 7000, "142.86", false},
      {"unchanged", 1000, "1000", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(SplitPriceOf(c.NewSu), Money(c.Price));
    // The price is 1,000,000 / quantity to two decimals. 3000 x 333.33 = 999,990 is off by exactly
    // 10 and still passes; 7000 x 142.86 = 1,000,020 does not.
    EXPECT_EQ(SplitRatioAccepted(c.NewSu, SplitPriceOf(c.NewSu)), c.Accepted);
  }
  EXPECT_EQ(SplitQuantityOf(Currency(500)), 2000);
  // 1,000,000 / 333.33 is about 3000.03, so the rounded price still leads back to 3000.
  EXPECT_EQ(SplitQuantityOf(Money("333.33")), 3000);
  EXPECT_FALSE(SplitRatioAccepted(0, Currency(1000)));
  EXPECT_FALSE(SplitRatioAccepted(1000, Currency(0)));
  // Zero on either side gives zero, never a division by zero, and such a ratio is refused above.
  EXPECT_EQ(SplitPriceOf(0), Currency(0));
  EXPECT_EQ(SplitQuantityOf(Currency(0)), 0);
}

// The result is quantity x new quantity / 1000, so 25 at 100 is 2.5. Halves go to the even
// neighbour here, unlike money amounts, which round them away from zero.
TEST(TradeSplitRatio, QuantitiesRoundHalvesToEven) {
  EXPECT_EQ(SplitQuantity(300, 2000), 600);
  EXPECT_EQ(SplitQuantity(150, 100), 15);
  EXPECT_EQ(SplitQuantity(25, 100), 2) << "2.5 goes to the even 2";
  EXPECT_EQ(SplitQuantity(35, 100), 4) << "3.5 goes to the even 4";
  EXPECT_EQ(SplitQuantity(36, 100), 4);
}

struct TSplitLineIn {
  const char* Kz;
  int Yt;
  int Den;
  const char* Cd;
  int Su;
  int Mny;
  const char* Ta;
  const char* Mny_;
  int Dst;
};

class TradeSplitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Trading.FieldDefs() = TradingFieldDefs();
    Trading.CreateDataSet();
    Trading.SetIndexFieldNames(QStringLiteral("Kz;Dt;Den;Gyo"));
    const TSplitLineIn lines[] = {
        {"1", 0, 1, "7203", 300, 450000, "1500", "0", 0},  // domestic purchase
        {"2", 0, 2, "7203", 150, 300000, "2000", "0", 1},  // another account, in the dust bin
        {"1", 0, 3, "7203", 0, 5000, "0", "0", 0},         // a dividend of the stock: no quantity
        {"1", 0, 4, "6758", 100, 100000, "1000", "0", 0},  // another stock
        {"3", 4, 5, "7203", 10, 15000, "1500", "100", 0},  // foreign line
    };
    for (const TSplitLineIn& l : lines) {
      Trading.Append();
      auto f = [this](const char* n) { return Trading.FieldByName(QLatin1String(n)); };
      f("Kz")->SetAsString(QLatin1String(l.Kz));
      f("Yt")->SetAsInteger(l.Yt);
      f("Den")->SetAsInteger(l.Den);
      f("Gyo")->SetAsInteger(1);
      // A line without quantity gets another Tr, so it stands for cash and not for a purchase.
      f("Tr")->SetAsString(l.Su ? QStringLiteral("1") : QStringLiteral("6"));
      f("Cd")->SetAsString(QLatin1String(l.Cd));
      f("Su")->SetAsInteger(l.Su);
      f("Mny")->SetAsInteger(l.Mny);
      f("Sum")->SetAsInteger(-l.Mny);
      f("Ta")->SetAsCurrency(Money(l.Ta));
      f("Mny_")->SetAsCurrency(Money(l.Mny_));
      // Derived from Mny_, so the foreign line starts at 100 / 10 = 10 and the domestic ones at 0.
      // The test on Su avoids dividing by zero for the dividend.
      f("Ta_")->SetAsCurrency(l.Su ? Money(l.Mny_) / Currency(l.Su) : Currency(0));
      f("Dst")->SetAsInteger(l.Dst);
      Trading.Post();
    }
  }
  // Su, Ta, Ta_ and Sum of report Den.
  std::tuple<int, Currency, Currency, int> Line(int den) {
    TClientDataSet c;
    // The clone is reset, so a filter set on Trading cannot hide the report, and Trading keeps its
    // own position.
    c.CloneCursor(Trading, true);
    EXPECT_TRUE(c.Locate(QStringLiteral("Den"), den));
    auto f = [&c](const char* n) { return c.FieldByName(QLatin1String(n)); };
    return {f("Su")->AsInteger(), f("Ta")->AsCurrency(), f("Ta_")->AsCurrency(), f("Sum")->AsInteger()};
  }
  TClientDataSet Trading;
};

TEST_F(TradeSplitTest, EveryQuantityLineOfTheStockIsRescaled) {
  // Only account 1 is visible, yet the three changed lines belong to accounts 1, 2 and 3.
  Trading.SetFilter(QStringLiteral("Kz = '1'"));
  Trading.SetFiltered(true);
  EXPECT_EQ(AdjustSplit(Trading, QStringLiteral("7203"), 2000), 3);
  // 300 x 2000 / 1000 = 600, and 450000 / 600 = 750.
  EXPECT_EQ(Line(1), std::make_tuple(600, Money("750"), Currency(0), -450000));
  EXPECT_EQ(Line(2), std::make_tuple(300, Money("1000"), Currency(0), -300000)) << "other accounts and the dust bin";
  EXPECT_EQ(Line(3), std::make_tuple(0, Currency(0), Currency(0), -5000)) << "cash lines are untouched";
  EXPECT_EQ(Line(4), std::make_tuple(100, Money("1000"), Currency(0), -100000)) << "other stocks are untouched";
  EXPECT_EQ(Line(5), std::make_tuple(20, Money("750"), Money("5"), -15000)) << "foreign unit prices to 3 decimals";
  EXPECT_TRUE(Trading.Filtered());
  EXPECT_EQ(Trading.IndexFieldNames(), QStringLiteral("Kz;Dt;Den;Gyo"));
}

TEST_F(TradeSplitTest, AReverseSplitAndThirdsOfYen) {
  EXPECT_EQ(AdjustSplit(Trading, QStringLiteral("7203"), 100), 3);
  EXPECT_EQ(std::get<0>(Line(2)), 15);
  // 150 becomes 15, and 300000 / 15 = 20000.
  EXPECT_EQ(std::get<1>(Line(2)), Money("20000"));
  EXPECT_EQ(std::get<0>(Line(5)), 1);
  EXPECT_EQ(AdjustSplit(Trading, QStringLiteral("6758"), 3000), 1);
  // 300 x 333.33 is only 99,999, so Sum must be kept and not recomputed from the rounded price.
  EXPECT_EQ(Line(4), std::make_tuple(300, Money("333.33"), Currency(0), -100000));
}

TEST_F(TradeSplitTest, AStockWithoutQuantityLinesChangesNothing) {
  EXPECT_EQ(AdjustSplit(Trading, QStringLiteral("9999"), 2000), 0);
  // The first call used a code that is absent; here the code exists, but its only line has no
  // quantity. Both count as zero changes.
  Trading.First();
  Trading.Edit();
  Trading.FieldByName(QStringLiteral("Cd"))->SetAsString(QStringLiteral("1111"));
  Trading.FieldByName(QStringLiteral("Su"))->SetAsInteger(0);
  Trading.Post();
  EXPECT_EQ(AdjustSplit(Trading, QStringLiteral("1111"), 2000), 0);
}

TEST_F(TradeSplitTest, AFailureWhileWritingLeavesTheRecordUnchanged) {
  int posts = 0;
  Trading.AfterPost = [&posts](TClientDataSet&) {
    // Three lines are due, so the failure comes after the first has already been rewritten, and
    // that one must be rolled back too.
    if (++posts == 2) throw std::runtime_error("disk on fire");
  };
  EXPECT_THROW(AdjustSplit(Trading, QStringLiteral("7203"), 2000), std::runtime_error);
  // The handler holds a reference to the local counter, so it must not outlive this test.
  Trading.AfterPost = nullptr;
  EXPECT_EQ(Line(1), std::make_tuple(300, Money("1500"), Currency(0), -450000));
  EXPECT_EQ(Line(2), std::make_tuple(150, Money("2000"), Currency(0), -300000));
  EXPECT_EQ(std::get<0>(Line(5)), 10);
  EXPECT_EQ(std::get<2>(Line(5)), Money("10"));
}

}  // namespace

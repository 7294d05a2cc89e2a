// Trading records as trade marks: the code's records with the case retries,
// the amount field chosen by the first record, and the slot of each kind.

#include "chartwindow/TradeMarks.h"

#include <gtest/gtest.h>

namespace {

// Checks how trading records become the marks of a chart, in the two steps the code offers.
// SelectTradeRows picks the records of a code and returns them by date: "Aapl" has no exact match,
// so both "AAPL" records come back as 3 then 2, because record 3 has the earlier date. MakeTrades
// then turns records into marks with a quantity and a unit price in the slot of their kind. The
// tables feed each step on its own, so a failure points to selection or to conversion.
TEST(TradeMarksTest, RecordsOfTheCodeAsWrittenElseUpperElseLowerCase) {
  const std::vector<TTradeRow> rows = {
      {"aapl", 3, "1", 1}, {"AAPL", 2, "1", 2}, {"AAPL", 1, "2", 3}, {"msft", 5, "1", 4}, {"7203", 9, "1", 5}};
  struct {
    const char* Name;
    const char* Code;
    std::vector<int> Su;  // in date order
  } const cases[] = {
      {"as written", "aapl", {1}},
      {"upper-cased when none as written", "Aapl", {3, 2}},
      {"lower-cased when none upper-cased", "MSFT", {4}},
      {"digits", "7203", {5}},
      {"none", "9984", {}},
  };
  for (const auto& c : cases) {
    std::vector<int> su;
    for (const TTradeRow& r : SelectTradeRows(rows, c.Code)) su.push_back(r.Su);
    EXPECT_EQ(su, c.Su) << c.Name;
  }
}

// A record of 100 shares and an amount of 123450 gives 123450 / 100 = 1234.5 as the price.
TEST(TradeMarksTest, EachKindFillsItsSlotWithTheUnitPrice) {
  struct {
    const char* Name;
    const char* Tr;
    int Buy, Sell, In, Out;  // quantities
    double Price;            // the unit price of the filled slot
  } const cases[] = {
      {"buy", "1", 100, 0, 0, 0, 1234.5},     {"margin buy A", "A", 100, 0, 0, 0, 1234.5},
      {"E buys", "E", 100, 0, 0, 0, 1234.5},  {"sell", "2", 0, 100, 0, 0, 1234.5},
      {"B sells", "B", 0, 100, 0, 0, 1234.5}, {"D sells", "D", 0, 100, 0, 0, 1234.5},
      {"deposit", "3", 0, 0, 100, 0, 1234.5}, {"withdrawal", "4", 0, 0, 0, 100, 1234.5},
      {"C: date only", "C", 0, 0, 0, 0, 0},   {"F: date only", "F", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const TTrades t = MakeTrades({{"1332", 45000, c.Tr, 100, 0, 123450, Currency()}});
    ASSERT_EQ(t.size(), 1u) << c.Name;
    EXPECT_EQ(t[0].Dt, 45000) << c.Name;
    EXPECT_EQ(t[0].BuyQty, c.Buy) << c.Name;
    EXPECT_EQ(t[0].SellQty, c.Sell) << c.Name;
    EXPECT_EQ(t[0].InQty, c.In) << c.Name;
    EXPECT_EQ(t[0].OutQty, c.Out) << c.Name;
    // The quantities above already tell which slot is filled, so the sum gives one price to
    // compare for all kinds; for C and F it must be 0.
    const Currency price = t[0].BuyPrice + t[0].SellPrice + t[0].InPrice + t[0].OutPrice;
    EXPECT_EQ(price, Currency(c.Price)) << c.Name;
  }
  EXPECT_TRUE(
      MakeTrades({{"1332", 45000, "5", 100, 0, 1000, Currency()}, {"1332", 45000, "", 1, 0, 1, Currency()}}).empty())
      << "other kinds make nothing";
}

// Both records carry 999 in the other amount field, so a wrong choice would show as 99.9. The
// second record has flag 0 but still takes 1600 / 10 = 160, since the first record decides for the
// list.
TEST(TradeMarksTest, TheFirstRecordChoosesTheAmountFieldAndZeroSharesGiveNoPrice) {
  // Foreign first record: every record's amount is Mny_.
  const TTrades foreign =
      MakeTrades({{"AAPL", 1, "1", 10, 1, 999, Currency(1505.5)}, {"AAPL", 2, "2", 10, 0, 999, Currency(1600)}});
  EXPECT_EQ(foreign[0].BuyPrice, Currency(150.55));
  EXPECT_EQ(foreign[1].SellPrice, Currency(160));
  // The reverse order: flag 0 comes first, so the second record uses 1000 / 4 = 250 although its
  // own flag is 1.
  const TTrades yen =
      MakeTrades({{"1332", 1, "1", 0, 0, 1000, Currency(5)}, {"1332", 2, "2", 4, 1, 1000, Currency(5)}});
  EXPECT_EQ(yen[0].BuyPrice, Currency()) << "no shares: price 0";
  EXPECT_EQ(yen[1].SellPrice, Currency(250)) << "Mny, as the first record says";
}

}  // namespace

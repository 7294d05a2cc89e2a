/*
 * Checks the rules that hang on a one-character trade code: what a line settles, when a fee can be
 * worked back from the settlement, which text counts as a code and which entry cells are locked.
 * Settlements and locks run as tables through parameterized tests, the rest as plain ones. Money
 * paid out is negative throughout, money received positive.
 */
#include "trading/TradeCodes.h"

#include <gtest/gtest.h>

namespace {

// Name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct TSettleCase {
  const char* Name;
  char Code;
  // Entered is the settlement typed by hand; only the rows of B and E expect it back, the others
  // expect a figure from Amount and Fee, or 0.
  int Amount, Fee, Entered, Settle;
};

// Every code with amount 1,000, fee 50 and a typed settlement of 777.
const TSettleCase kSettleCases[] = {
    {"CashPurchasePaysAmountAndFee", '1', 1000, 50, 777, -1050},
    {"CashSaleReceivesAmountLessFee", '2', 1000, 50, 777, 950},
    {"SharesInPayOnlyTheFee", '3', 1000, 50, 777, -50},
    {"SharesOutPayOnlyTheFee", '4', 0, 50, 777, -50},
    {"ExpensePays", '5', 1000, 50, 777, -1050},
    {"DividendReceives", '6', 1000, 50, 777, 950},
    {"WithdrawalPays", '7', 1000, 50, 777, -1050},
    {"DepositReceives", '8', 1000, 50, 777, 950},
    {"MarginBuyOpenedSettlesNothing", 'A', 1000, 50, 777, 0},
    {"MarginBuyClosedKeepsTheTypedProfit", 'B', 1000, 50, 777, 777},
    {"MarginBuyTakenUpPays", 'C', 1000, 50, 777, -1050},
    {"MarginSaleOpenedSettlesNothing", 'D', 1000, 50, 777, 0},
    {"MarginSaleClosedKeepsTheTypedLoss", 'E', 1000, 50, -777, -777},
    {"MarginSaleDeliveredReceives", 'F', 1000, 50, 777, 950},
    {"NoCodeSettlesNothing", ' ', 1000, 50, 777, 0},
    {"UnknownCodeSettlesNothing", 'Z', 1000, 50, 777, 0},
};

class SettleTable : public ::testing::TestWithParam<TSettleCase> {};

TEST_P(SettleTable, FollowsTheCode) {
  const TSettleCase& c = GetParam();
  EXPECT_EQ(SettleOf(QChar(c.Code), Currency(c.Amount), Currency(c.Fee), Currency(c.Entered)), Currency(c.Settle));
}

INSTANTIATE_TEST_SUITE_P(Codes, SettleTable, ::testing::ValuesIn(kSettleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TradeCodes, FeeIsDerivedBackOnlyForPurchasesAndSales) {
  Currency fee(7);
  EXPECT_TRUE(FeeFromSettle(QLatin1Char('1'), Currency(123450), Currency(-123900), fee));
  // A purchase pays amount plus fee, so the fee is 123,900 - 123,450 = 450; the sale below gives
  // 123,450 - 123,000 = 450.
  EXPECT_EQ(fee, Currency(450));
  EXPECT_TRUE(FeeFromSettle(QLatin1Char('C'), Currency(1000), Currency(-1010), fee));
  EXPECT_EQ(fee, Currency(10));
  EXPECT_TRUE(FeeFromSettle(QLatin1Char('2'), Currency(123450), Currency(123000), fee));
  EXPECT_EQ(fee, Currency(450));
  EXPECT_TRUE(FeeFromSettle(QLatin1Char('F'), Currency(1000), Currency(990), fee));
  EXPECT_EQ(fee, Currency(10));
  // A refused code must leave the caller's fee alone, so a value that no case above yields is put
  // back first.
  fee = Currency(7);
  for (char c : {'3', '4', '5', '6', '7', '8', 'A', 'B', 'D', 'E'}) {
    EXPECT_FALSE(FeeFromSettle(QChar(c), Currency(1000), Currency(990), fee)) << c;
    EXPECT_EQ(fee, Currency(7)) << c;
  }
}

TEST(TradeCodes, CodeOfTextIsOneUpperCaseCharacter) {
  EXPECT_EQ(TradeCodeOf(QStringLiteral("c")), QLatin1Char('C'));
  EXPECT_EQ(TradeCodeOf(QString()), QChar());
  EXPECT_EQ(TradeCodeOf(QStringLiteral("12")), QChar());
  EXPECT_TRUE(IsTradeCode(QLatin1Char('F')));
  // 9 and G lie just past the two ranges in use, 1 to 8 and A to F.
  EXPECT_FALSE(IsTradeCode(QLatin1Char('9')));
  EXPECT_FALSE(IsTradeCode(QLatin1Char('G')));
  EXPECT_FALSE(IsTradeCode(QChar()));
}

// The lock table, one row a code: S stock, Q quantity, P unit price, A
// amount, F fee, T settlement, N note; "o" open, "x" locked.
struct TLockCase {
  const char* Name;
  char Code;
  const char* Cells;  // S Q P A F T N
};

const TLockCase kLockCases[] = {
    {"Purchase", '1', "ooooooo"},         {"Sale", '2', "ooooooo"},
    {"MarginBuyClosed", 'B', "ooooooo"},  {"MarginSaleClosed", 'E', "ooooooo"},
    {"SharesIn", '3', "oooooxo"},         {"SharesOut", '4', "ooxxoxo"},
    {"Expense", '5', "xxxoooo"},          {"Deposit", '8', "xxxoooo"},
    {"MarginBuyOpened", 'A', "oooxxxo"},  {"MarginSaleOpened", 'D', "oooxxxo"},
    {"MarginBuyTakenUp", 'C', "oooxooo"}, {"MarginSaleDelivered", 'F', "oooxooo"},
    {"NoCode", ' ', "xxxxxxx"},           {"UnknownCode", '9', "xxxxxxx"},
};

class LockTable : public ::testing::TestWithParam<TLockCase> {};

TEST_P(LockTable, OpensTheCodesCells) {
  const TLockCase& c = GetParam();
  // The table's blank becomes a null QChar here, while the settlement table passes it on as a
  // space.
  const TTradeLocks l = TradeLocksOf(c.Code == ' ' ? QChar() : QChar(c.Code));
  // The order must follow the letters of Cells, since the loop pairs the flags and the characters
  // by index.
  const bool locked[] = {l.Stock, l.Quantity, l.UnitPrice, l.Amount, l.Fee, l.Settle, l.Note};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(locked[i], c.Cells[i] == 'x') << "cell "
                                            << "SQPAFTN"[i];
}

INSTANTIATE_TEST_SUITE_P(Codes, LockTable, ::testing::ValuesIn(kLockCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

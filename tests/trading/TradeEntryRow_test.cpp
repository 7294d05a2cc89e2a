/*
 * Drives one line of the trade entry without a grid: a test writes a value into a TEntryRow and
 * calls LeaveCell, which fills in the cells that follow from it and reports the outcome in a
 * TLeaveResult. Input mode stands for leaving a cell after typing, Check mode for the test before
 * a store. Names and searches come from the callbacks of TEntryEnv, which Env gives fixed answers.
 * The row carries its state from call to call, so the order of the typed cells matters. The last
 * two tests cover helpers that need no row.
 */
#include "trading/TradeEntryRow.h"

#include <gtest/gtest.h>

namespace {

// Three stocks; two of them share "自動" in their name.
TEntryEnv Env(bool foreign = false, int hasu = 1) {
  TEntryEnv env;
  env.Foreign = foreign;
  env.KsHasu = hasu;
  // Any code gets a name here, a wrong one too, so an empty TrNam in a test comes from the row's
  // own rules, not from this lookup.
  env.TrName = [](const QString& code) { return QStringLiteral("名%1").arg(code); };
  env.CdName = [](const QString& code) {
    if (code == QLatin1String("7203")) return QStringLiteral("トヨタ自動車");
    if (code == QLatin1String("7201")) return QStringLiteral("日産自動車");
    if (code == QLatin1String("9984")) return QStringLiteral("ソフトバンク");
    return QString();
  };
  env.FindCd = [](const QString& text) {
    QStringList hits;
    for (const char* item : {"7203：トヨタ自動車", "7201：日産自動車", "9984：ソフトバンク"}) {
      const QString s = QString::fromUtf8(item);
      // Position 5 is past the four-digit code and the colon, so only the name is searched and a
      // typed code finds nothing here.
      if (s.mid(5).contains(text)) hits << s;
    }
    return hits;
  };
  return env;
}

// Types Value into Cell of Row and leaves it, as the grid does.
template <typename T>
TLeaveResult Type(TEntryRow& row, TEntryCell cell, T TEntryRow::*field, T value, const TEntryEnv& env) {
  // Nothing is derived until LeaveCell runs; tests that assign a member themselves use this to
  // plant old values in the row.
  row.*field = value;
  return LeaveCell(row, cell, TLeaveMode::Input, env);
}

TEntryRow RowOfCode(const char* code, const TEntryEnv& env) {
  TEntryRow row;
  Type(row, TEntryCell::Tr, &TEntryRow::Tr, QString::fromLatin1(code), env);
  return row;
}

TEST(TradeEntryRow, CashPurchaseTypedCellByCell) {
  const TEntryEnv env = Env();
  TEntryRow row = RowOfCode("1", env);
  EXPECT_EQ(row.TrNam, QStringLiteral("名1"));
  EXPECT_TRUE(Type(row, TEntryCell::Cd, &TEntryRow::Cd, QStringLiteral("7203"), env).CdUsed);
  EXPECT_EQ(row.CdNam, QStringLiteral("トヨタ自動車"));
  EXPECT_TRUE(Type(row, TEntryCell::Su, &TEntryRow::Su, 100, env).QuantityUsed);
  // 100 x 2,500 gives the amount of 250,000, and Next names its cell; the fee then makes the
  // settlement -(250,000 + 275).
  const TLeaveResult r = Type(row, TEntryCell::Ta, &TEntryRow::Ta, Currency(2500), env);
  EXPECT_EQ(r.Next, TEntryCell::Mny);
  EXPECT_EQ(row.Mny, Currency(250000));
  Type(row, TEntryCell::Te, &TEntryRow::Te, Currency(275), env);
  EXPECT_EQ(row.Sum, Currency(-250275));
  for (TEntryCell c : {TEntryCell::Tr, TEntryCell::Cd, TEntryCell::Su, TEntryCell::Ta, TEntryCell::Mny, TEntryCell::Te,
                       TEntryCell::Sum})
    EXPECT_TRUE(LeaveCell(row, c, TLeaveMode::Check, env).Accepted);
}

TEST(TradeEntryRow, SaleSettlementTypedDerivesTheFee) {
  const TEntryEnv env = Env();
  TEntryRow row = RowOfCode("2", env);
  Type(row, TEntryCell::Su, &TEntryRow::Su, 100, env);
  Type(row, TEntryCell::Ta, &TEntryRow::Ta, Currency::FromRaw(12345000), env);  // 1,234.5
  EXPECT_EQ(row.Mny, Currency(123450));
  // Typing the settlement works backwards: 123,450 - 123,000 leaves a fee of 450, and the typed
  // figure stays as it is.
  const TLeaveResult r = Type(row, TEntryCell::Sum, &TEntryRow::Sum, Currency(123000), env);
  EXPECT_TRUE(r.SettleChanged);
  EXPECT_EQ(row.Te, Currency(450));
  EXPECT_EQ(row.Sum, Currency(123000));
}

TEST(TradeEntryRow, AmountTypedGivesTheUnitPriceOnTheExactQuotient) {
  const TEntryEnv env = Env();
  TEntryRow row = RowOfCode("1", env);
  Type(row, TEntryCell::Su, &TEntryRow::Su, 3, env);
  Type(row, TEntryCell::Mny, &TEntryRow::Mny, Currency(1000), env);
  // 1,000 / 3 is kept to two decimals, and the settlement still follows the typed 1,000, not 3 x
  // 333.33 = 999.99.
  EXPECT_EQ(row.Ta, Currency::FromRaw(3333300));  // 333.33
  EXPECT_EQ(row.Sum, Currency(-1000));
}

TEST(TradeEntryRow, ExpenseKeepsNoStockAndSettlesTheAmount) {
  const TEntryEnv env = Env();
  TEntryRow row;
  // Stock and quantity are there before the code is typed; an expense has neither, so both must be
  // gone by the end.
  row.Cd = QStringLiteral("7203");
  row.Su = 100;
  Type(row, TEntryCell::Tr, &TEntryRow::Tr, QStringLiteral("5"), env);
  Type(row, TEntryCell::Mny, &TEntryRow::Mny, Currency(1000), env);
  EXPECT_EQ(row.Sum, Currency(-1000));
  EXPECT_TRUE(row.Cd.isEmpty());
  EXPECT_EQ(row.Su, 0);
}

TEST(TradeEntryRow, SharesOutForceUnitPriceAndAmountToZero) {
  const TEntryEnv env = Env();
  TEntryRow row = RowOfCode("4", env);
  // Code 4 takes no unit price or amount, so old values are planted here and leaving the quantity
  // must wipe them.
  row.Ta = Currency(500);
  row.Mny = Currency(9);
  Type(row, TEntryCell::Su, &TEntryRow::Su, 100, env);
  EXPECT_EQ(row.Ta, Currency(0));
  EXPECT_EQ(row.Mny, Currency(0));
  const TLeaveResult r = Type(row, TEntryCell::Su, &TEntryRow::Su, 0, env);
  EXPECT_FALSE(r.Accepted);
  EXPECT_EQ(r.Msg, QStringLiteral("「数量」が必要です"));
}

TEST(TradeEntryRow, MarginOpeningClearsFeeAndSettlement) {
  const TEntryEnv env = Env();
  TEntryRow row = RowOfCode("A", env);
  row.Te = Currency(300);
  Type(row, TEntryCell::Su, &TEntryRow::Su, 100, env);
  Type(row, TEntryCell::Ta, &TEntryRow::Ta, Currency(1000), env);
  EXPECT_EQ(row.Te, Currency(0));
  EXPECT_EQ(row.Sum, Currency(0));
}

struct TCheckCase {
  const char* Name;
  const char* Code;
  int Su, Ta, Mny, Te, Sum;
  TEntryCell Cell;
  const char* Msg;  // nullptr: accepted
};

// A zero unit price passes for shares in but not for a purchase. A deposit with a fee of 10 still
// lacks its amount, and that shows even when the code cell is the one checked. A missing code
// passes on a row of zeros, but not beside a quantity of 100.
const TCheckCase kCheckCases[] = {
    {"SharesInTakeAZeroUnitPrice", "3", 100, 0, 0, 10, -10, TEntryCell::Ta, nullptr},
    {"PurchaseNeedsAUnitPrice", "1", 100, 0, 0, 10, -10, TEntryCell::Ta, "「単価」が必要です"},
    {"PurchaseNeedsAQuantity", "1", 0, 100, 0, 10, -10, TEntryCell::Su, "「数量」が必要です"},
    {"ExpenseNeedsAmountOrFee", "5", 0, 0, 0, 0, 0, TEntryCell::Mny, "「金額・手数料」が必要です"},
    {"DepositNeedsAnAmount", "8", 0, 0, 0, 10, -10, TEntryCell::Tr, "「金額」が必要です"},
    {"EmptyRowIsAccepted", "", 0, 0, 0, 0, 0, TEntryCell::Tr, nullptr},
    {"ValuesWithoutACodeAreRefused", "", 100, 0, 0, 0, 5, TEntryCell::Tr, "「取引区分コード」の入力ミス"},
};

class CheckTable : public ::testing::TestWithParam<TCheckCase> {};

TEST_P(CheckTable, BeforeAStore) {
  const TCheckCase& c = GetParam();
  TEntryRow row;
  row.Tr = QString::fromLatin1(c.Code);
  row.Su = c.Su;
  row.Ta = Currency(c.Ta);
  row.Mny = Currency(c.Mny);
  row.Te = Currency(c.Te);
  row.Sum = Currency(c.Sum);
  const TLeaveResult r = LeaveCell(row, c.Cell, TLeaveMode::Check, Env());
  EXPECT_EQ(r.Accepted, c.Msg == nullptr);
  if (c.Msg) EXPECT_EQ(r.Msg, QString::fromUtf8(c.Msg));
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckTable, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TradeEntryRow, UnknownCodeWithValuesIsRefused) {
  const TEntryEnv env = Env();
  TEntryRow row = RowOfCode("1", env);
  Type(row, TEntryCell::Su, &TEntryRow::Su, 100, env);
  // The refused code stays in the cell in upper case, but its name is emptied; the quantity typed
  // before means the row is not an empty one.
  const TLeaveResult r = Type(row, TEntryCell::Tr, &TEntryRow::Tr, QStringLiteral("z"), env);
  EXPECT_FALSE(r.Accepted);
  EXPECT_EQ(r.Msg, QStringLiteral("「取引区分コード」の入力ミス"));
  EXPECT_EQ(row.Tr, QStringLiteral("Z"));
  EXPECT_TRUE(row.TrNam.isEmpty());
}

struct TSearchCase {
  const char* Name;
  const char* Typed;
  bool Accepted;
  const char* Cd;  // the cell afterwards
  // Picks tells that several names matched and the choice is open; Beep goes with a name that
  // matched none, not with an unknown number.
  bool Picks, Beep;
};

const TSearchCase kSearchCases[] = {
    {"OneHitTakesItsCode", "ソフト", true, "9984", false, false},
    {"TwoHitsKeepTheCellOpenWithBoth", "自動", false, "自動", true, false},
    // A name that finds nothing is no code: cleared and refused, never stored.
    {"NoHitIsRefusedLikeAnUnknownCode", "該当なし", false, "", false, true},
    {"ListItemIsCutToItsCode", "7201：日産自動車", true, "7201", false, false},
    {"UnknownCodeIsCleared", "1234", false, "", false, false},
};

class NameSearch : public ::testing::TestWithParam<TSearchCase> {};

TEST_P(NameSearch, InTheStockCodeCell) {
  const TSearchCase& c = GetParam();
  const TEntryEnv env = Env();
  TEntryRow row = RowOfCode("1", env);
  const TLeaveResult r = Type(row, TEntryCell::Cd, &TEntryRow::Cd, QString::fromUtf8(c.Typed), env);
  EXPECT_EQ(r.Accepted, c.Accepted);
  EXPECT_EQ(row.Cd, QString::fromUtf8(c.Cd));
  EXPECT_EQ(r.Picks, c.Picks);
  EXPECT_EQ(r.Beep, c.Beep);
  if (c.Picks) EXPECT_EQ(r.Hits.size(), 2);
  // An ambiguous name is not accepted either, but it still waits for a choice, so no error text is
  // expected of it.
  if (!c.Accepted && !c.Picks) EXPECT_EQ(r.Msg, QStringLiteral("「銘柄コード」の入力ミス"));
}

INSTANTIATE_TEST_SUITE_P(Texts, NameSearch, ::testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TradeEntryRow, ForeignLineConvertsAtTheRate) {
  const TEntryEnv env = Env(true, 0);
  TEntryRow row = RowOfCode("1", env);
  Type(row, TEntryCell::Ks, &TEntryRow::Ks, Currency::FromRaw(185000), env);  // 18.5
  Type(row, TEntryCell::Su, &TEntryRow::Su, 100, env);
  const TLeaveResult r = Type(row, TEntryCell::Ta, &TEntryRow::Ta, Currency::FromRaw(123400), env);  // 12.34
  EXPECT_EQ(r.Next, TEntryCell::MnyYen);
  // 12.34 x 18.5 = 228.29 keeps its decimals, while the yen amount is whole: 1,234 x 18.5 =
  // 22,829, and further down 1,234.56 x 18.5 = 22,839.36 becomes 22,839.
  EXPECT_EQ(row.TaYen, Currency::FromRaw(2282900));  // 228.29
  EXPECT_EQ(row.Mny, Currency(1234));
  EXPECT_EQ(row.MnyYen, Currency(22829));
  Type(row, TEntryCell::Mny, &TEntryRow::Mny, Currency::FromRaw(12345600), env);  // 1,234.56
  EXPECT_EQ(row.MnyYen, Currency(22839));
  const TLeaveResult fee = Type(row, TEntryCell::Te, &TEntryRow::Te, Currency(2), env);
  EXPECT_EQ(fee.Next, TEntryCell::TeYen);
  // 2 x 18.5 = 37, which makes the yen settlement below -(22,839 + 37) = -22,876.
  EXPECT_EQ(row.TeYen, Currency(37));
  EXPECT_EQ(row.Sum, Currency::FromRaw(-12365600));  // -(1,234.56 + 2)
  EXPECT_EQ(row.SumYen, Currency(-22876));
  // The upper line keeps its decimals; only a domestic line is whole yen.
  EXPECT_EQ(row.Mny, Currency::FromRaw(12345600));
}

TEST(TradeEntryRow, ForeignCashLineNeedsARate) {
  const TEntryEnv env = Env(true);
  TEntryRow row = RowOfCode("8", env);
  Type(row, TEntryCell::Mny, &TEntryRow::Mny, Currency(100), env);
  // Yen figures set by hand do not stand in for the rate, which was never typed.
  row.MnyYen = Currency(15000);
  row.SumYen = Currency(15000);
  const TLeaveResult r = LeaveCell(row, TEntryCell::Mny, TLeaveMode::Check, env);
  EXPECT_FALSE(r.Accepted);
  EXPECT_EQ(r.Msg, QStringLiteral("「為替レート」が必要です"));
}

TEST(TradeEntryRow, OverflowResetsTheRowsNumbers) {
  const TEntryEnv env = Env();
  TEntryRow row = RowOfCode("1", env);
  Type(row, TEntryCell::Ta, &TEntryRow::Ta, Currency(5000), env);
  row.Te = Currency(10);
  // 5,000 x 999,999,999 is close to 5 trillion and counts as a typing error. The numbers go back
  // to 0, the fee planted above included, and Next points to the quantity again.
  const TLeaveResult r = Type(row, TEntryCell::Su, &TEntryRow::Su, 999999999, env);
  EXPECT_FALSE(r.Accepted);
  EXPECT_TRUE(r.Overflow);
  EXPECT_TRUE(r.OverflowText.contains(QStringLiteral("おそらく桁数を間違えて入力したのでしょう")));
  EXPECT_EQ(r.Next, TEntryCell::Su);
  EXPECT_EQ(row.Su, 0);
  EXPECT_EQ(row.Ta, Currency(0));
  EXPECT_EQ(row.Mny, Currency(0));
  EXPECT_EQ(row.Te, Currency(0));
  EXPECT_EQ(row.Sum, Currency(0));
}

TEST(TradeEntryRow, CalculatorSettlesAClosedMarginLine) {
  // B: 1,000 to 1,100 x 200 - 500; E the other way round.
  EXPECT_EQ(CloseSettleOf(QLatin1Char('B'), Currency(1000), Currency(1100), 200, Currency(500)), Currency(19500));
  // (1,000 - 1,100) x 200 = -20,000, and the fee of 500 deepens the loss instead of changing sign
  // with it.
  EXPECT_EQ(CloseSettleOf(QLatin1Char('E'), Currency(1000), Currency(1100), 200, Currency(500)), Currency(-20500));
  EXPECT_EQ(CloseSettleNote(Currency(1000)), QStringLiteral("1,000 を決済"));
  EXPECT_EQ(CloseSettleNote(Currency::FromRaw(12345)), QStringLiteral("1.2345 を決済"));
}

TEST(TradeEntryRow, PickListKeepsTheRecentFirst) {
  QStringList list;
  // Twenty entries into room for 18 push out the two oldest, 100 and 200.
  for (int i = 1; i <= 20; ++i) MoveToTop(list, QString::number(i * 100), 18);
  EXPECT_EQ(list.size(), 18);
  EXPECT_EQ(list.front(), QStringLiteral("2000"));
  // 1000 is already in the list, so it must move up rather than appear twice, and nothing drops
  // off the end.
  MoveToTop(list, QStringLiteral("1000"), 18);
  EXPECT_EQ(list.front(), QStringLiteral("1000"));
  EXPECT_EQ(list.count(QStringLiteral("1000")), 1);
  EXPECT_EQ(list.size(), 18);
}

}  // namespace

/*
 * Runs CalcProfitLoss over short trade lists and compares the rows it returns with exact money
 * amounts, after testing the rounding rules on their own. Base supplies the period, today's date
 * and two accounts, L makes one trade line, and a test adds accounts, rates, tax or closing prices
 * where it needs them. The later tests follow the same lines from the day rows and remaining
 * holdings into the month, tax, settled, account, valuation and chart results. Those grids are
 * read by fixed index, so a change in row order breaks the expectations even when the amounts are
 * right.
 */
#include "trading/ProfitLoss.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// The raw value counts ten-thousandths: "12.5" gives 12 x 10000 + 5000 = 125000. The text may have
// at most four decimals, since a longer fraction is not cut and would be added at the wrong scale.
Currency C(const char* text) {
  // Exact decimal text to money, no float in between.
  const QString s = QString::fromLatin1(text);
  // The sign is taken off first and put back at the end, because the whole part of "-0.5" would
  // parse as plain 0 and lose it.
  const bool neg = s.startsWith(u'-');
  const QStringList parts = s.mid(neg ? 1 : 0).split(u'.');
  int64_t raw = parts[0].toLongLong() * 10000;
  if (parts.size() > 1) raw += parts[1].leftJustified(4, u'0').toLongLong();
  return Currency::FromRaw(neg ? -raw : raw);
}
Currency Y(long long v) { return Currency(v); }

int D(int y, int m, int d) { return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

// Sum is not worked out from mny and te. A test that reads account totals or the profit of a
// margin close has to pass the settled amount itself, otherwise it counts as 0.
TPLLine L(const char* kz, int dt, int den, char tr, const char* cd, int su, long long mny, long long te = 0,
          long long sum = 0) {
  TPLLine l;
  l.Kz = QString::fromLatin1(kz);
  l.Dt = dt;
  l.Den = den;
  l.Gyo = 1;
  l.Tr = QChar(tr);
  l.Cd = QString::fromLatin1(cd);
  l.Su = su;
  l.Mny = Y(mny);
  l.Te = Y(te);
  l.Sum = Y(sum);
  return l;
}

// Today lies after End, so holdings are valued as of a past date unless a test moves End. Only
// accounts 1 and 2 exist here; a line for another account needs its own entry in Accounts.
TPLInput Base(std::vector<TPLLine> lines, bool genCeil = false) {
  TPLInput in;
  in.Lines = std::move(lines);
  in.Accounts = {{"1", QStringLiteral("Ａ証券"), 0, {}, {}}, {"2", QStringLiteral("Ｂ証券"), 0, {}, {}}};
  in.Start = D(2024, 1, 1);
  in.End = D(2024, 12, 31);
  in.Today = D(2025, 6, 1);
  in.GenCeil = genCeil;
  return in;
}

struct TRuleCase {
  const char* Name;
  int Decimals;
  bool Ceil;
  int Held, Sold;
  const char* Pool;
  const char* Want;
};

// Worked through: 1,000,003 x 300 / 1000 = 300,000.9, so 300,001. With round-up, 1,000.003 becomes
// 1,001 and 300 of them cost 300,300. Selling all 3 out of 1,001 must skip that step, as 334 x 3 =
// 1,002 would take more than the pool holds.
TEST(ProfitLossRules, PoolShareOfAPartialDisposal) {
  const TRuleCase cases[] = {
      {"300 of 1000 rounds the exact share half away", 0, false, 1000, 300, "1000003", "300001"},
      {"with round-up the unit cost goes up first", 0, true, 1000, 300, "1000003", "300300"},
      {"the whole holding takes the whole pool", 0, true, 3, 3, "1001", "1001"},
      {"nothing held gives nothing", 0, false, 0, 100, "5000", "0"},
      {"an exact half goes away from zero", 0, false, 2, 1, "5", "3"},
      {"local currency keeps two decimals", 2, false, 3, 1, "100.01", "33.34"},
      {"a negative pool rounds away from zero too", 0, false, 2, 1, "-5", "-3"},
  };
  for (const TRuleCase& c : cases)
    EXPECT_EQ(PartCost(c.Decimals, c.Ceil, c.Held, c.Sold, C(c.Pool)), C(c.Want)) << c.Name;
}

// The ratio functions take the base first and the profit second, so (8, 1) is 12.5 %. A zero
// quantity or a zero base answers 0 instead of dividing.
TEST(ProfitLossRules, UnitPricesRatiosAndTax) {
  EXPECT_EQ(UnitPrice(700, false, Y(700002)), C("1000.0029"));
  EXPECT_EQ(UnitPrice(700, true, Y(700002)), Y(1001));
  EXPECT_EQ(UnitPrice(700, true, Y(700000)), Y(1000));
  EXPECT_EQ(UnitPrice(0, true, Y(5)), Y(0));
  EXPECT_EQ(UnitPrice(3, false, C("0.0002")), C("0.0001"));  // 0.0000666 rounds to one unit
  EXPECT_EQ(PLRatio(Y(8), Y(1)), C("12.5"));
  EXPECT_EQ(PLRatio(Y(0), Y(1)), Y(0));
  EXPECT_EQ(PLRatioText(Y(8), Y(1)), QStringLiteral("12.50 %"));
  EXPECT_EQ(PLRatioText(Y(3), Y(-1)), QStringLiteral("-33.33 %"));
  EXPECT_EQ(PLRatioText(Y(0), Y(1)), QStringLiteral(" "));
  EXPECT_EQ(PLRatioText(Y(1000000), Y(1), {}), QString());  // 0.0001 % shows as zero
  // A loss of 10,000 at 20.315 %: 2,031.5 truncated towards zero.
  EXPECT_EQ(TaxOf(Y(-10000), C("20.315")), Y(-2031));
  EXPECT_EQ(TaxOf(Y(10000), C("20.315")), Y(2031));
  // The digits 1 to 8 keep their value and the letters go on from 9 for A up to 14 for F. The
  // character 9 therefore has no kind of its own and answers 0.
  EXPECT_EQ(TrKind(u'1'), 1);
  EXPECT_EQ(TrKind(u'8'), 8);
  EXPECT_EQ(TrKind(u'A'), 9);
  EXPECT_EQ(TrKind(u'F'), 14);
  EXPECT_EQ(TrKind(u'9'), 0);
}

TEST(ProfitLossPools, PartialSaleWithAndWithoutRoundUp) {
  // The purchase fee belongs to the cost, so the pool is 1,000,003. Profit is proceeds less fee
  // less cost: 330,000 - 500 - 300,001 = 29,499, or 29,200 when the cost is rounded up to 300,300.
  for (bool ceil : {false, true}) {
    const TPLResult r = CalcProfitLoss(Base({L("1", D(2024, 2, 1), 1, '1', "7203", 1000, 1000000, 3),
                                             L("1", D(2024, 3, 1), 2, '2', "7203", 300, 330000, 500)},
                                            ceil));
    ASSERT_EQ(r.Day.size(), 2u);
    const TPLDayRow& s = r.Day[1];
    EXPECT_EQ(s.Syutoku, ceil ? Y(300300) : Y(300001));
    EXPECT_EQ(s.Rieki, ceil ? Y(29200) : Y(29499));
    EXPECT_EQ(s.KuriSu, 700);
    // The pool gives up the exact share either way: 700,002 stays.
    ASSERT_EQ(r.Zan.size(), 1u);
    EXPECT_EQ(r.Zan[0].Su, 700);
    EXPECT_EQ(r.Zan[0].Ta, ceil ? Y(1001) : C("1000.0029"));
    // With round-up the holding's amount is rebuilt from its rounded unit price, 1,001 x 700 =
    // 700,700, and so differs from the 700,002 left in the pool.
    EXPECT_EQ(r.Zan[0].Mny, ceil ? Y(700700) : Y(700002));
  }
}

TEST(ProfitLossPools, SameDayPurchasesMergeAndGoBeforeTheSale) {
  const int day = D(2024, 4, 1);
  // The sale has the lowest slip number, yet both purchases are booked before it. They cost 50,100
  // + 52,100 = 102,200 for 200 shares, or 511 each. The merged row's Mny leaves the fees out, and
  // its Den is 0 because it covers two slips.
  const TPLResult r = CalcProfitLoss(Base({L("1", day, 5, '2', "6758", 100, 120000), L("1", day, 7, '1', "6758", 100, 50000, 100),
                                           L("1", day, 8, '1', "6758", 100, 52000, 100)}));
  ASSERT_EQ(r.Day.size(), 2u);
  EXPECT_EQ(r.Day[0].Tr, u'1');
  EXPECT_EQ(r.Day[0].Su, 200);
  EXPECT_EQ(r.Day[0].Mny, Y(102000));
  EXPECT_EQ(r.Day[0].Ta, Y(511));  // the new average cost, fees included
  EXPECT_EQ(r.Day[0].Den, 0);
  EXPECT_EQ(r.Day[1].Tr, u'2');
  EXPECT_EQ(r.Day[1].Syutoku, Y(51100));
  EXPECT_EQ(r.Day[1].Rieki, Y(68900));
  EXPECT_EQ(r.Day[1].KuriSu, 100);
}

// With no pool to draw on the cost is 0 and the whole 50,000 is profit. The next purchase brings
// the quantity from -100 to 100, but its full 100,000 stays as the cost of those 100.
TEST(ProfitLossPools, SaleWithNothingHeldLeavesANegativeQuantity) {
  const TPLResult r = CalcProfitLoss(Base({L("1", D(2024, 5, 1), 1, '2', "9984", 100, 50000),
                                           L("1", D(2024, 5, 2), 2, '1', "9984", 200, 100000)}));
  ASSERT_EQ(r.Day.size(), 2u);
  EXPECT_EQ(r.Day[0].Syutoku, Y(0));
  EXPECT_EQ(r.Day[0].Rieki, Y(50000));
  EXPECT_EQ(r.Day[0].KuriSu, -100);
  EXPECT_EQ(r.Day[1].KuriSu, 100);
  ASSERT_EQ(r.Zan.size(), 1u);
  EXPECT_EQ(r.Zan[0].Mny, Y(100000));
}

// The closes cost 400 and 600 thousandths of the 500,000 opened. For the first, 220,000 - 200,000
// - 300 gives the 19,700 passed as Sum, and 19,700 / 200,000 is 9.85 %. The settled grid adds both
// closes: 19,700 + 9,700 = 29,400.
TEST(ProfitLossPools, MarginCloseTakesItsProfitFromTheSettledAmount) {
  const TPLResult r = CalcProfitLoss(Base({L("1", D(2024, 6, 1), 1, 'A', "8306", 1000, 500000),
                                           L("1", D(2024, 6, 5), 2, 'B', "8306", 400, 220000, 300, 19700),
                                           L("1", D(2024, 6, 9), 3, 'B', "8306", 600, 310000, 300, 9700)}));
  ASSERT_EQ(r.Day.size(), 3u);
  EXPECT_EQ(r.Day[1].Syutoku, Y(200000));
  EXPECT_EQ(r.Day[1].Rieki, Y(19700));
  EXPECT_EQ(r.Day[1].RiekiR, QStringLiteral("9.85 %"));
  EXPECT_EQ(r.Day[1].KuriSu, 600);
  EXPECT_EQ(r.Day[2].KuriSu, 0);
  EXPECT_TRUE(r.Zan.empty());  // the long pool is zeroed with the last close
  EXPECT_EQ(r.Kakutei[2].Rieki, Y(29400));
}

// Lines before Start still build the pools but show only as carry rows with date 0, one for the
// cash pool and one for the margin pool of the same stock. The later sale then takes half of the
// cash pool, 5,000.
TEST(ProfitLossPools, CarryRowsComeBeforeThePeriodsFirstRow) {
  const TPLResult r = CalcProfitLoss(Base({L("1", D(2023, 11, 1), 1, '1', "4502", 100, 10000),
                                           L("1", D(2023, 12, 1), 2, 'A', "4502", 10, 5000),
                                           L("1", D(2024, 2, 1), 3, '2', "4502", 50, 7000)}));
  ASSERT_EQ(r.Day.size(), 3u);
  EXPECT_EQ(r.Day[0].Dt, 0);
  EXPECT_EQ(r.Day[0].Tr, u'1');
  EXPECT_EQ(r.Day[0].Su, 100);
  EXPECT_EQ(r.Day[0].Ta, Y(100));
  EXPECT_EQ(r.Day[1].Tr, u'A');
  EXPECT_EQ(r.Day[1].Mny, Y(5000));
  EXPECT_EQ(r.Day[2].Syutoku, Y(5000));
  // Only the period's lines count in the account totals; the rest is carried.
  EXPECT_EQ(r.Koza[3].Nyukin, Y(0));  // the sale line's Sum is 0 here
}

TEST(ProfitLossPools, IgnoredLinesAndTheEmptyCombination) {
  TPLLine dust = L("1", D(2024, 2, 1), 1, '1', "1111", 100, 1000);
  dust.Dst = 1;
  const TPLLine late = L("1", D(2025, 2, 1), 2, '1', "1111", 100, 1000);
  TPLResult r = CalcProfitLoss(Base({dust, late}));
  EXPECT_TRUE(r.Day.empty());
  EXPECT_TRUE(r.Zan.empty());

  TPLInput in = Base({L("1", D(2024, 2, 1), 1, '1', "1111", 100, 1000, 0, -1000)});
  // Key "A" selects the combination of accounts listed in Ticked, one character each. With none
  // ticked no line is taken; "21" includes account 1, so its line and its Sum of -1,000 appear.
  in.Key = QStringLiteral("A");
  r = CalcProfitLoss(in);
  EXPECT_TRUE(r.Day.empty());
  EXPECT_TRUE(r.Zan.empty());
  EXPECT_EQ(r.Koza[10].Nyukin, Y(0));
  in.Ticked = QStringLiteral("21");
  r = CalcProfitLoss(in);
  EXPECT_EQ(r.Day.size(), 1u);
  EXPECT_EQ(r.Koza[10].Nyukin, Y(-1000));
}

TEST(ProfitLossPools, MissingAccountAndZeroRateStopTheRun) {
  TPLResult r = CalcProfitLoss(Base({L("5", D(2024, 2, 1), 1, '1', "1111", 100, 1000)}));
  EXPECT_EQ(r.Stop, TPLStop::MissingAccount);
  EXPECT_EQ(PLStopMessage(r), QStringLiteral("口座[5]の登録がありません\r\n\r\n口座マスタへ登録して下さい"));

  // An account held in foreign currency needs a valuation rate. This one has none, so the run
  // stops with no day rows and the message names the account.
  TPLInput in = Base({L("3", D(2024, 2, 1), 1, '1', "AAPL", 10, 20000)});
  in.Lines[0].Yt = 2;
  in.Accounts.push_back({"3", QStringLiteral("米国"), 2, QStringLiteral("USD"), {}});
  r = CalcProfitLoss(in);
  EXPECT_EQ(r.Stop, TPLStop::ZeroRate);
  EXPECT_EQ(PLStopMessage(r),
            QStringLiteral("口座[3：米国]の評価レートが「０」です\r\n\r\n口座を選んで評価レートを入力して下さい"));
  EXPECT_TRUE(r.Day.empty());
}

TEST(ProfitLossSummary, CashSaleAndShortCloseFormOneMonthRow) {
  TPLInput in = Base({L("1", D(2024, 3, 1), 1, '1', "7203", 100, 100000),
                      L("1", D(2024, 3, 2), 2, 'D', "7203", 100, 100000),
                      L("1", D(2024, 3, 10), 3, '2', "7203", 100, 110000, 1000, 109000),
                      L("1", D(2024, 3, 20), 4, 'E', "7203", 100, 90000, 200, 9800)});
  in.End = D(2024, 8, 15);
  const TPLResult r = CalcProfitLoss(in);
  ASSERT_EQ(r.Mon.size(), 2u);
  const TPLMonRow& m = r.Mon[0];
  EXPECT_EQ(m.Ym, QStringLiteral("2024/03"));
  EXPECT_EQ(m.Joto, Y(210000));      // 110,000 + (90,200 + 9,800)
  EXPECT_EQ(m.Syutoku, Y(190200));   // 100,000 + 90,200
  EXPECT_EQ(m.Rieki, Y(18800));      // 9,000 + 9,800
  // Base: the sale's cost 100,000 plus the short close's 100,000 + 0.
  EXPECT_EQ(m.RiekiR, QStringLiteral("9.40 %"));
  EXPECT_EQ(r.Mon[1].Kz, QStringLiteral("*"));
  EXPECT_EQ(r.Mon[1].Ym, QStringLiteral("銘柄合計"));
  // The total row is dated 365 days after the pair's last disposal, so 20 March 2024 becomes 20
  // March 2025.
  EXPECT_EQ(r.Mon[1].Dt, D(2024, 3, 20) + 365);
  // The tax grid: twelve months ending with End's month.
  EXPECT_EQ(r.Zeimu[1].Ym, QStringLiteral("2023/09"));
  EXPECT_EQ(r.Zeimu[12].Ym, QStringLiteral("2024/08"));
  EXPECT_EQ(r.Zeimu[7].Ym, QStringLiteral("2024/03"));
  EXPECT_EQ(r.Zeimu[7].Joto, Y(209000));  // proceeds less the sale fee
  EXPECT_EQ(r.Zeimu[7].Ganpon, Y(200000));
  // Row 13 totals the twelve months. Only March has disposals here, so it repeats that month:
  // 18,800 / 200,000 = 9.40 %.
  EXPECT_EQ(r.Zeimu[13].Rieki, Y(18800));
  EXPECT_EQ(r.Zeimu[13].RiekiR, QStringLiteral("9.40 %"));
  // The settled grid: the short close's base is its proceeds with fee.
  EXPECT_EQ(r.Kakutei[3].RiekiR, QStringLiteral("9.80 %"));
  EXPECT_EQ(r.Kakutei[4].Rieki, Y(18800));
}

TEST(ProfitLossSummary, AccountTotalsFollowTheAccountKind) {
  TPLInput in = Base({});
  in.Accounts.push_back({"3", QStringLiteral("米国円"), 1, QStringLiteral("USD"), C("150")});
  in.Accounts.push_back({"4", QStringLiteral("米国外"), 2, QStringLiteral("USD"), C("150.5")});
  auto line = [](const char* kz, int yt, int dt, char tr, long long sum, const char* sum_) {
    TPLLine l = L(kz, dt, 1, tr, "", 0, 0, 0, sum);
    l.Yt = yt;
    l.Sum_ = C(sum_);
    return l;
  };
  in.Key = QStringLiteral("3");
  in.Lines = {line("3", 1, D(2023, 5, 1), '8', 100000, "666.67"), line("3", 1, D(2024, 5, 1), '5', -1000, "-6.67")};
  TPLResult r = CalcProfitLoss(in);
  // Row 1 collects what came before Start, here the 2023 line. Row 6 shows the withdrawal as a
  // positive amount in Syukin, and row 10 nets the two: 100,000 - 1,000 = 99,000.
  EXPECT_EQ(r.Koza[1].Nyukin, Y(100000));
  EXPECT_EQ(r.Koza[1].Nyukin_, C("666.67"));
  EXPECT_EQ(r.Koza[6].Syukin, Y(1000));
  EXPECT_EQ(r.Koza[10].Nyukin, Y(99000));
  // 100,000 / 150 = 666.6667 -> 666.67; -1,000 / 150 = -6.6667 -> -6.67.
  EXPECT_EQ(r.Koza[10].Nyukin_, C("660"));

  in.Key = QStringLiteral("4");
  in.Lines = {line("4", 2, D(2024, 5, 1), '8', 0, "100.01"), line("4", 2, D(2024, 5, 2), '8', 0, "0.01")};
  // Each line is converted and rounded before adding. Converting the sum instead, 100.02 x 150.5 =
  // 15,053.01, would give 15,053 and miss the expected total by one yen.
  r = CalcProfitLoss(in);
  // 100.01 x 150.5 = 15,051.505 -> 15,052; 0.01 x 150.5 = 1.505 -> 2.
  EXPECT_EQ(r.Koza[10].Nyukin, Y(15054));
  EXPECT_EQ(r.Koza[10].Nyukin_, C("100.02"));
  EXPECT_EQ(r.Koza[9].Nyukin, Y(0));  // the yen Sum of a local account's line
  EXPECT_EQ(r.Koza[9].Nyukin_, C("100.02"));
}

TEST(ProfitLossSummary, ManyFourDecimalLocalAmountsSumExactly) {
  TPLInput in = Base({});
  in.Accounts.push_back({"4", QStringLiteral("米国外"), 2, QStringLiteral("USD"), C("1")});
  in.Key = QStringLiteral("4");
  // Each amount is the smallest unit Currency holds, so rounding single lines to two decimals
  // would lose them all. The 200 dates run from 1 May to 16 November and stay inside the period.
  for (int i = 0; i < 10000; ++i) {
    TPLLine l = L("4", D(2024, 5, 1) + i % 200, i, '8', "", 0, 0);
    l.Yt = 2;
    l.Sum_ = C("0.0001");
    in.Lines.push_back(l);
  }
  const TPLResult r = CalcProfitLoss(in);
  EXPECT_EQ(r.Koza[9].Nyukin_, Y(1));
}

TEST(ProfitLossSummary, ValuationTakesThePriceFileCloseForAPastEnd) {
  TPLInput in = Base({L("1", D(2024, 2, 1), 1, '1', "7203", 100, 200000),
                      L("1", D(2024, 2, 1), 2, 'D', "6758", 100, 150000)});
  in.Tax = C("20.315");
  // Records the date passed to LastClose; -1 would show that it was never asked. The master's
  // 9,999 is far from both closes, so a price from the wrong source is noticed.
  int askedEnd = -1;
  in.Closes.LastClose = [&](const QString& cd, int end) {
    askedEnd = end;
    return cd == QLatin1String("7203") ? Y(1900) : Y(1400);
  };
  in.Closes.MasterClose = [](const QString&) { return Y(9999); };
  TPLResult r = CalcProfitLoss(in);
  EXPECT_EQ(askedEnd, in.End);
  ASSERT_EQ(r.Zan.size(), 2u);
  // The short comes first although it was entered second. It gains (1,500 - 1,400) x 100 = 10,000,
  // which cancels the cash loss of 190,000 - 200,000 in the valuation total.
  const TPLZanRow& shortRow = r.Zan[0];
  const TPLZanRow& cash = r.Zan[1];
  EXPECT_EQ(cash.Cd, QStringLiteral("7203"));
  EXPECT_EQ(cash.cfMny, Y(190000));
  EXPECT_EQ(cash.Rieki, Y(-10000));
  EXPECT_EQ(cash.Tax, Y(192031));  // cfMny + 2,031
  EXPECT_EQ(cash.RiekiR, QStringLiteral("-5.00 %"));
  EXPECT_EQ(shortRow.cfTaSa, Y(100));  // a short gains when the price falls
  EXPECT_EQ(shortRow.Rieki, Y(10000));
  EXPECT_EQ(r.Jika[5].Tate, Y(350000));
  EXPECT_EQ(r.Jika[5].Jika, Y(200000));  // cash at market, the short at its profit
  EXPECT_EQ(r.Jika[5].Rieki, Y(0));
  EXPECT_EQ(r.Koza[11].Nyukin, Y(200000));

  in.End = in.Today;  // today: the master's latest close
  r = CalcProfitLoss(in);
  EXPECT_EQ(r.Zan[1].cfTa, Y(9999));
  // A close of 0 means no price is known, so the holding is left unvalued and does not count as a
  // total loss.
  in.Closes.MasterClose = [](const QString&) { return Y(0); };
  r = CalcProfitLoss(in);
  EXPECT_FALSE(r.Zan[1].Valued);
  EXPECT_EQ(r.Jika[1].Tate, Y(0));  // an unvalued holding counts nowhere
}

TEST(ProfitLossSummary, LocalChartShowsLocalProfitColouredByYen) {
  TPLInput in = Base({});
  in.Accounts.push_back({"4", QStringLiteral("米国外"), 2, QStringLiteral("USD"), C("150")});
  in.Key = QStringLiteral("4");
  in.PageYt = 2;
  auto line = [](int dt, char tr, int su, long long mny, const char* mny_) {
    TPLLine l = L("4", dt, 1, tr, "AAPL", su, mny);
    l.Yt = 2;
    l.Mny_ = C(mny_);
    return l;
  };
  // Yen loss (the rate fell) but a local gain.
  in.Lines = {line(D(2024, 2, 1), '1', 10, 30000, "200"), line(D(2024, 3, 5), '2', 10, 29000, "210.5")};
  // The local profit is 210.5 - 200 = 10.5, while the yen result is 29,000 - 30,000 = -1,000, and
  // Gain follows the yen. The sale of 5 March is plotted at the first of its month.
  TPLResult r = CalcProfitLoss(in);
  ASSERT_EQ(r.Chart.size(), 1u);
  EXPECT_EQ(r.Chart[0].Rieki, C("10.5"));
  EXPECT_EQ(r.Chart[0].Total, C("10.5"));
  EXPECT_FALSE(r.Chart[0].Gain);
  EXPECT_EQ(r.Chart[0].Label, QStringLiteral("2024/03"));
  EXPECT_EQ(r.Chart[0].X, D(2024, 3, 1));
  // With Dsp at 1 the same page charts the yen profit instead of the local one.
  in.Dsp = 1;
  r = CalcProfitLoss(in);
  EXPECT_EQ(r.Chart[0].Rieki, Y(-1000));
}

}  // namespace

/*
 * Checks the price arithmetic of the market rules: tick sizes, daily price limits, the step of
 * price entry fields, rounding to multiples of five and the shortening of fund names. The band
 * tables are tested right at each edge and one raw Currency unit below it, so an edge that slips
 * to the wrong side shows up. The functions keep no state between calls, and the tests can run in
 * any order.
 */
#include "datastore/market/PriceRules.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

Currency Yen(double v) { return Currency(v); }
// Added to an edge: 3000 becomes 2999.9999, the largest price still in the lower band.
const Currency Below = Currency::FromRaw(-1);  // one 1/10,000 yen under a bound

TEST(PriceRules, TickSizeOnBothSidesOfEveryBandEdge) {
  // An edge belongs to the band above it: 2999.9999 has a tick of 1 and 3000 a tick of 5.
  struct {
    int64_t Edge;
    int Below, At;
  } edges[] = {
      {3000, 1, 5},
      {5000, 5, 10},
      {30000, 10, 50},
      {50000, 50, 100},
      {300000, 100, 500},
      {500000, 500, 1000},
      {3000000, 1000, 5000},
      {5000000, 5000, 10000},
      {30000000, 10000, 50000},
      {50000000, 50000, 100000},
  };
  for (const auto& e : edges) {
    const Currency at = Currency(static_cast<long long>(e.Edge));
    EXPECT_EQ(GetTickValue(1, at + Below), e.Below) << e.Edge;
    EXPECT_EQ(GetTickValue(1, at), e.At) << e.Edge;
  }
  EXPECT_EQ(GetTickValue(1, Yen(2999)), 1);
  EXPECT_EQ(GetTickValue(1, Yen(0)), 1);
  // The first argument is a number of ticks and may be negative. At 45000 the tick is 50, so 2
  // gives 100 and -2 gives -100.
  EXPECT_EQ(GetTickValue(3, Yen(1250)), 3);
  EXPECT_EQ(GetTickValue(2, Yen(45000)), 100);
  EXPECT_EQ(GetTickValue(-2, Yen(45000)), -100);
  // The largest count that fits: 21474 * 100000 = 2147400000 is below the int limit of 2147483647.
  // One more tick makes 2147500000, which must raise instead of wrapping round.
  EXPECT_EQ(GetTickValue(21474, Yen(60000000)), 2147400000);
  EXPECT_THROW(GetTickValue(21475, Yen(60000000)), std::overflow_error);
}

TEST(PriceRules, PriceLimitOnBothSidesOfEveryBandEdge) {
  // Edges count upwards as in the tick table: 99.9999 has a limit of 30 and 100 one of 50.
  struct {
    int64_t Edge;
    int Below, At;
  } edges[] = {
      {100, 30, 50},
      {200, 50, 80},
      {500, 80, 100},
      {700, 100, 150},
      {1000, 150, 300},
      {1500, 300, 400},
      {2000, 400, 500},
      {3000, 500, 700},
      {5000, 700, 1000},
      {7000, 1000, 1500},
      {10000, 1500, 3000},
      {15000, 3000, 4000},
      {20000, 4000, 5000},
      {30000, 5000, 7000},
      {50000, 7000, 10000},
      {70000, 10000, 15000},
      {100000, 15000, 30000},
      {150000, 30000, 40000},
      {200000, 40000, 50000},
      {300000, 50000, 70000},
      {500000, 70000, 100000},
      {700000, 100000, 150000},
      {1000000, 150000, 300000},
      {1500000, 300000, 400000},
      {2000000, 400000, 500000},
      {3000000, 500000, 700000},
      {5000000, 700000, 1500000},
      {10000000, 1500000, 3000000},
      {15000000, 3000000, 4000000},
      {20000000, 4000000, 5000000},
      {30000000, 5000000, 7000000},
      {50000000, 7000000, 10000000},
  };
  for (const auto& e : edges) {
    const Currency at = Currency(static_cast<long long>(e.Edge));
    EXPECT_EQ(GetNehabaSeigen(at + Below), e.Below) << e.Edge;
    EXPECT_EQ(GetNehabaSeigen(at), e.At) << e.Edge;
  }
  EXPECT_EQ(GetNehabaSeigen(Yen(99.99)), 30);
  // One band from 5,000,000 to 10,000,000: no edge at 7,000,000.
  EXPECT_EQ(GetNehabaSeigen(Yen(6000000)), 1500000);
  EXPECT_EQ(GetNehabaSeigen(Yen(7000000)), 1500000);
  // The last band has no upper end.
  EXPECT_EQ(GetNehabaSeigen(Yen(1e9)), 10000000);
}

TEST(PriceRules, PriceEntriesTakeDecimalsAndTheirStepByMarketAndPrice) {
  // The class decides, except for "5040469": it is class 4 like the "2000" above it but takes no
  // decimals.
  struct {
    const char* Name;
    int SijoKbn;
    const char* Code;
    bool Decimals;
  } classes[] = {{"a domestic stock", 1, "1332", false},  {"class 4", 4, "2000", true},
                 {"class 6", 6, "2000", true},            {"class 8", 8, "2000", true},
                 {"class 13", 13, "2000", true},          {"the index code aside", 4, "5040469", false}};
  for (const auto& c : classes)
    EXPECT_EQ(PriceEntryHasDecimals(c.SijoKbn, QString::fromLatin1(c.Code)), c.Decimals) << c.Name;
  // With decimals the small steps include their upper bound: 100 still moves by 0.01 and 100.01 by
  // 0.1. From 3000 on the ordinary tick of 5 applies with or without decimals.
  struct {
    bool Decimals;
    double Price;
    double Step;
  } steps[] = {{true, 100, 0.01}, {true, 100.01, 0.1}, {true, 1000, 0.1}, {true, 3000, 5},
               {false, 50, 1},    {false, 2999, 1},    {false, 3000, 5}};
  for (const auto& s : steps)
    EXPECT_EQ(PriceEntryStep(s.Decimals, Yen(s.Price)), Yen(s.Step)) << s.Decimals << " " << s.Price;
}

TEST(PriceRules, RoundTo5) {
  // A price midway between two multiples goes down, 102.5 to 100 and 2.5 to 0, while 2.6 already
  // goes up to 5. Negative prices give 0.
  struct {
    double Price;
    int Result;
  } cases[] = {{102, 100},   {103, 105}, {107.4, 105}, {102.5, 100}, {103.5, 105}, {104.5, 105},
               {101.5, 100}, {0, 0},     {-7, 0},      {2.5, 0},     {2.6, 5},     {2147483643, 2147483645}};
  for (const auto& c : cases) EXPECT_EQ(RoundTo5(Yen(c.Price)), c.Result) << c.Price;
  // 2147483648 is one more than an int can hold.
  EXPECT_THROW(RoundTo5(Yen(2147483648.0)), std::out_of_range);
}

TEST(PriceRules, FundNamesShortenedInOrder) {
  // Longer patterns have to be replaced before the shorter ones they contain. If "iシェアーズ" went
  // first, the first name would become "iシェア･コア" and its own rule would no longer match.
  // Replacement ignores ASCII case and covers repeated matches within a name.
  struct {
    const char* Name;
    const char* Short;
  } cases[] = {
      {"iシェアーズ･コア TOPIX ETF", "iシ･コア TOPIX ETF"},
      {"iシェアーズ 米国債(ET)", "iシェア 米国債(E)"},
      {"Iシェアーズ", "iシェア"},
      {"ダイワ - 日経平均 / ダイワ-TOPIX", "ダ- 日経平均 / ダ-TOPIX"},
      {"(next funds) 日経225(Next Funds)", "(NextF) 日経225(NextF)"},
      {"楽天 -米国債", "楽-米国債"},
      {"WISDOMTREE 金", "Wisdom 金"},
      {"next notes ゴールド", "NNotes ゴールド"},
      {"スマート esg30", "スESG30"},
      {"グローバルX 半導体", "グロX 半導体"},
      {"ＷｉｓｄｏｍＴｒｅｅ", "ＷｉｓｄｏｍＴｒｅｅ"},  // full-width letters are not ASCII
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShortenFundNam(QString::fromUtf8(c.Name)), QString::fromUtf8(c.Short)) << c.Name;
}

}  // namespace

/*
 * Pins down how a code's text is turned into a market class number and what depends on it.
 * GetSijoKbn first looks for an active broker row, then falls back on tests of the text, and on
 * request adjusts the class to the quote sources. The smaller tests cover the US, Hong Kong and
 * futures checks, currency marks, name lookups and the broker table functions. They share the
 * globals RssReals, RakutenKyoka and HKfromUS, which the fixture sets before each test and the
 * tests then change in place.
 */
#include "datastore/market/MarketClass.h"

#include <gtest/gtest.h>

#include "common/SettingsGuard.h"
#include "datastore/chartshared/ChartLookups.h"
#include "datastore/market/RssReal.h"
#include "datastore/settings/Settings.h"

namespace {

// Starts from the built-in broker table, without broker or US-quote choices.
class MarketClassTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    // Tests overwrite single rows, so the whole table is loaded again each time.
    RssReals = DefRssReals();
    RakutenKyoka = false;
    HKfromUS = 0;
  }
};

TEST_F(MarketClassTest, TextClassesOfEveryKind) {
  // Length alone does not decide: "25935" is class 1, but "10000" and "600000" are class 4. A
  // letter passes in the fourth place ("130A") but not in the third ("13A0"). "%5E" is the URL
  // form of a caret and is expected in that form: "%5EDJI" is class 8, a plain "^DJI" is 0.
  struct {
    const char* Code;
    int Kbn;
  } cases[] = {
      {"", 0},        {"1332", 1},     {"130A", 1},     {"130a", 1},     {"13A0", 0},       {"0000", 0},
      {"0001", 1},    {"25935", 1},    {"998407", 4},   {"998405", 4},   {"5040469", 4},    {"9999", 1},
      {"10000", 4},   {"USDJPY=X", 6}, {"usdjpy=x", 6}, {"BTC-JPY", 11}, {"BTC-USD", 12},   {"btc-usd", 12},
      {"_A", 14},     {"_f", 14},      {"_AB", 0},      {"0700.HK", 13}, {"600000.SS", 13}, {"000001.sz", 13},
      {"%5EHSI", 13}, {"%5ehsce", 13}, {"600000", 4},   {"AAPL", 8},     {"aapl", 8},       {"ZZZZZ", 8},
      {"ZZZZZA", 0},  {"%5EDJI", 8},   {"7203.T", 8},   {"123", 0},      {"^DJI", 0},       {"トヨタ", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GetSijoKbn(QString::fromUtf8(c.Code)), c.Kbn) << c.Code;
}

TEST_F(MarketClassTest, QuoteSourceAdjustment) {
  struct {
    const char* Code;
    // JPFrom and USFrom are passed as arguments, while HKfromUS goes into the global. "998407"
    // moves from 4 to 5 for sources 1, 2 and 3 but stays 4 for 0. "AAPL" moves from 8 to 9 with
    // 0/1 and 2/1, yet stays 8 when both are 1. With HKfromUS set, "0700.HK" drops from 13 to 8,
    // while "600000", being class 4 without its suffix, is left alone.
    int JPFrom, USFrom, HKfromUS;
    int Kbn;
  } cases[] = {
      {"998407", 1, 2, 0, 5},   {"998407", 0, 1, 0, 4}, {"998407", 2, 0, 0, 5},  {"998407", 3, 1, 0, 5},
      {"AAPL", 0, 1, 0, 9},     {"AAPL", 2, 1, 0, 9},   {"AAPL", 1, 1, 0, 8},    {"1332", 1, 0, 0, 2},
      {"USDJPY=X", 1, 0, 0, 7}, {"1332", 0, 0, 0, 1},   {"0700.HK", 0, 0, 1, 8}, {"%5EHSI", 1, 0, 1, 8},
      {"0700.HK", 0, 0, 0, 13}, {"600000", 0, 0, 1, 4},
  };
  for (const auto& c : cases) {
    HKfromUS = c.HKfromUS;
    EXPECT_EQ(GetSijoKbn(c.Code, true, c.JPFrom, c.USFrom), c.Kbn) << c.Code << " " << c.JPFrom << c.USFrom;
  }
  // No adjustment without Adjust or with a negative source.
  HKfromUS = 1;
  EXPECT_EQ(GetSijoKbn("998407", false, 1, 2), 4);
  EXPECT_EQ(GetSijoKbn("998407", true, -1, 2), 4);
  // HKfromUS is still 1 here, so a negative US source also blocks the step from 13 to 8.
  EXPECT_EQ(GetSijoKbn("0700.HK", true, 0, -1), 13);
}

TEST_F(MarketClassTest, BrokerRowDecidesFirst) {
  RssReals[0].Activ = true;  // "5040469" -> "N225.FUT01.OS"
  RssReals[12] = {"USDJPY=X", "USDJPY", true};
  RssReals[13] = {"AAPL", "", true};  // no broker code: not active
  // Without the broker link the text tests decide.
  EXPECT_EQ(GetSijoKbn("USDJPY=X"), 6);
  RakutenKyoka = true;
  EXPECT_EQ(GetSijoKbn("5040469"), 4);
  EXPECT_EQ(GetSijoKbn("usdjpy=x"), 1);              // row found ignoring case; not a futures code
  // Class 1 with a Japanese source of 1 would otherwise become 2, as "1332" does above; a class
  // that comes from a broker row is returned as it is.
  EXPECT_EQ(GetSijoKbn("USDJPY=X", true, 1, 0), 1);  // no adjustment either
  EXPECT_EQ(GetSijoKbn("AAPL"), 8);                  // inactive row: text tests
  // The first row of a code stops the search, even when a later row is active.
  RssReals[1] = {"7203", "N225.FUT01.OS", false};
  RssReals[2] = {"7203", "N225.FUT01.OS", true};
  // Row 2 alone would give the futures class 4. Row 1 matches first and is inactive, so the text
  // tests answer 1.
  EXPECT_EQ(GetSijoKbn("7203"), 1);
}

TEST_F(MarketClassTest, UsHongKongAndFuturesTests) {
  EXPECT_TRUE(IsUsCd("A", false));
  EXPECT_FALSE(IsUsCd("%5EDJI", false));
  // The second argument admits the "%5E" prefix of an index, in either case.
  EXPECT_TRUE(IsUsCd("%5eDJI", true));
  EXPECT_FALSE(IsUsCd("7203.T", true));  // the full stop counts only for the class
  // Half-width katakana count as letters in Unicode, so the check has to be limited to ASCII.
  EXPECT_FALSE(IsUsCd("ｱｲｳ", false));
  EXPECT_TRUE(IsHkCd("0700.hk"));
  EXPECT_FALSE(IsHkCd("HK"));
  EXPECT_FALSE(IsHkCd("%5EHSIX"));

  EXPECT_TRUE(IsSakimonoCd("N225", false));
  // With true a shorter list applies: "N225" and "5040999" drop out while "N225MF" stays. Both
  // lists are case-sensitive.
  EXPECT_FALSE(IsSakimonoCd("N225", true));
  EXPECT_FALSE(IsSakimonoCd("N22", false));
  EXPECT_FALSE(IsSakimonoCd("n225", false));
  EXPECT_TRUE(IsSakimonoCd("N225MF", true));
  EXPECT_TRUE(IsSakimonoCd("5040999", false));
  EXPECT_FALSE(IsSakimonoCd("50409999", false));
  EXPECT_FALSE(IsSakimonoCd("5040999", true));
  EXPECT_TRUE(IsSakimonoCd("N225.FUT01.OS", false));
  EXPECT_FALSE(IsSakimonoCd("N225.fut01.OS", false));
  EXPECT_FALSE(IsSakimonoCd("", false));
}

TEST_F(MarketClassTest, CurrencyMarks) {
  EXPECT_EQ(GetCurrencyMark("0700.HK"), "HKD");
  EXPECT_EQ(GetCurrencyMark("%5EHSI"), "HKD");
  // The expected mark is the full-width dollar sign, not the ASCII one.
  EXPECT_EQ(GetCurrencyMark("AAPL"), "＄");
  EXPECT_EQ(GetCurrencyMark("BTC-USD"), "＄");
  EXPECT_EQ(GetCurrencyMark("7203"), "円");
  EXPECT_EQ(GetCurrencyMark("USDJPY=X"), "円");
}

TEST_F(MarketClassTest, NameLookups) {
  // The same letters appear in marker file names such as "7203.f_Lock". Kinds without a letter
  // give an empty string.
  EXPECT_EQ(GetStyleExt(chtFun), "f");
  EXPECT_EQ(GetStyleExt(chtDay), "d");
  EXPECT_EQ(GetStyleExt(chtWeek), "w");
  EXPECT_EQ(GetStyleExt(chtMon), "m");
  EXPECT_EQ(GetStyleExt(chtYear), "");
  EXPECT_EQ(GetStyleExt(chtNone), "");
  EXPECT_EQ(GetSeasonNam(0), "春");
  EXPECT_EQ(GetSeasonNam(3), "冬");
  EXPECT_EQ(GetSeasonNam(4), "…");
  EXPECT_EQ(GetSeasonNam(-1), "…");
  EXPECT_EQ(GetLayoutPlaceIndex("□１画面"), 0);
  EXPECT_EQ(GetLayoutPlaceIndex("田４画面"), 6);
  // Whole names are compared, so a shortened one is not found.
  EXPECT_EQ(GetLayoutPlaceIndex("田４画"), -1);
  EXPECT_EQ(GetLayoutPlaceIndex(""), -1);
}

TEST_F(MarketClassTest, BrokerTableLookups) {
  RakutenKyoka = true;
  // The link is on, but no row of the built-in table starts out active.
  EXPECT_FALSE(IsRssActive());
  EXPECT_EQ(GetRssActiveCount("楽天"), 0);

  RssReals[0].Activ = true;
  // A start value that no lookup here returns, so the check shows that index was really written.
  int index = 99;
  EXPECT_TRUE(FindRssRow("5040469", index));
  EXPECT_EQ(index, 0);
  RssReals[5] = {"aapl", "", true};
  EXPECT_FALSE(FindRssRow("AAPL", index));  // exact case only
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(FindRssRow("aapl", index));  // found without a broker code...
  EXPECT_EQ(index, 5);
  EXPECT_FALSE(IsRssRowActive(5));  // ...but not active anywhere else
  EXPECT_FALSE(IsRssCode("aapl"));
  EXPECT_EQ(GetRssSijoKbn(5, true), 0);
  EXPECT_FALSE(FindRssRow("", index));

  RssReals[10].Activ = true;  // "998407" -> "N225"
  EXPECT_TRUE(IsRssCode("5040469"));
  EXPECT_TRUE(IsRssActive());
  // Rows 0 and 10 count. Row 5 is switched on but has no broker code, so it does not.
  EXPECT_EQ(GetRssActiveCount("楽天"), 2);
  EXPECT_EQ(GetRssActiveCount("SBI"), 0);
  EXPECT_EQ(GetRssSijoKbn(0, true), 4);
  EXPECT_EQ(GetRssSijoKbn(10, true), 4);  // "N225" is a futures name of the full list
  EXPECT_EQ(GetRssSijoKbn(11, true), 0);
  // With false the row need not be active: row 11 gives 0 above and its class 1 here.
  EXPECT_EQ(GetRssSijoKbn(11, false), 1);
  // The -1 that FindRssRow leaves after a failed search can be passed on without a check.
  EXPECT_FALSE(IsRssRowActive(-1));
  EXPECT_FALSE(IsRssRowActive(15));

  RssReals[12] = {"XAU", "GOLD", true};
  // IsRssCode ignores case, unlike FindRssRow.
  EXPECT_TRUE(IsRssCode("xau"));
  EXPECT_EQ(GetRssSijoKbn(12, true), 1);

  // The rows keep their Activ flags; turning the link off is enough to make them all count as
  // inactive.
  RakutenKyoka = false;
  EXPECT_FALSE(IsRssCode("5040469"));
  EXPECT_EQ(GetRssActiveCount("楽天"), 0);
}

TEST_F(MarketClassTest, BrokerDisplayCodes) {
  EXPECT_EQ(GetRssDspCode("7203"), "7203");
  EXPECT_EQ(GetRssDspCode("5040469"), "N225.FUT01.OS");  // inactive rows count too
  EXPECT_EQ(GetRssDspCode("5040469X"), "5040469X");
  EXPECT_EQ(GetRssDspCode("EURJPY=X"), "EUR/JPY");
  RssReals[12] = {"USD", "USDJPY=X", false};
  // The rewriting into a currency pair comes after the lookup: "USD" gives "USDJPY=X", which is
  // shown as "USD/JPY".
  EXPECT_EQ(GetRssDspCode("USD"), "USD/JPY");
  EXPECT_EQ(GetRssDspCode(""), "");
}

}  // namespace

// The company-data panel's labels from a stock-master row: markets, index
// membership, capitalisation in yen, dollars and Hong Kong dollars, and the
// zero sections of the figures.

#include "chartwindow/CdInfoTexts.h"

#include <gtest/gtest.h>

namespace {

// A complete row whose index flags and size class are left unset. Tests change single fields of
// their own copy, so one case never affects another.
TCdInfoRec Row() {
  TCdInfoRec r;
  r.Found = true;
  r.Sj = "T1";
  r.Jika = Currency(123456789000LL);  // 123,456.789 million
  r.Hako = Currency(40123456);
  r.TanG = Currency(100);
  r.MinM = Currency(412300);
  r.Hait = Currency(2.5);
  r.Hai1 = Currency(30);
  r.PER = Currency(12.345);
  r.PBR = Currency(0.8);
  r.ROE = Currency(7.25);
  r.Sb = Currency(3.1);
  r.Kesn = "3月";
  return r;
}

// The currency follows from the code alone: the three codes get the same dividend of 30, shown in
// yen, dollars or Hong Kong dollars. In yen, 123,456.789 million rounds to 123,457.
TEST(CdInfoTextsTest, FiguresFollowTheirPatternsAndCurrency) {
  const TCdInfoTexts yen = MakeCdInfoTexts("1332", Row());
  EXPECT_EQ(yen.JikaL, "時価総額[ 123,457 百万円]");
  EXPECT_EQ(yen.HakoL, "発行株数[ 40,123 千株]");
  EXPECT_EQ(yen.TanGL, "単元株数[ 100 株]");
  EXPECT_EQ(yen.MinML, "最低購入[ 412,300 円]");
  EXPECT_EQ(yen.HaitL, "利回り[ 2.50 %]");
  EXPECT_EQ(yen.Hai1L, "１株配当[ 30.00 円]");
  // This ratio keeps its third decimal, while the 0.8 below is filled up to two.
  EXPECT_EQ(yen.PERL, "ＰＥＲ[ 12.345 倍]");
  EXPECT_EQ(yen.PBRL, "ＰＢＲ[ 0.80 倍]");
  EXPECT_EQ(yen.ROEL, "ＲＯＥ[ 7.25 %]");
  EXPECT_EQ(yen.SbL, "信用倍率[ 3.10 倍]");
  EXPECT_EQ(yen.KesnL, "決算[ 3月 ]");

  TCdInfoRec us = Row();
  // The dollar figure appears as it is in the row, without the division by a million that yen
  // gets.
  us.Jika = Currency(2500000000LL);
  EXPECT_EQ(MakeCdInfoTexts("AAPL", us).JikaL, "時価総額[ 2,500,000,000 千＄]");
  EXPECT_EQ(MakeCdInfoTexts("AAPL", us).Hai1L, "１株配当[ 30.00 ＄]");
  TCdInfoRec hk = Row();
  hk.Jika = Currency(1234567890LL);  // 1,234.5679 million kept to four decimals
  EXPECT_EQ(MakeCdInfoTexts("0700.HK", hk).JikaL, "時価総額[ 1,234,567.9 百万HKD]");
  EXPECT_EQ(MakeCdInfoTexts("0700.HK", hk).Hai1L, "１株配当[ 30.00 HKD]");
}

// A zero leaves the number out but keeps brackets and unit, so a label reads as blank and not as
// "0".
TEST(CdInfoTextsTest, ZeroFiguresAndAnAbsentCodeShowTheZeroSections) {
  TCdInfoRec zero;
  zero.Found = true;
  const TCdInfoTexts t = MakeCdInfoTexts("1332", zero);
  EXPECT_EQ(t.JikaL, "時価総額[  百万円]");
  EXPECT_EQ(t.HakoL, "発行株数[  千株]");
  EXPECT_EQ(t.HaitL, "利回り[  %]");
  EXPECT_EQ(t.Hai1L, "１株配当[  円]");
  EXPECT_EQ(MakeCdInfoTexts("0700.HK", zero).JikaL, "時価総額[  百万HKD]");

  // Row() sets Found, so the condition picks the default-made record and the labels are built from
  // empty fields.
  const TCdInfoTexts absent = MakeCdInfoTexts("9999", Row().Found ? TCdInfoRec{} : Row());
  EXPECT_EQ(absent.SjL, "市場[  ]");
  EXPECT_EQ(absent.N225L, "[  ]");
  EXPECT_EQ(absent.GsL, "業種[  ]");
  EXPECT_EQ(absent.KesnL, "決算[  ]");
  EXPECT_EQ(absent.PERL, "ＰＥＲ[  倍]");
}

// The flags are tried in order and combined names come before single ones. The JPX row also has
// the S&P flag and the Dow row the Nasdaq flag; neither shows. A flag of "0" counts as not a
// member.
TEST(CdInfoTextsTest, IndexMembershipFirstMatchWins) {
  struct {
    const char* Name;
    const char *N225, *JPX4, *SP500, *DJIA, *NQ100, *HSI;
    const char* Want;
  } const cases[] = {
      {"both Japanese indices", "1", "1", "", "", "", "", "[ 日経225・ＪＰＸ400 ]"},
      {"Nikkei", "1", "", "", "", "", "", "[ 日経２２５ ]"},
      {"JPX", "", "1", "1", "", "", "", "[ ＪＰＸ４００ ]"},
      {"Dow and S&P", "", "", "1", "1", "1", "", "[ NYDow 30・SP500 ]"},
      {"Dow", "", "", "", "1", "", "", "[ NYDow 30 ]"},
      {"Nasdaq and S&P", "", "", "1", "", "1", "", "[ NSDQ100・SP500 ]"},
      {"Nasdaq", "", "", "", "", "1", "", "[ NASDAQ 100 ]"},
      {"S&P", "", "", "1", "", "", "", "[ S＆P 500 ]"},
      {"Hang Seng", "", "", "", "", "", "1", "[ ハンセン ]"},
      {"none", "0", "0", "", "", "", "", "[  ]"},
  };
  // The code stays "1332" even for the foreign indices, so the label depends on the flags and not
  // on the code.
  for (const auto& c : cases) {
    TCdInfoRec r = Row();
    r.N225 = c.N225;
    r.JPX4 = c.JPX4;
    r.SP500 = c.SP500;
    r.DJIA = c.DJIA;
    r.NQ100 = c.NQ100;
    r.HSI = c.HSI;
    EXPECT_EQ(MakeCdInfoTexts("1332", r).N225L, QString::fromUtf8(c.Want)) << c.Name;
  }
}

// The size class is added to the market name only for a known digit: "2" gives the mid-size class,
// while an empty value or "4" leaves the plain name.
TEST(CdInfoTextsTest, MarketTextOfTheFirstSectionNamesItsSizeClass) {
  TCdInfoRec r = Row();
  EXPECT_EQ(MakeCdInfoTexts("1332", r).SjL, "市場[ 東証１部 ]");
  r.Tpx = "2";
  EXPECT_EQ(MakeCdInfoTexts("1332", r).SjL, "市場[ 東証１部・中型株 ]");
  r.Tpx = "4";
  EXPECT_EQ(MakeCdInfoTexts("1332", r).SjL, "市場[ 東証１部 ]") << "4 is no part of 123";
}

}  // namespace

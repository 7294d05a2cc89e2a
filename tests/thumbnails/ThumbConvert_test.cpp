// The dollar-yen conversion of a thumbnail's rows through the "USDJPY=X"
// series: yen prices to dollars, dollar prices to yen, the last earlier rate
// for a day without one, and no conversion where it does not apply.

#include "ThumbFixture.h"
#include "chart/bars/RateConversion.h"

namespace {

// Sends price files through ShowKabuka and reads the converted rows back from FDatas. SetUp writes
// the rate series first; Show then writes five daily bars and loads them, so the chiCnv switch
// must be set before Show is called. The RateConversion tests leave the chart out and call
// RateOfDay and ConvertBar directly.
class ThumbConvertTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    C.Loaded();
    Param().ComboIndex = -1;
    Param().ComboVal = 20;
    // Rates on 6/26, 6/27 and 6/30 (none on the weekend 6/28, 6/29).
    std::vector<TPriceRec> rates;
    // The first element names std::pair so that the list's type can be deduced; the bare braces
    // after it take that type.
    for (const auto& [day, rate] : {std::pair{26, 150.0}, {27, 144.57}, {30, 160.0}}) {
      TPriceRec r;
      r.Dt = EncodeDate(2025, 6, day);
      r.St = r.Hi = r.Lo = r.Ed = Currency(rate);
      rates.push_back(r);
    }
    WritePriceFile(GetKabukaFileName(RateSeriesCode(), chtDay), rates, false);
  }
  // Five days 6/24 .. 6/28 (the file's days ending on 6/28), close 1000 + i.
  void Show(const QString& code) {
    WriteDays(code, 5, EncodeDate(2025, 6, 28));
    C.ShowKabuka(code, "テスト", true);
  }
  // -1 marks a day without a row; no expected close equals it, so a missing row fails the
  // comparison.
  Currency CloseOf(int day) const {
    for (const TDataRowB& r : C.FDatas)
      if (r.Dt == EncodeDate(2025, 6, day)) return r.Ed;
    return Currency(-1);
  }
  TChartB C;
};

// The numbers in the field names are days of June 2025; Volume28 is checked against Dk of the last
// row.
struct TConvertCase {
  const char* Name;
  const char* Code;
  bool Cnv;
  Currency Close25, Close26, Close28, Volume28;
};

TEST_F(ThumbConvertTest, PricesAreConvertedByTheRateOfTheirDay) {
  const TConvertCase cases[] = {
      // 1002 / 150 = 6.68; 1004 / 144.57 (the rate of Friday 6/27) = 6.9447;
      // the volume 5 x 144.57.
      {"YenToDollars", "1301", true, Currency(1001), Currency(6.68), Currency(6.94), Currency(722.85)},
      // 1002 x 150; 1004 x 144.57 = 145148.28; the volume 5 / 144.57.
      {"DollarsToYen", "AAPL", true, Currency(1001), Currency(150300), Currency(145148.3), Currency(0.0346)},
      {"NotAskedFor", "1301", false, Currency(1001), Currency(1002), Currency(1004), Currency(5)},
      {"NeitherCurrency", "USDJPY=X", true, Currency(1001), Currency(1002), Currency(1004), Currency(5)},
  };
  for (const TConvertCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Item(chiCnv, c.Cnv);
    Show(c.Code);
    EXPECT_EQ(CloseOf(25), c.Close25);  // before the first rate: kept
    EXPECT_EQ(CloseOf(26), c.Close26);
    EXPECT_EQ(CloseOf(28), c.Close28);
    EXPECT_EQ(C.FDatas.back().Dk, c.Volume28);
    EXPECT_EQ(C.FDatas.back().Ch, Currency(1004));  // the other fields stay
  }
}

TEST_F(ThumbConvertTest, AllFourPricesAreConverted) {
  Item(chiCnv);
  Show("AAPL");
  const TDataRowB& r = C.FDatas.back();
  EXPECT_EQ(r.St, Currency(145003.7));  // 1003 x 144.57 = 145003.71
  EXPECT_EQ(r.Hi, Currency(145871.1));  // 1009 x 144.57 = 145871.13
  EXPECT_EQ(r.Lo, Currency(144425.4));  // 999 x 144.57 = 144425.43
}

TEST_F(ThumbConvertTest, WithoutARateFileThePricesStay) {
  Item(chiCnv);
  // SetUp has written this file, so it has to go before Show loads the chart.
  QFile::remove(GetKabukaFileName(RateSeriesCode(), chtDay));
  Show("1301");
  EXPECT_EQ(CloseOf(28), Currency(1004));
}

TEST_F(ThumbConvertTest, MinuteBarsAreNeverConverted) {
  ThumbStyle = chtFun;
  Item(chiCnv);
  EXPECT_FALSE(C.CdsCnvToMem(true));
}

TEST_F(ThumbConvertTest, TheSharedReaderFollowsTheFileAndTheStyle) {
  Item(chiCnv);
  C.FCd = "1301";
  ASSERT_TRUE(C.CdsCnvToMem(true));
  EXPECT_EQ(ThumbRates().Rates.size(), 3u);
  EXPECT_EQ(ThumbRates().Style, chtDay);
  // A newer file is read again.
  std::vector<TPriceRec> one(1);
  one[0].Dt = EncodeDate(2025, 6, 20);
  one[0].St = one[0].Hi = one[0].Lo = one[0].Ed = Currency(100);
  const QString path = GetKabukaFileName(RateSeriesCode(), chtDay);
  WritePriceFile(path, one, false);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // A time 60 seconds ahead differs from the first file's even when both writes fall into the same
  // clock tick. Qt sets file times only on an open file.
  f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  f.close();
  ASSERT_TRUE(C.CdsCnvToMem(true));
  EXPECT_EQ(ThumbRates().Rates.size(), 1u);
}

TEST(RateConversion, TheRateOfADayIsItsOwnOrTheLastBefore) {
  // The zero on day 102 hides the 150 of day 100: that day reports no rate instead of falling back
  // further. Day 101 has no entry at all and does get 150.
  const TRateDays rates{{100, Currency(150)}, {102, Currency(0)}, {103, Currency(140)}};
  const struct {
    const char* Name;
    TDateTime Dt;
    bool Found;
    Currency Rate;
  } cases[] = {
      {"BeforeTheSeries", 99.5, false, Currency()},
      {"OwnDayWithATime", 100.75, true, Currency(150)},
      {"MissingDayTakesTheLastBefore", 101, true, Currency(150)},
      {"ZeroRateIsNone", 102, false, Currency()},
      {"AfterTheSeries", 200, true, Currency(140)},
  };
  for (const auto& c : cases) {
    Currency rate;
    EXPECT_EQ(RateOfDay(rates, c.Dt, rate), c.Found) << c.Name;
    if (c.Found) EXPECT_EQ(rate, c.Rate) << c.Name;
  }
}

// 1.125 tells this rule from rounding half up, which would give 1.13; 1.135 goes to 1.14, which
// truncation would miss. With 1 as first argument the prices are divided by the rate and the
// volume multiplied, 10 x 100 = 1000.
TEST(RateConversion, HalvesRoundToEven) {
  Currency st(1.125 * 100), hi, lo, ed(1.135 * 100), dk(10);
  ConvertBar(1, Currency(100), st, hi, lo, ed, dk);
  EXPECT_EQ(st, Currency(1.12));
  EXPECT_EQ(ed, Currency(1.14));
  EXPECT_EQ(dk, Currency(1000));
}

}  // namespace

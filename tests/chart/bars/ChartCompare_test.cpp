// Comparison codes read into the bars (alignment, carry-forward, the base
// modes, the picked base) and the dollar-yen conversion of a load.

#include "ChartFixture.h"
#include "datastore/market/Markers.h"

namespace {

// The base set-up writes 160 daily records for "1301" before each test; a test that needs other
// prices writes that file again before it loads.
class ChartCompareTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    Write("1301", chtDay, DailyRecs(160));
  }
  // Bars 0..159 of "1301" loaded, bars AFrom..ATo displayed.
  static void Load(TChartA& chart, int AFrom, int ATo) {
    chart.Code = QStringLiteral("1301");
    ASSERT_TRUE(chart.CdsToMem(false, false));
    // No display run happens here, so the range is set by hand. CdsExtToMem fills only these bars,
    // and the averages, highs and lows checked below come from them alone.
    chart.SIndex = AFrom;
    chart.EIndex = ATo;
    chart.LastIdx = ATo;
  }
  static void Show(TChartA& chart, std::initializer_list<TChtItem> items) {
    for (TChtItem i : items) chart.GetItemSets().ChtIndexs.Include(i);
  }
};

}  // namespace

TEST_F(ChartCompareTest, HolidaysCarryTheCloseBeforeAndEachChangeIsRoundedFirst) {
  // Comparison closes 200 + 2i, with no record on bars 3 and 4 (its holidays).
  std::vector<TPriceRec> ext = DailyRecs(160);
  // The closes go in before the erase, so the record on bar 5 keeps 200 + 2 x 5 = 210 and the gap
  // shifts no value.
  for (size_t i = 0; i < ext.size(); ++i) ext[i].Ed = Currency(200 + 2 * int(i));
  ext.erase(ext.begin() + 3, ext.begin() + 5);
  Write("1320", chtDay, ext);
  TChartA chart(true);
  Load(chart, 0, 9);
  chart.SetExCd(1, QStringLiteral("1320"));
  chart.GetParam().ExCdD1 = 0;
  ASSERT_TRUE(chart.CdsExtToMem());
  EXPECT_EQ(chart.ExCd[1], QStringLiteral("1320"));
  // Slots count from 1 in ExCd and from 0 in ExDatas, so slot 1 is ExDatas[0].
  const auto ed = [&](int k) { return chart.Datas[size_t(k)].ExDatas[0].ExEd; };
  EXPECT_EQ(ed(2), Currency(204));
  EXPECT_EQ(ed(3), Currency(204)) << "a holiday of the other market carries the close before";
  EXPECT_EQ(ed(4), Currency(204));
  EXPECT_EQ(ed(5), Currency(210));
  EXPECT_EQ(chart.Datas[10].ExDatas[0].ExEd, Currency()) << "outside the displayed range nothing is written";
  // Average base: own closes 100..109 average 104.5; comparison closes
  // 200, 202, 204, 204, 204, 210, ... 218 average 208.4.
  EXPECT_EQ(chart.ExCdIdx, -1);
  EXPECT_EQ(chart.ExCdBaseEd, Currency(104.5));
  // The carried closes count in the average: 2,084 over ten bars is 208.4, while the eight real
  // records alone would give 1,676 / 8 = 209.5.
  EXPECT_EQ(chart.ExCdEd[1], Currency(208.4));
  const TExData& x = chart.Datas[9].ExDatas[0];
  EXPECT_EQ(x.ExPer, Currency(218) / Currency(208.4) * Currency(100));
  // (109 - 104.5) / 104.5 = 0.0431 and (218 - 208.4) / 208.4 = 0.0461, each
  // rounded to four decimals before the difference.
  EXPECT_EQ(x.ExDiff, Currency(-0.3));
  EXPECT_EQ(x.ExRatio, Currency(109) / Currency(218));
  EXPECT_EQ(chart.ExCdLastIdx, 9);
  EXPECT_EQ(chart.ExCdLastEd, Currency(218));
  EXPECT_EQ(chart.ExCdHi[1], Currency(218));
  EXPECT_EQ(chart.ExCdLo[1], Currency(200));
  EXPECT_EQ(chart.ExCdLo[2], Currency(2147483647)) << "an empty slot has no low";
  // The return value tells whether this call read a code. Slot 1 is already in the bars, so
  // nothing is read.
  EXPECT_FALSE(chart.CdsExtToMem()) << "nothing changed: the values are current";
}

// With bars 100..151 displayed, mode 1 takes bar 100, mode 3 bar 151 and mode 2 bar (100 + 151) /
// 2 = 125, the half dropped. Each mode gets a new chart, since a chart that holds the code would
// return false.
TEST_F(ChartCompareTest, BaseModesPickTheirBar) {
  Write("1320", chtDay, DailyRecs(160));
  struct Case {
    const char* Name;
    int Mode;
    int Base;
  };
  for (const Case& c : {Case{"average", 0, -1}, Case{"first displayed", 1, 100}, Case{"middle bar", 2, 125},
                        Case{"last displayed", 3, 151}}) {
    TChartA chart(true);
    Load(chart, 100, 151);
    chart.SetExCd(1, QStringLiteral("1320"));
    chart.GetParam().ExCdD1 = c.Mode;
    ASSERT_TRUE(chart.CdsExtToMem()) << c.Name;
    EXPECT_EQ(chart.ExCdIdx, c.Base) << c.Name;
    EXPECT_EQ(chart.ExCdMode, c.Mode) << c.Name;
    // The average has no bar of its own, and its -1 must not become an index. On a base bar the
    // close is divided by itself, hence exactly 100.
    if (c.Base >= 0) EXPECT_EQ(chart.Datas[size_t(c.Base)].ExDatas[0].ExPer, Currency(100)) << c.Name;
  }
}

TEST_F(ChartCompareTest, PickedBaseIsUsedOnceThenTheFlagClears) {
  Write("1320", chtDay, DailyRecs(160));
  TChartA chart(true);
  Load(chart, 0, 20);
  chart.SetExCd(1, QStringLiteral("1320"));
  ASSERT_TRUE(chart.CdsExtToMem());
  // Picks bar 7 as the base by hand. The next run has no code to read and returns false, yet it
  // must leave bar 7 as the base.
  ASSERT_TRUE(chart.SetExCdValues(7, true));
  EXPECT_FALSE(chart.CdsExtToMem()) << "no code was read";
  EXPECT_EQ(chart.ExCdIdx, 7) << "the picked base stays";
  EXPECT_FALSE(chart.ExCdFlag);
  EXPECT_EQ(chart.Datas[7].ExDatas[0].ExPer, Currency(100));
  EXPECT_FALSE(chart.CdsExtToMem());
  EXPECT_EQ(chart.ExCdIdx, 7);
}

// TChartA(true) is a hidden chart, TChartA(false) a shown one. A shown chart reads slot 1 only
// while a comparison item is on. A hidden chart reads it without one, but leaves slot 2 alone even
// with chiExCd2 on.
TEST_F(ChartCompareTest, SlotOneIsReadOnHiddenChartsAndAgainAfterALoad) {
  Write("1320", chtDay, DailyRecs(160));
  TChartA shown(false);
  Load(shown, 0, 20);
  shown.SetExCd(1, QStringLiteral("1320"));
  EXPECT_FALSE(shown.CdsExtToMem()) << "neither comparison item is on";
  // Four asterisks in ExCd mark a slot whose code is not in the bars; a load puts the mark back.
  EXPECT_EQ(shown.ExCd[1], QStringLiteral("****"));
  EXPECT_EQ(shown.Datas[5].ExDatas[0].ExEd, Currency());
  Show(shown, {chiExCdK});
  EXPECT_TRUE(shown.CdsExtToMem());

  TChartA hidden(true);
  Load(hidden, 0, 20);
  hidden.SetExCd(1, QStringLiteral("1320"));
  hidden.SetExCd(2, QStringLiteral("1320"));
  Show(hidden, {chiExCd2});
  ASSERT_TRUE(hidden.CdsExtToMem());
  EXPECT_EQ(hidden.Datas[5].ExDatas[0].ExEd, Currency(105));
  EXPECT_EQ(hidden.Datas[5].ExDatas[1].ExEd, Currency()) << "slots 2..5 never on a hidden chart";
  EXPECT_FALSE(hidden.CdsExtToMem());
  ASSERT_TRUE(hidden.CdsToMem(false, false));
  EXPECT_EQ(hidden.ExCd[1], QStringLiteral("****"));
  hidden.SIndex = 0;
  hidden.EIndex = hidden.LastIdx = 20;
  EXPECT_TRUE(hidden.CdsExtToMem()) << "a load reads the codes again";
}

// A code that names no file stops the read where it stands, whether it is
// shown or not: the codes before it stay read, the base is not worked out.
// The same holds when the code before it is already in the bars.
TEST_F(ChartCompareTest, ACodeThatNamesNoFileStopsTheReadShownOrNot) {
  Write("1320", chtDay, DailyRecs(160));
  for (const bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "hidden chart" : "shown chart");
    TChartA chart(hidden);
    Load(chart, 0, 20);
    if (!hidden) Show(chart, {chiExCd});
    chart.SetExCd(1, QStringLiteral("1320"));
    chart.SetExCd(2, QStringLiteral("../1320"));  // never shown on either chart
    // True, because slot 1 was read before slot 2 stopped the run. The stop comes ahead of the
    // base step, so ExEd is filled while ExPer stays zero and ExCdMode stays at -1.
    EXPECT_TRUE(chart.CdsExtToMem());
    EXPECT_EQ(chart.Datas[5].ExDatas[0].ExEd, Currency(105));
    EXPECT_EQ(chart.Datas[5].ExDatas[0].ExPer, Currency());
    EXPECT_EQ(chart.ExCdMode, -1);
    EXPECT_EQ(chart.ExCd[2], QStringLiteral("****"));
    EXPECT_FALSE(chart.CdsExtToMem());
    EXPECT_EQ(chart.ExCdMode, -1);
    // An empty code does not stop the run, so the base step is reached. The call returns false and
    // still fills ExPer: false does not mean unchanged bars.
    chart.SetExCd(2, QString());
    EXPECT_FALSE(chart.CdsExtToMem()) << "code 1 is in the bars";
    EXPECT_EQ(chart.ExCdMode, 0);
    EXPECT_NE(chart.Datas[5].ExDatas[0].ExPer, Currency());
  }
}

// On a five-minute chart each comparison minute lands on the bar that holds
// it (the last minute of the bar wins), and minutes after the last bar's
// end are not read.
TEST_F(ChartCompareTest, MinuteRecordsLandOnTheBarThatHoldsThem) {
  const auto minutes = [](int n, int base) {
    std::vector<TPriceRec> recs;
    for (int i = 0; i < n; ++i) {
      TPriceRec r;
      r.Dt = At(0, 9, i);
      r.St = r.Hi = r.Lo = r.Ed = Currency(base + i);
      recs.push_back(r);
    }
    return recs;
  };
  Write("1301", chtFun, minutes(10, 100));
  Write("1320", chtFun, minutes(12, 200));  // two minutes past the chart's last bar
  TChartA chart(true);
  // Style and minute length come before the load, because CdsToMem gathers the minutes into bars:
  // here 9:00 to 9:04 and 9:05 to 9:09.
  chart.SetStyle(chtFun);
  chart.SetFunMinutes(5);
  chart.Code = QStringLiteral("1301");
  ASSERT_TRUE(chart.CdsToMem(false, false));
  ASSERT_EQ(chart.FCdsHigh, 1) << "two five-minute bars";
  chart.SIndex = 0;
  chart.EIndex = chart.LastIdx = 1;
  chart.SetExCd(1, QStringLiteral("1320"));
  ASSERT_TRUE(chart.CdsExtToMem());
  // Minute 4 ends the first bar at 200 + 4 = 204, minute 9 the second at 209. Had the two late
  // minutes been read, the last bar would show 211.
  EXPECT_EQ(chart.Datas[0].ExDatas[0].ExEd, Currency(204));
  EXPECT_EQ(chart.Datas[1].ExDatas[0].ExEd, Currency(209)) << "9:10 and 9:11 lie after the last bar";
}

TEST_F(ChartCompareTest, NamesComeFromTheOwner) {
  Write("1320", chtDay, DailyRecs(160));
  TChartA chart(true);
  Load(chart, 0, 20);
  chart.OnGetExName = [](TChartA&, const QString& code, QString& name) { name = code + QStringLiteral("名"); };
  chart.SetExCd(1, QStringLiteral("1320"));
  ASSERT_TRUE(chart.CdsExtToMem());
  EXPECT_EQ(chart.ExCdName[1], QStringLiteral("1320名"));
}

// ---- the dollar-yen conversion

namespace {

class ChartConvertTest : public ChartCompareTest {
 protected:
  // Rates from the day before the price file's first day (a load keeps
  // only the bars after the first rate): day i of the price file at
  // 150 + i, none on day 5 (the day before counts).
  void WriteRates(TChartStyle style) {
    std::vector<TPriceRec> rates = DailyRecs(13);
    for (size_t i = 0; i < rates.size(); ++i) {
      // Record i moves to day i - 1 of the price file and closes at 149 + i, so day 0 gets its 150
      // from record 1.
      rates[i].Dt -= 1;
      rates[i].Ed = Currency(149 + int(i));
    }
    // Record 6 is the one for day 5. It goes last, so the other rates keep their days and values.
    rates.erase(rates.begin() + 6);
    Write(QStringLiteral("USDJPY=X"), style, rates);
  }
};

}  // namespace

TEST_F(ChartConvertTest, YenToDollarsByTheRateOfTheDayOrTheDayBefore) {
  std::vector<TPriceRec> recs = DailyRecs(8);
  for (TPriceRec& r : recs) {
    r.St = r.Hi = r.Lo = r.Ed = Currency(3000);
    r.Dk = Currency(10000);  // 10 in thousands
  }
  Write("1301", chtDay, recs);
  WriteRates(chtDay);
  TChartA chart(false);
  Show(chart, {chiCnv});
  chart.Code = QStringLiteral("1301");
  ASSERT_TRUE(chart.CdsToMem(false, false));
  ASSERT_EQ(chart.FCdsHigh, 7);
  EXPECT_EQ(chart.Datas[0].Ed, Currency(20)) << "3,000 yen at 150";
  EXPECT_EQ(chart.Datas[0].Hi, Currency(20));
  // Dk is rescaled so that Dk times price holds: 10 x 3,000 = 1,500 x 20 = 30,000.
  EXPECT_EQ(chart.Datas[0].Dk, Currency(1500)) << "the traded amount stays";
  EXPECT_EQ(chart.Datas[5].Ed, Currency(19.48)) << "no rate on the day: the day before's 154";
  EXPECT_EQ(chart.Datas[6].Ed, Currency(19.23)) << "3,000 / 156";
}

TEST_F(ChartConvertTest, DollarsToYenWithOneDecimal) {
  std::vector<TPriceRec> recs = DailyRecs(4);
  for (TPriceRec& r : recs) r.St = r.Hi = r.Lo = r.Ed = Currency(12.345);
  Write("ABC-usd", chtDay, recs);
  WriteRates(chtDay);
  TChartA chart(false);
  Show(chart, {chiCnv});
  chart.Code = QStringLiteral("ABC-usd");
  ASSERT_TRUE(chart.CdsToMem(false, false));
  EXPECT_EQ(chart.Datas[0].Ed, Currency(1851.8)) << "12.345 x 150 = 1851.75, half to even";
  EXPECT_EQ(chart.Datas[1].Ed, Currency(1864.1)) << "12.345 x 151 = 1864.095";
}

TEST_F(ChartConvertTest, NoConversionWithoutTheItemOnMinuteChartsOrInCalculation) {
  std::vector<TPriceRec> recs = DailyRecs(4);
  for (TPriceRec& r : recs) r.Ed = Currency(3000);
  Write("1301", chtDay, recs);
  WriteRates(chtDay);
  {
    TChartA chart(false);
    chart.Code = QStringLiteral("1301");
    ASSERT_TRUE(chart.CdsToMem(false, false));
    EXPECT_EQ(chart.Datas[0].Ed, Currency(3000)) << "chiCnv off";
  }
  {
    TChartA chart(false);
    Show(chart, {chiCnv});
    chart.Code = QStringLiteral("1301");
    ASSERT_TRUE(chart.CdsToMem(false, true));
    EXPECT_EQ(chart.Datas[0].Ed, Currency(3000)) << "a calculation load";
  }
  {
    std::vector<TPriceRec> mins;
    for (int i = 0; i < 3; ++i) {
      TPriceRec r;
      r.Dt = At(0, 9, i);
      r.St = r.Hi = r.Lo = r.Ed = Currency(3000);
      mins.push_back(r);
    }
    Write("1301", chtFun, mins);
    // A minute file of rates exists too, so a missing rate cannot explain the unchanged price;
    // dividing by its 3,000 would give 1.
    Write(QStringLiteral("USDJPY=X"), chtFun, mins);
    TChartA chart(false);
    Show(chart, {chiCnv});
    chart.SetStyle(chtFun);
    chart.Code = QStringLiteral("1301");
    ASSERT_TRUE(chart.CdsToMem(false, false));
    ASSERT_GE(chart.FCdsHigh, 0);
    EXPECT_EQ(chart.Datas[size_t(chart.FCdsHigh)].Ed, Currency(3000)) << "a minute chart";
    CreateLockFile(false, QStringLiteral("1301"), chtFun);
  }
}

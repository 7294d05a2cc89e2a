// Loading a thumbnail chart: rows and bar counts, minute bars gathered with
// their gap rows, reuse, a damaged price file, dates to rows and the
// comparison closes.

#include "ThumbFixture.h"

namespace {

// Writes price files, sets the chart parameters, runs ShowKabuka on one chart object and checks
// the rows and the shown range it leaves behind. Parameters have to be in place before the show,
// since the row count and the first shown bar are worked out from them there. Bars fill the rows
// from the newest end, so checks on bars start at the back of FDatas and count down. Further tests
// turn to lookups: date to row, comparison close and bar count. The minute-bar fixture builds on
// the day fixture and switches the style.
class ThumbLoadTest : public ThumbFixture {
 protected:
  // C is built with the fixture object, before SetUp runs, so Loaded() is held back until the base
  // fixture has finished its own set-up.
  void SetUp() override {
    ThumbFixture::SetUp();
    C.Loaded();
  }
  TChartB C;
};

struct TRowCountCase {
  const char* Name;
  // With -1 here ComboVal gives the bar count directly; from 0 up it is an index into the style's
  // list of periods, as 7 is for 246 day bars.
  int ComboIndex;
  int ComboVal;
  int FileBars;
  int Rows;        // rows made
  int StartIndex;  // first bar shown
};

// The expected rows are the bar count plus 200 earlier rows: 20 gives 220, one year of 246 gives
// 446. The first shown bar is rows minus count, 220 - 20 = 200, and is held at 0 when the count
// exceeds the rows, as with 5000 against 1700.
TEST_F(ThumbLoadTest, DayRowsFollowTheBarCount) {
  const TRowCountCase cases[] = {
      {"FewerRecordsThanRows", -1, 20, 10, 220, 200},
      {"MoreRecordsThanRows", -1, 20, 300, 220, 200},
      {"CountAboveTheCapHoldsEveryRow", -1, 5000, 300, 1700, 0},
      {"OneYearOfDays", 7, 0, 500, 446, 200},
  };
  for (const TRowCountCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteDays("1301", c.FileBars);
    Param().ComboIndex = c.ComboIndex;
    Param().ComboVal = c.ComboVal;
    // The cases share one chart and one code, so the show is forced; otherwise the rows of the
    // previous case would be kept.
    C.ShowKabuka("1301", "テスト", true);
    ASSERT_EQ(int(C.FDatas.size()), c.Rows);
    EXPECT_EQ(C.FLastIndex, c.Rows - 1);
    EXPECT_EQ(C.FStartIndex, c.StartIndex);
    // The newest bar is the last row; rows without a bar stay zero.
    const TDataRowB& last = C.FDatas.back();
    EXPECT_EQ(last.Ed, Currency(1000 + c.FileBars - 1));
    EXPECT_EQ(last.Dt, EncodeDate(2025, 6, 30));
    const int filled = std::min(c.FileBars, c.Rows);
    // Row Rows - filled - 1 is the last empty one, 209 for 10 bars in 220 rows. When the file
    // fills the chart that index would be -1, hence the condition.
    if (filled < c.Rows) EXPECT_EQ(C.FDatas[size_t(c.Rows - filled - 1)].Ed, Currency());
    EXPECT_GT(C.FDatas[size_t(c.Rows - filled)].Ed, Currency());
  }
}

TEST_F(ThumbLoadTest, DayRowTakesTheFieldsAndDividesAmountsByAThousand) {
  WriteDays("1301", 3);
  Param().ComboIndex = -1;
  Param().ComboVal = 3;
  C.ShowKabuka("1301", "テスト", true);
  const TDataRowB& r = C.FDatas.back();
  EXPECT_EQ(r.St, Currency(1001));
  EXPECT_EQ(r.Hi, Currency(1007));
  EXPECT_EQ(r.Lo, Currency(997));
  EXPECT_EQ(r.Ch, Currency(1002));
  EXPECT_EQ(r.Sb, Currency(2.5));
  EXPECT_EQ(r.Dk, Currency(3));
  EXPECT_EQ(r.Uz, Currency(3));  // sell balance
  EXPECT_EQ(r.Kz, Currency(7));  // buy balance
  EXPECT_EQ(r.Uzz, Currency(0.5));
  EXPECT_EQ(r.Kzz, Currency(-0.25));
  EXPECT_TRUE(C.FHasDk);
}

// The first call is not forced either, but it loads because the chart has no rows yet. After that
// the same code moves just the first shown bar: 220 - 40 = 180, then 220 - 400 held at 0. The
// forced call rebuilds with 400 + 200 = 600 rows.
TEST_F(ThumbLoadTest, ANonForcedShowOfTheSameCodeKeepsItsRows) {
  WriteDays("1301", 300);
  Param().ComboIndex = -1;
  Param().ComboVal = 20;
  C.ShowKabuka("1301", "テスト", false);
  ASSERT_EQ(C.FDatas.size(), 220u);
  Param().ComboVal = 40;
  C.ShowKabuka("1301", "テスト", false);
  EXPECT_EQ(C.FDatas.size(), 220u);
  EXPECT_EQ(C.FStartIndex, 180);
  Param().ComboVal = 400;  // more bars than rows: clipped at row 0
  C.ShowKabuka("1301", "テスト", false);
  EXPECT_EQ(C.FStartIndex, 0);
  C.ShowKabuka("1301", "テスト", true);
  EXPECT_EQ(C.FDatas.size(), 600u);
}

TEST_F(ThumbLoadTest, ACodeWithoutAFileShowsAnEmptyChart) {
  C.ShowKabuka("9999", "なし", true);
  EXPECT_TRUE(C.FDatas.empty());
  EXPECT_EQ(C.FLastIndex, -1);
  EXPECT_EQ(C.GetStartIndex(), 0);
  EXPECT_EQ(C.MarginLeft, 5);
  EXPECT_EQ(C.MarginRight, 5);
  for (int i = 0; i < C.SeriesCount(); ++i) EXPECT_FALSE(C.Series(i)->Active) << i;
  EXPECT_FALSE(C.HasChartData());
  // A missing file counts as no data, not as a failed read: there is no waiting between attempts
  // and no error entry, unlike with a damaged file.
  EXPECT_TRUE(Sleeps.empty());
  EXPECT_FALSE(ErrorLog().contains("TChartB.ShowKabuka"));
}

TEST_F(ThumbLoadTest, MovingToACodeWithoutPricesLeavesNoPaneOfThePreviousOne) {
  WriteDays("1301", 60);
  Item(chiMACD);
  C.SetSize(300, 240);
  C.ShowKabuka("1301", "前", true);
  int placed = 0;
  for (int i = 0; i < C.CustomAxisCount(); ++i)
    placed += !C.CustomAxis(i)->Horizontal() && C.CustomAxis(i)->StartPosition < 100;
  // Without a pane placed beforehand, the check below would also pass on a chart that never had
  // one.
  ASSERT_GT(placed, 0) << "the MACD pane was placed";
  C.ShowKabuka("9999", "なし", true);
  for (int i = 0; i < C.CustomAxisCount(); ++i) {
    const TChartAxis* a = C.CustomAxis(i);
    if (!a->Horizontal()) EXPECT_EQ(a->StartPosition, a->EndPosition) << "axis " << i << " keeps no grid";
  }
}

TEST_F(ThumbLoadTest, ADamagedFileIsTriedTenTimesReportedOnceAndLeftAlone) {
  const QString path = GetKabukaFileName("1301", chtDay);
  const QByteArray junk("not a table file at all");
  ASSERT_TRUE(WriteFileBytes(path, junk));
  C.ShowKabuka("1301", "テスト", true);
  // Ten attempts have nine pauses between them; the tenth failure is logged without a further
  // wait.
  EXPECT_EQ(Sleeps, std::vector<int>(9, 300));
  const QString log = ErrorLog();
  EXPECT_EQ(log.count("TChartB.ShowKabuka"), 1);
  EXPECT_TRUE(log.contains("Cnt= 10, "));
  EXPECT_TRUE(C.FDatas.empty());
  EXPECT_FALSE(C.HasChartData());
  EXPECT_EQ(ReadFileBytes(path), junk);
}

TEST_F(ThumbLoadTest, ReadingAPriceFileNeverWritesIt) {
  WriteDays("1301", 30);
  const QString path = GetKabukaFileName("1301", chtDay);
  const QByteArray before = ReadFileBytes(path);
  // The time stamp is compared as well, because a rewrite with identical bytes would pass the
  // content check.
  const QDateTime stamp = QFileInfo(path).lastModified();
  Param().ComboIndex = -1;
  Param().ComboVal = 20;
  C.ShowKabuka("1301", "テスト", true);
  C.ShowKabuka("1332", "別", true);
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_EQ(QFileInfo(path).lastModified(), stamp);
}

class ThumbMinuteTest : public ThumbLoadTest {
 protected:
  // ComboIndex -1 with ComboVal 20 gives 220 rows here too, so in the tests below the newest bar
  // is row 219 and the one before it row 218.
  void SetUp() override {
    ThumbLoadTest::SetUp();
    ThumbStyle = chtFun;
    Item(chiCandle);
    Param(chtFun).ComboIndex = -1;
    Param(chtFun).ComboVal = 20;
    SetInterval(5);
  }
  // A FunId of -1 lets FunVal give the minutes per bar; -99 goes into FunId itself and stands for
  // one bar per session in the gap test.
  static void SetInterval(int minutes) {
    Param(chtFun).FunId = minutes == -99 ? -99 : -1;
    Param(chtFun).FunVal = minutes;
  }
  // The bar starts of the rows from the newest back, as minutes after
  // midnight, until the first empty row.
  std::vector<int> Starts() const {
    // Times are fractions of a day, so 10:00 times 1440 may come out just under 600; rounding
    // instead of truncating keeps the minute right. Flat gap rows carry a close and are therefore
    // included.
    std::vector<int> out;
    for (int i = int(C.FDatas.size()) - 1; i >= 0 && C.FDatas[size_t(i)].Ed > Currency(); --i)
      out.push_back(int(std::lround((C.FDatas[size_t(i)].Dt - EncodeDate(2025, 6, 23)) * 1440)));
    return out;
  }
};

// The five minutes fall into one bar starting at 600. Its low is the least of 99, 97, 98 and 100.
// The volumes add up to 15000, held in thousands as 15, and row 218 stays empty because nothing
// precedes the bar.
TEST_F(ThumbMinuteTest, FiveMinuteBarsTakeTheOldestOpenAndTheNewestClose) {
  // 10:00..10:04 with one low of 0, which does not count.
  WriteMinutes("1301", {{600, 100, 104, 99, 101, 1000},
                        {601, 101, 108, 0, 102, 2000},
                        {602, 102, 103, 97, 103, 3000},
                        {603, 103, 105, 98, 104, 4000},
                        {604, 104, 106, 100, 105, 5000}});
  C.ShowKabuka("1301", "テスト", true);
  ASSERT_EQ(C.FDatas.size(), 220u);
  const TDataRowB& r = C.FDatas.back();
  EXPECT_EQ(r.Dt, MinuteAt(600));
  EXPECT_EQ(r.St, Currency(100));
  EXPECT_EQ(r.Hi, Currency(108));
  EXPECT_EQ(r.Lo, Currency(97));
  EXPECT_EQ(r.Ed, Currency(105));
  EXPECT_EQ(r.Dk, Currency(15));
  EXPECT_EQ(r.Ch, Currency());
  EXPECT_EQ(C.FDatas[218].Ed, Currency());
}

// Neither low is positive, so the bar falls back on its open of 100, from the first minute, and
// its close of 99, from the second.
TEST_F(ThumbMinuteTest, ABarWithoutAPositiveLowTakesTheLowerOfOpenAndClose) {
  WriteMinutes("1301", {{600, 100, 104, 0, 101, 1000}, {601, 101, 103, 0, 99, 1000}});
  C.ShowKabuka("1301", "テスト", true);
  EXPECT_EQ(C.FDatas.back().Lo, Currency(99));
}

struct TGapCase {
  const char* Name;
  int Interval;
  // Both ends are included: {595, 604} is ten minutes, or two five-minute bars.
  std::vector<std::pair<int, int>> Runs;  // minute runs, oldest first
  std::vector<int> Starts;                // bar starts, newest first
};

// In the long gap 17 bars are missing, from 545 to 625; the ten newest, 580 to 625, get rows, so
// 580 directly follows 540.
TEST_F(ThumbMinuteTest, GapsGetFlatRowsAtTheEarlierCloseWithinASession) {
  const TGapCase cases[] = {
      {"ShortGapFilled", 5, {{595, 604}, {630, 634}}, {630, 625, 620, 615, 610, 605, 600, 595}},
      {"LongGapGetsTheTenNewest",
       5,
       {{540, 544}, {630, 634}},
       {630, 625, 620, 615, 610, 605, 600, 595, 590, 585, 580, 540}},
      {"NoneAcrossTheLunchBreak", 5, {{685, 689}, {750, 754}}, {750, 685}},
      {"NoneForOneBarASession", -99, {{540, 544}, {750, 754}}, {750, 540}},
  };
  for (const TGapCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetInterval(c.Interval);
    std::vector<TMinute> mins;
    for (const auto& [from, to] : c.Runs) AddRun(mins, from, to);
    WriteMinutes("1301", mins);
    C.ShowKabuka("1301", "テスト", true);
    EXPECT_EQ(Starts(), c.Starts);
    // Flat rows stand at the close before the gap, without volume.
    if (c.Starts.size() > 2 && c.Interval == 5) {
      // Row 218 is next to the newest bar and so lies in the gap. The last minute number of the
      // first run is also its close: 604 in the first case, 544 in the second. The size check
      // leaves out the lunch case, where row 218 is a real bar.
      const TDataRowB& flat = C.FDatas[218];
      const Currency before(c.Runs[0].second);
      EXPECT_EQ(flat.St, before);
      EXPECT_EQ(flat.Hi, before);
      EXPECT_EQ(flat.Lo, before);
      EXPECT_EQ(flat.Ed, before);
      EXPECT_EQ(flat.Dk, Currency());
    }
  }
}

// A lookup on a chart without rows returns false and sets the index to -1. ComboVal 0 leaves just
// the 200 earlier rows, and the five bars fill 195 to 199. Empty rows have date 0, so a date
// before 6/26 lands on 194, the last row not later than it.
TEST_F(ThumbLoadTest, DateToIndexFindsTheRowOfADate) {
  int i = 0;
  EXPECT_FALSE(C.DateToIndex(i, EncodeDate(2025, 6, 1)));
  EXPECT_EQ(i, -1);
  WriteDays("1301", 5);  // 6/26 .. 6/30 in rows 15..19
  Param().ComboIndex = -1;
  Param().ComboVal = 0;
  C.FDatas.clear();
  C.ShowKabuka("1301", "テスト", true);
  ASSERT_EQ(C.FDatas.size(), 200u);
  const struct {
    const char* Name;
    TDateTime D;
    int Row;
  } cases[] = {
      {"BeforeTheFirstBarGivesTheLastEmptyRow", EncodeDate(2025, 6, 1), 194},
      {"OnABar", EncodeDate(2025, 6, 27), 196},
      {"InsideABar", EncodeDate(2025, 6, 27) + 0.5, 196},
      {"AfterTheLastBar", EncodeDate(2025, 7, 5), 199},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(C.DateToIndex(i, c.D)) << c.Name;
    EXPECT_EQ(i, c.Row) << c.Name;
  }
}

TEST_F(ThumbLoadTest, ComparisonCloseIsTheLastOnOrBeforeTheDate) {
  // The list ascends by date and opens with an entry at 0 without a close, so a date before the
  // real entries still finds one and gives zero.
  DataExCds = {{0, Currency()}, {100, Currency(10)}, {102, Currency(12)}, {105, Currency(15)}};
  const struct {
    const char* Name;
    TDateTime D;
    Currency Close;
  } cases[] = {
      {"BeforeEveryEntryMeetsTheEmptyLead", 50, Currency()},
      {"OnAnEntry", 102, Currency(12)},
      {"BetweenEntries", 104, Currency(12)},
      {"AfterTheLast", 200, Currency(15)},
  };
  for (const auto& c : cases) EXPECT_EQ(C.GetExCdClose(c.D), c.Close) << c.Name;
  DataExCds.clear();
  EXPECT_EQ(C.GetExCdClose(200), Currency());
}

TEST_F(ThumbLoadTest, ComparisonCloseReadsTheSharedCache) {
  WriteDays("1332", 10);
  ASSERT_TRUE(ReadDataExCdTh("1332", chtDay, 3, 20, true));
  // Ten daily bars ending on 6/30 close at 1000 to 1009. Noon on 6/29 still belongs to that day's
  // bar, 1008.
  EXPECT_EQ(C.GetExCdClose(EncodeDate(2025, 6, 30)), Currency(1009));
  EXPECT_EQ(C.GetExCdClose(EncodeDate(2025, 6, 29) + 0.5), Currency(1008));
  EXPECT_EQ(C.GetExCdClose(EncodeDate(2025, 1, 1)), Currency());
}

// The same index means a different period per style: 0 is 21 day bars but 36 month bars. That is
// why the index is set in the parameters of the style under test.
TEST_F(ThumbLoadTest, BarCountOfEachStyle) {
  const struct {
    const char* Name;
    TChartStyle Style;
    int ComboIndex;
    int Count;
  } cases[] = {
      {"DayOneYear", chtDay, 7, 246},
      {"DayOneMonth", chtDay, 0, 21},
      {"WeekOneYear", chtWeek, 2, 52},
      {"MonthThreeYears", chtMon, 0, 36},
  };
  for (const auto& c : cases) {
    ThumbStyle = c.Style;
    Param(c.Style).ComboIndex = c.ComboIndex;
    EXPECT_EQ(C.GetCandleCnt(), c.Count) << c.Name;
  }
}

TEST_F(ThumbLoadTest, ABarCountOutsideTheChoicesIsReportedAsZero) {
  Param().ComboIndex = 12;
  EXPECT_EQ(C.GetCandleCnt(), 0);
  EXPECT_TRUE(ErrorLog().contains("TChartB.GetCandleCnt"));
}

}  // namespace

// Weekly and monthly files built from the daily bars: full and update runs,
// the holiday Monday, volume estimates, margin carry and comparisons.

#include "download/WeekMonthFiles.h"

#include <QDate>
#include <map>

#include "DownloadFixture.h"
#include "common/SettingsGuard.h"
#include "components/numbers/Dates.h"
#include "datastore/settings/Settings.h"
#include "platform/ProgramFolder.h"

namespace {

// Drives DayToWeekMon, which condenses daily bars into weekly and monthly rows, and checks both
// the stored files and the figures it returns in TGetKB. Most tests make daily bars with Bar or
// Weekdays and hand them to Run, which writes the files, opens the three data sets, builds and
// closes them again; the results are then read back from disk. Rows passed as stored weeks and
// months give an update run something to keep or replace. Tests that add up volumes switch
// DekiSuitei off first, because the estimate would scale the volume of an unfinished period.
TPriceRec Bar(int y, int m, int d, int ed, int dk = 1000) {
  TPriceRec r;
  r.Dt = EncodeDate(y, m, d);
  // The prices hang on the close, so a test names one number: a close of 100 gives an open of 99,
  // a high of 105 and a low of 95.
  r.St = Currency(ed - 1);
  r.Hi = Currency(ed + 5);
  r.Lo = Currency(ed - 5);
  r.Ed = Currency(ed);
  r.Ch = Currency(ed);
  r.Dk = Currency(dk);
  return r;
}

// Every weekday from First to Last, closes rising by one from 100.
std::vector<TPriceRec> Weekdays(QDate first, QDate last) {
  std::vector<TPriceRec> recs;
  int ed = 100;
  // The close moves on with each bar written, not with each calendar day: starting on a Monday at
  // 100, Friday has 104 and the next Monday 105. Public holidays are not left out.
  for (QDate d = first; d <= last; d = d.addDays(1))
    if (d.dayOfWeek() <= 5) recs.push_back(Bar(d.year(), d.month(), d.day(), ed++));
  return recs;
}

// Reads a price file through a data set of its own, so the tests see what was stored and not what
// the module still holds in memory.
std::vector<TPriceRec> ReadRecs(const QString& path) {
  TClientDataSet ds;
  ds.SetFileName(path);
  ds.Open();
  // The index puts the rows in date order, on which the tests rely when they use w[0], w[1] or
  // back().
  ds.SetIndexFieldNames("Dt");
  std::vector<TPriceRec> recs;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    TPriceRec r;
    r.Dt = ds.FieldByName("Dt")->AsInteger();
    r.St = ds.FieldByName("St")->AsCurrency();
    r.Hi = ds.FieldByName("Hi")->AsCurrency();
    r.Lo = ds.FieldByName("Lo")->AsCurrency();
    r.Ed = ds.FieldByName("Ed")->AsCurrency();
    r.Dk = ds.FieldByName("Dk")->AsCurrency();
    r.Ch = ds.FieldByName("Ch")->AsCurrency();
    r.Uz = ds.FieldByName("Uz")->AsCurrency();
    r.Kz = ds.FieldByName("Kz")->AsCurrency();
    r.Uzz = ds.FieldByName("Uzz")->AsCurrency();
    r.Kzz = ds.FieldByName("Kzz")->AsCurrency();
    r.Sb = ds.FieldByName("Sb")->AsCurrency();
    r.Txt = ds.FieldByName("Txt")->AsString();
    recs.push_back(r);
  }
  return recs;
}

QString DateText(TDateTime d) { return DateToStr(d); }

class WeekMonthTest : public DownloadTest {
 protected:
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  void SetUp() override {
    DownloadTest::SetUp();
    // Set before each test, so a test that expects plain sums of volume has to switch it off
    // itself.
    DekiSuitei = true;
  }

  // Writes the daily (and, when given, the weekly and monthly) file of
  // "T", runs the build on them and stores the three files.
  TGetKB Run(const std::vector<TPriceRec>& daily, bool rebuild, int fromDt,
             const std::vector<TPriceRec>* week = nullptr, const std::vector<TPriceRec>* month = nullptr) {
    WritePriceFile(PricePath("T", "d"), daily, false);
    // Without a list, a weekly file left by an earlier Run of the same test stays in place and is
    // the stored state for this build.
    if (week) WritePriceFile(PricePath("T", "w"), *week, false);
    if (month) WritePriceFile(PricePath("T", "m"), *month, false);
    EXPECT_TRUE(Dm->MakeCds("T", "d", Dm->cdsKabu, true, true));
    EXPECT_TRUE(Dm->MakeCds("T", "w", Dm->cdsWeek, true, true));
    EXPECT_TRUE(Dm->MakeCds("T", "m", Dm->cdsMon, true, true));
    TGetKB kb;
    Dm->DayToWeekMon(rebuild, fromDt, kb, DekiSuitei);
    // The data sets are closed before the caller reads the files, since Weekly, Monthly and Daily
    // open them anew by path.
    Dm->cdsKabu->Close();
    Dm->cdsWeek->Close();
    Dm->cdsMon->Close();
    return kb;
  }
  std::vector<TPriceRec> Weekly() const { return ReadRecs(PricePath("T", "w")); }
  std::vector<TPriceRec> Monthly() const { return ReadRecs(PricePath("T", "m")); }
  std::vector<TPriceRec> Daily() const { return ReadRecs(PricePath("T", "d")); }
};

}  // namespace

TEST_F(WeekMonthTest, OneWednesdayBarWithAndWithoutTheVolumeEstimate) {
  struct TCase {
    const char* Name;
    bool Estimate;
    Currency WeekDk, MonthDk;
  };
  // The factor is rounded before it multiplies, and the expected volumes show it: 3000 x 1.6667 is
  // 5000.1, not 5000, and 3000 x 2.7727 is 8318.1, not 8318.18.
  const TCase cases[] = {
      // 5/3 = 1.6667 and 30.5/11 = 2.7727 at four decimals.
      {"estimate on", true, Currency(5000.1), Currency(8318.1)},
      {"estimate off", false, Currency(3000), Currency(3000)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    DekiSuitei = c.Estimate;
    const TPriceRec wed = Bar(2025, 6, 11, 500, 3000);
    const TGetKB kb = Run({wed}, false, 0);
    // Ret counts the rows written to both files, here one week and one month. In the second round
    // the row of the first round is replaced, so each file still holds one.
    EXPECT_EQ(kb.Ret, 2);
    EXPECT_EQ(kb.Kind, 4);
    EXPECT_EQ(kb.StD, wed.St);
    EXPECT_EQ(kb.HiD, wed.Hi);
    EXPECT_EQ(kb.LoD, wed.Lo);
    EXPECT_EQ(kb.EdD, wed.Ed);
    const auto w = Weekly();
    const auto m = Monthly();
    ASSERT_EQ(w.size(), 1u);
    ASSERT_EQ(m.size(), 1u);
    for (const TPriceRec& r : {w[0], m[0]}) {
      // A period carries the date of its first daily bar, so this week is filed under Wednesday
      // and not under its Monday.
      EXPECT_EQ(r.Dt, wed.Dt);
      EXPECT_EQ(r.St, wed.St);
      EXPECT_EQ(r.Hi, wed.Hi);
      EXPECT_EQ(r.Lo, wed.Lo);
      EXPECT_EQ(r.Ed, wed.Ed);
    }
    EXPECT_EQ(w[0].Dk, c.WeekDk);
    EXPECT_EQ(m[0].Dk, c.MonthDk);
  }
}

// A week is scaled by 5 over the weekday number: 5/1 on Monday, 5/4 on Thursday, 5/5 on Friday. A
// month is scaled by 30.5 over the day: 30.5/7 is 4.3571. Late in the month the volume stays as it
// is, since 30.5/26 would otherwise make 117.31 out of 100.
TEST_F(WeekMonthTest, EstimateDkByWeekdayAndDayOfMonth) {
  struct TCase {
    const char* Name;
    char Kind;
    QDate Date;
    Currency Dk, Want;
  };
  const TCase cases[] = {
      {"Monday x5", 'w', QDate(2025, 6, 9), Currency(100), Currency(500)},
      {"Thursday x1.25", 'w', QDate(2025, 6, 12), Currency(100), Currency(125)},
      {"Friday unchanged", 'w', QDate(2025, 6, 13), Currency(100), Currency(100)},
      {"first of the month x30.5", 'm', QDate(2025, 6, 1), Currency(100), Currency(3050)},
      {"day 7 x4.3571", 'm', QDate(2025, 6, 7), Currency(100), Currency(435.71)},
      {"day 26 unchanged", 'm', QDate(2025, 6, 26), Currency(100), Currency(100)},
      {"zero volume unchanged", 'w', QDate(2025, 6, 9), Currency(0), Currency(0)},
  };
  for (const TCase& c : cases) EXPECT_EQ(EstimateDk(QLatin1Char(c.Kind), QDateToDate(c.Date), c.Dk), c.Want) << c.Name;
}

TEST_F(WeekMonthTest, HolidayMondayIsRenamedOnlyInTheLastWeek) {
  DekiSuitei = false;
  // Monday 2 June is missing; the last week got its Monday bar after the
  // stored files were built.
  std::vector<TPriceRec> daily = {Bar(2025, 6, 3, 100), Bar(2025, 6, 4, 101), Bar(2025, 6, 5, 102),
                                  Bar(2025, 6, 6, 103), Bar(2025, 6, 9, 104), Bar(2025, 6, 10, 105)};
  // Both weeks are stored under their Tuesday, the second one with Tuesday's open of 104 and a
  // volume of 1000.
  const std::vector<TPriceRec> storedW = {Bar(2025, 6, 3, 103), Bar(2025, 6, 10, 105)};
  const std::vector<TPriceRec> storedM = {Bar(2025, 6, 3, 105)};
  const TGetKB kb = Run(daily, false, int(EncodeDate(2025, 6, 9)), &storedW, &storedM);
  const auto w = Weekly();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(DateText(w[0].Dt), "2025/06/03");  // the first week keeps its Tuesday
  EXPECT_EQ(DateText(w[1].Dt), "2025/06/09");  // one row, now under its Monday
  // The row is rebuilt as well as renamed: the open is now Monday's 103, and the volume is the sum
  // of both days.
  EXPECT_EQ(w[1].St, daily[4].St);
  EXPECT_EQ(w[1].Dk, Currency(2000));
  const auto m = Monthly();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(DateText(m[0].Dt), "2025/06/03");
  EXPECT_EQ(kb.Ret, 2);
}

TEST_F(WeekMonthTest, UpdateRunFromAThursdayKeepsThatWeekAndMonthAsStored) {
  DekiSuitei = false;
  const auto daily = Weekdays(QDate(2025, 1, 6), QDate(2025, 6, 13));
  // The full run supplies the stored rows that the update run below has to keep or replace.
  Run(daily, true, 0);
  auto w = Weekly();
  auto m = Monthly();
  const size_t weeks = w.size(), months = m.size();
  // Mark every stored row, then update from 5 June: the range starts ten
  // weeks earlier, on Thursday 27 March.
  for (auto* rows : {&w, &m})
    for (TPriceRec& r : *rows) r.Hi = Currency(9999);
  const TGetKB kb = Run(daily, false, int(EncodeDate(2025, 6, 5)), &w, &m);
  w = Weekly();
  m = Monthly();
  ASSERT_EQ(w.size(), weeks);
  ASSERT_EQ(m.size(), months);
  const TDateTime start = EncodeDate(2025, 3, 27);
  for (const TPriceRec& r : w) {
    // Three days back from Thursday is Monday 24 March, and seven days on is 31 March, the first
    // week that lies wholly inside the range. The week of 24 March has only two of its days in the
    // range and would lose the other three if it were rebuilt.
    const bool kept = r.Dt < start - 3 + 7;  // weeks up to the one of 24 March
    EXPECT_EQ(r.Hi == Currency(9999), kept) << DateText(r.Dt).toStdString();
  }
  for (const TPriceRec& r : m) {
    // March is cut by the start of the range in the same way, so April is the first month built
    // anew.
    const bool kept = r.Dt < EncodeDate(2025, 4, 1);
    EXPECT_EQ(r.Hi == Currency(9999), kept) << DateText(r.Dt).toStdString();
  }
  // Weeks from 31 March to 9 June and the months April to June.
  EXPECT_EQ(kb.Ret, 11 + 3);
}

TEST_F(WeekMonthTest, MarginFiguresCarryForwardAndAreCompared) {
  DekiSuitei = false;
  auto daily = Weekdays(QDate(2025, 5, 26), QDate(2025, 6, 13));  // three weeks over two months
  // Sets the margin figures on one day only; the other days keep zeros, which the build has to
  // fill.
  auto publish = [&](QDate d, int uz, int kz, double sb) {
    for (TPriceRec& r : daily)
      if (r.Dt == QDateToDate(d)) {
        r.Uz = Currency(uz);
        r.Kz = Currency(kz);
        r.Uzz = Currency(uz / 10);
        r.Kzz = Currency(kz / 10);
        r.Sb = Currency(sb);
      }
  };
  publish(QDate(2025, 5, 27), 1000, 4000, 4.0);  // Tuesdays
  publish(QDate(2025, 6, 10), 2000, 5000, 2.5);
  const TGetKB kb = Run(daily, true, 0);

  const auto d = Daily();
  // The build also writes to the daily file: days after a publication take over its figures, up to
  // the next one. Days before the first publication have nothing to take over and stay at zero.
  for (const TPriceRec& r : d) {
    SCOPED_TRACE(DateText(r.Dt).toStdString());
    if (r.Dt < EncodeDate(2025, 5, 27)) {
      EXPECT_EQ(r.Kz, Currency(0));
    } else if (r.Dt < EncodeDate(2025, 6, 10)) {
      EXPECT_EQ(r.Kz, Currency(4000));
      EXPECT_EQ(r.Uz, Currency(1000));
      EXPECT_EQ(r.Kzz, Currency(400));
      EXPECT_EQ(r.Sb, Currency(4));
    } else {
      EXPECT_EQ(r.Kz, Currency(5000));
      EXPECT_EQ(r.Sb, Currency(2.5));
    }
  }
  const auto w = Weekly();
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0].Kz, Currency(4000));  // the figures of the week's last day
  EXPECT_EQ(w[1].Kz, Currency(4000));
  EXPECT_EQ(w[2].Kz, Currency(5000));
  EXPECT_EQ(kb.KzW, Currency(5000));
  EXPECT_EQ(kb.UzW, Currency(2000));
  // KzHW and UzHW hold the earlier figures themselves, 4000 and 1000, not the difference from the
  // current ones. SbHW is the change in percent.
  EXPECT_EQ(kb.KzHW, Currency(4000));
  EXPECT_EQ(kb.UzHW, Currency(1000));
  EXPECT_EQ(kb.SbHW, Currency(-37.5));  // (2.5 - 4) x 100 / 4
  EXPECT_EQ(kb.KzHM, Currency(4000));   // May against June
  EXPECT_EQ(kb.SbHM, Currency(-37.5));
  EXPECT_EQ(kb.Sb, Currency(2.5));
}

// The comparison looks for an earlier week whose figures differ. Both weeks have 300, 100 and 3
// here, so none is found and the fields stay zero, although the current figures are filled.
TEST_F(WeekMonthTest, WithoutAnEarlierDifferentWeekTheComparisonsStayZero) {
  DekiSuitei = false;
  auto daily = Weekdays(QDate(2025, 6, 2), QDate(2025, 6, 13));
  for (TPriceRec& r : daily) {
    r.Kz = Currency(300);
    r.Uz = Currency(100);
    r.Sb = Currency(3);
  }
  const TGetKB kb = Run(daily, true, 0);
  // Two weeks and one month.
  EXPECT_EQ(kb.Ret, 3);
  EXPECT_EQ(kb.KzW, Currency(300));
  EXPECT_EQ(kb.KzHW, Currency(0));
  EXPECT_EQ(kb.UzHW, Currency(0));
  EXPECT_EQ(kb.SbHW, Currency(0));
}

TEST_F(WeekMonthTest, ZeroCloseStopsTheRunAndKeepsEarlierBars) {
  DekiSuitei = false;
  auto daily = Weekdays(QDate(2025, 6, 2), QDate(2025, 6, 20));
  // Index 11 is 17 June: five bars for each of the first two weeks, then Monday at index 10.
  daily[11].Ed = Currency(0);  // Tuesday of the third week
  const TGetKB kb = Run(daily, true, 0);
  // A stopped run reports 0 although two finished weeks are already stored. The third week is not
  // written even though its Monday was good, and June, still open at that point, leaves the
  // monthly file empty.
  EXPECT_EQ(kb.Ret, 0);
  const auto w = Weekly();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(DateText(w[1].Dt), "2025/06/09");
  EXPECT_TRUE(Monthly().empty());
}

// After a price install the week and month files are built anew from the
// day file and stored; the day file stays as it was.
TEST_F(WeekMonthTest, RebuildStoresTheWeekAndMonthFiles) {
  WritePriceFile(PricePath("T", "d"), Weekdays(QDate(2025, 6, 2), QDate(2025, 7, 18)), false);
  const QByteArray day = ReadFileBytes(PricePath("T", "d"));
  ASSERT_TRUE(Dm->RebuildWeekMon("T", false));
  // The Mondays run from 2 June to 14 July. The week of 30 June spans two months but is one row.
  EXPECT_EQ(Weekly().size(), 7u);
  EXPECT_EQ(Monthly().size(), 2u);
  // Compared byte for byte, so even a rewrite with equal values but another layout would show.
  EXPECT_EQ(ReadFileBytes(PricePath("T", "d")), day);
  EXPECT_FALSE(Dm->cdsWeek->Active());
}

TEST_F(WeekMonthTest, ClosedDataSetsGiveNothing) {
  TGetKB kb;
  // A value other than zero is set first, so the 0 below proves that the call resets it even when
  // it has no data to work on.
  kb.Ret = 5;
  Dm->DayToWeekMon(true, 0, kb, DekiSuitei);
  EXPECT_EQ(kb.Ret, 0);
  EXPECT_EQ(kb.Kind, 4);
}

// The sample daily file of 1332, rebuilt in full, against a resampling
// written here from the calendar alone.
TEST_F(WeekMonthTest, FullRebuildOfTheSampleAgreesWithAnIndependentResampling) {
  // The resampling below adds up plain volumes, so an estimate for the last week or month would
  // make the two disagree.
  DekiSuitei = false;
  ASSERT_TRUE(QFile::copy(SampleSourceFolder() + "1332.d", PricePath("1332", "d")));
  const auto daily = ReadRecs(PricePath("1332", "d"));
  // Guards against a comparison that passes because the sample is empty or very short.
  ASSERT_GT(daily.size(), 1000u);

  auto resample = [&](bool monthly) {
    std::map<qint64, TPriceRec> periods;
    for (const TPriceRec& d : daily) {
      // Day numbers count from 30 December 1899.
      const QDate q = QDate(1899, 12, 30).addDays(qint64(d.Dt));
      // A month's key is a running month number. A week's key is the day number of its Monday:
      // Wednesday 11 June 2025 goes back two days to 9 June. A week across New Year therefore
      // stays one period.
      const qint64 key = monthly ? q.year() * 12 + q.month() : q.addDays(1 - q.dayOfWeek()).toJulianDay();
      // The first bar of a period is copied whole, which settles its date and open; later bars
      // change only the other fields.
      auto [it, fresh] = periods.try_emplace(key, d);
      TPriceRec& p = it->second;
      if (fresh) continue;
      p.Hi = std::max(p.Hi, d.Hi);
      p.Lo = std::min(p.Lo, d.Lo);
      p.Ed = d.Ed;
      p.Ch = d.Ch;
      p.Dk = p.Dk + d.Dk;
      p.Uz = d.Uz;
      p.Kz = d.Kz;
      p.Uzz = d.Uzz;
      p.Kzz = d.Kzz;
      p.Sb = d.Sb;
    }
    std::vector<TPriceRec> out;
    // The map yields its keys in rising order, which is date order, as ReadRecs returns the stored
    // rows.
    for (auto& [k, p] : periods) out.push_back(p);
    return out;
  };

  ASSERT_TRUE(Dm->MakeCds("1332", "d", Dm->cdsKabu, true, true));
  ASSERT_TRUE(Dm->MakeCds("1332", "w", Dm->cdsWeek, true, true));
  ASSERT_TRUE(Dm->MakeCds("1332", "m", Dm->cdsMon, true, true));
  TGetKB kb;
  Dm->DayToWeekMon(true, 0, kb, DekiSuitei);
  Dm->cdsKabu->Close();
  Dm->cdsWeek->Close();
  Dm->cdsMon->Close();

  const auto wantW = resample(false);
  const auto wantM = resample(true);
  EXPECT_EQ(kb.Ret, int(wantW.size() + wantM.size()));
  for (auto [got, want] :
       {std::pair{ReadRecs(PricePath("1332", "w")), wantW}, std::pair{ReadRecs(PricePath("1332", "m")), wantM}}) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(DateText(want[i].Dt).toStdString());
      EXPECT_EQ(got[i].Dt, want[i].Dt);
      EXPECT_EQ(got[i].St, want[i].St);
      EXPECT_EQ(got[i].Hi, want[i].Hi);
      EXPECT_EQ(got[i].Lo, want[i].Lo);
      EXPECT_EQ(got[i].Ed, want[i].Ed);
      EXPECT_EQ(got[i].Dk, want[i].Dk);
      EXPECT_EQ(got[i].Ch, want[i].Ch);
      EXPECT_EQ(got[i].Kz, want[i].Kz);
      EXPECT_EQ(got[i].Uz, want[i].Uz);
      EXPECT_EQ(got[i].Sb, want[i].Sb);
      // Stops after the first period that differs, so one early mistake does not print a failure
      // for each later row.
      if (HasFailure()) return;
    }
  }
  // The daily file is the source: a full run leaves its bars as they were.
  EXPECT_EQ(ReadRecs(PricePath("1332", "d")).size(), daily.size());
}

// A range that begins inside the last stored week holds only part of it:
// the stored week and month, built from all their days, stay as they are.
TEST_F(WeekMonthTest, RangeEndingInItsFirstWeekKeepsTheStoredBars) {
  DekiSuitei = false;
  const auto daily = Weekdays(QDate(2025, 1, 6), QDate(2025, 3, 28));
  // The full run stores the last week and March from all their days.
  Run(daily, true, 0);
  const auto w = Weekly();
  const auto m = Monthly();
  // From 4 June the range starts ten weeks earlier, on Wednesday 26 March.
  const TGetKB kb = Run(daily, false, int(EncodeDate(2025, 6, 4)), &w, &m);
  // The range holds only 26 to 28 March. A week built from these three days would have a volume of
  // 3000 in place of the 5000 checked below, so nothing is written.
  EXPECT_EQ(kb.Ret, 0);
  const auto w2 = Weekly();
  ASSERT_EQ(w2.size(), w.size());
  EXPECT_EQ(DateText(w2.back().Dt), "2025/03/24");
  EXPECT_EQ(w2.back().St, w.back().St);
  EXPECT_EQ(w2.back().Dk, Currency(5000));
  EXPECT_EQ(Monthly().back().Dk, m.back().Dk);
}

// Creating, opening, probing and cleaning price files, and the date
// routines of the readers.

#include "download/WebDm.h"

#include <QFileInfo>
#include <thread>

#include "DownloadFixture.h"
#include "common/SettingsGuard.h"
#include "components/numbers/Dates.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/market/MarketClock.h"
#include "datastore/services/JobSettings.h"
#include "datastore/settings/Settings.h"

namespace {

// The second bar is a copy of the first, so both have every price at 100 and differ in date and
// memo alone. Only the later bar has a memo, which lets a test go to the last row and see that the
// text survived.
std::vector<TPriceRec> TwoBars() {
  TPriceRec a;
  a.Dt = EncodeDate(2025, 6, 2);
  a.St = a.Hi = a.Lo = a.Ed = Currency(100);
  TPriceRec b = a;
  b.Dt = EncodeDate(2025, 6, 3);
  b.Txt = QStringLiteral("メモ");
  return {a, b};
}

// A table file cut short: its checksum and length no longer agree.
QByteArray Truncated(const QString& code) {
  // The sample is built under the chart name "tmp" and removed again, so the caller gets bytes
  // only and decides where the cut file is to lie.
  WritePriceFile(GetCdFileName(code, "tmp"), TwoBars(), false);
  QByteArray bytes = ReadFileBytes(GetCdFileName(code, "tmp"));
  QFile::remove(GetCdFileName(code, "tmp"));
  return bytes.left(bytes.size() - 7);
}

// Names come out in field order, so a comparison with PriceFields fails on a moved field as well
// as on a missing one.
QStringList FieldNames(const TClientDataSet& cds) {
  QStringList names;
  for (int i = 0; i < cds.FieldCount(); ++i) names << cds.Fields(i)->FieldName();
  return names;
}

const QStringList PriceFields = {"Dt", "St", "Hi", "Lo", "Ed", "Dk", "Ch", "Uz", "Kz", "Uzz", "Kzz", "Sb", "Txt"};

}  // namespace

TEST_F(DownloadTest, MissingDailyFileIsCreatedWithThePriceLayout) {
  // The last two arguments are whether the data set stays open and whether an unreadable file may
  // be replaced. A missing file is created even with the second one false.
  ASSERT_TRUE(Dm->MakeCds("1332", "d", Dm->cdsKabu, true, false));
  TClientDataSet* cds = Dm->cdsKabu;
  EXPECT_TRUE(cds->Active());
  EXPECT_EQ(FieldNames(*cds), PriceFields);
  EXPECT_EQ(cds->FieldByName("Dt")->DataType(), TFieldType::ftInteger);
  EXPECT_EQ(cds->FieldByName("Txt")->DataType(), TFieldType::ftMemo);
  EXPECT_EQ(cds->IndexFieldNames(), "Dt");
  EXPECT_EQ(cds->FileName(), PricePath("1332", "d"));
  EXPECT_TRUE(QFileInfo(PricePath("1332", "d")).size() > 0);  // the empty file is on disk
  // No recorded pause means that the first try succeeded, and creating a file is not logged as an
  // error.
  EXPECT_TRUE(Waits.empty());
  EXPECT_TRUE(Logs().isEmpty());
}

TEST_F(DownloadTest, MinuteFileInAForeignDataSetGetsADateTimeDt) {
  // This data set does not belong to the module, so its layout has to follow from the chart
  // letter: "f" gives Dt a date with time, where "d" gives an integer.
  TClientDataSet foreign;
  ASSERT_TRUE(Dm->MakeCds("1332", "f", &foreign, true, true));
  EXPECT_EQ(FieldNames(foreign), PriceFields);
  EXPECT_EQ(foreign.FieldByName("Dt")->DataType(), TFieldType::ftDateTime);
  // The module's own datasets keep their layouts.
  EXPECT_EQ(Dm->cdsFun->FieldDefs()[0].DataType, TFieldType::ftDateTime);
  EXPECT_EQ(Dm->cdsFunDB->FieldDefs()[0].DataType, TFieldType::ftDateTime);
  EXPECT_EQ(Dm->cdsWeek->FieldDefs()[0].DataType, TFieldType::ftInteger);
}

TEST_F(DownloadTest, ExistingFileOpensWithItsRows) {
  WritePriceFile(PricePath("1332", "d"), TwoBars(), false);
  // The bytes are taken before the first open, so the comparison at the end covers both calls, the
  // one that stays open and the one that only checks.
  const QByteArray before = ReadFileBytes(PricePath("1332", "d"));
  ASSERT_TRUE(Dm->MakeCds("1332", "d", Dm->cdsKabu, true, true));
  EXPECT_EQ(Dm->cdsKabu->RecordCount(), 2);
  Dm->cdsKabu->Last();
  EXPECT_EQ(Dm->cdsKabu->FieldByName("Txt")->AsString(), "メモ");
  // Without KeepOpen the file is checked and left as it was.
  ASSERT_TRUE(Dm->MakeCds("1332", "d", Dm->cdsWeek, false, false));
  EXPECT_FALSE(Dm->cdsWeek->Active());
  EXPECT_EQ(ReadFileBytes(PricePath("1332", "d")), before);
}

TEST_F(DownloadTest, EmptyCodeReturnsAtOnceWithoutTouchingTheDataSet) {
  WritePriceFile(PricePath("1332", "d"), TwoBars(), false);
  ASSERT_TRUE(Dm->MakeCds("1332", "d", Dm->cdsKabu, true, false));
  // An empty code must be refused before the data set is closed or bound to another name. The
  // checks below find the earlier file still open with both rows.
  EXPECT_FALSE(Dm->MakeCds("", "d", Dm->cdsKabu, true, true));
  EXPECT_TRUE(Dm->cdsKabu->Active());
  EXPECT_EQ(Dm->cdsKabu->FileName(), PricePath("1332", "d"));
  EXPECT_EQ(Dm->cdsKabu->RecordCount(), 2);
  EXPECT_TRUE(Logs().isEmpty());
}

TEST_F(DownloadTest, MinuteFileWithAnIntegerDtFailsAfterTenTries) {
  // The file itself is sound, but its Dt is an integer where a minute chart needs a date with
  // time. The failure therefore comes from the type check and not from damage.
  WritePriceFile(PricePath("1332", "f"), TwoBars(), /*minute=*/false);
  const QByteArray before = ReadFileBytes(PricePath("1332", "f"));
  EXPECT_FALSE(Dm->MakeCds("1332", "f", Dm->cdsFun, true, false));
  EXPECT_FALSE(Dm->cdsFun->Active());
  // Ten tries have nine gaps between them, hence nine pauses of 300 and none after the last try.
  EXPECT_EQ(Waits, std::vector<int>(9, 300));
  const QString logs = Logs();
  EXPECT_TRUE(logs.contains("TWebDmF.MakeCds, ErrMsg: OpenErr:")) << logs.toStdString();
  EXPECT_TRUE(logs.contains("DataType異常：MakeCds(Code: 1332, Chart: f)")) << logs.toStdString();
  EXPECT_EQ(ReadFileBytes(PricePath("1332", "f")), before);
}

// A file that cannot be read at all stands for one held by another program
// or computer; the test says so through the module's read probe, since the
// tests may run with rights that ignore file permissions.
TEST_F(DownloadTest, DamagedEmptyAndBusyFilesWithAndWithoutRecreate) {
  // Each case pairs the state of the file on disk with the Recreate argument. Log is a fragment
  // that the log must contain, not the whole line.
  struct TCase {
    const char* Name;
    QByteArray Bytes;  // empty: a file of 0 bytes
    bool Busy;
    bool Recreate;
    bool Result;
    bool MovedAside;
    const char* Log;
  };
  const QByteArray damaged = Truncated("X");
  // The busy cases use undamaged bytes, so that only the read probe can make them fail.
  const QByteArray valid = [] {
    WritePriceFile(GetCdFileName("Y", "tmp"), TwoBars(), false);
    QByteArray b = ReadFileBytes(GetCdFileName("Y", "tmp"));
    QFile::remove(GetCdFileName("Y", "tmp"));
    return b;
  }();
  const TCase cases[] = {
      {"damaged without recreate fails and keeps the file", damaged, false, false, false, false, "OpenErr:"},
      {"damaged with recreate is moved aside", damaged, false, true, true, true, "Recreated:"},
      {"zero length without recreate fails", QByteArray(), false, false, false, false, "FileSize：0"},
      {"zero length with recreate is moved aside", QByteArray(), false, true, true, true, "Recreated:"},
      {"busy without recreate fails", valid, true, false, false, false, "別のプロセスが使用中です"},
      {"busy with recreate still fails", valid, true, true, false, false, "別のプロセスが使用中です"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case gets a program folder of its own, so a ".bad" file left by one case cannot
    // satisfy the next. The path below must be built after this line.
    TScopedProgramFolder home;
    QDir().mkpath(home.Path() + "Dat/");
    Waits.clear();
    const QString path = PricePath("1332", "d");
    ASSERT_TRUE(WriteFileBytes(path, c.Bytes));
    // The probe reports this one path as unreadable, and only in the busy cases. It holds
    // references to c and path, so it has to be taken out again before they go out of scope.
    Dm->SetReadProbe([&](const QString& f) { return !(c.Busy && f == path); });

    EXPECT_EQ(Dm->MakeCds("1332", "d", Dm->cdsKabu, true, c.Recreate), c.Result);
    // Recreate does not shorten the wait: all ten tries are used before a file is moved aside, so
    // one that becomes readable in the meantime is not replaced.
    EXPECT_EQ(Waits, std::vector<int>(9, 300));
    EXPECT_TRUE(Logs().contains(c.Log)) << Logs().toStdString();
    // A busy file stays in place even with Recreate, because being unreadable now says nothing
    // about its content.
    EXPECT_EQ(QFile::exists(path + ".bad"), c.MovedAside);
    if (c.MovedAside) {
      // The old file is kept byte for byte under the new name, so nothing is lost by replacing it.
      EXPECT_EQ(ReadFileBytes(path + ".bad"), c.Bytes);
      EXPECT_TRUE(Dm->cdsKabu->Active());
      EXPECT_EQ(Dm->cdsKabu->RecordCount(), 0);
      EXPECT_EQ(Dm->cdsKabu->IndexFieldNames(), "Dt");
      // The replacement is stored by the caller's close.
      Dm->cdsKabu->Close();
      bool exists = false;
      int count = -1;
      // The result tells whether there are rows, not whether there is a file: an existing empty
      // file gives false with exists set. The count starts at -1, so the 0 below shows that it was
      // written.
      EXPECT_FALSE(Dm->KBFileCount("1332", "d", exists, count));
      EXPECT_TRUE(exists);
      EXPECT_EQ(count, 0);
    } else {
      EXPECT_FALSE(Dm->cdsKabu->Active());
      EXPECT_EQ(ReadFileBytes(path), c.Bytes);
      // A failed open leaves nothing a later close could store over the file.
      Dm->cdsKabu->Close();
      EXPECT_EQ(ReadFileBytes(path), c.Bytes);
    }
    // The probe is removed while the locals it refers to are still alive.
    Dm->SetReadProbe({});
    Dm->CloseCds(Dm->cdsKabu);
  }
}

TEST_F(DownloadTest, KBFileCountNeverWritesTheFile) {
  const QString path = PricePath("1332", "d");
  WritePriceFile(path, TwoBars(), false);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // An old modification time makes any rewrite visible, even one that stores the same bytes.
    // With a fresh time, a quick rewrite might show no difference.
    f.setFileTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime);
  }
  const QByteArray before = ReadFileBytes(path);
  const QDateTime mtime = QFileInfo(path).lastModified();

  bool exists = false;
  int count = -1;
  EXPECT_TRUE(Dm->KBFileCount("1332", "d", exists, count));
  EXPECT_TRUE(exists);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_EQ(QFileInfo(path).lastModified(), mtime);
  // The module's scratch data set must end up closed and without a file name, so that no later
  // close can store anything into the counted file.
  EXPECT_FALSE(Dm->cdsTemp->Active());
  EXPECT_TRUE(Dm->cdsTemp->FileName().isEmpty());

  // Both outputs still hold the values of the previous call, true and 2, so this also checks that
  // a missing file resets them.
  EXPECT_FALSE(Dm->KBFileCount("9999", "d", exists, count));
  EXPECT_FALSE(exists);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(QFile::exists(PricePath("9999", "d")));

  // A damaged file gives the same three answers as an empty one: false, exists true and count 0. A
  // caller cannot tell the two apart from these values, so they are no ground for deleting a file.
  ASSERT_TRUE(WriteFileBytes(PricePath("8888", "d"), Truncated("Z")));
  EXPECT_FALSE(Dm->KBFileCount("8888", "d", exists, count));
  EXPECT_TRUE(exists);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(Dm->cdsTemp->Active());
}

TEST_F(DownloadTest, DeleteEmptyCdsDeletesOnlyAFileThatOpenedWithoutRows) {
  TClientDataSet unbound;
  Dm->DeleteEmptyCds(&unbound);
  EXPECT_FALSE(unbound.Active());

  TClientDataSet missing;
  // A file name with no file behind it must not lead to one being created on the way to the row
  // check.
  missing.SetFileName(PricePath("7777", "d"));
  Dm->DeleteEmptyCds(&missing);
  EXPECT_FALSE(QFile::exists(PricePath("7777", "d")));
  EXPECT_FALSE(missing.Active());

  // MakeCds has just written this file without rows, which is the one case where deletion is
  // right.
  ASSERT_TRUE(Dm->MakeCds("1111", "d", Dm->cdsKabu, true, true));
  Dm->DeleteEmptyCds(Dm->cdsKabu);
  EXPECT_FALSE(QFile::exists(PricePath("1111", "d")));

  WritePriceFile(PricePath("2222", "w"), TwoBars(), false);
  ASSERT_TRUE(Dm->MakeCds("2222", "w", Dm->cdsWeek, true, true));
  // With rows present the call still closes the data set, but leaves the file.
  Dm->DeleteEmptyCds(Dm->cdsWeek);
  EXPECT_FALSE(Dm->cdsWeek->Active());
  EXPECT_TRUE(QFile::exists(PricePath("2222", "w")));

  // A file that does not open may still hold bars: it stays, and is logged.
  const QByteArray damaged = Truncated("3333");
  ASSERT_TRUE(WriteFileBytes(PricePath("3333", "m"), damaged));
  TClientDataSet held;
  held.SetFileName(PricePath("3333", "m"));
  Dm->DeleteEmptyCds(&held);
  EXPECT_EQ(ReadFileBytes(PricePath("3333", "m")), damaged);
  EXPECT_TRUE(Logs().contains("TWebDmF.DeleteEmptyCds")) << Logs().toStdString();
}

TEST(WebDmDates, IsNoQuoteDay) {
  SetMarketClock([] { return QDateTime(QDate(2025, 6, 11), QTime(1, 0), Qt::UTC); });  // Wed 10:00 JST
  struct TCase {
    const char* Name;
    TDateTime Date;
    bool Check;
    bool Want;
  };
  const TCase cases[] = {
      {"Saturday", EncodeDate(2025, 6, 7), false, true},
      {"Sunday with a time", EncodeDate(2025, 6, 8) + 0.75, false, true},
      {"weekday in the past", EncodeDate(2025, 6, 6), true, false},
      {"today is a quote day", EncodeDate(2025, 6, 11) + 0.9, true, false},
      {"tomorrow with the check", EncodeDate(2025, 6, 12), true, true},
      {"tomorrow without the check", EncodeDate(2025, 6, 12), false, false},
  };
  // Both weekend cases give true without the check, so the flag only adds the rule that days after
  // today are no quote days. Times of day do not matter: 11 June plus 0.9 is still today.
  for (const TCase& c : cases) EXPECT_EQ(TWebDmF::IsNoQuoteDay(c.Check, c.Date), c.Want) << c.Name;
  // The clock is shared by the whole process, so the fixed time must not stay set for later tests.
  SetMarketClock({});
}

// The count includes the starting day and ends at 20, and the date is left on the last day
// counted. Twenty weekdays back from a Friday end on the Monday 25 days earlier; twenty weeks need
// only 19 steps of seven days.
TEST(WebDmDates, NextDateCnt) {
  struct TCase {
    const char* Name;
    QString Kind;
    TDateTime Date, Start;
    int Want;
    TDateTime DateAfter;
  };
  const TDateTime fri = EncodeDate(2025, 6, 13);
  const TCase cases[] = {
      {"date before start", "d", fri - 10, fri, 0, fri - 10},
      {"same day counts once", "d", fri, fri, 1, fri},
      {"daily skips the weekend", "d", fri + 3, fri, 2, fri},  // Monday, then Friday
      {"daily stops at 20 weekdays", "d", fri, fri - 60, 20, fri - 25},
      {"weekly steps seven days", "w", fri, fri - 14, 3, fri - 14},
      {"weekly stops at 20", "w", fri, fri - 700, 20, fri - 19 * 7},
      {"monthly does not move", "m", fri, fri - 100, 20, fri},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The date is changed in place, so each case works on a copy of its table entry.
    TDateTime d = c.Date;
    EXPECT_EQ(TWebDmF::NextDateCnt(c.Kind, d, c.Start), c.Want);
    EXPECT_EQ(d, c.DateAfter);
  }
}

// On a worker the pause between tries is a plain sleep that a cancelled job
// cuts short (were it not, this test would hang for a minute).
TEST(WebDmRetryWait, WorkerPauseEndsWhenTheJobIsCancelled) {
  // The flag is set before the thread starts, and cleared only after the join. Cleared earlier, it
  // could be missed by the worker, which would then sleep the full 60,000 ms.
  JobCancelled = true;
  std::thread worker([] { DefaultRetryWait(60'000); });
  worker.join();
  JobCancelled = false;
  SUCCEED();
}

// The main thread's module reads its options from the globals alone; they
// are the options a worker's module takes from its job's full copy.
TEST(WebDmOptions, TheMainThreadsModuleReadsTheGlobalsOptions) {
  TSettingsGuard settings;
  ThreadCnt = 7;
  JPFrom = 4;
  AllWebYear = 3;
  WebDetailNam = true;
  JPSiteUrl = QStringLiteral("https://jp.example/");
  ChartApiUrl = QStringLiteral("https://api.example/");
  FunEdDay = 3;
  DekiSuitei = false;
  // The globals must have their values before this line, since nothing later hands them to this
  // module.
  const TWebDmF dm;
  TWebDmF worker;
  worker.UseJobSettings(*TJobSettings::Take());
  // The two addresses differ in constness, and a braced list in a range loop needs one common
  // type, hence the cast.
  for (const TWebReadOptions* o : {&dm.Options, static_cast<const TWebReadOptions*>(&worker.Options)}) {
    EXPECT_EQ(o->ThreadCnt, 7);
    EXPECT_EQ(o->JPFrom, 4);
    EXPECT_EQ(o->AllWebYear, 3);
    EXPECT_TRUE(o->WebDetailNam);
    EXPECT_EQ(o->JPSiteUrl, QStringLiteral("https://jp.example/"));
    EXPECT_EQ(o->ChartApiUrl, QStringLiteral("https://api.example/"));
    EXPECT_EQ(o->FunEdDay, 3);
    EXPECT_FALSE(o->DekiSuitei);
  }
}

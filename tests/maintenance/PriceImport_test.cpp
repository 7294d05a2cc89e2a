// The price CSV import: rows built from the lines, and a file written into
// a stock's price files under backup (every failure puts the files back).
#include "maintenance/PriceImport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>

#include "PriceFilesFixture.h"
#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "datastore/settings/Settings.h"

namespace {

// Checks the price CSV import in two layers. The row builder turns one line after another into a
// bar and can hold a line back until its partner comes, so the order of the lines matters. The
// file import then backs up the stock's price files, stores the rows and brings the weekly and
// monthly files along, with hooks to ask, stop or fail on the way. Tests of an import that stops
// or is killed compare the files byte for byte with their state before, and look for backups left
// in the data folder.
TImportOptions Day() {
  TImportOptions o;
  o.Style = 2;
  return o;
}
TImportOptions Minute() {
  TImportOptions o;
  o.Style = 1;
  return o;
}

// A missing file gives an empty array, so it never equals the saved bytes of a file that had
// content.
QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PriceImportRows, DayLineWithDefaults) {
  TImportRowBuilder b(Day());
  TImportRow r;
  ASSERT_TRUE(b.Build(QStringLiteral("2008/4/18,100,110,95,105,1000"), r));
  EXPECT_EQ(r.Dt, DayOf(2008, 4, 18));
  EXPECT_EQ(r.St, Currency(100));
  EXPECT_EQ(r.Hi, Currency(110));
  EXPECT_EQ(r.Lo, Currency(95));
  EXPECT_EQ(r.Ed, Currency(105));
  EXPECT_EQ(r.Dk, Currency(1000));
  EXPECT_FALSE(b.Build(QStringLiteral("日付,始値,高値,安値,終値"), r)) << "a caption line writes nothing";
}

TEST(PriceImportRows, MissingPricesTakeTheClose) {
  TImportRowBuilder b(Day());
  TImportRow r;
  // Open, high and low are empty fields here, and each takes the close of 105. The line also ends
  // before the volume and is still accepted.
  ASSERT_TRUE(b.Build(QStringLiteral("2008/4/18,,,,105"), r));
  EXPECT_EQ(r.St, Currency(105));
  EXPECT_EQ(r.Hi, Currency(105));
  EXPECT_EQ(r.Lo, Currency(105));
}

TEST(PriceImportRows, MondayNightMinutesMoveToSaturday) {
  struct TCase {
    const char* Name;
    QString Line;
    double Expected;
  };
  // 2024/1/8 is a Monday; its night session closes at 06:00.
  TSettingsGuard guard;
  // This global bounds the night session, so it is set before a builder is made.
  RssFunEdTm2 = QStringLiteral("06:00");
  const int mon = DayOf(2024, 1, 8);
  // A Monday minute before the 06:00 close goes back two days: 2024/1/8 03:00 becomes 2024/1/6
  // 03:00. At 09:00 the night is over, and a Tuesday night keeps its own date. In the last case
  // the blank inside the field splits date and time just as a comma would.
  const TCase cases[] = {
      {"03:00 on a Monday is Saturday's night session", QStringLiteral("2024/1/8,03:00,1,2,1,2,10"),
       MinuteOf(mon - 2, 3, 0)},
      {"09:00 on a Monday stays", QStringLiteral("2024/1/8,09:00,1,2,1,2,10"), MinuteOf(mon, 9, 0)},
      {"a Tuesday night minute stays", QStringLiteral("2024/1/9,03:00,1,2,1,2,10"), MinuteOf(mon + 1, 3, 0)},
      {"date and time in one field", QStringLiteral("2024/1/9 10:15,1,2,1,2,10"), MinuteOf(mon + 1, 10, 15)},
  };
  for (const TCase& c : cases) {
    TImportRowBuilder b(Minute());
    TImportRow r;
    ASSERT_TRUE(b.Build(c.Line, r)) << c.Name;
    // The tolerance is in days and far below one minute, which is about 0.0007.
    EXPECT_NEAR(r.Dt, c.Expected, 1e-7) << c.Name;
  }
}

TEST(PriceImportRows, DayAndNightSessionsMerge) {
  TImportOptions o = Day();
  o.HasSession = true;
  // The lines carry the session text right after the date, so the column order is changed along
  // with the flag; otherwise the text would be read as the open.
  ApplySessionColumn(o.Columns, true);
  TImportRowBuilder b(o);
  TImportRow r;
  EXPECT_FALSE(b.Build(QStringLiteral("2024/1/5,日中,100,120,90,110,1000"), r)) << "the day line is held";
  // The two lines become one bar: the high is the greater of 120 and 130, the low the lesser of 90
  // and 105, and the volume 1000 + 500. The open comes from the night line and the close from the
  // day line.
  ASSERT_TRUE(b.Build(QStringLiteral("2024/1/5,夜間,111,130,105,125,500"), r));
  EXPECT_EQ(r.Dt, DayOf(2024, 1, 5));
  EXPECT_EQ(r.St, Currency(111)) << "the night open";
  EXPECT_EQ(r.Hi, Currency(130));
  EXPECT_EQ(r.Lo, Currency(90));
  EXPECT_EQ(r.Ed, Currency(110)) << "the day close";
  EXPECT_EQ(r.Dk, Currency(1500));
  ASSERT_TRUE(b.Build(QStringLiteral("2024/1/9,夜間,1,3,1,2,7"), r)) << "a night line alone is written";
  EXPECT_EQ(r.Ed, Currency(2));
  EXPECT_FALSE(b.Build(QStringLiteral("2024/1/10,日中,1,3,1,2,7"), r));
  EXPECT_FALSE(b.Build(QStringLiteral("2024/1/10,他,1,3,1,2,7"), r)) << "another text drops both";
  // A merge with the held day line would give a volume of 7 + 1 = 8 instead of 1.
  ASSERT_TRUE(b.Build(QStringLiteral("2024/1/10,夜間,5,6,4,5,1"), r));
  EXPECT_EQ(r.Dk, Currency(1)) << "the dropped day line is not merged";
}

TEST(PriceImportRows, PriceFactorOnPricesOnly) {
  for (int style : {1, 2}) {
    TImportOptions o = style == 1 ? Minute() : Day();
    o.Conv4 = true;
    // Each of the four prices is multiplied, 105 to 1050, in minute and in day lines alike.
    o.Conv4Factor = 10;
    TImportRowBuilder b(o);
    TImportRow r;
    ASSERT_TRUE(b.Build(style == 1 ? QStringLiteral("2024/1/9,10:00,105,105,105,105,1000")
                                   : QStringLiteral("2024/1/9,105,105,105,105,1000"),
                        r));
    EXPECT_EQ(r.St, Currency(1050)) << style;
    EXPECT_EQ(r.Hi, Currency(1050)) << style;
    EXPECT_EQ(r.Lo, Currency(1050)) << style;
    EXPECT_EQ(r.Ed, Currency(1050)) << style;
    EXPECT_EQ(r.Dk, Currency(1000)) << "the volume stays, style " << style;
  }
}

TEST(PriceImportRows, AbnormalBars) {
  TImportRow r;
  r.Dt = DayOf(2008, 4, 18);
  r.St = 100, r.Hi = 110, r.Lo = 95, r.Ed = 105;
  EXPECT_TRUE(AbnormalBarText(QStringLiteral("a.csv"), QStringLiteral("7203"), r).isEmpty());
  // A high of 104 lies below the close of 105, which makes the bar abnormal although it is still
  // above the open and the low.
  r.Hi = 104;
  EXPECT_TRUE(AbnormalBarText(QStringLiteral("a.csv"), QStringLiteral("7203"), r).contains(QStringLiteral("「高値」")));
  // The high is put right again first, so the low of 101 above the open of 100 is the one fault
  // left.
  r.Hi = 110, r.Lo = 101;
  EXPECT_TRUE(AbnormalBarText(QStringLiteral("a.csv"), QStringLiteral("7203"), r).contains(QStringLiteral("「安値」")));
}

TEST(PriceImportRows, ClipboardNames) {
  const TDateTime now = EncodeDate(2024, 1, 5) + (13 * 60 + 4) / 1440.0;
  struct TCase {
    const char* Name;
    QString First;
    QString Expected;
  };
  // The name is made from the first ten characters, and then what may not stay is removed:
  // "a:b*c?d e_f" is cut to "a:b*c?d e_" and becomes "abcde_", and "../../etc/x" becomes "etc". If
  // nothing is left, the date and time passed in make the name, here 13:04 as 130400.
  const TCase cases[] = {
      {"slashes go", QStringLiteral("2024/01/05,100"), QStringLiteral("/w/N225_20240105.csv")},
      {"path parts never leave the folder", QStringLiteral("../../etc/x"), QStringLiteral("/w/N225_etc.csv")},
      {"only kept characters", QStringLiteral("a:b*c?d e_f"), QStringLiteral("/w/N225_abcde_.csv")},
      {"nothing left gives a time stamp", QStringLiteral("日付：／"), QStringLiteral("/w/N225_20240105_130400.csv")},
  };
  for (const TCase& c : cases) EXPECT_EQ(ClipboardImportName(QStringLiteral("/w"), c.First, now), c.Expected) << c.Name;
  // TABs become commas, blanks around each field go, and the line break at the end adds no empty
  // line.
  EXPECT_EQ(ClipboardImportLines(QStringLiteral("  a\tb\r\nc\td \n")), (QStringList{"a,b", "c,d"}));
  EXPECT_EQ(ClipboardImportLines(QStringLiteral("a,b")), QStringList{"a,b"}) << "without TABs unchanged";
}

class PriceImportTest : public PriceFilesTest {
 protected:
  const QString Code = QStringLiteral("7203");
  // The file name is just a label here: the lines are passed in directly and no in.csv is ever
  // written.
  TImportFileResult Run(const QStringList& lines, const TImportOptions& o, const TImportHooks& h = {}) {
    return ImportPriceLines(*Dm, Code, QStringLiteral("in.csv"), lines, o, h);
  }
  // Lists backups and temporary files in the data folder. An empty list after an import means it
  // tidied up, whether it succeeded or not.
  QStringList Backups() const {
    return QDir(GetDatDir()).entryList({QStringLiteral("*Bak"), QStringLiteral("*.tmp")}, QDir::Files);
  }
};

// An import killed while it stores (the process ends there, as a kill
// would end it) leaves the stock's backups; the next start puts them back
// over what the import had written, and none is left.
TEST_F(PriceImportTest, AnImportKilledMidwayIsUndoneAtTheNextStart) {
  // A first complete import creates the daily, weekly and monthly files, so the killed one has
  // something to back up.
  ASSERT_TRUE(Run({QStringLiteral("2008/4/17,100,110,95,105,1000")}, Day()).Done);
  const QByteArray day = ReadFileBytes(Path(Code, QStringLiteral("d")));
  const QByteArray week = ReadFileBytes(Path(Code, QStringLiteral("w")));
  // The import runs in a child process, so that ending it midway leaves the test itself running on
  // the same folder.
  const pid_t pid = ::fork();
  if (pid == 0) {
    TImportHooks h;
    h.Step = [](const QString& step) {
      // _exit runs no destructors, so the child neither restores the backups nor removes the
      // program folder that the parent goes on using.
      if (step == "store") ::_exit(3);
    };
    Run({QStringLiteral("2008/4/18,200,210,195,205,9")}, Day(), h);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Code 3 shows that the child ended at the store step; 0 would mean that the import ran through.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
  ASSERT_FALSE(Backups().isEmpty());
  // What the import had stored of the daily file before it was killed.
  ASSERT_TRUE(WriteFileBytes(Path(Code, QStringLiteral("d")), "half"));
  const QStringList back = PutBackLeftOverKBBackups(GetDatDir());
  // The three files are the daily, weekly and monthly ones.
  EXPECT_EQ(back.size(), 3) << back.join(", ").toStdString();
  EXPECT_EQ(ReadFileBytes(Path(Code, QStringLiteral("d"))), day);
  EXPECT_EQ(ReadFileBytes(Path(Code, QStringLiteral("w"))), week);
  EXPECT_TRUE(Backups().isEmpty()) << Backups().join(", ").toStdString();
  // A second call finds nothing to put back, so the backups were used up by the first.
  EXPECT_TRUE(PutBackLeftOverKBBackups(GetDatDir()).isEmpty());
}

TEST_F(PriceImportTest, TitleLineAndBarWritten) {
  TImportOptions o = Day();
  o.TitleLines = 1;
  const auto r = Run({QStringLiteral("日付,始値,高値,安値,終値,出来高"), QStringLiteral("2008/4/18,100,110,95,105,1000")}, o);
  ASSERT_TRUE(r.Done) << r.Error.toStdString();
  EXPECT_EQ(r.Rows, 1);
  const auto rows = Read(Code, QStringLiteral("d"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Dt, DayOf(2008, 4, 18));
  EXPECT_EQ(rows[0].Ed, 105);
  EXPECT_EQ(rows[0].Dk, 1000);
  TClientDataSet ds;
  ds.LoadFromFile(Path(Code, QStringLiteral("d")));
  // The CSV has no column for Ch; the import fills it with the close.
  EXPECT_EQ(PriceField(ds, TPriceField::Ch)->AsCurrency(), Currency(105));
  EXPECT_FALSE(Read(Code, QStringLiteral("w")).empty()) << "the weekly file follows";
  EXPECT_FALSE(Read(Code, QStringLiteral("m")).empty()) << "the monthly file follows";
  EXPECT_TRUE(Backups().isEmpty());
}

TEST_F(PriceImportTest, SameDateTwiceKeepsTheLater) {
  // The second line replaces the whole row; the two are not merged as session lines are.
  const auto r = Run({QStringLiteral("2008/4/18,100,110,95,105,1000"), QStringLiteral("2008/4/18,200,210,195,205,9")}, Day());
  ASSERT_TRUE(r.Done);
  const auto rows = Read(Code, QStringLiteral("d"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Ed, 205);
}

TEST_F(PriceImportTest, MarginChangesAndRatio) {
  TImportOptions o = Day();
  // With both switched on, the balances are read from the two fields after the volume.
  o.Uz = o.Kz = true;
  ASSERT_TRUE(Run({QStringLiteral("2008/4/17,100,110,95,105,1000,200,300"),
                   QStringLiteral("2008/4/18,100,110,95,105,1000,250,280")},
                  o)
                  .Done);
  TClientDataSet ds;
  ds.LoadFromFile(Path(Code, QStringLiteral("d")));
  const TPriceFileFields p(ds);
  ds.First();
  // The first row has no row before it, so its changes are the full balances, and the ratio is 300
  // / 200 = 1.5. In the second row the changes are 250 - 200 = 50 and 280 - 300 = -20, and the
  // ratio is 280 / 250 = 1.12.
  EXPECT_EQ(p.Uzz->AsCurrency(), Currency(200));
  EXPECT_EQ(p.Kzz->AsCurrency(), Currency(300));
  EXPECT_EQ(p.Sb->AsCurrency(), Currency(1.5));
  ds.Next();
  EXPECT_EQ(p.Uzz->AsCurrency(), Currency(50));
  EXPECT_EQ(p.Kzz->AsCurrency(), Currency(-20));
  EXPECT_EQ(p.Sb->AsCurrency(), Currency(1.12));
}

TEST_F(PriceImportTest, MinutePeriodReplacedInModeTwo) {
  const int day = DayOf(2024, 1, 9);
  Write(Code, QStringLiteral("f"),
        {{MinuteOf(day, 9, 0), 1, 1, 1, 1, 1}, {MinuteOf(day, 9, 1), 2, 2, 2, 2, 2}, {MinuteOf(day, 9, 5), 3, 3, 3, 3, 3}});
  TImportOptions o = Minute();
  // Mode 2 clears old rows just within the span of the imported lines, 09:01 to 09:03. The old
  // 09:01 row goes, while 09:00 and 09:05 stay, which makes four rows with the two new ones.
  o.OldDataMode = 2;
  ASSERT_TRUE(Run({QStringLiteral("2024/1/9,09:01,7,7,7,7,7"), QStringLiteral("2024/1/9,09:03,8,8,8,8,8")}, o).Done);
  auto rows = Read(Code, QStringLiteral("f"));
  // Read gives the rows in file order, which need not be the order of time, so they are sorted
  // before being checked by position.
  std::sort(rows.begin(), rows.end(), [](const TBarRow& a, const TBarRow& b) { return a.Dt < b.Dt; });
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Ed, 1) << "before the period: kept";
  EXPECT_EQ(rows[1].Ed, 7);
  EXPECT_EQ(rows[2].Ed, 8);
  EXPECT_EQ(rows[3].Ed, 3) << "after the period: kept";
}

// Every way an import can stop leaves each price file as it was.
TEST_F(PriceImportTest, StopsLeaveEveryFileByteIdentical) {
  Write(Code, QStringLiteral("d"), {{double(DayOf(2008, 4, 1)), 10, 12, 9, 11, 100}});
  Write(Code, QStringLiteral("w"), {{double(DayOf(2008, 3, 31)), 10, 12, 9, 11, 100}});
  Write(Code, QStringLiteral("m"), {{double(DayOf(2008, 4, 1)), 10, 12, 9, 11, 100}});
  // The bytes are taken before any import, and every case is held against this same state; a case
  // that failed to restore would show in the later ones too.
  const QByteArray d = Bytes(Path(Code, "d")), w = Bytes(Path(Code, "w")), m = Bytes(Path(Code, "m"));
  const QStringList lines = {QStringLiteral("2008/4/17,100,110,95,105,1000"),
                             QStringLiteral("2008/4/18,100,104,95,105,1000")};  // high below the close
  struct TCase {
    const char* Name;
    int Mode;
    TImportHooks Hooks;
  };
  // Counts the calls of the stop hook. Since ++polls > 1 is false on the first call and true on
  // the second, the import gets under way before it is stopped.
  int polls = 0;
  // The first hook answers the question raised by the abnormal bar, and false cancels. In mode 1
  // the old rows are already deleted by then, so the files can come back just from the backups.
  // The write failure is an exception thrown out of the step hook.
  const TCase cases[] = {
      {"Cancel at the abnormal bar", 0, {[](const QString&) { return false; }, {}, {}, {}}},
      {"Cancel after deleting all", 1, {[](const QString&) { return false; }, {}, {}, {}}},
      {"a write failure", 0,
       {[](const QString&) { return true; }, {}, {}, [](const QString&) { RaiseMsg(QStringLiteral("disk full")); }}},
      {"a stop midway", 1, {[](const QString&) { return true; }, [&polls] { return ++polls > 1; }, {}, {}}},
  };
  for (const TCase& c : cases) {
    polls = 0;
    TImportOptions o = Day();
    o.OldDataMode = c.Mode;
    const auto r = Run(lines, o, c.Hooks);
    EXPECT_FALSE(r.Done) << c.Name;
    EXPECT_EQ(Bytes(Path(Code, "d")), d) << c.Name;
    EXPECT_EQ(Bytes(Path(Code, "w")), w) << c.Name;
    EXPECT_EQ(Bytes(Path(Code, "m")), m) << c.Name;
    EXPECT_TRUE(Backups().isEmpty()) << c.Name;
  }
}

TEST_F(PriceImportTest, FailedImportOfANewStockLeavesNoFile) {
  TImportHooks h;
  // The exception must not leave the import: it ends as a result that is not done, with the
  // message as its error text.
  h.Step = [](const QString&) { RaiseMsg(QStringLiteral("disk full")); };
  const auto r = Run({QStringLiteral("2008/4/17,100,110,95,105,1000")}, Day(), h);
  EXPECT_FALSE(r.Done);
  EXPECT_EQ(r.Error, QStringLiteral("disk full"));
  // There were no files to back up, so undoing here means deleting whatever the import had
  // created. The listing takes in every file of the data folder, backups and temporary files
  // included.
  EXPECT_TRUE(QDir(GetDatDir()).entryList(QDir::Files).isEmpty());
}

}  // namespace

// The price CSV export: numbers, dates and lines by the settings, the title
// line, the folder guard, and an export read back by the import.
#include "maintenance/PriceExport.h"

#include <QDir>
#include <QFile>

#include "PriceFilesFixture.h"
#include "maintenance/PriceImport.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"

namespace {

// Checks the price CSV export from a single number up to a whole file. One sample bar is varied by
// options and bar values and compared with the exact line it should give; title lines and the
// folder guard are tested beside it. The round trip then joins export and import: a price file is
// exported, deleted, rebuilt from the CSV and compared with the bars read at the start. Column
// order and line settings travel in the options, so each test sets them before asking for a line.
TExportBar Bar(double st, double hi, double lo, double ed, double dk) {
  TExportBar b;
  b.Dt = DayOf(2008, 4, 19);
  b.St = st, b.Hi = hi, b.Lo = lo, b.Ed = ed, b.Dk = dk;
  return b;
}

TEST(PriceExportLines, LinesBySettings) {
  struct TCase {
    const char* Name;
    std::function<void(TExportOptions&, TExportBar&)> Set;
    QString Line;
  };
  const TCase cases[] = {
      {"defaults", [](TExportOptions&, TExportBar&) {}, QStringLiteral("2008年4月19日,100,110,95,105,1000")},
      {"thousands quoted",
       [](TExportOptions& o, TExportBar& b) {
         // The separators turn 1234567 into 1,234,567, which has to be quoted or a reader would
         // split it into three fields.
         o.NumComma = true;
         b.Dk = 1234567;
       },
       QStringLiteral("2008年4月19日,100,110,95,105,\"1,234,567\"")},
      {"whole numbers round", [](TExportOptions& o, TExportBar& b) { o.Decimal = false, b.Ed = 105.5; },
       QStringLiteral("2008年4月19日,100,110,95,106,1000")},
      {"two decimals", [](TExportOptions&, TExportBar& b) { b.Ed = 105.256; },
       QStringLiteral("2008年4月19日,100,110,95,105.26,1000")},
      {"a zero balance is an empty field",
       [](TExportOptions& o, TExportBar& b) {
         // Uz is on but 0, and Kz holds 5 but is off, so both fields are empty. Empty fields at
         // the end of a line are cut, which leaves 1000 last.
         o.Uz = true;
         b.Kz = 5;
       },
       QStringLiteral("2008年4月19日,100,110,95,105,1000")},
      {"balances when switched on",
       [](TExportOptions& o, TExportBar& b) {
         o.Uz = o.Kz = true;
         b.Uz = 7, b.Kz = 5;
       },
       QStringLiteral("2008年4月19日,100,110,95,105,1000,7,5")},
      {"a memo with a blank is quoted",
       [](TExportOptions& o, TExportBar& b) {
         // The two balances are off, yet their places stay as empty fields so that the memo keeps
         // its own column. That gives the three commas after 1000.
         o.Txt = true;
         b.Txt = QStringLiteral("決算 発表");
       },
       QStringLiteral("2008年4月19日,100,110,95,105,1000,,,\"決算 発表\"")},
      {"MT4 unquoted", [](TExportOptions& o, TExportBar&) { o.Mt4 = true, o.NumComma = true; },
       QStringLiteral("2008.04.19,00:00,100,110,95,105,1000")},
      {"dash date", [](TExportOptions& o, TExportBar&) { o.DateFormat = 1; }, QStringLiteral("2008-4-19,100,110,95,105,1000")},
      {"slash date", [](TExportOptions& o, TExportBar&) { o.DateFormat = 2; }, QStringLiteral("2008/4/19,100,110,95,105,1000")},
      {"eight digits", [](TExportOptions& o, TExportBar&) { o.DateFormat = 4; }, QStringLiteral("20080419,100,110,95,105,1000")},
      {"close dragged first", [](TExportOptions& o, TExportBar&) { o.Columns.Move(4, 0); },
       QStringLiteral("105,2008年4月19日,100,110,95,1000")},
  };
  for (const TCase& c : cases) {
    // Options and bar are made anew for each case, so a case differs from the defaults just by
    // what its Set changes.
    TExportOptions o;
    TExportBar b = Bar(100, 110, 95, 105, 1000);
    c.Set(o, b);
    EXPECT_EQ(ExportBarLine(b, o), c.Line) << c.Name;
  }
  // A fraction below one is written without a leading zero, and zero itself can come out as empty
  // text.
  EXPECT_EQ(ExportNumber(Currency(0.5), true, false), QStringLiteral(".5"));
  EXPECT_EQ(ExportNumber(Currency(0), true, true), QString());
}

TEST(PriceExportLines, MinuteLine) {
  TExportOptions o;
  o.Style = 1;
  TExportBar b = Bar(1, 2, 1, 2, 10);
  // One date-time becomes two fields: 9 * 60 + 5 = 545 minutes of 1440 is written as 09:05 after
  // the date.
  b.Dt = MinuteOf(DayOf(2024, 1, 9), 9, 5);
  EXPECT_EQ(ExportBarLine(b, o), QStringLiteral("2024年1月9日,09:05,1,2,1,2,10"));
}

TEST(PriceExportLines, TitleCaptions) {
  TExportOptions o;
  EXPECT_EQ(ExportTitleLine(o),
            QStringLiteral("\"日付 (Date)\",\"始値 (Open)\",\"高値 (High)\",\"安値 (Low)\",\"終値 (Close)\",\"出来高 (Vol)\""));
  o.Columns.Move(4, 0);
  EXPECT_TRUE(ExportTitleLine(o).startsWith(QStringLiteral("\"終値 (Close)\",\"日付 (Date)\"")));
  o.Columns.Reset();
  // Two title lines and one bar make three lines, and the first of them is empty.
  o.TitleLines = 2;
  const QStringList lines = ExportLines({Bar(1, 1, 1, 1, 1)}, o);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].isEmpty());
}

class PriceExportTest : public PriceFilesTest {
 protected:
  const QString Code = QStringLiteral("7203");
};

TEST_F(PriceExportTest, FolderGuard) {
  EXPECT_FALSE(ExportFolderAllowed(GetDatDir()));
  EXPECT_FALSE(ExportFolderAllowed(ProgramFolder()));
  EXPECT_FALSE(ExportFolderAllowed(Home.Path() + QStringLiteral("missing")));
  QDir().mkpath(Home.Path() + QStringLiteral("Out"));
  EXPECT_TRUE(ExportFolderAllowed(Home.Path() + QStringLiteral("Out/")));
  // The sample folder is created first, so the refusal comes from which folder it is and not from
  // its being missing.
  QDir().mkpath(GetSampleDir());
  EXPECT_FALSE(ExportFolderAllowed(GetSampleDir()));
}

TEST_F(PriceExportTest, ExportReadBackGivesTheSameBars) {
  const int d = DayOf(2008, 4, 14);
  // The values are chosen to strain the text form: a volume long enough for two separators, and
  // prices with one and two decimals.
  Write(Code, QStringLiteral("d"),
        {{double(d), 1000, 1100, 950, 1050, 1234567}, {double(d + 1), 1050.5, 1060, 1000, 1001.25, 20000}});
  const std::vector<TBarRow> before = Read(Code, QStringLiteral("d"));
  QDir().mkpath(Home.Path() + QStringLiteral("Out"));
  const QString file = Home.Path() + QStringLiteral("Out/7203.csv");
  // The second pass exports what the first one imported, and it is still compared with the bars
  // read before either pass.
  for (bool comma : {false, true}) {
    TExportOptions o;
    o.TitleLines = 1;
    o.NumComma = comma;
    ASSERT_EQ(ExportPriceFile(*Dm, Code, file, o), 2);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\r\n"));
    QStringList lines;
    ASSERT_TRUE(ReadPortFile(file, lines));
    // With the price file gone, the bars compared below can come from the CSV alone.
    QFile::remove(Path(Code, "d"));
    TImportOptions io;
    // The title count is found from the exported lines, so the caption line has to be recognised
    // as a title and not as data.
    io.TitleLines = PreviewPortLines(lines, TPortColumns(), 2, 0).TitleLines;
    EXPECT_EQ(io.TitleLines, 1);
    ASSERT_TRUE(ImportPriceLines(*Dm, Code, file, lines, io, {}).Done);
    const std::vector<TBarRow> after = Read(Code, QStringLiteral("d"));
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].Dt, before[i].Dt);
      EXPECT_EQ(after[i].St, before[i].St);
      EXPECT_EQ(after[i].Ed, before[i].Ed);
      EXPECT_EQ(after[i].Dk, before[i].Dk);
    }
  }
}

TEST_F(PriceExportTest, MissingPriceFileWritesNothing) {
  const QString file = Home.Path() + QStringLiteral("x.csv");
  // Without a price file the count is 0, and no empty CSV is left behind.
  EXPECT_EQ(ExportPriceFile(*Dm, Code, file, TExportOptions()), 0);
  EXPECT_FALSE(QFile::exists(file));
}

}  // namespace

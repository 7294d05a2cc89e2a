// The stock-code master exported to and imported from CSV.
#include "maintenance/CdCsv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "MasterFixture.h"
#include "datastore/files/CodeFiles.h"
#include "maintenance/CdMasterEdit.h"
#include "platform/TextCodec.h"

namespace {

// Runs CSV text through both directions of the stock-code master: bytes are split into lines by
// CdCsvLines, single lines are normalised by ReadCdCsvLine, and ImportCdCsv writes whole files
// into the master table, from which CdCsvFile exports. Import feeds the fixture's open master, so
// an import changes what Value, Rows and Dump report afterwards; tests that compare take their row
// count or dump beforehand. Lines come from File, which puts the header first, so the first data
// line is at index 1.
class CdCsvTest : public MasterTest {
 protected:
  // Imports the lines of a file into the master.
  TCdImportResult Import(const QStringList& lines) { return ImportCdCsv(*Lib->cdsCd, lines); }
  static QStringList File(std::initializer_list<const char*> lines) {
    QStringList out{CdCsvHeader().join(u',')};
    for (const char* l : lines) out << QString::fromUtf8(l);
    return out;
  }
  // Every field of every row, for a comparison of two masters.
  QStringList Dump() const {
    TClientDataSet look;
    // The clone has its own position and index on the same rows, so dumping neither moves the
    // master's current record nor changes its order. Sorting by Cd makes two dumps comparable
    // whatever order the rows were stored in.
    look.CloneCursor(*Lib->cdsCd, true);
    look.SetIndexFieldNames(QStringLiteral("Cd"));
    QStringList out;
    for (look.First(); !look.Eof(); look.Next()) {
      QStringList row;
      for (int i = 0; i < look.FieldCount(); ++i) row << look.Fields(i)->AsString();
      out << row.join(u'|');
    }
    return out;
  }
};

TEST_F(CdCsvTest, ExportThenImportKeepsEveryField) {
  // The code holds a blank and the name holds quotes and a comma, the three things that would
  // break a field apart if the export wrote them bare.
  AddRow({"B0", "NY", "", "", "BRK B", "Berkshire \"B\", Inc", "000000000"});
  AddRow({"A0", "P1", "0050", "A1", "1333", "マルハ　ニチロ", "10-000001"});
  const QStringList before = Dump();
  int rows = 0;
  TClientDataSet all;
  all.CloneCursor(*Lib->cdsCd, true);
  all.SetIndexFieldNames(QStringLiteral("Cd"));
  const QByteArray file = CdCsvFile(all, rows);
  // The control row 0000 is exported like the others, which is why the import below refuses
  // exactly one line and takes Rows() - 1.
  EXPECT_EQ(rows, Rows());
  const QStringList lines = CdCsvLines(file);
  EXPECT_EQ(lines.front(), QStringLiteral("区分,市場,東証業種,日経業種,コード,銘柄名,日経225,JPX400,大中小,ハンセン,NYDow30,"
                                          "NASDAQ100,S&P500,ごみ箱"));
  EXPECT_TRUE(lines.contains(QStringLiteral("B0,NY,,,\"BRK B\",\"Berkshire \"\"B\"\", Inc\",0,0,0,0,0,0,0,0")))
      << "blanks, quotes and commas are quoted";
  EXPECT_TRUE(file.endsWith("\r\n"));

  const TCdImportResult r = Import(lines);
  EXPECT_EQ(r.Failed, 1) << "the control row is refused";
  EXPECT_EQ(r.Imported, Rows() - 1);
  EXPECT_EQ(Value(QStringLiteral("1333"), TCdField::Nam), QStringLiteral("マルハニチロ")) << "full-width blank dropped";
  EXPECT_EQ(Value(QStringLiteral("1333"), TCdField::Tpx), QStringLiteral("0")) << "an empty flag reads 0";
  // The import is expected to alter two fields of 1333: the name loses its full-width blank and
  // the empty Tpx becomes 0. Both are set back by hand, so that the dump comparison proves every
  // other field of every row came through unchanged.
  Lib->cdsCd->Locate(QStringLiteral("Cd"), QStringLiteral("1333"));
  Lib->cdsCd->Edit();
  Set(TCdField::Nam, "マルハ　ニチロ");
  Set(TCdField::Tpx, "");
  Lib->cdsCd->Post();
  EXPECT_EQ(Dump(), before) << "nothing else changed";
}

TEST_F(CdCsvTest, LinesAreNormalisedAsRead) {
  const struct {
    const char* Name;
    const char* Line;
    const char* Field;
    const char* Value;
  } cases[] = {
      {"industry number gets four digits", "A0,p1,50,,9001,名,0,0,0,0,0,0,0,0", "Gs", "0050"},
      {"ETF is an industry code", "A2,,ETF,,9002,名,0,0,0,0,0,0,0,0", "Gs", "ETF"},
      {"REIT is an industry code", "A2,,REIT,,9003,名,0,0,0,0,0,0,0,0", "Gs", "REIT"},
      {"unknown industry is dropped", "A0,P1,ABC,,9004,名,0,0,0,0,0,0,0,0", "Gs", ""},
      {"industry 0 is none", "A0,P1,0,,9005,名,0,0,0,0,0,0,0,0", "Gs", ""},
      {"market upper-cased", "a0,p1,,a1,9006,名,0,0,0,0,0,0,0,0", "Sj", "P1"},
      {"code upper-cased", "B0,NY,,,msft,名,0,0,0,0,0,0,0,0", "Cd", "MSFT"},
      {"a 2 is no Nikkei flag", "A0,P1,,,9007,名,2,0,0,0,0,0,0,0", "N225", "0"},
      {"a 2 is a size class", "A0,P1,,,9008,名,0,0,2,0,0,0,0,0", "Tpx", "2"},
      {"Hang Seng comes before the US flags", "C0,HK,,,0011.HK,名,0,0,0,1,0,0,0,0", "HSI", "1"},
      {"missing fields are empty flags", "A0,P1,,,9009,名", "Dust", "0"},
      {"full-width blanks leave the name", "A0,P1,,,9010,\"銘　柄\",0,0,0,0,0,0,0,0", "Nam", "銘柄"},
      {"a quoted name keeps its blank", "B0,NY,,,9011,\"A B\",0,0,0,0,0,0,0,1", "Dust", "1"},
  };
  for (const auto& c : cases) {
    TCdCsvRow row;
    const QString fault = ReadCdCsvLine(QString::fromUtf8(c.Line), row);
    // Same order as the CSV columns, so a name's index is also its place in row.Values: Gs is 2,
    // so "50" in the third column must come out there as "0050". A case's Field has to be one of
    // these names, because indexOf gives -1 for any other and the cast would turn that into a huge
    // index.
    const QStringList names = {"Kn", "Sj", "Gs", "Ns", "Cd", "Nam", "N225", "JPX4", "Tpx", "HSI", "DJIA", "NQ100", "SP500", "Dust"};
    const QString field = QString::fromLatin1(c.Field);
    EXPECT_TRUE(fault.isEmpty()) << c.Name << ": " << fault.toStdString();
    EXPECT_EQ(row.Values[static_cast<size_t>(names.indexOf(field))], QString::fromUtf8(c.Value)) << c.Name;
  }
}

TEST_F(CdCsvTest, ABareBlankSplitsAFieldAndShiftsTheRest) {
  TCdCsvRow row;
  // Unquoted, "A B" becomes two fields, so the line has fifteen instead of fourteen and is still
  // accepted. B lands in the Nikkei flag and reads 0, the 1 meant for that flag moves on to JPX4,
  // and the closing 1 falls behind the last column. This is why the export quotes names with
  // blanks.
  EXPECT_TRUE(ReadCdCsvLine(QStringLiteral("B0,NY,,,9012,A B,1,0,0,0,0,0,0,1"), row).isEmpty());
  EXPECT_EQ(row.Values[5], QStringLiteral("A"));
  EXPECT_EQ(row.Values[6], QStringLiteral("0")) << "\"B\" is no flag value";
  EXPECT_EQ(row.Values[7], QStringLiteral("1"));
}

TEST_F(CdCsvTest, RefusedLinesAreListedUnchangedWithTheirReason) {
  // Seven bad lines come first and the one good line last. The comparison by index below depends
  // on that order: refused entry i is data line i + 1, after the header.
  const QStringList lines = File({"A0,P1,,,prn,名,0,0,0,0,0,0,0,0", "A0,P1,,,0000,名,0,0,0,0,0,0,0,0",
                                  "ZZ,,,,9001,名,0,0,0,0,0,0,0,0", "A0,P1,,,,名,0,0,0,0,0,0,0,0",
                                  "A0,P1,,,../x,名,0,0,0,0,0,0,0,0", "A0,P1,,,A/B,名,0,0,0,0,0,0,0,0",
                                  "A0,P1,,,CON,名,0,0,0,0,0,0,0,0", "A0,P1,,,9002,良い行,0,0,0,0,0,0,0,0"});
  const int rows = Rows();
  const TCdImportResult r = Import(lines);
  EXPECT_EQ(r.Imported, 1);
  EXPECT_EQ(r.Failed, 7);
  ASSERT_EQ(r.Refused.size(), 7u);
  for (size_t i = 0; i < r.Refused.size(); ++i) {
    EXPECT_EQ(r.Refused[i].Line, lines[static_cast<qsizetype>(i) + 1]);
    EXPECT_FALSE(r.Refused[i].Reason.isEmpty()) << r.Refused[i].Line.toStdString();
  }
  // Entry 2 is the line with the unknown class ZZ, and its reason has to quote the value.
  EXPECT_TRUE(r.Refused[2].Reason.contains(QStringLiteral("ZZ")));
  EXPECT_EQ(Rows(), rows + 1);
  EXPECT_EQ(Value(QStringLiteral("9002"), TCdField::Nam), QStringLiteral("良い行"));
}

TEST_F(CdCsvTest, NoRefusedCodeLeavesAFileOutsideTheDataFolder) {
  const QString dat = Home.Path() + QStringLiteral("Dat/");
  // The folder sub exists so that a file for sub/B could really be written there if the code were
  // accepted; without it the check at the end would pass for the wrong reason.
  QDir().mkpath(dat + QStringLiteral("sub"));
  Import(File({"A0,P1,,,../x,名,0,0,0,0,0,0,0,0", "A0,P1,,,sub/B,名,0,0,0,0,0,0,0,0", "A0,P1,,,CON,名,0,0,0,0,0,0,0,0"}));
  // Every code the master now holds can name a file in the data folder.
  TClientDataSet look;
  look.CloneCursor(*Lib->cdsCd, true);
  for (look.First(); !look.Eof(); look.Next()) {
    const QString code = look.FieldByName(QStringLiteral("Cd"))->AsString();
    // The control row is no stock and is refused as an import code, so it is left out of the file
    // name check.
    if (code == u"0000") continue;
    ASSERT_TRUE(IsSafeFileCode(code)) << code.toStdString();
    const QString path = CodeFilePath(dat, code, QStringLiteral("db"));
    // dat ends in a slash, so its absolutePath is the data folder itself and not the parent. A
    // code with a path in it would give a different folder here.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(dat).absolutePath()) << code.toStdString();
  }
  // A later save writes the master alone.
  Lib->cdsCd->SaveToFile(dat + QStringLiteral("Cd.db"));
  // From the data folder, ../x would end up here.
  EXPECT_FALSE(QFileInfo::exists(Home.Path() + QStringLiteral("x.db")));
  EXPECT_EQ(QDir(dat + QStringLiteral("sub")).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 0);
}

TEST_F(CdCsvTest, LaterLineWinsAndOtherFieldsOfARowStay) {
  Lib->cdsCd->Locate(QStringLiteral("Cd"), QStringLiteral("7203"));
  Lib->cdsCd->Edit();
  // Grp and Rate have no CSV column, so an import that overwrites the row must leave them as they
  // are.
  Set(TCdField::Grp, "ab");
  Set(TCdField::Rate, "1");
  Lib->cdsCd->Post();
  const TCdImportResult r = Import(File({"A0,P1,3700,,9001,最初,0,0,0,0,0,0,0,0", "A0,P1,3700,,9001,後,0,0,0,0,0,0,0,0",
                                         "A0,P1,3700,,7203,トヨタ,0,0,0,0,0,0,0,0"}));
  // Counts lines, not rows: the two lines for 9001 both count, though they end in one row.
  EXPECT_EQ(r.Imported, 3);
  EXPECT_EQ(Value(QStringLiteral("9001"), TCdField::Nam), QStringLiteral("後"));
  EXPECT_EQ(Value(QStringLiteral("9001"), TCdField::Rate), QString()) << "a new row has no rate";
  EXPECT_EQ(Value(QStringLiteral("7203"), TCdField::Nam), QStringLiteral("トヨタ"));
  EXPECT_EQ(Value(QStringLiteral("7203"), TCdField::Grp), QStringLiteral("ab"));
  EXPECT_EQ(Value(QStringLiteral("7203"), TCdField::Rate), QStringLiteral("1"));
}

TEST_F(CdCsvTest, ACodeInAnotherCaseOverwritesTheRow) {
  AddRow({"B0", "NY", "", "", "abc", "旧", "000000000"});
  Import(File({"B0,NY,,,ABC,新,0,0,0,0,0,0,0,0"}));
  EXPECT_EQ(Value(QStringLiteral("ABC"), TCdField::Nam), QStringLiteral("新"));
  // The existing row takes over the code as the file spells it, so the old spelling finds nothing
  // and no second row appears.
  EXPECT_EQ(Value(QStringLiteral("abc"), TCdField::Nam), QStringLiteral("<none>"));
}

TEST(CdCsvLines, EmptyFileHeaderOnlyAndLineEnds) {
  EXPECT_TRUE(CdCsvLines({}).isEmpty());
  // The final line end adds no empty line, and a last line without one is still read.
  EXPECT_EQ(CdCsvLines("a\r\nb\r\n"), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(CdCsvLines("a\nb"), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(CdCsvLines(ToSjis(QStringLiteral("区分\r\n"))), QStringList{QStringLiteral("区分")});
}

// A stock-code CSV saved by another program: UTF-8 with or without its mark
// is read as UTF-8 (never as Shift_JIS, which saved the names as mojibake);
// UTF-16 and bytes that are neither are refused, naming the file.
TEST(CdCsvLines, TheFilesCodeIsDetected) {
  const QString names = QStringLiteral("区分,市場\r\nT1,東証,,,7203,トヨタ自動車\r\n");
  const QStringList expected = {QStringLiteral("区分,市場"), QStringLiteral("T1,東証,,,7203,トヨタ自動車")};
  const struct {
    const char* Name;
    QByteArray Bytes;
  } readable[] = {
      {"Shift_JIS", ToSjis(names)},
      {"UTF-8", names.toUtf8()},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + names.toUtf8()},
  };
  for (const auto& c : readable) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(CdCsvLines(c.Bytes, "cd.csv"), expected);
  }
  // size() counts 16-bit units, hence twice as many bytes. They are in the machine's own byte
  // order, which matches the little-endian mark put before them below only on a little-endian
  // machine.
  const QByteArray utf16(reinterpret_cast<const char*>(names.utf16()), names.size() * 2);
  // The text without a mark is "T1,7203" with a zero byte after each character. Its length of 14
  // is given because the zeros would otherwise end the string at the first character, and a zero
  // before a digit is written as \000 so that the digit is not read as part of the escape.
  const struct {
    const char* Name;
    QByteArray Bytes;
    const char* Says;
  } refused[] = {
      {"UTF-16 with its mark", "\xFF\xFE" + utf16, "「cd.csv」は UTF-16 で保存されているため読み込めません"},
      {"UTF-16 without a mark", QByteArray("T\0001\0,\0007\0002\0000\0003\0", 14),
       "「cd.csv」は UTF-16 で保存されているため読み込めません"},
      {"binary", QByteArray("\x01\x02PK\x03\x04"), "「cd.csv」は Shift_JIS でも UTF-8 でもないため読み込めません"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.Name);
    try {
      CdCsvLines(c.Bytes, "cd.csv");
      // Reached only if no exception came, which would mean the bytes were taken as text.
      ADD_FAILURE() << "read";
    } catch (const std::exception& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.Says))) << e.what();
    }
  }
}

TEST_F(CdCsvTest, HeaderOnlyImportsNothing) {
  const int rows = Rows();
  const TCdImportResult r = Import(File({}));
  EXPECT_EQ(r.Imported, 0);
  // The header is skipped, not counted as a refused line.
  EXPECT_EQ(r.Failed, 0);
  EXPECT_EQ(Rows(), rows);
}

}  // namespace

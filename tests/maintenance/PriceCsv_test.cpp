// The price CSV's column model and reading rules: the splitter, the header
// order, the cleaning of a file, the title-line search and the date forms.
#include "maintenance/PriceCsv.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/TestSupport.h"
#include "components/numbers/Dates.h"
#include "download/WebText.h"
#include "platform/TextCodec.h"

namespace {

// Checks how a price CSV is understood before anything is imported. Text is cleaned into lines, a
// line is split into fields, and the column model says which field holds which item. The preview
// puts these together: it finds the first data line, counts the title lines above it and guesses
// the date form from the field in the date's column. Most rules are given as tables of input and
// result, and the last test reads real files to check how their encoding is told.
TEST(PriceCsv, SplitterTable) {
  struct TCase {
    const char* Name;
    QString Line;
    QStringList Fields;
  };
  const TCase cases[] = {
      {"plain fields", QStringLiteral("2008/4/18,100,110"), {"2008/4/18", "100", "110"}},
      {"a quoted comma stays in its field", QStringLiteral("\"1,234\",5"), {"1,234", "5"}},
      {"a doubled quote is one quote", QStringLiteral("\"a\"\"b\",c"), {"a\"b", "c"}},
      {"a bare blank splits date and time", QStringLiteral("2008/4/18 09:00,100"), {"2008/4/18", "09:00", "100"}},
      {"an empty field between commas", QStringLiteral("a,,b"), {"a", "", "b"}},
      {"a trailing comma adds an empty field", QStringLiteral("a,b,"), {"a", "b", ""}},
      {"leading blanks are skipped", QStringLiteral("  a,b"), {"a", "b"}},
      {"double-byte text never splits", QStringLiteral("日中,売　残"), {"日中", "売　残"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(PortFields(c.Line), c.Fields) << c.Name;
  EXPECT_EQ(StrToFloatDef_(PortFields(QStringLiteral("\"1,234\"")).at(0)), 1234) << "quoted thousands read whole";
  EXPECT_EQ(PortFields(QStringLiteral("1,234")).size(), 2) << "unquoted, the same text is two fields";
}

TEST(PriceCsv, CaptionsOfTheBarKinds) {
  EXPECT_EQ(PortCaption(2, piDate), QStringLiteral("日付 (Date)"));
  EXPECT_EQ(PortCaption(2, piTxt), QStringLiteral("日足　誌"));
  EXPECT_EQ(PortCaption(3, piTxt), QStringLiteral("週足　誌"));
  EXPECT_EQ(PortCaption(2, piSession), QStringLiteral("日　夜"));
  EXPECT_EQ(PortCaption(1, pmTime), QStringLiteral("時刻 (Time)"));
  // Item 7 has no caption in the minute kind, so dashes stand in for it.
  EXPECT_EQ(PortCaption(1, 7), QStringLiteral("-----"));
  EXPECT_TRUE(PortRightAligned(2, piKz));
  EXPECT_FALSE(PortRightAligned(2, piTxt));
  EXPECT_FALSE(PortRightAligned(1, pmTime));
}

// Move takes positions, from and to, not items, and the columns between shift by one. ItemAt gives
// the item at a position; ColumnIndex goes the other way and gives -1 for an item that has no
// column.
TEST(PriceCsv, HeaderReordering) {
  TPortColumns c;
  EXPECT_EQ(c.ColumnIndex(piClose), 4);
  c.Move(1, 0);  // the open dragged before the date
  EXPECT_EQ(c.ItemAt(0), piOpen);
  EXPECT_EQ(c.ColumnIndex(piDate), 1);
  // The first move left the close at position 4, so moving 4 to 0 gives close, open, date.
  c.Move(4, 0);  // then the close to the front
  EXPECT_EQ(c.ItemAt(0), piClose);
  EXPECT_EQ(c.ItemAt(1), piOpen);
  EXPECT_EQ(c.ItemAt(2), piDate);
  EXPECT_EQ(c.ColumnIndex(99), -1);
  c.Reset();
  EXPECT_EQ(c.ItemAt(4), piClose);
}

TEST(PriceCsv, SessionColumnMovesAndComesBack) {
  TPortColumns c;
  // Switching the session on puts its column right after the date and pushes the open from 1 to 2.
  // Switching it off sends the column back to position 9, and the open returns to 1.
  ApplySessionColumn(c, true);
  EXPECT_EQ(c.ItemAt(1), piSession);
  EXPECT_EQ(c.ColumnIndex(piOpen), 2);
  ApplySessionColumn(c, false);
  EXPECT_EQ(c.ItemAt(9), piSession);
  EXPECT_EQ(c.ItemAt(1), piOpen);
  EXPECT_TRUE(HasSessionText(QStringLiteral("x\n2024/1/5,夜間,1")));
  EXPECT_FALSE(HasSessionText(QStringLiteral("2024/1/5,1")));
}

TEST(PriceCsv, BlankAndCommaLinesVanish) {
  // A line of nothing but blanks and commas carries no field and is dropped, mixed ones such as "
  // , ," included. The caption line stays, because telling titles from data is left to the
  // preview.
  const QStringList l = CleanPortLines(QStringLiteral("\r\n  \r\n日付,始値\r\n,,,\r\n , ,\r\n2008/4/18,1,1,1,1\r\n\r\n"));
  EXPECT_EQ(l, (QStringList{QStringLiteral("日付,始値"), QStringLiteral("2008/4/18,1,1,1,1")}));
}

TEST(PriceCsv, TitleLineDetection) {
  struct TCase {
    const char* Name;
    QStringList Lines;
    int Title;
  };
  // The count is the number of lines above the first one that has a date and a close other than
  // zero; a volume is not needed. When no line qualifies the count stays 0, so captions alone are
  // not taken for titles.
  const TCase cases[] = {
      {"no title", {"2008/4/18,100,110,95,105,1000"}, 0},
      {"one title line", {"日付,始値,高値,安値,終値", "2008/4/18,100,110,95,105,1000"}, 1},
      {"two title lines", {"x", "日付,始値", "2008/4/18,100,110,95,105"}, 2},
      {"only titles keep 0", {"日付,始値", "a,b,c,d,e"}, 0},
      {"a zero close is no data", {"2008/4/18,100,110,95,0", "2008/4/19,100,110,95,0"}, 0},
  };
  for (const TCase& c : cases) {
    const TPortPreview p = PreviewPortLines(c.Lines, TPortColumns(), 2, 0);
    EXPECT_EQ(p.TitleLines, c.Title) << c.Name;
  }
}

TEST(PriceCsv, PreviewFollowsTheDraggedColumns) {
  TPortColumns c;
  c.Move(1, 0);  // open first, the date second
  // The date is now field 1, "2008.4.18", whose dots give form 3. The line "t" holds no date and
  // counts as the one title line.
  const TPortPreview p = PreviewPortLines({QStringLiteral("t"), QStringLiteral("100,2008.4.18,110,95,105")}, c, 2, 0);
  EXPECT_EQ(p.TitleLines, 1);
  EXPECT_EQ(p.DateFormat, 3) << "guessed from the field at the date's position";
}

TEST(PriceCsv, GuessDateFormatTable) {
  struct TCase {
    const char* Name;
    QString Text;
    int Expected;
  };
  const TCase cases[] = {
      {"kanji", QStringLiteral("2008年4月19日"), 0}, {"dash", QStringLiteral("2008-4-19"), 1},
      {"slash", QStringLiteral("2008/4/19"), 2},     {"dot", QStringLiteral("2008.4.19"), 3},
      {"eight digits", QStringLiteral("20220401"), 4}, {"nothing fits keeps", QStringLiteral("abc"), 2},
  };
  // The second argument is the form in use, handed back when the text fits none, as with "abc".
  for (const TCase& c : cases) EXPECT_EQ(GuessDateFormat(c.Text, 2), c.Expected) << c.Name;
}

TEST(PriceCsv, ParseDateTable) {
  const int day = static_cast<int>(EncodeDate(2008, 4, 19));
  struct TCase {
    const char* Name;
    QString Text;
    int Format;
    int Expected;
  };
  // Each readable text comes with a form number that is not its own, such as kanji with 2 or a
  // slash date with 0, so the parser has to go by the text and not rely on the number.
  const TCase cases[] = {
      {"kanji", QStringLiteral("2008年4月19日"), 2, day},
      {"dash", QStringLiteral("2008-4-19"), 0, day},
      {"slash", QStringLiteral("2008/04/19"), 0, day},
      {"dot", QStringLiteral("2008.4.19"), 0, day},
      {"eight digits", QStringLiteral("20080419"), 0, day},
      {"blanks around", QStringLiteral(" 2008/4/19 "), 0, day},
      {"no date", QStringLiteral("始値"), 2, 0},
  };
  for (const TCase& c : cases) {
    const int got = PortParseDate(c.Text, c.Format);
    // Expected 0 stands for no date, and a result of zero or below counts as that.
    if (c.Expected > 0)
      EXPECT_EQ(got, c.Expected) << c.Name;
    else
      EXPECT_LE(got, 0) << c.Name;
  }
}

// A price file in UTF-8 is read as such; one in UTF-16 is refused with the
// reason (it once read as lines of nothing and reported rows imported).
TEST(PriceCsv, ReadPortFileDetectsTheCode) {
  QTemporaryDir dir;
  const QString text = QStringLiteral("日付,始値\r\n2024/03/01,100\r\n");
  const QString utf8 = dir.filePath("utf8.csv"), utf16 = dir.filePath("utf16.csv");
  // The file starts with the UTF-8 byte order mark; the first line read back must not carry it.
  ASSERT_TRUE(WriteFileBytes(utf8, "\xEF\xBB\xBF" + text.toUtf8()));
  // QString counts 16-bit units, so the byte length is twice its size. The leading FF FE marks
  // little-endian UTF-16.
  ASSERT_TRUE(
      WriteFileBytes(utf16, "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)));
  QStringList lines;
  QString error;
  ASSERT_TRUE(ReadPortFile(utf8, lines, &error)) << error.toStdString();
  EXPECT_EQ(lines.value(0), QStringLiteral("日付,始値"));
  EXPECT_FALSE(ReadPortFile(utf16, lines, &error));
  // The list still held the lines of the first file, so a refused read has to empty it or a caller
  // could import the old lines.
  EXPECT_TRUE(lines.isEmpty());
  EXPECT_TRUE(error.contains("UTF-16")) << error.toStdString();
  EXPECT_TRUE(error.contains(utf16));
}

}  // namespace

/*
 * Pins down how lines split at commas, tabs and line ends are counted, read by zero-based index
 * and sorted by a numeric field.
 */
#include "components/text/CsvFields.h"

#include <gtest/gtest.h>

#include "components/numbers/Dates.h"

TEST(CsvFields, CountingAndFields) {
  // A separator at the very end opens no further field, so "a," counts 1, but an empty field in
  // the middle counts.
  struct {
    const char* Line;
    int Count;
  } counts[] = {{"", 0}, {"a", 1}, {"a,", 1}, {",", 1}, {"a,,b", 3}, {"a\tb,c", 3}, {"a,b\r\nc", 2}};
  for (const auto& c : counts) EXPECT_EQ(GetCsvCount(c.Line), c.Count) << c.Line;
  // A line this long reports 100001 fields, not the 200000 that the short rows would lead to.
  EXPECT_EQ(GetCsvCount(QString(",").repeated(200000)), 100001);

  EXPECT_EQ(GetCsvField("a, b ,c", 1), "b");
  EXPECT_EQ(GetCsvField("a, b ,c", 3), "");
  EXPECT_EQ(GetCsvField("a, b ,c", -1), "");
  EXPECT_EQ(GetCsvField("x\ty", 1), "y");
  // The last argument decides whether CR LF separates fields.
  EXPECT_EQ(GetCsvField("p\r\nq", 1, true), "q");
  EXPECT_EQ(GetCsvField("p\r\nq", 1, false), "");
  EXPECT_EQ(GetCsvField("\"a,b\",c", 1), "b\"");  // no quoting
  EXPECT_EQ(GetCsvField(QString::fromUtf8(" トヨタ ,7203,"), 0), QString::fromUtf8("トヨタ"));

  EXPECT_EQ(GetCsvInt("1, 23 ,x", 1), 23);
  EXPECT_EQ(GetCsvInt("1, 23 ,x", 2), 0);
  EXPECT_EQ(GetCsvInt("1,2.5", 1), 0);
  EXPECT_EQ(GetCsvInt("1\r\n7", 1), 7);
  EXPECT_EQ(GetCsvCurr("a,1234.5", 1), Currency(1234.5));
  EXPECT_EQ(GetCsvCurr("a,x", 1), Currency());

  const TDateTime jan5 = EncodeDate(2024, 1, 5);
  EXPECT_EQ(GetCsvDate("x,2024-01-05", 1), jan5);
  EXPECT_EQ(GetCsvDate("2024.01.05", 0), jan5);
  EXPECT_EQ(GetCsvDate("2024/1/5,", 0), jan5);
  // Unreadable text and impossible days both give 0.
  EXPECT_EQ(GetCsvDate("abc", 0), 0);
  EXPECT_EQ(GetCsvDate("2024-02-30", 0), 0);
}

TEST(CsvFields, SortingByANumberField) {
  // Index -1 sorts by the number in front and strips it from each line.
  QStringList keyed{"3,c", "1,a", "2,b"};
  EXPECT_TRUE(SortCsvList(keyed, -1, false));
  EXPECT_EQ(keyed, (QStringList{"a", "b", "c"}));

  // Field 1 of e,1,234 is just 1, and x counts as 0, which puts it between 1 and -1.
  QStringList rows{"a,10", "b,9", "c,x", "d,-1,5", "e,1,234"};
  EXPECT_TRUE(SortCsvList(rows, 1, true));
  EXPECT_EQ(rows, (QStringList{"a,10", "b,9", "e,1,234", "c,x", "d,-1,5"}));
  EXPECT_TRUE(SortCsvList(rows, 1, false));
  EXPECT_EQ(rows, (QStringList{"d,-1,5", "c,x", "e,1,234", "b,9", "a,10"}));

  // Long lines keep everything after the key.
  QStringList longLine{"2,x", "1," + QString(12000, u'y')};
  EXPECT_TRUE(SortCsvList(longLine, -1, false));
  EXPECT_EQ(longLine[0].size(), 12000);
  QStringList none;
  EXPECT_TRUE(SortCsvList(none, 0, false));
}

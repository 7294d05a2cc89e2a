// The scrape primitives on small pages: which cell or number each finds,
// and what it gives when its marker or value is missing.
#include "download/WebScrape.h"

#include <gtest/gtest.h>

#include "download/WebText.h"

namespace {

TEST(WebScrape, TextAfterMark) {
  int lt = -1;
  EXPECT_EQ(TextAfterMark(Sjis("<b>株価</b> 3,050 円<i>"), Sjis("</b>"), &lt), Sjis("3,050 円"));
  // The position is that of the "<" ending the text, counted from 1: 11 bytes up to the end of the
  // mark, 9 of text with its leading space, then the tag.
  EXPECT_EQ(lt, 21);  // bytes: a kanji counts two
  EXPECT_EQ(TextAfterMark("<p>x", "<q>", &lt), QByteArray());
  // A missing mark sets the position back to 0 instead of leaving the 21 from before.
  EXPECT_EQ(lt, 0);
  EXPECT_EQ(TextAfterMark("<p>" + QByteArray(150, 'a'), "<p>").size(), 99) << "cut to 99 bytes";
}

TEST(WebScrape, CellAfterMark) {
  const QByteArray page = "<tr><th>Cap</th><td> </td><td data-x=\"1\"><span>2.5T</span></td><td>Other</td></tr>";
  // The blank cell is passed over, and the inner span is stripped from the result.
  EXPECT_EQ(CellAfterMark(page, "Cap", {}, 1), QByteArray("2.5T"));
  EXPECT_EQ(CellAfterMark(page, "Cap", {}, 4, "Oth"), QByteArray("Other"));
  EXPECT_EQ(CellAfterMark(page, "<tr>", "data-x", 0), QByteArray("2.5T")) << "after the second mark";
  EXPECT_EQ(CellAfterMark(page, "<tr>", "missing", 0), QByteArray("Cap")) << "a missing second mark is passed";
  // With N at -3 just one cell is examined, and the wanted text is in the third.
  EXPECT_EQ(CellAfterMark(page, "Cap", {}, -3, "Oth"), QByteArray()) << "only N + 4 cells are looked at";
  EXPECT_EQ(CellAfterMark(page, "nowhere", {}, 9), QByteArray());
}

// Mode 0 takes the first number above 0, mode 1 the number in a quoted JSON value, so the raw 5 is
// passed for "5,000". Modes -1 and -2 take the low and high end of a range and pass a cell with a
// single number.
TEST(WebScrape, NumAfterMarkModes) {
  const struct {
    const char* Name;
    const char* Page;
    const char* Mark;
    const char* Mark2;
    int N, Mode;
    double Value;
  } cases[] = {
      {"first cell above 0", "<i>X</i><b>0</b><b>n/a</b><b>1,234.5</b>", "X", "", 2, 0, 1234.5},
      {"too far away", "<i>X</i><b>0</b><b>0</b><b>0</b><b>0</b><b>0</b><b>7</b>", "X", "", 0, 0, 0},
      {"json string", "\"volume\":{\"raw\":5,\"fmt\":\"5,000\"}", "\"volume\":", "", 5, 1, 5000},
      {"low of a range", "<td>Range</td><td>98.50 - 101.00</td>", "Range", "", 4, -1, 98.5},
      {"high of a range", "<td>Range</td><td>98.50 - 101.00</td>", "Range", "", 4, -2, 101},
      {"a lone number is no range", "<td>Range</td><td>98.50</td><td>1 - 2</td>", "Range", "", 4, -2, 2},
      {"after the second mark", "<td>Range</td><td>5</td><td k=\"v\">7</td>", "Range", "k=", 0, 0, 7},
      {"missing mark", "<td>1</td>", "Range", "", 4, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumAfterMark(c.Page, c.Mark, c.Mark2, c.N, c.Mode), Currency(c.Value)) << c.Name;
}

TEST(WebScrape, NumAfterMarksAndLabels) {
  const QByteArray range = "<td>L:</td><td><span>318.00</span> - <span>325.00</span></td>";
  EXPECT_EQ(NumAfterMarks(range, "L:</td><td><span>", "</span> - <span>"), Currency(325));
  // A second mark that is not found is ignored and the number after the first one counts, while a
  // missing first mark gives zero.
  EXPECT_EQ(NumAfterMarks(range, "L:</td><td><span>", "missing"), Currency(318));
  EXPECT_EQ(NumAfterMarks(range, "missing", "</span>"), Currency());

  const QByteArray plain = Sjis("発行済株式数 16,314,987,460株 配当利回り ... 2.13% PER(連) 10.50倍");
  // The digits keep their commas here; WholeNumber takes them out on the next line.
  EXPECT_EQ(DigitsAfterLabel(plain, Sjis("発行済株式数")), QByteArray("16,314,987,460"));
  EXPECT_EQ(WholeNumber(DigitsAfterLabel(plain, Sjis("発行済株式数"))), Currency(16314987460.0));
  EXPECT_EQ(NumAfterLabel(plain, Sjis("配当利回り")), Currency(2.13)) << "dots without a digit are passed";
  // The bracketed text between label and number is passed as well.
  EXPECT_EQ(NumAfterLabel(plain, "PER"), Currency(10.5));
  EXPECT_EQ(NumAfterLabel(plain, Sjis("単元株数")), Currency());
  // Beyond the 200 bytes after the label.
  EXPECT_EQ(NumAfterLabel("PBR" + QByteArray(200, ' ') + "1.5", "PBR"), Currency());
  // One stray letter makes the whole text invalid: the result is zero, not 12.
  EXPECT_EQ(WholeNumber("12a"), Currency());
}

}  // namespace

// The shared text tools of the web readers: dates, numbers, bars, times,
// tags and labels, on Shift_JIS bytes.
#include "download/WebText.h"

#include <gtest/gtest.h>

#include "components/numbers/Dates.h"
#include "datastore/files/PriceFile.h"
#include "platform/TextCodec.h"

namespace {

// Runs the text helpers over small tables of inputs and compares each result with a value worked
// out by hand. Japanese literals are UTF-8 in the source and pass through Sjis first, because the
// helpers search, cut and count bytes of Shift_JIS. Day gives a calendar date as the whole number
// the date parsers return, where 0 means that no date could be read. The tests share no state, so
// their order does not matter.
int Day(int y, int m, int d) { return static_cast<int>(EncodeDate(y, m, d)); }

struct TDateCase {
  const char* Name;
  const char* Text;  // UTF-8, read as Shift_JIS
  const char* Fmt;
  int Expected;
};

// A missing day sign and an empty day differ: 2024年3月 is refused, while 2024年3月日 becomes the first
// of the month. The USA format differs in the same way: an unknown short name such as Xyz counts
// as January, but an unknown long name gives 0.
TEST(ParseKBDate, ReadsEachFormatAndRefusesTheRest) {
  const TDateCase cases[] = {
      {"kanji date", "2024年3月5日", "/", Day(2024, 3, 5)},
      {"kanji without day sign", "2024年3月", "/", 0},
      {"kanji with empty day is the first", "2024年3月日", "/", Day(2024, 3, 1)},
      {"eight digits", "20240305", "", Day(2024, 3, 5)},
      {"dots", "2024.3.5", "", Day(2024, 3, 5)},
      {"hyphens", "2024-03-05", "", Day(2024, 3, 5)},
      {"slashes", "2024/3/5", "/", Day(2024, 3, 5)},
      {"double slash", "2024//3/5", "/", 0},
      {"blank", "   ", "/", 0},
      {"impossible day", "2024/2/30", "/", 0},
      {"words", "abc", "/", 0},
      {"fallback hint that is not a format", "abc", "xyz", 0},
      {"usa short", "Mar 5, 2024", "USA", Day(2024, 3, 5)},
      {"usa unknown name is january", "Xyz 5, 2024", "USA", Day(2024, 1, 5)},
      {"usa long name", "September 12, 2024", "USA", Day(2024, 9, 12)},
      {"usa long with trailing comma", "December 31, 2023, Close", "USA", Day(2023, 12, 31)},
      {"usa long without a month", "Something 12, 2024", "USA", 0},
      {"usa short without comma", "Mar 5 2024", "USA", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseKBDate(Sjis(c.Text), Sjis(c.Fmt)), c.Expected) << c.Name;
}

TEST(ParseKBDate, TextOverloadReadsLikeTheBytes) {
  EXPECT_EQ(ParseKBDate(QStringLiteral("2024年3月5日"), QString()), Day(2024, 3, 5));
  // Seven digits are one short of the eight that the format asks for.
  EXPECT_EQ(YmdToDate("yyyymmdd", "2024030"), 0);
  EXPECT_EQ(YmdToDate("unknown", "2024/3/5"), 0);
  EXPECT_EQ(YmdToDate("", QByteArray(41, '1')), 0);
}

// Text that is not a number as a whole gives 0, so 12abc does not become 12. The words nan and inf
// also give 0, which keeps the result finite for the sums that follow.
TEST(StrToFloatDef, ReadsWebNumbers) {
  const struct {
    const char* Name;
    const char* Text;
    double Expected;
  } cases[] = {
      {"thousands and share sign", "1,234株", 1234},
      {"two dashes", "--", 0},
      {"one dash", "-", 0},
      {"negative decimal", " -12.5 ", -12.5},
      {"exponent", "1.5e3", 1500},
      {"empty", "", 0},
      {"trailing text", "12abc", 0},
      {"not a number word", "nan", 0},
      {"infinity word", "inf", 0},
      {"null of the chart interface", "null", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(StrToFloatDef_(Sjis(c.Text)), c.Expected) << c.Name;
  // A value far too large for Currency becomes zero instead of overflowing. Currency keeps four
  // decimals, so 12.34567 is rounded to 12.3457, raw 123457.
  EXPECT_EQ(WebFixed(1e300), Currency());
  EXPECT_EQ(WebFixed(12.34567), Currency::FromRaw(123457));
}

// A zero price counts as missing and is filled from the close; without a close nothing is filled.
// High and low are then widened to take in the other prices: an open of 510 lifts a high of 505 to
// 510, and a close of 495 pulls a low of 505 down to 495. The close itself stays, so it has no
// expected column.
TEST(FixBarOHLC, CompletesFromTheClose) {
  const struct {
    const char* Name;
    int St, Hi, Lo, Ed;
    int ESt, EHi, ELo;
  } cases[] = {
      {"only a close", 0, 0, 0, 500, 500, 500, 500},
      {"no close leaves all", 0, 0, 0, 0, 0, 0, 0},
      {"open above the high", 510, 505, 490, 500, 510, 510, 490},
      {"low above the close", 500, 520, 505, 495, 500, 520, 495},
  };
  for (const auto& c : cases) {
    TPriceRec b;
    b.St = c.St, b.Hi = c.Hi, b.Lo = c.Lo, b.Ed = c.Ed;
    FixBarOHLC(b);
    EXPECT_EQ(b.St, Currency(c.ESt)) << c.Name;
    EXPECT_EQ(b.Hi, Currency(c.EHi)) << c.Name;
    EXPECT_EQ(b.Lo, Currency(c.ELo)) << c.Name;
    EXPECT_EQ(b.Ed, Currency(c.Ed)) << c.Name;
  }
}

// The hour loses its leading zero, the minute gains one, and seconds or a zone are dropped.
// Nothing is refused: 25:00 and plain words come back as they were.
TEST(NormTimeText, WritesHourAndTwoDigitMinutes) {
  EXPECT_EQ(NormTimeText("09:05"), "9:05");
  EXPECT_EQ(NormTimeText("15:00:30 JST"), "15:00");
  EXPECT_EQ(NormTimeText("9:5"), "9:05");
  EXPECT_EQ(NormTimeText("25:00"), "25:00");
  EXPECT_EQ(NormTimeText("closed"), "closed");
}

TEST(TagTools, StripKeepAndDrop) {
  EXPECT_EQ(StripTags("<td class=\"a\">12<b>3</b></td>"), "123");
  EXPECT_EQ(StripTags("a < b"), "a < b");
  // Each tag leaves one > behind, so the two tags between the cells give >> and the cell texts
  // stay apart.
  EXPECT_EQ(StripTagsKeepGt("<tr><td>1</td><td>2</td></tr>"), ">>1>>2>>");
  EXPECT_EQ(DropAngles("<a>b<"), "ab");
}

TEST(FindLabelText, FindsTheWordNearTheLabel) {
  // The padding puts the dd tag 129 bytes after the start of the label: 4 for the label, 5 for its
  // closing tag and 120 dots. A span of 200 reaches it and a span of 20 does not.
  const QByteArray pad(120, '.');
  const QByteArray page = Sjis("<dt>始値</dt>") + pad + Sjis("<dd>1,234<span>円</span></dd>") + pad;
  // The word lies within the span from the label; its text is taken from
  // the first occurrence 100 bytes after the label.
  EXPECT_EQ(FindLabelText(page, Sjis("始値"), 200, "<dd>").left(5), "1,234");
  EXPECT_TRUE(FindLabelText(page, Sjis("始値"), 20, "<dd>").isEmpty());
  EXPECT_TRUE(FindLabelText(page, Sjis("終値"), 200, "<dd>").isEmpty());
}

TEST(FindLabelText, SpansCountShiftJisBytes) {
  // Kanji are two bytes in Shift_JIS (three in UTF-8): a span of 8 bytes
  // after the label holds four kanji, not two and a half.
  const QByteArray page = Sjis("売買代金") + QByteArray(100, ' ') + Sjis("売買代金一二三四五六");
  EXPECT_EQ(FromSjis(FindLabelText(page, Sjis("売買"), 8, Sjis("売買"))), QStringLiteral("売買代金"));
  // Positions count from 1: 売買 fills bytes 1 to 4, so 代金 starts at 5.
  EXPECT_EQ(PosFrom(Sjis("代金"), page), 5);
}

}  // namespace

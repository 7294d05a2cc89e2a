/*
 * Exercises TEditMask, which parses a mask string and then edits text that the caller owns. The
 * mask object stays const: TypeChar, Backspace and Clear change the text passed to them, and the
 * first two also move the caller's cursor. Literals such as "/" keep their positions through every
 * edit here, and a cleared position holds the mask's blank character. FormatText brings a stored
 * value into mask form, and ValueText takes it back out.
 */
#include "components/input/EditMask.h"

#include <gtest/gtest.h>

namespace {

TEST(EditMask, ParsesOptionFields) {
  // Semicolons separate the mask, the save-literals flag and the blank character; without the last
  // two, literals are saved and the blank is "_". Length counts text positions, not mask
  // characters: the backslash turns A into a literal, giving "A__", while "!" and ">" take up no
  // position.
  struct {
    const char* Mask;
    int Length;
    bool Save;
    QChar Blank;
    const char* Empty;
  } const cases[] = {
      {"####/##/##;1; ", 10, true, u' ', "    /  /  "},
      {"##:##:##;1; ", 8, true, u' ', "  :  :  "},
      {"##/##/## ##:##", 14, true, u'_', "__/__/__ __:__"},
      {"99:99", 5, true, u'_', "__:__"},
      {"000-0000;0;*", 8, false, u'*', "***-****"},
      {"\\A00;1;_", 3, true, u'_', "A__"},
      {"!>LL", 2, true, u'_', "__"},
  };
  for (const auto& c : cases) {
    const TEditMask m(QString::fromUtf8(c.Mask));
    SCOPED_TRACE(c.Mask);
    EXPECT_EQ(m.Length(), c.Length);
    EXPECT_EQ(m.SaveLiterals(), c.Save);
    EXPECT_EQ(m.BlankChar(), c.Blank);
    EXPECT_EQ(m.EmptyText(), QString::fromUtf8(c.Empty));
  }
  EXPECT_TRUE(TEditMask().IsEmpty());
  EXPECT_TRUE(TEditMask(QString()).IsEmpty());
}

TEST(EditMask, FormatTextKeepsLiteralsAndBlanks) {
  // A value may come with or without its literals. A character that does not fit still uses up its
  // position and leaves a blank, so "20a4" becomes "20 4" and the later digits do not shift.
  const TEditMask date(QStringLiteral("####/##/##;1; "));
  struct {
    const char* Value;
    const char* Text;
  } const cases[] = {
      {"2024/01/05", "2024/01/05"}, {"2024/ 1/ 5", "2024/ 1/ 5"}, {"20240105", "2024/01/05"},
      {"2024", "2024/  /  "},       {"", "    /  /  "},           {"20a4/01/05", "20 4/01/05"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(date.FormatText(QString::fromUtf8(c.Value)), QString::fromUtf8(c.Text)) << c.Value;
  EXPECT_EQ(TEditMask(QStringLiteral(">LL")).FormatText(QStringLiteral("ab")), QStringLiteral("AB"));
  // With literals not saved, the dash is dropped and the unfilled "_" positions come back as
  // spaces, so the value keeps its seven characters.
  EXPECT_EQ(TEditMask(QStringLiteral("000-0000;0;_")).ValueText(QStringLiteral("123-45__")), QStringLiteral("12345  "));
  EXPECT_EQ(date.ValueText(QStringLiteral("2024/ 1/ 5")), QStringLiteral("2024/ 1/ 5"));
}

TEST(EditMask, TypingOverwritesAndSkipsLiterals) {
  const TEditMask date(QStringLiteral("####/##/##;1; "));
  QString text = date.EmptyText();
  int cursor = 0;
  // Eight digits bring the cursor to 10 because it also passes the two slashes.
  for (QChar ch : QStringLiteral("20240105")) ASSERT_TRUE(date.TypeChar(text, cursor, ch));
  EXPECT_EQ(text, QStringLiteral("2024/01/05"));
  EXPECT_EQ(cursor, 10);
  EXPECT_FALSE(date.TypeChar(text, cursor, u'1'));  // full

  // Typing the literal steps over it; a letter is refused and changes nothing.
  text = date.EmptyText();
  cursor = 0;
  for (QChar ch : QStringLiteral("24")) date.TypeChar(text, cursor, ch);
  EXPECT_FALSE(date.TypeChar(text, cursor, u'x'));
  // From position 2 the slash jumps over the empty year positions and the literal at 4, landing on
  // the month at 5.
  EXPECT_TRUE(date.TypeChar(text, cursor, u'/'));
  EXPECT_EQ(cursor, 5);
  EXPECT_TRUE(date.TypeChar(text, cursor, u'1'));
  EXPECT_EQ(text, QStringLiteral("24  /1 /  "));

  // Overwrite in the middle, and a blank at an optional position.
  text = QStringLiteral("2024/01/05");
  cursor = 4;  // at the literal: goes to the month
  EXPECT_TRUE(date.TypeChar(text, cursor, u'1'));
  EXPECT_EQ(text, QStringLiteral("2024/11/05"));
  EXPECT_EQ(cursor, 6);
  EXPECT_TRUE(date.TypeChar(text, cursor, u' '));
  EXPECT_EQ(text, QStringLiteral("2024/1 /05"));
  EXPECT_EQ(cursor, 8);

  // Required digits refuse a blank.
  const TEditMask req(QStringLiteral("00:00"));
  QString t = req.EmptyText();
  int c = 0;
  // "0" demands a digit where "#" also takes a blank, and IsComplete stays false until such
  // positions are filled.
  EXPECT_FALSE(req.TypeChar(t, c, u' '));
  EXPECT_FALSE(req.IsComplete(t));
  for (QChar ch : QStringLiteral("1230")) req.TypeChar(t, c, ch);
  EXPECT_EQ(t, QStringLiteral("12:30"));
  EXPECT_TRUE(req.IsComplete(t));
}

TEST(EditMask, BackspaceAndClearKeepLiterals) {
  const TEditMask date(QStringLiteral("####/##/##;1; "));
  QString text = QStringLiteral("2024/01/05");
  int cursor = 8;  // after the second "/"
  // Position 7 is a literal, so the deletion passes over it and blanks the month's second digit at
  // 6.
  date.Backspace(text, cursor);
  EXPECT_EQ(text, QStringLiteral("2024/0 /05"));
  EXPECT_EQ(cursor, 6);
  cursor = 0;
  date.Backspace(text, cursor);  // nothing before the start
  EXPECT_EQ(text, QStringLiteral("2024/0 /05"));
  date.Clear(text, 2, 6);
  EXPECT_EQ(text, QStringLiteral("20  /  /05"));
  // A range that runs past the end of the text is accepted and clears up to the end.
  date.Clear(text, 0, 100);
  EXPECT_EQ(text, date.EmptyText());
}

}  // namespace

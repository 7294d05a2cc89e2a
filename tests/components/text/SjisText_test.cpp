/*
 * Checks cutting, copying and padding of text by its Shift_JIS byte length, where a full-width
 * character takes two bytes and a half-width one takes one.
 */
#include "components/text/SjisText.h"

#include <gtest/gtest.h>

#include "platform/TextCodec.h"

TEST(SjisText, CuttingByBytesNeverSplitsACharacter) {
  // The emoji has no Shift_JIS form and counts as one byte, so 2 bytes still hold a😀.
  struct {
    const char* Text;
    int Bytes;
    const char* Expected;
  } cases[] = {
      {"日本abc", 3, "日"},       {"日本abc", 4, "日本"}, {"a日本", 2, "a"}, {"ｱｲｳ", 2, "ｱｲ"},   {"分足", 2, "分"},
      {"LMH高値↑", 7, "LMH高値"}, {"a😀b", 2, "a😀"},       {"abc", 0, ""},    {"abc", 10, "abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SjisLeft(QString::fromUtf8(c.Text), c.Bytes), QString::fromUtf8(c.Expected)) << c.Text << " " << c.Bytes;

  // Every cut of a mixed text is a prefix that fits and wastes at most the
  // half of one two-byte character.
  const QString mixed = QString::fromUtf8("株価ﾃｽﾄ 7203 トヨタ自動車（東証Ｐ）～①");
  const int total = SjisLength(mixed);
  // Going one past the total covers a limit longer than the text.
  for (int n = 0; n <= total + 1; ++n) {
    const QString cut = SjisLeft(mixed, n);
    EXPECT_TRUE(mixed.startsWith(cut));
    const int len = SjisLength(cut);
    EXPECT_LE(len, n);
    EXPECT_GE(len, std::min(n, total) - 1);
    EXPECT_EQ(FromSjis(ToSjis(cut)), cut);
  }
}

TEST(SjisText, CopyAndPadCountBytes) {
  // Positions count bytes from 1.
  EXPECT_EQ(SjisCopy(QString::fromUtf8("ab日本"), 3, 2), QString::fromUtf8("日"));
  EXPECT_EQ(SjisCopy(QString::fromUtf8("a日本"), 3, 2), "");  // both halves cut: nothing
  EXPECT_EQ(SjisCopy("2024/01/05", 3, 8), "24/01/05");
  EXPECT_EQ(SjisCopy("abc", 3, 5), "c");
  // Position 0 lies before the text and uses up one of the two bytes.
  EXPECT_EQ(SjisCopy("abc", 0, 2), "a");
  EXPECT_EQ(SjisCopy("abc", 4, 2), "");
  EXPECT_EQ(SjisPadLeft(QString::fromUtf8("日"), 4), QString::fromUtf8("  日"));
  EXPECT_EQ(SjisPadLeft("abcde", 3), "abcde");
}

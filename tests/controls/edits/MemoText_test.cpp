/*
 * Checks the memo's text functions on plain strings, without a widget. Sizes and search positions
 * are in bytes, a double-byte character or a line break counting two, while MemoUnitsOfBytes
 * converts back to string units. A search result supplies the selection from which the next search
 * continues.
 */
#include "controls/edits/MemoText.h"

#include <gtest/gtest.h>

TEST(MemoText, TruncateNeverSplitsACharacter) {
  struct Row {
    const char* name;
    QString s;
    int count;
    QString kept;
  };
  // In the second row eight letters and one double-byte character fill exactly ten bytes, so 漢 is
  // kept; one more letter in front, as in the first row, pushes it out.
  const Row rows[] = {
      {"tenth byte starts a double-byte character", QStringLiteral("abcdefghi漢字"), 10, QStringLiteral("abcdefghi")},
      {"double-byte character ends on the last byte", QStringLiteral("abcdefgh漢字"), 10, QStringLiteral("abcdefgh漢")},
      {"half-width katakana take one byte", QStringLiteral("ｱｲｳｴｵ"), 3, QStringLiteral("ｱｲｳ")},
      {"shorter text stays whole", QStringLiteral("株価"), 10, QStringLiteral("株価")},
      {"zero bytes", QStringLiteral("abc"), 0, QString()},
  };
  for (const Row& r : rows) EXPECT_EQ(TruncateMB(r.s, r.count), r.kept) << r.name;
}

TEST(MemoText, BytePositionsCountDoubleBytesAndLineBreaksAsTwo) {
  const QString text = QStringLiteral("株a\nb");
  EXPECT_EQ(MemoBytes(text), 2 + 1 + 2 + 1);
  // The second argument limits the count to the first two units: 株 (2) and a (1).
  EXPECT_EQ(MemoBytes(text, 2), 3);
  EXPECT_EQ(MemoUnitsOfBytes(text, 3), 2);
  EXPECT_EQ(MemoUnitsOfBytes(text, 1), 0) << "half of a double-byte character is not taken";
  EXPECT_EQ(MemoToCrLf(text), QStringLiteral("株a\r\nb"));
  EXPECT_EQ(MemoFromCrLf(QStringLiteral("株a\r\nb")), text);
  EXPECT_EQ(MemoTrimmed(QStringLiteral("abc \n\n ")), QStringLiteral("abc"));
}

TEST(MemoText, SearchForwardWrapsAndBackwardStopsAtTheStart) {
  // Byte offsets: 日経 at 0 and 9, abc at 5 and 14.
  const QString text = QStringLiteral("日経 abc 日経 abc");
  // Forward from the start, then from after the first match, then wrapped.
  auto m = MemoSearchNext(text, 0, 0, QStringLiteral("　日経　"));
  ASSERT_TRUE(m);
  // The full-width spaces around the search word are ignored, hence a length of 4.
  EXPECT_EQ(m->SelStart, 0);
  EXPECT_EQ(m->SelLength, 4);
  m = MemoSearchNext(text, m->SelStart, m->SelLength, QStringLiteral("日経"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->SelStart, 9);
  // This starts after byte 9 + 4 = 13, where no 日経 follows, so it wraps to 0.
  m = MemoSearchNext(text, m->SelStart, m->SelLength, QStringLiteral("日経"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->SelStart, 0);
  EXPECT_FALSE(MemoSearchNext(text, 0, 0, QStringLiteral("  ")));
  EXPECT_FALSE(MemoSearchNext(text, 0, 0, QStringLiteral("xyz")));

  // Backward: the match ending right before the selection counts.
  m = MemoSearchPrior(text, 14, QStringLiteral("abc"));
  // The abc at 14 starts at the given position and is not before it, so the one at 5 is found.
  ASSERT_TRUE(m);
  EXPECT_EQ(m->SelStart, 5);
  EXPECT_EQ(m->SelLength, 3);
  m = MemoSearchPrior(text, 9, QStringLiteral("日経"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->SelStart, 0);
  EXPECT_FALSE(MemoSearchPrior(text, 0, QStringLiteral("日経")));
}

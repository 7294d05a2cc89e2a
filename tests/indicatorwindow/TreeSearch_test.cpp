// The search over the tree's captions without the tree.

#include "indicatorwindow/TreeSearch.h"

#include <gtest/gtest.h>

// Searches a plain list of captions with FindTreeCaption, which starts beside a given index, walks
// in either direction, wraps around once and returns the index of the hit or -1. TreeSearchText
// prepares the typed text beforehand by removing blanks.
TEST(TreeSearchTest, TheWalkFindsTheNextCaptionAndWrapsOnce) {
  const QStringList captions{QStringLiteral("移動平均－１"), QStringLiteral("高安値バンド"), QStringLiteral("ＲＳＩ"),
                             QStringLiteral("ＡＴＲバンド"), QStringLiteral("出来高")};
  const QString band = QStringLiteral("バンド");
  const struct {
    const char* Name;
    // An index of -1 means that nothing is selected. The captions with バンド are 1 and 3, so a
    // forward search from 3 passes the end and arrives at 1.
    int From;
    bool Forward;
    int Want;
  } cases[] = {
      {"nothing selected: after the first node", -1, true, 1},
      {"after a hit: the next hit", 1, true, 3},
      {"after the last hit: wrapped to the first", 3, true, 1},
      {"backwards nothing selected: from the end", -1, false, 3},
      {"backwards from a hit: the previous hit", 3, false, 1},
      {"backwards before the first hit: wrapped to the last", 1, false, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(FindTreeCaption(captions, c.From, c.Forward, band), c.Want) << c.Name;
  EXPECT_EQ(FindTreeCaption(captions, 0, true, QStringLiteral("ＲＳＩ")), 2);
  // The walk ends on the starting caption itself, so a single hit is reported again and not as
  // missing.
  EXPECT_EQ(FindTreeCaption(captions, 2, true, QStringLiteral("ＲＳＩ")), 2) << "the only hit is found again";
  // Hiragana does not match the same sounds in katakana.
  EXPECT_EQ(FindTreeCaption(captions, 0, true, QStringLiteral("ばんど")), -1);
  EXPECT_EQ(FindTreeCaption(captions, 0, true, QString()), -1);
  EXPECT_EQ(FindTreeCaption({}, -1, true, band), -1);
}

TEST(TreeSearchTest, TheTextIsCaseSensitive) {
  const QStringList captions{QStringLiteral("MACD"), QStringLiteral("macd")};
  EXPECT_EQ(FindTreeCaption(captions, 1, true, QStringLiteral("MAC")), 0);
  EXPECT_EQ(FindTreeCaption(captions, 0, true, QStringLiteral("mac")), 1);
}

TEST(TreeSearchTest, FullWidthBlanksAreDroppedAndTheTextTrimmed) {
  // Full-width blanks go even from inside the word, while the ordinary blank here stands at the
  // end and is trimmed.
  EXPECT_EQ(TreeSearchText(QStringLiteral("　バ　ンド ")), QStringLiteral("バンド"));
  EXPECT_EQ(TreeSearchText(QStringLiteral("　　　")), QString());
}

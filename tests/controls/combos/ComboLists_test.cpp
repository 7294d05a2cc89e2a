/*
 * Runs tables of cases through two helpers for combo entries: ComboItemKey cuts the key off the
 * front of an item text, and RememberComboEntry edits a list of recent texts in place. The row's
 * name is printed when its case fails.
 */
#include "controls/combos/ComboLists.h"

#include <gtest/gtest.h>

TEST(ComboLists, ItemKeyByLengthOrSeparator) {
  struct Row {
    const char* name;
    QString item;
    int keyLen;
    QString key;
  };
  // The colon in these items is the full-width one. With a length of 2, "12：指値" gives "12" by
  // counting, without looking for the colon.
  const Row rows[] = {
      {"first character with key length 1", QStringLiteral("1：成行"), 1, QStringLiteral("1")},
      {"two characters with key length 2", QStringLiteral("12：指値"), 2, QStringLiteral("12")},
      {"part before the colon with key length 0", QStringLiteral("ABC：名前.x"), 0, QStringLiteral("ABC")},
      {"part before the point without a colon", QStringLiteral("abc.def"), 0, QStringLiteral("abc")},
      {"empty without colon or point", QStringLiteral("abcdef"), 0, QString()},
      {"negative key length counts as 0", QStringLiteral("7：x"), -1, QStringLiteral("7")},
  };
  for (const Row& r : rows) EXPECT_EQ(ComboItemKey(r.item, r.keyLen), r.key) << r.name;
}

TEST(ComboLists, RecentEntryMemory) {
  struct Row {
    const char* name;
    QStringList items;
    QString text;
    int maxCount;
    QStringList after;
  };
  const QStringList five{"a", "b", "c", "d", "e"};
  const Row rows[] = {
      {"a new text goes first and the last drops", five, "x", 5, {"x", "a", "b", "c", "d"}},
      {"a known text stays where it is", five, "c", 5, five},
      {"blank entries go", {"a", " ", "b"}, "", 5, {"a", "b"}},
      {"no memory with count 0", five, "x", 0, five},
  };
  for (const Row& r : rows) {
    // The function changes the list it is given, so it gets a copy and the constant table row
    // stays as written.
    QStringList items = r.items;
    RememberComboEntry(items, r.text, r.maxCount);
    EXPECT_EQ(items, r.after) << r.name;
  }
}

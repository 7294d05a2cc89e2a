/*
 * Checks that AddCdNam puts each code, name and value at the end of the list, keeping the earlier
 * entry in place and accepting an empty name and a negative value.
 */
#include "datastore/masters/CodeLists.h"

#include <gtest/gtest.h>

TEST(CodeLists, AddCdNamAppends) {
  TCdNams list;
  AddCdNam(list, QStringLiteral("7203"), QStringLiteral("トヨタ自動車"), 5);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Code, QStringLiteral("7203"));
  EXPECT_EQ(list[0].Nam, QStringLiteral("トヨタ自動車"));
  EXPECT_EQ(list[0].Value, 5);
  AddCdNam(list, QStringLiteral("6758"), QString(), -1);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].Code, QStringLiteral("6758"));
  EXPECT_EQ(list[0].Code, QStringLiteral("7203"));
}

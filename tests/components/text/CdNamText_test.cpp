#include "components/text/CdNamText.h"

#include <gtest/gtest.h>

#include "components/text/CommaText.h"

TEST(CommaTextTest, SplitsAndJoinsLikeTheStoredLists) {
  struct {
    const char* Text;
    QStringList Items;
  } cases[] = {
      {"", {}},
      {"a,b", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {"  a , b  ", {"a", "b"}},
      {"a b", {"a", "b"}},  // a blank outside quotes separates
      {"\"x y\",\"q\"\"q\"", {"x y", "q\"q"}},
      {"7203：トヨタ,1332：ニッスイ", {QString::fromUtf8("7203：トヨタ"), QString::fromUtf8("1332：ニッスイ")}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommaText(QString::fromUtf8(c.Text)), c.Items) << c.Text;

  const QStringList items = {"AAPL：Apple Inc.", "q\"q", "", "7203"};
  EXPECT_EQ(JoinCommaText(items), "\"AAPL：Apple Inc.\",\"q\"\"q\",,7203");
  EXPECT_EQ(SplitCommaText(JoinCommaText(items)), items);
  EXPECT_EQ(JoinCommaText({""}), "\"\"");
}

TEST(CdNamTextTest, CodeOfAnItem) {
  const QString toyota = QString::fromUtf8("7203：トヨタ自動車");
  EXPECT_EQ(MakeCdNam("7203", QString::fromUtf8("トヨタ自動車")), toyota);
  EXPECT_EQ(CdOfCdNam(toyota), "7203");
  EXPECT_EQ(CdOfText(toyota), "7203");
  // A bare code: only CdOfText gives it.
  EXPECT_EQ(CdOfCdNam("7203"), "");
  EXPECT_EQ(CdOfText("7203"), "7203");
  // A double-byte character before the colon, or in a bare text.
  EXPECT_EQ(CdOfCdNam(QString::fromUtf8("トヨタ：7203")), "");
  EXPECT_EQ(CdOfText(QString::fromUtf8("トヨタ：7203")), "");
  EXPECT_EQ(CdOfText(QString::fromUtf8("トヨタ")), "");
  // Half-width katakana take one byte.
  EXPECT_EQ(CdOfText(QString::fromUtf8("ｱｲｳ")), QString::fromUtf8("ｱｲｳ"));
}

TEST(CdNamTextTest, UpdateCdHistory) {
  const QString a = QString::fromUtf8("1111：Ａ"), b = QString::fromUtf8("2222：Ｂ"), c = QString::fromUtf8("3333：Ｃ");
  const QString list = JoinCommaText({a, b, c});
  // A new code goes on top.
  EXPECT_EQ(SplitCommaText(UpdateCdHistory(30, "7203", QString::fromUtf8("トヨタ"), list)),
            QStringList({QString::fromUtf8("7203：トヨタ"), a, b, c}));
  // The third entry moves to the top with its name refreshed; the code is
  // compared ignoring case.
  EXPECT_EQ(SplitCommaText(UpdateCdHistory(30, "3333", QString::fromUtf8("新"), list)),
            QStringList({QString::fromUtf8("3333：新"), a, b}));
  EXPECT_EQ(SplitCommaText(UpdateCdHistory(30, "usdjpy=x", "", JoinCommaText({a, "USDJPY=X：円"}))),
            QStringList({"usdjpy=x：", a}));
  // The top entry stays as it is; a new code without a name is not added.
  EXPECT_EQ(UpdateCdHistory(30, "1111", QString::fromUtf8("別"), list), list);
  EXPECT_EQ(UpdateCdHistory(30, "9999", "", list), list);
  // At most MaxCount entries; blank entries go.
  EXPECT_EQ(SplitCommaText(UpdateCdHistory(2, "7203", "T", list)), QStringList({"7203：T", a}));
  EXPECT_EQ(SplitCommaText(UpdateCdHistory(30, "1111", "A", QString::fromUtf8("1111：Ａ,\" \",,2222：Ｂ"))),
            QStringList({a, b}));
}

#include "components/GrpCodes.h"

#include <gtest/gtest.h>

namespace {

const QString Abnormal = QStringLiteral("異常銘柄：株価読込とスクリーニングなし");
const QString Minute = QStringLiteral("分足対応");

TEST(GrpCodes, AlphabetsEndInTheMinuteGroupAndDifferBeyondNine) {
  for (int kind = 0; kind <= 3; ++kind) {
    const int last = GrpCountOf(kind);
    EXPECT_EQ(GrpNoToChar(last, kind), QStringLiteral("F")) << kind;
    EXPECT_EQ(GrpLabel(last, false, kind), QStringLiteral("分")) << kind;
    EXPECT_EQ(GrpNoToChar(last + 1, kind), QString()) << kind;
  }
  EXPECT_EQ(GrpLabel(10, false, expEx80), QStringLiteral("０"));
  EXPECT_EQ(GrpNoToChar(10, expEx80), QStringLiteral("0"));
  EXPECT_EQ(GrpNoToChar(11, expEx80), QStringLiteral("a"));
  EXPECT_EQ(GrpNoToChar(10, expEx36), QStringLiteral("a"));
  EXPECT_EQ(GrpNoToChar(10, expEx17), QStringLiteral("a"));
  // Kind 3 holds half-width katakana: still one character per group.
  EXPECT_EQ(GrpNoToChar(41, expEx80), QString::fromUtf8("ｱ"));
  EXPECT_EQ(GrpLabel(41, false, expEx80), QString::fromUtf8("ア"));
  EXPECT_EQ(GrpNoToChar(1, 9), QStringLiteral("1"));  // a bad kind reads as kind 0
}

TEST(GrpCodes, LabelsAndTitles) {
  struct Case {
    const char* name;
    int no;
    bool title;
    int kind;
    QString want;
  };
  const Case cases[] = {
      {"no 0 is empty", 0, true, expEx80, QString()},
      {"no 80 is empty even with the blank label", 80, false, expEx80, QString()},
      {"no 80 title is empty", 80, true, expEx80, QString()},
      {"group 1 title", 1, true, expEx10, QStringLiteral("持ち株・注目株")},
      {"36 is the last group of kind 2", 36, true, expEx36, Minute},
      {"36 of kind 3 is the abnormal group", 36, true, expEx80, Abnormal},
      {"36 of kind 0 is abnormal although beyond its groups", 36, true, expEx10, Abnormal},
      {"12 of kind 0 formats an empty label", 12, true, expEx10, QStringLiteral("グループ[]")},
      {"an ordinary title", 11, true, expEx80, QStringLiteral("グループ[Ａ]")},
      {"79 of kind 3", 79, true, expEx80, Minute},
      {"a bad kind has no last group", 10, true, 7, QStringLiteral("グループ[分]")},
  };
  for (const Case& c : cases) EXPECT_EQ(GrpLabel(c.no, c.title, c.kind), c.want) << c.name;
}

TEST(GrpCodes, StringsAndLookups) {
  EXPECT_EQ(GrpStrToLabels(QStringLiteral("1F"), expEx80), QStringLiteral("１分"));
  EXPECT_EQ(GrpStrToLabels(QStringLiteral("Z#!"), expEx80), QString());
  EXPECT_EQ(GrpStrToLabels(QStringLiteral("a9"), expEx36), QStringLiteral("Ａ９"));

  EXPECT_EQ(GrpCharToNo(QStringLiteral("F"), expEx80), 79);
  EXPECT_EQ(GrpCharToNo(QStringLiteral("F"), expEx36), 36);
  EXPECT_EQ(GrpCharToNo(QStringLiteral("F"), expEx10), 0);
  EXPECT_EQ(GrpCharToNo(QStringLiteral("F"), expEx17), 0);
  EXPECT_EQ(GrpCharToNo(QStringLiteral("z"), expEx80), 36);
  EXPECT_EQ(GrpCharToNo(QStringLiteral("Z"), expEx80), 0);  // case counts

  EXPECT_FALSE(AnyCharIn(QString(), QStringLiteral("13")));
  EXPECT_FALSE(AnyCharIn(QStringLiteral("13"), QString()));
  EXPECT_TRUE(AnyCharIn(QStringLiteral("9F"), QStringLiteral("13F")));
  EXPECT_FALSE(AnyCharIn(QStringLiteral("f"), QStringLiteral("F")));
  EXPECT_FALSE(AllCharsIn(QStringLiteral("13"), QString()));
  EXPECT_FALSE(AllCharsIn(QString(), QStringLiteral("1")));
  EXPECT_TRUE(AllCharsIn(QStringLiteral("13F"), QStringLiteral("31")));
  EXPECT_FALSE(AllCharsIn(QStringLiteral("13"), QStringLiteral("134")));

  EXPECT_TRUE(IsDefaultGrpTitle(QStringLiteral("持ち株・注目株"), 1));
  EXPECT_TRUE(IsDefaultGrpTitle(Abnormal, 36));
  EXPECT_TRUE(IsDefaultGrpTitle(QStringLiteral("グループ[Ｂ]"), 12));
  EXPECT_FALSE(IsDefaultGrpTitle(QStringLiteral("監視"), 12));
}

}  // namespace

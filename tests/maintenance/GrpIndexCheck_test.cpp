// The group index date check: the members are the build's, the days a
// member lacks since the base date with their counters, and the code list
// of a day cut at 100 characters.
#include "maintenance/GrpIndexCheck.h"

#include <QDir>

#include "MasterFixture.h"
#include "PriceFilesFixture.h"

namespace {

const int D1 = DayOf(2024, 3, 4);

class GrpIndexCheckTest : public MasterTest {
 protected:
  void SetUp() override {
    MasterTest::SetUp();
    QDir().mkpath(Home.Path() + QStringLiteral("Dat/"));
  }
  // A master row of group text Grp, trash mark, shares issued and close.
  void Member(const QString& code, const char* grp, const char* dust, double hako, double ed) {
    TClientDataSet& cd = *Lib->cdsCd;
    cd.Append();
    cd.FieldByName(CdFieldName(TCdField::Cd))->SetAsString(code);
    cd.FieldByName(CdFieldName(TCdField::Grp))->SetAsString(QString::fromLatin1(grp));
    cd.FieldByName(CdFieldName(TCdField::Dust))->SetAsString(QString::fromLatin1(dust));
    cd.FieldByName(CdFieldName(TCdField::Hako))->SetAsCurrency(Currency(hako));
    cd.FieldByName(CdFieldName(TCdField::Ed))->SetAsCurrency(Currency(ed));
    cd.Post();
  }
  static void Days(const QString& code, const std::vector<int>& days) {
    std::vector<TPriceRec> recs;
    for (const int d : days) {
      TPriceRec r;
      r.Dt = d;
      r.St = r.Hi = r.Lo = r.Ed = Currency(100);
      recs.push_back(r);
    }
    WritePriceFile(GetCdFileName(code, QStringLiteral("d")), recs, false);
  }
};

TEST_F(GrpIndexCheckTest, TheMembersAreTheBuildsOwn) {
  Member(QStringLiteral("1001"), "3", "0", 5000, 100);
  Member(QStringLiteral("1002"), "34", "1", 5000, 100);  // in the trash
  Member(QStringLiteral("1003"), "a", "0", 5000, 100);   // another group
  Member(QStringLiteral("1004"), "93", "", 5000, 100);   // an empty mark is not the trash
  EXPECT_EQ(GrpIndexMembers(*Lib->cdsCd, QStringLiteral("_3")),
            (QStringList{QStringLiteral("1001"), QStringLiteral("1004")}));
  // No close or no shares would stop the build: the check leaves them out
  // and names them.
  Member(QStringLiteral("1005"), "3", "0", 5000, 0);
  Member(QStringLiteral("1006"), "3", "0", 0, 100);
  Member(QStringLiteral("1007"), "4", "0", 5000, 0);  // another group's
  QStringList skipped;
  EXPECT_EQ(GrpIndexMembers(*Lib->cdsCd, QStringLiteral("_3"), &skipped),
            (QStringList{QStringLiteral("1001"), QStringLiteral("1004")}));
  EXPECT_EQ(skipped, (QStringList{QStringLiteral("1005 (株価０)"), QStringLiteral("1006 (発行済株数０)")}));
}

TEST_F(GrpIndexCheckTest, LackingDaysSinceTheBaseDate) {
  Days(QStringLiteral("_3"), {D1 - 1, D1, D1 + 1, D1 + 2, D1 + 3});
  Days(QStringLiteral("1001"), {D1});  // lacks three days since the base
  Days(QStringLiteral("1002"), {D1, D1 + 1, D1 + 2, D1 + 3});
  QStringList missing;
  const TGrpIndexCheck r =
      CheckGrpIndexDates(QStringLiteral("_3"), {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1009")},
                         D1, [&missing](const QString& path) { missing << path; });
  EXPECT_TRUE(r.Checked);
  EXPECT_EQ(r.Members, 3);
  EXPECT_EQ(r.ErrMembers, 1);
  EXPECT_EQ(r.ErrDays, 3);
  EXPECT_EQ(r.Rows.size(), 3u);
  EXPECT_EQ(r.Rows.count(D1 - 1), 0u) << "a day before the base date is never examined";
  EXPECT_EQ(r.Rows.at(D1 + 1), QStringLiteral("1001"));
  ASSERT_EQ(missing.size(), 1);
  EXPECT_TRUE(missing[0].endsWith(QStringLiteral("1009.d")));
  EXPECT_FALSE(CheckGrpIndexDates(QStringLiteral("_4"), {QStringLiteral("1001")}, D1).Checked) << "no index file";
}

TEST_F(GrpIndexCheckTest, TheCodesOfADayStopAt100Characters) {
  Days(QStringLiteral("_3"), {D1});
  QStringList members;
  for (int i = 0; i < 30; ++i) {
    members << QStringLiteral("%1").arg(2000 + i);
    Days(members.back(), {D1 + 1});
  }
  const TGrpIndexCheck r = CheckGrpIndexDates(QStringLiteral("_3"), members, D1);
  EXPECT_EQ(r.ErrDays, 30);
  EXPECT_EQ(r.Rows.at(D1).size(), GrpIndexCdsWidth);
  EXPECT_TRUE(r.Rows.at(D1).startsWith(QStringLiteral("2000, 2001, ")));
}

}  // namespace

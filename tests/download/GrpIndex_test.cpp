// The group index build against hand-computed figures: one member and two
// weighted members, a member missing a date or listed late, the index dates
// of the first member, a base date after the last bar, the notes, and a
// cancel that leaves the group's files as they were.
#include "download/GrpIndex.h"

#include <gtest/gtest.h>

#include "WebFixture.h"

namespace {

struct TBar {
  int Day;
  double St, Hi, Lo, Ed, Dk;
};

struct TMember {
  const char* Code;
  const char* Weight;
  std::vector<TBar> Bars;
};

struct TIndexRow {
  int Day;
  double St, Hi, Lo, Ed, Dk;
};

constexpr int D1 = 45355, D2 = 45356, D3 = 45357, D4 = 45358;  // Monday 4 March 2024 to Thursday

class GrpIndexTest : public DownloadTest {
 protected:
  const QString Group = QStringLiteral("_a");

  void SeedMember(const QString& code, const std::vector<TBar>& bars) {
    std::vector<TPriceRec> recs;
    for (const TBar& b : bars) {
      TPriceRec r;
      r.Dt = b.Day;
      r.St = Currency(b.St), r.Hi = Currency(b.Hi), r.Lo = Currency(b.Lo), r.Ed = r.Ch = Currency(b.Ed);
      r.Dk = Currency(b.Dk);
      recs.push_back(r);
    }
    WritePriceFile(PricePath(code, QStringLiteral("d")), recs, false);
  }
  TGetKB Build(const std::vector<TMember>& members, int base, const std::function<bool()>& cancelled = {}) {
    QString list = Group, weights = QStringLiteral("0");
    for (const TMember& m : members) {
      if (!m.Bars.empty()) SeedMember(QString::fromLatin1(m.Code), m.Bars);
      list += u',' + QString::fromLatin1(m.Code);
      weights += u',' + QString::fromLatin1(m.Weight);
    }
    TGetKB kb;
    BuildGrpIndex(*Dm, list, weights, base, false, cancelled, kb);
    return kb;
  }
  std::map<int, TRow> Rows(const QString& ext = QStringLiteral("d")) const { return ReadRows(PricePath(Group, ext)); }
};

// Member A: close 100 then 120 (open 95, 100), volumes 2,000 and 3,000.
const std::vector<TBar> A = {{D1, 95, 110, 90, 100, 2000}, {D2, 100, 125, 100, 120, 3000}};

TEST_F(GrpIndexTest, IndexValuesAgainstHandComputedFigures) {
  const struct {
    const char* Name;
    std::vector<TMember> Members;
    std::vector<TIndexRow> Rows;
    const char* Notes;
  } cases[] = {
      // Close 100 x close / first close; open (1 + (open - close) / close) x close index;
      // traded value 100 x (close x volume) / its first value: 200, then 360.
      {"one member", {{"1001", "1", A}}, {{D1, 95, 110, 90, 100, 100}, {D2, 100, 125, 100, 120, 180}}, ""},
      // Weights 1 and 2: closes 100 + 2 x 50 = 200, then 120 + 2 x 60 = 240;
      // traded values 200 + 50 = 250, then 360 + 60 = 420.
      {"two members weighted by shares issued / 1,000",
       {{"1001", "1", A}, {"1002", "2", {{D1, 50, 50, 50, 50, 1000}, {D2, 60, 60, 60, 60, 1000}}}},
       {{D1, 97.5, 105, 95, 100, 100}, {D2, 110, 122.5, 110, 120, 168}},
       ""},
      // B lacks D2: its last close 50 counts with no volume (120 + 100 = 220).
      {"a missing date takes the last close and no volume",
       {{"1001", "1", {A[0], A[1], {D3, 120, 120, 120, 120, 1000}}},
        {"1002", "2", {{D1, 50, 50, 50, 50, 1000}, {D3, 60, 60, 60, 60, 1000}}}},
       {{D1, 97.5, 105, 95, 100, 100}, {D2, 100, 112.5, 100, 110, 144}, {D3, 120, 120, 120, 120, 72}},
       ""},
      // B starts on D2: D1 is A alone, D2 adds B's 2 x 60 to the sums; the
      // ratios to four decimals show in the open (0.9167 x 240 = 220.008).
      {"a member before its first bar adds nothing",
       {{"1001", "1", A}, {"1002", "2", {{D2, 60, 60, 60, 60, 1000}}}},
       {{D1, 95, 110, 90, 100, 100}, {D2, 220.01, 244.99, 220.01, 240, 210}},
       "Rec"},
      // B's D2 is no index date: A did not trade then.
      {"dates only where the first member traded",
       {{"1001", "1", {A[0], {D3, 120, 120, 120, 120, 1000}}},
        {"1002",
         "1",
         {{D1, 100, 100, 100, 100, 1000}, {D2, 500, 500, 500, 500, 1000}, {D3, 100, 100, 100, 100, 1000}}}},
       {{D1, 97.5, 105, 95, 100, 100}, {D3, 110, 110, 110, 110, 73.33}},
       ""},
      {"a member ending earlier is noted Last",
       {{"1001", "1", {A[0], A[1], {D3, 120, 120, 120, 120, 1000}}}, {"1002", "1", {{D1, 100, 100, 100, 100, 1000}}}},
       {{D1, 97.5, 105, 95, 100, 100}, {D2, 100, 112.5, 100, 110, 120}, {D3, 110, 110, 110, 110, 40}},
       "Last"},
      {"a member without a daily file or weight adds nothing",
       {{"1001", "1", A}, {"1009", "5", {}}, {"1002", "0", {{D1, 1, 1, 1, 1, 1}}}},
       {{D1, 95, 110, 90, 100, 100}, {D2, 100, 125, 100, 120, 180}},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const QString& ext : {QStringLiteral("d"), QStringLiteral("w"), QStringLiteral("m")})
      QFile::remove(PricePath(Group, ext));
    const TGetKB kb = Build(c.Members, D1);
    EXPECT_EQ(kb.Ret, static_cast<int>(c.Members.size()));
    EXPECT_EQ(kb.Cd, Group);
    EXPECT_EQ(kb.Tm, QString::fromLatin1(c.Notes));
    EXPECT_EQ(kb.ReadDt, c.Rows.back().Day);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), c.Rows.size());
    for (const TIndexRow& want : c.Rows) {
      SCOPED_TRACE(want.Day);
      const TRow& got = rows.at(want.Day);
      EXPECT_EQ(got.St, Currency(want.St));
      EXPECT_EQ(got.Hi, Currency(want.Hi));
      EXPECT_EQ(got.Lo, Currency(want.Lo));
      EXPECT_EQ(got.Ed, Currency(want.Ed));
      EXPECT_EQ(got.Dk, Currency(want.Dk));
      EXPECT_EQ(got.Ch, Currency());
    }
    EXPECT_EQ(kb.EdD, Currency(c.Rows.back().Ed));
    EXPECT_EQ(Rows(QStringLiteral("w")).rbegin()->second.Ed, Currency(c.Rows.back().Ed)) << "the weekly file follows";
    EXPECT_EQ(Rows(QStringLiteral("m")).rbegin()->second.Ed, Currency(c.Rows.back().Ed)) << "the monthly file follows";
  }
}

TEST_F(GrpIndexTest, BaseValuesAreKeptInEveryRow) {
  Build({{"1001", "1", A}}, D1);
  for (const auto& [day, row] : Rows()) {
    EXPECT_EQ(row.Uz, Currency(200)) << day << ": the first traded-value sum";
    EXPECT_EQ(row.Kz, Currency(100)) << day << ": the first value sum";
  }
}

TEST_F(GrpIndexTest, BaseDateLaterThanTheBarsStartsTheIndexThere) {
  const TGetKB kb = Build({{"1001", "1", {A[0], A[1], {D3, 132, 132, 132, 132, 3000}}}}, D2);
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows().at(D2).Ed, Currency(100));
  EXPECT_EQ(Rows().at(D3).Ed, Currency(110));
  EXPECT_EQ(kb.ReadDt, D3);
}

TEST_F(GrpIndexTest, BaseDateAfterTheLastBarGivesAnEmptyFile) {
  const TGetKB kb = Build({{"1001", "1", A}}, D4);
  EXPECT_EQ(kb.Ret, 0);
  EXPECT_TRUE(QFile::exists(PricePath(Group, QStringLiteral("d"))));
  EXPECT_TRUE(Rows().empty());
}

TEST_F(GrpIndexTest, CancelDuringTheMemberLoopLeavesTheThreeFilesAsTheyWere) {
  Build({{"1001", "1", A}}, D1);
  std::map<QString, QByteArray> before;
  for (const QString& ext : {QStringLiteral("d"), QStringLiteral("w"), QStringLiteral("m")})
    before[ext] = ReadFileBytes(PricePath(Group, ext));
  int asked = 0;
  const TGetKB kb =
      Build({{"1001", "1", {A[0], A[1], {D3, 150, 150, 150, 150, 1000}}}, {"1002", "1", {{D1, 10, 10, 10, 10, 10}}}},
            D1, [&] { return ++asked >= 1; });
  EXPECT_EQ(kb.Ret, 0);
  EXPECT_EQ(asked, 1) << "the loop stops after the member it was in";
  for (const auto& [ext, bytes] : before) EXPECT_EQ(ReadFileBytes(PricePath(Group, ext)), bytes) << ext.toStdString();
}

}  // namespace

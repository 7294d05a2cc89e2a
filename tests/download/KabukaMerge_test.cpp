// Plain daily bars merged into a code's price files: the bars already
// there, the gap test for an unannounced split, the margin table when the
// new bars call for it, the weekly and monthly files and the summary.
#include <gtest/gtest.h>

#include <QDir>

#include "FakeSites.h"
#include "common/FullDisk.h"
#include "platform/ProgramFolder.h"
#include "download/WebDm.h"

namespace {

// Ready-made daily bars go to KabukasToCds, and the price files and the summary it fills are then
// checked. A usual test first seeds a code's files, because the merge is judged against the bars
// already stored: which stay, how far the new open lies from the old price, how many bars are new.
// Requests for the margin table are counted on the fake server, since that read depends on the new
// bars. Ret carries the outcome: the number of bars written, 0 for a refused code, -99 for a
// suspected split.
class KabukaMergeTest : public FakeSiteTest {
 protected:
  const QString Code = QStringLiteral("7203");
  // High and low lie 5 outside the open and close, so Bar(Wed, 124, 125) runs from 119 to 130. Ed
  // and Ch are equal, as for a bar with nothing to adjust.
  TKabuka Bar(int day, double st, double ed, double dk = 1000) const {
    TKabuka k;
    k.Cd = Code;
    k.Dt = day;
    k.St = Currency(st);
    k.Hi = Currency(std::max(st, ed) + 5);
    k.Lo = Currency(std::min(st, ed) - 5);
    k.Ed = k.Ch = Currency(ed);
    k.Dk = Currency(dk);
    return k;
  }
  // Weekday bars from First to Last, each at Price.
  static std::vector<TFakeBar> Flat(int first, int last, double price) {
    std::vector<TFakeBar> out = Weekdays(first, last);
    for (TFakeBar& b : out) b.St = b.Hi = b.Lo = b.Ed = b.Ch = price;
    return out;
  }
  // The count covers the whole test so far, so a loop has to compare it with the value before its
  // own merge.
  int MarginReads() const { return static_cast<int>(TargetsWith("styl=margin").size()); }
  QStringList ScratchFiles() const { return QDir(Dat()).entryList({QStringLiteral("*.tmp")}, QDir::Files); }
};

TEST_F(KabukaMergeTest, BarsAlreadyThereStayButTheNewestIsWritten) {
  Seed(Code, Weekdays(Wed - 30, Wed));
  const auto before = ReadRows(PricePath(Code, QStringLiteral("d")));
  TGetKB kb;
  // The first two bars fall on days the file already has and are dropped; the bar for the newest
  // day replaces its row. Hence Ret is 1 for three bars passed.
  Dm->KabukasToCds({Bar(Wed - 2, 150, 151), Bar(Wed - 1, 152, 153), Bar(Wed, 124, 125)}, kb);
  EXPECT_EQ(kb.Ret, 1);
  const auto after = ReadRows(PricePath(Code, QStringLiteral("d")));
  EXPECT_EQ(after.at(Wed - 2).Ed, before.at(Wed - 2).Ed);
  EXPECT_EQ(after.at(Wed - 1).Ed, before.at(Wed - 1).Ed);
  EXPECT_EQ(after.at(Wed).Ed, Currency(125));
  EXPECT_EQ(after.at(Wed).St, Currency(124));
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(kb.Kind, 4);
  EXPECT_EQ(kb.Cd, Code);
  EXPECT_EQ(kb.ReadDt, Wed);
  EXPECT_EQ(kb.EndDt, Wed);
  EXPECT_EQ(kb.FirstDt, Weekdays(Wed - 30, Wed).front().Day);
  EXPECT_GT(kb.Up, 0);
  EXPECT_EQ(kb.EdD, Currency(125));
  EXPECT_EQ(kb.EdW, Currency(125)) << "the weekly file follows";
  EXPECT_EQ(kb.EdM, Currency(125)) << "the monthly file follows";
  EXPECT_EQ(ReadRows(PricePath(Code, QStringLiteral("w"))).rbegin()->second.Ed, Currency(125));
  EXPECT_EQ(ReadRows(PricePath(Code, QStringLiteral("m"))).rbegin()->second.Ed, Currency(125));
  EXPECT_EQ(MarginReads(), 0) << "one new Wednesday bar reads no margin table";
}

TEST_F(KabukaMergeTest, GapAgainstThePriceLimitSuggestsASplit) {
  // The limit width at 1,200 yen is 300 yen: a gap beyond 450 yen is suspect.
  const struct {
    const char* Name;
    double Open;
    int Ret;
  } cases[] = {{"open 1,700 after 1,200", 1700, -99},
               {"open 700 after 1,200", 700, -99},
               {"open 1,550 after 1,200", 1550, 1},
               {"open 1,650 after 1,200 (exactly 1.5 widths)", 1650, 1}};
  // An open 500 yen from 1,200 on either side is beyond 450 and gives -99, while exactly 450 still
  // passes, so the comparison is strict. Each case seeds again because the merge before it has
  // stored a bar for Wed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Seed(Code, Flat(Wed - 30, Wed - 1, 1200));
    TGetKB kb;
    Dm->KabukasToCds({Bar(Wed, c.Open, c.Open)}, kb);
    EXPECT_EQ(kb.Ret, c.Ret);
    EXPECT_EQ(ReadRows(PricePath(Code, QStringLiteral("d"))).at(Wed).St, Currency(c.Open))
        << "the new bar is stored either way";
    if (c.Ret < 0) EXPECT_EQ(kb.ReadDt, 0) << "no summary figures for a suspected split";
  }
  // An old gap before the tail is no news.
  std::vector<TFakeBar> old = Flat(Wed - 40, Wed - 1, 1200);
  // Up to Wed - 21 the price is 400 and from Wed - 20 it is 1,200, so the jump lies inside the
  // stored bars and the new open is just 10 yen from the last close.
  for (TFakeBar& b : old)
    if (b.Day < Wed - 20) b.St = b.Hi = b.Lo = b.Ed = b.Ch = 400;
  Seed(Code, old);
  TGetKB kb;
  Dm->KabukasToCds({Bar(Wed, 1210, 1220)}, kb);
  EXPECT_EQ(kb.Ret, 1);
}

TEST_F(KabukaMergeTest, MarginTableWhenTheNewBarsCallForIt) {
  const struct {
    const char* Name;
    int WebSinyo;
    // Wed - 7 leaves Thursday, Friday, Monday, Tuesday and Wednesday as new, which is five bars
    // and enough for a read even with WebSinyo 0.
    int SeedTo;  // the file's last bar; the rows run from the next weekday to Wed
    bool Reads;
  } cases[] = {
      {"WebSinyo 2, a new Tuesday bar", 2, Wed - 2, true},  // rows Tue, Wed
      {"WebSinyo 2, a new Wednesday bar only", 2, Wed - 1, false},
      {"WebSinyo 0, five new bars", 0, Wed - 7, true},
      {"WebSinyo 0, one new bar", 0, Wed - 1, false},
      {"WebSinyo 1, one new bar", 1, Wed - 1, true},
  };
  MarginRows(Code.toLatin1(), {{Wed - 5, 100, 900, 10, 20, 9}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Dm->Options.WebSinyo = c.WebSinyo;
    Seed(Code, Weekdays(Wed - 60, c.SeedTo));
    TKabukas rows;
    for (const TFakeBar& b : Weekdays(c.SeedTo + 1, Wed)) rows.push_back(Bar(b.Day, b.Ed, b.Ed));
    const int before = MarginReads();
    TGetKB kb;
    Dm->KabukasToCds(rows, kb);
    EXPECT_EQ(kb.Ret, static_cast<int>(rows.size()));
    EXPECT_EQ(MarginReads() - before, c.Reads ? 1 : 0);
    if (c.Reads) {
      EXPECT_EQ(kb.KzW, Currency(900));
      EXPECT_EQ(ReadRows(PricePath(Code, QStringLiteral("d"))).at(Wed).Kz, Currency(900))
          << "the report carried forward onto the new bars";
    } else {
      EXPECT_EQ(kb.KzW, Currency());
    }
    EXPECT_TRUE(ScratchFiles().isEmpty()) << ScratchFiles().join(',').toStdString();
  }
}

TEST_F(KabukaMergeTest, NothingForNoRowsOrACodeThatIsNoFileName) {
  TGetKB kb;
  // A value that differs from the 0 of a refused code, so that an early return for an empty list
  // can be told from a result.
  kb.Ret = 7;
  Dm->KabukasToCds({}, kb);
  EXPECT_EQ(kb.Ret, 7) << "untouched";
  TKabuka bad = Bar(Wed, 100, 100);
  bad.Cd = QStringLiteral("../x");
  Dm->KabukasToCds({bad}, kb);
  EXPECT_EQ(kb.Ret, 0);
  EXPECT_TRUE(QDir(Dat()).entryList(QDir::Files).isEmpty());
}

// A disk that is full when the files are stored: the merge reports the
// failure and the daily, weekly and monthly files stay byte for byte.
TEST_F(KabukaMergeTest, AFullDiskLosesNoPriceFile) {
  TFullDisk disk;
  SetProgramFolder(disk.Path());
  QDir().mkpath(disk.Path() + "Dat");
  Seed(Code, Weekdays(Wed - 30, Wed - 1));
  QByteArray before[3];
  const char* exts[3] = {"d", "w", "m"};
  for (int i = 0; i < 3; ++i) before[i] = ReadFileBytes(PricePath(Code, QString::fromLatin1(exts[i])));
  const TFullDisk::TResult r = disk.Run([this] {
    TGetKB kb;
    Dm->KabukasToCds({Bar(Wed, 121, 122)}, kb);
    // True stands for the wrong outcome: rows counted as written, or no failure text. The expected
    // false therefore needs both Ret at 0 or below and a text in Fail.
    return kb.Ret > 0 || kb.Fail.isEmpty();
  });
  ASSERT_TRUE(r.Exited);
  EXPECT_FALSE(r.Ok) << "the failure is reported, nothing counted as written";
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ReadFileBytes(PricePath(Code, QString::fromLatin1(exts[i]))), before[i]) << exts[i];
  // Hidden files are counted too, so a scratch file left beside the three price files would be
  // noticed.
  EXPECT_EQ(QDir(disk.Path() + "Dat").entryList(QDir::Files | QDir::Hidden).size(), 3)
      << QDir(disk.Path() + "Dat").entryList(QDir::Files | QDir::Hidden).join(',').toStdString();
  SetProgramFolder(Home.Path());
}

}  // namespace

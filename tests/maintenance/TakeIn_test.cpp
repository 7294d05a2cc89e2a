// Taking in another PC's data: what is copied, the own data folder refused,
// and a failed or cancelled take-in leaving this PC's data as it was.
#include "maintenance/TakeIn.h"

#include <gtest/gtest.h>

#include "components/files/Files.h"
#include "maintenance/BackupFixture.h"

namespace {

// Two folders stand for the two PCs, and every file's content begins with "other:" or "mine:", so
// a test can tell after a take-in where a file came from. The refusal and failure tests compare
// the whole data folder with a picture taken before the call.
class TakeInTest : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    Other = Home.Path() + "other/";
    for (const char* name : {"Cd.db", "Kz.db", "Tr.db", "Trading.db", "DefIni.cht", "UserScr.cht", "Other.cht",
                             "7203.day", "7203.lin", "7203.cht", "6758.day", "9999.day"})
      WriteAs(Other + name, QByteArray("other:") + name);
    for (const char* name : {"Cd.db", "Kz.db", "DefIni.cht", "7203.day", "1332.day"})
      WriteAs(Dat + name, QByteArray("mine:") + name);
  }
  // Table files as tables, others as plain bytes.
  static void WriteAs(const QString& path, const QByteArray& tag) {
    // Tables have to be real ones, since the take-in refuses a table it cannot read.
    if (path.endsWith(".db"))
      WriteTable(path, tag);
    else
      Write(path, tag);
  }
  QString Other;
};

// Ten of the other PC's twelve files arrive. Other.cht is left out although it is a chart file,
// and 9999.day because its code is not in the list. 1332.day exists on this PC alone and stays.
TEST_F(TakeInTest, CopiesMastersChartSettingsAndTheMarketListsFiles) {
  const TTakeInResult r = TakeInData(Other, Dat, {"7203", "6758"});
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  QStringList names;
  for (const auto& [name, bytes] : PictureOf(Dat))
    names << name + (TagOf(Dat + name).startsWith("other:") ? "=other" : "=mine");
  EXPECT_EQ(names, QStringList({"1332.day=mine", "6758.day=other", "7203.cht=other", "7203.day=other", "7203.lin=other",
                                "Cd.db=other", "DefIni.cht=other", "Kz.db=other", "Tr.db=other", "Trading.db=other",
                                "UserScr.cht=other"}));
}

TEST_F(TakeInTest, AFailedOrCancelledTakeInRestoresEverything) {
  const TFolderPicture before = PictureOf(Dat);
  int calls = 0;
  TTakeInResult r = TakeInData(Other, Dat, {"7203", "6758"}, {}, [&](const QString& s, const QString& t, QString* e) {
    // The eighth copy fails after seven went through, so the take-in has changes to undo. Aborted
    // stays false, which tells a failure from a cancel.
    if (++calls == 8) return false;
    return CopyFile_(s, t, false, e);
  });
  EXPECT_FALSE(r.Ok);
  EXPECT_FALSE(r.Aborted);
  EXPECT_EQ(PictureOf(Dat), before);
  // The progress callback cancels by returning false, here once 7 files are done. The same picture
  // serves again because the failed run above must have restored the folder.
  r = TakeInData(Other, Dat, {"7203", "6758"}, [](int done, int) { return done < 7; });
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.Aborted);
  EXPECT_EQ(PictureOf(Dat), before);
}

// The other PC's stock master cut to half is refused by name before
// anything of this PC's is replaced.
TEST_F(TakeInTest, ADamagedTableOfTheOtherPcIsRefusedAndNothingChanges) {
  const QByteArray cd = ReadFileBytes(Other + "Cd.db");
  // Half a table still exists and has content, so checking that the file is there would not be
  // enough to refuse it.
  Write(Other + "Cd.db", cd.left(cd.size() / 2));
  const TFolderPicture before = PictureOf(Dat);
  const TTakeInResult r = TakeInData(Other, Dat, {"7203", "6758"});
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.Error.startsWith("「" + Other + "Cd.db」は読み込めないため")) << r.Error.toStdString();
  EXPECT_EQ(PictureOf(Dat), before);
}

TEST_F(TakeInTest, TheOwnDataFolderIsRefused) {
  const TFolderPicture before = PictureOf(Dat);
  // The path is written without the closing slash that Dat has, so a plain comparison of the two
  // strings would not recognise the folder as the same.
  const TTakeInResult r = TakeInData(Home.Path() + "Dat", Dat, {"7203"});
  EXPECT_FALSE(r.Ok);
  EXPECT_FALSE(r.Error.isEmpty());
  EXPECT_EQ(PictureOf(Dat), before);
}

}  // namespace

// A stock's own files: the state texts, and a deletion that counts only the
// files it really deleted, the "0" inputs and the settings files included.
#include "maintenance/KBFileSet.h"

#include "PriceFilesFixture.h"

namespace {

// Checks the state and time texts shown for a stock's files, then the deletion of those files. The
// paths are derived from the code alone, dummy files are written at them, and ticks choose which
// to delete. The returned count is compared with what is left on disk.
TEST(KBFileSetTexts, StatesAndTimes) {
  EXPECT_EQ(KBPriceStateText(true, 1234), QStringLiteral("正常　1,234 Rec"));
  EXPECT_EQ(KBPriceStateText(true, 0), QStringLiteral("破損の可能性"));
  EXPECT_EQ(KBPriceStateText(false, 0), QStringLiteral("該当なし"));
  EXPECT_EQ(KBOtherStateText(false), QStringLiteral("該当なし"));
  EXPECT_EQ(KBOtherStateText(true), QString());
  EXPECT_EQ(KBFileTimeText(0), QStringLiteral("----/--/-- --:--:--"));
  EXPECT_EQ(KBFileTimeText(DayOf(2024, 3, 4) + 0.5), QStringLiteral("2024/03/04 12:00:00"));
}

class KBFileSetTest : public PriceFilesTest {};

TEST_F(KBFileSetTest, DeletesTheTickedFilesAndCountsThem) {
  const TKBFileSet files = KBFileSetOf(QStringLiteral("7203"));
  EXPECT_TRUE(files.Price[1].endsWith(QStringLiteral("/Dat/7203.d")));
  // A simulation input is the price file's path with "0" added, as in 7203.d and 7203.d0.
  EXPECT_EQ(files.Sim[1], files.Price[1] + QStringLiteral("0"));
  for (const QString& f : {files.Price[1], files.Price[2], files.Sim[1], files.Sim[2], files.Cht, files.Lin})
    ASSERT_TRUE(WriteFileBytes(f, "x"));
  TKBDelTicks ticks;
  ticks.Price[1] = true;
  ticks.Sim = true;
  EXPECT_EQ(DeleteKBFileSet(files, ticks), 3) << "the daily file and both my-simulation inputs";
  // Price[2] was written but not ticked, so it has to survive.
  EXPECT_TRUE(QFile::exists(files.Price[2]));
  EXPECT_FALSE(QFile::exists(files.Sim[2]));
  EXPECT_EQ(DeleteKBFileSet(files, ticks), 0) << "nothing left to delete";
  TKBDelTicks settings;
  settings.Cht = settings.Lin = true;
  EXPECT_EQ(DeleteKBFileSet(files, settings), 2);
  EXPECT_FALSE(TKBDelTicks().Any());
  // An empty code gives an empty path, not one made of the folder and an extension.
  EXPECT_TRUE(KBFileSetOf(QString()).Price[0].isEmpty());
}

}  // namespace

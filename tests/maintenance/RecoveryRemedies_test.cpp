// The recovery wizard's file remedies change exactly their files; the reset
// of every chart setting touches nothing when its safety copy fails.
#include "maintenance/RecoveryRemedies.h"

#include <gtest/gtest.h>

#include "maintenance/BackupFixture.h"

namespace {

// Each test takes a picture of the data folder, runs one remedy and compares the whole folder with
// the picture minus the names that should be gone. A file removed too many, one left over or a
// changed byte all fail the same comparison.
class RecoveryRemediesTest : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    // Both cases of the extensions are present, since the remedies must match them regardless of
    // case. Each file contains its own name, so no two have the same bytes, and the .db files are
    // plain text, not tables.
    for (const char* name : {"DefIni.cht", "UserScr.cht", "7203.cht", "6758.CHT", "7203.lin", "6758.LIN", "7203.d0",
                             "7203.w0", "7203.day", "Cd.db", "Trading.db", "TreeSjJun0.txt"})
      Write(Dat + name, QByteArray("[S]\r\nname=") + name + "\r\n");
  }
  // The picture is taken by value, so the caller's copy stays complete.
  static TFolderPicture Without(TFolderPicture picture, const QStringList& names) {
    for (const QString& n : names) picture.erase(n);
    return picture;
  }
};

// UserScr.cht goes together with the charts of single stocks, also the one with the upper-case
// extension; drawings, prices and tables stay.
TEST_F(RecoveryRemediesTest, ResetOfEveryChartSettingKeepsOnlyDefIniOfTheChartFiles) {
  const TFolderPicture before = PictureOf(Dat);
  QString error;
  ASSERT_TRUE(ResetChartFiles(Dat, &error)) << error.toStdString();
  EXPECT_EQ(PictureOf(Dat), Without(before, {"UserScr.cht", "7203.cht", "6758.CHT"}));
}

TEST_F(RecoveryRemediesTest, AFailedSafetyCopyResetsNothing) {
  struct TCase {
    const char* Name;
    std::function<void(const QString&)> Arrange;
  };
  const TCase cases[] = {
      {"no DefIni.cht", [](const QString& dat) { QFile::remove(dat + "DefIni.cht"); }},
      {"DefIni.bak cannot be written", [](const QString& dat) { QDir().mkpath(dat + "DefIni.bak/x"); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Arrange(Dat);
    // Taken after Arrange, so that the prepared obstacle itself does not count as a change.
    const TFolderPicture before = PictureOf(Dat);
    QString error;
    EXPECT_FALSE(ResetChartFiles(Dat, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(PictureOf(Dat), before);
  }
}

// The count of 4 is made of two .lin files, one .d0 and one .w0. The price file 7203.day has the
// same code in its name and must survive.
TEST_F(RecoveryRemediesTest, ClearingDrawingsRemovesDrawingsAndOwnSimulationInputsOnly) {
  const TFolderPicture before = PictureOf(Dat);
  EXPECT_EQ(ClearDrawingFiles(Dat), 4);
  EXPECT_EQ(PictureOf(Dat), Without(before, {"7203.lin", "6758.LIN", "7203.d0", "7203.w0"}));
}

// A table can be named without its extension, as in "cdsKz:", while a file name alone is not
// enough: UserScr.cht is no table.
TEST_F(RecoveryRemediesTest, ErrorTextsThatNameATable) {
  const struct {
    const char* Text;
    bool Names;
  } cases[] = {
      {"Trading.db を開けません", true},
      {"cdsKz: Field 'X' not found", true},
      {"Tr.db", true},
      {"", false},
      {"ファイルがありません", false},
      {"UserScr.cht", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrTextNamesTable(QString::fromUtf8(c.Text)), c.Names) << c.Text;
}

// An existing chart file of zero bytes counts as unusable, the same as a missing one.
TEST_F(RecoveryRemediesTest, StatusChecksOfTablesAndChartFiles) {
  EXPECT_TRUE(ChtFileUsable(Dat + "DefIni.cht"));
  Write(Dat + "Empty.cht", "");
  EXPECT_FALSE(ChtFileUsable(Dat + "Empty.cht"));
  EXPECT_FALSE(ChtFileUsable(Dat + "Missing.cht"));
  EXPECT_FALSE(TableFileOpens(Dat + "Cd.db"));  // not a table
  EXPECT_FALSE(TableFileOpens(Dat + "Missing.db"));
}

}  // namespace

// The list copy that happens whole or not at all: a failure at any file, in
// the copy or in the rename, and a cancel leave every target byte for byte
// as before, with no copy or kept file left behind.
#include "maintenance/FileListCopy.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "components/files/Files.h"
#include "maintenance/BackupFixture.h"

namespace {

class FileListCopyTest : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    Src = Home.Path() + "src/";
    for (int i = 0; i < 5; ++i) Write(Src + QStringLiteral("f%1.db").arg(i), "new" + QByteArray::number(i));
    // Targets 0, 2 and 4 exist before; 1 and 3 are new.
    for (int i : {0, 2, 4}) Write(Dat + QStringLiteral("f%1.db").arg(i), "old" + QByteArray::number(i));
  }
  std::vector<TFileCopyPair> Pairs() const {
    std::vector<TFileCopyPair> pairs;
    for (int i = 0; i < 5; ++i)
      pairs.push_back({Src + QStringLiteral("f%1.db").arg(i), Dat + QStringLiteral("f%1.db").arg(i)});
    return pairs;
  }
  QString Src;
};

TEST_F(FileListCopyTest, CopiesEveryFileAndLeavesNothingAside) {
  TFileListCopy copy(Pairs());
  ASSERT_TRUE(copy.Run()) << copy.ErrorText().toStdString();
  copy.Commit();
  EXPECT_EQ(copy.Count(), 5);
  TFolderPicture expected;
  for (int i = 0; i < 5; ++i) expected[QStringLiteral("f%1.db").arg(i)] = "new" + QByteArray::number(i);
  EXPECT_EQ(PictureOf(Dat), expected);
  // A copy is as readable as its source, not private to the copier.
  EXPECT_EQ(QFileInfo(Dat + "f1.db").permissions(), QFileInfo(Src + "f1.db").permissions());
}

// A copy that fails at file N (1-based) of five.
class FileListCopyFailAt : public FileListCopyTest, public ::testing::WithParamInterface<int> {};

TEST_P(FileListCopyFailAt, LeavesTheTargetsAsTheyWere) {
  const TFolderPicture before = PictureOf(Dat);
  TFileListCopy copy(Pairs());
  int calls = 0;
  copy.CopyOne = [&](const QString& s, const QString& t, QString* e) {
    if (++calls == GetParam()) return false;
    return CopyFile_(s, t, false, e);
  };
  EXPECT_FALSE(copy.Run());
  EXPECT_EQ(copy.Count(), 0);
  EXPECT_FALSE(copy.ErrorText().isEmpty());
  EXPECT_EQ(PictureOf(Dat), before);
}
INSTANTIATE_TEST_SUITE_P(EachFile, FileListCopyFailAt, ::testing::Values(1, 3, 5));

TEST_F(FileListCopyTest, ARenameThatFailsMidwayPutsTheReplacedFilesBack) {
  // A folder where the fourth file should go: its copy is made, but nothing
  // can be renamed over a folder, after three files were already swapped.
  QDir().mkpath(Dat + "f3.db");
  Write(Dat + "f3.db/inner", "kept");
  const TFolderPicture before = PictureOf(Dat);
  TFileListCopy copy(Pairs());
  EXPECT_FALSE(copy.Run());
  EXPECT_EQ(PictureOf(Dat), before);
}

TEST_F(FileListCopyTest, ACancelMidwayCopiesNothing) {
  const TFolderPicture before = PictureOf(Dat);
  TFileListCopy copy(Pairs());
  copy.Progress = [](int done, int) { return done < 2; };
  EXPECT_FALSE(copy.Run());
  EXPECT_TRUE(copy.Cancelled());
  EXPECT_EQ(PictureOf(Dat), before);
}

TEST_F(FileListCopyTest, RollbackAfterASuccessfulRunPutsEverythingBack) {
  const TFolderPicture before = PictureOf(Dat);
  TFileListCopy copy(Pairs());
  ASSERT_TRUE(copy.Run());
  EXPECT_NE(PictureOf(Dat), before);
  EXPECT_TRUE(copy.Rollback());
  EXPECT_EQ(PictureOf(Dat), before);
}

TEST_F(FileListCopyTest, DestroyedWithoutCommitRollsBack) {
  const TFolderPicture before = PictureOf(Dat);
  {
    TFileListCopy copy(Pairs());
    ASSERT_TRUE(copy.Run());
  }
  EXPECT_EQ(PictureOf(Dat), before);
}

TEST_F(FileListCopyTest, StampNowDatesTheCopiesByTheCopy) {
  const QString old = Src + "f0.db";
  QFile f(old);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5)), QFileDevice::FileModificationTime));
  f.close();
  for (bool stamp : {false, true}) {
    TFileListCopy copy({{old, Dat + "f0.db"}});
    copy.StampNow = stamp;
    ASSERT_TRUE(copy.Run());
    copy.Commit();
    EXPECT_EQ(QFileInfo(Dat + "f0.db").lastModified().date() == QDate::currentDate(), stamp);
  }
}

}  // namespace

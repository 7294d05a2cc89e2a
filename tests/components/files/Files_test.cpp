#include "components/files/Files.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "platform/ProgramFolder.h"

namespace {
class FilesTest : public ::testing::Test {
 protected:
  QString P(const QString& name) const { return Folder.Path() + name; }
  TScopedProgramFolder Folder;
};
}  // namespace

TEST_F(FilesTest, ProgramFolderAndNames) {
  EXPECT_EQ(GetExePath(), ProgramFolder());
  EXPECT_TRUE(GetExePath().endsWith('/'));
  EXPECT_FALSE(ExeFileName().contains('/'));
  EXPECT_TRUE(GetTempDir().endsWith('/'));
}

TEST_F(FilesTest, FileSizeOf) {
  ASSERT_TRUE(WriteFileBytes(P("empty.txt"), ""));
  ASSERT_TRUE(WriteFileBytes(P("b.csv"), "12345"));
  ASSERT_TRUE(WriteFileBytes(P("a.csv"), "1"));
  EXPECT_EQ(FileSizeOf(P("missing.txt")), -1);
  EXPECT_EQ(FileSizeOf(P("empty.txt")), 0);
  EXPECT_EQ(FileSizeOf(P("*.csv")), 1);  // the first match by name
  EXPECT_EQ(FileSizeOf(P("B.CSV?")), -1);
  EXPECT_EQ(FileSizeOf(P("?.CSV")), 1);  // wildcards ignore case
}

TEST_F(FilesTest, GetFileDate) {
  EXPECT_EQ(GetFileDate(P("missing")), 0);
  ASSERT_TRUE(WriteFileBytes(P("d.txt"), "x"));
  QFile f(P("d.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 1, 5), QTime(12, 0)), QFileDevice::FileModificationTime));
  f.close();
  EXPECT_DOUBLE_EQ(GetFileDate(P("d.txt")), 45296.5);  // 2024/01/05 noon as a day serial
}

TEST_F(FilesTest, DeleteFiles) {
  EXPECT_FALSE(DeleteFiles(P("*.log")));  // nothing matches
  ASSERT_TRUE(WriteFileBytes(P("Error3.log"), "x"));
  ASSERT_TRUE(WriteFileBytes(P("Error3.png"), "x"));
  ASSERT_TRUE(WriteFileBytes(P(".Error3.hidden"), "x"));
  ASSERT_TRUE(WriteFileBytes(P("Error30.log"), "x"));
  EXPECT_TRUE(DeleteFiles(P("Error3.*")));
  EXPECT_FALSE(QFile::exists(P("Error3.log")));
  EXPECT_FALSE(QFile::exists(P("Error3.png")));
  EXPECT_TRUE(QFile::exists(P("Error30.log")));
  EXPECT_TRUE(QFile::exists(P(".Error3.hidden")));

  // A folder among the matches: the files go, the answer is false.
  ASSERT_TRUE(QDir().mkpath(P("x.dir")));
  ASSERT_TRUE(WriteFileBytes(P("y.dir"), "x"));
  EXPECT_FALSE(DeleteFiles(P("*.dir")));
  EXPECT_FALSE(QFile::exists(P("y.dir")));
  EXPECT_TRUE(QDir(P("x.dir")).exists());
}

TEST_F(FilesTest, CopyFile) {
  EXPECT_FALSE(CopyFile_(P("missing"), P("dst"), false));
  EXPECT_FALSE(QFile::exists(P("dst")));
  ASSERT_TRUE(WriteFileBytes(P("src"), "new"));
  ASSERT_TRUE(WriteFileBytes(P("dst"), "old content"));
  EXPECT_FALSE(CopyFile_(P("src"), P("dst"), true));
  EXPECT_EQ(ReadFileBytes(P("dst")), "old content");
  EXPECT_TRUE(CopyFile_(P("src"), P("dst"), false));
  EXPECT_EQ(ReadFileBytes(P("dst")), "new");
  EXPECT_DOUBLE_EQ(GetFileDate(P("dst")), GetFileDate(P("src")));  // the copy keeps the source's date
  EXPECT_FALSE(CopyFile_(P("src"), P("no/such/folder/dst"), false));
}

// A copy goes in pieces: empty, one whole piece, and pieces with a rest all
// arrive byte for byte.
TEST_F(FilesTest, CopyKeepsEveryByteWhateverItsSize) {
  for (const int size : {0, 1, 64 * 1024, 3 * 64 * 1024 + 17}) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) bytes[i] = char((i * 131) ^ (i >> 8));
    ASSERT_TRUE(WriteFileBytes(P("big"), bytes));
    EXPECT_TRUE(CopyFile_(P("big"), P("bigcopy"), false)) << size;
    EXPECT_EQ(ReadFileBytes(P("bigcopy")), bytes) << size;
  }
}

TEST_F(FilesTest, ShellOperations) {
  ASSERT_TRUE(QDir().mkpath(P("Dat/sub")));
  ASSERT_TRUE(WriteFileBytes(P("Dat/Cd.db"), "cd"));
  ASSERT_TRUE(WriteFileBytes(P("Dat/Kz.db"), "kz"));
  ASSERT_TRUE(WriteFileBytes(P("Dat/sub/7203.d"), "bars"));
  bool aborted = true;
  // A list of sources into a folder that does not exist yet.
  EXPECT_TRUE(ShFileOp(P("Dat/Cd.db") + QChar(0) + P("Dat/Kz.db"), P("BackUp1"), FO_COPY, aborted));
  EXPECT_FALSE(aborted);
  EXPECT_EQ(ReadFileBytes(P("BackUp1/Cd.db")), "cd");
  EXPECT_EQ(ReadFileBytes(P("BackUp1/Kz.db")), "kz");
  // A folder with its content.
  EXPECT_TRUE(ShFileOpSilent(P("Dat"), P("Copy"), FO_COPY));
  EXPECT_EQ(ReadFileBytes(P("Copy/sub/7203.d")), "bars");
  // Wildcards, overwriting.
  ASSERT_TRUE(WriteFileBytes(P("BackUp1/Cd.db"), "stale"));
  EXPECT_TRUE(ShFileOpSilent(P("Dat/*.db"), P("BackUp1"), FO_COPY));
  EXPECT_EQ(ReadFileBytes(P("BackUp1/Cd.db")), "cd");
  EXPECT_TRUE(ShFileOpSilent(P("Copy"), P("Moved"), FO_MOVE));
  EXPECT_FALSE(QDir(P("Copy")).exists());
  EXPECT_EQ(ReadFileBytes(P("Moved/sub/7203.d")), "bars");
  EXPECT_TRUE(ShFileOpSilent(P("Moved/Cd.db"), P("Moved/Cd.bak"), FO_RENAME));
  EXPECT_TRUE(QFile::exists(P("Moved/Cd.bak")));
  EXPECT_TRUE(ShFileOpSilent(P("Moved/*.*"), {}, FO_DELETE));
  EXPECT_TRUE(QDir(P("Moved")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
  EXPECT_FALSE(ShFileOpSilent(P("Missing/*.*"), {}, FO_DELETE));
}

// A copy onto a full disk fails without a trace: a new target is never left
// empty, an old one keeps its bytes, and no temporary file stays behind.
TEST_F(FilesTest, CopyOntoAFullDiskLeavesNothingBehind) {
  ASSERT_TRUE(WriteFileBytes(P("Cd.db"), QByteArray(20000, 'm')));
  TFullDisk disk;
  ASSERT_TRUE(WriteFileBytes(disk.Path() + "Kz.db", "old master"));
  const TFullDisk::TResult r = disk.Run([&] {
    return !CopyFile_(P("Cd.db"), disk.Path() + "Cd.db", true) && !CopyFile_(P("Cd.db"), disk.Path() + "Kz.db", false);
  });
  ASSERT_TRUE(r.Exited);
  EXPECT_TRUE(r.Ok);
  EXPECT_FALSE(QFile::exists(disk.Path() + "Cd.db"));
  EXPECT_EQ(ReadFileBytes(disk.Path() + "Kz.db"), "old master");
  EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Kz.db"});
}

#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "common/FullDisk.h"
#include "common/TestSupport.h"

namespace {

QStringList HiddenFiles(const QString& folder) { return QDir(folder).entryList({".*"}, QDir::Files | QDir::Hidden); }

}  // namespace

TEST(AtomicFile, ReplacesWholeAndKeepsThePermissions) {
  TScopedProgramFolder home;
  const QString file = home.Path() + "a.ini";
  ASSERT_TRUE(WriteFileBytes(file, "old"));
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  QString error;
  ASSERT_TRUE(WriteFileAtomic(file, QByteArray(100000, 'n'), &error)) << error.toStdString();
  EXPECT_EQ(ReadFileBytes(file), QByteArray(100000, 'n'));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(HiddenFiles(home.Path()).isEmpty());

  // Not committed: the old file stays and the temporary file goes.
  {
    TAtomicFile f(file);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.Write("half"));
    EXPECT_EQ(HiddenFiles(home.Path()).size(), 1);
  }
  EXPECT_EQ(ReadFileBytes(file), QByteArray(100000, 'n'));
  EXPECT_TRUE(HiddenFiles(home.Path()).isEmpty());

  // A folder in the target's place, and a missing folder.
  ASSERT_TRUE(QDir().mkpath(home.Path() + "dir.ini"));
  EXPECT_FALSE(WriteFileAtomic(home.Path() + "dir.ini", "x", &error));
  EXPECT_TRUE(error.contains("dir.ini"));
  EXPECT_FALSE(WriteFileAtomic(home.Path() + "none/x.ini", "x", &error));
}

// Inside a folder-sync scope (nested too) a commit replaces the target at
// once: the next reader on any thread sees the new bytes, not the old.
TEST(AtomicFile, InsideAFolderSyncScopeTheNewFileIsInPlaceAtOnce) {
  TScopedProgramFolder home;
  const QString file = home.Path() + "a.cht";
  ASSERT_TRUE(WriteFileBytes(file, "old"));
  {
    const TFolderSyncScope outer;
    ASSERT_TRUE(WriteFileAtomic(file, "first"));
    EXPECT_EQ(ReadFileBytes(file), QByteArray("first"));
    {
      const TFolderSyncScope inner;
      ASSERT_TRUE(WriteFileAtomic(file, "second"));
      EXPECT_EQ(ReadFileBytes(file), QByteArray("second"));
    }
    ASSERT_TRUE(WriteFileAtomic(file, "third"));
    EXPECT_EQ(ReadFileBytes(file), QByteArray("third"));
    EXPECT_TRUE(HiddenFiles(home.Path()).isEmpty());
  }
  EXPECT_EQ(ReadFileBytes(file), QByteArray("third"));
}

// On a full disk every kind of failure leaves the old bytes, no temporary
// file, and an error text that names the file.
TEST(AtomicFile, FullDiskKeepsTheOldFile) {
  TFullDisk disk;
  const QString file = disk.Path() + "Ruvelo.ini";
  const QByteArray old = "[Option]\r\nVer=18\r\n";
  ASSERT_TRUE(WriteFileBytes(file, old));
  const TFullDisk::TResult r = disk.Run([&] {
    QString error;
    const bool ok = WriteFileAtomic(file, QByteArray(64 * 1024, 's'), &error);
    fprintf(stderr, "%s", error.toUtf8().constData());
    return ok;
  });
  ASSERT_TRUE(r.Exited);
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.Stderr.contains(file)) << r.Stderr.toStdString();
  EXPECT_EQ(ReadFileBytes(file), old);
  EXPECT_TRUE(HiddenFiles(disk.Path()).isEmpty());
}

TEST(AtomicFile, LeftOverTemporaryFilesOfOurOwnAreRemoved) {
  TScopedProgramFolder home;
  const QString keep[] = {"Cd.db", ".hidden", ".Cd.db.tmp", "x.Cd.db.abcdef.tmp", ".Cd.db.abc.tmp"};
  for (const QString& n : keep) ASSERT_TRUE(WriteFileBytes(home.Path() + n, "k"));
  ASSERT_TRUE(WriteFileBytes(home.Path() + ".Cd.db.a1B2c3.tmp", QByteArray(1000, 't')));
  ASSERT_TRUE(WriteFileBytes(home.Path() + ".Ruvelo.ini.ZZZZZZ.tmp", "t"));
  EXPECT_EQ(RemoveAtomicTempFiles(home.Path()), 2);
  for (const QString& n : keep) EXPECT_TRUE(QFile::exists(home.Path() + n)) << n.toStdString();
}

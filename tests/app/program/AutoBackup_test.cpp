/*
 * Checks which backup generation the close of the program picks and whether it makes a copy at
 * all. Prepare lays out one generation folder in a fresh temporary directory, AutoBackupAtClose
 * decides from that folder and the settings of the row, and a callback stands in for the copying.
 * The callback only records its arguments, so the returned number can be compared with the number
 * and folder handed to the copy.
 */
#include "app/program/AutoBackup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/TestSupport.h"

namespace {

// Today and Yesterday both hold a Cd.db and differ only in its modification time, which is what
// tells a generation of the same day from an older one.
enum class TFolder { None, Today, Yesterday, NoCdDb, PlainFile };

// Generation Folder of the program folder Root as the row wants it.
void Prepare(const QString& root, int no, TFolder kind) {
  const QString folder = BackupFolder(root, no);
  if (kind == TFolder::None) return;
  if (kind == TFolder::PlainFile) {  // a file where the folder belongs: it cannot be created
    // Spelled without a closing separator because this path names a file; BackupFolder's result is
    // used below as a prefix for Cd.db.
    ASSERT_TRUE(WriteFileBytes(root + QStringLiteral("BackUp%1").arg(no), "x"));
    return;
  }
  ASSERT_TRUE(QDir().mkpath(folder));
  if (kind == TFolder::NoCdDb) return;
  QFile cd(folder + "Cd.db");
  ASSERT_TRUE(cd.open(QIODevice::WriteOnly));
  cd.write("x");
  cd.flush();  // a later flush would set the time again
  const QDateTime when = QDateTime::currentDateTime().addDays(kind == TFolder::Yesterday ? -1 : 0);
  // setFileTime works only on an open file, so the time is set before the destructor closes it.
  ASSERT_TRUE(cd.setFileTime(when, QFileDevice::FileModificationTime));
}

}  // namespace

TEST(AutoBackup, GenerationsAtClose) {
  struct {
    const char* Name;
    TFolder Existing;  // the folder of generation AutoBackNo
    int AutoBackNo;
    bool DataChanged;
    int AutoBackKn;
    bool Forced;
    int LanMode;
    // The returned generation, checked even in the rows that copy nothing.
    int ExpectedNo;
    bool Copied;
  } cases[] = {
      {"same day reuses the generation", TFolder::Today, 3, true, 1, false, 0, 3, true},
      {"a new day advances", TFolder::Yesterday, 3, true, 1, false, 0, 4, true},
      {"a missing folder advances", TFolder::None, 3, true, 1, false, 0, 4, true},
      {"a folder without Cd.db advances", TFolder::NoCdDb, 3, true, 1, false, 0, 4, true},
      {"after 9 comes 0", TFolder::Yesterday, 9, true, 1, false, 0, 0, true},
      {"9 on the same day stays", TFolder::Today, 9, true, 1, false, 0, 9, true},
      {"a number out of range starts at 0", TFolder::None, 15, true, 1, false, 0, 0, true},
      {"forced with automatic backup off", TFolder::None, 3, true, 0, true, 0, 4, true},
      {"automatic backup off", TFolder::None, 3, true, 0, false, 0, 3, false},
      {"no change, even when forced", TFolder::None, 3, false, 1, true, 0, 3, false},
      {"never on a LAN client", TFolder::None, 3, true, 1, true, 2, 3, false},
      {"an uncreatable folder is skipped", TFolder::PlainFile, 4, true, 1, false, 0, 4, false},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    Prepare(root, c.AutoBackNo, c.Existing);
    // The uncreatable row names the generation that the close moves on to.
    if (c.Existing == TFolder::PlainFile) Prepare(root, c.AutoBackNo - 1, TFolder::Yesterday);
    // In the uncreatable row the close starts at 3, whose Cd.db is from yesterday, and advances to
    // 4, where the plain file blocks the folder: 4 is returned and nothing is copied.
    const int start = c.Existing == TFolder::PlainFile ? c.AutoBackNo - 1 : c.AutoBackNo;
    TAutoBackupArgs args{root, start, QDate::currentDate(), c.DataChanged, c.AutoBackKn, c.Forced, LanModeFromInt(c.LanMode)};
    QString copiedTo;
    int copiedNo = -1;
    const int no = AutoBackupAtClose(args, [&](int n, const QString& folder) {
      copiedNo = n;
      copiedTo = folder;
    });
    EXPECT_EQ(no, c.ExpectedNo) << c.Name;
    // The folder stays empty unless the callback ran, so it doubles as the sign that a copy was
    // asked for.
    EXPECT_EQ(!copiedTo.isEmpty(), c.Copied) << c.Name;
    if (c.Copied) {
      EXPECT_EQ(copiedNo, c.ExpectedNo) << c.Name;
      EXPECT_EQ(copiedTo, BackupFolder(root, c.ExpectedNo)) << c.Name;
      // The callback creates nothing, so in the rows without a prepared folder AutoBackupAtClose
      // itself must have made it.
      EXPECT_TRUE(QDir(copiedTo).exists()) << c.Name;
    }
  }
}

// The backup and restore of the data items: the folder checks in both
// directions, what a backup copies, and a restore that fails or is
// cancelled midway leaving every file as it was, with the masters reopened.
#include "maintenance/KBBackRestore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDirIterator>
#include <memory>
#include <utility>

#include "components/files/Files.h"
#include "datastore/files/DataFolders.h"
#include "maintenance/BackupFixture.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"

namespace {

struct TFolderCase {
  const char* Name;
  bool Backup;
  const char* Source;  // "P" program folder, "D" data folder, "S" sample, "B" a backup folder
  const char* Target;
  const char* Message;  // the start of the warning, "" for the question
};

class KBBackRestoreTest : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    Bak = Home.Path() + "bak/";
    QDir().mkpath(Bak);
    QDir().mkpath(GetSampleDir());
    Codes.Codes = {"7203", "6758", "1332"};
    Kb.Hooks.SaveAll = [this] {
      Calls << "SaveAll";
      return true;
    };
    Kb.Hooks.CloseMasters = [this] { Calls << "Close"; };
    Kb.Hooks.LoadAll = [this] { Calls << "LoadAll"; };
    Kb.Hooks.SetDirty = [this] { Calls << "Dirty"; };
    Kb.Hooks.Terminate = [this] { Calls << "Terminate"; };
  }
  QString Folder(const char* key) const {
    switch (key[0]) {
      case 'P':
        return ProgramFolder();
      case 'D':
        return GetDatDir();
      case 'S':
        return GetSampleDir();
      default:
        return Bak;
    }
  }
  QString Bak;
  TKBBackRestore Kb;
  QStringList Calls;
};

TEST_F(KBBackRestoreTest, CheckFoldersRejectsByPrecedence) {
  const TFolderCase cases[] = {
      {"backup into the data folder itself", true, "D", "D", "バックアップ元とバックアップ先「"},
      {"backup into the program folder", true, "D", "P", "バックアップ先「"},
      {"backup into the reference folder", true, "D", "S", "バックアップ先「"},
      {"backup into a folder of its own", true, "D", "B", ""},
      {"restore from the program folder", false, "P", "D", "バックアップ元「"},
      {"restore from the reference folder", false, "S", "D", "バックアップ元「"},
      {"restore from a backup folder", false, "B", "D", ""},
  };
  const char* kinds[] = {"インストール・フォルダ", "参照用データ・フォルダ"};
  for (const TFolderCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Boxes.Shown.clear();
    Boxes.Answer = mrYes;
    Kb.Items.fill(true);
    const bool ok = Kb.CheckFolders(Folder(c.Source), Folder(c.Target));
    ASSERT_EQ(Boxes.Shown.size(), 1);
    EXPECT_EQ(Kb.IsBackup, c.Backup);
    if (*c.Message == '\0') {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(Boxes.Shown[0].endsWith(c.Backup ? "しますか？" : "リストア（復元）しますか？"));
    } else {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(Boxes.Shown[0].startsWith(QString::fromUtf8(c.Message))) << Boxes.Shown[0].toStdString();
      EXPECT_TRUE(Boxes.Shown[0].endsWith("異なるフォルダを選んで下さい"));
    }
    // The role named is the one that applies.
    const QString text = Boxes.Shown[0];
    if (QString(c.Target) == "P" || QString(c.Source) == "P") EXPECT_TRUE(text.contains(kinds[0]));
    if (QString(c.Target) == "S" || QString(c.Source) == "S") EXPECT_TRUE(text.contains(kinds[1]));
  }
}

TEST_F(KBBackRestoreTest, FolderRejectionComparesWithoutCaseOrTrailingDelimiter) {
  EXPECT_FALSE(FolderRejection(true, "/x/Dat/", "/X/dat", "/p/", "/s/").isEmpty());
  EXPECT_FALSE(FolderRejection(true, "/x/Dat/", "/p", "/P/", "/s/").isEmpty());
  EXPECT_TRUE(FolderRejection(true, "/x/Dat/", "/y/", "/p/", "/s/").isEmpty());
  EXPECT_TRUE(FolderRejection(false, "/y/", "/x/Dat/", "/p/", "/s/").isEmpty());
  // A backup may take its files from wherever: the roles are checked one way each.
  EXPECT_TRUE(FolderRejection(false, "/y/", "/p/", "/p/", "/s/").isEmpty());
}

TEST_F(KBBackRestoreTest, NoItemTickedWarnsAndDeclinedQuestionCopiesNothing) {
  EXPECT_FALSE(Kb.CheckFolders(GetDatDir(), Bak));
  ASSERT_EQ(Boxes.Shown.size(), 1);
  EXPECT_EQ(Boxes.Shown[0], "バックアップする項目を選んで下さい");
  Kb.Items[biCd] = true;
  Boxes.Answer = mrNo;
  EXPECT_FALSE(Kb.CheckFolders(Bak, GetDatDir()));
  EXPECT_TRUE(Boxes.Shown.last().contains("現在のデータはすべて失われて"));
}

TEST_F(KBBackRestoreTest, BackupSavesFirstAndCopiesDrawingsAbove400BytesOnly) {
  WriteItems(Dat, "cur", ProgramFolder());
  Write(Dat + "6758.lin", QByteArray(400, 'e'));  // an empty drawing table
  Write(Dat + "9999.lin", QByteArray(900, 'x'));  // not in the market list
  Kb.Hooks.SaveAll = [this] {
    Calls << "SaveAll";
    // What the save writes is what the backup holds.
    Write(Dat + "Cd.db", "saved");
    return true;
  };
  ASSERT_TRUE(Kb.CopyItems(GetDatDir(), Bak, true, true));
  EXPECT_EQ(Calls, QStringList({"SaveAll"}));
  EXPECT_EQ(Kb.Count(), 7);
  const TFolderPicture got = PictureOf(Bak);
  QStringList names;
  for (const auto& [name, bytes] : got) names << name;
  EXPECT_EQ(names,
            QStringList({"7203.lin", "Cd.db", "DefIni.cht", "Kz.db", "Ruvelo.ini", "Trading.db", "UserScr.cht"}));
  EXPECT_EQ(got.at("Cd.db"), "saved");
  ASSERT_EQ(Boxes.Types.size(), 1);
  EXPECT_EQ(Boxes.Types[0], mtInformation);
  EXPECT_EQ(Boxes.Shown[0], TKBBackRestore::ResultText(true, true, GetDatDir(), Bak, 7));
}

TEST_F(KBBackRestoreTest, RestoreOfItems2To7ReloadsAtOnceAndMarksTheDataChanged) {
  WriteItems(Dat, "cur", ProgramFolder());
  WriteItems(Bak, "bak", Bak);
  Kb.Items.fill(true);
  Kb.Items[biIni] = false;
  ASSERT_TRUE(Kb.CopyItems(Bak, GetDatDir(), false, false));
  EXPECT_EQ(Calls, QStringList({"Close", "LoadAll", "Dirty"}));
  EXPECT_EQ(TagOf(Dat + "Cd.db"), "bak:Cd.db");
  EXPECT_TRUE(ReadFileBytes(ProgramFolder() + "Ruvelo.ini").contains("Tag=cur"));
  EXPECT_TRUE(Boxes.Shown.isEmpty());
}

TEST_F(KBBackRestoreTest, RestoreWithTheSettingsFileNoticesTheRestartAndEnds) {
  WriteItems(Dat, "cur", ProgramFolder());
  WriteItems(Bak, "bak", Bak);
  ASSERT_TRUE(Kb.CopyItems(Bak, GetDatDir(), true, true));
  EXPECT_EQ(Calls, QStringList({"Close", "Terminate"}));
  EXPECT_TRUE(ReadFileBytes(ProgramFolder() + "Ruvelo.ini").contains("Tag=bak"));
  ASSERT_EQ(Boxes.Shown.size(), 1);
  EXPECT_TRUE(Boxes.Shown[0].startsWith("*** 「全体オプション」を変更したので再起動が必要です ***"));
}

// A restore that fails at its third file, one cancelled and one whose copied
// masters do not load: everything as before, masters reopened, "失敗".
TEST_F(KBBackRestoreTest, AFailedRestoreLeavesEveryFileAsItWas) {
  struct TCase {
    const char* Name;
    std::function<void(TKBBackRestore&)> Arrange;
    int LoadAlls;
    bool WithIni;
  };
  const TCase cases[] = {
      {"failure at the third file",
       [](TKBBackRestore& kb) {
         auto calls = std::make_shared<int>(0);
         kb.CopyOne = [calls](const QString& s, const QString& t, QString* e) {
           if (++*calls == 3) return false;
           return CopyFile_(s, t, false, e);
         };
       },
       1, true},
      {"cancelled", [](TKBBackRestore& kb) { kb.Progress = [](int done, int) { return done < 4; }; }, 1, true},
      {"copied masters that do not load",
       [this](TKBBackRestore& kb) {
         auto first = std::make_shared<bool>(true);
         kb.Hooks.LoadAll = [this, first] {
           Calls << "LoadAll";
           if (std::exchange(*first, false)) throw Exception("Cd.db は壊れています");
         };
       },
       2, false},
  };
  WriteItems(Dat, "cur", ProgramFolder());
  WriteItems(Bak, "bak", Bak);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKBBackRestore kb;
    kb.Hooks = Kb.Hooks;
    c.Arrange(kb);
    Calls.clear();
    Boxes.Shown.clear();
    Boxes.Types.clear();
    const TFolderPicture dat = PictureOf(Dat);
    const TFolderPicture program = PictureOf(ProgramFolder());
    kb.Items.fill(true);
    kb.Items[biIni] = c.WithIni;
    EXPECT_FALSE(kb.CopyItems(Bak, GetDatDir(), true, false));
    EXPECT_EQ(PictureOf(Dat), dat);
    EXPECT_EQ(PictureOf(ProgramFolder()), program);
    EXPECT_EQ(Calls.count("LoadAll"), c.LoadAlls);
    EXPECT_FALSE(Calls.contains("Terminate"));
    EXPECT_FALSE(Calls.contains("Dirty"));
    ASSERT_EQ(Boxes.Types.size(), 1);
    EXPECT_EQ(Boxes.Types[0], mtError);
    EXPECT_TRUE(Boxes.Shown[0].startsWith("*** 「リストア」に失敗しました ***"));
    EXPECT_TRUE(Boxes.Shown[0].contains("0 件コピーしました"));
  }
}

// A backup whose table does not load (cut to half, one byte changed, no
// table at all) is refused by name before anything is replaced: the user's
// files stay byte for byte, the masters open again on them.
TEST_F(KBBackRestoreTest, ADamagedTableInTheBackupIsRefusedAndNothingChanges) {
  struct TCase {
    const char* Name;
    const char* File;
    std::function<QByteArray(QByteArray)> Damage;
  };
  const TCase cases[] = {
      {"stock master cut to half", "Cd.db", [](QByteArray b) { return b.left(b.size() / 2); }},
      {"trading record with one byte changed", "Trading.db",
       [](QByteArray b) {
         b[b.size() / 2] = char(b[b.size() / 2] ^ 0x01);
         return b;
       }},
      {"account master that is no table", "Kz.db", [](const QByteArray&) { return QByteArray("Kz,口座\r\n"); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteItems(Dat, "cur", ProgramFolder());
    WriteItems(Bak, "bak", Bak);
    Write(Bak + c.File, c.Damage(ReadFileBytes(Bak + c.File)));
    const TFolderPicture dat = PictureOf(Dat);
    const TFolderPicture program = PictureOf(ProgramFolder());
    Calls.clear();
    Boxes.Shown.clear();
    Boxes.Types.clear();
    TKBBackRestore kb;
    kb.Hooks = Kb.Hooks;
    kb.Items.fill(true);
    kb.Items[biIni] = false;
    EXPECT_FALSE(kb.CopyItems(Bak, GetDatDir(), true, false));
    EXPECT_EQ(PictureOf(Dat), dat);
    EXPECT_EQ(PictureOf(ProgramFolder()), program);
    EXPECT_EQ(Calls, QStringList({"Close", "LoadAll"}));
    ASSERT_EQ(Boxes.Shown.size(), 1);
    EXPECT_EQ(Boxes.Types[0], mtError);
    EXPECT_TRUE(Boxes.Shown[0].startsWith("*** 「リストア」に失敗しました ***"));
    EXPECT_TRUE(Boxes.Shown[0].contains("「" + Bak + c.File + "」は読み込めないため")) << Boxes.Shown[0].toStdString();
  }
}

// Every file below Folder whose name shows a copy under way.
QStringList LeftOvers(const QString& folder) {
  QStringList found;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith(".kept") || path.endsWith(".tmp") || path.endsWith(".restore")) found << path;
  }
  return found;
}

// A restore killed after each step that changes the disk (the process ends
// there, as a kill would end it), with and without the settings file: the
// next start finishes or undoes it, says which, and leaves either the whole
// restore or none of it, every table loading and nothing set aside.
TEST_F(KBBackRestoreTest, ARestoreKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart) {
  for (bool withIni : {false, true}) {
    int undone = 0, finished = 0;
    for (int step = 1;; ++step) {
      SCOPED_TRACE(QStringLiteral("%1, killed after step %2")
                       .arg(withIni ? "with the settings" : "data only")
                       .arg(step)
                       .toStdString());
      ASSERT_LT(step, 60);
      WriteItems(Dat, "cur", ProgramFolder());
      WriteItems(Bak, "bak", Bak);
      const pid_t pid = ::fork();
      if (pid == 0) {
        SetCopyStepHook([step](int s) {
          if (s == step) ::_exit(3);
        });
        TKBBackRestore kb;
        kb.Hooks = Kb.Hooks;
        kb.Items.fill(true);
        kb.Items[biIni] = withIni;
        kb.CopyItems(Bak, GetDatDir(), false, false);
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status));
      if (WEXITSTATUS(status) == 0) break;  // the restore ran to its end before this step
      ASSERT_EQ(WEXITSTATUS(status), 3);

      Boxes.Shown.clear();
      ASSERT_TRUE(FinishInterruptedRestore());
      ASSERT_EQ(Boxes.Shown.size(), 1);
      const bool restored = TagOf(Dat + "Cd.db") == "bak:Cd.db";
      (restored ? finished : undone) += 1;
      EXPECT_TRUE(Boxes.Shown[0].startsWith(restored
                                                ? "前回の「リストア」は終了前に中断されましたが"
                                                : "前回の「リストア」は途中で中断されたので、元のデータに戻しました"))
          << Boxes.Shown[0].toStdString();
      const QByteArray tag = restored ? "bak" : "cur";
      for (const char* name : {"Trading.db", "Cd.db", "Kz.db"}) {
        EXPECT_EQ(TagOf(Dat + name), tag + ':' + name);
        TClientDataSet table;
        EXPECT_NO_THROW(table.LoadFromFile(Dat + name));
      }
      for (const char* name : {"DefIni.cht", "UserScr.cht"}) EXPECT_EQ(ReadFileBytes(Dat + name), tag + ':' + name);
      EXPECT_TRUE(ReadFileBytes(Dat + "7203.lin").endsWith(tag));
      if (withIni) EXPECT_TRUE(ReadFileBytes(ProgramFolder() + "Ruvelo.ini").contains("Tag=" + tag));
      EXPECT_EQ(LeftOvers(Home.Path()), QStringList());
      // The start after that one finds nothing left to do.
      EXPECT_FALSE(FinishInterruptedRestore());
    }
    // Kills before the commit undo, kills after it finish.
    EXPECT_GT(undone, 0);
    EXPECT_GT(finished, 0);
  }
}

TEST_F(KBBackRestoreTest, WithoutShowResultNothingIsShownEvenOnFailure) {
  Kb.Items.fill(true);
  Kb.CopyOne = [](const QString&, const QString&, QString*) { return false; };
  WriteItems(Dat, "cur", ProgramFolder());
  EXPECT_FALSE(Kb.CopyItems(GetDatDir(), Bak, false, true));
  EXPECT_TRUE(Boxes.Shown.isEmpty());
  EXPECT_TRUE(PictureOf(Bak).empty());
}

}  // namespace

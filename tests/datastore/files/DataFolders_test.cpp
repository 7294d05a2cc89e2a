/*
 * Checks where data files live and what they are called. A folder is chosen from the program
 * folder, the LAN mode and the server folder, a name is built from a code or kind, and the folder
 * is then searched for the same name in another case. Codes that could lead outside the folder are
 * refused before a path is made. These choices depend on globals such as LanMode, SvDatDir and
 * CmdParam2, which the tests set directly before asking for a path.
 */
#include "datastore/files/DataFolders.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <optional>
#include <thread>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ModalCloser.h"
#include "datastore/files/CodeFiles.h"
#include "datastore/market/MarketClock.h"
#include "datastore/settings/Settings.h"
#include "platform/Exception.h"

namespace {

class DataFoldersTest : public ::testing::Test {
 protected:
  // Declared before Home, so it is built first and destroyed last: the temporary program folder
  // comes and goes within the guard's lifetime.
  TSettingsGuard SavedSettings;
  void SetUp() override {
    // CmdParam2 becomes part of the Cd file name ("3" gives Cd.db3), so a value left over would
    // change the names another test expects.
    CmdParam2.clear();
    QDir().mkpath(Home.Path() + "Dat");
  }
  void TearDown() override {
    CmdParam2.clear();
    // Drops the stepped clock that the work file test installs.
    SetMarketClock({});
  }
  QString Dat() const { return Home.Path() + "Dat/"; }

  TScopedProgramFolder Home;
};

TEST_F(DataFoldersTest, FoldersOfTheProgramFolder) {
  const QString pf = Home.Path();
  EXPECT_EQ(GetLocalDatDir(), pf + "Dat/");
  EXPECT_EQ(GetSampleDir(), pf + "Sample/");
  EXPECT_EQ(GetRakutenDir(), pf + "Rakuten/");
  EXPECT_EQ(GetExtDataDir(), pf + "ExtData/");
  EXPECT_EQ(GetDownloadDir(), pf + "Download/");
  EXPECT_EQ(GetChtSampleDir(), pf + "Sample/");
  AutoBackNo = 0;
  EXPECT_EQ(GetBackUpDir(), pf + "BackUp0/");
  AutoBackNo = 9;
  EXPECT_EQ(GetBackUpDir(), pf + "BackUp9/");
  // A negative number gives an empty path, not a folder named "BackUp-1/".
  AutoBackNo = -1;
  EXPECT_EQ(GetBackUpDir(), "");
}

TEST_F(DataFoldersTest, FolderScopeKeepsTheFoldersOfItsStartOnItsThreadOnly) {
  const QString first = Dat();
  // Declared outside the block so the second folder outlives both scopes; the last check still
  // expects it as the current one.
  std::optional<TScopedProgramFolder> moved;
  QString second, nested, other;
  {
    const TDataFolderScope outer;
    moved.emplace();  // the program folder changes meanwhile
    second = moved->Path() + "Dat/";
    {
      const TDataFolderScope inner;  // takes the moved folder
      // In Client mode the data folder would normally be SvDatDir, here the first folder. The
      // inner scope has already fixed its answer, so nested must still be the second.
      SvDatDir = first;
      LanMode = TLanMode::Client;  // and the LAN mode too
      nested = GetDatDir();
      // Put back before the thread below asks: it has no scope, and in Client mode it would get
      // SvDatDir, the first folder, and not the second.
      LanMode = TLanMode::Standalone;
    }
    EXPECT_EQ(nested, second);
    EXPECT_EQ(GetLocalDatDir(), first);  // the outer scope's again
    EXPECT_EQ(GetKabukaFileName("7203", chtDay), first + "7203.d");
    // Joined at once, so other is written before it is compared.
    std::thread([&] { other = GetDatDir(); }).join();
    EXPECT_EQ(other, second);
  }
  EXPECT_EQ(GetDatDir(), second);
}

TEST_F(DataFoldersTest, DataFileNamesInEveryLanMode) {
  QTemporaryDir server;
  const QString sv = server.path() + "/";
  SvDatDir = sv;
  CmdParam2 = "3";
  struct {
    int Mode;
    QString Dir;
  } cases[] = {{0, Dat()}, {1, Dat()}, {2, sv}, {3, sv}};
  for (const auto& c : cases) {
    // Modes 0 and 1 use the program's own Dat folder, 2 and 3 the server's.
    LanMode = LanModeFromInt(c.Mode);
    EXPECT_EQ(GetDatDir(), c.Dir) << c.Mode;
    EXPECT_EQ(GetChtDatDir(), c.Dir) << c.Mode;
    EXPECT_EQ(GetKabukaFileName("7203", chtDay), c.Dir + "7203.d") << c.Mode;
    EXPECT_EQ(GetCdStyleFileName("7203", chtWeek), c.Dir + "7203.w") << c.Mode;
    EXPECT_EQ(GetLinFileName("7203"), c.Dir + "7203.lin") << c.Mode;
    EXPECT_EQ(GetCdFileName("7203", "cht"), c.Dir + "7203.cht") << c.Mode;
    EXPECT_EQ(GetTreeSjJunFileName(4), c.Dir + "TreeSjJun4.txt") << c.Mode;
    // The part number 3 is added to Cd only; Trading and Kz below keep their plain names.
    EXPECT_EQ(GetDatFileName("Cd"), c.Dir + "Cd.db3") << c.Mode;
    EXPECT_EQ(GetDatFileName("Trading"), c.Dir + "Trading.db") << c.Mode;
    // Local files stay in the program's Dat folder even in modes 2 and 3.
    EXPECT_EQ(GetLocalFileName("Kz"), Dat() + "Kz.db") << c.Mode;
    // The screening child still finds the sample master, and keeps its part number.
    EXPECT_EQ(GetSampleFileName("Cd"), Home.Path() + "Sample/Cd.db") << c.Mode;
    EXPECT_EQ(CmdParam2, "3");
  }
  // A server folder stored without its separator is not glued to the names.
  LanMode = TLanMode::Client;
  SvDatDir = server.path();
  EXPECT_EQ(GetKabukaFileName("7203", chtDay), sv + "7203.d");
  EXPECT_EQ(GetDatDir(), sv);
}

TEST_F(DataFoldersTest, FileNamesByKind) {
  // Kinds match in any case but give one spelling: "cd" gives Cd.db and "TR" gives Tr.db.
  struct {
    const char* Kind;
    const char* Name;
  } cases[] = {{"SinyoTmp", "Sinyo.tmp"},
               {"Trading", "Trading.db"},
               {"Cd", "Cd.db"},
               {"cd", "Cd.db"},
               {"CfCd", "CfCd.db"},
               {"Kz", "Kz.db"},
               {"TR", "Tr.db"},
               {"BBDoko", "BBDoko.dat"},
               {"MsQuorvel", "MsQuorvel.xlsm"},
               {"Quorvel", "Quorvel.xlsm"}};
  for (const auto& c : cases) EXPECT_EQ(GetFileName(c.Kind), c.Name) << c.Kind;
  CmdParam2 = "7";
  EXPECT_EQ(GetFileName("Cd"), "Cd.db7");
  // The parameter is appended to a file name, so one holding a path is refused with an exception.
  CmdParam2 = "../x";
  EXPECT_THROW(GetFileName("Cd"), Exception);

  QString shown;
  // Set before the call, because an unknown kind opens a modal dialog that would otherwise wait
  // for a user. The handler keeps the label texts and closes it.
  OnNextModal([&](QDialog* dlg) {
    for (const QLabel* l : dlg->findChildren<QLabel*>()) shown += l->text();
    dlg->reject();
  });
  EXPECT_EQ(GetFileName("Nothing"), "");
  EXPECT_TRUE(shown.contains("Nothing")) << shown.toStdString();
}

TEST_F(DataFoldersTest, WorkFileNamesAnUnusedFile) {
  // The first time asked names an existing file; a second later it is free.
  auto calls = std::make_shared<int>(0);
  const QDateTime t0(QDate(2025, 1, 6), QTime(1, 2, 3), Qt::UTC);  // 10:02:03 in Japan
  // The counter is shared so that copies of the lambda count together. The first call gives
  // 10:02:03 Japan time and later ones 10:02:04.
  SetMarketClock([calls, t0] { return t0.addSecs((*calls)++ == 0 ? 0 : 1); });
  ASSERT_TRUE(WriteFileBytes(Dat() + "100203.wrk", {}));
  EXPECT_EQ(GetFileName("Work"), Dat() + "100204.wrk");
  // The same name comes back because the first request only named the file and did not create it.
  EXPECT_EQ(GetFileName("work"), Dat() + "100204.wrk");
}

TEST_F(DataFoldersTest, PriceFilePaths) {
  // The minute suffix applies only to chtFun without an explicit extension: "5" gives f_5, but it
  // is ignored with "lin" and for day bars.
  EXPECT_EQ(GetKabukaFileName("7203", chtFun, "", false, "5"), Dat() + "7203.f_5");
  EXPECT_EQ(GetKabukaFileName("7203", chtFun), Dat() + "7203.f");
  EXPECT_EQ(GetKabukaFileName("7203", chtFun, "lin", false, "5"), Dat() + "7203.lin");
  EXPECT_EQ(GetKabukaFileName("7203", chtDay, "", false, "5"), Dat() + "7203.d");
  // Year bars have no extension of their own, so the name ends at the dot.
  EXPECT_EQ(GetKabukaFileName("7203", chtYear), Dat() + "7203.");
  // With the last argument true only the folder is returned, and even an empty code is accepted;
  // without it an empty code throws.
  EXPECT_EQ(GetKabukaFileName("", chtDay, "", true), Dat());
  EXPECT_EQ(GetKabukaFileName("7203", chtMon, "", true), Dat());
}

TEST_F(DataFoldersTest, OneCaseForCodesAndFilesFoundInAnyCase) {
  EXPECT_EQ(GetKabukaFileName("aapl", chtDay), Dat() + "AAPL.d");
  EXPECT_EQ(GetKabukaFileName("n225mini", chtFun), Dat() + "N225MINI.f");
  EXPECT_EQ(GetKabukaFileName("usdjpy=x", chtDay), Dat() + "USDJPY=X.d");
  // A file copied in from elsewhere in another case is found and reused.
  ASSERT_TRUE(WriteFileBytes(Dat() + "msft.d", "x"));
  EXPECT_EQ(GetKabukaFileName("MSFT", chtDay), Dat() + "msft.d");
  EXPECT_EQ(GetKabukaFileName("Msft", chtDay), Dat() + "msft.d");
  // The file found in lower case counts for its own extension only. No week file exists, so the
  // name falls back to the upper-case code.
  EXPECT_EQ(GetKabukaFileName("MSFT", chtWeek), Dat() + "MSFT.w");
  // Group-index codes keep their case: "_f" and "_F" are different groups.
  ASSERT_TRUE(WriteFileBytes(Dat() + "_F.d", "x"));
  // _F.d exists, yet "_f" must not be led to it: codes of this form skip both the upper-casing and
  // the search in other cases.
  EXPECT_EQ(GetKabukaFileName("_f", chtDay), Dat() + "_f.d");
  EXPECT_EQ(GetKabukaFileName("_F", chtDay), Dat() + "_F.d");
}

// Sets a folder's modification time an hour back, as a folder nobody has
// changed for a while; never twice to the same time.
void AgeFolder(const QString& path) {
  static int calls = 0;
  // The first entry is the access time and the second the modification time; the microseconds stay
  // zero.
  timeval times[2] = {};
  times[0].tv_sec = times[1].tv_sec = QDateTime::currentSecsSinceEpoch() - 3600 - ++calls;
  ASSERT_EQ(utimes(QFile::encodeName(path).constData(), times), 0);
}

// Both with the folder's change events and, where a filesystem raises none,
// by the folder's time.
TEST_F(DataFoldersTest, FilesInAnotherCaseFollowChangesOfASettledFolder) {
  for (bool events : {true, false}) {
    UseFolderEvents(events);
    ASSERT_TRUE(WriteFileBytes(Dat() + "msft.d", "x"));
    AgeFolder(Dat());
    EXPECT_EQ(GetKabukaFileName("MSFT", chtDay), Dat() + "msft.d");
    // This miss matters: a listing kept from here has no aapl.d, so the next lookup passes only if
    // the write is noticed.
    EXPECT_EQ(GetKabukaFileName("AAPL", chtDay), Dat() + "AAPL.d");
    // A file another program writes later is seen at once.
    ASSERT_TRUE(WriteFileBytes(Dat() + "aapl.d", "x"));
    EXPECT_EQ(GetKabukaFileName("AAPL", chtDay), Dat() + "aapl.d");
    // The folder's time now lies in the past again although its contents changed, and the file
    // must still be found.
    AgeFolder(Dat());
    EXPECT_EQ(GetKabukaFileName("AAPL", chtDay), Dat() + "aapl.d");
    // ... and so is its removal.
    ASSERT_TRUE(QFile::remove(Dat() + "aapl.d"));
    EXPECT_EQ(GetKabukaFileName("AAPL", chtDay), Dat() + "AAPL.d");
    ASSERT_TRUE(QFile::remove(Dat() + "msft.d"));
    // Ageing after the removal checks that an old folder time does not bring back the deleted
    // msft.d.
    AgeFolder(Dat());
    EXPECT_EQ(GetKabukaFileName("MSFT", chtDay), Dat() + "MSFT.d");
  }
  UseFolderEvents(true);
}

// A folder that has just changed is listed afresh on each lookup, one that
// has settled from a kept listing: both find the same names in the same
// order, also names that fold to the looked-up one from outside ASCII (the
// Kelvin sign folds to "k").
TEST_F(DataFoldersTest, AChangingAndASettledFolderFindTheSameNamesInAnyCase) {
  for (const char* name : {"7203.D", "7203.d_lock", "7203.D_LOCK", "7203.d_Lock", "x.d", "\u212Aabc.d"})
    ASSERT_TRUE(WriteFileBytes(Dat() + QString::fromUtf8(name), "x"));
  // An exact match comes first, then the other cases in name order, where capitals sort before
  // small letters. "7203.D_lock" does not exist itself, so its list is purely in that order:
  // D_LOCK, d_Lock, d_lock.
  const struct {
    const char* Name;
    QStringList Found;
  } cases[] = {
      {"7203.d_lock", {"7203.d_lock", "7203.D_LOCK", "7203.d_Lock"}},
      {"7203.D_lock", {"7203.D_LOCK", "7203.d_Lock", "7203.d_lock"}},
      {"7203.d", {"7203.D"}},
      {"KABC.D", {"\u212Aabc.d"}},
      {"7203.w", {}},
  };
  for (bool events : {false, true}) {
    UseFolderEvents(events);
    for (bool settled : {false, true}) {
      if (settled) AgeFolder(Dat());
      for (const auto& c : cases) {
        QStringList want;
        for (const QString& f : c.Found) want << Dat() + f;
        EXPECT_EQ(FindFilesNoCase(Dat(), QString::fromUtf8(c.Name)), want)
            << c.Name << " settled " << settled << " events " << events;
      }
    }
  }
}

TEST_F(DataFoldersTest, CodesThatAreNoPlainFileNameAreRefused) {
  // Covers blank codes, path separators of both kinds, parent folders, a leading dot, control
  // characters and wildcards. "a..b" is refused although it has no separator.
  const char* unsafe[] = {"",        "   ",    "../Cd",  "..", "a/b",  "/etc/passwd", "a\\b",
                          ".hidden", "72\n03", "72\t03", "*",  "72?3", "[a]",         "a..b"};
  for (const char* code : unsafe) {
    EXPECT_FALSE(IsSafeFileCode(code)) << code;
    EXPECT_THROW(GetKabukaFileName(code, chtDay), Exception) << code;
    EXPECT_THROW(GetLinFileName(code), Exception) << code;
  }
  // The minute suffix also ends up in the file name, so it is checked like the code.
  EXPECT_THROW(GetKabukaFileName("7203", chtFun, "", false, "../5"), Exception);
  // SetUp made Dat empty, so a count of zero, hidden entries included, shows that the refused
  // calls left nothing behind.
  EXPECT_EQ(QDir(Dat()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size(), 0);

  // Codes in real use need characters such as "=", "^", "%", "&", brackets and inner dots, so a
  // stricter rule must still let these through.
  const char* real[] = {"7203",    "130A",          "998407", "USDJPY=X", "BTC-USD", "%5EHSI", "^N225", "7203.T",
                        "0700.HK", "N225.FUT01.OS", "_a",     "_(",       "_+",      "_-",     "_ﾎ",    "BRK-B",
                        "A_B",     "X(1)",          "S&P",    "N225mini", "25935",   "%5Ehsce"};
  for (const char* code : real) {
    EXPECT_TRUE(IsSafeFileCode(QString::fromUtf8(code))) << code;
    EXPECT_NO_THROW(GetKabukaFileName(QString::fromUtf8(code), chtDay)) << code;
  }
  // Only the wording is checked here; the loop above already asserts that a code starting with
  // "../" throws.
  try {
    GetKabukaFileName("../x", chtDay);
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "銘柄コード「../x」はファイル名に使えない文字を含んでいます");
  }
}

TEST_F(DataFoldersTest, CheckServerDataFolder) {
  QTemporaryDir server;
  // Starts with a stale text to show that the first failure replaces it.
  QString msg = "old";
  EXPECT_FALSE(CheckSvDatDir("  ", msg));
  EXPECT_EQ(msg, "Error：サーバー用の「データ･フォルダ名」が空白です");
  EXPECT_FALSE(CheckSvDatDir(server.path() + "/missing/", msg));
  EXPECT_EQ(msg, "Error：サーバーに「データ･フォルダ」が見つかりません");
  EXPECT_FALSE(CheckSvDatDir(server.path() + "/", msg));
  EXPECT_EQ(msg, "Error：この「フォルダ」はデータ内容が異なります");
  // A file named Cd.db is what marks a data folder; its content "x" is no real database and is
  // still accepted.
  ASSERT_TRUE(WriteFileBytes(server.path() + "/Cd.db", "x"));
  EXPECT_TRUE(CheckSvDatDir(server.path() + "/", msg));
  // Success clears the message left by the failure before it.
  EXPECT_EQ(msg, "");
  EXPECT_TRUE(CheckSvDatDir(server.path(), msg));  // without the trailing separator
  // No override cursor may remain after the checks, whether they failed or passed.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace

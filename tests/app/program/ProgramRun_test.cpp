// The program itself, run as child processes on the offscreen platform: the
// close by SIGTERM, two copies on one program folder, and starts that fail.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>

#include "common/TestSupport.h"
#include "components/files/Files.h"
#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "maintenance/FileListCopy.h"
#include "platform/ClientDataSet.h"
#include "platform/MemIniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"

namespace {

constexpr int WaitMs = 60000;

bool WaitUntil(const std::function<bool()>& done, int ms = WaitMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    ::usleep(50 * 1000);
  }
  return true;
}

// One running copy of the program on Home.
class TProgram {
 public:
  explicit TProgram(const QString& home, bool asNobody = false, const QStringList& args = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RUVELO_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    Process.setProcessEnvironment(env);
    if (asNobody)
      Process.setChildProcessModifier([] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(126);
      });
    Process.start(QStringLiteral(RUVELO_APP_BINARY), args);
  }
  ~TProgram() {
    if (Process.state() != QProcess::NotRunning) {
      Process.kill();
      Process.waitForFinished(10000);
    }
  }
  bool Started() { return Process.waitForStarted(WaitMs); }
  // The program has taken its folder's lock: its signal handlers are in place.
  bool HoldsLockFile() const {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(Process.processId());
    for (const QFileInfo& fd : QDir(fds).entryInfoList(QDir::Files | QDir::System))
      if (fd.symLinkTarget().endsWith(".Ruvelo.lock")) return true;
    return false;
  }
  QString Stderr() {
    Err += QString::fromUtf8(Process.readAllStandardError());
    return Err;
  }
  bool StderrHas(const QString& text) {
    return WaitUntil([&] {
             Process.waitForReadyRead(50);
             return Stderr().contains(text) || Process.state() == QProcess::NotRunning;
           }) &&
           Stderr().contains(text);
  }
  // SIGTERM, then the exit code (-1 when it did not end normally).
  // The exit code once the program ended by itself (-1: it did not).
  int ExitCode(int waitMs = WaitMs) {
    if (!Process.waitForFinished(waitMs)) return -1;
    Stderr();
    return Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
  }
  int Terminate() {
    Process.terminate();
    if (!Process.waitForFinished(WaitMs)) return -1;
    Stderr();
    return Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
  }
  QProcess Process;
  QString Err;
};

// Every shared file of a program folder (settings, masters, chart settings,
// price files) with its inode, time and bytes: a file written again, even
// with the same bytes, reads differently.
std::map<QString, QByteArray> Snapshot(const QString& home) {
  std::map<QString, QByteArray> files;
  QDirIterator it(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = it.fileName();
    if (name.startsWith("Error") || name == ".Ruvelo.lock") continue;  // logs and the lock are no data
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    files[path] = QByteArray::number(qulonglong(st.st_ino)) + '/' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) +
                  '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + '/' + ReadFileBytes(path);
  }
  return files;
}

// Whether a user other than the owner can run the program where it was built
// (every folder on the way searchable, the file executable by others).
bool OthersCanRunTheProgram() {
  QString path = QFileInfo(QStringLiteral(RUVELO_APP_BINARY)).absoluteFilePath();
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
  for (QString dir = QFileInfo(path).absolutePath();; dir = QFileInfo(dir).absolutePath()) {
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
    if (dir == "/") return true;
  }
}

QString LogText(const QString& home) {
  QString text;
  for (int n = 0; n <= 9; ++n) text += FromSjis(ReadFileBytes(home + QStringLiteral("Error%1.log").arg(n)));
  return text;
}

}  // namespace

TEST(ProgramRun, SigtermSavesLikeAClose) {
  QTemporaryDir dir;
  const QString home = dir.path() + '/';
  TProgram app(home);
  ASSERT_TRUE(app.Started());
  ASSERT_TRUE(WaitUntil([&] { return app.HoldsLockFile(); }));
  // Sent while the start-up may still be loading: the close waits for it.
  EXPECT_EQ(app.Terminate(), 0) << app.Stderr().toStdString();
  EXPECT_TRUE(QFileInfo::exists(home + "Ruvelo.ini"));
  EXPECT_TRUE(QFileInfo::exists(home + "Dat/DefIni.cht"));
  EXPECT_TRUE(QFileInfo::exists(home + "Dat/Cd.db"));
}

// The second copy says once that it saves nothing, and its close leaves
// every shared file as the first copy's close wrote it.
TEST(ProgramRun, ASecondCopyOnTheFolderWritesNothingAtClose) {
  QTemporaryDir dir;
  const QString home = dir.path() + '/';
  TProgram first(home);
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitUntil([&] { return first.HoldsLockFile() && QFileInfo::exists(home + "Dat/TrendLine"); }));
  TProgram second(home);
  ASSERT_TRUE(second.Started());
  ASSERT_TRUE(second.StderrHas("先に起動した Ruvelo が使用しています")) << second.Stderr().toStdString();
  EXPECT_EQ(first.Stderr().count("先に起動した"), 0);

  EXPECT_EQ(first.Terminate(), 0);
  ASSERT_TRUE(QFileInfo::exists(home + "Ruvelo.ini"));
  const auto afterFirst = Snapshot(home);
  EXPECT_EQ(second.Terminate(), 0) << second.Stderr().toStdString() << LogText(home).toStdString();
  EXPECT_EQ(Snapshot(home), afterFirst);
  EXPECT_EQ(second.Stderr().count("先に起動した"), 1);
}

// A start that cannot go on shows the recovery wizard or the stop box and
// waits for the user (here SIGTERM stands for the user: the wizard must not
// hold the shutdown), names the file and the step, and ends with a non-zero
// exit code.
TEST(ProgramRun, FailedStartsStopVisiblyWithANonZeroCode) {
  QTemporaryDir sampleRun;
  {  // A folder filled once by a clean start and close.
    TProgram app(sampleRun.path());
    ASSERT_TRUE(app.Started());
    ASSERT_TRUE(WaitUntil([&] { return app.HoldsLockFile(); }));
    ASSERT_EQ(app.Terminate(), 0);
  }
  const QByteArray cd = ReadFileBytes(sampleRun.path() + "/Dat/Cd.db");
  ASSERT_GT(cd.size(), 1000);

  struct TCase {
    const char* Name;
    std::function<void(const QString& home)> Damage;
    const char* Shows;  // what the stop message names
    bool ReadOnly;
    bool Wizard;  // a damaged master: the recovery wizard offers its remedies
  };
  QByteArray flipped = cd;
  flipped[cd.size() / 2] = char(flipped[cd.size() / 2] ^ 0x01);
  const TCase cases[] = {
      {"cut stock master", [&](const QString& h) { WriteFileBytes(h + "Dat/Cd.db", cd.left(cd.size() / 2)); },
       "Dat/Cd.db", false, true},
      {"one byte changed", [&](const QString& h) { WriteFileBytes(h + "Dat/Cd.db", flipped); }, "Dat/Cd.db", false,
       true},
      {"folder in its place",
       [&](const QString& h) {
         QFile::remove(h + "Dat/Cd.db");
         QDir().mkpath(h + "Dat/Cd.db");
       },
       "Cd.db", false, false},
      {"read-only program folder", [](const QString& h) { ::chmod(QFile::encodeName(h).constData(), 0555); },
       "データ用ディレクトリを作成出来ません", true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A read-only folder stops nobody who runs as root: the program runs as
    // the unprivileged user then, which needs to reach the program.
    const bool asNobody = c.ReadOnly && ::geteuid() == 0;
    if (asNobody && !OthersCanRunTheProgram()) {
      std::fprintf(stderr, "%s: not run, other users cannot reach the program\n", c.Name);
      continue;
    }
    QTemporaryDir dir;
    const QString home = dir.path() + '/';
    if (!c.ReadOnly) {
      bool aborted = false;
      ASSERT_TRUE(ShFileOp(sampleRun.path() + "/Dat", home, FO_COPY, aborted));
    }
    c.Damage(home);
    TProgram app(home, asNobody);
    ASSERT_TRUE(app.Started());
    // Either the stop box or the recovery wizard waits now.
    ASSERT_TRUE(WaitUntil([&] {
      app.Process.waitForReadyRead(50);
      const QString e = app.Stderr();
      return e.contains("継続出来ないエラー") || e.contains("データベース・エラー") ||
             app.Process.state() == QProcess::NotRunning;
    }));
    ASSERT_EQ(app.Process.state(), QProcess::Running) << app.Stderr().toStdString();
    EXPECT_EQ(app.Terminate(), 1);
    const QString err = app.Stderr();
    EXPECT_TRUE(err.contains("継続出来ないエラー")) << err.toStdString();
    if (c.Wizard) EXPECT_TRUE(err.contains("データベース・エラー")) << err.toStdString();
    EXPECT_TRUE(err.contains("継続出来ないので、強制終了します"));
    EXPECT_TRUE(err.contains(c.Shows)) << err.toStdString();
    EXPECT_TRUE(err.contains("ErrNo：")) << err.toStdString();
    // The log holds the file and the step (where the folder can take a log).
    if (!c.ReadOnly) {
      const QString log = LogText(home);
      EXPECT_TRUE(log.contains(c.Shows)) << log.toStdString();
      EXPECT_TRUE(log.contains("ErrRtn: CdsOpen")) << log.toStdString();
    }
    ::chmod(QFile::encodeName(home).constData(), 0755);
  }
}

// Only "Scr <1..23>" makes a screening child. Every other command line
// starts the program normally (it owns its folder and closes on SIGTERM),
// and no word of it reaches a file name inside or outside the folder.
TEST(ProgramRun, OtherCommandLinesStartNormally) {
  const QList<QStringList> lines = {{"Scr"}, {"Scr", "0"}, {"Scr", "24"}, {"Scr", "../x"}, {"Scr", "3", "x"}};
  for (const QStringList& args : lines) {
    const QString name = args.join(' ');
    QTemporaryDir dir;
    const QString home = dir.path() + "/home/";
    TProgram app(home, false, args);
    ASSERT_TRUE(app.Started()) << name.toStdString();
    ASSERT_TRUE(WaitUntil([&] { return app.HoldsLockFile() && QFileInfo::exists(home + "Dat/TrendLine"); }))
        << name.toStdString();
    EXPECT_EQ(app.Terminate(), 0) << name.toStdString() << app.Stderr().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"home"})
        << name.toStdString();
    QDirIterator it(home, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      EXPECT_FALSE(it.fileName() == "x" || (it.fileName().startsWith("Cd.db") && it.fileName() != "Cd.db"))
          << name.toStdString() << ": " << file.toStdString();
    }
  }
}

// "Scr 3" runs hidden beside its parent's folder without taking it over,
// screens its own copy of the master, stores it and ends by itself with 0.
// The shared settings and master stay as they were.
TEST(ProgramRun, AScreeningChildEndsByItself) {
  QTemporaryDir dir;
  const QString home = dir.path() + '/';
  {
    TProgram first(home);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitUntil([&] { return first.HoldsLockFile() && QFileInfo::exists(home + "Dat/TrendLine"); }));
    ASSERT_EQ(first.Terminate(), 0);
  }
  ASSERT_TRUE(QFile::copy(home + "Dat/Cd.db", home + "Dat/Cd.db3"));
  {
    // The child runs the simulation search on every sample stock: a base
    // set searched alone (no automatic sets 0 and 1) keeps it short.
    TMemIniFile defIni(home + "Dat/DefIni.cht");
    const QString common = QStringLiteral("Common");
    const int base = 2;
    defIni.WriteInteger(common, QStringLiteral("DefMyFitKey"), base);
    for (int i = 0; i < ChtSetCount; ++i)
      defIni.WriteInteger(common, MakeScrSection(QStringLiteral("DefMyFit_"), i), i == base ? 1 : 0);
    ASSERT_TRUE(defIni.UpdateFile()) << defIni.ErrorText().toStdString();
  }
  const QByteArray ini = ReadFileBytes(home + "Ruvelo.ini");
  const QByteArray cd = ReadFileBytes(home + "Dat/Cd.db");
  TProgram child(home, false, {"Scr", "3"});
  ASSERT_TRUE(child.Started());
  EXPECT_FALSE(child.HoldsLockFile());
  // The search of every sample stock in a sanitised build on a busy machine
  // can take minutes: the guard only catches a child that never ends.
  EXPECT_EQ(child.ExitCode(5 * WaitMs), 0) << child.Stderr().toStdString();
  TClientDataSet results;  // its results stored for the sample stock
  results.LoadFromFile(home + "Dat/Cd.db3");
  ASSERT_TRUE(results.Locate("Cd", "1332"));
  EXPECT_FALSE(results.FieldByName("KPosD")->IsNull());
  EXPECT_EQ(ReadFileBytes(home + "Ruvelo.ini"), ini);
  EXPECT_EQ(ReadFileBytes(home + "Dat/Cd.db"), cd);
}

// A restore killed after it set the user's trading record aside and before
// the backup's copy took its place (the user's file under a kept name, none
// in its own): the next start puts it back and says so, and the start after
// it loads every table; nothing set aside is left.
TEST(ProgramRun, ARestoreKilledMidwayIsUndoneAtTheNextStart) {
  QTemporaryDir dir;
  const QString home = dir.path() + '/';
  {
    TProgram app(home);
    ASSERT_TRUE(app.Started());
    ASSERT_TRUE(WaitUntil([&] { return app.HoldsLockFile() && QFileInfo::exists(home + "Dat/TrendLine"); }));
    ASSERT_EQ(app.Terminate(), 0);
  }
  const QString backup = home + "bak/";
  bool aborted = false;
  ASSERT_TRUE(ShFileOp(home + "Dat", backup, FO_COPY, aborted));
  {  // The user's record has a report the backup lacks.
    TClientDataSet trading;
    trading.LoadFromFile(home + "Dat/Trading.db");
    trading.Append();
    trading.FieldByName("Den")->SetAsInteger(98765);
    trading.Post();
    trading.SaveToFile(home + "Dat/Trading.db");
  }
  const QByteArray mine = ReadFileBytes(home + "Dat/Trading.db");
  {
    // The copy stops dead after its second step, as a kill would stop it:
    // nothing after that step runs, and what a kill would leave stays (the
    // copies beside the targets aside, which the start clears anyway). In
    // process: a child forked from this many-threaded test program can hang
    // on a lock another thread held.
    struct TKilled {};
    TFileListCopy copy({{backup + "Dat/Trading.db", home + "Dat/Trading.db"},
                        {backup + "Dat/Cd.db", home + "Dat/Cd.db"},
                        {backup + "Dat/Kz.db", home + "Dat/Kz.db"}});
    copy.Journal = home + ".Ruvelo.restore";
    copy.Kind = "リストア";
    // Step 2: Trading.db went aside, its copy is not in place yet.
    SetCopyStepHook([](int step) {
      if (step == 2) throw TKilled{};
    });
    EXPECT_THROW(copy.Run(), TKilled);
    SetCopyStepHook({});
  }
  ASSERT_FALSE(QFileInfo::exists(home + "Dat/Trading.db"));

  {
    TProgram app(home);
    ASSERT_TRUE(app.Started());
    ASSERT_TRUE(app.StderrHas("元のデータに戻しました")) << app.Stderr().toStdString();
    EXPECT_TRUE(app.Stderr().contains(home + "Dat/Trading.db"));
  }  // the notice waits; the program is ended
  EXPECT_EQ(ReadFileBytes(home + "Dat/Trading.db"), mine);
  QDirIterator it(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    EXPECT_FALSE(file.endsWith(".kept") || file.endsWith(".restore")) << file.toStdString();
  }
  TProgram again(home);
  ASSERT_TRUE(again.Started());
  ASSERT_TRUE(WaitUntil([&] { return again.HoldsLockFile(); }));
  EXPECT_EQ(again.Terminate(), 0) << again.Stderr().toStdString() << LogText(home).toStdString();
  TClientDataSet trading;
  trading.LoadFromFile(home + "Dat/Trading.db");
  EXPECT_TRUE(trading.Locate("Den", 98765));
}

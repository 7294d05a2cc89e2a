#include "datastore/files/CodeFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "common/TestSupport.h"
#include "platform/AtomicFile.h"

// Lookups in another case in a folder whose listing is kept: whatever
// changed before a lookup, by this program, another one or a plain system
// call, and whatever the folder's time says, the lookup finds what a fresh
// listing of the folder finds.

namespace {

class CodeFilesTest : public ::testing::Test {
 public:  // the tables' changes call the helpers
  void SetUp() override {
    UseFolderEvents(true);
    ASSERT_TRUE(Dir.isValid());
  }
  void TearDown() override { UseFolderEvents(true); }
  QString Path() const { return Dir.path() + u'/'; }
  QByteArray Raw(const QString& name) const { return QFile::encodeName(Path() + name); }

  // What FindFilesNoCase answers from a listing read now: the exact name
  // when it exists, then the files of other cases in name order.
  QStringList Fresh(const QString& name) const {
    QStringList found;
    if (QFileInfo::exists(Path() + name)) found << Path() + name;
    for (const QString& e :
         QDir(Path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
      if (e != name && e.toCaseFolded() == name.toCaseFolded()) found << Path() + e;
    return found;
  }
  // Found names, readable in a failure.
  std::string Found(const QString& name) const { return FindFilesNoCase(Path(), name).join(u'|').toStdString(); }
  std::string Want(const QString& name) const { return Fresh(name).join(u'|').toStdString(); }

  // Another process's change: a child process makes the system call and
  // ends (no shell, which a thread checker cannot follow into).
  static void InAnotherProcess(const std::function<int()>& call) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(call() == 0 ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  static int Create(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
    return fd < 0 ? -1 : ::close(fd);
  }

  void Touch(const QString& name) const {
    const int fd = ::open(Raw(name).constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << name.toStdString();
    ::close(fd);
  }

  timespec FolderTime() const {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(Dir.path()).constData(), &st), 0);
    return st.st_mtim;
  }
  void SetFolderTime(const timespec& t) const {
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Dir.path()).constData(), times, 0), 0);
  }

  QTemporaryDir Dir;
};

// The folder has settled and its listing is kept; this program saves a
// settings file, and in the same clock step (the folder's time is put back
// to what our save left) another program changes a marker in another case.
// The very next lookup sees that change.
TEST_F(CodeFilesTest, AnotherProgramsChangeInTheSameClockStepAsOurSaveIsSeenAtOnce) {
  const struct {
    const char* What;
    std::function<void(const CodeFilesTest&)> Change;
  } cases[] = {
      {"another process creates",
       [](const CodeFilesTest& t) { InAnotherProcess([p = t.Raw("aapl.f_lock")] { return Create(p); }); }},
      {"another process renames into",
       [](const CodeFilesTest& t) {
         t.Touch("tmp.x");
         InAnotherProcess([a = t.Raw("tmp.x"), b = t.Raw("aapl.F_LOCK")] { return ::rename(a, b); });
       }},
      {"another process renames out",
       [](const CodeFilesTest& t) {
         InAnotherProcess([a = t.Raw("aapl.f_lock"), b = t.Raw("gone.x")] { return ::rename(a, b); });
       }},
      {"another process deletes",
       [](const CodeFilesTest& t) { InAnotherProcess([p = t.Raw("aapl.F_LOCK")] { return ::unlink(p); }); }},
      {"system call creates", [](const CodeFilesTest& t) { t.Touch("Aapl.f_Lock"); }},
      {"system call links",
       [](const CodeFilesTest& t) { ASSERT_EQ(::link(t.Raw("Aapl.f_Lock"), t.Raw("aaPL.f_lock")), 0); }},
      {"system call renames over",
       [](const CodeFilesTest& t) { ASSERT_EQ(::rename(t.Raw("Aapl.f_Lock"), t.Raw("aaPL.f_lock")), 0); }},
      {"system call deletes", [](const CodeFilesTest& t) { ASSERT_EQ(::unlink(t.Raw("aaPL.f_lock")), 0); }},
      {"a folder of that name is no file",
       [](const CodeFilesTest& t) { ASSERT_EQ(::mkdir(t.Raw("aapl.f_LOCK"), 0755), 0); }},
      {"a link to a file",
       [](const CodeFilesTest& t) { ASSERT_EQ(::symlink("7203.cht", t.Raw("AAPL.f_lock").constData()), 0); }},
  };
  for (int i = 0; i < 50; ++i) Touch(QString::number(1000 + i) + ".d");
  const QString name = "AAPL.f_Lock";
  SetFolderTime({QDateTime::currentSecsSinceEpoch() - 3600, 0});
  EXPECT_EQ(Found(name), "");
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFileAtomic(Path() + "7203.cht", "x"));  // our own save
    const timespec ours = FolderTime();
    c.Change(*this);
    SetFolderTime(ours);
    EXPECT_EQ(Found(name), Want(name)) << c.What;
    EXPECT_EQ(CodeFilePath(Path(), "aapl", "f_Lock").toStdString(), Fresh(name).value(0, Path() + name).toStdString())
        << c.What;
  }
}

// A table of mixed changes; after each, every name is found as a fresh
// listing finds it, with the folder's events and by the folder's time alike.
TEST_F(CodeFilesTest, KeptNamesMatchAFreshListingAfterMixedChanges) {
  const struct {
    const char* What;
    std::function<void(const CodeFilesTest&)> Change;
  } cases[] = {
      {"create", [](const CodeFilesTest& t) { t.Touch("7203.d_lock"); }},
      {"create in another case", [](const CodeFilesTest& t) { t.Touch("7203.D_LOCK"); }},
      {"save beside", [](const CodeFilesTest& t) { ASSERT_TRUE(WriteFileAtomic(t.Path() + "7203.d_Lock", "x")); }},
      {"rename to another case",
       [](const CodeFilesTest& t) { ASSERT_EQ(::rename(t.Raw("7203.d_lock"), t.Raw("7203.D_lock")), 0); }},
      {"rename over another case",
       [](const CodeFilesTest& t) { ASSERT_EQ(::rename(t.Raw("7203.D_lock"), t.Raw("7203.D_LOCK")), 0); }},
      {"delete", [](const CodeFilesTest& t) { ASSERT_EQ(::unlink(t.Raw("7203.d_Lock")), 0); }},
      {"subfolder", [](const CodeFilesTest& t) { ASSERT_EQ(::mkdir(t.Raw("7203.d_lock"), 0755), 0); }},
      {"subfolder goes, file comes",
       [](const CodeFilesTest& t) {
         ASSERT_EQ(::rmdir(t.Raw("7203.d_lock")), 0);
         t.Touch("7203.d_lock");
       }},
      {"link to a folder",
       [](const CodeFilesTest& t) {
         ASSERT_EQ(::mkdir(t.Raw("sub"), 0755), 0);
         ASSERT_EQ(::symlink("sub", t.Raw("7203.d_LOCK").constData()), 0);
       }},
      {"outside ASCII", [](const CodeFilesTest& t) { t.Touch(QString::fromUtf8("\u212A7203.d")); }},
      {"hidden", [](const CodeFilesTest& t) { t.Touch(".7203.D_LOCK"); }},
      {"everything goes",
       [](const CodeFilesTest& t) { ASSERT_TRUE(QDir(t.Path()).removeRecursively() && QDir().mkpath(t.Path())); }},
      {"and comes back", [](const CodeFilesTest& t) { t.Touch("7203.d_lOCK"); }},
  };
  const QStringList names = {"7203.d_lock", "7203.D_LOCK", "k7203.D", ".7203.d_lock", "7203.d"};
  for (bool events : {true, false}) {
    UseFolderEvents(events);
    ASSERT_TRUE(QDir(Path()).removeRecursively() && QDir().mkpath(Path()));
    for (const QString& n : names) EXPECT_EQ(Found(n), Want(n)) << n.toStdString();
    for (const auto& c : cases) {
      c.Change(*this);
      for (const QString& n : names)
        EXPECT_EQ(Found(n), Want(n)) << c.What << ' ' << n.toStdString() << " events " << events;
    }
  }
}

// Events lost to a full queue, a folder removed and made again, a folder
// moved away with another put in its place: the next lookup still finds
// what the folder now holds.
TEST_F(CodeFilesTest, LostEventsAndReplacedFoldersFallBackToReadingTheFolder) {
  const QString name = "9984.f_Lock";
  const struct {
    const char* What;
    std::function<void(const CodeFilesTest&)> Change;
  } cases[] = {
      {"more events than the queue holds",
       [](const CodeFilesTest& t) {
         for (int i = 0; i < 9000; ++i) {
           t.Touch("t");
           ASSERT_EQ(::unlink(t.Raw("t")), 0);
         }
         t.Touch("9984.F_LOCK");
       }},
      {"removed and made again",
       [](const CodeFilesTest& t) {
         ASSERT_TRUE(QDir(t.Path()).removeRecursively() && QDir().mkpath(t.Path()));
         t.Touch("9984.f_lock");
       }},
      {"moved away and replaced",
       [](const CodeFilesTest& t) {
         ASSERT_EQ(::rename(QFile::encodeName(t.Dir.path()), QFile::encodeName(t.Dir.path() + ".old")), 0);
         ASSERT_TRUE(QDir().mkpath(t.Path()));
         t.Touch("9984.F_lock");
         ASSERT_TRUE(QDir(t.Dir.path() + ".old").removeRecursively());
       }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Found(name), Want(name)) << c.What;
    c.Change(*this);
    EXPECT_EQ(Found(name), Want(name)) << c.What;
    ASSERT_FALSE(Fresh(name).isEmpty()) << c.What;
  }
}

// Lookups from many threads while another thread changes the folder: every
// file made before a lookup began is found, every one removed before it
// began is not.
TEST_F(CodeFilesTest, LookupsFromManyThreadsSeeEveryChangeThatCameBefore) {
  for (int i = 0; i < 200; ++i) Touch(QString::number(i) + ".d");
  constexpr int rounds = 300;
  std::atomic<int> made = -1;
  std::atomic<int> removing = -1;  // set before the file goes
  std::atomic<int> removed = -1;   // set after it went
  std::atomic<int> missed = 0, seenAfterRemoval = 0, failedCalls = 0;
  std::thread writer([&] {
    for (int i = 0; i < rounds; ++i) {
      Touch(QStringLiteral("m%1.f_lock").arg(i));
      made = i;
      if (i >= 4) {
        removing = i - 4;
        if (::unlink(Raw(QStringLiteral("m%1.f_lock").arg(i - 4)))) ++failedCalls;
        removed = i - 4;
      }
    }
  });
  std::vector<std::thread> readers;
  for (int r = 0; r < 6; ++r)
    readers.emplace_back([&] {
      while (made < rounds - 1) {
        const int m = made;
        const int gone = removed;
        // Made before the lookup began; unless its removal began meanwhile, it is found.
        if (m >= 0 &&
            CodeFilePath(Path(), QStringLiteral("M%1").arg(m), "f_Lock") !=
                Path() + QStringLiteral("m%1.f_lock").arg(m) &&
            removing < m)
          ++missed;
        if (gone >= 0 && !FindFilesNoCase(Path(), QStringLiteral("M%1.f_Lock").arg(gone)).isEmpty()) ++seenAfterRemoval;
      }
    });
  writer.join();
  for (auto& t : readers) t.join();
  EXPECT_EQ(failedCalls, 0);
  EXPECT_EQ(missed, 0);
  EXPECT_EQ(seenAfterRemoval, 0);
}

}  // namespace

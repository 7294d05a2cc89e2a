#include "platform/FolderWatch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray Raw(const QTemporaryDir& dir, const char* name) { return QFile::encodeName(dir.path()) + '/' + name; }

void Touch(const QTemporaryDir& dir, const char* name) {
  const int fd = ::open(Raw(dir, name).constData(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0) << name;
  ::close(fd);
}

std::string Shown(const std::vector<TFolderEvent>& events) {
  std::string s;
  for (const TFolderEvent& e : events) {
    static const char* kinds[] = {"+", "-", "gone", "lost"};
    s += kinds[int(e.Kind)] + e.Name.toStdString() + (e.Folder ? "/ " : " ");
  }
  return s;
}

TEST(FolderWatchTest, NamesComeAndGoInOrderUntilTheFolderGoes) {
  QTemporaryDir dir;
  TFolderWatch watch;
  const int w = watch.Add(dir.path());
  ASSERT_GE(w, 0);
  EXPECT_EQ(watch.Add(dir.path()), w);  // the same folder, the same watch
  Touch(dir, "a");
  ASSERT_EQ(::rename(Raw(dir, "a"), Raw(dir, "B")), 0);
  ASSERT_EQ(::mkdir(Raw(dir, "d"), 0755), 0);
  ASSERT_EQ(::link(Raw(dir, "B"), Raw(dir, "c")), 0);
  ASSERT_EQ(::unlink(Raw(dir, "B")), 0);
  std::vector<TFolderEvent> events;
  watch.Drain(events);
  EXPECT_EQ(Shown(events), "+a -a +B +d/ +c -B ");
  for (const TFolderEvent& e : events) EXPECT_EQ(e.Watch, w);
  events.clear();
  watch.Drain(events);  // nothing new: returns at once
  EXPECT_EQ(Shown(events), "");
  ASSERT_TRUE(QDir(dir.path()).removeRecursively());
  watch.Drain(events);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().Kind, TFolderEventKind::Gone);
  EXPECT_EQ(events.back().Watch, w);
}

TEST(FolderWatchTest, AFullQueueLosesEveryWatch) {
  QTemporaryDir dir;
  TFolderWatch watch;
  ASSERT_GE(watch.Add(dir.path()), 0);
  for (int i = 0; i < 9000; ++i) {
    Touch(dir, "t");
    ASSERT_EQ(::unlink(Raw(dir, "t")), 0);
  }
  std::vector<TFolderEvent> events;
  watch.Drain(events);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().Kind, TFolderEventKind::Lost);
  Touch(dir, "after");
  events.clear();
  watch.Drain(events);  // the watch is over
  EXPECT_EQ(Shown(events), "");
  EXPECT_GE(watch.Add(dir.path()), 0);  // and can start afresh
}

TEST(FolderWatchTest, OnlyFilesystemsThatReportEveryChangeAreTrusted) {
  QTemporaryDir dir;
  EXPECT_TRUE(FolderChangesRaiseEvents(dir.path(), FolderIdentity(dir.path())));
  // The kernel's own views change without events; a missing folder has no identity.
  EXPECT_FALSE(FolderChangesRaiseEvents("/proc", FolderIdentity("/proc")));
  EXPECT_FALSE(FolderIdentity(dir.path() + "/missing").Valid);
  EXPECT_FALSE(FolderChangesRaiseEvents(dir.path() + "/missing", FolderIdentity(dir.path() + "/missing")));
  EXPECT_TRUE(FolderIdentity(dir.path()) == FolderIdentity(dir.path() + "/."));
  TFolderWatch watch;
  EXPECT_LT(watch.Add(dir.path() + "/missing"), 0);
}

TEST(FolderWatchTest, ANamesReadSkipsSubfoldersButNotLinksToThem) {
  QTemporaryDir dir;
  Touch(dir, "f");
  Touch(dir, ".hidden");
  ASSERT_EQ(::mkdir(Raw(dir, "sub"), 0755), 0);
  ASSERT_EQ(::symlink("sub", Raw(dir, "link").constData()), 0);
  QStringList names;
  ASSERT_TRUE(ReadFolderNames(dir.path(), [&](const QString& n) { names << n; }));
  names.sort();
  EXPECT_EQ(names.join(u' ').toStdString(), ".hidden f link");
  EXPECT_FALSE(ReadFolderNames(dir.path() + "/missing", [](const QString&) {}));
}

}  // namespace

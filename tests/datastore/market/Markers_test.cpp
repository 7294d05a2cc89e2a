/*
 * Exercises the empty marker files kept in Dat/: locks that one taker at a time can hold on the
 * minute data of a code, and update marks set per code and bar kind. A name is built from the
 * code, a dot, the letter of the bar kind and _Lock or _Update. The first argument of
 * CreateLockFile and SetUpdateMark chooses between creating (true) and removing (false), and the
 * result tells whether that worked. The last test covers WaitFileExists, which has to keep the
 * event loop turning while it waits.
 */
#include "datastore/market/Markers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <atomic>
#include <thread>
#include <vector>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "platform/Exception.h"

namespace {

class MarkersTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    // Creating a marker raises when Dat/ is missing, so the folder has to exist before a test body
    // runs.
    QDir().mkpath(Dat());
  }
  QString Dat() const { return Home.Path() + "Dat/"; }
  bool Exists(const QString& name) const { return QFileInfo::exists(Dat() + name); }

  TScopedProgramFolder Home;
};

TEST_F(MarkersTest, LockMarkersOfMinuteFiles) {
  EXPECT_FALSE(IsLockDB("7203", chtFun));
  EXPECT_FALSE(CreateLockFile(false, "7203", chtFun));  // nothing to remove
  EXPECT_TRUE(CreateLockFile(true, "7203", chtFun));
  EXPECT_TRUE(Exists("7203.f_Lock"));
  EXPECT_EQ(ReadFileBytes(Dat() + "7203.f_Lock"), "");
  EXPECT_TRUE(IsLockDB("7203", chtFun));
  // Held by someone: a second taker is refused.
  EXPECT_FALSE(CreateLockFile(true, "7203", chtFun));
  // Removal takes no account of who created the marker; it returns true because there was a file
  // to delete.
  EXPECT_TRUE(CreateLockFile(false, "7203", chtFun));
  EXPECT_FALSE(Exists("7203.f_Lock"));
  EXPECT_FALSE(IsLockDB("7203", chtFun));
}

TEST_F(MarkersTest, OtherBarKindsHaveNoLockAndLoseStrayMarkers) {
  // Taking a day-bar lock succeeds without leaving a file, so callers need not treat this kind
  // apart.
  EXPECT_TRUE(CreateLockFile(true, "7203", chtDay));
  EXPECT_FALSE(Exists("7203.d_Lock"));
  ASSERT_TRUE(WriteFileBytes(Dat() + "7203.d_Lock", {}));
  // Asking is enough to clean up: for a day bar IsLockDB answers false and deletes the marker it
  // found.
  EXPECT_FALSE(IsLockDB("7203", chtDay));
  EXPECT_FALSE(Exists("7203.d_Lock"));
  ASSERT_TRUE(WriteFileBytes(Dat() + "7203.w_Lock", {}));
  EXPECT_TRUE(CreateLockFile(false, "7203", chtWeek));
  EXPECT_FALSE(Exists("7203.w_Lock"));
}

TEST_F(MarkersTest, MarkersOfOtherProgramsInAnotherCase) {
  ASSERT_TRUE(WriteFileBytes(Dat() + "aapl.f_Lock", {}));
  EXPECT_TRUE(IsLockDB("AAPL", chtFun));
  EXPECT_FALSE(CreateLockFile(true, "AAPL", chtFun));
  // Where file names are case-sensitive this is a second file beside aapl.f_Lock; elsewhere it is
  // the same one. The checks below hold either way.
  ASSERT_TRUE(WriteFileBytes(Dat() + "AAPL.f_Lock", {}));
  EXPECT_TRUE(CreateLockFile(false, "aapl", chtFun));  // every case variant goes
  EXPECT_FALSE(Exists("aapl.f_Lock"));
  EXPECT_FALSE(Exists("AAPL.f_Lock"));
  ASSERT_TRUE(WriteFileBytes(Dat() + "Msft.d_Update", {}));
  EXPECT_TRUE(IsUpdateMark("MSFT", chtDay));
}

TEST_F(MarkersTest, OnlyOneOfManyTakersGetsTheLock) {
  for (int round = 0; round < 20; ++round) {
    std::atomic<int> winners = 0;
    // Holds the threads back until all eight exist, so that their calls overlap as much as
    // possible. A lock that first looked for the file and then created it could let two of them
    // win.
    std::atomic<bool> go = false;
    std::vector<std::thread> takers;
    for (int i = 0; i < 8; ++i)
      takers.emplace_back([&] {
        while (!go) std::this_thread::yield();
        if (CreateLockFile(true, "9984", chtFun)) ++winners;
      });
    go = true;
    for (auto& t : takers) t.join();
    EXPECT_EQ(winners, 1) << round;
    // Without this release the next round would start with the lock held and count no winner.
    EXPECT_TRUE(CreateLockFile(false, "9984", chtFun));
  }
}

TEST_F(MarkersTest, FailuresToCreateAndUnsafeCodesRaise) {
  QDir(Dat()).removeRecursively();
  // A failure to create raises instead of returning false, which keeps false for "already held".
  EXPECT_THROW(CreateLockFile(true, "7203", chtFun), Exception);
  EXPECT_THROW(SetUpdateMark(true, "7203", chtDay), Exception);
  QDir().mkpath(Dat());
  EXPECT_THROW(CreateLockFile(true, "../7203", chtFun), Exception);
  EXPECT_THROW(IsLockDB("/tmp/x", chtFun), Exception);
  EXPECT_THROW(SetUpdateMark(false, "..", chtDay), Exception);
  EXPECT_THROW(CreateLockFile(false, "*", chtFun), Exception);  // never a wildcard delete
  // Looks in the parent of Dat/, where "../7203" would have put its marker.
  EXPECT_TRUE(QDir(Home.Path()).entryList({"*Lock*", "*Update*"}, QDir::Files).isEmpty());
}

TEST_F(MarkersTest, UpdateMarkers) {
  EXPECT_FALSE(IsUpdateMark("7203", chtFun));
  EXPECT_FALSE(SetUpdateMark(false, "7203", chtFun));
  EXPECT_TRUE(SetUpdateMark(true, "7203", chtFun));
  EXPECT_TRUE(Exists("7203.f_Update"));
  EXPECT_TRUE(SetUpdateMark(true, "7203", chtFun));  // replacing one is fine
  EXPECT_TRUE(IsUpdateMark("7203", chtFun));
  EXPECT_FALSE(IsUpdateMark("7203", chtDay));
  EXPECT_TRUE(SetUpdateMark(false, "7203", chtFun));
  EXPECT_FALSE(IsUpdateMark("7203", chtFun));
}

TEST_F(MarkersTest, WaitingForAFileKeepsTheProgramResponsive) {
  const QString file = Dat() + "archive.zip";
  // The timer fires in this same thread, so the file appears only if WaitFileExists processes
  // events.
  QTimer::singleShot(300, [&] { WriteFileBytes(file, "x"); });
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(WaitFileExists(file));
  EXPECT_LT(clock.elapsed(), 2000);

  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(100);
  clock.restart();
  EXPECT_FALSE(WaitFileExists(Dat() + "never"));
  // A file that does not come is given up after a little over five seconds, with false and no
  // exception.
  EXPECT_GE(clock.elapsed(), 5100);
  EXPECT_GE(ticks, 20);  // timers kept running meanwhile
}

}  // namespace

#include "app/jobs/PriceInstall.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/TestSupport.h"

// Each stock's day file over a download that succeeds, fails after writing
// half a file, or never runs because the old file cannot be set aside.
TEST(PriceInstall, TheDayFileIsNeverLost) {
  const struct {
    const char* Name;
    bool DayFile;      // a day file exists before
    bool StaleAside;   // an aside copy is left from an earlier run
    qint64 Bytes;      // the download's answer
    QByteArray After;  // the day file afterwards ("" none)
    bool AsideAfter;   // the aside copy afterwards
    int Count;
    bool Failed;
    bool Skipped;
  } rows[] = {
      {"installed over an old file", true, false, 500, "new", false, 1, false, false},
      {"installed without an old file", false, false, 500, "new", false, 1, false, false},
      {"failed download puts the old file back", true, false, 0, "old", false, 0, true, false},
      {"failed download without an old file", false, false, -1, "partial", false, 0, true, false},
      {"an old file that cannot be set aside is skipped", true, true, 500, "old", true, 0, false, true},
  };
  for (const auto& r : rows) {
    QTemporaryDir dir;
    const QString day = dir.filePath("1301.d");
    if (r.DayFile) WriteFileBytes(day, "old");
    if (r.StaleAside) WriteFileBytes(day + "_bak", "older");
    int downloads = 0;
    int steps = 0;
    const TKBInstallResult res = InstallKBFiles(
        {"1301"}, [&](const QString& code) { return dir.filePath(code + ".d"); },
        [&](const QString&) {
          ++downloads;
          WriteFileBytes(day, r.Bytes > 0 ? "new" : "partial");
          return r.Bytes;
        },
        [&] { ++steps; });
    EXPECT_EQ(QFile::exists(day) ? ReadFileBytes(day) : QByteArray(), r.After) << r.Name;
    EXPECT_EQ(QFile::exists(day + "_bak"), r.AsideAfter) << r.Name;
    EXPECT_EQ(res.Count, r.Count) << r.Name;
    EXPECT_EQ(res.Bytes, r.Count ? r.Bytes : 0) << r.Name;
    EXPECT_EQ(res.Failed.contains("1301"), r.Failed) << r.Name;
    EXPECT_EQ(res.Skipped.contains("1301"), r.Skipped) << r.Name;
    EXPECT_EQ(downloads, r.Skipped ? 0 : 1) << r.Name;
    EXPECT_EQ(steps, 1) << r.Name;
    if (r.StaleAside) EXPECT_EQ(ReadFileBytes(day + "_bak"), QByteArray("older")) << "never overwritten";
  }
}

// A job's copy of the settings: complete, and the only thing its workers read.

#include "datastore/services/JobSettings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <atomic>
#include <set>
#include <thread>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

namespace {

// The names of the writable globals a header declares ("extern T Name;",
// "extern T A, B;", "extern std::array<T, N> Name;").
std::set<std::string> GlobalsOf(const char* header) {
  std::set<std::string> names;
  const QString text = QString::fromUtf8(ReadFileBytes(QStringLiteral(RUVELO_SOURCE_DIR "/src/") + header));
  // The lookahead skips constants, and the class without "(" skips function declarations.
  // MultilineOption lets ^ match at each line start, so an indented declaration is not found.
  static const QRegularExpression decl(QStringLiteral("^extern (?!const )([^;(]+);"),
                                       QRegularExpression::MultilineOption);
  static const QRegularExpression templateArgs(QStringLiteral("<[^<>]*>"));
  static const QRegularExpression lastName(QStringLiteral("(\\w+)\\s*$"));
  for (auto it = decl.globalMatch(text); it.hasNext();) {
    // Template arguments go before the split, because the comma in "std::array<T, N> Name" would
    // otherwise cut the declaration in two. The pattern matches only innermost brackets, so nested
    // arguments need another pass.
    QString list = it.next().captured(1);
    while (list.contains(templateArgs)) list.remove(templateArgs);
    for (const QString& one : list.split(QLatin1Char(','))) {
      // The last word of each piece is the name: "int A, B" splits into "int A" and " B", which
      // give A and B.
      const QRegularExpressionMatch name = lastName.match(one);
      if (name.hasMatch()) names.insert(name.captured(1).toStdString());
    }
  }
  return names;
}

TEST(JobSettings, CopyHoldsEverySetting) {
  const std::set<std::string> copied(SettingsGlobalsCopied().begin(), SettingsGlobalsCopied().end());
  const std::set<std::string> globals = GlobalsOf("datastore/settings/Settings.h");
  EXPECT_GT(globals.size(), 150u);  // the header was read
  EXPECT_EQ(copied, globals) << "add a new setting to RUVELO_SETTINGS_GLOBALS in JobSettings.h";

  std::set<std::string> chart = GlobalsOf("datastore/chartsettings/ChartSettingsStore.h");
  for (const std::string& pen : GlobalsOf("datastore/chartshared/ChartPens.h")) chart.insert(pen);
  // The thumbnails' comparison cache belongs to the main thread.
  std::erase_if(chart, [](const std::string& n) { return n.starts_with("DataExCds"); });
  // Comparing whole sets fails in both directions: for a table the copy lacks and for a copied
  // name the headers no longer declare.
  EXPECT_EQ(std::set<std::string>(ChartSettingsCopied().begin(), ChartSettingsCopied().end()), chart)
      << "add a new store table to RUVELO_CHART_SETTINGS in JobSettings.h";
}

TEST(JobSettings, TakenOnlyOnTheMainThread) {
  EXPECT_NO_THROW(TJobSettings::Take());
  bool thrown = false;
  std::thread([&] {
    // The exception has to be caught inside the thread, since one that leaves a std::thread's
    // function ends the program. The flag is read after join(), so it needs no lock.
    try {
      TJobSettings::Take();
    } catch (const std::logic_error&) {
      thrown = true;
    }
  }).join();
  EXPECT_TRUE(thrown);
}

// What a worker saw of its settings, read again and again.
struct TSeen {
  int ThreadCnt = 0;
  QString SvDatDir;
  int Ave1 = 0;
  bool operator==(const TSeen&) const = default;
};

TSeen Read(const TJobSettings& s) {
  return {s.Globals.ThreadCnt, s.Globals.SvDatDir, s.Chart.ChartParams[chtDay][5].Ave1};
}

// The main window: while the job's workers run it changes the settings, as
// an options window applied meanwhile would.
struct TChangingMain : TMainWindowLink {
  std::atomic<int> Workers{0};
  std::atomic<int> Reads{0};
  std::atomic<int> Readers{0};  // workers that have read at least once
  std::atomic<bool> Stop{false};
  TCdNams List;
  int RunningWorkers() const override { return Workers; }
  TCdNams CdNams(int) override { return List; }
  // Runs until the last worker has counted itself out. Stop is set only after 200 rounds of
  // changes, 2000 reads and a first read by each worker, so slow thread starts cannot make the
  // test pass without overlap.
  bool WaitJobs() override {
    for (int round = 0; Workers > 0; ++round) {
      // Gives 100 to 149, never the 3 the job starts with, so a worker reading the global would
      // show up.
      ThreadCnt = 100 + round % 50;
      SvDatDir = QStringLiteral("/srv/data%1/").arg(round);
      ChartParams[chtDay][5].Ave1 = 1000 + round;
      if (round >= 200 && Reads >= 2000 && Readers == Workers) Stop = true;
      QCoreApplication::processEvents();
    }
    return !JobCancelled;
  }
};

struct TReadingDownload : TDownloadLink {
  TChangingMain& Main;
  std::vector<std::thread> Threads;
  std::vector<std::vector<TSeen>> Seen;
  // Each worker holds a reference to its element of Seen. The reserved room keeps those references
  // valid, as growing past 16 would move the elements.
  explicit TReadingDownload(TChangingMain& main) : Main(main) { Seen.reserve(16); }
  ~TReadingDownload() override {
    Main.Stop = true;
    for (std::thread& t : Threads) t.join();
  }
  void StartRealThread(int, const QString&, const TJobSettingsPtr& settings) override {
    // Counted before the thread exists, so WaitJobs cannot see 0 workers while one is still
    // starting.
    ++Main.Workers;
    std::vector<TSeen>& seen = Seen.emplace_back();
    // The shared settings pointer is captured by value, so the worker keeps its own hold on the
    // copy.
    Threads.emplace_back([this, settings, &seen] {
      while (!Main.Stop) {
        const TSeen now = Read(*settings);
        if (seen.empty()) ++Main.Readers;
        // Only a change adds an entry, so a single entry at the end means that each read gave the
        // same values.
        if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
        ++Main.Reads;
      }
      --Main.Workers;
    });
  }
};

TEST(JobSettings, WorkerSeesOnlyItsStartUpCopy) {
  TSettingsGuard settings;
  JobCancelled = false;
  ThreadCnt = 3;
  SvDatDir = QStringLiteral("/srv/start/");
  ChartParams[chtDay][5].Ave1 = 25;
  const TSeen atStart{3, QStringLiteral("/srv/start/"), 25};

  TChangingMain main;
  TCdNams list;
  AddCdNam(list, "1301", "1301", 0);
  AddCdNam(list, "1332", "1332", 0);
  main.List = list;
  {
    TReadingDownload download(main);
    SetMainWindowLink(&main);
    SetDownloadLink(&download);
    EXPECT_TRUE(StartFunRead(0, QString(), false, false));
    SetMainWindowLink(nullptr);
    SetDownloadLink(nullptr);
    for (std::thread& t : download.Threads) t.join();
    // The destructor joins whatever is left in Threads, and joining a thread twice throws, so the
    // joined ones are removed here.
    download.Threads.clear();

    ASSERT_EQ(download.Seen.size(), 2u);
    EXPECT_GE(main.Reads, 2000);
    EXPECT_NE(ThreadCnt, 3);  // the main thread did change them meanwhile
    for (const std::vector<TSeen>& seen : download.Seen) EXPECT_EQ(seen, std::vector<TSeen>{atStart});
  }
}

}  // namespace

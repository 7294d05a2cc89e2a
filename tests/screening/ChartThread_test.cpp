// The screening worker, each on its own QThread: styles in order, files
// that are missing or empty, a failing style, an empty style set, workers
// sharing one list, a stop while computing, counting in and out once, and
// the stand-in computation on real price files.

#include "screening/ChartThread.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ScreeningRecorders.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "platform/Exception.h"
#include "screening/ScreeningSearch.h"
#include "signals/SimCalc.h"
#include "signals/SimSearch.h"

namespace {

std::vector<TPriceRec> Bars(int n) {
  std::vector<TPriceRec> recs;
  const TDateTime first = EncodeDate(2020, 1, 6);
  for (int i = 0; i < n; ++i) {
    TPriceRec r;
    r.Dt = first + i;
    r.Ed = Currency(100 + (i * 7) % 23);
    r.St = r.Ed - Currency(1);
    r.Hi = r.Ed + Currency(2);
    r.Lo = r.Ed - Currency(3);
    r.Ch = r.Ed;
    r.Dk = Currency(1000 * (i % 9 + 1));
    recs.push_back(r);
  }
  return recs;
}

class ChartThreadTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    InitParamSetDefaults();
    QDir().mkpath(Home.Path() + "Dat");
    JobCancelled = false;
  }
  void TearDown() override { JobCancelled = false; }

  static void Write(const QString& code, TChartStyle style, int bars = 30) {
    WritePriceFile(GetKabukaFileName(code, style), Bars(bars), false);
  }

  // Runs one worker to its end.
  void Screen(const QStringList& codes, TScrStyles styles, bool clear, TScreeningStep step) {
    TChartThread w(codes, styles, clear, TJobSettings::Take(), *TChartSettingsCopy::Take(), std::move(step));
    w.Start();
    w.WaitFor();
  }

  TScopedProgramFolder Home;
  TJobRecorder Job;
  TWriteRecorder Writes;
};

// A step that answers true without computing: the chart only carries the code
// and style it was asked for.
bool Marked(TChartA& chart, const QString& code, TChartStyle style, const TJobSettings&) {
  chart.Code = code;
  chart.Style = style;
  return true;
}

TEST_F(ChartThreadTest, StylesInOrderAndOnlyWhereAPriceFileHasData) {
  for (TChartStyle s : {chtDay, chtWeek, chtMon}) Write("1301", s);
  Write("1332", chtDay);  // no weekly file
  Write("1332", chtMon);
  QFile empty(GetKabukaFileName("1333", chtDay));  // an empty file
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();

  Screen({"1301", "1332", "1333", "9999"}, {true, true, true}, true, &Marked);
  EXPECT_EQ(Writes.Written, (QStringList{"1301 日足", "1301 週足", "1301 月足", "1332 日足", "1332 月足"}));
  EXPECT_EQ(Writes.Cleared, (QStringList{"1301", "1332", "1333", "9999"}));
  EXPECT_EQ(Job.Steps, 4);
  EXPECT_EQ(Job.Ins, 1);
  EXPECT_EQ(Job.Outs, 1);
  EXPECT_EQ(Job.RunningWorkers(), 0);
}

TEST_F(ChartThreadTest, AFailingStyleIsReportedAndTheRestOfItsCodeSkipped) {
  for (const char* code : {"1301", "1302"})
    for (TChartStyle s : {chtDay, chtWeek, chtMon}) Write(code, s);
  auto failing = [](TChartA& chart, const QString& code, TChartStyle style, const TJobSettings& s) -> bool {
    if (code == "1301" && style == chtWeek) throw Exception("broken bars");
    return Marked(chart, code, style, s);
  };
  Screen({"1301", "1302"}, {true, true, true}, false, failing);
  EXPECT_EQ(Writes.Written, (QStringList{"1301 日足", "1302 日足", "1302 週足", "1302 月足"}));
  EXPECT_TRUE(Writes.Cleared.isEmpty());
  EXPECT_EQ(LogLinesWith("TChartThread.Execute Code: 1301, Style: 週足").size(), 1);
  EXPECT_EQ(Job.Steps, 2);
}

// Workers sharing one list take each code once; a worker held on its code
// takes no other while the rest screen the remaining codes.
TEST_F(ChartThreadTest, WorkersSharingAListTakeEachCodeOnceAndAHeldWorkerTakesNoMore) {
  QStringList codes, written;
  for (int i = 0; i < 7; ++i) {
    codes << QString::number(1301 + i);
    Write(codes.back(), chtDay);
    written << codes.back() + QStringLiteral(" 日足");
  }
  std::mutex m;
  std::condition_variable cv;
  int others = 0;
  std::map<QString, std::thread::id> takenBy;
  auto step = [&](TChartA& chart, const QString& code, TChartStyle style, const TJobSettings& s) {
    {
      std::unique_lock lock(m);
      takenBy[code] = std::this_thread::get_id();
      if (code == "1301") {
        cv.wait(lock, [&] { return others == 6; });
      } else {
        ++others;
        cv.notify_all();
      }
    }
    return Marked(chart, code, style, s);
  };
  const auto queue = std::make_shared<TScreeningQueue>(codes);
  std::vector<std::unique_ptr<TChartThread>> workers;
  for (int i = 0; i < 3; ++i)
    workers.push_back(std::make_unique<TChartThread>(queue, TScrStyles{true, false, false}, false, TJobSettings::Take(),
                                                     *TChartSettingsCopy::Take(), step));
  for (auto& w : workers) w->Start();
  WaitForWorkers(workers);

  QStringList got = Writes.Written;
  got.sort();
  EXPECT_EQ(got, written);
  EXPECT_EQ(Job.Steps, 7);
  EXPECT_EQ(Job.Outs, 3);
  const std::thread::id held = takenBy.at(QStringLiteral("1301"));
  EXPECT_EQ(std::count_if(takenBy.begin(), takenBy.end(), [&](const auto& kv) { return kv.second == held; }), 1);
}

// The main thread sees each code's clear, its charts in style order and its
// end in that order, each chart while the worker's chart still holds it; a
// write-back that fails is reported under its style and skips the code's
// remaining styles.
TEST_F(ChartThreadTest, TheMainThreadTakesEachCodeInOrderAndAFailedWriteBackSkipsTheRest) {
  for (const char* code : {"1301", "1302"})
    for (TChartStyle s : {chtDay, chtWeek, chtMon}) Write(code, s);
  struct TOrderHost : TScreeningHost {
    TOrderHost() { SetScreeningHost(this); }
    ~TOrderHost() override { SetScreeningHost(nullptr); }
    void ClearScrFields(const QString& code) override { Seen << "clear " + code; }
    void ChartAfterScr(const TChartA& chart) override {
      Seen << chart.Code + u' ' + GetStyleNam(chart.Style, false);
      if (Seen.back() == "1301 週足") throw Exception("row locked");
    }
    QStringList Seen;
  } host;
  TChartThread w({"1301", "1302"}, {true, true, true}, true, TJobSettings::Take(), *TChartSettingsCopy::Take(), &Marked,
                 [&host](const QString& code) { host.Seen << "done " + code; });
  w.Start();
  w.WaitFor();
  EXPECT_EQ(host.Seen, (QStringList{"clear 1301", "1301 日足", "1301 週足", "done 1301", "clear 1302", "1302 日足",
                                    "1302 週足", "1302 月足", "done 1302"}));
  EXPECT_EQ(LogLinesWith("TChartThread.Execute Code: 1301, Style: 週足").size(), 1);
  EXPECT_EQ(Job.Steps, 2);
}

TEST_F(ChartThreadTest, NoStylesOnlyStepsTheProgress) {
  Write("1301", chtDay);
  std::atomic<int> calls = 0;
  Screen({"1301", "1302", "1303"}, {}, false, [&](TChartA&, const QString&, TChartStyle, const TJobSettings&) {
    ++calls;
    return true;
  });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Writes.Written.isEmpty());
  EXPECT_EQ(Job.Steps, 3);
}

TEST_F(ChartThreadTest, AStopFinishesTheCurrentStyleThenWritesNothingMore) {
  for (const char* code : {"1301", "1302"})
    for (TChartStyle s : {chtDay, chtWeek, chtMon}) Write(code, s);
  std::mutex m;
  std::condition_variable cv;
  bool inside = false, stopped = false;
  auto blocking = [&](TChartA& chart, const QString& code, TChartStyle style, const TJobSettings& s) {
    std::unique_lock lock(m);
    inside = true;
    cv.notify_all();
    cv.wait(lock, [&] { return stopped; });
    return Marked(chart, code, style, s);
  };
  TChartThread w({"1301", "1302"}, {true, true, true}, false, TJobSettings::Take(), *TChartSettingsCopy::Take(),
                 blocking);
  EXPECT_EQ(Job.RunningWorkers(), 1);  // counted in when created
  w.Start();
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return inside; });
    w.Terminate();
    stopped = true;
    cv.notify_all();
  }
  w.WaitFor();
  EXPECT_EQ(Writes.Written, QStringList{"1301 日足"});
  EXPECT_EQ(Job.Steps, 1);
  EXPECT_EQ(Job.Ins, 1);
  EXPECT_EQ(Job.Outs, 1);
}

TEST_F(ChartThreadTest, TheStandInComputesRealPriceFilesAndReportsABrokenOne) {
  Write("1301", chtDay, 600);
  QFile broken(GetKabukaFileName("1302", chtDay));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write(QByteArray(300, 'x'));
  broken.close();
  Write("1302", chtMon, 40);

  Screen({"1301", "1302"}, {true, false, true}, false, {});
  // The broken daily file is reported in the worker's words; the code's
  // monthly bars are skipped with it.
  EXPECT_EQ(Writes.Written, QStringList{"1301 日足"});
  EXPECT_EQ(LogLinesWith("TChartThread.Execute Code: 1302, Style: 日足").size(), 1);
  EXPECT_TRUE(Writes.Empty.isEmpty());
  EXPECT_EQ(Job.Steps, 2);
}

// The program's step: the simulation search on the worker's own chart, with
// the job's copy of the search settings, hands over what the same search
// gives on the main thread.
TEST_F(ChartThreadTest, TheSearchStepHandsOverTheSearchResults) {
  // Prices that turn often enough for signals to fire.
  std::vector<TPriceRec> recs = Bars(160);
  for (size_t i = 0; i < recs.size(); ++i) {
    TPriceRec& r = recs[i];
    r.Ed = Currency(1000.0 + double(i) * 0.5 + std::round(100.0 * std::sin(double(i) / 9.0) + 30.0 * std::sin(double(i) / 3.1)));
    r.St = r.Ed - Currency(2);
    r.Hi = r.Ed + Currency(6);
    r.Lo = r.Ed - Currency(7);
    r.Ch = r.Ed;
  }
  WritePriceFile(GetKabukaFileName("1301", chtDay), recs, false);
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  // Few signals to choose from keep the search short.
  TSimItems allowed;
  for (TSimItem b : {smAv1k, smHm1k, smMa1k, smRs1k, smSt1k, smCi1k}) allowed += TSimItems{b, GetPairSimItem(b)};
  ChtSlots[chtDay][0].Simulations = allowed;
  SimSelect.fill(0);
  SimSelect[0] = SimSelect[2] = 1;
  DefMyFitKey = 2;
  ScrAutoMode = 1;
  SetChartSignals(&SimCalcService());
  const TSimSearchSettings s = TSimSearchSettings::FromStore();
  QString expected;
  {
    TChartA chart(true);
    ASSERT_TRUE(LoadAndSearch(chart, QStringLiteral("1301"), chtDay, s));
    expected = chart.Search.BuyText;
  }
  QFile::remove(GetCodeChtFileName(QStringLiteral("1301")));

  Screen({"1301"}, {true, false, false}, false, &SearchStock);
  SetChartSignals(nullptr);
  EXPECT_EQ(Writes.Written, QStringList{"1301 日足"});
  ASSERT_EQ(Writes.BuyTexts.size(), 1);
  EXPECT_FALSE(expected.isEmpty());
  EXPECT_EQ(Writes.BuyTexts[0], expected);
}

TEST(PriceFileReadyTest, MissingEmptyAndUnusableCodes) {
  TScopedProgramFolder home;
  QDir().mkpath(home.Path() + "Dat");
  WritePriceFile(GetKabukaFileName("1301", chtDay), Bars(3), false);
  EXPECT_TRUE(PriceFileReady("1301", chtDay));
  EXPECT_FALSE(PriceFileReady("1301", chtWeek));
  EXPECT_FALSE(PriceFileReady("../1301", chtDay));
}

}  // namespace

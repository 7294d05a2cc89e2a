// The results of a real screening stay exactly what they were: the stocks of
// the sample market and of generated markets screened in day, week and month
// by the screening's workers (TChartThread, each on its own QThread, each
// screening several codes one after the other on its one chart) with the
// simulation search, and compared code by code and style by style with the
// results stored in data/screening_results.txt: the search's per-set texts,
// the sets the search chose (automatic sets 0 and 1), the base set, the
// code's saved chart settings and every field the write-back puts into the
// stock master row.
//
// However the search, the signals or the workers are rearranged for speed,
// these lines must not change. To record them afresh (only when a result is
// meant to change), run the cases with RUVELO_RECORD_SCREENING=<file>.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>
#include <vector>

#include "GeneratedMarket.h"
#include "ScreeningResultLine.h"
#include "chart/ChartA.h"
#include "chart/ChartServices.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "platform/ProgramFolder.h"
#include "screening/ChartThread.h"
#include "screening/ScreeningHost.h"
#include "screening/ScreeningSearch.h"
#include "screening/ScreeningSplits.h"
#include "signals/SimCalc.h"

namespace {

// Under the sanitizers a search of every parameter set is slow: the
// generated markets here are a few codes (one of half the bars of a
// long-listed stock, a small market of full-length ones). The benchmark
// screens the whole generated market (200 codes x 5,000 bars) and compares
// its digest.
constexpr int GeneratedBars = 2500;
constexpr int MarketCodes = 3;
constexpr int MarketBars = 5000;
constexpr int MarketFirstCode = 2000;
constexpr uint64_t MarketFirstSeed = 1000;

// The codes of the sample market that have price files.
const QStringList SampleCodes = {QStringLiteral("1332"), QStringLiteral("998407"), QStringLiteral("USDJPY=X"),
                                 QStringLiteral("%5EDJI")};

// Each screened chart's line, taken on the main thread as each worker hands
// its chart over.
class TResultRecorder : public TScreeningHost {
 public:
  TResultRecorder() { SetScreeningHost(this); }
  ~TResultRecorder() override { SetScreeningHost(nullptr); }
  void ClearScrFields(const QString&) override {}
  void ChartAfterScr(const TChartA& chart) override { Lines[ScreenedKey(chart)] = ScreenedLine(chart, Rows); }
  std::map<QString, QString> Lines;  // by "code style", in order
  TScreenedMaster Rows;
};

std::map<QString, QString> StoredLines() {
  std::map<QString, QString> lines;
  QFile f(QStringLiteral(RUVELO_TEST_DATA "/screening_results.txt"));
  if (!f.open(QIODevice::ReadOnly)) return lines;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList cells = line.split(u'\t');
    if (cells.size() >= 2) lines[cells[0] + u' ' + cells[1]] = line;
  }
  return lines;
}

class ScreeningResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(Home.Path() + "Dat");
    InitChartDefaults();
    InitParamSetDefaults();
    for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
    SetChartSignals(&SimCalcService());
    JobCancelled = false;
  }
  void TearDown() override { SetChartSignals(nullptr); }

  // The price files of Code from the sample market, with those of the
  // market index the read-outs compare a stock with.
  static void CopySampleStock(const QString& code) {
    for (const QString& c : {code, QStringLiteral("998407")})
      for (TChartStyle st : {chtDay, chtWeek, chtMon}) {
        const QString target = GetKabukaFileName(c, st);
        if (!QFileInfo::exists(target))
          ASSERT_TRUE(QFile::copy(SampleSourceFolder() + QFileInfo(target).fileName(), target)) << target.toStdString();
      }
  }

  // Codes screened in day, week and month by as many workers as the run's
  // split gives for AWorkers, taking them from one shared list as a run's
  // workers do, and each line compared with the stored one
  // of its code and style.
  static void ScreenAndCompare(const QStringList& codes, int workers = 1) {
    TResultRecorder recorder;
    const TJobSettingsPtr settings = TJobSettings::Take();
    const auto chartCopy = TChartSettingsCopy::Take();
    std::vector<std::unique_ptr<TChartThread>> threads;
    const auto queue = std::make_shared<TScreeningQueue>(codes);
    for (const QStringList& part : ListsAdd(codes, workers))
      if (!part.isEmpty())
        threads.push_back(std::make_unique<TChartThread>(queue, TScrStyles{true, true, true}, false, settings,
                                                         *chartCopy, &SearchStock));
    for (auto& t : threads) t->Start();
    WaitForWorkers(threads);

    if (const QString out = qEnvironmentVariable("RUVELO_RECORD_SCREENING"); !out.isEmpty()) {
      QFile f(out);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
      for (const auto& [key, line] : recorder.Lines) f.write((line + u'\n').toUtf8());
    }
    std::map<QString, QString> stored = StoredLines();
    std::erase_if(stored, [&codes](const auto& kv) {
      return !codes.contains(kv.first.left(kv.first.lastIndexOf(u' ')));
    });
    ASSERT_EQ(stored.size(), 3u * size_t(codes.size())) << "stored results missing";
    for (const auto& [key, line] : stored) {
      SCOPED_TRACE(key.toStdString());
      const auto it = recorder.Lines.find(key);
      ASSERT_NE(it, recorder.Lines.end()) << "not screened";
      // Cell by cell, so a difference names its field.
      const QStringList want = line.split(u'\t'), got = it->second.split(u'\t');
      for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i)
        EXPECT_EQ(got.value(i).toStdString(), want.value(i).toStdString()) << "cell " << i;
    }
    EXPECT_EQ(recorder.Lines.size(), stored.size());
  }

  TSettingsGuard SavedSettings;
  TScopedProgramFolder Home;
};

TEST_F(ScreeningResultsTest, TheSampleMarketKeepsItsResults) {
  for (const QString& code : SampleCodes) CopySampleStock(code);
  ScreenAndCompare(SampleCodes, 2);
}

TEST_F(ScreeningResultsTest, AGeneratedStockKeepsItsResults) {
  CopySampleStock(QStringLiteral("1332"));
  const QStringList codes = WriteGeneratedMarket(1, GeneratedBars);
  ScreenAndCompare(codes);
}

// Full-length stocks on two workers, so one of them screens at least two
// codes in turn on its one chart, and whatever a worker keeps from one code
// to the next shows.
TEST_F(ScreeningResultsTest, AGeneratedMarketKeepsItsResults) {
  CopySampleStock(QStringLiteral("1332"));
  const QStringList codes = WriteGeneratedMarket(MarketCodes, MarketBars, MarketFirstCode, MarketFirstSeed);
  ScreenAndCompare(codes, 2);
}

}  // namespace

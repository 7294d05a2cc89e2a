// The results of a real screening stay exactly what they were: stocks of the
// sample market and a generated market screened in day, week and month by the
// screening's workers (TChartThread, each on its own QThread) with the
// simulation search, and compared code by code and style by style with the
// results stored in data/screening_results.txt: the search's per-set texts,
// the sets the search chose (automatic sets 0 and 1), the base set, the
// code's saved chart settings and every field the write-back puts into the
// stock master row.
//
// However the search, the signals or the workers are rearranged for speed,
// these lines must not change. To record them afresh (only when a result is
// meant to change), run the case with RUVELO_RECORD_SCREENING=<file>.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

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
#include "signals/SimCalc.h"

namespace {

// Under the sanitizers a search of every parameter set is slow: one stock of
// the sample market and one generated stock (half the bars of a long-listed
// stock) each in a case of its own. The benchmark screens the whole
// generated market (200 codes x 5,000 bars) and compares its digest.
constexpr int GeneratedBars = 2500;

// Each screened chart's line, taken on the main thread as each worker hands
// its chart over.
class TResultRecorder : public TScreeningHost {
 public:
  TResultRecorder() { SetScreeningHost(this); }
  ~TResultRecorder() override { SetScreeningHost(nullptr); }
  void ClearScrFields(const QString&) override {}
  void ChartAfterScr(const TChartA& chart) override { Lines[ScreenedKey(chart)] = ScreenedLine(chart); }
  std::map<QString, QString> Lines;  // by "code style", in order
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

  // Code screened in day, week and month by a run's worker, and each line
  // compared with the stored one of its code and style.
  static void ScreenAndCompare(const QString& code) {
    TResultRecorder recorder;
    TChartThread worker({code}, TScrStyles{true, true, true}, false, TJobSettings::Take(),
                        *TChartSettingsCopy::Take(), &SearchStock);
    worker.Start();
    worker.WaitFor();

    if (const QString out = qEnvironmentVariable("RUVELO_RECORD_SCREENING"); !out.isEmpty()) {
      QFile f(out);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
      for (const auto& [key, line] : recorder.Lines) f.write((line + u'\n').toUtf8());
    }
    std::map<QString, QString> stored = StoredLines();
    std::erase_if(stored, [&code](const auto& kv) { return !kv.first.startsWith(code + u' '); });
    ASSERT_EQ(stored.size(), 3u) << "no stored results of " << code.toStdString();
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

TEST_F(ScreeningResultsTest, ASampleStockKeepsItsResults) {
  CopySampleStock(QStringLiteral("1332"));
  ScreenAndCompare(QStringLiteral("1332"));
}

TEST_F(ScreeningResultsTest, AGeneratedStockKeepsItsResults) {
  CopySampleStock(QStringLiteral("1332"));
  const QStringList codes = WriteGeneratedMarket(1, GeneratedBars);
  ScreenAndCompare(codes.front());
}

}  // namespace

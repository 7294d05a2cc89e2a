// The optimiser window's scans offscreen: the signal scans of modes 4 and 2
// on a daily chart, and the minute scan on a minute chart (the job gate and
// the day or night question first, one worker per minute length under job
// kind 10, each counted in and out once, no score file without lines), and
// the score file written from a minute scan's lines.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>

#include "chart/ChartFixture.h"
#include "chart/ChartServices.h"
#include "components/WidgetLink.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "platform/TextCodec.h"
#include "screeningui/CalcIndexF.h"
#include "signals/SimCalc.h"
#include "signals/optimiser/OptimiserScore.h"
#include "signals/optimiser/ScoreFile.h"

namespace {

// Answers the day or night question and records what was asked; the
// widget services installed before come back afterwards.
class TAnswerLink : public TWidgetLink {
 public:
  // The current link is read before this object replaces it. With the two steps swapped, Previous_
  // would point at the object itself and nothing could be restored.
  TAnswerLink() : Previous_(&WidgetLink()) { SetWidgetLink(this); }
  ~TAnswerLink() override { SetWidgetLink(Previous_); }
  int ShowMsgDlgCaps(const QString& msg, TMsgDlgType, const QString& captions, TMsgDlgBtn) override {
    // Text and captions are joined by a bar, so one comparison covers both the question and its
    // buttons.
    Asked << msg + QLatin1Char('|') + captions;
    return Answer;
  }
  int Answer = mrYes;
  QStringList Asked;

 private:
  TWidgetLink* Previous_;
};

// Counts the job calls on top of the base class. Starting a job and counting workers in and out
// are passed on, so RunningWorkers and the answer of JobStart are the real ones, while JobEnd is
// only counted.
class TJobRecorder : public TMainWindowLink {
 public:
  TJobRecorder() { SetMainWindowLink(this); }
  ~TJobRecorder() override { SetMainWindowLink(nullptr); }
  // The base counts first, so RunningWorkers already includes the new worker when the peak is
  // taken.
  void IncJobCount() override {
    TMainWindowLink::IncJobCount();
    ++Ins;
    MaxRunning = std::max(MaxRunning, RunningWorkers());
  }
  void DecJobCount() override {
    TMainWindowLink::DecJobCount();
    ++Outs;
  }
  // The kind is noted before the base answers, so a refused start would appear in Starts too.
  bool JobStart(int kind, int max, bool show) override {
    Starts << kind;
    return TMainWindowLink::JobStart(kind, max, show);
  }
  void JobEnd() override { ++Ends; }
  int Ins = 0, Outs = 0, Ends = 0, MaxRunning = 0;
  QList<int> Starts;
};

// Both links install themselves in their constructors, so they are in place before SetUp and stay
// until after TearDown. SetUp loads no prices: each test calls Daily or Minute first and then
// opens the form on that chart.
class CalcIndexScansTest : public ChartTest {
 protected:
  TChartA Chart;
  TJobRecorder Jobs;
  TAnswerLink Answers;

  void SetUp() override {
    ChartTest::SetUp();
    SetChartSignals(&SimCalcService());
    JobCancelled = false;
    CalcIdx = 4;
    CalcJoIndex = 0;
    CalcKaIndex = 0;
    CalcSetSim = 0;
    CalcUKCnt = 0;
    // Session mode 1 with the list "1,3,5" is what the minute scan test later finds as correlation
    // kind 3.
    CalcSetSess = 1;
    CalcSessions = QStringLiteral("1,3,5");
  }
  void TearDown() override {
    // A minute scan leaves its day or night answer in this global, so it is put back to 0 for the
    // next test.
    CalcNiYa = 0;
    SetChartSignals(nullptr);
    ChartTest::TearDown();
  }

  // Writes 160 daily bars whose close swings between 100 and 115. Bar 7, for example, lies in the
  // second group of six, which falls: 15 - 1 x 3 = 12 gives a close of 112.
  void Daily() {
    std::vector<TPriceRec> recs = DailyRecs(160);
    for (size_t i = 0; i < recs.size(); ++i) {
      const Currency wave = Currency(int((i / 6) % 2 == 0 ? int(i % 6) * 3 : 15 - int(i % 6) * 3));
      recs[i].Ed = Currency(100) + wave;
      recs[i].St = recs[i].Ed - Currency(1);
      recs[i].Hi = recs[i].Ed + Currency(2);
      recs[i].Lo = recs[i].Ed - Currency(3);
      recs[i].Ch = recs[i].Ed;
    }
    Write(QStringLiteral("1301"), chtDay, recs);
    Chart.Style = chtDay;
    Chart.IniMode = 8;
    Chart.ShowKabuka(QStringLiteral("1301"), true, false);
    Chart.SetChtIndexs(TChtItems{chiRSI1, chiSim});
    Chart.SetSimulations(TSimItems{smRs1k, smRs1u});
    Chart.GetParam().Rsi1 = 14;
    // The first ShowKabuka ran before the signals and the period were set, so the chart is shown
    // once more with them. The mode two test does the same before it reads the profits.
    Chart.ShowKabuka(-1, -1, false);
  }

  // Writes two days of one-minute bars from 9:00 to 10:59, 240 in all. The close climbs by 3 a
  // minute for ten minutes and then falls as fast: minute 9 gives 1027, minute 10 gives 1030,
  // minute 19 gives 1003 and minute 20 is back at 1000.
  void Minute() {
    std::vector<TPriceRec> recs;
    for (int d = 0; d < 2; ++d)
      for (int m = 0; m < 120; ++m) {
        TPriceRec r;
        r.Dt = At(d, 9 + m / 60, m % 60);
        r.Ed = Currency(1000 + ((m / 10) % 2 == 0 ? m % 10 : 10 - m % 10) * 3);
        r.St = r.Ed - Currency(1);
        r.Hi = r.Ed + Currency(2);
        r.Lo = r.Ed - Currency(2);
        r.Dk = Currency(1000);
        recs.push_back(r);
      }
    Write(QStringLiteral("1301"), chtFun, recs);
    Chart.Style = chtFun;
    Chart.IniMode = 8;
    Chart.ShowKabuka(QStringLiteral("1301"), true, false);
    Chart.SetSimulations(TSimItems{smRs1k, smRs1u});
  }

  // Opens the form in the given calculation mode. No real mouse click happens, so the global and
  // the radio handler are both given the mode.
  std::unique_ptr<TCalcIndexF> Open(int mode) {
    auto form = std::make_unique<TCalcIndexF>();
    form->SetChart(&Chart);
    form->SetSimItem(smRs1k);
    form->SetChtItem(chiRSI1);
    form->show();
    CalcIdx = mode;
    form->rdoCalcIdxMouseDown(mode, false);
    form->FWorkers = 2;
    return form;
  }

  // Sets the range of minute lengths to sweep. Both ends count, so 5 to 20 by 5 gives 5, 10, 15
  // and 20, which is (20 - 5) / 5 + 1 = 4 lengths.
  static void MinuteRange(TCalcIndexF& F, int start, int end, int step) {
    F.FStartEdits[1][0]->SetValue(start);
    F.FEndEdits[1][0]->SetValue(end);
    F.FStepEdits[1][0]->SetValue(step);
  }
};

TEST_F(CalcIndexScansTest, ModeFourRanksEverySignalAlone) {
  Daily();
  auto form = Open(4);
  form->btnDoClick();
  // At least one row is required first, otherwise the loop below would check nothing and still
  // pass.
  ASSERT_GT(form->FRowCount, 0);
  EXPECT_LE(form->FRowCount, 20);
  EXPECT_TRUE(Answers.Asked.isEmpty()) << "a daily chart is no minute scan";
  for (int r = 1; r <= form->FRowCount; ++r) {
    EXPECT_TRUE(form->kvgRet->GetCellByName(QStringLiteral("Para1"), r).toString().startsWith(QStringLiteral("　")));
    EXPECT_GT(form->kvgRet->GetCellByName(QStringLiteral("iSim"), r).toInt(), 128) << "a sell signal with its buy";
  }
  EXPECT_EQ(form->StatusBar->text(), QStringLiteral("　計算終了です"));
  EXPECT_TRUE(form->btnSetSim->isEnabled());
  // The working chart's signals are those of the caller again.
  TSimItems sims;
  form->State().CalcChart().GetSimulations(sims);
  // The inner parentheses keep the macro from taking the comma between the two signals as the
  // start of another argument.
  EXPECT_TRUE(sims == (TSimItems{smRs1k, smRs1u}));
}

TEST_F(CalcIndexScansTest, ModeTwoAddsOneSideAndMustBeatTheCurrentTotal) {
  Daily();
  // Only the buy side trades now: a good sell signal improves on it.
  Chart.SetSimulations(TSimItems{smRs1k});
  Chart.ShowKabuka(-1, -1, false);
  // The total to beat is read before the run, with the buy signal alone on the chart. The
  // comparison below is strict, so a candidate that only equals it may not be listed.
  const Currency now = Chart.GetBuyProfit() + Chart.GetSellProfit();
  CalcJoIndex = 1;  // the good performers only: a short run
  auto form = Open(2);
  form->btnDoClick();
  EXPECT_GT(form->FRowCount, 0);
  for (int r = 1; r <= form->FRowCount; ++r) {
    const QString name = form->kvgRet->GetCellByName(QStringLiteral("Para1"), r).toString();
    EXPECT_TRUE(name.startsWith(QStringLiteral("▽：")) || name.startsWith(QStringLiteral("△："))) << r;
    EXPECT_GT(
        VarAsTypeDef(form->kvgRet->GetCellByName(QStringLiteral("nSim"), r), TVarType::Currency, 0).value<Currency>(),
        now)
        << r;
  }
}

TEST_F(CalcIndexScansTest, CancelAtTheDayOrNightQuestionComputesNothing) {
  Minute();
  auto form = Open(4);
  MinuteRange(*form, 5, 20, 5);
  Answers.Answer = mrCancel;
  // The status text is kept so that the test can show that a cancelled question does not touch it.
  const QString status = form->StatusBar->text();
  form->btnDoClick();
  // One question exactly, checked with ASSERT because the next line reads the first entry. Yes
  // stands for the day session and OK for the night one.
  ASSERT_EQ(Answers.Asked.size(), 1);
  EXPECT_EQ(Answers.Asked[0], QStringLiteral("パラメータ計算するのは、\r\n\r\n日中ですか？　夜間ですか？|"
                                             "mbYes:日中(&N),mbOK:夜間(&Y),mbCancel:キャンセル(&C)"));
  EXPECT_EQ(form->FWorkerCount, 0);
  // No job may have been announced, so the question has to come before JobStart.
  EXPECT_TRUE(Jobs.Starts.isEmpty());
  EXPECT_EQ(form->StatusBar->text(), status);
  EXPECT_FALSE(form->FRunning);
}

TEST_F(CalcIndexScansTest, AMinuteScanStartsAWorkerPerLengthUnderItsJob) {
  Minute();
  CalcJoIndex = 1;  // the contrarian list only: a short run
  auto form = Open(6);
  MinuteRange(*form, 5, 20, 5);
  // OK is the night button, which the scan stores as 1 in CalcNiYa.
  Answers.Answer = mrOk;
  form->btnDoClick();
  EXPECT_EQ(CalcNiYa, 1);
  // Open set two workers, but a minute scan takes its number from the range: lengths 5, 10, 15 and
  // 20 make four.
  EXPECT_EQ(form->FWorkerCount, 4);
  EXPECT_EQ(Jobs.Starts, QList<int>{10});
  // Each worker must be counted in and out exactly once. One missing count out would leave
  // RunningWorkers above zero, and a job that looks busy refuses the next minute scan.
  EXPECT_EQ(Jobs.Ins, 4);
  EXPECT_EQ(Jobs.Outs, 4);
  EXPECT_EQ(Jobs.Ends, 1);
  EXPECT_EQ(Jobs.RunningWorkers(), 0);
  EXPECT_EQ(form->State().FCorrKind, 3) << "\"1,3,5\" in session mode 1";
  // Two sessions judge nothing: no rows and no score file.
  EXPECT_EQ(form->FRowCount, 0);
  EXPECT_FALSE(QFile::exists(CorrFileName(1)));

  // More lengths than the old table had slots, at most six at once.
  Jobs.Ins = Jobs.Outs = 0;
  // The range now gives (125 - 5) / 5 + 1 = 25 lengths. The two counters were cleared, so they
  // hold this run alone.
  MinuteRange(*form, 5, 125, 5);
  form->btnDoClick();
  EXPECT_EQ(form->FWorkerCount, 25);
  EXPECT_EQ(Jobs.Ins, 25);
  EXPECT_EQ(Jobs.Outs, 25);
  // MaxRunning was not cleared, so the limit is checked over both runs.
  EXPECT_LE(Jobs.MaxRunning, form->FMinuteJobLimit);
}

TEST_F(CalcIndexScansTest, AnotherJobRefusesTheMinuteScan) {
  Minute();
  auto form = Open(4);
  // This raises the running count to one without any scan. The form must then give up before it
  // asks the day or night question.
  Jobs.IncJobCount();  // a running price read
  form->btnDoClick();
  EXPECT_TRUE(Answers.Asked.isEmpty());
  EXPECT_EQ(form->FWorkerCount, 0);
  // Takes back the count made by hand above, so the two calls balance.
  Jobs.DecJobCount();
}

TEST_F(CalcIndexScansTest, TheScoreFileFollowsTheGridRows) {
  Minute();
  auto form = Open(4);
  // Day is chosen by hand, as no question is asked here. It decides the file name read below and
  // the day mark in each line.
  CalcNiYa = 0;
  QStringList lines;
  // Builds the lines a scan would hand over. The first and last fields are 10 - r, so the scores
  // run 9, 8, 7, and the stability figure is r itself. Row 2 thus has stability 2 and row 3 has
  // score 7, as checked below.
  for (int r = 1; r <= 3; ++r)
    lines << QStringLiteral(
                 "%1,15,%2.00,-1.00,0.00,0.00,4,5.00,2,-1.00,-2.00,-3.00,5,"
                 "0.10,0.20,0.30,0.40,0.50,0.60,0.05,%3.00,1.25,0.50,%1.00")
                 .arg(10 - r)
                 .arg(int(smRs1k) + 127)
                 .arg(r);
  form->FillResultGrid(lines, TResultRowKind::Signals);
  const auto cell = [&](const char* name, int row) {
    return VarAsTypeDef(form->kvgRet->GetCellByName(QString::fromLatin1(name), row), TVarType::Currency, 0)
        .value<Currency>();
  };
  EXPECT_EQ(cell("CorrR3", 2), Currency(0.5));
  EXPECT_EQ(cell("Stable", 2), Currency(2));
  EXPECT_EQ(cell("Score", 3), Currency(7));
  EXPECT_EQ(form->kvgRet->GetCellByName(QStringLiteral("iSim"), 1).toInt(), int(smRs1k) + 127);
  // No scan has run to set the correlation kind, so the test sets it before the lines are written.
  form->State().FCorrKind = 12;
  form->WriteScoreLines(lines);
  QFile f(CorrFileName(0));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList read = FromSjis(f.readAll()).split(QStringLiteral("\r\n"));
  ASSERT_EQ(read.size(), 5);  // the header, three rows and the end of the last line
  // Only the end is compared, because the line opens with a date. For row 1 it carries stability
  // 1.00 and score 10 - 1 = 9.00, and the closing comma leaves the trade column empty for the
  // profit update to fill later.
  EXPECT_TRUE(read[1].endsWith(QStringLiteral("日(01), 0.40, 0.05, 1.00, 1.25, 0.50, 9.00, ")))
      << read[1].toStdString();
}

}  // namespace

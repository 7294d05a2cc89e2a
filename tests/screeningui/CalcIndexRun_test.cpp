// The optimiser window's run offscreen on a chart with prices: a graph run
// fills the grid in the order of the swept parameter and applies the row of
// the best smoothed total, one worker and several fill the same rows,
// choosing and sorting rows, cancel, copying rows into user sets, and the
// profit curve painted into an image.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <stdexcept>

#include "chart/ChartFixture.h"
#include "chart/ChartServices.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "screeningui/CalcIndexF.h"
#include "screeningui/ProfitCurve.h"
#include "signals/MySimEntries.h"
#include "signals/SimCalc.h"

namespace {

class TIniModeRecorder : public TMainWindowLink {
 public:
  void SetIniMode(int mode) override { Modes.push_back(mode); }
  std::vector<int> Modes;
};

// The chart is a member of the fixture while each test holds its form locally, so a form, which
// keeps a pointer to the chart, is destroyed first. Calculation settings live in globals, so SetUp
// gives them fixed values before a test opens a form.
class CalcIndexRunTest : public ChartTest {
 protected:
  TChartA Chart;

  void SetUp() override {
    ChartTest::SetUp();
    SetChartSignals(&SimCalcService());
    // Waves, so that an RSI signal trades.
    std::vector<TPriceRec> recs = DailyRecs(160);
    // The closes form a wave of twelve bars: bars 0 to 5 rise from 100 to 115 in steps of 3, and
    // bars 6 to 11 fall from 115 back to 100. The highest and lowest closes therefore each appear
    // twice in a row, for instance at bars 5 and 6. The other prices hang on the close, so low,
    // open, close and high stay in order.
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
    // The prices must be written and the style and mode set before this call, since it is what
    // makes the chart show the stock. The indicators, signals and thresholds follow on the loaded
    // chart.
    Chart.ShowKabuka(QStringLiteral("1301"), true, false);
    Chart.SetChtIndexs(TChtItems{chiRSI1, chiSim});
    Chart.SetSimulations(TSimItems{smRs1k, smRs1u});
    Chart.GetParam().Rsi1 = 14;
    Chart.GetSimThs().SimRs1k = 30;
    Chart.GetSimThs().SimRs1u = 70;
    // The signal's own item with the signals' pane, as a chart shows them.
    ChtItemSets[chtDay] = TChtItems{chiSim};
    // These globals outlast a test, so they are reset here to keep a result from depending on
    // which test ran before.
    CalcIdx = 0;
    CalcSetSim = 0;
    CalcUKCnt = 0;
  }

  // The signal service is taken out before the base class tears down, the reverse of the order in
  // SetUp.
  void TearDown() override {
    SetChartSignals(nullptr);
    ChartTest::TearDown();
  }

  // Chart, signal and indicator are handed over before the window is shown. The caller owns the
  // form.
  std::unique_ptr<TCalcIndexF> Open() {
    auto form = std::make_unique<TCalcIndexF>();
    form->SetChart(&Chart);
    form->SetSimItem(smRs1k);
    form->SetChtItem(chiRSI1);
    form->show();
    return form;
  }

  // Grid rows count from 1 and the list from 0, so row r is found at index r - 1. Each cell goes
  // through Currency and double, so a total is compared as its shortest number, such as "4",
  // however the cell formats it.
  static QStringList Column(TCalcIndexF& F, const char* name) {
    QStringList v;
    for (int r = 1; r <= F.FRowCount; ++r)
      v << QString::number(VarAsTypeDef(F.kvgRet->GetCellByName(QString::fromUtf8(name), r), TVarType::Currency, 0)
                               .value<Currency>()
                               .ToDouble());
    return v;
  }
};

TEST_F(CalcIndexRunTest, AGraphRunSweepsThePeriodInOrderAndChoosesTheBestSmoothedRow) {
  auto form = Open();
  form->FWorkers = 1;
  form->btnZengoClick(2);  // the RSI period, 4..24
  // Periods 4 to 24 in steps of 1 make 24 - 4 + 1 = 21 rows.
  ASSERT_EQ(form->FRowCount, 21);
  const QStringList periods = Column(*form, "Para2");
  EXPECT_EQ(periods.front(), QStringLiteral("4"));
  EXPECT_EQ(periods.back(), QStringLiteral("24"));
  const QStringList totals = Column(*form, "nSim");
  // Index 4 is row 5, which holds period 8 because the sweep starts at 4.
  EXPECT_EQ(totals[4], QStringLiteral("270.6")) << "the rule trades on the waves";
  // The best smoothed row is applied and marked.
  int best = 1;
  // The strict comparison keeps the lower row when two smoothed totals are equal, so the form has
  // to settle ties the same way.
  for (int r = 2; r <= form->FRowCount; ++r)
    if (form->GetSmoothedProfit(r) > form->GetSmoothedProfit(best)) best = r;
  EXPECT_EQ(form->State().FLastRow, best);
  EXPECT_TRUE(form->kvgRet->GetCellByName(QStringLiteral("Select"), best).toBool());
  EXPECT_EQ(form->FZengoParam, -1);
  EXPECT_EQ(form->FRowLimit, 0);
  // The steps are back.
  EXPECT_EQ(VarAsTypeDef(form->FStepEdits[1][1]->Value(), TVarType::Currency, 0).value<Currency>(), Currency(1));
  EXPECT_TRUE(form->btnClose->isVisible());
  EXPECT_FALSE(form->btnCancel->isVisible());

  // Several workers give the same rows.
  form->FWorkers = 4;
  form->btnZengoClick(2);
  // Totals and periods are compared in row order, so a worker that finishes early must not move
  // its row ahead of the others. The second run also uses the same form, which shows that the
  // first one left it ready for another.
  EXPECT_EQ(Column(*form, "nSim"), totals);
  EXPECT_EQ(Column(*form, "Para2").join(QLatin1Char(' ')), periods.join(QLatin1Char(' ')));
}

TEST_F(CalcIndexRunTest, ChoosingAndUnchoosingRowsAndSorting) {
  auto form = Open();
  form->btnZengoClick(2);
  ASSERT_GE(form->FRowCount, 3);
  TKvGrid& g = *form->kvgRet;
  // The cell is set by hand before the handler is called. The same call for row 3 chooses the row
  // when the cell is true and gives it up when it is false.
  g.SetCellByName(QStringLiteral("Select"), 3, true);
  form->kvgRetButtonClick(3);
  EXPECT_EQ(form->State().FLastRow, 3);
  EXPECT_TRUE(form->StatusBar->text().startsWith(QStringLiteral("　５行計< ")));
  for (int r = 1; r <= form->FRowCount; ++r)
    EXPECT_EQ(g.GetCellByName(QStringLiteral("Select"), r).toBool(), r == 3) << r;
  // The applied row's radio again: nothing chosen, the chart restored.
  g.SetCellByName(QStringLiteral("Select"), 3, false);
  form->kvgRetButtonClick(3);
  EXPECT_EQ(form->State().FLastRow, 0);
  // Row 3 holds period 6, so 14 can only be the period the chart had before the run.
  EXPECT_EQ(Chart.GetParam().Rsi1, 14);

  // Row 0 is the heading, and a click on it sorts by that column, largest first. The totals are
  // compared as numbers, because as text "90" would come after "100", and equal neighbours are
  // allowed.
  form->kvgRetCellClick(11, 0);
  const QStringList totals = Column(*form, "nSim");
  for (int i = 1; i < totals.size(); ++i) EXPECT_GE(totals[i - 1].toDouble(), totals[i].toDouble());
  form->kvgRetCellClick(3, 0);  // Para2, the period
  const QStringList periods = Column(*form, "Para2");
  EXPECT_EQ(periods.front(), QStringLiteral("24")) << periods.join(QLatin1Char(' ')).toStdString();
}

TEST_F(CalcIndexRunTest, ACancelledRunAppliesNothing) {
  auto form = Open();
  // The timer is queued before the run starts and fires only when events are processed. The cancel
  // therefore arrives in the middle of btnZengoClick, which has to keep handling events while it
  // works.
  QTimer::singleShot(0, form.get(), [&] { form->btnCancelClick(); });
  form->btnZengoClick(2);
  EXPECT_EQ(form->StatusBar->text(), QStringLiteral("　中断しました"));
  EXPECT_EQ(form->FRowCount, 0);
  EXPECT_EQ(form->State().FLastRow, 0);
  EXPECT_EQ(Chart.GetParam().Rsi1, 14);
  EXPECT_FALSE(form->FRunning);
}

TEST_F(CalcIndexRunTest, CopyingTwentyRowsIntoSetsOneToTen) {
  TIniModeRecorder link;
  // The recorder lives on the stack, so it is installed for this test only and taken out again at
  // the end.
  SetMainWindowLink(&link);
  auto form = Open();
  form->btnZengoClick(2);
  ASSERT_EQ(form->FRowCount, 21);
  CalcSetSim = 2;
  form->AssignUserSets(20);
  // User set i is stored under mode 7 + i, so set 1 is read from mode 8 and set 10 from mode 17.
  // The expected period comes from the grid row itself, and the No column must still number the
  // rows from 1.
  for (int i = 1; i <= 10; ++i) {
    TChartParam p;
    Chart.ReadParam(7 + i, p);
    EXPECT_EQ(QString::number(p.Rsi1), form->kvgRet->GetCellByName(QStringLiteral("Para2"), i).toString()) << i;
    EXPECT_EQ(form->kvgRet->GetCellByName(QStringLiteral("No"), i).toInt(), i) << i;
  }
  // The main window is told exactly once, with 8, the mode the chart was given in SetUp.
  EXPECT_EQ(link.Modes, std::vector<int>{8});
  EXPECT_EQ(form->StatusBar->text(), QStringLiteral("　完了"));
  SetMainWindowLink(nullptr);
}

TEST_F(CalcIndexRunTest, AFailingRunRestoresTheWindowAndIsLogged) {
  auto form = Open();
  // Every worker fails on its first combination.
  class TFailing : public TCandidateEvaluator {
   public:
    std::optional<QString> Evaluate(const TCandidate&) override { throw std::runtime_error("評価できません"); }
  };
  // The hook takes the workers' shared seed and returns a factory. Each call of that factory
  // builds a new evaluator, so the three workers share none.
  form->FEvaluators = [](std::shared_ptr<const TWorkerSeed>) -> TEvaluatorFactory {
    return [] { return std::make_unique<TFailing>(); };
  };
  form->FWorkers = 3;
  form->btnDoClick();
  // Reaching this line already shows that the exceptions thrown in the workers did not leave
  // btnDoClick. The checks below cover what a run changes while it is going: the buttons, the
  // period choice and both marks of a running optimisation.
  EXPECT_FALSE(form->FRunning);
  EXPECT_TRUE(form->btnClose->isVisible());
  EXPECT_FALSE(form->btnCancel->isVisible());
  EXPECT_TRUE(form->btnDo->isEnabled());
  EXPECT_TRUE(form->rdoKikan->isEnabled());
  EXPECT_FALSE(form->State().CalcChart().OptRun);
  EXPECT_FALSE(MySimOptimiserRun());
  EXPECT_EQ(form->FRowCount, 0);
  EXPECT_EQ(Chart.GetParam().Rsi1, 14);
  EXPECT_FALSE(LogLinesWith(QStringLiteral("TCalcIndexF.btnDoClick")).isEmpty());
}

TEST(ProfitCurve, NegativeTotalsLieLeftOfTheBlackZeroLine) {
  QImage img(120, 200, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it is filled before anything is painted or compared.
  img.fill(Qt::white);
  TProfitCurve c;
  c.Width = 120;
  c.Height = 200;
  c.Totals = {Currency(-10), Currency(-40), Currency(-20)};
  c.MinTotal = Currency(-40);
  c.MaxTotal = Currency();
  {
    // The painter lives in its own block so that it has finished with the image before the pixels
    // are read.
    QPainter p(&img);
    PaintProfitCurve(p, c);
  }
  // The zero line at the right edge is black; red only to its left.
  EXPECT_EQ(img.pixelColor(115, 100), QColor(Qt::black));
  // Red pixels are counted as well as placed, because a curve that painted nothing would pass the
  // position check.
  int red = 0;
  for (int x = 0; x < 120; ++x)
    for (int y = 0; y < 200; ++y)
      if (img.pixelColor(x, y) == QColor(Qt::red)) {
        ++red;
        EXPECT_LT(x, 115);
      }
  EXPECT_GT(red, 0);

  QImage blank(120, 200, QImage::Format_RGB32);
  blank.fill(Qt::white);
  // With both limits at zero the range has no width and gives no scale to divide by. Nothing may
  // be painted then, although three totals are still set.
  c.MinTotal = c.MaxTotal = Currency();
  {
    QPainter p(&blank);
    PaintProfitCurve(p, c);
  }
  // ASSERT stops at the first wrong pixel; EXPECT could report up to 120 x 200 = 24000 of them.
  for (int x = 0; x < 120; ++x)
    for (int y = 0; y < 200; ++y) ASSERT_EQ(blank.pixelColor(x, y), QColor(Qt::white));
}

}  // namespace


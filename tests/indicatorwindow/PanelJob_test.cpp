// The indicator panel's result lists as jobs, through the docked panel on
// the sample data: the pooled list against the chart's own, the tab clicks,
// a click while a list runs and a cancel.

#include "indicatorwindow/PanelJob.h"

#include <QTabBar>
#include <QTest>
#include <functional>

#include "PanelOnSample.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/ServiceLinks.h"
#include "indicatorwindow/ChartIndexA.h"
#include "indicatorwindow/ResultList.h"
#include "indicatorwindow/ResultListView.h"
#include "signals/CandidateSearch.h"
#include "signals/SearchEvaluator.h"

namespace {

// The job status as the main window's: one job at a time, its starts and
// steps counted, and something done at the first step of a job (a click or
// a cancel while it runs).
class TRecordingJobs : public TJobsLink {
 public:
  bool JobStart(int kind, int max, bool show) override {
    if (!TJobsLink::JobStart(kind, max, show)) return false;
    Kind_ = kind;
    JobCancelled = false;
    ++Starts;
    Stepped_ = false;
    return true;
  }
  int JobKind() const override { return Kind_; }
  void JobEnd() override { Kind_ = 0; }
  void JobStepIt() override {
    ++Steps;
    if (Stepped_ || !WhileRunning) return;
    Stepped_ = true;
    WhileRunning();
  }
  void ShowJobBusyMsg(const QString&) override { ++BusyMessages; }

  int Starts = 0, Steps = 0, BusyMessages = 0;
  std::function<void()> WhileRunning;

 private:
  int Kind_ = 0;
  bool Stepped_ = false;
};

void ExpectSameRecords(const TScreList& AOwn, const TScreList& APooled) {
  ASSERT_EQ(AOwn.size(), APooled.size());
  for (size_t i = 0; i < AOwn.size(); ++i) {
    const TScreRec &a = AOwn[i], &b = APooled[i];
    SCOPED_TRACE(QStringLiteral("row %1 %2").arg(i + 1).arg(a.Name).toStdString());
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.BuyCnt, b.BuyCnt);
    EXPECT_EQ(a.SellCnt, b.SellCnt);
    EXPECT_EQ(a.BuyProfit, b.BuyProfit);
    EXPECT_EQ(a.SellProfit, b.SellProfit);
    EXPECT_EQ(a.Total, b.Total);
    EXPECT_EQ(a.Item, b.Item);
    EXPECT_EQ(a.Sim, b.Sim);
    EXPECT_EQ(a.PairSim, b.PairSim);
    EXPECT_EQ(a.Param, b.Param);
  }
}

}  // namespace

class PanelJobTest : public PanelOnSampleTest {
 protected:
  PanelJobTest() { SetJobsLink(&Jobs); }
  ~PanelJobTest() override { SetJobsLink(nullptr); }

  TResultListView& List() { return *Panel().findChild<TResultListView*>(QStringLiteral("lvResult")); }
  QPoint TabCentre(int tab) { return Panel().TabControl->tabRect(tab).center(); }
  void ClickTab(int tab) { QTest::mouseClick(Panel().TabControl, Qt::LeftButton, {}, TabCentre(tab)); }
  void DoubleClickTab(int tab) { QTest::mouseDClick(Panel().TabControl, Qt::LeftButton, {}, TabCentre(tab)); }
  std::vector<QString> Names() {
    std::vector<QString> names;
    for (const TResultRow& r : List().Rows()) names.push_back(r.Name);
    return names;
  }

  TRecordingJobs Jobs;
};

TEST_F(PanelJobTest, ThePooledListEqualsTheChartsOwnRowByRow) {
  TChartA& c = Load1332();
  // The divergence kinds share one search: the second stands for them. (On
  // the sample chart's displayed bars no signal of the default mode fires
  // twice, so the signals' list is empty there, on the chart as well.)
  const struct {
    const char* Name;
    int Kind;
    bool Rows;
  } cases[] = {{"indicator results", 1, false}, {"divergences", 2, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TScreList pooled;
    ASSERT_EQ(SearchCandidatesPooled(c, uint8_t(k.Kind), false, 4, {}, pooled), TPoolOutcome::Done)
        << "the workers' charts stand in for the shown one";
    SearchCandidates(c, uint8_t(k.Kind), false, ChartSearchEvaluator());
    EXPECT_EQ(!c.ScreList.empty(), k.Rows);
    ExpectSameRecords(c.ScreList, pooled);
    c.RefreshChart(false, false);
  }
}

TEST_F(PanelJobTest, ATabRunsOneJobAndChosenAgainShowsItsListWithoutComputing) {
  Load1332();
  ClickTab(3);
  EXPECT_EQ(Jobs.Starts, 1);
  EXPECT_GT(Jobs.Steps, 1) << "the job shows its progress";
  const std::vector<QString> first = Names();
  ASSERT_FALSE(first.empty());
  ClickTab(1);
  ClickTab(3);
  EXPECT_EQ(Jobs.Starts, 1) << "the same chart, range and set: the list is shown again";
  EXPECT_EQ(Names(), first);
  DoubleClickTab(3);
  EXPECT_EQ(Jobs.Starts, 2) << "a double click computes again";
  EXPECT_EQ(Names(), first);
}

TEST_F(PanelJobTest, ClicksWhileAListRunsAreDroppedNotQueued) {
  Load1332();
  Jobs.WhileRunning = [this] {
    EXPECT_TRUE(TPanelJob::Running());
    DoubleClickTab(3);
    ClickTab(4);
    QTest::mouseClick(Panel().TabControl, Qt::RightButton, {}, TabCentre(3));
  };
  ClickTab(3);
  QApplication::processEvents();
  EXPECT_FALSE(TPanelJob::Running());
  EXPECT_EQ(Jobs.Starts, 1) << "no second list, neither during the job nor after it";
  EXPECT_EQ(Panel().TabControl->currentIndex(), 3);
  EXPECT_FALSE(List().Rows().empty());
}

TEST_F(PanelJobTest, ACancelLeavesThePreviousListAndTheChart) {
  TChartA& c = Load1332();
  ClickTab(3);
  const std::vector<QString> divergences = Names();
  ASSERT_FALSE(divergences.empty());
  const TResultListKey key = ResultListKeyOf(c);
  const TScreList chartRows = c.ScreList;
  Jobs.WhileRunning = [] { JobsLink().CancelJob(); };
  ClickTab(4);
  EXPECT_EQ(Jobs.Starts, 2);
  EXPECT_EQ(Names(), divergences) << "the list of the tab before stays";
  EXPECT_EQ(ResultListKeyOf(c), key);
  EXPECT_EQ(c.ScreList.size(), chartRows.size());
  // The next choice of the tab computes the list.
  Jobs.WhileRunning = nullptr;
  ClickTab(1);
  ClickTab(4);
  EXPECT_EQ(Jobs.Starts, 3);
  EXPECT_FALSE(List().Rows().empty());
}

TEST_F(PanelJobTest, AListIsRefusedWhileAnotherJobRuns) {
  Load1332();
  Jobs.IncJobCount();
  ClickTab(2);
  EXPECT_EQ(Jobs.Starts, 0);
  EXPECT_EQ(Jobs.BusyMessages, 1);
  EXPECT_TRUE(List().Rows().empty());
  Jobs.DecJobCount();
}

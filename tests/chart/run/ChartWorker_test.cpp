// A calculation-only chart on a plain worker thread: no widget, the same
// bars and range as on the main thread, the signal simulation on the
// worker.

#include <QApplication>
#include <thread>

#include "ChartFixture.h"
#include "chart/ChartServices.h"

namespace {

// Records the thread the simulation ran on.
class TThreadSignals : public TChartSignals {
 public:
  bool SimCalc(TChartA&) override {
    SimThread = std::this_thread::get_id();
    return true;
  }
  std::thread::id SimThread;
};

struct TShown {
  int SIndex = -1, EIndex = -1, FCdsHigh = -1, LastIdx = -1;
  std::vector<TDateTime> Dates;
  std::vector<Currency> Closes;
  bool operator==(const TShown&) const = default;
};

TShown Calculate(const std::shared_ptr<TChartSettingsCopy>& copy) {
  TChartA chart;
  if (copy) chart.SetSettingsCopy(copy);
  chart.ShowKabuka(QStringLiteral("1301"), true, true);
  TShown r{chart.SIndex, chart.EIndex, chart.FCdsHigh, chart.LastIdx, {}, {}};
  for (const TData& b : chart.Datas) {
    r.Dates.push_back(b.Dt);
    r.Closes.push_back(b.Ed);
  }
  return r;
}

using ChartWorkerTest = ChartTest;

TEST_F(ChartWorkerTest, CalculationOnlyChartRunsOnAPlainThread) {
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  Write("1301", chtDay, DailyRecs(800));
  TThreadSignals recorder;
  SetChartSignals(&recorder);
  const TShown onMain = Calculate(nullptr);
  ASSERT_EQ(onMain.FCdsHigh, 799);

  const auto widgets = QApplication::allWidgets().size();
  const std::shared_ptr<TChartSettingsCopy> copy = TChartSettingsCopy::Take();
  TShown onWorker;
  std::thread::id worker;
  std::thread t([&] {
    worker = std::this_thread::get_id();
    onWorker = Calculate(copy);
  });
  t.join();
  SetChartSignals(nullptr);

  EXPECT_EQ(recorder.SimThread, worker);
  EXPECT_EQ(onWorker, onMain);
  EXPECT_EQ(QApplication::allWidgets().size(), widgets);
}

}  // namespace

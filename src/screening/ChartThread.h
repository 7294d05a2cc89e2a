#pragma once
// The screening worker: screens its codes (its own list, or those it takes
// from a list shared with the run's other workers) on its own thread, each
// code in the chosen bar styles (day, week, month, in this order), on a
// hidden calculation-only chart of its own, and hands each computed chart to
// the main thread, which writes it into the stock master (ScreeningHost.h).
//
// It counts itself in and out of the job status exactly once (TJobThread),
// also when stopped. A stop (the job's cancel or Terminate) is honoured
// before the next style and before the next code: the stock and style being
// computed are finished first, and nothing is written after the stop.

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "chart/ChartA.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/services/JobThread.h"
#include "screening/ScreeningSearch.h"

// The bar styles of a screening.
struct TScrStyles {
  bool Day = false, Week = false, Mon = false;
  bool Has(TChartStyle style) const {
    return (style == chtDay && Day) || (style == chtWeek && Week) || (style == chtMon && Mon);
  }
  bool Any() const { return Day || Week || Mon; }
};

// The price file of Code in Style exists and is not empty.
bool PriceFileReady(const QString& code, TChartStyle style);

// The host of a hidden chart: owns one calculation-only chart that reads its
// settings from the job's copy. Never shown; created, used and destroyed by
// one thread (the worker creates its own when its work starts).
class TChartFormF {
 public:
  explicit TChartFormF(std::shared_ptr<TChartSettingsCopy> copy);
  TChartA& Chart() { return Chart_; }

 private:
  TChartA Chart_{true};
};

// The codes of a run's workers, taken one at a time in list order by
// whichever worker is free. Workers that share one list finish together: a
// worker whose codes have more bars, or whose core is busier, takes fewer of
// them, instead of the run waiting at its end for the one with the longest
// share. Any thread.
class TScreeningQueue {
 public:
  explicit TScreeningQueue(QStringList codes) : Codes_(std::move(codes)) {}
  // The next code not yet taken; false once every code is taken.
  bool Take(QString& code) {
    const qsizetype k = Next_.fetch_add(1, std::memory_order_relaxed);
    if (k >= Codes_.size()) return false;
    code = Codes_[k];
    return true;
  }
  const QStringList& Codes() const { return Codes_; }

 private:
  const QStringList Codes_;
  std::atomic<qsizetype> Next_{0};
};

class TChartThread : public TJobThread {
 public:
  // Main thread. ChartCopy is copied for this worker's chart; Step is the
  // per-stock search; OnStock (main thread, synchronised) runs after each
  // code with that code: the screening form's per-stock display.
  TChartThread(const QStringList& codes, TScrStyles styles, bool clear, TJobSettingsPtr settings,
               const TChartSettingsCopy& chartCopy, TScreeningStep step,
               std::function<void(const QString& code)> onStock = {});
  // The same over a list shared with other workers: this worker screens the
  // codes it takes from Queue.
  TChartThread(std::shared_ptr<TScreeningQueue> queue, TScrStyles styles, bool clear, TJobSettingsPtr settings,
               const TChartSettingsCopy& chartCopy, TScreeningStep step,
               std::function<void(const QString& code)> onStock = {});
  ~TChartThread() override;

  // The codes this worker may take (with a shared queue, every worker's).
  const QStringList& Codes() const { return Queue_->Codes(); }

 protected:
  void Work() override;
  QString ErrorRoutine() const override { return QStringLiteral("TChartThread.Execute"); }

 private:
  std::shared_ptr<TScreeningQueue> Queue_;
  TScrStyles Styles_;
  bool Clear_;
  TScreeningStep Step_;
  std::function<void(const QString&)> OnStock_;
  std::shared_ptr<TChartSettingsCopy> ChartCopy_;  // this worker's own
  QString Code_;                                   // the code being screened
};

// Main thread: waits until every worker has finished, running their
// synchronised calls (the write-back of each chart, the progress) as soon
// as they are posted, so that a worker waits for the main thread only as
// long as the call takes. The event loop turns meanwhile.
void WaitForWorkers(const std::vector<std::unique_ptr<TChartThread>>& workers);

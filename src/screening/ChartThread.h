#pragma once
// The screening worker: screens its list of codes on its own thread, each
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
#include <functional>
#include <memory>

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

class TChartThread : public TJobThread {
 public:
  // Main thread. ChartCopy is copied for this worker's chart; Step is the
  // per-stock search; OnStock (main thread, synchronised) runs after each
  // code with that code: the screening form's per-stock display.
  TChartThread(const QStringList& codes, TScrStyles styles, bool clear, TJobSettingsPtr settings,
               const TChartSettingsCopy& chartCopy, TScreeningStep step,
               std::function<void(const QString& code)> onStock = {});
  ~TChartThread() override;

  const QStringList& Codes() const { return Codes_; }

 protected:
  void Work() override;
  QString ErrorRoutine() const override { return QStringLiteral("TChartThread.Execute"); }

 private:
  QStringList Codes_;
  TScrStyles Styles_;
  bool Clear_;
  TScreeningStep Step_;
  std::function<void(const QString&)> OnStock_;
  std::shared_ptr<TChartSettingsCopy> ChartCopy_;  // this worker's own
  QString Code_;                                   // the code being screened
};

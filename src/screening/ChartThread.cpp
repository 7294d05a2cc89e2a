#include "screening/ChartThread.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "components/ErrorReport.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/files/DataFolders.h"
#include "datastore/services/ServiceLinks.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "screening/ScreeningHost.h"

bool PriceFileReady(const QString& code, TChartStyle style) {
  QString path;
  try {
    path = GetKabukaFileName(code, style);
  } catch (const std::exception&) {
    return false;  // a code that is no plain file name has no file
  }
  const QFileInfo info(path);
  return info.isFile() && info.size() > 0;
}

TChartFormF::TChartFormF(std::shared_ptr<TChartSettingsCopy> copy) { Chart_.SetSettingsCopy(std::move(copy)); }

TChartThread::TChartThread(const QStringList& codes, TScrStyles styles, bool clear, TJobSettingsPtr settings,
                           const TChartSettingsCopy& chartCopy, TScreeningStep step,
                           std::function<void(const QString&)> onStock)
    : TChartThread(std::make_shared<TScreeningQueue>(codes), styles, clear, std::move(settings), chartCopy,
                   std::move(step), std::move(onStock)) {}

TChartThread::TChartThread(std::shared_ptr<TScreeningQueue> queue, TScrStyles styles, bool clear,
                           TJobSettingsPtr settings, const TChartSettingsCopy& chartCopy, TScreeningStep step,
                           std::function<void(const QString&)> onStock)
    : TJobThread(std::move(settings)),
      Queue_(queue ? std::move(queue) : std::make_shared<TScreeningQueue>(QStringList())),
      Styles_(styles),
      Clear_(clear),
      Step_(step ? std::move(step) : TScreeningStep(&ComputeBaseSet)),
      OnStock_(std::move(onStock)),
      ChartCopy_(std::make_shared<TChartSettingsCopy>(chartCopy)) {}

TChartThread::~TChartThread() = default;

void TChartThread::Work() {
  // Every load asks for several per-code files (price file, markers,
  // settings file): the data folder is taken once for the whole run.
  const TDataFolderScope folders;
  // Each code's search saves the code's settings file, once per style. Each
  // save reaches the disk before it replaces the old file, so a crash leaves
  // the old or the new settings; that the new file has taken the old one's
  // name need be durable only when the worker ends, since a crash during the
  // run loses the run anyway: one flush of the folder, not one per save.
  const TFolderSyncScope renames;
  TChartFormF host(ChartCopy_);
  TChartA& chart = host.Chart();
  QString code;
  while (!StopRequested() && Queue_->Take(code)) {
    Code_ = code;
    // The main thread's part of a code (clearing its row, taking each
    // computed chart, the progress) goes in as few calls as keep its order:
    // a computed chart is taken just before the chart is loaded with the
    // code's next style, or with the code's progress call. Each call holds
    // the worker until the main thread has run it.
    bool clear = Clear_;
    std::optional<TChartStyle> computed;  // searched, not yet taken
    // Main thread: the pending clear and write-back; the write-back's
    // failure ("" when it went through).
    const auto handOver = [&]() -> QString {
      if (clear) ScreeningHost().ClearScrFields(code);
      clear = false;
      if (!computed) return {};
      try {
        ScreeningHost().ChartAfterScr(chart);
      } catch (const std::exception& e) {
        return ExceptionMessage(e);
      }
      return {};
    };
    const auto report = [&code](TChartStyle style, const QString& failure) {
      ReportError(nullptr, failure,
                  QStringLiteral("TChartThread.Execute Code: %1, Style: %2").arg(code, GetStyleNam(style, false)));
    };
    for (TChartStyle style : {chtDay, chtWeek, chtMon}) {
      if (StopRequested()) break;
      if (!Styles_.Has(style) || !PriceFileReady(code, style)) continue;
      if (computed) {
        QString failure;
        Synchronize([&] { failure = handOver(); });
        const TChartStyle taken = *computed;
        computed.reset();
        if (!failure.isEmpty()) {
          report(taken, failure);
          break;  // the remaining styles of this code are skipped
        }
      }
      // A file that is there with data but does not load is broken: it is
      // reported like a failing computation.
      QString failure;
      try {
        if (Step_(chart, code, style, Settings()))
          computed = style;
        else
          failure = QStringLiteral("株価ファイルを読み込めません: %1").arg(GetKabukaFileName(code, style));
      } catch (const std::exception& e) {
        failure = ExceptionMessage(e);
      }
      if (!failure.isEmpty()) {
        report(style, failure);
        break;  // the remaining styles of this code are skipped
      }
    }
    // The stock is done (also when a stop came during it): its last chart,
    // the progress and the form's per-stock display.
    QString failure;
    Synchronize([&] {
      failure = handOver();
      JobsLink().JobStepIt();
      if (OnStock_) OnStock_(code);
    });
    if (!failure.isEmpty() && computed) report(*computed, failure);
  }
}

void WaitForWorkers(const std::vector<std::unique_ptr<TChartThread>>& workers) {
  const auto running = [&workers] {
    return std::any_of(workers.begin(), workers.end(), [](const auto& w) { return w && !w->Finished(); });
  };
  if (QCoreApplication::instance() && IsMainThread()) {
    // The loop sleeps until an event comes: a worker's synchronised call
    // wakes it at once. A worker's end need not bring an event after its
    // finished flag is set, so the tick bounds each sleep.
    QTimer tick;
    tick.start(10);
    while (running()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  for (const auto& w : workers)
    if (w) w->WaitFor();
}

#pragma once
// The job status of the main window: the one status every long job (price,
// real-time and minute reads, screening, group index, optimiser, the indicator
// panel's result lists and automatic search) runs under.
//
// It holds the job kind, the counter of running workers, the start tick of
// the remaining-time estimate, the page counter and the progress; it shows
// them through a small view (status panels, progress bar, cancel button),
// so it runs without a window in tests and its clock can be replaced.
//
// Only one job runs at a time: JobBusy is true while a kind is set, workers
// are counted or a start routine holds the job gate, and JobStart refuses
// while workers are counted. Everything here runs on the main thread;
// workers reach IncJobCount, DecJobCount, JobStepIt and AfterGetFun through
// synchronised calls (JobThread.h).

#include <QColor>
#include <QString>
#include <functional>

#include "datastore/chartsettings/ChartStyle.h"
#include "platform/DateTime.h"

// One look of the cancel button.
struct TCancelLook {
  QString Caption;
  QColor Color;      // the face
  QColor FontColor;  // the caption
  QString Hint;
  bool operator==(const TCancelLook&) const = default;
};

// What the job status shows and reaches of the main window.
class TJobStatusView {
 public:
  virtual ~TJobStatusView() = default;
  // Status panel 0, written silently.
  virtual void SetStatusText(const QString& text) = 0;
  // Status panels 5 and 6.
  virtual void SetPanelText(int panel, const QString& text) = 0;
  // The progress bar: range 0..Max, Position, shown or hidden; the bar
  // shows its position as a percentage.
  virtual void ShowProgress(int max, int position, bool visible) = 0;
  // The cancel button: its look and visibility (placed over the command
  // section, in front when shown).
  virtual void SetCancelButton(const TCancelLook& look, bool visible) = 0;
  // The job-starting buttons btnGetReal, btnGetWeb and btnScr.
  virtual void EnableJobButtons(bool enabled) = 0;
  // The warning box of a refused job (one OK button).
  virtual void ShowBusyMessage(const QString& text) = 0;
  virtual void RepaintStatusBar() {}
  virtual void RepaintTree() {}
  // The bar style whose theme colour the cancel button takes: the chart
  // page's active pane, or the thumbnails' style on the thumbnail page.
  virtual TChartStyle CurrentBarStyle() const { return chtDay; }
  // The chart window's stock code (empty without one), and its redisplay.
  virtual QString ChartCode() const { return {}; }
  virtual void RedisplayChart() {}
  // Checks actGetRealTh0 and actGetRealCh0 (no automatic update chosen).
  virtual void CheckNoAutoUpdate() {}
  // The status bar's mark of a minute read from the quote site.
  virtual void SetWebFunMark(bool /*on*/) {}
  // New minute bars of Code: the thumbnail that shows it, and the chart
  // window's minute-bar panes when it shows Code.
  virtual void RedisplayThumbnail(const QString& /*code*/) {}
  virtual void ReloadMinutePanes(const QString& /*code*/) {}
};

// Milliseconds of a steady clock.
using TJobClock = std::function<qint64()>;

class TJobStatus {
 public:
  // View must outlive the status. Without a clock a steady one is used.
  explicit TJobStatus(TJobStatusView& view, TJobClock clock = {});

  // The status word of a kind ("株価読込" ...) and its cancel-button word;
  // empty for a kind that is not active.
  static QString StatusWord(int kind);
  static QString CancelWord(int kind);
  // The remaining-time text of Position of Max after ElapsedMs:
  // "-:--:--" early in the job, else the estimate as "h:nn:ss".
  static QString RemainingText(int position, int max, qint64 elapsedMs);
  // The theme colour of Style darkened by 32 on each channel.
  static QColor CancelButtonColor(TChartStyle style);

  // Sets up a job of Kind over Count codes; refused (false) while workers
  // are counted. With Show the started-job display appears at once.
  bool JobStart(int kind, int count, bool show);
  void ShowJobStarted(int count);
  void JobStepIt();
  void JobEnd();
  bool JobBusy(const QString& name, bool show);
  // Waits, keeping the event loop turning, until no worker runs; true
  // unless the job was cancelled.
  bool WaitJobs();
  void IncJobCount();
  // Never below 0: a surplus count-out is ignored.
  void DecJobCount();
  bool JobActive() const;
  void ProgressStart(int count, bool force);
  void ProgressHide();
  void ShowCancelButton(bool visible);
  void ShowCancelling();
  void ShowReadLimitWait();
  void btnThCancelClick();
  void CancelJob();
  void ShowReadTimes();
  void AfterGetFun(const QString& code);

  int JobKind() const { return FJobKind; }
  int JobCount() const { return FJobCount; }
  int JobPages() const { return FJobPages; }
  void IncJobPages() { ++FJobPages; }
  void AddJobPages(int count) { FJobPages += count; }
  void SetRedspCd(const QString& code) { FRedspCd = code; }
  void SetCdReadTime(TDateTime time) { FCdReadTime = time; }
  void SetWebFunReading(bool on);
  bool WebFunReading() const { return FWebFunReading; }
  // The waits of WaitJobs (event loop kept turning); tests may replace it.
  void SetWait(std::function<void(int ms)> wait) { Wait_ = std::move(wait); }

 private:
  void ShowProgress();

  TJobStatusView& View;
  TJobClock Clock;
  std::function<void(int)> Wait_;

  int FJobKind = 0;
  int FJobCount = 0;
  qint64 FJobStartTick = 0;
  int FJobPages = 0;
  bool FJobShowPending = false;
  QString FRedspCd;
  TDateTime FCdReadTime = 0;
  bool FWebFunReading = false;
  // The progress bar's range and position.
  int ProgressMax = 0;
  int ProgressPos = 0;
  bool ProgressVisible = false;
  // The cancel button's look and visibility.
  TCancelLook CancelLook;
  bool CancelVisible = false;
};

#pragma once
// A price read's download summary written into the stock's master row, and
// the steps the main window takes after it (AfterGetKB): the refresh of what
// shows the stock, the live minute data handed to the chart window's panes
// and their alarms. The steps run against a host, which the main window
// implements and tests record.

#include <QString>

#include "datastore/chartsettings/ChartStyle.h"
#include "download/DownloadRecords.h"
#include "platform/ClientDataSet.h"
#include "platform/DateTime.h"
#include "screening/MasterWrites.h"

// The summary carries prices: records were read and one of the minute,
// daily, weekly or monthly closes is above 0.
bool GetKBHasPrices(const TGetKB& R);

// Writes R into the current row of Cds (edit, the fields in their order,
// post; a failure posts what was written before it and is raised again).
// Without prices only the company figures, the master texts and the
// update time are written. Zero and empty values never overwrite.
void WriteGetKBRow(TClientDataSet& cds, TMasterFields& fields, const TGetKB& R, bool hasPrices);

// What AfterGetKB asks of the main window.
class TAfterGetKBHost {
 public:
  virtual ~TAfterGetKBHost() = default;
  // The stock master positioned on Code (ignoring case); null when the
  // master is closed or lacks the code.
  virtual TClientDataSet* LocateCd(const QString& code) = 0;
  virtual TMasterFields& MasterFields() = 0;
  // The running count of records read in the price-read job.
  virtual void AddReadCount(int count) = 0;
  // The status flag of minute bars being read switched off.
  virtual void FunReadingOff() = 0;
  // After the row was written: the tree selection run again when Code is
  // the selected stock, the tree repainted, the thumbnails refreshed.
  virtual void RowWritten(const QString& code) = 0;
  // The current page (0 thumbnails, 1 chart, 2 browser, ...).
  virtual int PageNo() const = 0;
  virtual bool ChartWindowShows(const QString& code) const = 0;
  // The forced save of the master with refresh; true when it succeeded.
  virtual bool SaveMaster() = 0;
  // The chart window's company panel filled again from the master.
  virtual void ShowCompanyInfo() = 0;
  // The chart window's four panes: shown, their bar kind, the minute data
  // merged and redrawn, recomputed from their bars, their alarms.
  virtual int PaneCount() const = 0;
  virtual bool PaneVisible(int pane) const = 0;
  virtual TChartStyle PaneStyle(int pane) const = 0;
  virtual void PaneMinuteData(int pane, const QString& data) = 0;
  virtual void PaneRecompute(int pane) = 0;
  virtual void PaneAlarms(int pane, Currency dailyClose) = 0;
  virtual void RedrawChartWindow() = 0;
  // The time of the last stock read, shown in the status bar.
  virtual void SetLastReadTime(TDateTime at) = 0;
};

struct TAfterGetKBOptions {
  bool WebDetail = false;    // save the master and refill the company panel
  bool RealAfterWM = false;  // weekly and monthly panes follow a live read
};

// The whole of AfterGetKB; answers whether the summary has prices.
bool RunAfterGetKB(TAfterGetKBHost& host, const TGetKB& R, const TAfterGetKBOptions& options);

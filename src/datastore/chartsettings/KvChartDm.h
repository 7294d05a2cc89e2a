#pragma once
// The chart settings data module: owns the chart settings store for the
// whole run (ChartSettingsStore.h), fills it with the built-in defaults when
// it is created, loads it from "DefIni.cht" and "UserScr.cht" at start and
// writes it back at close (ChartIniFiles.h).
//
// One instance, KvChartDmF, created after the routine library and before
// every window; main thread only.
//
// Opening and saving the two files is tried up to ten times, 300 ms apart;
// after ten failures the last message ("Cnt= 10, ...") goes to the error log
// and the program goes on. When the load failed, the save at close writes
// nothing, so the files that could not be read are not replaced by defaults.

#include <QCursor>
#include <QObject>
#include <QString>
#include <functional>
#include <map>

#include "datastore/chartsettings/ChartSettingsFiles.h"

// It registers itself as the chart settings files that the start-up load
// and the close save call.
class TKvChartDmF : public QObject, public TChartSettingsFiles {
  Q_OBJECT

 public:
  explicit TKvChartDmF(QObject* parent = nullptr);
  ~TKvChartDmF() override;

  // The creation handler: defaults, trend-line styles, cursors, and the
  // daily chart's background colours for the window themes.
  void DataModuleCreate();
  // Every table of the store to its built-in values.
  void InitDefaults();

  void LoadDefChartIni() override;
  void SaveDefChartIni() override;

  // False after a load that failed ten times (until a later load succeeds).
  bool Loaded() const { return Loaded_; }
  bool LoadFailed() const { return LoadFailed_; }

  // The pause between two tries; WaitProcessing by default. Tests put a
  // recorder here. An empty function restores the default.
  void SetRetryWait(std::function<void(int)> wait);

  // The screen cursors by number: 1 pen, 2 buy, 3 end of buy, 4 sell, 5 end
  // of sell, 6 close, 7 dragged, 8 size, 9 sized. The default arrow for a
  // number without a cursor.
  QCursor Cursor(int Number) const;

  static constexpr int RetryCount = 10;
  static constexpr int RetryWaitMs = 300;

 private:
  // Runs Attempt up to ten times; false (and one error report under
  // Routine) when every try failed.
  bool Retry(const QString& Routine, const std::function<void()>& Attempt);
  void LoadCursors();

  std::function<void(int)> Wait_;
  std::map<int, QCursor> Cursors_;
  bool Loaded_ = false;
  bool LoadFailed_ = false;
};

// The module of the run (null before it is created and after it is freed).
extern TKvChartDmF* KvChartDmF;

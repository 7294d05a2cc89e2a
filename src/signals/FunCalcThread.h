#pragma once
// The worker of the optimiser's minute-chart scan: for one minute length it
// loads the stock's minute bars into a hidden calculation-only chart of its
// own, tries every signal kind 17..124 in each of its rule-mode variants,
// judges each by the steadiness of its profits over the chart's recent
// sessions (signals/optimiser/FunCalcStats.h) and hands the accepted
// variants' lines back in one synchronised call at its end.
//
// It counts itself in and out of the job status exactly once (TJobThread),
// also when stopped; a stop ends the signal loop at the next signal. After
// every signal it steps the job status and the window's progress, both
// through the main thread.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "chart/ChartA.h"
#include "chart/ChartSettingsCopy.h"
#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/services/JobThread.h"
#include "signals/optimiser/OptimiserSearch.h"
#include "signals/optimiser/OptimiserSettings.h"

// The indicator mode the workers compute under.
inline constexpr int FunCalcIniMode = 33;

// What one worker is given: the code, the values (Para[0] the minute length,
// [3] and [4] printed in the line), the session list and its key
// correlation, the highest session number, the run's copies of the
// parameter set, thresholds and item sets, the optimiser settings and the
// chart settings copy.
struct TFunCalcJob {
  QString Code;
  TParaVector Values{};
  QString Sessions;
  int Kind = 13;
  int HighSess = 0;
  TChartParam Param;
  TSimThRec Ths;
  TItemSetRec Items;
  TOptimiserSettings Settings;
  std::shared_ptr<const TChartSettingsCopy> Copy;
};

// Whether the worker tries buy signal ASim at all (the skip list, and with
// CalcJoIndex 1 the worker's good-performer lists by CalcIdx 4, 5, 6), and a
// variant of it by its flags (CalcIdx 5 trend-following only, 6 contrarian
// only).
bool FunWorkerTriesSim(TSimItem ASim, const TOptimiserSettings& ASettings);
bool FunWorkerTriesVariant(bool ATrend, bool AContra, const TOptimiserSettings& ASettings);

// Sets AChart up for AJob (its own settings copy, minute bars of the job's
// length, 52 sessions asked for) and loads it; false when nothing loaded.
bool LoadFunChart(TChartA& AChart, const TFunCalcJob& AJob);

// The signal loop on a loaded chart: every signal and variant tried, the
// accepted lines appended to ALines (at most FunLineLimit). AStop is asked
// before each signal, AStep called after each.
void RunFunSignals(TChartA& AChart, const TFunCalcJob& AJob, QStringList& ALines, const std::function<bool()>& AStop,
                   const std::function<void()>& AStep);

// One variant of the chart's current signals judged: recomputed (the signal
// computation alone unless a signal needs the whole chart), its session
// statistics, filters and acceptance; the line or nothing. AValues [1] and
// [2] are the signal and its variant.
std::optional<QString> EvaluateFunVariant(TChartA& AChart, const TFunCalcJob& AJob, const TParaVector& AValues);

class TFunCalcThread : public TJobThread {
 public:
  // Main thread. OnStep (main thread) runs after each signal, OnLines (main
  // thread) once at the end with the lines found.
  TFunCalcThread(TFunCalcJob job, TJobSettingsPtr settings, std::function<void()> onStep,
                 std::function<void(const QStringList&)> onLines);

 protected:
  void Work() override;
  QString ErrorRoutine() const override { return QStringLiteral("TFunCalcThread.Execute"); }

 private:
  TFunCalcJob Job_;
  std::function<void()> OnStep_;
  std::function<void(const QStringList&)> OnLines_;
};

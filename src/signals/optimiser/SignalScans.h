#pragma once
// The optimiser's scans over whole signals and indicator items instead of
// parameter values, without a chart: which signal kinds a scan tries and in
// which order, which indicator items a divergence signal is tried against,
// the good-performer lists, the minute lengths of a scan and the key
// correlation of a session list.
//
// The window enumerates a scan into candidates on the main thread (the
// signal's rule modes and flags come from the working chart through
// TScanVariants) and evaluates them on the run's pool (OptimiserRun.h); a
// candidate carries the minute length in Para[0], the signal or item number
// in Para[1] and the rule-mode variant (-1 for none) in Para[2].

#include <QString>
#include <functional>
#include <vector>

#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"
#include "signals/optimiser/OptimiserSearch.h"

// The buy signals a scan walks: smAv1k (17) .. smSz1k (124).
inline constexpr int ScanFirstSim = 17;
inline constexpr int ScanLastSim = 124;

// Signals no scan tries (the trend lines, exits and candle shapes), on
// either side.
bool IsScanSkippedSim(TSimItem ASim);

// The good-performer lists of the window's scan (either side counts).
bool InScanTrendList(TSimItem ASim);
bool InScanContrarianList(TSimItem ASim);
// The longer lists of the minute-chart workers.
bool InWorkerTrendList(TSimItem ASim);
bool InWorkerContraList(TSimItem ASim);

// The signals whose evaluation needs the whole chart computed again (they
// read indicator rows); every other variant is judged by the signal
// computation alone.
bool NeedsFullRecalc(const TSimItems& ASims);

// The key correlation of a session list: session mode 2 by its first number
// (2, 3, 4 give 12, 13, 14, any other 13); mode 1 by the trimmed list
// ("1,3,5,7" 4, "1,3,5" 3, "1,3" 2, any other 3); no session mode 13.
int CorrKindOf(int ASetSess, const QString& AList);

// The minute lengths a scan runs: AStart only, unless ASweep and AStep is
// above 0, then AStart, stepping while not past AEnd. On a minute chart
// (AMinuteStyle) a step of 5 from 30 on goes to the next multiple of 10
// (35, 45, ... are skipped).
std::vector<Currency> ScanMinuteValues(Currency AStart, Currency AEnd, Currency AStep, bool ASweep,
                                       bool AMinuteStyle);

// What the enumeration asks of the working chart about a buy signal: its
// highest rule-mode value (below 0: no pass), and the trend and contrarian
// flags of its variant g.
struct TScanVariants {
  std::function<int(TSimItem)> MaxMode;
  std::function<void(TSimItem, int, bool& trend, bool& contra)> Flags;
};

// A signal scan: mode 2 ("△▽別々") and 3 ("△▽両方") add a signal to the
// chart's ACurrent signals, 4..6 try it alone; AJoIndex 1 keeps the good
// performers only (modes 2 and 3 by AKaIndex: 0 either list, 1 trend, 2
// contrarian; 4 either, 5 trend, 6 contrarian), AKaIndex also chooses the
// variants of modes 2 and 3.
struct TSignalScanSpec {
  int Mode = 4;
  int JoIndex = 0;
  int KaIndex = 0;
  TSimItems Current;
  std::vector<Currency> Minutes{Currency()};
};

// The candidates of a signal scan in the order of the run: per minute length,
// per buy signal, per pass (mode 2: the sell partner, then the buy signal;
// else the sell partner), per rule-mode variant. A pass the lists turn down
// or a variant the flags turn down is a candidate with Evaluate false (a
// progress step of its own).
std::vector<TCandidate> EnumerateSignalScan(const TSignalScanSpec& ASpec, const TScanVariants& AVariants);

// The signals a signal-scan candidate ACand (Para[1]) computes with: itself
// alone in modes 4..6, added to ACurrent in modes 2 and 3, and in modes
// 3..6 with its partner too.
TSimItems ScanSimulations(int AMode, TSimItem ACand, const TSimItems& ACurrent);

// The indicator items a divergence signal is tried against, in order.
const std::vector<TChtItem>& DivergenceScanItems();

// The candidates of a divergence scan: per minute length, every item of the
// list not in AShown (chiDeki only with ADekiSk), Para[1] the item number.
std::vector<TCandidate> EnumerateDivergenceScan(const std::vector<Currency>& AMinutes, const TChtItems& AShown,
                                                bool ADekiSk);

// The profit threshold of a signal scan: 0 in modes 4..6 and with ASimYosumi
// 1, else the chart's current total (an added signal must improve on it).
Currency ScanProfitThreshold(int AMode, int ASimYosumi, Currency ACurrentTotal);

#pragma once
// The per-bar pass's steps in their order, each with the trace step recorded
// before it runs, as tables known at compile time, and RunPassBar, one bar of
// the pass over them with a direct call a step (the chart's pass and the
// pass benchmark). The group functions of OscillatorSteps.h,
// BandVolumeSteps.h and CandleSteps.h hand out the same tables to the tests
// and benchmarks that run one group at a time.
//
// The price lines and the bands run on every bar (each tests the close
// itself), the groups after them on a priced bar only.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <utility>

#include "components/ErrorReport.h"
#include "indicators/OscillatorSteps.h"
#include "indicators/bands/AroonAtr.h"
#include "indicators/bands/Bands.h"
#include "indicators/bands/Pivots.h"
#include "indicators/candles/CandleShapes.h"
#include "indicators/candles/SafeZoneNewPrice.h"
#include "indicators/candles/VolumeCandleBoxes.h"
#include "indicators/oscillators/Dmi.h"
#include "indicators/oscillators/MacdStc.h"
#include "indicators/oscillators/MomentumOscillators.h"
#include "indicators/oscillators/RangeOscillators.h"
#include "indicators/oscillators/RciStochastics.h"
#include "indicators/oscillators/RegressionVector.h"
#include "indicators/oscillators/RsiFamily.h"
#include "indicators/oscillators/VdmiQqe.h"
#include "indicators/pricelines/AdaptiveAverages.h"
#include "indicators/pricelines/Fractal.h"
#include "indicators/pricelines/Ichimoku.h"
#include "indicators/pricelines/MovingAverages.h"
#include "indicators/volume/VolumeIndicators.h"

// Every bar: the moving and adaptive averages (one trace step), the fractal
// and Ichimoku, then the bands, channels, scalping marks and pivots.
inline constexpr TIndicatorStep PriceLineStepTable[] = {
    {1200, &MovingAveragesBar}, {1200, &AdaptiveAveragesBar}, {1210, &FractalBar}, {1220, &IchimokuBar}};
inline constexpr TIndicatorStep BandStepTable[] = {
    {1230, &BollingerBar}, {1240, &KeltnerBar}, {1250, &ScalpingBar}, {1260, &PivotsBar}};

// A priced bar, in this order.
inline constexpr TIndicatorStep MacdStcStepTable[] = {{1261, &MacdBar}, {1262, &StcBar}};
inline constexpr TIndicatorStep OscillatorStepTable[] = {
    {1263, &PsycBar}, {1264, &RsiBar}, {1265, &RsiMaBar},       {1266, &VdmiBar},
    {1266, &QqeBar},  {1267, &RciBar}, {1268, &StochasticsBar}, {1269, &DStochasticBar},
};
inline constexpr TIndicatorStep DmiVectorStepTable[] = {{1270, &DmiBar}, {1271, &VectorBar}, {1271, &InYoBar}};
inline constexpr TIndicatorStep RangeOscStepTable[] = {
    {1272, &WilliamsRBar}, {1272, &CandlePowerBar}, {1273, &UltimateBar}, {1274, &WadBar},       {1275, &ElderBar},
    {1276, &SRocBar},      {1277, &CciBar},         {1278, &CoppockBar},  {1278, &ShinoharaBar},
};
// The volume line's step, the last, reports its own failures.
inline constexpr TIndicatorStep VolumeStepTable[] = {{1279, &ObvBar}, {1280, &VolumeBar}};
inline constexpr TIndicatorStep AroonAtrStepTable[] = {{1281, &AroonBar}, {1282, &AtrBar}, {1283, &VolatilityBar}};
inline constexpr TIndicatorStep SafeZoneStepTable[] = {{1284, &SafeZoneBar}, {1285, &NewPriceCountBar}};
inline constexpr TIndicatorStep CandleStepTable[] = {{1286, &CandleShapeBar}, {1287, &CandleRunsBar}};
inline constexpr TIndicatorStep VolumeCandleStepTable[] = {
    {1288, &VolumeAveragesBar},  {1289, &VolumeEmaBar},     {1290, &MoneyFlowBar},
    {1291, &AveragedCandlesBar}, {1292, &VolatilityBoxBar}, {1292, &MoonAgeBar},
};
// The trace step of a bar's end.
inline constexpr int PassBarEndStep = 1293;

namespace PassStepsDetail {

// One step: its trace step, then a direct call.
template <int Step, TIndicatorStepFn Run>
[[gnu::always_inline]] inline void RunStep(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk,
                                           std::atomic<int>& AStep) {
  AStep.store(Step, std::memory_order_relaxed);
  Run(C, I, Prev, PrevOk);
}
// A table of steps in its order, each call written out.
template <const auto& Table, size_t... K>
[[gnu::always_inline]] inline void RunTable(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk,
                                            std::atomic<int>& AStep, std::index_sequence<K...>) {
  (RunStep<Table[K].Step, Table[K].Run>(C, I, Prev, PrevOk, AStep), ...);
}
template <const auto& Table>
[[gnu::always_inline]] inline void RunTable(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk,
                                            std::atomic<int>& AStep) {
  RunTable<Table>(C, I, Prev, PrevOk, AStep, std::make_index_sequence<std::size(Table)>{});
}

// The volume steps of a pass that keeps its own trace step (a worker's;
// several run at once, and the process-wide step, written for each step of
// every bar, would go from core to core): the pass's step keeps the group's
// first one, the steps before the reporting one (the OBV, which reports
// nothing) write none, and the reporting step's number goes to the
// process-wide step only when it is not already there (it stays there from
// bar to bar). A program error of either step gives the pass's own step to
// the process-wide one before it reads it, so every report reads what it
// read before.
template <size_t... K>
[[gnu::always_inline]] inline void RunOwnStepVolume(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk,
                                                    std::atomic<int>& AStep, std::index_sequence<K...>) {
  constexpr TIndicatorStep reporting = VolumeStepTable[std::size(VolumeStepTable) - 1];
  AStep.store(VolumeStepTable[0].Step, std::memory_order_relaxed);
  (VolumeStepTable[K].Run(C, I, Prev, PrevOk), ...);
  if (ErrNo.load(std::memory_order_relaxed) != reporting.Step) ErrNo.store(reporting.Step, std::memory_order_relaxed);
  reporting.Run(C, I, Prev, PrevOk);
}

// Parts From to To - 1 of the AheadParts parts of the indicator block of a
// bar ahead, asked for (nothing without a block).
inline constexpr size_t AheadParts = 4;
inline constexpr size_t AheadPartSize = (sizeof(TDataIdx) / AheadParts + 63) / 64 * 64;
template <size_t From, size_t To = From + 1>
[[gnu::always_inline]] inline void AskForAheadParts(const TDataIdx* Ahead) {
  if (!Ahead) return;
  const char* p = reinterpret_cast<const char*>(Ahead);
  constexpr size_t end = std::min(To * AheadPartSize, sizeof(TDataIdx));
  for (size_t o = From * AheadPartSize; o < end; o += 64) __builtin_prefetch(p + o, 1, 2);
}

}  // namespace PassStepsDetail

// Every step of the pass on bar I (Prev the bar before, PrevOk its close
// above 0, Priced bar I's), AStep the trace step the pass writes: the
// process-wide one, or with OwnStep the pass's own. Ahead is the indicator
// block of the bar PassPrefetchAhead on (PassAheadRecord), or null: its
// lines are asked for a quarter at a time between the groups of steps, not
// all at once before the bar, where the requests would fill the queue of
// outstanding ones and the steps' own first reads would wait behind them.
template <bool OwnStep>
[[gnu::always_inline]] inline void RunPassBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk, bool Priced,
                                              std::atomic<int>& AStep, const TDataIdx* Ahead) {
  using namespace PassStepsDetail;
  AskForAheadParts<0>(Ahead);
  RunTable<PriceLineStepTable>(C, I, Prev, PrevOk, AStep);
  AskForAheadParts<1>(Ahead);
  RunTable<BandStepTable>(C, I, Prev, PrevOk, AStep);
  if (Priced) {
    RunTable<MacdStcStepTable>(C, I, Prev, PrevOk, AStep);
    AskForAheadParts<2>(Ahead);
    RunTable<OscillatorStepTable>(C, I, Prev, PrevOk, AStep);
    RunTable<DmiVectorStepTable>(C, I, Prev, PrevOk, AStep);
    AskForAheadParts<3>(Ahead);
    RunTable<RangeOscStepTable>(C, I, Prev, PrevOk, AStep);
    if constexpr (OwnStep)
      RunOwnStepVolume(C, I, Prev, PrevOk, AStep, std::make_index_sequence<std::size(VolumeStepTable) - 1>{});
    else
      RunTable<VolumeStepTable>(C, I, Prev, PrevOk, AStep);
    RunTable<AroonAtrStepTable>(C, I, Prev, PrevOk, AStep);
    RunTable<SafeZoneStepTable>(C, I, Prev, PrevOk, AStep);
    RunTable<CandleStepTable>(C, I, Prev, PrevOk, AStep);
    RunTable<VolumeCandleStepTable>(C, I, Prev, PrevOk, AStep);
  } else {
    AskForAheadParts<2, AheadParts>(Ahead);
  }
  AStep.store(PassBarEndStep, std::memory_order_relaxed);
}

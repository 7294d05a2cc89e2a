// The chart's side of the parent-chart and generation bars: the two build
// steps of the display run on the chart's indicator context and the axis
// points of both views (the computations live in src/indicators).

#include <memory>

#include "chart/ChartA.h"
#include "indicators/barkinds/ParentBars.h"

// Step 1130: the parent bars, their band volume and pivot-pane prices, and
// the hiding of older child bars (which makes the next run reload); the
// own-simulation totals start again at 0.
void TChartA::PhaseParentBars() {
  TIndicatorContext& c = IndicatorContext();
  TParentBarsArgs args;
  args.Build = (IsItem(chiPtCan) || IsMySimShown(false)) && FCdsHigh >= 1 && GetParam().PtCan1 >= 1;
  args.PtKDkOn = IsPtKDkOn();
  // The band table makes the result tens of kilobytes: one per thread is
  // kept from run to run and cleared by the build, and its table, which a
  // run without a build never reads, is blanked only for a build.
  static thread_local std::unique_ptr<TParentBars> kept;
  if (!kept) kept = std::make_unique<TParentBars>();
  TParentBars& r = *kept;
  if (args.Build) r.PtKDkTbl = {};
  MySimTotals.fill(Currency());
  PtPvHi = Currency();
  PtPvLo = Currency(TrackLowStart);
  if (BuildParentBars(c, args, r, PtPvHi, PtPvLo)) Reloaded = false;
  PtCans = std::move(r.PtCans);
  PtCanHiIdx = r.PtCanHiIdx;
  PtCanLoIdx = r.PtCanLoIdx;
  PtCanHi = r.PtCanHi;
  PtCanLo = r.PtCanLo;
  PtKDkMax = r.PtKDkMax;
  if (args.Build) PtKDkTbl = r.PtKDkTbl;
  if (PtCans.size() >= 2) SetPtCanLast();
}

// Step 1136 (shown charts only): the generation bars of a day chart.
void TChartA::PhaseGenBars() {
  TGenBars g;
  BuildGenBars(IndicatorContext(), IsItem(chiSedai) && Style == chtDay && !CalcOnly, g);
  Sedais = std::move(g.Sedais);
  SedaiHiIdx = g.SedaiHiIdx;
  SedaiLoIdx = g.SedaiLoIdx;
  SedaiHi = g.SedaiHi;
  SedaiLo = g.SedaiLo;
}

void TChartA::AddPtCanPoints() {
  if (CalcOnly) return;
  if (FArrowPtCan && !PtCans.empty() && IsItem(chiPtCan)) {
    const int last = int(PtCans.size()) - 1;
    for (int j = 0; j <= last; ++j) {
      const double y = PtCans[size_t(j)].Ed.ToDouble();
      FArrowPtCan->AddArrow(j, y, j, y);
    }
    const double y = PtCans.back().Ed.ToDouble();
    FArrowPtCan->AddArrow(last + 1, y, last + 1, y);
    if (IsPtKDkOn()) FArrowPtCan->AddArrow(last + 2, y, last + 2, y);
  }
  if (FArrowSedai && IsItem(chiSedai) && Style == chtDay && !Sedais.empty()) {
    for (int j = 0; j < int(Sedais.size()); ++j) {
      const double y = Sedais[size_t(j)].Ed.ToDouble();
      FArrowSedai->AddArrow(j, y, j, y);
    }
  }
}

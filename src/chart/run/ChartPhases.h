#pragma once
// One phase of a display run of TChartA: its trace step, a name for the
// error report and the tests, whether it runs in a calculation-only run,
// and the method that does it. The order of the phases is the table
// TChartA::PhaseTable (ChartPhases.cpp), the one place that says it.

class TChartA;

enum class TPhaseKind {
  Both,          // runs in every run
  ShownOnly,     // skipped by a calculation-only run
  CalcOnlyExit,  // a calculation-only run ends here (no method)
};

struct TChartPhase {
  int Step;
  const char* Name;
  TPhaseKind Kind;
  void (TChartA::*Run)();
};

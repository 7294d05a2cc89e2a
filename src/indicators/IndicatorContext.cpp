#include "indicators/IndicatorContext.h"

#include "components/ErrorReport.h"

TIndicatorPass::TSlotIds TIndicatorPass::NextSlotId() {
  static std::atomic<size_t> next{1};  // 0 is never a family's (see MakeState)
  const size_t slot = next.fetch_add(1, std::memory_order_relaxed);
  return {slot, slot < TakenCapacity ? slot : 0};
}

void TIndicatorContext::ProgramError(const QString& AText) const {
  // A shown chart leaves the once-only rule to the program-error box; any
  // other chart logs the first error of its lifetime only, so a screening
  // run over thousands of codes writes one line, not thousands.
  if (Shown) {
    if (OnProgramError)
      OnProgramError(AText, true);
    else
      PrgErrorMsg(AText);
    return;
  }
  if (ErrorLogged_.exchange(true)) return;
  if (OnProgramError)
    OnProgramError(AText, false);
  else
    WriteErrorLog(AText);
}

bool TIndicatorContext::IsAnyItem(std::initializer_list<TChtItem> AItems) const {
  for (TChtItem i : AItems)
    if (ChtIndexs.Contains(i)) return true;
  return false;
}

bool TIndicatorContext::IsSimPair(TSimItem ASim) const {
  if (Simulations.Contains(ASim)) return true;
  const TSimItem pair = GetPairSimItem(ASim);
  return pair != smNone && Simulations.Contains(pair);
}

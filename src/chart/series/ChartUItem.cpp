// The price-pane read-outs that stand for lower-pane indicators.

#include "chart/ChartA.h"

// Looks up the price-pane item for a lower-pane item by a plain switch. It runs one way: a
// read-out such as chiMacdU is not turned back into chiMACD.
TChtItem TChartA::GetUItem(TChtItem AItem) {
  switch (AItem) {
    case chiAv1B:
      return chiAv1U;
    case chiAv2B:
      return chiAv2U;
    case chiAv3B:
      return chiAv3U;
    case chiAvGcB:
      return chiAvGcU;
    case chiAvDcB:
      return chiAvDcU;
    case chiMACD:
      return chiMacdU;
    case chiMACB:
      return chiMacBU;
    case chiDMI1:
      return chiDmi1U;
    case chiPsyc:
      return chiPsycU;
    case chiRSI1:
      return chiRsi1U;
    case chiRSIMA:
      return chiRSIMU;
    case chiVd1:
      return chiVd1U;
    case chiRCI1:
      return chiRci1U;
    case chiSto1:
      return chiSto1U;
    case chiSto2:
      return chiSto2U;
    case chiR1:
      return chiRU;
    case chiUo1:
      return chiUoU;
    case chiEld:
      return chiEldU;
    case chiSRoc1:
      return chiSRocU;
    case chiCo1:
      return chiCoU;
    // chiSto1 and chiSto2 each have a read-out, but chiRSI2 and other second lines end here, so a
    // caller gets chiNone for them.
    default:
      return chiNone;
  }
}

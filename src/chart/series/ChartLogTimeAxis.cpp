// The logarithmic time axis of a shown chart: after the series are filled,
// the displayed bars move left so that older bars are squeezed together and
// recent bars get more room. The first displayed bar and the first bar
// after the last priced one keep their places.

#include <cmath>
#include <exception>
#include <unordered_map>

#include "chart/ChartA.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "platform/Exception.h"
#include "platform/chart/ChartSeries.h"

namespace {

// The place of point J of N as a share of the span, counted back from the
// first bar after the last priced one: 1 at J = 0, 0 at J = N, falling
// along a logarithm of base B (the larger B, the nearer to linear).
Currency LogAxisShare(int J, int N, double B) {
  const Currency r = DivCurr(J, N);
  const Currency t = Currency(10) - Currency::FromFloat(10 - B) * r;
  const Currency lt = Currency::FromFloat(std::log10(t.ToDouble()));
  return DivCurrDef(lt.ToDouble() - std::log10(B), 1 - std::log10(B), 0.0);
}

}  // namespace

// Step 1480 (shown charts only), under its own guard: a failure is logged
// and the run goes on (x positions moved before it stay moved).
void TChartA::PhaseLogTimeAxis() {
  try {
    const int kind = Style >= 0 && Style < ChtStyleRows ? StyleInis[size_t(Style)].LogarX : 0;
    if (kind < 1 || IsItem(chiArms, true) || !FArrowKabuka) return;
    const int n = LastIdx - SIndex + 1;
    if (n < 1 || FArrowKabuka->Count() <= n) return;
    const double b = kind == 2 ? 3 : (kind == 3 ? 1 : 5);
    const double xn = FArrowKabuka->XValues[n];
    const double span = xn - FArrowKabuka->MinXValue();
    std::unordered_map<double, double> moved;
    for (int j = 1; j < n; ++j) {
      const double x = xn - span * LogAxisShare(j, n, b).ToDouble();
      moved.emplace(FArrowKabuka->XValues[j], x);
      FArrowKabuka->XValues.SetValue(j, x);
      FArrowKabuka->EndXValues.SetValue(j, x);
    }
    if (moved.empty()) return;
    // The other series on the time axis follow their bars.
    for (int k = 0; k < SeriesCount(); ++k) {
      TChartSeries* s = Series(k);
      if (s == FArrowKabuka || s->Count() == 0 || s->Kind() == skHorizBar || s->GetHorizAxis() != BottomAxis())
        continue;
      for (int i = 0; i < s->Count(); ++i) {
        const auto it = moved.find(s->XValues[i]);
        if (it != moved.end()) s->XValues.SetValue(i, it->second);
      }
      if (s->Kind() == skBar) static_cast<TBarSeries*>(s)->BarWidthPercent = 100;
    }
  } catch (const std::exception& e) {
    ErrLog(ExceptionMessage(e),
           QStringLiteral("TChartA.ShowKabuka(Code:%1, SIndex:%2, EIndex:%3)").arg(Code).arg(RunArgS_).arg(RunArgE_));
  }
}

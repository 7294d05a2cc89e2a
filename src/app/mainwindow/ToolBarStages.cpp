#include "app/mainwindow/ToolBarStages.h"

TToolBarLayout ToolBarStages(int available, const TToolBarMeasure& measure) {
  TToolBarLayout out;
  TToolBarSetting& s = out.Setting;
  // Stage 0: every section at its narrowest; stop unless the code section
  // fits beside the others with some room.
  TToolBarWidths w = measure(s);
  if (available - w.Tool - w.Navi - w.CdNam < 31) return out;
  // From here on the code section may take what the test leaves it.
  const auto tooNarrow = [&] {
    w = measure(s);
    return available - w.Tool - w.Navi < 308;
  };
  const std::function<void(TToolBarSetting&)> stages[] = {
      [](TToolBarSetting& t) { t.CdNamWidths = {28, 16, 90, 250}; },
      [](TToolBarSetting& t) { t.CmdWidths = {23, 15}; },
      [](TToolBarSetting& t) {
        t.GrbButtonWidth = 16;
        t.GrbTotalWidth = 172;
      },
      // The same setting measured again: a strip that arranges lazily may
      // only now report its new width.
      [](TToolBarSetting& t) {
        t.GrbButtonWidth = 16;
        t.GrbTotalWidth = 172;
      },
      [](TToolBarSetting& t) { t.NaviWidth0 = 23; },
  };
  for (const auto& apply : stages) {
    ++out.Stage;
    apply(s);
    if (tooNarrow()) return out;
  }
  out.Stage = 6;
  w = measure(s);
  const int room = available - w.Tool - w.Navi - 307;
  out.Gap = room > 49 ? room / 3 : 0;
  return out;
}

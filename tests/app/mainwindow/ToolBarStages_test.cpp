// The tool panel's stages over a model of the section widths.

#include "app/mainwindow/ToolBarStages.h"

#include <gtest/gtest.h>

namespace {

// Two command buttons of each width class, seven navigation buttons, one
// code-section control of each class plus a margin.
TToolBarWidths Model(const TToolBarSetting& s) {
  TToolBarWidths w;
  w.Tool = 200 + s.GrbTotalWidth + 2 * s.CmdWidths[0] + 2 * s.CmdWidths[1];
  w.Navi = 7 * s.NaviWidth0;
  w.CdNam = 10;
  for (int c : s.CdNamWidths) w.CdNam += c;
  return w;
}

TEST(ToolBarStages, StopsAtFirstStageThatDoesNotFit) {
  const TToolBarSetting narrow;
  TToolBarSetting s1 = narrow;
  s1.CdNamWidths = {28, 16, 90, 250};
  TToolBarSetting s2 = s1;
  s2.CmdWidths = {23, 15};
  TToolBarSetting s3 = s2;
  s3.GrbButtonWidth = 16;
  s3.GrbTotalWidth = 172;
  TToolBarSetting s5 = s3;
  s5.NaviWidth0 = 23;
  struct Case {
    int Available;
    int Stage;
    TToolBarSetting Setting;
    int Gap;
  };
  // Thresholds of the model: 655, 816, 828, 868, 917; the gap needs 966.
  const Case cases[] = {
      {0, 0, narrow, 0},    {654, 0, narrow, 0},  {655, 1, s1, 0},  {815, 1, s1, 0},   {816, 2, s2, 0},
      {827, 2, s2, 0},      {828, 3, s3, 0},      {867, 3, s3, 0},  {868, 5, s5, 0},   {916, 5, s5, 0},
      {917, 6, s5, 0},      {965, 6, s5, 0},      {966, 6, s5, 16}, {1216, 6, s5, 100}, {1218, 6, s5, 100},
  };
  for (const Case& c : cases) {
    const TToolBarLayout l = ToolBarStages(c.Available, Model);
    EXPECT_EQ(l.Stage, c.Stage) << c.Available;
    EXPECT_EQ(l.Setting, c.Setting) << c.Available;
    EXPECT_EQ(l.Gap, c.Gap) << c.Available;
  }
}

TEST(ToolBarStages, MeasuresAfterEachSetting) {
  // A strip that reports its new width only when measured again: stage 4
  // repeats stage 3's setting, so the second measure decides.
  int grbMeasures = 0;
  const auto lazy = [&](const TToolBarSetting& s) {
    TToolBarWidths w = Model(s);
    if (s.GrbTotalWidth == 172 && grbMeasures++ == 0) w.Tool -= 40;  // still the old width
    return w;
  };
  // 850 passes stage 3 on the stale width but not stage 4 (it needs 868).
  const TToolBarLayout l = ToolBarStages(850, lazy);
  EXPECT_EQ(l.Stage, 4);
  EXPECT_EQ(l.Setting.NaviWidth0, 16);
}

}  // namespace

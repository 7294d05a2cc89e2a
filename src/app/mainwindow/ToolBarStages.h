#pragma once
// The tool panel's sections shrink and grow with the window in stages: each
// stage widens some section, and the layout stops at the first stage after
// which the sections no longer fit. A window wide enough for every stage
// spreads the navigation section right by a third of what is left over.
//
// Pure arithmetic: the section widths for a setting come from a measure
// function, so the window measures its real strips and a test a model.

#include <array>
#include <functional>

// The per-class widths of the sections the stages change.
struct TToolBarSetting {
  int GrbButtonWidth = 12;  // the group buttons grbTree: one button
  int GrbTotalWidth = 132;  // and the whole strip
  std::array<int, 2> CmdWidths{19, 13};           // CstCmd width classes 0, 1
  int NaviWidth0 = 16;                            // cstNavi width class 0
  std::array<int, 4> CdNamWidths{0, 16, 90, 0};  // CstCdNam width classes 0..3
  bool operator==(const TToolBarSetting&) const = default;
};

// The widths of the tool strip tlbTool (holding grbTree and CstCmd), the
// navigation section and the code section under a setting.
struct TToolBarWidths {
  int Tool = 0;
  int Navi = 0;
  int CdNam = 0;
};
using TToolBarMeasure = std::function<TToolBarWidths(const TToolBarSetting&)>;

struct TToolBarLayout {
  TToolBarSetting Setting;
  int Stage = 0;  // the stage the layout stopped at (6: every stage passed)
  int Gap = 0;    // extra room left of cstNavi
};

// Available: the window width less the page's own tool bar.
TToolBarLayout ToolBarStages(int available, const TToolBarMeasure& measure);

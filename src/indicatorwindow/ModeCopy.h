#pragma once
// Copying one indicator mode of a chart onto another, and the modes' names
// as the charts show them. No widgets: the mode-copy window calls these.

#include <QString>
#include <array>

#include "datastore/chartsettings/ChartSettingsStore.h"

class TChartA;

// The longest mode name, in Shift_JIS bytes as the settings file holds it.
inline constexpr int ModeNameBytes = 12;

enum class TModeCopy {
  Refused,  // no valid pair of distinct modes: nothing copied
  Copied,
  CopiedCurrent,  // onto the chart's current mode: the chart must redraw
};

// The parameters, then the item sets, then the thresholds of mode Src
// written to mode Dst (0..33) of the chart's bar kind; the name stays.
TModeCopy CopyIndicatorMode(TChartA& chart, int src, int dst);

// A name the user types holds at most 12 bytes; the built-in names (some
// longer) and the name the mode has now pass as they are.
bool ModeNameFits(int mode, const QString& name);

// The chart names of modes 2..33 from Names (indexed by mode); the two
// candidate modes keep theirs. Nothing is stored when a name is too long:
// false with its mode in BadMode.
bool StoreModeNames(const std::array<QString, ChtSetCount>& names, int* badMode = nullptr);

// The chart name of Mode back to its built-in text.
void ResetModeName(int mode);

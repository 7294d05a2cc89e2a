#pragma once
// The rules behind the thumbnail and chart view controls of the main window:
// the interval input, the thumbnail-count panel, the pane linkage of the
// last bar, the window size presets and the captions of the minute-length
// menu and the indicator-mode combo. Pure functions; the window applies them.

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "datastore/chartsettings/ChartStyle.h"

// What the interval input's edit does with a valid value (IntEValidate).
// Target 0 thumbnail minutes, 1 chart minutes, 50 ThumbReal, 51 ChartReal.
struct TIntervalAct {
  bool Beep = false;            // a real-time interval outside 1..100
  bool SetUserMinutes = false;  // minute index -1 and the user minutes := value
  bool SwitchLayout0 = false;   // a multi-pane chart layout goes to layout 0
  int StoreReal = 0;            // 50 or 51: ThumbReal / ChartReal := value
  bool operator==(const TIntervalAct&) const = default;
};
TIntervalAct IntervalInputAct(int target, int mode, int value, int chartLayout);
// The edit's step: 5 for minute lengths, 1 for the real-time intervals.
int IntervalInputIncrement(int target);

// A column or row count typed into the thumbnail-count panel: kept when it
// lies in 1..10, else the current one.
int ThumbCountValue(int typed, int current);

// The last-bar linkage of the day, week and month panes (tags 20, 21, 22).
// Panes: each pane's visibility and bar style, in pane order.
struct TPaneStyle {
  bool Visible = false;
  TChartStyle Style = chtNone;
};
struct TCandleMovePlan {
  int Source = -1;           // the pane whose last bar gives the date; -1 nothing to do
  std::vector<int> Targets;  // the other visible day/week/month panes
  bool operator==(const TCandleMovePlan&) const = default;
};
TCandleMovePlan CandleMovePlan(const std::vector<TPaneStyle>& panes, int tag);

// The window size presets; a preset's rectangle from the current one and
// the work area.
enum class TWindowPreset { SVGA, Size800, XGA, SXGA, Max };
QRect WindowPresetRect(TWindowPreset preset, const QRect& current, const QRect& workArea);

// The user entry of the minute-length menu: "任意 %d 分 (&Y)".
QString FunCountUserCaption(int minutes);
// The caption of a minute-length side button: the user minutes when the
// minute index is negative, else the entry's name.
QString MinuteSideCaption(int funIndex, int userMinutes, const QStringList& entryNames);

// The thumbnail indicator-mode combo: the names of modes 3..28, "設定"
// dropped from modes 17..27.
QStringList ThumbIniModeItems(const QStringList& modeNames);

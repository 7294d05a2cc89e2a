#pragma once
// Colour themes of the windows.
//
// A window belongs to one of twelve window groups by its Tag (1..12); the
// settings give each group a theme number, and a theme number yields three
// colours C1, C2, C3 that the controls take by their kind (ApplyFormColors,
// widgetbase/FormColors.h, where the widgets are coloured).
//
// Qt widgets have no Tag: the Tag of a widget is its dynamic property "Tag"
// (an int; a widget without it has Tag 0). Use SetTag/TagOf.
//
// Controls of our own library that take theme colours in their own way (grids,
// combos, the typed edit, cone-tabbed pages ...) implement TThemeColorable;
// plain Qt panels, group boxes, status bars, sliders and table views are
// recognised by their Qt class.

#include <QColor>
#include <QString>
#include <array>
#include <functional>

class QObject;

// The dynamic property that stands in for the Tag of a control.
inline constexpr const char* kTagProperty = "Tag";
int TagOf(const QObject* obj);
void SetTag(QObject* obj, int tag);

struct TThemeColors {
  QColor C1, C2, C3;
};

// Number of window groups (Tags 1..12).
inline constexpr int kFormColorGroups = 12;

// The theme number of each window group, index 0 = group 1. The settings store
// sets them after reading the settings file; until then the defaults apply.
using TFormColorThemes = std::array<int, kFormColorGroups>;
TFormColorThemes DefaultFormColorThemes();
void SetFormColorThemes(const TFormColorThemes& themes);
TFormColorThemes FormColorThemes();

// Themes 9 and above take the daily chart's own three background colours.
// The chart settings store registers the provider at start-up; without one
// the colours of theme 0 are used.
using TDailyChartBkColors = std::function<TThemeColors()>;
void SetDailyChartBkColorsProvider(TDailyChartBkColors provider);

// The three colours of a theme number (negative numbers are taken as theme 0).
TThemeColors ThemeColors(int theme);

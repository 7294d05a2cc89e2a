#pragma once
// The colour themes put on the widgets: a window and every widget it holds
// take the theme of the window's group (components/FormColors.h).

#include <QColor>

#include "components/FormColors.h"

class QWidget;

// How a control of our own library takes the theme.
enum class TThemeKind {
  TrackBar,      // rebuilt so that it repaints with its parent's colour
  ConeTabPages,  // cone colour set = theme number, cone background = C2
  ConeTabs,      // cone colour set = theme number (expandable panel, tab control)
  Panel,         // colour C1 (panel, group box)
  ShadedBar,     // colour C2 (progress bar, radio group, status bar)
  Grid,          // fixed-cell colour C2, button colour C1
  DataGrid,      // fixed-cell colour C2 (data grid, draw grid)
  Combo,         // fixed colour C2 (combos, lookup combo)
  TypedEdit,     // button colour C2
  BitmapButton,  // face colour C3
};

class TThemeColorable {
 public:
  virtual ~TThemeColorable() = default;
  virtual TThemeKind ThemeKind() const = 0;
  // Only the setters of the control's kind are called.
  virtual void SetThemeColor(const QColor&) {}
  virtual void SetFixedColor(const QColor&) {}
  virtual void SetButtonColor(const QColor&) {}
  virtual void SetFaceColor(const QColor&) {}
  virtual void SetConeColorSet(int) {}
  virtual void SetConeBackground(const QColor&) {}
  virtual void RebuildWindow() {}
};

// Colours Form and every widget it holds, recursively, by the theme of the
// form's Tag: 1..12 the theme of that window group, 0 no theme (every colour
// the button face, cone colour set 0), anything else DefaultTheme.
void ApplyFormColors(QWidget* form, int defaultTheme);

// The background colour of a widget as ApplyFormColors sets it (its palette
// colour of its background role).
QColor ControlColor(const QWidget* w);
void SetControlColor(QWidget* w, const QColor& c);

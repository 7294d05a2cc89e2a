#pragma once
// How the fit flag ("最適化": parameters fitted automatically) marks the
// fields it controls. Each parameter field carries a Tag naming its fit
// group (10, 20, 30, 50 or 99); while the flag is on those fields take the
// group's colours and cannot be typed into (a tag-50 field keeps its up-down
// so it can still be stepped), and the combos of these groups show their
// text without their list.

#include <QColor>

#include "controls/edits/KvEditRules.h"
#include "datastore/chartsettings/ChartStyle.h"

class QWidget;

struct TFitLook {
  bool Applies = false;   // the tag is one of the fit groups
  QColor Back, Font;      // invalid: the window's colours
  bool ReadOnly = false;  // typing refused
  TEditButtonStyle Button = ebsUpDown;
  int RightMargin = 0;
  bool ComboColors = false;  // a combo takes Back and Font
  bool ComboSimple = false;  // a combo shows no list
};

// The look of a field with Tag while the fit flag is FitOn.
TFitLook FitLookOf(int tag, bool fitOn);

// Applies the looks to every typed edit and combo below Root; then the
// parent-bar combo "cmbPtCan3" (minute bars only) and the generation edits
// "Sedai2E".."Sedai4E" (daily bars only) where they exist.
void ApplyFitLookTo(QWidget* root, bool fitOn, TChartStyle style);

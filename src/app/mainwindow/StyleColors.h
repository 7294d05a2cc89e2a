#pragma once
// The main window's colours follow the bar style shown: the thumbnails'
// style on the thumbnail page, the active chart pane's on the chart and
// browser pages. The style's background preset gives three colours; the
// first colours the tool panel and the panels around the tree, the third
// the fixed cells of the grids, and the preset number the cone shading of
// the tab-like controls.

#include <QColor>

#include "datastore/chartshared/ColorPresets.h"

class QWidget;

struct TStyleColorSet {
  int Preset = 0;
  QColor C1;  // the button face when the preset's first colour is 0
  QColor C2;
  QColor C3;
  QColor Line;  // the style's line colour
};

// The colours of a style record and its background preset.
TStyleColorSet StyleColorSet(const TStyleIniColors& style);

// Colours the named widgets found under each root (missing ones are
// skipped): C1 the panels, C3 the fixed cells and the work-group strip, the
// preset the cone shading; the column grid draws its hover cross white.
void ApplyStyleColors(const TStyleColorSet& set, std::initializer_list<QWidget*> roots);

// The code combo's point size: 12 with TitleFontC, else 10.
int CodeComboPointSize(int titleFontC);

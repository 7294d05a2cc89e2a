/*
 * Turns the saved style into a set of colours and spreads it over the widgets. StyleColorSet
 * resolves the chosen preset, and ApplyStyleColors finds widgets by object name under the given
 * roots and colours them in three passes. Renaming a widget therefore drops it from its list
 * without an error. C2 and Line are part of the set but are not applied here.
 */
#include "app/mainwindow/StyleColors.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "controls/grid/KvGrid.h"
#include "platform/chart/ChartTypes.h"
#include "widgetbase/FormColors.h"

namespace {

// The panels in the first colour.
constexpr const char* C1Names[] = {"pnlTool",     "cstThumbInput", "cstNavi",    "CstCmd",  "CstCdNam",
                                   "expSijo",     "cstColumnTL",   "cstColumns", "kvgColumns", "pnlData",
                                   "TxtM",        "cstCover"};
// The fixed colour of these grids and the work-group strip.
constexpr const char* C3Names[] = {"kvgSijo", "kvgColumns", "cstWG"};
// The cone-shaded controls.
constexpr const char* ConeNames[] = {"rdoThumbStyle", "rdoChartLayout", "expSijo",
                                     "tbcColumnId",   "expColumnTR",    "tabTxt"};

QList<QWidget*> Find(std::initializer_list<QWidget*> roots, const char* name) {
  QList<QWidget*> found;
  const QString n = QLatin1String(name);
  for (QWidget* root : roots) {
    if (!root) continue;
    // findChildren searches below the root and leaves out the root itself, so that one is compared
    // separately. Null roots are skipped above.
    if (root->objectName() == n) found << root;
    found << root->findChildren<QWidget*>(n);
  }
  return found;
}

void SetBackground(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, c);
  pal.setColor(QPalette::Button, c);
  // Scroll areas paint their contents with Base, so Window and Button alone would not colour them.
  if (w->inherits("QAbstractScrollArea")) pal.setColor(QPalette::Base, c);
  w->setPalette(pal);
  // Without this a plain child widget does not fill itself with its Window colour.
  w->setAutoFillBackground(true);
}

}  // namespace

TStyleColorSet StyleColorSet(const TStyleIniColors& style) {
  TStyleColorSet s;
  s.Preset = style.BkColorNo;
  TColor a = 0, b = 0, c = 0;
  GetBkPreset(style, style.BkColorNo, a, b, c);
  // Zero in the first colour means the application's own button colour, so pure black cannot be
  // chosen there.
  s.C1 = a == 0 ? QApplication::palette().color(QPalette::Button) : ColorToQColor(a);
  s.C2 = ColorToQColor(b);
  s.C3 = ColorToQColor(c);
  s.Line = ColorToQColor(GetStyleLineColor(style));
  return s;
}

void ApplyStyleColors(const TStyleColorSet& set, std::initializer_list<QWidget*> roots) {
  for (const char* name : C1Names)
    for (QWidget* w : Find(roots, name)) {
      if (auto* grid = qobject_cast<TKvGrid*>(w)) {
        grid->SetClossColor(Qt::white);
        // The viewport is a widget of its own lying over the grid, so it gets its palette
        // directly, besides the one SetBackground gives the grid.
        QPalette pal = grid->viewport()->palette();
        pal.setColor(QPalette::Base, set.C1);
        pal.setColor(QPalette::Window, set.C1);
        grid->viewport()->setPalette(pal);
        grid->viewport()->setAutoFillBackground(true);
      }
      SetBackground(w, set.C1);
    }
  for (const char* name : C3Names)
    for (QWidget* w : Find(roots, name)) {
      // A grid takes C3 for its fixed cells alone. kvgColumns is in both lists and so keeps C1 as
      // its background from the first pass.
      if (auto* grid = qobject_cast<TKvGrid*>(w))
        grid->SetFixedColor(set.C3);
      else
        SetBackground(w, set.C3);
      w->update();
    }
  for (const char* name : ConeNames)
    for (QWidget* w : Find(roots, name))
      if (auto* themed = dynamic_cast<TThemeColorable*>(w)) {
        themed->SetConeColorSet(set.Preset);
        w->update();
      }
}

int CodeComboPointSize(int titleFontC) { return titleFontC != 0 ? 12 : 10; }

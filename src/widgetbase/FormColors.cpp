/*
 * Spreads a theme's three colours over a form and its descendants. ApplyFormColors turns the
 * form's tag into a theme and colours, then passes each widget to ColourWidget, which decides by
 * window state, tag, library interface and finally Qt class. Plain widgets are coloured through
 * their palette, library controls through the setters of their kind.
 */
#include "widgetbase/FormColors.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QSlider>
#include <QStatusBar>
#include <QTableView>
#include <QWidget>

namespace {

void Colour(TThemeKind kind, TThemeColorable* c, int theme, const TThemeColors& tc) {
  switch (kind) {
    case TThemeKind::TrackBar:
      c->RebuildWindow();
      break;
    case TThemeKind::ConeTabPages:
      c->SetConeColorSet(theme);
      c->SetConeBackground(tc.C2);
      break;
    case TThemeKind::ConeTabs:
      c->SetConeColorSet(theme);
      break;
    case TThemeKind::Panel:
      c->SetThemeColor(tc.C1);
      break;
    case TThemeKind::ShadedBar:
      c->SetThemeColor(tc.C2);
      break;
    case TThemeKind::Grid:
      c->SetFixedColor(tc.C2);
      c->SetButtonColor(tc.C1);
      break;
    case TThemeKind::DataGrid:
    case TThemeKind::Combo:
      c->SetFixedColor(tc.C2);
      break;
    case TThemeKind::TypedEdit:
      c->SetButtonColor(tc.C2);
      break;
    case TThemeKind::BitmapButton:
      c->SetFaceColor(tc.C3);
      break;
  }
}

// Compares the exact meta-object because a cast to QFrame would also match its subclasses, such as
// QLabel. A subclass without its own Q_OBJECT still matches.
bool IsExactly(const QWidget* w, const QMetaObject& mo) { return w->metaObject() == &mo; }

void ColourPlainTable(QTableView* t, const QColor& c) {
  for (QHeaderView* h : {t->horizontalHeader(), t->verticalHeader()}) {
    QPalette pal = h->palette();
    pal.setColor(QPalette::Button, c);
    pal.setColor(QPalette::Window, c);
    h->setPalette(pal);
  }
}

// One widget; the first matching rule wins.
void ColourWidget(QWidget* w, int theme, const TThemeColors& tc) {
  // Tested before the tag, so a dialog owned by the form gets C1 whatever its tag says.
  if (w->isWindow()) {
    SetControlColor(w, tc.C1);
    return;
  }
  const int tag = TagOf(w);
  // A negative tag overrides the class rules: -1 to -3 pick C1 to C3, and anything lower leaves
  // the widget untouched.
  if (tag < 0) {
    if (tag == -1) SetControlColor(w, tc.C1);
    if (tag == -2) SetControlColor(w, tc.C2);
    if (tag == -3) SetControlColor(w, tc.C3);
    return;
  }
  // Stands before the Qt class tests so that a library control built on a Qt class is coloured by
  // its own kind.
  if (auto* c = dynamic_cast<TThemeColorable*>(w)) {
    Colour(c->ThemeKind(), c, theme, tc);
    return;
  }
  if (qobject_cast<QSlider*>(w)) {
    // A track bar paints with its parent's colour: drop any colour of its own.
    w->setAutoFillBackground(false);
    w->update();
  } else if (IsExactly(w, QFrame::staticMetaObject) || IsExactly(w, QGroupBox::staticMetaObject)) {
    SetControlColor(w, tc.C1);
  } else if (qobject_cast<QProgressBar*>(w) || qobject_cast<QStatusBar*>(w)) {
    SetControlColor(w, tc.C2);
  } else if (auto* t = qobject_cast<QTableView*>(w)) {
    ColourPlainTable(t, tc.C2);
  }
}

}  // namespace

QColor ControlColor(const QWidget* w) { return w->palette().color(w->backgroundRole()); }

void SetControlColor(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(w->backgroundRole(), c);
  w->setPalette(pal);
  // A child widget does not fill its background by default, so the palette colour would not show
  // without this.
  if (!w->isWindow()) w->setAutoFillBackground(true);
}

void ApplyFormColors(QWidget* form, int defaultTheme) {
  if (!form) return;
  const int tag = TagOf(form);
  int theme = 0;
  TThemeColors tc;
  if (tag == 0) {
    const QColor face = QApplication::palette().color(QPalette::Button);
    tc = {face, face, face};
  } else {
    // Group tags count from 1 and the table from 0: tag 3 reads entry 2. Negative tags and those
    // above the last group take the default theme.
    theme = (tag >= 1 && tag <= kFormColorGroups) ? FormColorThemes()[tag - 1] : defaultTheme;
    tc = ThemeColors(theme);
  }
  ColourWidget(form, theme, tc);
  for (QWidget* w : form->findChildren<QWidget*>()) ColourWidget(w, theme, tc);
}

/*
 * Gives check boxes and radio buttons a keyboard focus walk and lets a radio button report that it
 * became checked. Both key handlers ask KvFocusWalkKey first and pass only the keys it declines to
 * the base class. A radio button's report runs from Qt's toggled signal through Clicked to OnClick
 * and then to the panel.
 */
#include "controls/buttons/CheckRadio.h"

#include <QKeyEvent>

#include "components/FormColors.h"
#include "controls/panels/PanelBvl.h"
#include "widgetbase/FocusMoves.h"

bool KvFocusWalkKey(QWidget* control, int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::AltModifier) return false;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      FocusNextCtlShift(control, 3, modifiers & Qt::ShiftModifier);
      return true;
    case Qt::Key_Up:
      FocusNextCtlShift(control, 2, false);
      return true;
    case Qt::Key_Down:
      FocusNextCtlShift(control, 1, false);
      return true;
    default:
      return false;
  }
}

TKvCheckBox::TKvCheckBox(QWidget* parent) : QCheckBox(parent) {}

TKvCheckBox::TKvCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void TKvCheckBox::keyPressEvent(QKeyEvent* e) {
  if (KvFocusWalkKey(this, e->key(), e->modifiers())) {
    e->accept();
    return;
  }
  QCheckBox::keyPressEvent(e);
}

TKvRadioButton::TKvRadioButton(QWidget* parent) : QRadioButton(parent) {
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    // The button that loses its check emits toggled too, with on false; dropping that one makes a
    // switch between two buttons report once.
    if (on) Clicked();
  });
}

TKvRadioButton::TKvRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    if (on) Clicked();
  });
}

void TKvRadioButton::keyPressEvent(QKeyEvent* e) {
  // Up and Down are taken here before Qt's own arrow handling, which would move within the radio
  // group.
  if (KvFocusWalkKey(this, e->key(), e->modifiers())) {
    e->accept();
    return;
  }
  QRadioButton::keyPressEvent(e);
}

void TKvRadioButton::Clicked() {
  if (OnClick) OnClick(this);
  if (auto* panel = qobject_cast<TPanelBvl*>(parentWidget())) panel->RadioClicked(TagOf(this));
}

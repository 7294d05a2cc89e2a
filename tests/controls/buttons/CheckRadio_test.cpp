/*
 * Walks the focus through a form with a check box and a radio button between two line edits. Enter
 * and Down go on, Shift+Enter and Up go back, and Alt+Enter leaves the focus alone. The tab order
 * is the order in which the four widgets are created.
 */
#include "controls/buttons/CheckRadio.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QWidget>

TEST(CheckRadio, EnterAndArrowsWalkTheFocusFromCheckBoxesAndRadioButtons) {
  QWidget form;
  auto* first = new QLineEdit(&form);
  auto* check = new TKvCheckBox("確認", &form);
  auto* radio = new TKvRadioButton("買い", &form);
  auto* last = new QLineEdit(&form);
  // Both must accept Tab focus, or a walk along the tab order would step over them.
  for (QWidget* w : {static_cast<QWidget*>(check), static_cast<QWidget*>(radio)}) w->setFocusPolicy(Qt::StrongFocus);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

  struct Case {
    const char* name;
    QWidget* from;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QWidget* to;
  };
  const Case cases[] = {
      {"Enter on a check box moves on", check, Qt::Key_Return, {}, radio},
      {"Shift+Enter on a check box moves back", check, Qt::Key_Return, Qt::ShiftModifier, first},
      {"keypad Enter on a radio button moves on", radio, Qt::Key_Enter, Qt::KeypadModifier, last},
      {"Up moves back", radio, Qt::Key_Up, {}, check},
      {"Down moves on", check, Qt::Key_Down, {}, radio},
      {"Alt+Enter stays", check, Qt::Key_Return, Qt::AltModifier, check},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case sets its own starting widget, so the rows do not depend on each other's order.
    c.from->setFocus();
    ASSERT_TRUE(c.from->hasFocus());
    QTest::keyClick(c.from, c.key, c.mods);
    EXPECT_TRUE(c.to->hasFocus()) << QApplication::focusWidget()->metaObject()->className();
  }
  // Space still toggles: only the walking keys are taken.
  check->setFocus();
  // Compared with the state just before the key, so nothing is assumed about what the walking keys
  // left.
  const bool was = check->isChecked();
  QTest::keyClick(check, Qt::Key_Space);
  EXPECT_NE(check->isChecked(), was);
}

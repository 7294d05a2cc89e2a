/*
 * Tests two combo boxes inside real, active windows: focus movement by keys, the history of typed
 * entries, selection events, hover drop-down and the cover strips over the edges. Opening and
 * closing a list finishes partly in the event loop, so the tests wait for a state instead of
 * checking at once. Form supplies a combo between neighbouring edits, and SelectsAfter runs one
 * open, choose and close cycle for either combo class. Hover tests replace the pointer source and
 * must put it back.
 */
#include "controls/combos/ComboBoxAA.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QVBoxLayout>

#include "InputKit.h"
#include "controls/ControlEnvironment.h"
#include "controls/combos/KvComboBoxEx.h"

using namespace inputkit;

namespace {
// Qt's default tab order follows creation order, so before and after are the combo's neighbours.
// left comes last, so that reaching it proves FocusLeft was used and not the previous control. The
// window deletes all four children.
struct Form {
  QWidget window;
  QLineEdit* before = new QLineEdit(&window);
  TComboBoxAA* combo = new TComboBoxAA(&window);
  QLineEdit* after = new QLineEdit(&window);
  QLineEdit* left = new QLineEdit(&window);

  Form() {
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(combo), static_cast<QWidget*>(after),
                       static_cast<QWidget*>(left)})
      layout->addWidget(w);
    combo->addItems({"a", "b", "c", "d", "e"});
    ShowActive(&window);
  }
};

// Opens the list, makes Choose happen in it, closes it; answers how often
// OnSelect_ fired.
template <class TCombo>
int SelectsAfter(TCombo* combo, const std::function<void()>& choose) {
  int selects = 0;
  combo->OnSelect_ = [&](QObject*) { ++selects; };
  combo->showPopup();
  choose();
  combo->hidePopup();
  // The list may finish closing after hidePopup returns, and the event has to be counted before
  // the handler is removed.
  WaitFor([combo] { return !combo->DroppedDown(); });
  // The handler refers to the local counter, so it must not stay on the combo after this function
  // returns.
  combo->OnSelect_ = nullptr;
  return selects;
}
}  // namespace

TEST(ComboBoxAA, LeavingRemembersANewEntryFirst) {
  Form f;
  f.combo->DropSaveCount = 5;
  Focus(f.combo);
  f.combo->setEditText(QStringLiteral("x"));
  Focus(f.after);
  QStringList items;
  for (int i = 0; i < f.combo->count(); ++i) items << f.combo->itemText(i);
  // The list was already at the limit of 5, so putting "x" in front pushes out the last entry,
  // "e".
  EXPECT_EQ(items, QStringList({"x", "a", "b", "c", "d"}));
  EXPECT_EQ(f.combo->currentText(), QStringLiteral("x"));

  // A known text stays where it is.
  Focus(f.combo);
  // Index 2 is now "b", because the new entry moved the others down by one.
  f.combo->setCurrentIndex(2);
  Focus(f.after);
  EXPECT_EQ(f.combo->itemText(0), QStringLiteral("x"));
  EXPECT_EQ(f.combo->currentText(), QStringLiteral("b"));
}

TEST(ComboBoxAA, ArrowsAndEnterMoveTheFocusWhileTheListIsClosed) {
  Form f;
  f.combo->FocusLeft = f.left;
  f.combo->setCurrentIndex(0);
  struct Row {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    int caret;
    QWidget* focused;
  };
  // The text is "a", one character long, so caret 0 is its start and caret 1 its end. That is why
  // Left with caret 1 stays in the combo while Right with caret 1 leaves it.
  const Row rows[] = {
      {"Down goes to the next control", Qt::Key_Down, Qt::NoModifier, 0, f.after},
      {"Up goes to the previous control", Qt::Key_Up, Qt::NoModifier, 0, f.before},
      {"Enter goes to the next control", Qt::Key_Return, Qt::NoModifier, 0, f.after},
      {"Shift+Enter goes to the previous control", Qt::Key_Enter, Qt::ShiftModifier, 0, f.before},
      {"Left at the start goes to FocusLeft", Qt::Key_Left, Qt::NoModifier, 0, f.left},
      {"Left inside the text stays", Qt::Key_Left, Qt::NoModifier, 1, f.combo},
      {"Right at the end goes to the next control", Qt::Key_Right, Qt::NoModifier, 1, f.after},
      {"Ctrl+Down stays", Qt::Key_Down, Qt::ControlModifier, 0, f.combo},
  };
  for (const Row& r : rows) {
    Focus(f.combo);
    f.combo->lineEdit()->setCursorPosition(r.caret);
    Key(f.combo, r.key, r.mods);
    Pump();
    EXPECT_EQ(f.window.focusWidget(), r.focused) << r.name;
    // A key that moves the focus must not change the choice as well, which a plain QComboBox would
    // do on Up and Down.
    EXPECT_EQ(f.combo->currentIndex(), 0) << r.name;
    f.combo->hidePopup();
    Pump();
  }

  // The window's key hook comes first and may swallow the key.
  f.combo->OnKeyDown_ = [](QObject*, int& key, Qt::KeyboardModifiers) {
    // The key is passed by reference, and setting it to 0 swallows it, so Down no longer goes to
    // the next control as in the first row.
    if (key == Qt::Key_Down) key = 0;
  };
  Focus(f.combo);
  Key(f.combo, Qt::Key_Down);
  EXPECT_EQ(f.window.focusWidget(), f.combo);
}

TEST(ComboBoxAA, SelectFiresOnlyForAChangedChoice) {
  TComboBoxAA aa;
  TKvComboBoxEx ex;
  for (QComboBox* c : {static_cast<QComboBox*>(&aa), static_cast<QComboBox*>(&ex)}) {
    c->addItems({"a", "b", "c"});
    c->setCurrentIndex(0);
  }
  // Opening and closing without a choice leaves index 0 as it was and must stay silent.
  EXPECT_EQ(SelectsAfter(&aa, [] {}), 0);
  EXPECT_EQ(SelectsAfter(&aa, [&] { aa.setCurrentIndex(2); }), 1);
  EXPECT_EQ(SelectsAfter(&ex, [] {}), 0);
  EXPECT_EQ(SelectsAfter(&ex, [&] { ex.setCurrentIndex(1); }), 1);
}

TEST(ComboBoxAA, HoverDropDownClosesWhenThePointerLeaves) {
  QWidget window;
  auto* combo = new TComboBoxAA(&window);
  combo->addItems({"a", "b"});
  combo->AutoMouseDrop = true;
  ShowActive(&window);
  const QPoint inside = combo->mapToGlobal(QPoint(2, 2));
  QPoint pointer = inside;
  // The source reads the variable by reference, so assigning to pointer later moves the mouse.
  SetPointerSource([&] { return pointer; });

  PointerEnters(combo);
  EXPECT_TRUE(combo->DroppedDown());
  Wait(250);
  EXPECT_TRUE(combo->DroppedDown()) << "the pointer is still over the combo";
  pointer = QPoint(-500, -500);
  EXPECT_TRUE(WaitFor([&] { return !combo->DroppedDown(); }));

  // Tablet mode: no hover drop-down.
  pointer = inside;
  SetTabletMenuProvider([] { return 1; });
  PointerEnters(combo);
  EXPECT_FALSE(combo->DroppedDown());
  // Both sources outlive the test, and one refers to the local pointer, so they are cleared before
  // it goes away. The checks above do not return early, so a failure still reaches these lines.
  SetTabletMenuProvider({});
  SetPointerSource({});
}

TEST(KvComboBoxEx, CoverStripsOverTheEdges) {
  QWidget window;
  window.resize(200, 100);
  auto* combo = new TKvComboBoxEx(&window);
  combo->setGeometry(10, 20, 120, 24);
  combo->SetMarginTop(1);
  combo->SetMarginBottom(2);
  window.show();
  ASSERT_TRUE(combo->TopCover());
  ASSERT_TRUE(combo->BottomCover());
  // A cover is one pixel higher than its margin and lies in the parent's coordinates: margin 1
  // gives height 2, margin 2 gives height 3 and a top at 20 + 24 - 3 = 41.
  EXPECT_EQ(combo->TopCover()->geometry(), QRect(10, 20, 120, 2));
  EXPECT_EQ(combo->BottomCover()->geometry(), QRect(10, 20 + 24 - 3, 120, 3));
  combo->move(30, 40);
  EXPECT_EQ(combo->TopCover()->geometry().topLeft(), QPoint(30, 40));
  combo->SetMarginTop(0);
  // A margin of 0 removes the strip altogether, so callers must expect a null cover.
  EXPECT_FALSE(combo->TopCover());
}

TEST(ComboBoxAA, ListClosedWithoutHidePopupStillClosesUp) {
  QWidget window;
  auto* combo = new TComboBoxAA(&window);
  combo->addItems({"a", "b"});
  ShowActive(&window);
  combo->showPopup();
  ASSERT_TRUE(combo->DroppedDown());
  // The window system closes every popup when the window loses the focus.
  combo->view()->parentWidget()->hide();
  // The popup was hidden without going through hidePopup, so the combo has to find out by itself
  // before the list can be opened again.
  EXPECT_TRUE(WaitFor([&] { return !combo->DroppedDown(); }));
  combo->showPopup();
  EXPECT_TRUE(combo->view()->isVisible()) << "the list opens again";
  combo->hidePopup();
}

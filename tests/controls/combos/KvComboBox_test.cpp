/*
 * Covers a combo whose items begin with a key, as in "2：指値": reading and setting the value by key,
 * choosing an item by typing its key, walking the focus with Enter and the arrows, and painting
 * while idle. Value and paint tests use a bare combo that is not shown. The focus tests use
 * KeyedForm, which stacks the combo among three edits and activates the window.
 */
#include "controls/combos/KvComboBox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>

#include "InputKit.h"

using namespace inputkit;

namespace {
struct KeyedForm {
  QWidget window;
  QLineEdit* before = new QLineEdit(&window);
  TKvComboBox* combo = new TKvComboBox(&window);
  QLineEdit* after = new QLineEdit(&window);
  QLineEdit* next = new QLineEdit(&window);

  KeyedForm() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(combo);
    layout->addWidget(after);
    layout->addWidget(next);
    combo->addItems({QStringLiteral("1：成行"), QStringLiteral("2：指値"), QStringLiteral("3：逆指値")});
    // FocusNext skips `after`, the neighbour in tab order, so landing on `next` shows that the
    // property was followed.
    combo->FocusNext = next;
    ShowActive(&window);
  }
};
}  // namespace

TEST(KvComboBox, ValueByKeyAndSetValue) {
  TKvComboBox combo;
  combo.addItems({QStringLiteral("1：成行"), QStringLiteral("2：指値")});
  combo.setCurrentIndex(1);
  // Under the default data type the key is read as a number: "2：指値" gives the integer 2.
  EXPECT_EQ(combo.Value(), QVariant(2));
  combo.SetValue(1);
  EXPECT_EQ(combo.currentIndex(), 0);
  combo.SetValue(9);
  // A key that no item has clears the selection, and Value is then an invalid QVariant.
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_FALSE(combo.Value().isValid());

  // A key that is no number reads -1.
  combo.addItem(QStringLiteral("X：その他"));
  combo.setCurrentIndex(2);
  // The -1 keeps an unreadable key apart from no selection, which gives an invalid value.
  EXPECT_EQ(combo.Value(), QVariant(-1));
}

TEST(KvComboBox, StringKeysBeforeColonOrPoint) {
  TKvComboBox combo;
  combo.SetDataType(dtString);
  // Switching to strings sets the key length to 0, so the key runs up to the separator and can
  // have any length.
  EXPECT_EQ(combo.KeyLen(), 0);
  combo.addItems({QStringLiteral("abc.def"), QStringLiteral("XY：名前")});
  combo.setCurrentIndex(0);
  EXPECT_EQ(combo.Value(), QVariant(QStringLiteral("abc")));
  combo.SetValue(QStringLiteral("XY"));
  EXPECT_EQ(combo.currentIndex(), 1);
  combo.SetDataType(dtDate);  // refused
  EXPECT_EQ(combo.DataType(), dtString);
  combo.SetDataType(dtInteger);
  // Going back to integers brings back the one-character key.
  EXPECT_EQ(combo.KeyLen(), 1);
}

TEST(KvComboBox, TypingAKeySelectsItAndMovesOn) {
  KeyedForm f;
  int selects = 0;
  f.combo->OnSelect = [&](QObject*) { ++selects; };
  Focus(f.combo);
  Key(f.combo, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
  // Lets waiting events run before the focus is checked.
  Pump();
  EXPECT_EQ(f.combo->currentIndex(), 1);
  EXPECT_EQ(selects, 1);
  EXPECT_TRUE(f.next->hasFocus());

  // In the open list too.
  Focus(f.combo);
  f.combo->showPopup();
  // With the list open the key goes to its view; it must still choose the item, close the list and
  // move on.
  Key(f.combo->view(), Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
  Pump();
  EXPECT_FALSE(f.combo->DroppedDown());
  EXPECT_EQ(f.combo->currentIndex(), 2);
  // The focus went on within the window (offscreen, closing a popup leaves no
  // window active).
  EXPECT_EQ(f.window.focusWidget(), f.next);
}

TEST(KvComboBox, EnterAndArrowsWalkTheFocus) {
  KeyedForm f;
  f.combo->setCurrentIndex(0);
  struct Row {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    QWidget* focused;
  };
  const Row rows[] = {
      {"Enter goes to FocusNext", Qt::Key_Return, Qt::NoModifier, f.next},
      {"Shift+Enter without FocusPrior goes to the previous control", Qt::Key_Return, Qt::ShiftModifier, f.before},
      {"Down goes to FocusNext", Qt::Key_Down, Qt::NoModifier, f.next},
      {"Up goes to the previous control", Qt::Key_Up, Qt::NoModifier, f.before},
  };
  for (const Row& r : rows) {
    // Each case starts from the combo again, since the one before moved the focus away.
    Focus(f.combo);
    Key(f.combo, r.key, r.mods);
    Pump();
    EXPECT_TRUE(r.focused->hasFocus()) << r.name;
    // The arrows walk the focus here, so they must not change the chosen item.
    EXPECT_EQ(f.combo->currentIndex(), 0) << r.name;
  }

  Focus(f.combo);
  f.combo->SetDropDownWidth(240);
  Key(f.combo, Qt::Key_Down, Qt::ControlModifier);
  Pump();
  EXPECT_TRUE(f.combo->DroppedDown());
  // The width applies to the popup window, not to the combo, which keeps its own.
  EXPECT_EQ(f.combo->view()->window()->width(), 240);
  f.combo->hidePopup();
  Pump();
  EXPECT_FALSE(f.combo->DroppedDown());

  // Without FocusCtl the arrows stay with the list.
  f.combo->FocusCtl = false;
  Focus(f.combo);
  Key(f.combo, Qt::Key_Down);
  EXPECT_TRUE(f.combo->hasFocus());
  // Down now steps the item from 0 to 1 and the focus stays.
  EXPECT_EQ(f.combo->currentIndex(), 1);
}

TEST(KvComboBox, IdleFaceIsFlatInFixedColor) {
  TKvComboBox combo;
  combo.resize(120, 22);
  combo.addItem(QStringLiteral("1：成行"));
  combo.SetFixedColor(QColor(0x12, 0x80, 0x34));
  QImage img(combo.size(), QImage::Format_RGB32);
  // White underneath makes a spot that the combo failed to paint differ from the fixed colour.
  img.fill(Qt::white);
  combo.render(&img);
  // Inside the face, right of the text and left of the arrow button.
  EXPECT_EQ(img.pixelColor(60, 18), QColor(0x12, 0x80, 0x34));
  // A raised or sunken frame would show in this corner.
  EXPECT_EQ(img.pixelColor(1, 1), QColor(0x12, 0x80, 0x34));
}

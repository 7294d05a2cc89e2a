/*
 * Checks when a combo box treats a change as final. Moving through the items or opening the list
 * is browsing, which leaving undoes, whereas Enter or picking from the list commits and fires
 * OnSelect_. Typed text that matches no item is committed through OnChange_ instead. Each test
 * begins with a focused combo on item 0 and counts both events.
 */
#include "controls/combos/ComboBoxA.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QVBoxLayout>

#include "InputKit.h"

using namespace inputkit;

namespace {
struct Form {
  QWidget window;
  TComboBoxA* combo = new TComboBoxA(&window);
  QLineEdit* other = new QLineEdit(&window);
  int selects = 0;
  int changes = 0;

  explicit Form(TComboBoxStyle style) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(combo);
    layout->addWidget(other);
    combo->SetStyle(style);
    combo->addItems({"Apple", "Apricot", "Banana"});
    combo->setCurrentIndex(0);
    // The handlers are attached after the first index is set, so filling the combo is not counted.
    combo->OnSelect_ = [this](QObject*) { ++selects; };
    combo->OnChange_ = [this](QObject*) { ++changes; };
    ShowActive(&window);
    Focus(combo);
  }
};
}  // namespace

TEST(ComboBoxA, BrowsingIsUndoneOnLeavingAndEnterCommits) {
  for (const TComboBoxStyle style : {csDropDownList, csDropDown}) {
    // A new form for each style gives fresh counters and a committed index of 0.
    Form f(style);
    Key(f.combo, Qt::Key_Down);
    EXPECT_EQ(f.combo->currentIndex(), 1);
    Focus(f.other);
    EXPECT_EQ(f.combo->currentIndex(), 0) << "style " << style;
    EXPECT_EQ(f.selects, 0);

    Focus(f.combo);
    Key(f.combo, Qt::Key_Down);
    Key(f.combo, Qt::Key_Return);
    EXPECT_EQ(f.selects, 1);
    EXPECT_FALSE(f.combo->Browsing());
    Focus(f.other);
    EXPECT_EQ(f.combo->currentIndex(), 1) << "style " << style;
  }
}

TEST(ComboBoxA, ClosingTheListOnAnItemCommitsIt) {
  Form f(csDropDownList);
  f.combo->showPopup();
  // Opening the list already counts as browsing, before any key is pressed.
  EXPECT_TRUE(f.combo->Browsing());
  Key(f.combo->view(), Qt::Key_Down);
  Key(f.combo->view(), Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return !f.combo->DroppedDown(); }));
  EXPECT_EQ(f.combo->currentIndex(), 1);
  EXPECT_EQ(f.selects, 1);
  EXPECT_FALSE(f.combo->Browsing());
}

TEST(ComboBoxA, EnterCommitsOnlyTheTypedPrefix) {
  Form f(csDropDown);
  // The completer is used on the next line, so a null one must end the test here.
  ASSERT_TRUE(f.combo->completer());
  f.combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
  f.combo->lineEdit()->clear();
  Type(f.combo, QStringLiteral("Apr"));
  // The completion shows the rest of "Apricot" selected behind the caret.
  EXPECT_EQ(f.combo->lineEdit()->text(), QStringLiteral("Apricot"));
  Key(f.combo, Qt::Key_Return);
  EXPECT_EQ(f.combo->currentText(), QStringLiteral("Apr"));
  EXPECT_EQ(f.combo->currentIndex(), -1);
  // Clearing, typing three letters and pressing Enter give one change in all, not one per edit.
  EXPECT_EQ(f.changes, 1);
  EXPECT_EQ(f.selects, 0);
  Focus(f.other);
  EXPECT_EQ(f.combo->currentText(), QStringLiteral("Apr"));

  // A typed text equal to an item (ignoring case) commits the item.
  Focus(f.combo);
  f.combo->lineEdit()->clear();
  Type(f.combo, QStringLiteral("banana"));
  Key(f.combo, Qt::Key_Return);
  EXPECT_EQ(f.combo->currentIndex(), 2);
  EXPECT_EQ(f.selects, 1);
}

/*
 * Types codes and names into a code combo and checks the text that stays, what OnFind announces
 * and what the recent list holds. The combo reaches its surroundings through CodeForm's handlers,
 * which look up a name, read and write the recent list and collect matches for a search. A test
 * can change `stored` directly, and the combo picks it up at its next read. TypeAndEnter is the
 * usual way in; other tests set the code or send single keys.
 */
#include "controls/combos/KvComboBoxCd.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMap>
#include <QVBoxLayout>

#include "InputKit.h"
#include "components/text/CdNamText.h"
#include "components/text/CommaText.h"
#include "controls/ControlEnvironment.h"

using namespace inputkit;

namespace {
// A window with a code combo wired to a small stock master and a stored
// recent list, recording what the combo announces.
struct CodeForm {
  QWidget window;
  TKvComboBoxCd* combo = new TKvComboBoxCd(&window);
  QLineEdit* other = new QLineEdit(&window);
  QMap<QString, QString> master{{"7203", QStringLiteral("トヨタ自動車")},
                                {"6758", QStringLiteral("ソニーグループ")},
                                {"7201", QStringLiteral("日産自動車")},
                                {"9984", QStringLiteral("ソフトバンクグループ")},
                                {"1301", QString()}};
  QString stored;     // the window's recent list
  QStringList found;  // "code|name" of every OnFind
  int searches = 0;

  CodeForm() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(combo);
    layout->addWidget(other);
    combo->DropSaveCount = 30;
    // value() gives an empty text for a code that is missing, so "0000" and the nameless "1301"
    // look alike to the combo.
    combo->OnGetCdNam = [this](QObject*, const QString& cd, QString& nam) { nam = master.value(cd); };
    combo->OnReadLists = [this](QObject*, QString& list) { list = stored; };
    combo->OnWriteLists = [this](QObject*, const QString& list) { stored = list; };
    combo->OnFind = [this](QObject*, const QString& cd, const QString& nam) { found << cd + "|" + nam; };
    combo->OnAddDropList = [this](QObject*, const QString& search, QStringList& items) {
      ++searches;
      const QString part = QString(search).remove(QLatin1Char('?'));
      // QMap walks its keys in ascending order, so "自動車" yields 7201 and then 7203. The test that
      // picks row 1 relies on this.
      for (auto it = master.cbegin(); it != master.cend(); ++it)
        if (!it.value().isEmpty() &&
            (it.value().contains(search) || (search.contains('?') && it.key().startsWith(part))))
          items << MakeCdNam(it.key(), it.value());
    };
    ShowActive(&window);
    Focus(combo);
  }

  void TypeAndEnter(const QString& text) {
    // With the old text selected, the typed text replaces it instead of joining it.
    combo->lineEdit()->selectAll();
    Type(combo, text);
    Key(combo, Qt::Key_Return);
  }
};
}  // namespace

TEST(KvComboBoxCd, TypedCodeIsAnnouncedAndHeadsTheRecentList) {
  CodeForm f;
  f.TypeAndEnter("7203");
  EXPECT_EQ(f.found, QStringList{QStringLiteral("7203|トヨタ自動車")});
  EXPECT_EQ(f.stored, QStringLiteral("7203：トヨタ自動車"));
  EXPECT_EQ(f.combo->GetLists(), f.stored);
  EXPECT_EQ(f.combo->count(), 0) << "no items while the list is closed";

  // A code used before moves to the top with its name refreshed.
  f.stored = JoinCommaText({QStringLiteral("6758：ソニー"), QStringLiteral("9984：SBG"), QStringLiteral("7201：旧名")});
  f.TypeAndEnter("7201");
  // The old entry is found by its code, so "7201：旧名" does not stay as a second entry. The others
  // keep their order and their stored names.
  EXPECT_EQ(SplitCommaText(f.stored), QStringList({QStringLiteral("7201：日産自動車"), QStringLiteral("6758：ソニー"),
                                                   QStringLiteral("9984：SBG")}));

  // Never more than DropSaveCount entries.
  f.combo->DropSaveCount = 3;
  f.TypeAndEnter("7203");
  // The list already held three entries and 7203 was not among them, so one had to go to make
  // room.
  EXPECT_EQ(SplitCommaText(f.stored).size(), 3);
  EXPECT_EQ(SplitCommaText(f.stored).first(), QStringLiteral("7203：トヨタ自動車"));
}

TEST(KvComboBoxCd, CodesWithoutNameAndTheControlRowAreNotRemembered) {
  CodeForm f;
  f.TypeAndEnter("1301");
  f.TypeAndEnter("0000");
  EXPECT_EQ(f.stored, QString());
  // Both codes are still announced through OnFind, although neither is stored.
  EXPECT_EQ(f.found.size(), 2);

  // Leaving the field also remembers the code.
  f.combo->SetCd("9984");
  EXPECT_EQ(f.stored, QStringLiteral("9984：ソフトバンクグループ"));
}

TEST(KvComboBoxCd, NameSearchByMatchCount) {
  struct Row {
    const char* name;
    QString typed;
    int beeps;
    bool dropped;
    QString text;
  };
  const Row rows[] = {
      {"no match beeps", QStringLiteral("任天堂"), 1, false, QStringLiteral("任天堂")},
      {"one match takes its code", QStringLiteral("トヨタ"), 0, false, QStringLiteral("7203")},
      {"several matches open the list", QStringLiteral("自動車"), 0, true, QStringLiteral("自動車")},
      {"a single-byte mask searches too", QStringLiteral("99??"), 0, false, QStringLiteral("9984")},
  };
  for (const Row& r : rows) {
    // A new form for each row starts the search count at 0 and leaves no list open. The beep count
    // lives outside the form and has to be reset by hand.
    CodeForm f;
    ResetControlBeepCount();
    f.TypeAndEnter(r.typed);
    // The handler runs once per Enter, even when it finds nothing.
    EXPECT_EQ(f.searches, 1) << r.name;
    EXPECT_EQ(ControlBeepCount(), r.beeps) << r.name;
    EXPECT_EQ(f.combo->DroppedDown(), r.dropped) << r.name;
    EXPECT_EQ(f.combo->currentText(), r.text) << r.name;
  }
}

TEST(KvComboBoxCd, ChoosingAMatchLeavesItsCode) {
  CodeForm f;
  f.TypeAndEnter(QStringLiteral("自動車"));
  ASSERT_TRUE(f.combo->DroppedDown());
  EXPECT_TRUE(f.combo->SearchShown());
  EXPECT_EQ(f.combo->count(), 2);

  // Typing is blocked while the list is open; moving in it is not.
  ResetControlBeepCount();
  Key(f.combo->view(), Qt::Key_A, Qt::NoModifier, "a");
  // The refused key gives one beep, and the text in the field stays as it was.
  EXPECT_EQ(ControlBeepCount(), 1);
  EXPECT_EQ(f.combo->currentText(), QStringLiteral("自動車"));

  f.combo->view()->setCurrentIndex(f.combo->model()->index(1, 0));
  Key(f.combo->view(), Qt::Key_Return);
  EXPECT_FALSE(f.combo->DroppedDown());
  EXPECT_EQ(f.combo->currentText(), QStringLiteral("7203"));
  EXPECT_EQ(f.found.last(), QStringLiteral("7203|トヨタ自動車"));
  // The items are dropped again when the list closes.
  EXPECT_EQ(f.combo->count(), 0);
}

TEST(KvComboBoxCd, EscapeRestoresTheLastCodeAndClearingAnnouncesNone) {
  CodeForm f;
  f.combo->SetCd("6758");
  // SetCd has already announced the code, so the list is emptied to see what Esc adds.
  f.found.clear();
  f.combo->lineEdit()->selectAll();
  Type(f.combo, "12");
  Key(f.combo, Qt::Key_Escape);
  EXPECT_EQ(f.combo->currentText(), QStringLiteral("6758"));
  // Esc announces the restored code again; the half-typed "12" is not announced.
  EXPECT_EQ(f.found, QStringList{QStringLiteral("6758|ソニーグループ")});

  // The recent list opens, Esc closes it without choosing.
  f.stored = QStringLiteral("7203：トヨタ自動車");
  f.combo->showPopup();
  EXPECT_EQ(f.combo->count(), 1);
  // Highlights an entry, so Esc has something it could wrongly take.
  f.combo->view()->setCurrentIndex(f.combo->model()->index(0, 0));
  Key(f.combo->view(), Qt::Key_Escape);
  EXPECT_FALSE(f.combo->DroppedDown());
  EXPECT_EQ(f.combo->currentText(), QStringLiteral("6758"));

  f.found.clear();
  // Closing a popup can leave no window active, so the form is activated again before keys are
  // sent.
  ShowActive(&f.window);
  f.combo->lineEdit()->selectAll();
  Key(f.combo, Qt::Key_Backspace);
  // An empty field is announced at once, without Enter, as an empty code with an empty name.
  EXPECT_EQ(f.found, QStringList{QStringLiteral("|")});
}

TEST(KvComboBoxCd, BackspaceRemovesAWholeJapaneseCharacter) {
  CodeForm f;
  // The middle character takes two UTF-16 units, so the text is four units long and position 3
  // lies just before the last character. Backspace has to remove units 1 and 2 together and leave
  // the cursor at 1; removing one would leave half a character.
  f.combo->setEditText(QStringLiteral("ト𠮷ヨ"));
  f.combo->lineEdit()->setCursorPosition(3);  // after the surrogate pair
  Key(f.combo, Qt::Key_Backspace);
  EXPECT_EQ(f.combo->currentText(), QStringLiteral("トヨ"));
  EXPECT_EQ(f.combo->lineEdit()->cursorPosition(), 1);
  // With nothing before the cursor, Backspace leaves the text alone.
  f.combo->lineEdit()->setCursorPosition(0);
  Key(f.combo, Qt::Key_Backspace);
  EXPECT_EQ(f.combo->currentText(), QStringLiteral("トヨ"));
}

TEST(KvComboBoxCd, EmptyRecentListThenAFilledOne) {
  CodeForm f;
  // Opens and closes the list while nothing is stored; this must not keep a later, filled list
  // from opening.
  f.combo->showPopup();
  f.combo->hidePopup();
  WaitFor([&] { return !f.combo->DroppedDown(); });
  EXPECT_FALSE(f.combo->DroppedDown());
  f.stored = QStringLiteral("7203：トヨタ自動車");
  ShowActive(&f.window);
  f.combo->showPopup();
  EXPECT_TRUE(f.combo->DroppedDown());
  EXPECT_EQ(f.combo->count(), 1);
  f.combo->hidePopup();
}

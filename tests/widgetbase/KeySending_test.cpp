/*
 * Checks how virtual key codes and key names become Qt key strokes, and how sent keys, key state,
 * focus and foreground calls act on a real window. The mapping test needs no window. The others
 * build a form with three edits and skip their window checks where the platform does not make it
 * active. After sending keys they let the event loop run before looking at the result.
 */
#include "widgetbase/KeySending.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "components/Windows.h"

namespace {
// A window with three edits, shown and active.
struct TForm {
  QWidget Window;
  QLineEdit* A = new QLineEdit(&Window);
  QLineEdit* B = new QLineEdit(&Window);
  QLineEdit* C = new QLineEdit(&Window);
  TForm() {
    auto* layout = new QVBoxLayout(&Window);
    layout->addWidget(A);
    layout->addWidget(B);
    layout->addWidget(C);
    Window.show();
    Window.activateWindow();
    // The window system may activate the window later, so this waits a limited number of turns. If
    // it stays inactive, the loop still ends and the tests skip through Active().
    for (int i = 0; i < 50 && !Window.isActiveWindow(); ++i) WaitProcessing(1);
  }
  bool Active() const { return Window.isActiveWindow(); }
};

void Deliver() { QCoreApplication::processEvents(); }
}  // namespace

TEST(KeySending, VirtualKeyCodes) {
  // Vk holds key codes, not characters: 'q' is 0x71, the code of F2, and '&' is 0x26, the up
  // arrow. The unmapped code 0x07 gives key 0 and no text.
  struct {
    int Vk;
    int Key;
    QString Text;
  } cases[] = {
      {'1', Qt::Key_1, "1"},
      {'A', Qt::Key_A, "a"},
      {'q', Qt::Key_F2, ""},
      {'{', Qt::Key_F12, ""},
      {'p', Qt::Key_F1, ""},
      {'`', Qt::Key_0, "0"},
      {VK_RETURN, Qt::Key_Return, "\r"},
      {'&', Qt::Key_Up, ""},
      {'!', Qt::Key_PageUp, ""},
      {0x07, 0, ""},
  };
  for (const auto& c : cases) {
    const TKeyStroke k = VirtualKeyStroke(c.Vk);
    EXPECT_EQ(k.Key, c.Key) << c.Vk;
    EXPECT_EQ(k.Text, c.Text) << c.Vk;
  }
  // Qt has a key of its own for Shift with Tab, so Backtab is expected instead of Tab.
  EXPECT_EQ(KeybdStroke("VK_SHIFT*VK_TAB").Key, Qt::Key_Backtab);
  EXPECT_EQ(KeybdStroke("CTRL-C").Modifiers, Qt::ControlModifier);
  EXPECT_EQ(KeybdStroke("CTRL-TAB").Key, Qt::Key_Tab);
  EXPECT_EQ(KeybdStroke("PgDn").Key, Qt::Key_PageDown);
  EXPECT_EQ(KeybdStroke("vk_tab").Key, 0);  // names are exact
  EXPECT_EQ(KeybdStroke("VK_F5").Key, 0);
}

TEST(KeySending, KeysGoToTheFocusedWidget) {
  TForm f;
  if (!f.Active()) GTEST_SKIP() << "no active window on this platform";
  f.A->setFocus();
  int entered = 0;
  QObject::connect(f.A, &QLineEdit::returnPressed, [&entered] { ++entered; });
  // The true adds a Return after the text, which is why returnPressed is counted once.
  KeybdStr("123", true);
  Deliver();
  EXPECT_EQ(f.A->text(), "123");
  EXPECT_EQ(entered, 1);

  Keybd("CTRL-A");
  Deliver();
  EXPECT_EQ(f.A->selectedText(), "123");

  Keybd("VK_TAB");
  Deliver();
  EXPECT_TRUE(f.B->hasFocus());
  Keybd("VK_SHIFT*VK_TAB");
  Deliver();
  EXPECT_TRUE(f.A->hasFocus());

  // An unknown name must not type its own letters.
  Keybd("no such key");
  Deliver();
  EXPECT_EQ(f.A->text(), "123");
}

TEST(KeySending, KeyStateFollowsThisApplicationsKeys) {
  TForm f;
  if (!f.Active()) GTEST_SKIP() << "no active window on this platform";
  f.A->setFocus();
  EXPECT_FALSE(IsKeyDown(VK_ESCAPE));
  // The event goes straight to the edit without a real key press, so IsKeyDown has to follow what
  // the application delivers.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(f.A, &press);
  EXPECT_TRUE(IsKeyDown(VK_ESCAPE));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(f.A, &release);
  EXPECT_FALSE(IsKeyDown(VK_ESCAPE));
}

TEST(KeySending, SetFocusSelectsAsTheEditExpects) {
  TForm f;
  if (!f.Active()) GTEST_SKIP() << "no active window on this platform";
  f.A->setInputMask("0000/00/00");
  // The mask supplies the slashes, so the edit shows 2024/01/05.
  f.A->setText("20240105");
  SetFocus_(f.A, true);
  EXPECT_TRUE(f.A->hasFocus());
  EXPECT_EQ(f.A->selectedText(), "2");  // a masked date edit: the first character

  f.B->setText("abc");
  SetFocus_(f.B, true);
  EXPECT_EQ(f.B->selectedText(), "abc");
  // Focus goes to A first, so that B is entered anew. With false nothing is selected and the
  // cursor goes to the start, although setText had left it at the end.
  SetFocus_(f.A, false);
  SetFocus_(f.B, false);
  EXPECT_EQ(f.B->selectedText(), "");
  EXPECT_EQ(f.B->cursorPosition(), 0);

  // This property on the edit wins over the true passed below.
  f.C->setProperty("AutoSelect", false);
  f.C->setText("xyz");
  SetFocus_(f.C, true);
  EXPECT_EQ(f.C->selectedText(), "");

  // A disabled control and a null one are left alone.
  f.B->setEnabled(false);
  SetFocus_(f.B, true);
  EXPECT_TRUE(f.C->hasFocus());
  SetFocus_(nullptr, true);

  // A hidden control is shown first.
  f.B->setEnabled(true);
  f.B->hide();
  SetFocus_(f.B, false);
  EXPECT_TRUE(f.B->isVisible());
  EXPECT_TRUE(f.B->hasFocus());
}

TEST(KeySending, ForegroundOnlyForOwnWindows) {
  // Needs no window, so it comes before the skip.
  EXPECT_FALSE(ForceForeground(nullptr));
  TForm f;
  if (!f.Active()) GTEST_SKIP() << "no active window on this platform";
  // B is a child control, not a window, and is accepted all the same.
  EXPECT_TRUE(ForceForeground(f.B));
}

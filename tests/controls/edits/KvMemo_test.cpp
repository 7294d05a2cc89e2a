/*
 * Drives a TKvMemo placed between two line edits with simulated input and checks where focus, text
 * and selection end up. Leaving the memo forward shows as focus on the edit after it, leaving
 * backward as focus on the one before. Length limits and selection offsets are given to the memo
 * in bytes, whereas QTextCursor positions count UTF-16 units, so the Japanese samples make the two
 * differ.
 */
#include "controls/edits/KvMemo.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>

#include "InputKit.h"
#include "controls/ControlEnvironment.h"

using namespace inputkit;

namespace {
// The window must stay the first member: the initializers below pass it as parent, and it deletes
// the three edits with itself.
struct MemoForm {
  QWidget window;
  QLineEdit* before = new QLineEdit(&window);
  TKvMemo* memo = new TKvMemo(&window);
  QLineEdit* after = new QLineEdit(&window);

  MemoForm() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(memo);
    layout->addWidget(after);
    ShowActive(&window);
    Focus(memo);
  }

  void Enter(Qt::KeyboardModifiers mods = Qt::NoModifier) { Key(memo, Qt::Key_Return, mods); }
  // Asks the window for its own focus child, so the answer does not depend on which window the
  // application has active.
  QWidget* Focused() const { return window.focusWidget(); }
};
}  // namespace

TEST(KvMemo, EnterMovesOnInsteadOfAddingLines) {
  {
    MemoForm f;
    f.Enter();
    EXPECT_EQ(f.Focused(), f.after) << "an empty memo counts as all selected";
  }
  {
    MemoForm f;
    // The Enters after "a" and "b" open lines two and three; the Enter after "c" would need a
    // fourth and moves on instead.
    f.memo->MaxLines = 3;
    for (const char* line : {"a", "b"}) {
      Type(f.memo, line);
      f.Enter();
    }
    Type(f.memo, "c");
    f.Enter();
    EXPECT_EQ(f.Focused(), f.after) << "no fourth line";
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("a\nb\nc"));
  }
  {
    MemoForm f;
    Type(f.memo, "abc");
    f.Enter();
    EXPECT_EQ(f.Focused(), f.memo);
    f.Enter();
    EXPECT_EQ(f.Focused(), f.after) << "the second Enter leaves";
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("abc"));
  }
  {
    MemoForm f;
    f.memo->WantReturns = false;
    Type(f.memo, "abc");
    f.Enter(Qt::ShiftModifier);
    EXPECT_EQ(f.Focused(), f.before);
  }
}

TEST(KvMemo, ArrowsLeaveAtTheEdges) {
  MemoForm f;
  f.memo->setPlainText(QStringLiteral("one\ntwo\n"));
  QTextCursor c = f.memo->textCursor();
  // Position 5 lies inside "two", so one Down still has the empty third line to go to.
  c.setPosition(5);
  f.memo->setTextCursor(c);
  Key(f.memo, Qt::Key_Down);
  EXPECT_EQ(f.Focused(), f.memo);
  Key(f.memo, Qt::Key_Down);
  EXPECT_EQ(f.Focused(), f.after) << "Down from the empty line after the last";
  Focus(f.memo);
  f.memo->moveCursor(QTextCursor::Start);
  Key(f.memo, Qt::Key_Up);
  EXPECT_EQ(f.Focused(), f.before);
}

TEST(KvMemo, MaxLengthKeepsWholeCharacters) {
  MemoForm f;
  // Nine letters plus a double-byte character make 11 bytes, so that character is dropped whole.
  // Below, 4 + 2 + 4 already fills the ten.
  f.memo->SetMaxLength(10);
  f.memo->setPlainText(QStringLiteral("abcdefghi漢字"));
  EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("abcdefghi"));
  f.memo->setPlainText(QStringLiteral("abcd\nefgh漢"));
  EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("abcd\nefgh")) << "a line break counts two bytes";
}

TEST(KvMemo, SelectionCountsBytes) {
  TKvMemo memo;
  memo.setPlainText(QStringLiteral("株価abc日経"));
  // Four bytes cover the two characters of 株価; the five selected next are abc (3) and 日 (2).
  memo.SetSelStart(4);
  EXPECT_EQ(memo.textCursor().position(), 2);
  EXPECT_EQ(memo.SelStart(), 4);
  memo.SetSelLength(5);
  EXPECT_EQ(memo.textCursor().selectedText(), QStringLiteral("abc日"));
  EXPECT_EQ(memo.SelLength(), 5);

  EXPECT_TRUE(memo.SearchNext(QStringLiteral("日経")));
  EXPECT_EQ(memo.SelStart(), 7);
  EXPECT_EQ(memo.SelLength(), 4);
  EXPECT_TRUE(memo.SearchNext(QStringLiteral("株価")));
  EXPECT_EQ(memo.SelStart(), 0) << "wrapped to the start";
  EXPECT_FALSE(memo.SearchPrior(QStringLiteral("日経")));
  EXPECT_EQ(memo.textCursor().position(), memo.toPlainText().size());
  EXPECT_FALSE(memo.textCursor().hasSelection());
}

TEST(KvMemo, RefusedTextStaysYellowAndFocused) {
  MemoForm f;
  const QColor normal = f.memo->Color();
  int checks = 0;
  f.memo->OnValidate = [&](QObject*, bool& canNext, QString& errMsg) {
    ++checks;
    canNext = false;
    errMsg = QStringLiteral("入力が異常です");
  };
  ResetControlBeepCount();
  Type(f.memo, "bad");
  Focus(f.after);
  // Focus may come back only once events run, so the test polls for it.
  WaitFor([&] { return f.Focused() == f.memo; });
  EXPECT_EQ(f.Focused(), f.memo);
  EXPECT_EQ(f.memo->Color(), QColor(0xFF, 0xFF, 0x00));
  EXPECT_EQ(ControlBeepCount(), 1);
  EXPECT_EQ(checks, 1);

  // Moving on with Enter: refused once, the second Enter passes.
  f.memo->moveCursor(QTextCursor::End);
  // Changed text is checked again, which raises the count to two. Selecting everything first makes
  // Enter try to leave rather than break the line.
  Type(f.memo, "2");
  f.memo->selectAll();
  f.Enter();
  EXPECT_EQ(f.Focused(), f.memo);
  EXPECT_EQ(checks, 2);
  f.memo->selectAll();
  f.Enter();
  EXPECT_EQ(f.Focused(), f.after);
  EXPECT_EQ(f.memo->Color(), normal);
  EXPECT_EQ(f.memo->Value(), QStringLiteral("bad2"));
}

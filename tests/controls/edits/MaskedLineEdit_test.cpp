/*
 * Runs typing, deleting and pasting against TMaskedLineEdit and compares text, caret, beeps and
 * the modified flag. A table covers the editing rules, each row on a new edit, and a second test
 * covers how blanks read back and what remains when the mask is removed.
 */
#include "controls/edits/MaskedLineEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <functional>

#include "KvInputHelpers.h"
#include "controls/ControlEnvironment.h"

using namespace kvtest;

namespace {

struct TTypingCase {
  const char* Name;
  QString Mask;
  QString Start;  // text before, fitted into the mask
  int Caret;
  std::function<void(TMaskedLineEdit&)> Act;
  QString Text;  // the edit text afterwards
  int CaretAfter;
  int Beeps;
};

TEST(MaskedLineEdit, TypingFollowsTheMask) {
  const QString date = "####/##/##;1; ";
  // Caret positions count the literals. In the first row 2024 fills 0 to 3, the slash at 4 is
  // skipped, 05 fills 5 and 6, and the caret passes the slash at 7 to rest on 8. Backspace from 5
  // passes the slash at 4 and blanks position 3.
  const TTypingCase cases[] = {
      {"digits skip the literals", date, "", 0, [](TMaskedLineEdit& e) { Type(&e, "202405"); }, "2024/05/  ", 8, 0},
      {"typing overwrites", date, "2024/05/01", 5, [](TMaskedLineEdit& e) { Type(&e, "1"); }, "2024/15/01", 6, 0},
      {"a refused character beeps", date, "2024/05/01", 0, [](TMaskedLineEdit& e) { Type(&e, "x"); }, "2024/05/01", 0,
       1},
      {"backspace blanks and skips the literal", date, "2024/05/01", 5,
       [](TMaskedLineEdit& e) { Key(&e, Qt::Key_Backspace); }, "202 /05/01", 3, 0},
      {"delete blanks in place", date, "2024/05/01", 4, [](TMaskedLineEdit& e) { Key(&e, Qt::Key_Delete); },
       "2024/ 5/01", 4, 0},
      {"a selection is blanked before typing", date, "2024/05/01", 0,
       [](TMaskedLineEdit& e) {
         e.selectAll();
         Type(&e, "1");
       },
       "1   /  /  ", 1, 0},
      {"paste is typed into the mask", date, "", 0,
       [](TMaskedLineEdit& e) {
         QApplication::clipboard()->setText("2023/12/24");
         Key(&e, Qt::Key_V, Qt::ControlModifier);
       },
       "2023/12/24", 10, 0},
      {"a typed separator after the skipped one is taken", date, "", 0, [](TMaskedLineEdit& e) { Type(&e, "2024/5"); },
       "2024/5 /  ", 6, 0},
      {"underscore blanks by default", "####/##", "", 0, [](TMaskedLineEdit& e) { Type(&e, "20"); }, "20__/__", 2, 0},
  };
  for (const TTypingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMaskedLineEdit e;
    e.SetEditMask(c.Mask);
    e.SetMaskedText(c.Start);
    e.setCursorPosition(c.Caret);
    // Reset after the setup, so only beeps from the action count.
    ResetControlBeepCount();
    c.Act(e);
    EXPECT_EQ(e.text(), c.Text);
    EXPECT_EQ(e.cursorPosition(), c.CaretAfter);
    EXPECT_EQ(ControlBeepCount(), c.Beeps);
    // The baseline is the start text fitted into the mask, so a refused key must leave the edit
    // unmodified.
    EXPECT_EQ(e.isModified(), c.Text != e.Mask().FormatText(c.Start));
  }
}

TEST(MaskedLineEdit, ValueTextReadsBlanksAsSpaces) {
  TMaskedLineEdit e;
  e.SetEditMask("####/##");
  e.SetMaskedText("2024/5");
  // The unfilled last place shows as an underscore but reads back as a space, and that space stays
  // in the text once the mask is gone.
  EXPECT_EQ(e.text(), "2024/5_");
  EXPECT_EQ(e.MaskedText(), "2024/5 ");
  // Without a mask the edit is a plain line edit.
  e.SetEditMask(QString());
  EXPECT_EQ(e.text(), "2024/5 ");
  Type(&e, "x");
  EXPECT_EQ(e.text(), "2024/5 x");
}

}  // namespace

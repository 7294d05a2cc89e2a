/*
 * Drives CheckDateInput through real QLineEdit widgets and compares the flag, message, text,
 * selection, background colour and modified mark it leaves behind. A refused date stays as typed,
 * with the faulty field selected and coloured. An accepted date may be rewritten with space-padded
 * month and day. Data types other than dtDate must pass without touching the widget.
 */
#include "widgetbase/LineEditDateInput.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

struct TCase {
  const char* Text;
  bool Ok;
  const char* Msg;
  int SelStart, SelLen;  // -1: no selection made
  const char* After;     // the text afterwards
};

TEST(CheckDateInput, MessagesSelectionsAndNormalForm) {
  // Offsets follow the width of the year: a bad month starts at 5 after "2024/" but at 3 after
  // "24/". 1899/12/30 is a real calendar day, yet it is refused as a day error; the Dates tests
  // give it serial 0.
  const TCase cases[] = {
      {"2024/13/01", false, "「月」入力が異常です", 5, 2, "2024/13/01"},
      {"2024/00/10", false, "「月」入力が異常です", 5, 2, "2024/00/10"},
      {"2024/02/30", false, "「日」入力が異常です", 8, 2, "2024/02/30"},
      {"2023/02/29", false, "「日」入力が異常です", 8, 2, "2023/02/29"},
      {"2024/01/32", false, "「日」入力が異常です", 8, 2, "2024/01/32"},
      {"2024/01/  ", false, "「日」入力が異常です", 8, 2, "2024/01/  "},
      {"1899/12/30", false, "「日」入力が異常です", 8, 2, "1899/12/30"},
      {"    /01/05", false, "「年」入力が異常です", 0, 4, "    /01/05"},
      {"  /01/05", false, "「年」入力が異常です", 0, 2, "  /01/05"},
      {"24/13/05", false, "「月」入力が異常です", 3, 2, "24/13/05"},
      {"24/02/30", false, "「日」入力が異常です", 6, 2, "24/02/30"},
      {"    /  /  ", true, "", -1, 0, "    /  /  "},
      {"  /  /  ", true, "", -1, 0, "  /  /  "},
      {"24/01/05", true, "", -1, 0, "24/ 1/ 5"},
      {"2024/01/05", true, "", -1, 0, "2024/ 1/ 5"},
      {"2024/ 1/ 5", true, "", -1, 0, "2024/ 1/ 5"},
      {"1899/12/31", true, "", -1, 0, "1899/12/31"},
      {"00/02/29", true, "", -1, 0, "00/02/29"},  // year 0 reads as 2000, a leap year; not rewritten
  };
  for (const TCase& c : cases) {
    QLineEdit edit;
    edit.setText(QString::fromUtf8(c.Text));
    // QLineEdit::setText clears the modified mark, so it is set afterwards. Accepted rows that get
    // rewritten must still show it at the end.
    edit.setModified(true);
    TLineEditDateInput target(&edit);
    // The flag and the message start out wrong for the row, so a call that leaves either one unset
    // fails.
    bool ok = !c.Ok;
    QString msg = QStringLiteral("stale");
    CheckDateInput(target, ok, msg, dtDate, Qt::yellow);
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ok, c.Ok);
    EXPECT_EQ(msg, QString::fromUtf8(c.Msg));
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.After));
    EXPECT_TRUE(edit.isModified());
    if (c.SelStart >= 0) {
      EXPECT_EQ(edit.selectionStart(), c.SelStart);
      EXPECT_EQ(edit.selectedText().size(), c.SelLen);
      // QLineEdit leaves the cursor at the end of a selection made with a positive length, so this
      // requires one made backwards from the field's end.
      EXPECT_EQ(edit.cursorPosition(), c.SelStart);
      EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::yellow));
    } else {
      EXPECT_FALSE(edit.hasSelectedText());
      EXPECT_NE(edit.palette().color(QPalette::Base), QColor(Qt::yellow));
    }
  }
}

TEST(CheckDateInput, OtherTypesPassUntouched) {
  QLineEdit edit;
  // As a date this text fails on its month, so a pass for each type shows that the check was
  // skipped.
  edit.setText(QStringLiteral("2024/13/01"));
  edit.setModified(false);
  TLineEditDateInput target(&edit);
  for (TDatType t : {dtInteger, dtTime, dtDateTime, dtString}) {
    bool ok = false;
    QString msg = QStringLiteral("x");
    CheckDateInput(target, ok, msg, t, Qt::red);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(msg.isEmpty());
  }
  EXPECT_EQ(edit.text(), QStringLiteral("2024/13/01"));
  EXPECT_FALSE(edit.isModified());
}

TEST(CheckDateInput, RewriteKeepsUnmodifiedMark) {
  QLineEdit edit;
  edit.setText(QStringLiteral("24/01/05"));
  // Counterpart of the marked case above: a rewrite by the check must not look like an edit by the
  // user.
  edit.setModified(false);
  TLineEditDateInput target(&edit);
  bool ok = false;
  QString msg;
  CheckDateInput(target, ok, msg, dtDate, Qt::red);
  EXPECT_TRUE(ok);
  EXPECT_EQ(edit.text(), QStringLiteral("24/ 1/ 5"));
  EXPECT_FALSE(edit.isModified());
}

}  // namespace

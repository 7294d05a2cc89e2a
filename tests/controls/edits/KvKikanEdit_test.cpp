/*
 * Tests a period field made of a start and an end edit, each with its own up-down, together with
 * the rules it builds on. The rule tests need no window; the others place the control on a form
 * beside a plain line edit that can take the focus away. Typed text stays in the inner edits until
 * Enter, a keypad digit that fills the end field, or loss of focus by the whole control takes it
 * as the range. Taking the range puts start and end in order and reports through OnChange, which
 * the fixture counts.
 */
#include "controls/edits/KvKikanEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <memory>

#include "KvInputHelpers.h"
#include "components/numbers/Dates.h"
#include "controls/ControlEnvironment.h"
#include "controls/edits/KikanRules.h"
#include "controls/edits/MaskedLineEdit.h"
#include "controls/edits/UpDown.h"

using namespace kvtest;

namespace {

// What one style number must produce. Several styles share a layout, so the Style number cannot be
// worked out from the widths or the mask.
struct TLayoutCase {
  const char* Name;
  int Style;
  int EditWidth;
  QString Mask;
  int ControlWidth;
  QString Shown;  // how 1 May 2024 10:30 shows
};

TEST(KikanRules, StylesGiveWidthsMasksAndFormats) {
  const TLayoutCase cases[] = {
      {"date and time", 0, 96, "####/##/## ##:##", 260, "2024/05/01 10:30"},
      {"date and time (second style)", 1, 96, "####/##/## ##:##", 260, "2024/05/01 10:30"},
      {"date", 2, 62, "####/##/##", 192, "2024/05/01"},
      {"date (second style)", 3, 62, "####/##/##", 192, "2024/05/01"},
      {"year and month", 4, 46, "####/##", 160, "2024/05"},
  };
  // One moment serves all styles, which shows what each format drops: the date styles lose 10:30
  // and the month style loses the day as well.
  const TDateTime may1 = EncodeDateTime(2024, 5, 1, 10, 30, 0);
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto l = KikanLayoutOf(c.Style);
    // The optional is dereferenced right below, so an empty one has to end the test here.
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->EditWidth, c.EditWidth);
    EXPECT_EQ(l->Mask, c.Mask);
    EXPECT_EQ(l->ControlWidth, c.ControlWidth);
    EXPECT_EQ(FormatDateTime(l->Format, may1), c.Shown);
  }
  // Valid styles run from 0 to 4; the numbers on either side give an empty optional.
  EXPECT_FALSE(KikanLayoutOf(5).has_value());
  EXPECT_FALSE(KikanLayoutOf(-1).has_value());
}

TEST(KikanRules, BlanksAtDigitPositionsBecomeZeros) {
  // Each blank is filled where it stands and the digits are not shifted, so "5 " becomes "50" and
  // not "05". The result may therefore be no real date, and reading it is a separate step.
  EXPECT_EQ(ZeroFillBlanks("2024/5 /1 ", "####/##/##"), "2024/50/10");
  EXPECT_EQ(ZeroFillBlanks("2024/05/01 9 :  ", "####/##/## ##:##"), "2024/05/01 90:00");
  EXPECT_EQ(ZeroFillBlanks("2024/05", "####/##"), "2024/05");
}

TEST(KikanRules, FieldsReadByStyle) {
  TDateTime v = 0;
  // A text without a day reads as the first of its month.
  ASSERT_TRUE(ReadKikanDate("2024/05", 4, v));
  EXPECT_EQ(v, EncodeDate(2024, 5, 1));
  ASSERT_TRUE(ReadKikanDate("2024/05/20", 2, v));
  EXPECT_EQ(v, EncodeDate(2024, 5, 20));
  ASSERT_TRUE(ReadKikanDate("2024/05/20 09:15", 0, v));
  EXPECT_EQ(v, EncodeDateTime(2024, 5, 20, 9, 15, 0));
  EXPECT_FALSE(ReadKikanDate("2024/13/01", 2, v));
  // The text is a good date, so the refusal comes from the style number alone.
  EXPECT_FALSE(ReadKikanDate("2024/05/01", 7, v));
}

// The form owns the edit and the control as their Qt parent, so the raw pointers hold as long as
// Form does. Nothing is visible until Show(), which lets a test set dates first.
class KvKikanEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = std::make_unique<QWidget>();
    Form->resize(400, 100);
    Other = new QLineEdit(Form.get());
    Other->setGeometry(10, 50, 80, 20);
    Kikan = new TKvKikanEdit(Form.get());
    Kikan->move(10, 10);
    Kikan->OnChange = [this](TKvKikanEdit&) { ++Changes; };
    // The beep count is kept outside the fixture, so it would otherwise carry over from an earlier
    // test.
    ResetControlBeepCount();
  }
  void Show() { ShowActive(Form.get()); }
  TMaskedLineEdit* Start() const { return Kikan->StartEdit(); }
  TMaskedLineEdit* End() const { return Kikan->EndEdit(); }
  QWidget* Focused() const { return QApplication::focusWidget(); }
  // Types a whole field from its start.
  void TypeInto(TMaskedLineEdit* edit, const QString& digits) {
    // The focus comes first, so that whatever entering the field does to caret or selection cannot
    // move the typing away from position 0.
    edit->setFocus(Qt::TabFocusReason);
    edit->setCursorPosition(0);
    Type(edit, digits);
  }

  std::unique_ptr<QWidget> Form;
  QLineEdit* Other = nullptr;
  TKvKikanEdit* Kikan = nullptr;
  int Changes = 0;
};

TEST_F(KvKikanEditTest, StyleLaysOutFieldsAndUpDowns) {
  Show();
  EXPECT_EQ(Kikan->Style(), 2);
  EXPECT_EQ(Kikan->width(), 192);
  EXPECT_EQ(Kikan->height(), 17);
  EXPECT_EQ(Kikan->UpDownS()->geometry(), QRect(0, 0, 28, 17));
  EXPECT_EQ(Start()->geometry(), QRect(30, 3, 62, 13));
  EXPECT_EQ(Kikan->UpDownE()->geometry(), QRect(164, 0, 28, 17));
  // The end edit is placed from the right: 192 - 28 - 62 + 2 = 104, which lets it overlap the
  // up-down's column by two pixels.
  EXPECT_EQ(End()->geometry(), QRect(104, 3, 62, 13));
  EXPECT_EQ(Start()->EditMask(), "####/##/##");
  EXPECT_EQ(Kikan->UpDownS()->objectName(), "UpDownS");
  EXPECT_EQ(Kikan->UpDownE()->toolTip(), "終了時を変更");
  EXPECT_EQ(Kikan->UpDownS()->Orientation(), Qt::Horizontal);
  EXPECT_EQ(Kikan->UpDownS()->Position(), 50);

  Kikan->SetStyle(0);
  EXPECT_EQ(Kikan->width(), 260);
  EXPECT_EQ(End()->geometry(), QRect(260 - 28 - 96 + 2, 3, 96, 13));
  // A resize keeps the style's width and follows the height.
  Kikan->resize(500, 21);
  // The requested 500 is overruled by the style's 260, and the right up-down stays at 260 - 28 =
  // 232. Only the height of 21 is taken over.
  EXPECT_EQ(Kikan->width(), 260);
  EXPECT_EQ(Kikan->UpDownE()->geometry(), QRect(232, 0, 28, 21));
}

TEST_F(KvKikanEditTest, YearAndMonthStyleReadsTheFirstOfTheMonth) {
  Kikan->SetStyle(4);
  Kikan->SetDateS(EncodeDate(2024, 5, 20));
  EXPECT_EQ(Start()->MaskedText(), "2024/05");
  // The 20th is lost because the value is read back from the shown text, which has no day in this
  // style.
  EXPECT_EQ(Kikan->GetDateS(), EncodeDate(2024, 5, 1));
}

TEST_F(KvKikanEditTest, StartAfterEndIsExchangedWithOneChange) {
  Kikan->SetDateS(EncodeDate(2024, 6, 1));
  Kikan->SetDateE(EncodeDate(2024, 6, 10));
  Show();
  TypeInto(Start(), "20240620");
  Key(Start(), Qt::Key_Return);
  // Both ends get new values, but the exchange counts as one change. The typed 20 June lies after
  // the end of 10 June, so the two dates trade places.
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Kikan->GetDateS(), EncodeDate(2024, 6, 10));
  EXPECT_EQ(Kikan->GetDateE(), EncodeDate(2024, 6, 20));
  EXPECT_EQ(End()->MaskedText(), "2024/06/20");

  // Enter again with nothing changed reports nothing.
  Key(Start(), Qt::Key_Return);
  Key(End(), Qt::Key_Return);
  EXPECT_EQ(Changes, 1);
}

TEST_F(KvKikanEditTest, UnreadableStartBeepsIsRestoredAndStillChangesOnce) {
  Kikan->SetDateS(EncodeDate(2024, 6, 1));
  Kikan->SetDateE(EncodeDate(2024, 6, 10));
  Show();
  // The text is set directly, as this test is about what Enter does with month 13 and not about
  // typing.
  Start()->SetMaskedText("2024/13/01");
  Start()->setFocus(Qt::TabFocusReason);
  Key(Start(), Qt::Key_Return);
  // Only a lower bound is checked, so more than one beep is allowed.
  EXPECT_GE(ControlBeepCount(), 1);
  EXPECT_EQ(Start()->MaskedText(), "2024/06/01");
  // The change is reported although the restored date equals the old one, so an OnChange handler
  // must not assume that a value differs.
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Kikan->GetDateS(), EncodeDate(2024, 6, 1));
}

TEST_F(KvKikanEditTest, LeavingAFieldFillsItsDigitPositionsWithZeros) {
  Kikan->SetDateS(EncodeDate(2024, 6, 1));
  Kikan->SetDateE(EncodeDate(2024, 6, 30));
  Show();
  Start()->setFocus(Qt::TabFocusReason);
  // Position 8 is the first day digit of "2024/06/01". Typing 1 there gives "11" and moves the
  // caret on, and Delete then blanks the second digit.
  Start()->setCursorPosition(8);
  Type(Start(), "1");
  Key(Start(), Qt::Key_Delete);
  EXPECT_EQ(Start()->MaskedText(), "2024/06/1 ");
  // Moving to the other inner edit fills "1 " up to "10" but does not take the range yet, hence no
  // change is counted.
  Key(Start(), Qt::Key_Down);
  EXPECT_EQ(Focused(), End());
  EXPECT_EQ(Start()->MaskedText(), "2024/06/10");
  EXPECT_EQ(Changes, 0);
  // The whole field losing the focus takes the range.
  Other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Kikan->GetDateS(), EncodeDate(2024, 6, 10));
}

TEST_F(KvKikanEditTest, OnlyKeypadDigitsMoveOn) {
  Kikan->SetDateS(EncodeDate(2024, 6, 1));
  Kikan->SetDateE(EncodeDate(2024, 6, 30));
  Show();
  // Digits from the main keys fill the whole field and the focus stays. The same number of digits
  // from the keypad moves it to the end field.
  TypeInto(Start(), "20240602");
  EXPECT_EQ(Focused(), Start());
  Start()->setCursorPosition(0);
  TypeKeypad(Start(), "20240603");
  EXPECT_EQ(Focused(), End());
  EXPECT_EQ(Changes, 0);
  End()->setCursorPosition(0);
  // The last keypad digit in the end field has no inner edit to move on to, so it takes the range
  // and reports both new dates as one change.
  TypeKeypad(End(), "20240629");
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Kikan->GetDateS(), EncodeDate(2024, 6, 3));
  EXPECT_EQ(Kikan->GetDateE(), EncodeDate(2024, 6, 29));
}

TEST_F(KvKikanEditTest, ArrowsWalkBetweenTheFields) {
  Show();
  Start()->setFocus(Qt::TabFocusReason);
  // Right leaves the field only from behind the last character, and Left only from position 0, so
  // the caret is set before each.
  Start()->setCursorPosition(Start()->text().size());
  Key(Start(), Qt::Key_Right);
  EXPECT_EQ(Focused(), End());
  // The control counts as focused while one of its inner edits holds the focus.
  EXPECT_TRUE(Kikan->Focused());
  End()->setCursorPosition(0);
  Key(End(), Qt::Key_Left);
  EXPECT_EQ(Focused(), Start());
  Key(Start(), Qt::Key_Down);
  Key(End(), Qt::Key_Up);
  EXPECT_EQ(Focused(), Start());
}

TEST_F(KvKikanEditTest, UnknownStyleSaysSoAndKeepsTheLayout) {
  Show();
  QString shown;
  // Queued before SetStyle because the message box blocks that call in its own event loop; the
  // timer fires inside that loop, notes the text and closes the box. Queued afterwards, it would
  // never be reached.
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    }
  });
  Kikan->SetStyle(7);
  EXPECT_EQ(shown, "PrgError TKvKikanEdit.SetStyle(7)");
  EXPECT_EQ(ControlBeepCount(), 1);
  // The unknown number is stored even though width and mask remain those of style 2, so Style()
  // alone does not prove that a layout exists.
  EXPECT_EQ(Kikan->Style(), 7);
  EXPECT_EQ(Kikan->width(), 192);
  EXPECT_EQ(Start()->EditMask(), "####/##/##");
  EXPECT_EQ(Kikan->GetDateS(), 0);
  // A resize does not repeat the message.
  Kikan->resize(300, 17);
  EXPECT_EQ(ControlBeepCount(), 1);
}

TEST_F(KvKikanEditTest, FrameShowsTheHover) {
  Show();
  // Samples the top pixel row three pixels right of the start up-down. The inner edits begin at y
  // = 3, so the control itself paints this point.
  const auto frameAt = [this] {
    QImage img(Kikan->size(), QImage::Format_ARGB32);
    Kikan->render(&img);
    return QColor(img.pixel(Kikan->UpDownS()->width() + 3, 0));
  };
  EXPECT_EQ(frameAt(), QColor(192, 192, 192));
  // The enter event is sent by hand, so the result does not depend on where the real pointer is.
  QEnterEvent enter(QPointF(40, 5), QPointF(40, 5), Kikan->mapToGlobal(QPointF(40, 5)));
  QCoreApplication::sendEvent(Kikan, &enter);
  EXPECT_TRUE(Kikan->Hover());
  EXPECT_EQ(frameAt(), QColor(144, 144, 255));
}

}  // namespace

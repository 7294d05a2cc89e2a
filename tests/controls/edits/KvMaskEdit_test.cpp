/*
 * Drives a typed edit field through real focus changes, keys, clicks and paints, and checks value,
 * colour, focus and beeps. Typing stays plain text until the field is left, confirmed or full;
 * then the text is converted and checked, OnValidate can refuse it, and the focus moves on or
 * stays. Most tests set the data type first, then the button style and value, and call Show(),
 * which puts the focus into the field under test. Stepping and the calendar change the value by
 * another way, with their own rules for Modified and for refusal.
 */
#include "controls/edits/KvMaskEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWheelEvent>
#include <memory>

#include "KvInputHelpers.h"
#include "components/numbers/Dates.h"
#include "controls/ControlEnvironment.h"
#include "controls/edits/KvCalendar.h"
#include "widgetbase/KelvoLib.h"

using namespace kvtest;

namespace {

// Yellow marks text refused on leaving or on Enter; red marks a refusal from Validate called with
// true or from a checked step.
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);

// A window with three typed fields in a row: Prior, Edit (the one under
// test) and Next, in tab order.
class KvMaskEditTest : public ::testing::Test {
 protected:
  // Creation order gives Qt its default tab order, so Prior, Edit and Next must be created in this
  // sequence. The beep count lives outside the fixture and is cleared for each test.
  void SetUp() override {
    Form = std::make_unique<QWidget>();
    Form->resize(400, 200);
    Prior = new TKvMaskEdit(Form.get());
    Edit = new TKvMaskEdit(Form.get());
    Next = new TKvMaskEdit(Form.get());
    Prior->setGeometry(10, 10, 100, 21);
    Edit->setGeometry(10, 60, 100, 21);
    Next->setGeometry(10, 110, 100, 21);
    ResetControlBeepCount();
  }
  void Show() {
    ShowActive(Form.get());
    // Focus comes last, after the form is shown, and entering a number field selects its text, so
    // the first typed character replaces the old content.
    Edit->setFocus(Qt::TabFocusReason);
  }
  QWidget* Focused() const { return QApplication::focusWidget(); }

  std::unique_ptr<QWidget> Form;
  TKvMaskEdit* Prior = nullptr;
  TKvMaskEdit* Edit = nullptr;
  TKvMaskEdit* Next = nullptr;
};

TEST_F(KvMaskEditTest, EmptyIntegerReadsZeroAndShowsEmpty) {
  Edit->SetDataType(dtInteger);
  Show();
  // An empty integer reads as 0 but is not rewritten to "0" when the field is left.
  EXPECT_EQ(Edit->Value(), QVariant(0));
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Edit->text(), "");

  Edit->setFocus(Qt::TabFocusReason);
  // A lone minus passes as a typed character but is no number yet. Leaving treats it as empty and
  // raises no colour.
  Type(Edit, "-");
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Edit->Value(), QVariant(0));
  EXPECT_EQ(Edit->text(), "");
  EXPECT_EQ(Edit->Color(), Edit->palette().color(QPalette::Base));
}

TEST_F(KvMaskEditTest, NumberShowsDisplayFormUnfocusedAndEditFormFocused) {
  Edit->SetDataType(dtCurrency);
  Edit->SetValue(VarFromCurrency(Currency(1234.5)));
  EXPECT_EQ(Edit->text(), "1,234.50");
  Show();
  // Focus swaps the grouped display form for the plain one, so the thousands comma does not get in
  // the way of typing.
  EXPECT_EQ(Edit->text(), "1234.50");
  EXPECT_EQ(Edit->selectedText(), "1234.50");
}

// A wrong date, what triggers its check, and which part must end up selected. Message is expected
// from Validate, not from leaving the field.
struct TDateCase {
  const char* Name;
  QString Typed;
  bool Leave;  // leave the field; else the full field checks by itself
  QString Message;
  QString Selected;
};

TEST_F(KvMaskEditTest, WrongDatePartKeepsTheFocusAndIsSelected) {
  // Seven digits leave the last day position open, so the first row needs an exit to be checked.
  // The second row's eighth digit fills the field and starts the check without one.
  const TDateCase cases[] = {
      {"month 13 on leaving", "2024130", true, "「月」入力が異常です", "13"},
      {"30 February in a full field", "20240230", false, "「日」入力が異常です", "30"},
  };
  Edit->SetDataType(dtDate);
  Edit->SetValue(EncodeDate(2024, 5, 1));
  Show();
  const QColor normal = Edit->Color();
  for (const TDateCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Edit->setFocus(Qt::TabFocusReason);
    // Replaces what the previous row left behind, since the text of a refused date stays in the
    // field.
    Edit->selectAll();
    Type(Edit, c.Typed);
    if (c.Leave) Next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Focused(), Edit);
    EXPECT_EQ(Edit->Color(), kYellow);
    EXPECT_EQ(Edit->selectedText(), c.Selected);
    // While the text is refused, Value() still gives the last accepted date.
    EXPECT_EQ(Edit->Value(), QVariant(static_cast<int>(EncodeDate(2024, 5, 1))));

    QString msg;
    EXPECT_FALSE(Edit->Validate(msg, true));
    EXPECT_EQ(msg, c.Message);
    EXPECT_EQ(Edit->Color(), kRed);
    EXPECT_EQ(Edit->selectedText(), c.Selected);
    // Validate left the field red. Putting the colour back makes sure that the yellow in the next
    // row comes from that row's own check.
    Edit->SetColor(normal);
  }
  // Leaving without typing again drops the bad text.
  Next->setFocus(Qt::TabFocusReason);
  // The first exit after typing is held, but the next one without new typing is let through, and
  // the text falls back to the stored date. The user can therefore not be locked into the field.
  EXPECT_EQ(Focused(), Next);
  EXPECT_EQ(Edit->text(), "2024/05/01");
}

TEST_F(KvMaskEditTest, BlankDatePassesAsEmpty) {
  Edit->SetDataType(dtDate);
  Edit->SetValue(EncodeDate(2024, 5, 1));
  Show();
  Edit->selectAll();
  Key(Edit, Qt::Key_Delete);
  // Deleting blanks the digits while the separators stay, so an empty date is not an empty string.
  EXPECT_EQ(Edit->text(), "    /  /  ");
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Focused(), Next);
  EXPECT_EQ(Edit->Value(), QVariant(0));
  // A blank date counts as a change here, because the field held 2024/05/01 on entry.
  EXPECT_TRUE(Edit->Modified());
}

TEST_F(KvMaskEditTest, EnterMovesToTheNamedNeighbourOrStays) {
  Edit->SetDataType(dtInteger);
  // Naming Prior as the next field goes against the tab order, so landing there proves that the
  // name wins.
  Edit->FocusNext = Prior;
  Show();
  Type(Edit, "12");
  Key(Edit, Qt::Key_Return);
  EXPECT_EQ(Focused(), Prior);
  EXPECT_EQ(Edit->Value(), QVariant(12));

  Edit->setFocus(Qt::TabFocusReason);
  Edit->KeepFocus = true;
  Type(Edit, "34");
  Key(Edit, Qt::Key_Return);
  EXPECT_EQ(Focused(), Edit);
  EXPECT_EQ(Edit->Value(), QVariant(34));
  // With KeepFocus, Enter takes the value as usual and selects the text, so the next typing
  // replaces it.
  EXPECT_EQ(Edit->selectedText(), "34");

  // Shift+Enter goes back; without a named neighbour along the tab order.
  Edit->KeepFocus = false;
  Edit->FocusNext = nullptr;
  Key(Edit, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Focused(), Prior);
}

TEST_F(KvMaskEditTest, EnterLeavesTheFocusWhereOnAfterModifyPutIt) {
  Edit->SetDataType(dtInteger);
  Edit->FocusNext = Next;
  int validations = 0;
  // The handler moves the focus while Enter is still being processed. Enter must notice this and
  // not go on to FocusNext, and the exit caused here must not run a second check.
  Edit->OnAfterModify = [this](TKvMaskEdit&) { Prior->setFocus(Qt::OtherFocusReason); };
  Edit->OnValidate = [&](TKvMaskEdit&, bool&, QString&) { ++validations; };
  Show();
  Type(Edit, "5");
  Key(Edit, Qt::Key_Return);
  EXPECT_EQ(Focused(), Prior);
  EXPECT_EQ(validations, 1);
}

TEST_F(KvMaskEditTest, CheckRunsOncePerFocusStay) {
  Edit->SetDataType(dtInteger);
  Edit->FocusNext = Next;
  int validations = 0;
  bool seenModified = false;
  // A handler that takes the focus away (as a message box does) sees no
  // second check from the exit it causes.
  Edit->OnValidate = [&](TKvMaskEdit& e, bool&, QString&) {
    ++validations;
    // Read inside the handler, which shows that Modified is already set when OnValidate runs and
    // that a handler may rely on it.
    seenModified = e.Modified();
    Prior->setFocus(Qt::OtherFocusReason);
  };
  Show();
  Type(Edit, "7");
  Key(Edit, Qt::Key_Return);
  EXPECT_EQ(validations, 1);
  EXPECT_TRUE(seenModified);

  // Enter that keeps the field, then the exit: still one check.
  validations = 0;
  Edit->OnValidate = [&](TKvMaskEdit&, bool&, QString&) { ++validations; };
  Edit->KeepFocus = true;
  Edit->setFocus(Qt::TabFocusReason);
  Type(Edit, "8");
  Key(Edit, Qt::Key_Return);
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(validations, 1);
  EXPECT_EQ(Edit->Value(), QVariant(8));
}

TEST_F(KvMaskEditTest, ModifiedAfterExitTellsWhetherTheValueChanged) {
  Edit->SetDataType(dtInteger);
  Edit->SetValue(5);
  Show();
  Type(Edit, "6");
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(Edit->Modified());
  EXPECT_EQ(Edit->Value(), QVariant(6));
  Edit->setFocus(Qt::TabFocusReason);
  // The same value typed again is no change. After an exit Modified compares the value with the
  // one at entry, so 6 over 6 gives false although keys were pressed.
  Type(Edit, "6");
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(Edit->Modified());
}

TEST_F(KvMaskEditTest, RefusedTypingIsYellowOnLeavingAndRedFromValidate) {
  Edit->SetDataType(dtInteger);
  const QColor normal = Edit->Color();
  Edit->OnValidate = [](TKvMaskEdit& e, bool& canNext, QString& msg) {
    // The handler sees the new number through Value(), so typed text is converted before
    // OnValidate is asked.
    canNext = e.Value().toInt() <= 10;
    if (!canNext) msg = "10以下で入力してください";
  };
  Show();
  Type(Edit, "11");
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Focused(), Edit);
  EXPECT_EQ(Edit->Color(), kYellow);
  EXPECT_EQ(ControlBeepCount(), 1);
  // All of the refused text is selected, so correcting it means just typing again.
  EXPECT_EQ(Edit->selectedText(), Edit->text());

  QString msg;
  EXPECT_FALSE(Edit->Validate(msg, true));
  EXPECT_EQ(msg, "10以下で入力してください");
  EXPECT_EQ(Edit->Color(), kRed);

  // The next typing is checked again.
  Type(Edit, "12");
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Focused(), Edit);
  Type(Edit, "9");
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Focused(), Next);
  EXPECT_EQ(Edit->Color(), normal);
}

TEST_F(KvMaskEditTest, UntouchedTextRefusedByOnValidateIsColouredButReleased) {
  Edit->SetDataType(dtInteger);
  Edit->SetValue(50);
  // Refuses everything, so that the outcome depends only on the text being untouched: the field
  // turns yellow, but Enter moves on and there is no beep.
  Edit->OnValidate = [](TKvMaskEdit&, bool& canNext, QString&) { canNext = false; };
  Show();
  Key(Edit, Qt::Key_Return);
  EXPECT_EQ(Focused(), Next);
  EXPECT_EQ(Edit->Color(), kYellow);
  EXPECT_EQ(ControlBeepCount(), 0);
}

// The outcome of one Up key at the upper bound, with and without wrapping.
struct TStepKeyCase {
  const char* Name;
  bool Rotary;
  int Expected;
  int Beeps;
};

TEST_F(KvMaskEditTest, UpAtTheMaximumBeepsOrWraps) {
  const TStepKeyCase cases[] = {{"stops at max", false, 100, 1}, {"wraps to min", true, 1, 0}};
  Edit->SetDataType(dtInteger);
  Edit->SetButtonStyle(ebsUpDown);
  // Only the minimum is set; the rows count on the up-down's own maximum being 100.
  Edit->UpDown()->Min_ = Currency(1);
  Show();
  for (const TStepKeyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The first row beeps once and the second expects none, so the count must not run on between
    // rows.
    ResetControlBeepCount();
    Edit->UpDnRotary = c.Rotary;
    Edit->SetValue(100);
    Key(Edit, Qt::Key_Up);
    EXPECT_EQ(Edit->Value(), QVariant(c.Expected));
    EXPECT_EQ(ControlBeepCount(), c.Beeps);
    EXPECT_EQ(Focused(), Edit);
  }
  // The wheel never steps the value.
  QWheelEvent wheel(QPointF(5, 5), Edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(Edit, &wheel);
  // The event is accepted although nothing steps, so Qt does not hand it on to the parent. The
  // value is still the 1 from the wrapped row.
  EXPECT_TRUE(wheel.isAccepted());
  EXPECT_EQ(Edit->Value(), QVariant(1));
  // Steps are no typing of the user: the value at enter follows them.
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(Edit->Modified());
}

TEST_F(KvMaskEditTest, UpOnAPlainEditMovesToThePriorControl) {
  Edit->SetDataType(dtInteger);
  Show();
  // Without an up-down, Up and Down are movement keys along the tab order, and FocusPrior
  // overrides that order.
  Key(Edit, Qt::Key_Up);
  EXPECT_EQ(Focused(), Prior);
  Edit->setFocus(Qt::TabFocusReason);
  Key(Edit, Qt::Key_Down);
  EXPECT_EQ(Focused(), Next);
  Edit->FocusPrior = Next;
  Edit->setFocus(Qt::TabFocusReason);
  Key(Edit, Qt::Key_Up);
  EXPECT_EQ(Focused(), Next);
}

TEST_F(KvMaskEditTest, DateUpDownStepsDaysAndValidatesRedWhenAsked) {
  Edit->SetDataType(dtDate);
  Edit->SetButtonStyle(ebsUpDown);
  Edit->UpDown()->Increment_ = Currency(1);
  Edit->SetValue(EncodeDate(2024, 2, 28));
  Show();
  // 2024 is a leap year, so two steps from 28 February pass through the 29th and reach 1 March.
  Key(Edit, Qt::Key_Up);
  Key(Edit, Qt::Key_Up);
  EXPECT_EQ(Edit->text(), "2024/03/01");

  int validations = 0;
  // Switched on only after the first two steps, so the one validation counted belongs to the Down
  // key.
  Edit->UpDnValidate = true;
  Edit->OnValidate = [&](TKvMaskEdit&, bool& canNext, QString&) {
    ++validations;
    canNext = false;
  };
  Key(Edit, Qt::Key_Down);
  EXPECT_EQ(validations, 1);
  EXPECT_EQ(Edit->Color(), kRed);
  // The refused step is not undone: the field is red yet holds 29 February.
  EXPECT_EQ(Edit->Value(), QVariant(static_cast<int>(EncodeDate(2024, 2, 29))));
  // A failed step check never holds the focus.
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Focused(), Next);
}

TEST_F(KvMaskEditTest, UpDnValidateRefusalNeverHoldsTheFocus) {
  Edit->SetDataType(dtInteger);
  Edit->SetButtonStyle(ebsUpDown);
  // This flag also changes typed input. The same refusal of 11 that would hold the focus without
  // it only colours the field yellow and lets the user go.
  Edit->UpDnValidate = true;
  Edit->OnValidate = [](TKvMaskEdit& e, bool& canNext, QString&) { canNext = e.Value().toInt() <= 10; };
  Show();
  Type(Edit, "11");
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Focused(), Next);
  EXPECT_EQ(Edit->Color(), kYellow);
}

TEST_F(KvMaskEditTest, MoneyFieldMovesOnWhenItsDecimalIsTyped) {
  Edit->SetDataType(dtCurrency);
  Edit->SetDispMask("0.0");
  Edit->SetEditMask_("0.0");
  Show();
  Type(Edit, "12.");
  // The second point is refused with a beep and leaves "12." as it was.
  Type(Edit, ".");
  EXPECT_EQ(ControlBeepCount(), 1);
  EXPECT_EQ(Edit->text(), "12.");
  EXPECT_EQ(Focused(), Edit);
  // "0.0" asks for one decimal, so this digit completes the field, takes the value and moves on
  // without Enter.
  Type(Edit, "3");
  EXPECT_EQ(Focused(), Next);
  EXPECT_EQ(Edit->Value().value<Currency>(), Currency(12.3));
  EXPECT_EQ(Edit->text(), "12.3");
}

TEST_F(KvMaskEditTest, FullDateMovesOnByItself) {
  Edit->SetDataType(dtDate);
  Show();
  // Eight digits are enough, because the mask supplies the two slashes.
  Type(Edit, "20240501");
  EXPECT_EQ(Focused(), Next);
  EXPECT_EQ(Edit->Value(), QVariant(static_cast<int>(EncodeDate(2024, 5, 1))));
}

TEST_F(KvMaskEditTest, KeyUpIsNotReportedForMovementKeys) {
  Edit->SetDataType(dtString);
  Edit->KeepFocus = true;
  QList<int> ups;
  Edit->OnKeyUp = [&](TKvMaskEdit&, int& key, Qt::KeyboardModifiers) { ups << key; };
  Show();
  // Only releases are sent, without a press, so the keys move nothing and just the reporting is
  // tested.
  for (int k : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home}) {
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QCoreApplication::sendEvent(Edit, &release);
  }
  EXPECT_TRUE(ups.isEmpty());
  // Insert selects the whole text, and again collapses the selection.
  Edit->setText("abc");
  Edit->setCursorPosition(1);
  Key(Edit, Qt::Key_Insert);
  EXPECT_EQ(Edit->selectedText(), "abc");
  // F2 works on the same selection switch as Insert, so here it collapses what Insert selected.
  Key(Edit, Qt::Key_F2);
  EXPECT_FALSE(Edit->hasSelectedText());
  // Clears whatever the two keys above may have reported, so the final list holds only the letter
  // and the backspace.
  ups.clear();
  Edit->setText(QString());
  Type(Edit, "a");
  Key(Edit, Qt::Key_Backspace);
  // The handler gets key codes and not characters: typing a small "a" reports 65, the code of the
  // A key.
  EXPECT_EQ(ups, (QList<int>{65, 8}));
}

TEST_F(KvMaskEditTest, EscapeInTheCalendarRestoresTheValueAtEntry) {
  Edit->SetDataType(dtDate);
  Edit->SetButtonStyle(ebsCalendar);
  Edit->SetValue(EncodeDate(2024, 5, 1));
  Show();
  Key(Edit, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(Edit->DroppedDown());
  ASSERT_NE(Edit->Calendar(), nullptr);
  EXPECT_EQ(Edit->Calendar()->selectedDate(), QDate(2024, 5, 1));
  // The focus stays in the edit while the calendar is open, which is why the following keys and
  // the wheel event are sent to the edit.
  EXPECT_EQ(Focused(), Edit);
  Key(Edit, Qt::Key_Down);  // a week on in the calendar
  EXPECT_EQ(Edit->text(), "2024/05/08");
  QWheelEvent wheel(QPointF(5, 5), Edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // One wheel notch down moves a week on, from the 8th to the 15th. With the calendar closed the
  // wheel changes nothing.
  QCoreApplication::sendEvent(Edit, &wheel);
  EXPECT_EQ(Edit->text(), "2024/05/15");
  Key(Edit, Qt::Key_Escape);
  EXPECT_FALSE(Edit->DroppedDown());
  // Closing hides the calendar and does not delete it, so the pointer stays usable.
  EXPECT_FALSE(Edit->Calendar()->isVisible());
  // Escape goes back to the date held on entry and not just one move back: 15 May returns to 1
  // May.
  EXPECT_EQ(Edit->text(), "2024/05/01");
  EXPECT_EQ(Edit->Value(), QVariant(static_cast<int>(EncodeDate(2024, 5, 1))));
  EXPECT_EQ(Focused(), Edit);

  // Enter takes the shown day and moves on.
  Key(Edit, Qt::Key_Down, Qt::AltModifier);
  Key(Edit, Qt::Key_Right);
  Key(Edit, Qt::Key_Return);
  EXPECT_EQ(Edit->Value(), QVariant(static_cast<int>(EncodeDate(2024, 5, 2))));
  EXPECT_EQ(Focused(), Next);
  EXPECT_TRUE(Edit->Modified());
}

TEST_F(KvMaskEditTest, CalendarPickTakesTheClickedDay) {
  Edit->SetDataType(dtDate);
  Edit->SetButtonStyle(ebsCalendar);
  Show();
  Click(Edit, Edit->GetButtonRect(false).center());
  ASSERT_TRUE(Edit->DroppedDown());
  // With no date set, the calendar opens on today.
  EXPECT_EQ(Edit->Calendar()->selectedDate(), QDate::currentDate());
  // The signal is raised directly, which avoids working out the pixel position of a day cell.
  emit Edit->Calendar()->clicked(QDate(2023, 12, 24));
  EXPECT_FALSE(Edit->DroppedDown());
  EXPECT_EQ(Edit->Value(), QVariant(static_cast<int>(EncodeDate(2023, 12, 24))));
  EXPECT_EQ(Focused(), Next);

  // A press elsewhere closes it without taking the shown day.
  Edit->setFocus(Qt::TabFocusReason);
  Key(Edit, Qt::Key_Down, Qt::AltModifier);
  // The calendar moves on to the 25th, which gives the press outside something to discard.
  Key(Edit, Qt::Key_Right);
  ASSERT_TRUE(Edit->DroppedDown());
  Click(Prior, QPoint(5, 5));
  EXPECT_FALSE(Edit->DroppedDown());
  EXPECT_EQ(Edit->text(), "2023/12/24");
}

TEST_F(KvMaskEditTest, StepButtonsInsideTheFieldStepAndReverse) {
  Edit->SetDataType(dtInteger);
  Edit->SetButtonStyle(ebsUpDownLR);
  Edit->SetValue(10);
  Show();
  ASSERT_NE(Edit->UpDown(), nullptr);
  // The up-down object exists for this style but stays hidden, as the two buttons are drawn inside
  // the field.
  EXPECT_FALSE(Edit->UpDown()->isVisible());
  int clicks = 0;
  Edit->OnButtonClick = [&](TKvMaskEdit&) { ++clicks; };
  // The argument picks the side: false is the right button, which steps up, and true the left one,
  // which steps down. ReverseButton swaps the directions but not the places.
  Click(Edit, Edit->GetButtonRect(false).center());
  EXPECT_EQ(Edit->Value(), QVariant(11));
  Click(Edit, Edit->GetButtonRect(true).center());
  EXPECT_EQ(Edit->Value(), QVariant(10));
  Edit->ReverseButton = true;
  Click(Edit, Edit->GetButtonRect(true).center());
  EXPECT_EQ(Edit->Value(), QVariant(11));
  EXPECT_EQ(clicks, 3);
}

// The first pixel of a bitmap that is not transparent.
QPoint FirstOpaque(const QImage& img) {
  // Goes row by row from the top and takes the first fully opaque pixel; half-transparent ones do
  // not count, and (-1, -1) means none was found.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) == 255) return {x, y};
  return {-1, -1};
}

TEST_F(KvMaskEditTest, StepButtonsAreFramedByFocusAndState) {
  Edit->SetDataType(dtInteger);
  Edit->SetButtonStyle(ebsUpDownLR);
  Edit->SetBtnColor(QColor(200, 230, 200));
  Show();
  const auto paint = [this] {
    QImage img(Edit->size(), QImage::Format_ARGB32);
    // A new QImage has undefined content, so it is filled before rendering.
    img.fill(Qt::white);
    Edit->render(&img);
    return img;
  };
  const QRect right = Edit->GetButtonRect(false), left = Edit->GetButtonRect(true);
  QImage img = paint();
  EXPECT_EQ(QColor(img.pixel(right.topLeft())), QColor(80, 80, 255));
  EXPECT_EQ(QColor(img.pixel(left.topLeft())), QColor(80, 80, 255));
  EXPECT_EQ(QColor(img.pixel(right.topLeft() + QPoint(1, 1))), QColor(200, 230, 200));

  // The right arrow bitmap sits at (centre - 5, middle - 4) of its button.
  const QImage next = LoadTransparentBitmap("KV_NEXT0").toImage().convertToFormat(QImage::Format_ARGB32);
  const QPoint o = FirstOpaque(next);
  // Adds the offset of one opaque bitmap pixel to the place where the bitmap should start.
  // Comparing that single pixel tests the position without the button colour showing through
  // transparent parts.
  const QPoint at(right.left() + right.width() / 2 - 5 + o.x(), right.top() + right.height() / 2 - 4 + o.y());
  EXPECT_EQ(img.pixel(at), next.pixel(o));

  Next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(QColor(paint().pixel(right.topLeft())), QColor(128, 128, 128));
  Edit->setEnabled(false);
  // The frame tells the state: blue with the focus, mid grey without it and light grey when
  // disabled. Each check paints anew, because the image is only a snapshot.
  EXPECT_EQ(QColor(paint().pixel(right.topLeft())), QColor(192, 192, 192));
}

TEST_F(KvMaskEditTest, UpDownSitsBesideTheEditAndEnlargesWhileFocused) {
  Edit->SetDataType(dtInteger);
  Edit->SetButtonStyle(ebsUpDown);
  Show();
  TKvUpDown* ud = Edit->UpDown();
  ASSERT_NE(ud, nullptr);
  // Focused: enlarged on the form.
  EXPECT_TRUE(ud->BigMode());
  EXPECT_EQ(ud->parentWidget(), Form.get());
  // The enlarged place is worked out in the form's coordinates, so the edit's corner is mapped to
  // the form first.
  EXPECT_EQ(ud->geometry(), BigUpDownRect(Edit->mapTo(Form.get(), QPoint(0, 0)), Edit->width(), Edit->ButtonWidth(), 1,
                                          false, Form->height()));
  Next->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(ud->BigMode());
  EXPECT_EQ(ud->geometry(), NormalUpDownRect(Edit->geometry(), Edit->ButtonWidth(), 1));
  EXPECT_TRUE(ud->isVisible());
  Edit->move(30, 70);
  // The up-down is a separate widget beside the edit, so a move of the edit has to carry it along.
  EXPECT_EQ(ud->geometry(), NormalUpDownRect(Edit->geometry(), Edit->ButtonWidth(), 1));
  Edit->SetAutoBtnBig(false);
  Edit->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(ud->BigMode());
}

TEST_F(KvMaskEditTest, DataTypeBeforeLoadedBringsLayoutDefaults) {
  Edit->SetDataType(dtCurrency);
  EXPECT_EQ(Edit->Alignment(), Qt::AlignRight);
  EXPECT_EQ(Edit->MaxLength(), 18);
  Edit->Loaded();
  // After Loaded() a length set by hand wins: switching to dates keeps 5 and no longer brings the
  // type's own length. The mask still follows the type, because a date cannot be typed without it.
  Edit->SetMaxLength(5);
  Edit->SetDataType(dtDate);
  EXPECT_EQ(Edit->MaxLength(), 5);
  EXPECT_EQ(Edit->EditMask(), "####/##/##;1; ");
  // Loaded drops the up-down an edit without an up-down style does not use.
  EXPECT_EQ(Edit->UpDown(), nullptr);
}

}  // namespace

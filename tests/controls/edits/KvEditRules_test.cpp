/*
 * Checks the rule functions behind the typed edit controls by calling them directly, with no
 * window and no event loop. Stepping and character acceptance run from tables whose rows are
 * traced by name, so a failure tells which row broke. The other tests compare single results:
 * decimals typed, defaults per data type, rectangles and key codes. The tests share no state, so
 * they can run in any order.
 */
#include "controls/edits/KvEditRules.h"

#include <gtest/gtest.h>

namespace {

Currency C(double v) { return Currency(v); }

// One StepValue call and its outcome. Bounds and increment are plain doubles here and become
// Currency through C() at the call. A stop at a bound expects Modified false with Beep true, while
// a wrap expects the reverse.
struct TStepCase {
  const char* Name;
  QVariant Value;
  TDatType Type;
  TUDBtnType Button;
  double Min, Max, Inc;
  bool Rotary;
  QVariant Expected;  // stored form after the edit's conversion
  bool Modified, Beep;
};

TEST(KvEditRules, StepsStopOrWrapAtTheBoundsAndDatesIgnoreThem) {
  // Dates step by the whole part of the increment and ignore the bounds: 45000 with an increment
  // of 7.9 gives 45007, although Max is 100. Integers respect the bounds, so 100 stepped up stays
  // at 100, or becomes 1 when Rotary is set.
  const TStepCase cases[] = {
      {"integer up inside", 5, dtInteger, btNext, 1, 100, 1, false, 6, true, false},
      {"integer up at max stops and beeps", 100, dtInteger, btNext, 1, 100, 1, false, 100, false, true},
      {"integer up at max wraps to min", 100, dtInteger, btNext, 1, 100, 1, true, 1, true, false},
      {"integer down at min stops and beeps", 1, dtInteger, btPrev, 1, 100, 1, false, 1, false, true},
      {"integer down at min wraps to max", 1, dtInteger, btPrev, 1, 300, 1, true, 300, true, false},
      {"empty integer steps from 0", QVariant(), dtInteger, btNext, 0, 100, 1, false, 1, true, false},
      {"currency steps by a tenth", VarFromCurrency(C(1.2)), dtCurrency, btNext, 0, 100, 0.1, false,
       VarFromCurrency(C(1.3)), true, false},
      {"date steps whole days past any bound", 45000, dtDate, btNext, 0, 100, 7.9, false, 45007, true, false},
      {"date steps back", 45000, dtDate, btPrev, 0, 100, 1, false, 44999, true, false},
  };
  for (const TStepCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TStepResult r = StepValue(c.Value, c.Type, c.Button, C(c.Min), C(c.Max), C(c.Inc), c.Rotary);
    // Changed is expected even for the rows that stop at a bound, because it says that the step
    // was handled, not that the value differs. Being an ASSERT, a failure here ends the test and
    // skips the remaining rows.
    ASSERT_TRUE(r.Changed);
    // The comparison goes by data type, since the expected values are held as int for integers and
    // dates but as Currency for money.
    EXPECT_TRUE(SameTypedValue(r.Value, c.Expected, c.Type))
        << VarToDispText(r.Value, c.Type, "0.0###", true).toStdString();
    EXPECT_EQ(r.Modified, c.Modified);
    EXPECT_EQ(r.Beep, c.Beep);
  }
  // An increment of 0 is the case that reports no change at all, even though 5 lies well inside 0
  // to 100.
  EXPECT_FALSE(StepValue(5, dtInteger, btNext, C(0), C(100), C(0), false).Changed);
  // A step past the money range is a step past the bound, not a failure.
  const TStepResult huge =
      StepValue(VarFromCurrency(Currency::Max()), dtCurrency, btNext, C(0), Currency::Max(), C(1), false);
  EXPECT_TRUE(huge.Beep);
}

// The edit's state just before a key arrives, and whether the character may enter. Mask matters
// for the decimal point: "0.0" lets one in and "0" does not.
struct TCharCase {
  const char* Name;
  QChar Ch;
  TDatType Type;
  QString Text;
  int Caret;
  bool WholeSelected;
  QString Mask;
  bool Accepted;
};

TEST(KvEditRules, TypedCharactersFollowTheDataType) {
  // A minus is accepted only at caret 0 with no minus in the text yet, and a point only once. A
  // whole selection lifts both limits, because the typed character replaces the text: "-" over a
  // selected "-12" passes even with the caret at 3.
  const TCharCase cases[] = {
      {"digit in an integer", u'7', dtInteger, "12", 2, false, "", true},
      {"minus into an empty integer", u'-', dtInteger, "", 0, false, "", true},
      {"minus at the start", u'-', dtInteger, "12", 0, false, "", true},
      {"minus after digits", u'-', dtInteger, "12", 1, false, "", false},
      {"second minus", u'-', dtIntCurr, "-12", 0, false, "", false},
      {"minus over a whole selection", u'-', dtInteger, "-12", 3, true, "", true},
      {"letter in an integer", u'a', dtInteger, "", 0, false, "", false},
      {"point with a decimal format", u'.', dtCurrency, "12", 2, false, "0.0", true},
      {"second point", u'.', dtCurrency, "12.3", 4, false, "0.0", false},
      {"point over a whole selection", u'.', dtCurrency, "12.3", 4, true, "0.0", true},
      {"point without decimals in the format", u'.', dtCurrency, "12", 2, false, "0", false},
      {"blank in a date", u' ', dtDate, "", 0, false, "", true},
      {"slash in a date", u'/', dtDate, "", 0, false, "", false},
      {"anything in a text", u'あ', dtString, "", 0, false, "", true},
  };
  for (const TCharCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(KeyCharAccepted(c.Ch, c.Type, {c.Text, c.Caret, c.WholeSelected}, c.Mask), c.Accepted);
  }
}

TEST(KvEditRules, MoneyFieldIsFullWhenItsDecimalsAreTyped) {
  // The format "0.0" asks for one decimal; "12.3" has it and the caret stands at 4, behind the
  // last character, so the field counts as full.
  EXPECT_TRUE(CurrencyDecimalsComplete("0.0", "12.3", 4));
  EXPECT_FALSE(CurrencyDecimalsComplete("0.0", "12.3", 3));  // caret not at the end
  // Two decimals are asked for and only one is typed, so the field is still open.
  EXPECT_FALSE(CurrencyDecimalsComplete("0.00", "12.3", 4));
  // A format without decimals never completes a field in this way, otherwise whole numbers would
  // count as full while digits are still being typed.
  EXPECT_FALSE(CurrencyDecimalsComplete("0", "12", 2));
  EXPECT_FALSE(CurrencyDecimalsComplete("0.0", "123", 3));
}

TEST(KvEditRules, DataTypeBringsAlignmentAndLength) {
  // Nine digits reach at most 999,999,999, which fits a 32-bit int whatever is typed.
  EXPECT_EQ(DataTypeDefaults(dtInteger).MaxLength, 9);
  EXPECT_EQ(DataTypeDefaults(dtIntCurr).MaxLength, 14);
  EXPECT_EQ(DataTypeDefaults(dtCurrency).Alignment, Qt::AlignRight);
  EXPECT_EQ(DataTypeDefaults(dtCurrency).MaxLength, 18);
  EXPECT_EQ(DataTypeDefaults(dtDate).Alignment, Qt::AlignHCenter);
  EXPECT_EQ(DataTypeDefaults(dtTime).MaxLength, 8);
  EXPECT_EQ(DataTypeDefaults(dtDateTime).MaxLength, 17);
  // Applies is false for types that bring no defaults of their own.
  EXPECT_FALSE(DataTypeDefaults(dtString).Applies);
  EXPECT_FALSE(DataTypeDefaults(dtBoolean).Applies);
}

TEST(KvEditRules, UpDownAndButtonsArePlacedByTheEditsGeometry) {
  // Beside an edit at (100, 50) of 80 x 21 with 16-pixel buttons.
  EXPECT_EQ(NormalUpDownRect(QRect(100, 50, 80, 21), 16, 1), QRect(100 + 80 - 18 - 1 + 2, 50 - 1, 18, 23));
  // With 2 as the last argument the rectangle lies flush with the edit: x = 100 + 80 - 18 = 162,
  // same top and height. With 1 it shifts a pixel right to 163 and stands out one pixel above and
  // below, 49 and 23 high.
  EXPECT_EQ(NormalUpDownRect(QRect(100, 50, 80, 21), 16, 2), QRect(100 + 80 - 18, 50, 18, 21));
  // Enlarged on a top-level form: 20 x 40, ten pixels above the edit.
  EXPECT_EQ(BigUpDownRect(QPoint(100, 50), 80, 16, 1, false, 300), QRect(100 + 80 - 16 - 1 - 2, 38, 20, 40));
  // The flag moves the enlarged rectangle two pixels right and two down, from (161, 38) to (163,
  // 40); its size stays 20 x 40.
  EXPECT_EQ(BigUpDownRect(QPoint(100, 50), 80, 16, 1, true, 300), QRect(100 + 80 - 16 - 1, 40, 20, 40));
  // Kept inside the form: never above its top, never below its bottom.
  EXPECT_EQ(BigUpDownRect(QPoint(10, 4), 80, 16, 1, false, 300).top(), 0);
  // Unclamped, the top would be 290 - 12 = 278 and the bottom would pass the form height of 300,
  // so it is pulled up to 300 - 40 = 260. In the same way 4 - 12 = -8 becomes 0.
  EXPECT_EQ(BigUpDownRect(QPoint(10, 290), 80, 16, 1, false, 300).top(), 260);

  const QSize client(100, 20);
  EXPECT_EQ(ButtonRect(ebsUpDownLR, true, client, 16, true), QRect(0, 0, 15, 20));
  // Each of the paired buttons is one pixel narrower than the button width of 16, so the right one
  // starts at 100 - 15 = 85.
  EXPECT_EQ(ButtonRect(ebsUpDownLR, false, client, 16, true), QRect(85, 0, 15, 20));
  EXPECT_EQ(ButtonRect(ebsEllipsis, false, client, 16, true), QRect(84, 0, 16, 20));
  // With the last flag false the button is inset by a pixel at top and bottom and one pixel wider,
  // yet it still ends at the right edge: 83 + 17 = 100.
  EXPECT_EQ(ButtonRect(ebsCalendar, false, client, 16, false), QRect(83, 1, 17, 18));
  EXPECT_TRUE(ButtonRect(ebsNone, false, client, 16, true).isNull());

  // A null rectangle is the answer for an edit with neither buttons nor a reserved width.
  EXPECT_TRUE(EditTextRect(ebsNone, client, 16, 0, true, false, false).isNull());
  // The reserved 10 pixels come off the right and the left margin takes 2: 100 - 10 - 2 = 88.
  EXPECT_EQ(EditTextRect(ebsNone, client, 16, 10, true, false, false), QRect(2, 0, 88, 20));
  // The left button pushes the text start to 17. The text still ends at 17 + 63 = 80, the same
  // right limit as the calendar style below with 2 + 78.
  EXPECT_EQ(EditTextRect(ebsUpDownLR, client, 16, 0, true, true, true), QRect(17, 1, 63, 19));
  EXPECT_EQ(EditTextRect(ebsCalendar, client, 16, 0, true, false, false), QRect(2, 1, 78, 19));
}

TEST(KvEditRules, KeypadDigitsHaveTheirOwnKeyCodes) {
  EXPECT_EQ(VirtualKeyOf(Qt::Key_5, Qt::NoModifier), 53);
  // The digit row gives the character code, 48 + 5 = 53, while the keypad gives 96 + 5 = 101. Code
  // that has to tell the two apart depends on this difference.
  EXPECT_EQ(VirtualKeyOf(Qt::Key_5, Qt::KeypadModifier), 101);
  EXPECT_EQ(VirtualKeyOf(Qt::Key_Return, Qt::NoModifier), 13);
  EXPECT_EQ(VirtualKeyOf(Qt::Key_Up, Qt::NoModifier), 38);
  // 46 is also the character code of a point, so these key codes must not be compared with typed
  // characters.
  EXPECT_EQ(VirtualKeyOf(Qt::Key_Delete, Qt::NoModifier), 46);
}

}  // namespace

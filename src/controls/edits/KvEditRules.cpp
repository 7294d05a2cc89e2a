/*
 * Holds the typed edit's decisions as functions without state: the caller passes in the text,
 * caret, bounds or sizes and applies the result itself. Key handling uses the key code, the
 * character filter and the check for complete decimals. StepValue works out an up-down step and
 * reports through flags what the edit should do with it. The rectangle functions place the
 * buttons, the text and the companion up-down, and they share the same button width, so a change
 * to one usually concerns the others.
 */
#include "controls/edits/KvEditRules.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

bool IsDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

// A value of a number type read as money; anything that does not read is 0.
Currency AsMoney(const QVariant& v) {
  const QVariant c = VarAsTypeDef(v, TVarType::Currency, VarFromCurrency(Currency()));
  return c.value<Currency>();
}

}  // namespace

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  // Matters only for the digits and the operator keys below; keypad 5 gives 96 + 5 = 101, the main
  // row's 5 gives 53.
  const bool keypad = modifiers & Qt::KeypadModifier;
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return (keypad ? 96 : 48) + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Asterisk:
      return keypad ? 106 : 186;
    case Qt::Key_Plus:
      return keypad ? 107 : 187;
    case Qt::Key_Minus:
      return keypad ? 109 : 189;
    case Qt::Key_Period:
      return keypad ? 110 : 190;
    case Qt::Key_Slash:
      return keypad ? 111 : 191;
    case Qt::Key_Comma:
      return 188;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 186;
    default:
      return 0;
  }
}

TDataTypeDefaults DataTypeDefaults(TDatType datType) {
  switch (datType) {
    case dtInteger:
      // Nine characters keep every entry within a 32-bit int.
      return {true, Qt::AlignRight, 9};
    case dtIntCurr:
      return {true, Qt::AlignRight, 14};
    case dtCurrency:
      return {true, Qt::AlignRight, 18};
    case dtDate:
      return {true, Qt::AlignHCenter, 10};
    case dtTime:
      return {true, Qt::AlignHCenter, 8};
    case dtDateTime:
      return {true, Qt::AlignHCenter, 17};
    default:
      return {};
  }
}

bool MinusAllowed(QChar key, const TTypingState& state) {
  if (key != u'-') return false;
  // In "12" a minus is taken at caret 0 but not at caret 1. A wholly selected text is replaced by
  // the key, so its old minus does not count.
  return state.Text.isEmpty() || state.WholeSelected || (!state.Text.contains(u'-') && state.Caret == 0);
}

bool KeyCharAccepted(QChar ch, TDatType datType, const TTypingState& state, const QString& effectiveMask) {
  switch (datType) {
    case dtInteger:
    case dtIntCurr:
      return IsDigit(ch) || MinusAllowed(ch, state);
    case dtCurrency:
      // A second point is taken only when the whole text, and the first point with it, is about to
      // be replaced.
      if (ch == u'.') return effectiveMask.contains(u'.') && (!state.Text.contains(u'.') || state.WholeSelected);
      return IsDigit(ch) || MinusAllowed(ch, state);
    case dtDate:
    case dtTime:
    case dtDateTime:
      // Separators such as '/' and ':' are refused as typed characters; a blank is let through.
      return IsDigit(ch) || ch == u' ';
    default:
      return true;
  }
}

bool CurrencyDecimalsComplete(const QString& effectiveMask, const QString& text, int caret) {
  const int maskPoint = effectiveMask.indexOf(u'.');
  if (maskPoint < 0) return false;
  // Every character after the mask's first point counts as a wanted decimal. "#,##0.00" gives 8 -
  // 5 - 1 = 2, so "1.25" with the caret at 4 is complete and "1.2" is not.
  const int wanted = int(effectiveMask.size()) - maskPoint - 1;
  if (wanted <= 0) return false;
  const int textPoint = text.indexOf(u'.');
  if (textPoint < 0) return false;
  return text.size() - textPoint - 1 >= wanted && caret == text.size();
}

// Only the bound in the direction of the step is tested, and landing exactly on it is a normal
// step. With max 10 and increment 3, 7 goes to 10 silently, while 8 would reach 11 and ends at 10
// with a beep, or at min when rotary.
TStepResult StepValue(const QVariant& value, TDatType datType, TUDBtnType button, Currency min, Currency max,
                      Currency increment, bool rotary) {
  TStepResult r;
  if (increment <= Currency()) return r;
  r.Changed = true;
  if (datType == dtDate) {
    const QVariant day = VarToDataType(value, dtDate);
    // The fraction is dropped: an increment of 1.5 steps one day.
    const int days = static_cast<int>(increment.Trunc());
    r.Value = QVariant(day.toInt() + (button == btNext ? days : -days));
    r.Modified = true;
    return r;
  }
  const Currency now = AsMoney(VarToDataType(value, datType));
  // A sum beyond the money range is past any bound.
  Currency next;
  bool past = false;
  try {
    next = button == btNext ? now + increment : now - increment;
    past = button == btNext ? next > max : next < min;
  } catch (const std::overflow_error&) {
    past = true;
  }
  if (!past) {
    r.Value = VarFromCurrency(next);
    r.Modified = true;
  } else if (rotary) {
    // The overshoot is not carried over; the value starts exactly at the opposite bound.
    r.Value = VarFromCurrency(button == btNext ? min : max);
    r.Modified = true;
  } else {
    // Modified stays false, so stopping at a bound does not count as typing.
    r.Value = VarFromCurrency(button == btNext ? max : min);
    r.Beep = true;
  }
  return r;
}

// Both values are converted to the data type first, so different representations of one value can
// match. Money is compared as Currency, without a detour through double.
bool SameTypedValue(const QVariant& a, const QVariant& b, TDatType datType) {
  const QVariant x = VarToDataType(a, datType), y = VarToDataType(b, datType);
  if (x.metaType() == QMetaType::fromType<Currency>() && y.metaType() == QMetaType::fromType<Currency>())
    return x.value<Currency>() == y.value<Currency>();
  if (x.metaType().id() == QMetaType::QString) return x.toString() == y.toString();
  if (x.metaType().id() == QMetaType::Bool) return x.toBool() == y.toBool();
  // An invalid variant reads as 0 here.
  return x.toDouble() == y.toDouble();
}

// With t = 2 the up-down lies flush with the edit's top, right and bottom edges; with t = 1 it
// reaches one pixel beyond them. For a 100 by 20 edit at (0, 0) and button width 17, the results
// are (81, 0, 19, 20) and (82, -1, 19, 22) as x, y, width and height.
QRect NormalUpDownRect(const QRect& editGeom, int buttonWidth, int t) {
  const int width = buttonWidth + 2;
  const int left = editGeom.left() + editGeom.width() - width - t + 2;
  const int top = editGeom.top() + t - 2;
  const int height = editGeom.height() - 2 * t + 4;
  return QRect(left, top, width, height);
}

QRect BigUpDownRect(const QPoint& editOrigin, int editWidth, int buttonWidth, int t, bool formHasParent,
                    int formClientHeight) {
  const int g = formHasParent ? 0 : 2;
  const int left = editOrigin.x() + editWidth - buttonWidth - t - g;
  int top = editOrigin.y() - 10 - g;
  // Keeps all 40 pixels inside the form: at a client height of 300, top is at most 260. The outer
  // max wins in a form lower than 40, so top is then 0.
  top = std::max(0, std::min(top, formClientHeight - 40));
  return QRect(left, top, 20, 40);
}

QRect ButtonRect(TEditButtonStyle style, bool leftButton, const QSize& client, int buttonWidth, bool ctl3d) {
  // Rectangles are (left, top, right, bottom) with exclusive right and bottom.
  if (style == ebsUpDownLR) {
    // Each of the two buttons is one pixel narrower than buttonWidth: with width 17 in a client
    // 100 wide they cover x 0 to 15 and 84 to 99.
    if (leftButton) return QRect(QPoint(0, 0), QPoint(buttonWidth - 1 - 1, client.height() - 1));
    return QRect(QPoint(client.width() - buttonWidth + 1, 0), QPoint(client.width() - 1, client.height() - 1));
  }
  if (leftButton || style == ebsNone || style == ebsUpDown) return {};
  const int f = ctl3d ? 0 : 1;
  return QRect(QPoint(client.width() - buttonWidth - f, f), QPoint(client.width() - 1, client.height() - f - 1));
}

QRect EditTextRect(TEditButtonStyle style, const QSize& size, int buttonWidth, int rightMargin, bool hasParent,
                   bool hasUpDown, bool upDownHidden) {
  const auto ltrb = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); };
  if (style == ebsNone) {
    if (rightMargin > 0 && hasParent) return ltrb(2, 0, size.width() - rightMargin, size.height());
    return {};
  }
  // Tested before the hidden case, so this style keeps room for both buttons even while the
  // up-down is hidden. With width 100 and buttonWidth 17 the text covers x 18 to 78.
  if (style == ebsUpDownLR && hasUpDown) return ltrb(buttonWidth + 1, 1, size.width() - buttonWidth - 4, size.height());
  // A hidden up-down takes no room, so the text may run to the right edge.
  if (hasUpDown && upDownHidden) return ltrb(2, 1, size.width(), size.height());
  return ltrb(2, 1, size.width() - buttonWidth - 4, size.height());
}

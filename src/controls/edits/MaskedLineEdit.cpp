/*
 * Keeps the text in the shape of a TEditMask while the user types, pastes, cuts or deletes. Each
 * such edit works on a copy of the text with a caret, lets the mask change them, and hands the
 * result to Apply. Text that the line edit changed by itself reaches Refit instead and is fitted
 * again. Without a mask, or when read-only, keys go straight to QLineEdit.
 */
#include "controls/edits/MaskedLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "controls/ControlEnvironment.h"

TMaskedLineEdit::TMaskedLineEdit(QWidget* parent) : QLineEdit(parent) {
  // Focus helpers tell a masked edit by this property.
  setProperty("EditMask", QString());
  // textEdited reports user edits but not setText, so the setText inside Apply cannot call Refit
  // again.
  connect(this, &QLineEdit::textEdited, this, &TMaskedLineEdit::Refit);
}

void TMaskedLineEdit::SetEditMask(const QString& mask) {
  if (mask == MaskText_) return;
  // The value must be read while the old mask is still in Mask_, since that mask tells literals
  // from input in the shown text.
  const QString value = MaskedText();
  MaskText_ = mask;
  Mask_ = TEditMask(mask);
  setProperty("EditMask", mask);
  // SetMaskedText clears the modified mark; a mere change of mask must not lose it.
  const bool modified = isModified();
  SetMaskedText(value);
  setModified(modified);
}

QString TMaskedLineEdit::MaskedText() const { return IsMasked() ? Mask_.ValueText(text()) : text(); }

void TMaskedLineEdit::SetMaskedText(const QString& s) { setText(IsMasked() ? Mask_.FormatText(s) : s); }

void TMaskedLineEdit::MaskRefused() { ControlBeep(); }

// setText moves the caret to the end and clears the modified mark, so both are set after it.
void TMaskedLineEdit::Apply(const QString& text, int caret) {
  setText(text);
  setCursorPosition(caret);
  setModified(true);
}

bool TMaskedLineEdit::TypeText(const QString& s) {
  QString t = text();
  // Mask positions index into the text, so a text of another length is fitted first.
  if (t.size() != Mask_.Length()) t = Mask_.FormatText(MaskedText());
  int caret = cursorPosition();
  if (hasSelectedText()) {
    caret = selectionStart();
    Mask_.Clear(t, caret, selectionLength());
  }
  bool any = false;
  for (QChar ch : s) {
    // The literal the caret just skipped ("/" after the year) is taken as
    // typed, so "2024/05/01" types or pastes as it reads.
    if (caret > 0 && Mask_.IsLiteral(caret - 1) && t.at(caret - 1) == ch) {
      any = true;
      continue;
    }
    // A refused character is skipped and the rest still tried. If none is taken, Apply is not
    // called, and the shown text and selection stay as they were.
    if (Mask_.TypeChar(t, caret, ch)) any = true;
  }
  if (any) Apply(t, caret);
  return any;
}

void TMaskedLineEdit::Refit(const QString& edited) {
  if (!IsMasked() || edited == Mask_.FormatText(Mask_.ValueText(edited))) return;
  const int caret = std::min(cursorPosition(), Mask_.Length());
  Apply(Mask_.FormatText(edited), caret);
}

void TMaskedLineEdit::keyPressEvent(QKeyEvent* event) {
  if (!IsMasked() || isReadOnly()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  if (event == QKeySequence::Paste) {
    if (!TypeText(QApplication::clipboard()->text())) MaskRefused();
    return;
  }
  if (event == QKeySequence::Undo || event == QKeySequence::Redo) return;
  QString t = text();
  if (event == QKeySequence::Cut) {
    // With a hidden echo mode nothing may reach the clipboard, so Cut does nothing.
    if (!hasSelectedText() || echoMode() != Normal) return;
    copy();
    const int start = selectionStart();
    Mask_.Clear(t, start, selectionLength());
    Apply(t, start);
    return;
  }
  if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
    int caret = cursorPosition();
    if (hasSelectedText()) {
      caret = selectionStart();
      Mask_.Clear(t, caret, selectionLength());
    } else if (event->key() == Qt::Key_Backspace) {
      Mask_.Backspace(t, caret);
    } else {
      const int pos = Mask_.NextInput(caret);
      // No input position follows the caret: return before Apply, so the text is not marked
      // modified.
      if (pos >= Mask_.Length()) return;
      Mask_.Clear(t, pos, 1);
    }
    Apply(t, caret);
    return;
  }
  const QString typed = event->text();
  const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!command && !typed.isEmpty() && typed.at(0).unicode() >= 32 && typed.at(0) != QChar(127)) {
    if (!TypeText(typed)) MaskRefused();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

/*
 * Multi-line text field that decides at its edges whether a key edits the text or moves the focus
 * on. Key moves start in MemoMove, a loss of focus arrives in focusOutEvent; both trim, restore
 * the normal colour and ask ValidateChanged, which compares with the text remembered at entry. Qt
 * counts positions in UTF-16 units, callers in bytes, so the selection methods convert both ways.
 * Text changes pass through TextChanged, which applies the byte limit before OnChange.
 */
#include "controls/edits/KvMemo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTimer>

#include "controls/ControlEnvironment.h"
#include "controls/edits/MemoText.h"
#include "widgetbase/FocusMoves.h"
#include "widgetbase/KeySending.h"

namespace {
const QColor ErrorYellow(0xFF, 0xFF, 0x00);
}  // namespace

TKvMemo::TKvMemo(QWidget* parent) : QPlainTextEdit(parent) {
  SetAutoSelect(false);
  setTabChangesFocus(true);
  normalColor_ = Color();
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  connect(this, &QPlainTextEdit::textChanged, this, &TKvMemo::TextChanged);
}

// A colour set before the first show becomes the normal one; a later one lasts only until the memo
// is left, when normalColor_ is put back.
void TKvMemo::Loaded() {
  if (loaded_) return;
  loaded_ = true;
  normalColor_ = Color();
}

void TKvMemo::showEvent(QShowEvent* e) {
  QPlainTextEdit::showEvent(e);
  Loaded();
}

bool TKvMemo::AutoSelect() const { return property("AutoSelect").toBool(); }

// SetFocus_ reads the same property.
void TKvMemo::SetAutoSelect(bool on) { setProperty("AutoSelect", on); }

void TKvMemo::SetMaxLength(int bytes) {
  maxLength_ = bytes;
  // A new limit changes no text by itself, so the cut is started here; OnChange fires even when
  // nothing was cut.
  TextChanged();
}

QColor TKvMemo::Color() const { return palette().color(QPalette::Base); }

void TKvMemo::SetColor(const QColor& c) {
  QPalette pal = palette();
  pal.setColor(QPalette::Base, c);
  setPalette(pal);
}

QString TKvMemo::Value() const {
  const QString t = toPlainText();
  return MemoToCrLf(WantWReturn ? MemoTrimmed(t) : t);
}

void TKvMemo::SetValue(const QString& value) {
  // This runs TextChanged, so a program's value is cut to the limit and reported through OnChange
  // too.
  setPlainText(MemoFromCrLf(value));
  QTextCursor c = textCursor();
  if (AutoSelect()) {
    c.select(QTextCursor::Document);
  } else {
    c.movePosition(QTextCursor::End);
  }
  setTextCursor(c);
}

int TKvMemo::SelStart() const { return MemoBytes(toPlainText(), textCursor().selectionStart()); }

// Drops the selection, since setPosition moves the anchor along; set the start before the length.
void TKvMemo::SetSelStart(int bytes) {
  QTextCursor c = textCursor();
  c.setPosition(static_cast<int>(MemoUnitsOfBytes(toPlainText(), bytes)));
  setTextCursor(c);
}

// Measured from the selection start: with A, a double-byte character and B, selecting the last two
// gives SelStart 1 and SelLength 3.
int TKvMemo::SelLength() const {
  const QTextCursor c = textCursor();
  return MemoBytes(toPlainText().mid(c.selectionStart()), c.selectionEnd() - c.selectionStart());
}

void TKvMemo::SetSelLength(int bytes) {
  QTextCursor c = textCursor();
  const int start = c.selectionStart();
  const qsizetype units = MemoUnitsOfBytes(toPlainText().mid(start), bytes);
  c.setPosition(start);
  c.setPosition(start + static_cast<int>(units), QTextCursor::KeepAnchor);
  setTextCursor(c);
  ensureCursorVisible();
}

bool TKvMemo::SearchNext(const QString& s) {
  const auto found = MemoSearchNext(toPlainText(), SelStart(), SelLength(), s);
  if (!found) return false;
  SetSelStart(found->SelStart);
  SetSelLength(found->SelLength);
  return true;
}

bool TKvMemo::SearchPrior(const QString& s) {
  if (s.trimmed().isEmpty()) return false;
  const auto found = MemoSearchPrior(toPlainText(), SelStart(), s);
  if (!found) {
    // The next call then searches back from the end, so repeating the search goes round.
    moveCursor(QTextCursor::End);
    return false;
  }
  SetSelStart(found->SelStart);
  SetSelLength(found->SelLength);
  return true;
}

// Cuts the tail through a cursor, which keeps the undo history that setPlainText would clear.
// Without AutoSelect the selection is lost even when nothing was trimmed, so the focus handlers
// save it before this call and restore it after.
void TKvMemo::Trim() {
  if (!WantWReturn) return;
  const QString t = toPlainText();
  const QString trimmed = MemoTrimmed(t);
  if (trimmed != t) {
    QTextCursor c(document());
    c.setPosition(static_cast<int>(trimmed.size()));
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
  }
  if (!AutoSelect()) {
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
  }
}

// Callers trim first, so with WantWReturn blanks typed at the end do not count as a change.
bool TKvMemo::ValidateChanged() {
  modified_ = textAtEntry_ != toPlainText();
  if (!modified_ || !OnValidate) return true;
  bool canNext = true;
  QString errMsg;
  OnValidate(this, canNext, errMsg);
  return canNext;
}

// True for an empty memo as well, where both ends are 0; that lets Enter leave it.
bool TKvMemo::WholeTextSelected() const {
  const QTextCursor c = textCursor();
  return c.selectionStart() == 0 && c.selectionEnd() == toPlainText().size();
}

// Counts blocks from 0, so a line wrapped over several rows is one line.
int TKvMemo::CaretLine() const { return textCursor().blockNumber(); }

void TKvMemo::MemoMove(bool down) {
  Trim();
  SetColor(normalColor_);
  if (!ValidateChanged()) {
    SetColor(ErrorYellow);
    ControlBeep();
    if (AutoSelect()) {
      selectAll();
    } else {
      QTextCursor c = textCursor();
      c.clearSelection();
      setTextCursor(c);
    }
    textAtEntry_ = toPlainText();  // the next attempt passes
    return;
  }
  QWidget* target = down ? FocusNext.data() : FocusPrior.data();
  if (target)
    SetFocus_(target);
  else
    FocusNextCtl(this, down ? 1 : 2);
}

void TKvMemo::keyPressEvent(QKeyEvent* e) {
  // The keypad modifier is masked out, so Enter on the keypad can still equal NoModifier below.
  const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const bool shift = mods & Qt::ShiftModifier;
  const int key = e->key();
  // With MaxLines 3 this holds from the third line on, where CaretLine is 2.
  const bool atLineLimit = MaxLines > 0 && CaretLine() + 1 >= MaxLines;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (WholeTextSelected()) {
        MemoMove(!shift);
        return;
      }
      if (WantReturns) {
        if (atLineLimit) {
          MemoMove(true);
          return;
        }
        // The caret stands on an empty last line made by the previous Enter.
        const QString t = toPlainText();
        // For abc and one line break the counts are 1 and 0, so this Enter leaves and MemoMove
        // trims the empty line.
        if (MaxLines == 0 && WantWReturn && mods == Qt::NoModifier &&
            t.count(QLatin1Char('\n')) > MemoTrimmed(t).count(QLatin1Char('\n'))) {
          MemoMove(true);
          return;
        }
      } else if (!(mods & Qt::ControlModifier)) {
        MemoMove(!shift);
        return;
      }
      if (atLineLimit) return;  // Ctrl+Enter adds no line beyond MaxLines either
      // Shift+Enter gets a real block too, not the base class's soft line break, so CaretLine
      // counts it.
      textCursor().insertBlock();
      ensureCursorVisible();
      if (OnPaint) viewport()->update();
      return;
    case Qt::Key_Up:
      if (CaretLine() == 0) {
        MemoMove(false);
        return;
      }
      break;
    case Qt::Key_Down: {
      const QTextBlock block = textCursor().block();
      const bool belowLastLine = !block.next().isValid() && block.text().isEmpty();
      if (belowLastLine || atLineLimit) {
        MemoMove(true);
        return;
      }
      break;
    }
    case Qt::Key_Insert:
    case Qt::Key_F2:
      // Combinations such as Shift+Insert must still reach the base class.
      if (mods == Qt::NoModifier) {
        QTextCursor c = textCursor();
        if (c.hasSelection()) {
          c.clearSelection();
          c.movePosition(QTextCursor::End);
        } else {
          c.select(QTextCursor::Document);
        }
        setTextCursor(c);
        ensureCursorVisible();
        return;
      }
      break;
    default:
      break;
  }
  QPlainTextEdit::keyPressEvent(e);
  if (OnPaint) viewport()->update();
}

void TKvMemo::TextChanged() {
  // The removal below fires textChanged again; the flag ends that inner call, so OnChange comes
  // once, after the cut.
  if (inChange_) return;
  inChange_ = true;
  if (maxLength_ > 0) {
    const QString crlf = MemoToCrLf(toPlainText());
    if (MemoBytes(toPlainText()) > maxLength_) {
      QString cut = TruncateMB(crlf, maxLength_);
      // The limit can split a line break: abc, break, d cut at 4 bytes leaves abc and a lone CR,
      // which is dropped.
      if (cut.endsWith(QLatin1Char('\r'))) cut.chop(1);
      const int caret = textCursor().position();
      const QString kept = MemoFromCrLf(cut);
      QTextCursor c(document());
      c.setPosition(static_cast<int>(kept.size()));
      c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
      c.removeSelectedText();
      QTextCursor caretAt = textCursor();
      caretAt.setPosition(qMin(caret, static_cast<int>(kept.size())));
      setTextCursor(caretAt);
    }
  }
  inChange_ = false;
  if (OnChange) OnChange(this);
}

void TKvMemo::focusInEvent(QFocusEvent* e) {
  QPlainTextEdit::focusInEvent(e);
  if (!focus_.In(e)) return;
  // Trim may move the caret, so it precedes restoring the selection; textAtEntry_ is taken
  // afterwards, so trimming is no change.
  Trim();
  if (!HideSelection) {
    SetSelStart(savedSelStart_);
    SetSelLength(savedSelLength_);
  }
  ensureCursorVisible();
  if (AutoSelect()) selectAll();
  textAtEntry_ = toPlainText();
  if (OnEnter) OnEnter(this);
}

void TKvMemo::focusOutEvent(QFocusEvent* e) {
  if (focus_.Out(e)) {
    savedSelStart_ = SelStart();
    savedSelLength_ = SelLength();
    Trim();
    SetColor(normalColor_);
    if (!ValidateChanged()) {
      SetColor(ErrorYellow);
      ControlBeep();
      // Taken back once the focus change under way has finished.
      QTimer::singleShot(0, this, [this] { SetFocus_(this); });
    }
    if (OnExit) OnExit(this);
  }
  QPlainTextEdit::focusOutEvent(e);
}

void TKvMemo::paintEvent(QPaintEvent* e) {
  QPlainTextEdit::paintEvent(e);
  if (!OnPaint) return;
  QPainter p(viewport());
  // Points at a local painter, so it is valid only during the OnPaint call.
  canvas_ = &p;
  OnPaint(this);
  canvas_ = nullptr;
}

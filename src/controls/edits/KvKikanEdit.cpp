#include "controls/edits/KvKikanEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include "components/Dialogs.h"
#include "components/numbers/Dates.h"
#include "controls/ControlEnvironment.h"
#include "controls/ControlLook.h"
#include "controls/edits/KvEditRules.h"
#include "controls/edits/MaskedLineEdit.h"
#include "controls/edits/UpDown.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KeySending.h"

namespace {

const QColor kHoverFrame(144, 144, 255);

TUpDown* MakeUpDown(QWidget* parent, const QString& name, const QString& hint) {
  auto* ud = new TUpDown(parent);
  ud->setObjectName(name);
  ud->SetOrientation(Qt::Horizontal);
  ud->SetPosition(50);
  ud->setToolTip(hint);
  return ud;
}

}  // namespace

TKvKikanEdit::TKvKikanEdit(QWidget* parent) : QWidget(parent) {
  StartEdit_ = new TMaskedLineEdit(this);
  EndEdit_ = new TMaskedLineEdit(this);
  for (TMaskedLineEdit* e : {StartEdit_, EndEdit_}) {
    e->setFrame(false);
    // The fields are sized for their text alone: no inner margin.
    e->setTextMargins(-2, 0, -2, 0);
    e->installEventFilter(this);
  }
  UpDownS_ = MakeUpDown(this, QStringLiteral("UpDownS"), QStringLiteral("開始時を変更"));
  UpDownE_ = MakeUpDown(this, QStringLiteral("UpDownE"), QStringLiteral("終了時を変更"));
  UpDownS_->resize(kKikanUpDownWidth, 17);
  UpDownE_->resize(kKikanUpDownWidth, 17);
  setAutoFillBackground(true);
  SetControlColor(this, QApplication::palette().color(QPalette::Base));
  resize(150, 17);
  // Laid out at once: the owner sets the dates before the field is shown.
  SetStyle(-1);
  connect(qApp, &QApplication::focusChanged, this, &TKvKikanEdit::FocusChanged);
}

TKvKikanEdit::~TKvKikanEdit() = default;

bool TKvKikanEdit::Focused() const { return StartEdit_->hasFocus() || EndEdit_->hasFocus(); }

void TKvKikanEdit::Loaded() {
  if (Loaded_) return;
  Loaded_ = true;
  SetStyle(-1);
}

void TKvKikanEdit::showEvent(QShowEvent* event) {
  Loaded();
  QWidget::showEvent(event);
}

void TKvKikanEdit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The layout follows the size; the style fixes the width.
  if (!Laying_) SetStyle(-1);
}

void TKvKikanEdit::SetStyle(int value) {
  if (!StartEdit_ || !EndEdit_) return;
  if (value >= 0) Style_ = value;
  const std::optional<TKikanLayout> layout = KikanLayoutOf(Style_);
  if (!layout) {
    // Re-applying an unknown style on every resize would repeat the message
    // endlessly: only setting it says so.
    if (value < 0) return;
    ControlBeep();
    ShowMessage(QStringLiteral("PrgError TKvKikanEdit.SetStyle(%1)").arg(value));
    return;
  }
  Laying_ = true;
  EditWidth_ = layout->EditWidth;
  EditMask_ = layout->Mask;
  DispFormat_ = layout->Format;
  const int udw = UpDownS_ ? UpDownS_->width() : kKikanUpDownWidth;
  const int width = (udw + EditWidth_) * 2 + 12;
  resize(width, height());
  // The widths were made for the system's narrow Japanese font; where the
  // installed font is wider the fields' font is made smaller until a full
  // field fits, so the layout keeps its size.
  QFont fieldFont = font();
  const QString sample = QString(layout->Mask).replace(u'#', u'8');
  while (QFontMetrics(fieldFont).horizontalAdvance(sample) > EditWidth_ && fieldFont.pointSizeF() > 6)
    fieldFont.setPointSizeF(fieldFont.pointSizeF() - 0.5);
  StartEdit_->setFont(fieldFont);
  EndEdit_->setFont(fieldFont);
  const QColor color = ControlColor(this);
  if (UpDownS_) UpDownS_->setGeometry(0, 0, udw, height());
  SetControlColor(StartEdit_, color);
  StartEdit_->SetEditMask(EditMask_);
  StartEdit_->setGeometry(udw + 2, 3, EditWidth_, 13);
  const int endUpDownLeft = width - udw;
  if (UpDownE_) UpDownE_->setGeometry(endUpDownLeft, 0, udw, height());
  SetControlColor(EndEdit_, color);
  EndEdit_->SetEditMask(EditMask_);
  EndEdit_->setGeometry(endUpDownLeft - EditWidth_ + 2, 3, EditWidth_, 13);
  Laying_ = false;
  update();
}

TDateTime TKvKikanEdit::ReadField(TMaskedLineEdit* edit, TDateTime last) {
  if (!KikanLayoutOf(Style_)) return 0;
  TDateTime v = 0;
  if (ReadKikanDate(edit->MaskedText(), Style_, v)) return v;
  ControlBeep();
  if (last > 0) ShowDate(edit, last);
  return 0;
}

TDateTime TKvKikanEdit::GetDateS() { return ReadField(StartEdit_, LastStart_); }
TDateTime TKvKikanEdit::GetDateE() { return ReadField(EndEdit_, LastEnd_); }

void TKvKikanEdit::ShowDate(TMaskedLineEdit* edit, TDateTime d) {
  try {
    const QString text = FormatDateTime(DispFormat_, d);
    const QString shown = edit->IsMasked() ? edit->Mask().FormatText(text) : text;
    // The chart sets its range at every paint: a field that already shows
    // the day is left alone, so it does not repaint.
    if (edit->text() == shown && edit->cursorPosition() == 0 && !edit->isModified()) return;
    edit->SetMaskedText(text);
    // The year first: a narrow field shows its start.
    edit->setCursorPosition(0);
  } catch (...) {
    // A day that does not format leaves the field as it is.
  }
}

void TKvKikanEdit::SetDateS(TDateTime d) {
  ShowDate(StartEdit_, d);
  LastStart_ = d;
}

void TKvKikanEdit::SetDateE(TDateTime d) {
  ShowDate(EndEdit_, d);
  LastEnd_ = d;
}

void TKvKikanEdit::Commit() {
  const TDateTime s = GetDateS();
  const TDateTime e = GetDateE();
  if (s == LastStart_ && e == LastEnd_) return;
  if (s > 0 && e > 0 && s > e) {
    SetDateS(e);
    SetDateE(s);
  }
  LastStart_ = GetDateS();
  LastEnd_ = GetDateE();
  if (OnChange) OnChange(*this);
}

void TKvKikanEdit::FieldExit(TMaskedLineEdit* edit) {
  const QString text = edit->MaskedText();
  const QString filled = ZeroFillBlanks(text, EditMask_);
  if (filled != text) edit->SetMaskedText(filled);
  if (edit == StartEdit_)
    GetDateS();
  else
    GetDateE();
}

bool TKvKikanEdit::FieldKeyPress(TMaskedLineEdit* edit, QKeyEvent* e) {
  const int key = e->key();
  const int caret = edit->cursorPosition();
  const int maskLength = edit->Mask().Length();
  if (edit == StartEdit_ && ((key == Qt::Key_Right && caret >= maskLength) || key == Qt::Key_Down)) {
    SetFocus_(EndEdit_);
    return true;
  }
  if (edit == EndEdit_ && ((key == Qt::Key_Left && caret == 0) || key == Qt::Key_Up)) {
    SetFocus_(StartEdit_);
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    Commit();
    return true;
  }
  return false;
}

void TKvKikanEdit::FieldKeyRelease(TMaskedLineEdit* edit, QKeyEvent* e) {
  // Only the keypad digits move on: a full field typed on the keypad.
  const int vk = VirtualKeyOf(e->key(), e->modifiers());
  if (vk < 96 || vk > 105) return;
  if (edit->cursorPosition() < edit->Mask().Length()) return;
  if (edit == StartEdit_)
    SetFocus_(EndEdit_);
  else
    Commit();
}

bool TKvKikanEdit::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = watched == StartEdit_ ? StartEdit_ : watched == EndEdit_ ? EndEdit_ : nullptr;
  if (edit) {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (FieldKeyPress(edit, static_cast<QKeyEvent*>(event))) return true;
        break;
      case QEvent::KeyRelease:
        FieldKeyRelease(edit, static_cast<QKeyEvent*>(event));
        break;
      case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) FieldExit(edit);
        break;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TKvKikanEdit::FocusChanged(QWidget* old, QWidget* now) {
  // The whole field lost the focus: the range is taken.
  const bool wasIn = old && (old == StartEdit_ || old == EndEdit_);
  const bool isIn = now && (now == StartEdit_ || now == EndEdit_);
  if (wasIn && !isIn && now) Commit();
}

void TKvKikanEdit::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Hover_ ? kHoverFrame : kSilver);
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const QString tilde = QStringLiteral("～");
  const QFontMetrics fm(font());
  p.setPen(Qt::black);
  p.drawText(QPoint(EndEdit_->x() - fm.horizontalAdvance(tilde), 3 + fm.ascent()), tilde);
}

void TKvKikanEdit::enterEvent(QEnterEvent* event) {
  Hover_ = true;
  update();
  QWidget::enterEvent(event);
}

void TKvKikanEdit::leaveEvent(QEvent* event) {
  Hover_ = false;
  update();
  QWidget::leaveEvent(event);
}

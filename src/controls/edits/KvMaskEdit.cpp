/*
 * Keeps a typed value (StoredValue_) apart from the text on screen: what the user types stays mere
 * text until ValidateText reads it into the value, and Invalidate renders the value back over the
 * text. A visit to the field starts in DoEnter, which notes the value in ValueAtEnter_, and ends
 * in DoExit, which compares against that note. Enter, the arrows and a full field go through
 * ValidateAndMove, which checks first and moves the focus after. InCheck_ keeps a check from
 * running inside itself or again after it passed. The up-down, the calendar and the painted
 * buttons all change the same stored value, and Loaded settles which of them the field has.
 */
#include "controls/edits/KvMaskEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

#include "components/Windows.h"
#include "components/input/DateInput.h"
#include "components/numbers/Dates.h"
#include "controls/ControlEnvironment.h"
#include "controls/ControlLook.h"
#include "controls/edits/KvCalendar.h"
#include "widgetbase/FocusMoves.h"
#include "widgetbase/KelvoLib.h"
#include "widgetbase/KeySending.h"

namespace {

const QColor kYellow(255, 255, 0);  // refused when the user leaves the field
const QColor kRed(255, 0, 0);       // refused by the window's own check
const QColor kFocusFrame(80, 80, 255);
const QColor kGray(128, 128, 128);

QColor BtnFace() { return QApplication::palette().color(QPalette::Button); }

// A shared bitmap of the library data module, or our own copy when the
// module is not there (a window built without it, a test).
QPixmap SharedBitmap(const QString& name) {
  if (KelvoLibF) {
    if (name == u"KV_NEXT0") return KelvoLibF->KvNext0;
    if (name == u"KV_NEXT1") return KelvoLibF->KvNext1;
    if (name == u"KV_PRIOR0") return KelvoLibF->KvPrior0;
    if (name == u"KV_PRIOR1") return KelvoLibF->KvPrior1;
    if (name == u"KV_UP0") return KelvoLibF->KvUp0;
    if (name == u"KV_DOWN0") return KelvoLibF->KvDown0;
  }
  // Names the data module does not cover also end up here. Each bitmap is loaded once and kept for
  // later paints.
  static QHash<QString, QPixmap> own;
  auto it = own.find(name);
  if (it == own.end()) it = own.insert(name, LoadTransparentBitmap(name));
  return *it;
}

// Handed to the placement rules as t: 1 with themes, 2 without.
int UpDownT() { return ThemesEnabled() ? 1 : 2; }

bool IsNumberType(TDatType t) { return t == dtInteger || t == dtIntCurr || t == dtCurrency; }

// The date check sees the edit through this: its text as a value, and a
// colour change that re-renders the text (so the check puts it back).
class TKvEditDateInput : public TDateInputEdit {
 public:
  // Holds only a reference, so it must not outlive the edit; ValidateText makes one on the stack
  // for a single check.
  explicit TKvEditDateInput(TKvMaskEdit& edit) : Edit_(edit) {}
  QString Text() const override { return Edit_.MaskedText(); }
  void SetText(const QString& text) override { Edit_.SetMaskedText(text); }
  bool Modified() const override { return Edit_.isModified(); }
  void SetModified(bool modified) override { Edit_.setModified(modified); }
  void SetColor(const QColor& color) override { Edit_.SetColor(color); }
  // The negative length selects backwards, so the caret lands at the front of the selected part:
  // Select(3, 2) becomes setSelection(5, -2), which marks characters 3 and 4 with the caret at 3.
  void Select(int start, int length) override { Edit_.setSelection(start + length, -length); }

 private:
  TKvMaskEdit& Edit_;
};

}  // namespace

// ---- TKvUpDown -------------------------------------------------------------------

TKvUpDown::TKvUpDown(TKvMaskEdit* edit) : TUpDown(nullptr), Edit_(edit) {
  setObjectName(QStringLiteral("UpDown"));
  SetRange(-32767, 32767);
  SetPosition(0);
  SetIncrement(1);
}

// Steps the stored value of the edit, not a position of the up-down. Text typed but not yet stored
// is therefore not counted; mousePressEvent stores it before it calls this.
void TKvUpDown::Click(TUDBtnType button) {
  TKvMaskEdit* e = Edit_;
  if (!e) return;
  const TStepResult r = StepValue(e->StoredValue_, e->DataType_, button, Min_, Max_, Increment_, e->UpDnRotary);
  if (r.Changed) {
    e->SetValue(r.Value);
    // Must be up before the check below, because ValidateText reads the text and runs
    // OnAfterModify only for a modified field.
    if (r.Modified) e->setModified(true);
    if (r.Beep) ControlBeep();
    if (e->UpDnValidate) {
      // A check that passed leaves InCheck_ set, and ValidateText would then return true without
      // looking at the new value.
      e->InCheck_ = false;
      QString msg;
      bool moved = false;
      e->ValidateText(msg, kRed, moved);
      // The step has been checked, so DoExit need not check it again.
      e->setModified(false);
    }
  }
  TUpDown::Click(button);
  // Tested again because the base class ran in between; the local e would not show that the link
  // was cleared meanwhile.
  if (!Edit_) return;
  SetFocus_(e);
  if (e->AutoSelect()) e->selectAll();
}

// Puts the up-down in one of two places. Enlarged, it becomes a child of the window, so the
// position of the edit is mapped to window coordinates; at normal size it is a sibling of the edit
// and can use the geometry of the edit as it stands.
void TKvUpDown::Place() {
  TKvMaskEdit* e = Edit_;
  if (!e) return;
  const int t = UpDownT();
  const int bw = e->ButtonWidth();
  if (e->IsBigUpDown()) {
    QWidget* form = e->window();
    if (parentWidget() != form) setParent(form);
    const QPoint p = e->mapTo(form, QPoint(0, 0));
    setGeometry(BigUpDownRect(p, e->width(), bw, t, !form->isWindow(), form->height()));
    BigMode_ = true;
    // Qt hides a widget when its parent changes, so it has to be shown explicitly.
    show();
  } else {
    if (e->ButtonStyle() == ebsUpDown && parentWidget() != e->parentWidget()) setParent(e->parentWidget());
    setGeometry(NormalUpDownRect(e->geometry(), bw, t));
    BigMode_ = false;
    if (e->ButtonStyle() == ebsUpDown && parentWidget()) setVisible(!e->isHidden());
    // In this style the edit paints the two buttons itself, so the edit is what needs repainting.
    if (e->ButtonStyle() == ebsUpDownLR) e->update();
    // Comes after the visibility is set, because the text rectangle depends on whether the up-down
    // is hidden.
    e->SetEditRect();
  }
  update();
}

// Paints over the normal look only when the button colour is a special one and the pointer is
// elsewhere; under the pointer the normal look shows. For a 16 by 20 up-down, r starts at 2,2 and
// is 12 by 16, the dividing line is at 10 and the arrows are centred around 6 and 14.
void TKvUpDown::paintEvent(QPaintEvent* event) {
  TUpDown::paintEvent(event);
  if (Hover_ || !Edit_ || Edit_->BtnColor() == BtnFace()) return;
  QPainter p(this);
  const QRect r = rect().adjusted(2, 2, -2, -2);
  p.fillRect(r, Edit_->BtnColor());
  const int mid = r.top() + r.height() / 2;
  p.setPen(kGray);
  p.drawLine(r.left(), mid, r.right(), mid);
  const int cx = r.left() + r.width() / 2;
  const int upperCentre = (r.top() + mid) / 2;
  const int lowerCentre = (mid + r.bottom() + 1) / 2;
  p.drawPixmap(cx - 3, upperCentre - 2, SharedBitmap(QStringLiteral("KV_UP0")));
  p.drawPixmap(cx - 3, lowerCentre - 1, SharedBitmap(QStringLiteral("KV_DOWN0")));
}

void TKvUpDown::enterEvent(QEnterEvent* event) {
  Hover_ = true;
  update();
  // Both this up-down and the edit ask for the enlarged size when the pointer enters, so it holds
  // while the pointer crosses from one to the other.
  if (Edit_ && (Edit_->ButtonStyle() == ebsUpDown || Edit_->ButtonStyle() == ebsUpDownLR)) Edit_->SetBigUpDown(true);
  TUpDown::enterEvent(event);
}

void TKvUpDown::leaveEvent(QEvent* event) {
  Hover_ = false;
  update();
  // Shrinks only when the edit has neither the focus nor the pointer; TKvMaskEdit::leaveEvent
  // makes the matching test from the other side.
  if (Edit_ && !Edit_->hasFocus() && !Edit_->rect().contains(Edit_->mapFromGlobal(PointerPos())))
    Edit_->SetBigUpDown(false);
  TUpDown::leaveEvent(event);
}

// ---- TKvMaskEdit: value and colours ------------------------------------------------

TKvMaskEdit::TKvMaskEdit(QWidget* parent) : TMaskedLineEdit(parent) {
  ButtonWidth_ = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  BtnColor_ = BtnFace();
  SetControlColor(this, QApplication::palette().color(QPalette::Base));
  NormalColor_ = EnterColor_ = Color();
  setProperty("AutoSelect", true);
  SetAlignment(Qt::AlignLeft);
  // Every field starts with an up-down; Loaded deletes it again unless the button style needs one.
  CreateUpDown();
}

TKvMaskEdit::~TKvMaskEdit() {
  WatchForOutsideClicks(false);
  FocusNext = FocusPrior = FocusLeft = FocusRight = nullptr;
  // The up-down may belong to the window, to the parent of the edit or to nobody, but never to the
  // edit, so Qt would not delete it along with the edit.
  delete UpDown_.data();
}

// Gives the stored value: text being typed does not show here until a check has taken it.
QVariant TKvMaskEdit::Value() const { return VarToDataType(StoredValue_, DataType_); }

// An empty value stays empty and is not converted. ValueAtEnter_ follows, so a value set by the
// program is what a cancelled calendar goes back to, and DoExit does not count it as a change.
void TKvMaskEdit::SetValue(const QVariant& v) {
  StoredValue_ = VarIsEmpty(v) ? QVariant() : VarToDataType(v, DataType_);
  ValueAtEnter_ = StoredValue_;
  Invalidate();
}

// Overwrites the shown text with the stored value, so typed text that no check has stored is lost.
// Store first where the text matters.
void TKvMaskEdit::Invalidate() {
  SetMaskedText(VarToDispText(StoredValue_, DataType_, DispMask_, true));
  update();
}

QColor TKvMaskEdit::Color() const { return ControlColor(this); }

void TKvMaskEdit::SetColor(const QColor& c) {
  // An unchanged colour returns before the rendering below, so typed text survives it.
  if (c == Color()) return;
  SetControlColor(this, c);
  // A colour change repaints, and every repaint shows the stored value.
  Invalidate();
}

void TKvMaskEdit::SetColors(const QColor& color, const QColor& fontColor) {
  SetColor(color);
  // NormalColor_ has to follow, or the next successful check would put the old colour back.
  NormalColor_ = EnterColor_ = color;
  QPalette pal = palette();
  pal.setColor(QPalette::Text, fontColor);
  setPalette(pal);
  if (UpDown_) PlaceUpDown();
}

void TKvMaskEdit::Clear() {
  SetColor(NormalColor_);
  SetValue(QVariant());
}

// With setModified the text is read and stored even if the user never touched it. Without it an
// untouched text only goes through OnValidate, and a refusal there colours the field but still
// returns true.
bool TKvMaskEdit::Validate(QString& errMsg, bool setModified) {
  InCheck_ = false;
  if (setModified) this->setModified(true);
  bool moved = false;
  return ValidateText(errMsg, kRed, moved);
}

// ---- set-up ------------------------------------------------------------------------

void TKvMaskEdit::Loaded() {
  if (Loaded_) return;
  Loaded_ = true;
  NormalColor_ = EnterColor_ = Color();
  if (ButtonStyle_ == ebsUpDown) {
    CreateUpDown();
    PlaceUpDown();
  } else if (ButtonStyle_ == ebsUpDownLR) {
    CreateUpDown();
    // Here the up-down serves only to step the value when a painted button is pressed. Without a
    // parent it would be a window of its own if shown, so it stays hidden.
    UpDown_->setParent(nullptr);
    UpDown_->hide();
  } else {
    DropUpDown();
  }
  KeepSelection_ = false;
  BigActive_ = false;
  SetEditRect();
}

void TKvMaskEdit::CreateUpDown() {
  if (!UpDown_) UpDown_ = new TKvUpDown(this);
}

void TKvMaskEdit::DropUpDown() {
  delete UpDown_.data();
  UpDown_ = nullptr;
}

void TKvMaskEdit::PlaceUpDown() {
  if (UpDown_) UpDown_->Place();
}

void TKvMaskEdit::SetAlignment(Qt::Alignment a) {
  Alignment_ = a;
  // Vertical centring is added for Qt only; Alignment_ keeps what the caller passed.
  setAlignment(a | Qt::AlignVCenter);
}

void TKvMaskEdit::SetAutoSelect(bool on) {
  AutoSelect_ = on;
  setProperty("AutoSelect", on);
}

void TKvMaskEdit::SetBtnColor(const QColor& c) {
  BtnColor_ = c;
  if (UpDown_) UpDown_->update();
  update();
}

// Can change the style at run time. An up-down the new style does not show is detached and hidden,
// not deleted, so switching back finds it again.
void TKvMaskEdit::SetButtonStyle(TEditButtonStyle s) {
  if (s == ButtonStyle_) return;
  // Before the new style is assigned: CloseUp does nothing unless the style is still the calendar
  // one, and the calendar would stay open.
  CloseUp(false);
  ButtonStyle_ = s;
  if (s == ebsUpDown) {
    CreateUpDown();
    PlaceUpDown();
  } else if (UpDown_) {
    UpDown_->setParent(nullptr);
    UpDown_->hide();
  } else if (s == ebsUpDownLR) {
    CreateUpDown();
  }
  SetEditRect();
  update();
}

// Before Loaded, a new type drops both masks and takes the defaults of the type, so masks have to
// be set after the type. Once loaded, the existing masks, alignment and length are kept.
void TKvMaskEdit::SetDataType(TDatType t) {
  DataType_ = t;
  if (!Loaded_) {
    // A new field takes the layout defaults of its type.
    DispMask_.clear();
    EditMaskProp_.clear();
    SetEditMask(QString());
    const TDataTypeDefaults d = DataTypeDefaults(t);
    if (d.Applies) {
      SetAlignment(d.Alignment);
      SetMaxLength(d.MaxLength);
    }
  }
  ApplyEditMask();
  Invalidate();
}

void TKvMaskEdit::SetDispMask(const QString& m) {
  if (m != DispMask_) DispMask_ = m;
  Invalidate();
}

// The requested mask is remembered even for number types, where it is not put on the text:
// EffectiveEditMask still uses it to filter keys and to count decimals.
void TKvMaskEdit::SetEditMask_(const QString& m) {
  if (m != EditMaskProp_) {
    EditMaskProp_ = m;
    ApplyEditMask();
  }
  Invalidate();
}

// The limit reaches Qt only without a mask, since a mask fixes the length itself; 32767 is the
// default of QLineEdit. MaxLength_ keeps the wished length either way, because keyReleaseEvent
// moves on when it is reached.
void TKvMaskEdit::SetMaxLength(int n) {
  MaxLength_ = n;
  setMaxLength(n > 0 && !IsMasked() ? n : 32767);
}

void TKvMaskEdit::SetRightMargin(int m) {
  RightMargin_ = m;
  SetEditRect();
}

void TKvMaskEdit::ApplyEditMask() {
  if (IsNumberType(DataType_)) {
    // Numbers are typed freely and filtered key by key.
    SetEditMask(QString());
  } else if (!EditMaskProp_.isEmpty()) {
    SetEditMask(EditMaskProp_);
  } else if (DataType_ == dtDate || DataType_ == dtTime || DataType_ == dtDateTime) {
    SetEditMask(DefaultMaskOf(DataType_, false));
  }
  // The limit depends on whether a mask is in force, so it is applied again after each change of
  // mask.
  SetMaxLength(MaxLength_);
}

QString TKvMaskEdit::EffectiveEditMask() const {
  return EditMaskProp_.isEmpty() ? DefaultMaskOf(DataType_, false) : EditMaskProp_;
}

// Reserves room for the buttons through the text margins. The right and bottom of a QRect are
// inclusive, hence the 1 taken off: with a client area 96 wide and a text rectangle from 1 with
// width 78, right() is 78 and the right margin is 96 - 78 - 1 = 17.
void TKvMaskEdit::SetEditRect() {
  const int fw = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
  const QSize client = size() - QSize(2 * fw, 2 * fw);
  const bool hasUpDown = UpDown_ != nullptr;
  const bool upDownHidden = hasUpDown && UpDown_->isHidden();
  const QRect r = EditTextRect(ButtonStyle_, client, ButtonWidth_, RightMargin_, parentWidget() != nullptr, hasUpDown,
                               upDownHidden);
  if (r.isNull()) {
    setTextMargins(0, 0, 0, 0);
    return;
  }
  // The text rectangle as margins inside the frame.
  setTextMargins(r.left(), r.top(), client.width() - r.right() - 1, std::max(0, client.height() - r.bottom() - 1));
}

// ---- the check -----------------------------------------------------------------------

bool TKvMaskEdit::IsActiveControl() const { return window()->focusWidget() == this; }

void TKvMaskEdit::SelectAllOrCollapse() {
  if (AutoSelect_)
    selectAll();
  else
    deselect();
}

// The one way from typed text to stored value. A modified text is first checked by type, then
// stored and rendered, then shown to OnAfterModify and OnValidate. A refusal by type keeps the old
// stored value, while a refusal by OnValidate comes after storing, so the refused value stays in
// StoredValue_. focusMoved tells the caller that a handler took the focus elsewhere.
bool TKvMaskEdit::ValidateText(QString& errMsg, const QColor& errColor, bool& focusMoved) {
  focusMoved = false;
  // Also true after a check that passed, until DoEnter, DoExit, Validate or a step clears the
  // flag, so the same entry is not checked twice.
  if (InCheck_) return true;
  InCheck_ = true;
  bool canNext = true;
  const bool modified = isModified();
  bool answer = true;

  if (modified) {
    TKvEditDateInput input(*this);
    bool ok = true;
    CheckDateInput(input, ok, errMsg, DataType_, errColor);
    if (!ok) {
      // With the flag down, leaving without further typing goes through DoExit without a second
      // check.
      setModified(false);
      InCheck_ = false;
      // Tells the next DoEnter not to select everything, so the wrong part stays marked.
      KeepSelection_ = true;
      if (!hasFocus() && !LettingGo_) {
        // Back into the field without running the entry again, the wrong
        // part still selected.
        const int start = selectionStart(), length = selectionLength();
        // While this is set, focusInEvent skips DoEnter, which would take a new ValueAtEnter_ and
        // change the selection.
        TakingFocusBack_ = true;
        SetFocus_(this);
        TakingFocusBack_ = false;
        // selectionStart() is -1 when nothing was selected; then there is nothing to restore.
        if (start >= 0) setSelection(start + length, -length);
      }
      if (AutoDropDown_ && ButtonStyle_ == ebsCalendar) DropDown();
      return false;
    }
    StoredValue_ = VarToDataType(MaskedText(), DataType_);
    SetMaskedText(VarToDispText(StoredValue_, DataType_, DispMask_, true));
  }

  if (modified && OnAfterModify) {
    OnAfterModify(*this);
    // If the handler left the focus here, the field may be checked again at once; otherwise
    // ValidateAndMove must not move the focus a second time.
    if (IsActiveControl()) {
      focusMoved = false;
      InCheck_ = false;
    } else {
      focusMoved = true;
    }
  }

  canNext = true;
  if (OnValidate) {
    // The handler sees the flag as it was when the check began, whatever the rendering above did
    // to it.
    setModified(modified);
    errMsg.clear();
    OnValidate(*this, canNext, errMsg);
    if (modified) answer = canNext;
  }

  // A refusal of an untouched text colours the field but lets it go.
  SetColor(canNext ? NormalColor_ : errColor);

  if (answer)
    errMsg.clear();
  else
    ShowInvalid(errColor);

  // Needed even after SetColor, which renders only when the colour really changes.
  Invalidate();
  setModified(false);
  if (!answer) {
    // The repaint dropped the selection: the refused text is selected again.
    SelectAllOrCollapse();
    // The field kept the focus: what the user types next is checked again.
    InCheck_ = false;
  }
  return answer;
}

// While LettingGo_ is set, the colour and the beep still come but the focus is not pulled back.
void TKvMaskEdit::ShowInvalid(const QColor& errColor) {
  SetColor(errColor);
  ControlBeep();
  if (!hasFocus() && !LettingGo_) {
    TakingFocusBack_ = true;
    SetFocus_(this);
    TakingFocusBack_ = false;
  }
  SelectAllOrCollapse();
  if (AutoDropDown_ && ButtonStyle_ == ebsCalendar) DropDown();
}

// Goes back to the value at the start of the visit, or to the last one set by SetValue; used when
// the calendar closes without a choice.
void TKvMaskEdit::RevertValue() {
  SetColor(NormalColor_);
  StoredValue_ = ValueAtEnter_;
  Invalidate();
  if (AutoSelect_) {
    selectAll();
  } else {
    deselect();
    setCursorPosition(0);
  }
}

// Checks, then moves: D and R forward, U and L back. The later tests win: a refusal gives '-', a
// focus already moved by a handler gives '*' even after a refusal, and KeepFocus gives '-' over
// both.
void TKvMaskEdit::ValidateAndMove(char direction) {
  QString msg;
  bool moved = false;
  const bool ok = ValidateText(msg, kYellow, moved);
  char d = direction;
  if (!ok) d = '-';
  if (moved) d = '*';
  if (KeepFocus) d = '-';
  switch (d) {
    case 'D':
      if (FocusNext)
        SetFocus_(FocusNext);
      else
        FocusNextCtlShift(this, 1, false);
      break;
    case 'U':
      if (FocusPrior)
        SetFocus_(FocusPrior);
      else
        FocusNextCtlShift(this, 2, false);
      break;
    case 'L':
      if (FocusLeft)
        SetFocus_(FocusLeft);
      else
        FocusNextCtlShift(this, 2, false);
      break;
    case 'R':
      if (FocusRight)
        SetFocus_(FocusRight);
      else
        FocusNextCtlShift(this, 1, false);
      break;
    case '-':
      // The focus stays, so no focus event will come; the visit is started afresh by hand.
      DoEnter();
      break;
    default:
      break;
  }
}

// ---- focus ---------------------------------------------------------------------------

void TKvMaskEdit::DoEnter() {
  if (OnEnter) OnEnter(*this);
  setModified(false);
  LastKey_ = 0;
  ValueAtEnter_ = StoredValue_;
  InCheck_ = false;
  EnterColor_ = Color();
  if (!IsMasked()) setText(VarToDispText(Value(), DataType_, EditMaskProp_, false));
  if (AutoSelect_) {
    // A selection of two or more characters, made with the mouse for example, is left as it is.
    if (!KeepSelection_ && selectedText().size() <= 1) selectAll();
  } else if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    deselect();
    setCursorPosition(0);
  }
  KeepSelection_ = false;
}

void TKvMaskEdit::DoExit() {
  // The field is not being left while its calendar is open.
  if (DroppedDown_) return;
  CloseUp(false);
  if (isModified()) {
    QString msg;
    bool moved = false;
    // With UpDnValidate a refused value is shown but never holds the focus.
    LettingGo_ = UpDnValidate;
    const bool ok = ValidateText(msg, kYellow, moved);
    LettingGo_ = false;
    // The check has taken the focus back, so this is no exit: OnExit is not called.
    if (!ok && !UpDnValidate) return;
  }
  // Emptiness is compared separately, so going from empty to a value counts as a change whatever
  // SameTypedValue says.
  const bool changed =
      !SameTypedValue(ValueAtEnter_, StoredValue_, DataType_) || VarIsEmpty(ValueAtEnter_) != VarIsEmpty(StoredValue_);
  InCheck_ = false;
  if (OnExit) OnExit(*this);
  if (isReadOnly()) SetColor(EnterColor_);
  Invalidate();
  // After the exit the flag no longer means unchecked text but that the value changed during this
  // visit; DoEnter clears it.
  setModified(changed);
}

// Activating the window again or opening a menu is no entry or exit of the
// field: only a focus move between the window's controls is.
static bool IsFieldMove(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void TKvMaskEdit::focusInEvent(QFocusEvent* e) {
  TMaskedLineEdit::focusInEvent(e);
  // The focus returning after a refusal continues the old visit and starts no new one.
  if (TakingFocusBack_ || !IsFieldMove(e->reason())) return;
  if (ImeSmodeNone) SavedSentenceMode_ = SetImeSentenceMode(0);
  SetBigUpDown(true);
  DoEnter();
}

void TKvMaskEdit::focusOutEvent(QFocusEvent* e) {
  TMaskedLineEdit::focusOutEvent(e);
  if (!IsFieldMove(e->reason())) return;
  // A saved mode of 0 equals the one set on entry, so there is nothing to restore.
  if (ImeSmodeNone && SavedSentenceMode_ != 0) SetImeSentenceMode(SavedSentenceMode_);
  SetBigUpDown(false);
  DoExit();
}

// ---- keys ------------------------------------------------------------------------------

bool TKvMaskEdit::HandleCalendarKey(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers();
  const bool alt = mods & Qt::AltModifier;
  const int key = e->key();
  if (DroppedDown_ && !alt && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
    CloseUp(key != Qt::Key_Escape);
    return true;
  }
  if ((key == Qt::Key_Up || key == Qt::Key_Down) &&
      (mods & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier))) {
    if (DroppedDown_)
      CloseUp(false);
    else
      DropDown();
    return true;
  }
  if (DroppedDown_ && Calendar_) {
    // Keys walk the calendar; typed characters go nowhere.
    Calendar_->FeedKey(e);
    return true;
  }
  return false;
}

// A key passes the calendar, then OnKeyDown_, then the moves of the field, then OnKeyDown, and
// last the character filter. A handler that sets key to 0 stops a key that types nothing; a typed
// character still goes on and is stopped by OnKeyPress instead.
void TKvMaskEdit::keyPressEvent(QKeyEvent* e) {
  e->accept();
  if (ButtonStyle_ == ebsCalendar && HandleCalendarKey(e)) return;
  const Qt::KeyboardModifiers shift = e->modifiers();
  LastKey_ = VirtualKeyOf(e->key(), shift);
  int key = LastKey_;
  if (OnKeyDown_) OnKeyDown_(*this, key, shift);
  if (key != 0 && !(shift & Qt::AltModifier)) {
    const bool stepper = (ButtonStyle_ == ebsUpDown || ButtonStyle_ == ebsUpDownLR) && UpDown_;
    if (key == VK_RETURN && !(shift & Qt::ControlModifier)) {
      // Enter goes forward and Shift+Enter back; Ctrl+Enter passes here and is dropped further
      // down.
      ValidateAndMove(shift & Qt::ShiftModifier ? 'U' : 'D');
      return;
    }
    if (key == VK_UP) {
      if (stepper)
        UpDown_->Click(btNext);
      else
        ValidateAndMove('U');
      return;
    }
    if (key == VK_DOWN) {
      if (stepper)
        UpDown_->Click(btPrev);
      else
        ValidateAndMove('D');
      return;
    }
    // VK_F1 + 1 is F2. Insert or F2 switches between all and nothing selected, and the keypad
    // Insert counts too.
    if ((key == VK_INSERT || key == VK_F1 + 1) && (shift & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (selectedText().size() <= 1)
        selectAll();
      else
        deselect();
      return;
    }
  }
  if (key != 0 && OnKeyDown) OnKeyDown(*this, key, shift);

  // The typed character.
  const QString typed = e->text();
  // Keys without a printable character go to the base class, among them Backspace, whose text is
  // the control character 8.
  if (typed.isEmpty() || (shift & (Qt::ControlModifier | Qt::AltModifier)) || typed.at(0).unicode() < 32) {
    if (key == 0 && LastKey_ != 0) return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    TMaskedLineEdit::keyPressEvent(e);
    return;
  }
  QChar ch = typed.at(0);
  const QString t = text();
  // The last member tells whether the whole text is selected, in which case the new character
  // replaces all of it.
  const TTypingState state{t, cursorPosition(), hasSelectedText() && selectedText().size() == t.size()};
  if (!KeyCharAccepted(ch, DataType_, state, EffectiveEditMask())) {
    ControlBeep();
    return;
  }
  if (OnKeyPress) {
    OnKeyPress(*this, ch);
    // The handler swallows the character by setting it to null.
    if (ch.isNull()) return;
  }
  if (ch != typed.at(0)) {
    // QLineEdit inserts the text of the event, so a changed character needs an event of its own
    // with the same key and modifiers.
    QKeyEvent changed(e->type(), e->key(), e->modifiers(), QString(ch), e->isAutoRepeat(), e->count());
    TMaskedLineEdit::keyPressEvent(&changed);
    return;
  }
  TMaskedLineEdit::keyPressEvent(e);
}

void TKvMaskEdit::keyReleaseEvent(QKeyEvent* e) {
  e->accept();
  if (ButtonStyle_ == ebsCalendar && DroppedDown_ && Calendar_) {
    Calendar_->FeedKey(e);
    return;
  }
  const int vk = VirtualKeyOf(e->key(), e->modifiers());
  // Enter, Tab, the arrows and the other movement keys have done their work
  // on the press: nothing happens on their release.
  if (!(vk == 8 || vk == 32 || (vk >= 41 && vk <= 255))) return;
  int key = vk;
  if (OnKeyUp) OnKeyUp(*this, key, e->modifiers());
  TMaskedLineEdit::keyReleaseEvent(e);
  const int caret = cursorPosition();
  // A full field moves on by itself. This waits for the release because only then is the character
  // in the text: with MaxLength_ 4 and "1234", the caret is at 4 and the character tested is the
  // '4' at index 3.
  if (MaxLength_ > 0 && caret >= MaxLength_ && caret > 0 && caret <= text().size() &&
      IsValidKeyChar(text().at(caret - 1), DataType_))
    ValidateAndMove('D');
  if (DataType_ == dtCurrency && isModified() &&
      CurrencyDecimalsComplete(EffectiveEditMask(), text(), cursorPosition()))
    ValidateAndMove('D');
}

// ---- calendar ----------------------------------------------------------------------------

void TKvMaskEdit::DropDown() {
  if (ButtonStyle_ != ebsCalendar || DroppedDown_) return;
  if (!Calendar_) {
    Calendar_ = new TKvCalendar(this);
    Calendar_->OnDateChanged = [this](const QDate& date) {
      // Only the text follows while the user walks the days; the stored value waits for CloseUp,
      // so closing without a choice can undo it.
      SetMaskedText(VarToDispText(QVariant(static_cast<int>(QDateToDate(date))), dtDate, DispMask_, true));
      setCursorPosition(text().size());
    };
    Calendar_->OnDatePicked = [this](const QDate& date) {
      // Set before closing, because CloseUp takes the day from the calendar.
      Calendar_->SetDate(QDateToDate(date));
      CloseUp(true);
    };
  }
  TDateTime date = VarToDataType(StoredValue_, dtDate).toInt();
  if (date == 0) {
    // The typed text, read with the reader of its form.
    const QString t = MaskedText();
    // The reader gets a two-digit year: "2024/05/17" is cut to "24/05/17".
    date = YyMmDdToDate(t.size() == 10 && t.at(4) == u'/' ? t.mid(2) : t);
  }
  Calendar_->SetDate(date);
  // Set before the calendar appears, so a loss of focus while it opens is not taken for an exit.
  DroppedDown_ = true;
  Calendar_->DropDownUnder(QRect(mapToGlobal(QPoint(0, 0)), size()));
  WatchForOutsideClicks(true);
  setFocus(Qt::OtherFocusReason);
}

void TKvMaskEdit::CloseUp(bool accept) {
  if (ButtonStyle_ != ebsCalendar || !DroppedDown_) return;
  StopTracking();
  if (Calendar_) Calendar_->CloseUp();
  // Cleared before the move below, or DoExit would return without finishing the visit.
  DroppedDown_ = false;
  WatchForOutsideClicks(false);
  if (accept) {
    const TDateTime date = Calendar_ ? Calendar_->Date() : 0;
    StoredValue_ = VarToDataType(QVariant(static_cast<int>(date)), DataType_);
    SetMaskedText(VarToDispText(StoredValue_, DataType_, DispMask_, true));
    // Marks the picked day as an entry, so ValidateAndMove checks it and runs the handlers as for
    // typed text.
    setModified(true);
    ValidateAndMove('D');
  } else {
    RevertValue();
  }
}

// The filter sits on the whole application and sees every event, so it is installed only while the
// calendar is open.
void TKvMaskEdit::WatchForOutsideClicks(bool on) {
  if (on == WatchingClicks_) return;
  WatchingClicks_ = on;
  if (on)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool TKvMaskEdit::eventFilter(QObject* watched, QEvent* event) {
  // A press anywhere but on the field or its calendar, or another program
  // taking over, closes the calendar without taking its day.
  if (DroppedDown_ && event->type() == QEvent::ApplicationDeactivate) CloseUp(false);
  // Mouse presses also reach objects that are not widgets; the type is tested before the cast.
  if (DroppedDown_ && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    const bool ours = w == this || isAncestorOf(w) || (Calendar_ && (w == Calendar_ || Calendar_->isAncestorOf(w)));
    if (!ours) CloseUp(false);
  }
  return TMaskedLineEdit::eventFilter(watched, event);
}

// ---- buttons and mouse -------------------------------------------------------------------

QRect TKvMaskEdit::GetButtonRect(bool leftButton) const {
  const int fw = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
  const QSize client = size() - QSize(2 * fw, 2 * fw);
  const QRect r = ButtonRect(ButtonStyle_, leftButton, client, ButtonWidth_, Ctl3D);
  return r.isNull() ? r : r.translated(fw, fw);
}

bool TKvMaskEdit::IsOnButton(const QPoint& p) const {
  if (GetButtonRect(false).contains(p)) return true;
  return ButtonStyle_ == ebsUpDownLR && GetButtonRect(true).contains(p);
}

bool TKvMaskEdit::IsBigUpDown() const {
  return AutoBtnBig_ && ButtonStyle_ == ebsUpDown && UpDown_ && isEnabled() && BigActive_;
}

// Asked for when the pointer or the focus arrives and withdrawn when they leave. Before Loaded
// every request counts as a withdrawal.
void TKvMaskEdit::SetBigUpDown(bool active) {
  if (!active || !Loaded_) {
    const bool wasBig = UpDown_ && UpDown_->BigMode();
    BigActive_ = false;
    // Placing only after a real enlargement spares a new layout each time the pointer leaves.
    if (wasBig) PlaceUpDown();
    return;
  }
  BigActive_ = true;
  if (IsBigUpDown()) {
    PlaceUpDown();
    UpDown_->raise();
  }
}

// Keeps the pressed look only while the pointer is over the button and repaints just the button
// that changed.
void TKvMaskEdit::TrackButton(const QPoint& p) {
  const bool right = GetButtonRect(false).contains(p);
  if (right != RightPressed_) {
    RightPressed_ = right;
    update(GetButtonRect(false));
  }
  if (ButtonStyle_ == ebsUpDownLR) {
    const bool left = GetButtonRect(true).contains(p);
    if (left != LeftPressed_) {
      LeftPressed_ = left;
      update(GetButtonRect(true));
    }
  }
}

void TKvMaskEdit::StopTracking() {
  if (!Tracking_) return;
  // A point outside both buttons, so each pressed one is released and repainted.
  TrackButton(QPoint(-1, -1));
  Tracking_ = false;
}

void TKvMaskEdit::mousePressEvent(QMouseEvent* e) {
  const bool hasButtons = ButtonStyle_ != ebsNone && ButtonStyle_ != ebsUpDown;
  if (hasButtons) {
    if (DroppedDown_) {
      // The press that closes the calendar does not open it again, even on the button; it goes on
      // to the text.
      CloseUp(false);
    } else if (e->button() == Qt::LeftButton && IsOnButton(e->position().toPoint())) {
      Tracking_ = true;
      TrackButton(e->position().toPoint());
      // Copied before the handler runs, because anything that stops the tracking clears both
      // members.
      const bool right = RightPressed_, left = LeftPressed_;
      if (right && OnButtonClick) OnButtonClick(*this);
      if (left && OnButtonClick) OnButtonClick(*this);
      // Does nothing except in the calendar style.
      DropDown();
      if (ButtonStyle_ == ebsUpDownLR && UpDown_) {
        // The text is taken as it stands, then stepped.
        StoredValue_ = VarToDataType(MaskedText(), DataType_);
        SetMaskedText(VarToDispText(StoredValue_, DataType_, DispMask_, true));
        // The right button steps up and the left one down; ReverseButton swaps them.
        const bool up = right != ReverseButton;
        UpDown_->Click(up ? btNext : btPrev);
      }
      e->accept();
      return;
    }
  }
  TMaskedLineEdit::mousePressEvent(e);
}

void TKvMaskEdit::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (ButtonStyle_ != ebsNone && ButtonStyle_ != ebsUpDown)
    setCursor(IsOnButton(p) ? Qt::ArrowCursor : Qt::IBeamCursor);
  if (Tracking_) {
    TrackButton(p);
    if (DroppedDown_ && Calendar_) {
      const QPoint global = mapToGlobal(p);
      const QPoint inCalendar = Calendar_->mapFromGlobal(global);
      if (Calendar_->rect().contains(inCalendar)) {
        // Pressed on the button and dragged into the calendar: the calendar
        // takes over the press, so a release on a day picks it.
        StopTracking();
        QWidget* target = Calendar_->childAt(inCalendar);
        if (!target) target = Calendar_;
        QMouseEvent press(QEvent::MouseButtonPress, target->mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
      }
    }
    e->accept();
    return;
  }
  TMaskedLineEdit::mouseMoveEvent(e);
}

void TKvMaskEdit::mouseReleaseEvent(QMouseEvent* e) {
  // Read before StopTracking clears it, so the release that ends a button press does not reach the
  // text.
  const bool tracked = Tracking_;
  StopTracking();
  if (tracked) {
    e->accept();
    return;
  }
  TMaskedLineEdit::mouseReleaseEvent(e);
}

void TKvMaskEdit::wheelEvent(QWheelEvent* e) {
  // The wheel never changes the value nor scrolls the window behind.
  e->accept();
  if (ButtonStyle_ == ebsCalendar && DroppedDown_ && Calendar_) {
    // Each wheel event counts as one arrow key, however far the wheel turned.
    const int key = e->angleDelta().y() < 0 ? Qt::Key_Down : Qt::Key_Up;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    Calendar_->FeedKey(&press);
  }
}

void TKvMaskEdit::PaintButtons(QPainter& p) {
  switch (ButtonStyle_) {
    case ebsDropDown:
    case ebsCalendar: {
      QStyleOptionButton opt;
      opt.initFrom(this);
      opt.rect = GetButtonRect(false);
      opt.state |= RightPressed_ ? QStyle::State_Sunken : QStyle::State_Raised;
      if (RightPressed_) opt.features |= QStyleOptionButton::Flat;
      style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
      QStyleOption arrow;
      arrow.initFrom(this);
      arrow.rect = opt.rect.adjusted(3, 3, -3, -3).translated(RightPressed_ ? 1 : 0, RightPressed_ ? 1 : 0);
      style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
      break;
    }
    case ebsEllipsis: {
      const QRect r = GetButtonRect(false);
      QStyleOptionButton opt;
      opt.initFrom(this);
      opt.rect = r;
      opt.state |= RightPressed_ ? QStyle::State_Sunken : QStyle::State_Raised;
      if (RightPressed_) opt.features |= QStyleOptionButton::Flat;
      style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
      // The three dots scale with the button: at a width of 17 each is 2 wide and they start 3, 7
      // and 11 from the left edge.
      const int w = r.width() > 7 ? r.width() / 8 : 1;
      const int shiftBy = RightPressed_ ? 1 : 0;
      const int x = r.left() + r.width() / 2 - 1 + shiftBy;
      const int y = r.top() + r.height() / 2 - 1 + shiftBy;
      for (int dx : {-2 * w, 0, 2 * w}) p.fillRect(QRect(x + dx, y, w, w), Qt::black);
      break;
    }
    case ebsUpDownLR: {
      const QColor frame = !isEnabled() ? kSilver : hasFocus() ? kFocusFrame : kGray;
      for (bool left : {true, false}) {
        const QRect r = GetButtonRect(left);
        p.fillRect(r, BtnColor_);
        p.setPen(frame);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const bool pressed = left ? LeftPressed_ : RightPressed_;
        // A pressed button shifts its picture by one pixel right and down.
        const int cx = r.left() + r.width() / 2 + (pressed ? 1 : 0);
        const int cy = r.top() + r.height() / 2 + (pressed ? 1 : 0);
        if (left)
          p.drawPixmap(cx - 5, cy - 6,
                       SharedBitmap(isEnabled() ? QStringLiteral("KV_PRIOR0") : QStringLiteral("KV_PRIOR1")));
        else
          p.drawPixmap(cx - 5, cy - 4,
                       SharedBitmap(isEnabled() ? QStringLiteral("KV_NEXT0") : QStringLiteral("KV_NEXT1")));
      }
      break;
    }
    default:
      break;
  }
}

void TKvMaskEdit::paintEvent(QPaintEvent* e) {
  TMaskedLineEdit::paintEvent(e);
  // The up-down of the ebsUpDown style is a widget of its own and paints itself.
  if (ButtonStyle_ == ebsNone || ButtonStyle_ == ebsUpDown) return;
  QPainter p(this);
  PaintButtons(p);
}

// ---- life cycle and neighbours -------------------------------------------------------

void TKvMaskEdit::showEvent(QShowEvent* e) {
  if (!Loaded_) Loaded();
  TMaskedLineEdit::showEvent(e);
}

void TKvMaskEdit::moveEvent(QMoveEvent* e) {
  TMaskedLineEdit::moveEvent(e);
  // The up-down is no child of the edit and does not move with it on its own.
  PlaceUpDown();
}

void TKvMaskEdit::resizeEvent(QResizeEvent* e) {
  TMaskedLineEdit::resizeEvent(e);
  if (UpDown_)
    PlaceUpDown();
  else
    SetEditRect();
}

void TKvMaskEdit::enterEvent(QEnterEvent* e) {
  SetBigUpDown(true);
  TMaskedLineEdit::enterEvent(e);
}

void TKvMaskEdit::leaveEvent(QEvent* e) {
  // The enlarged up-down stays while the pointer went over to it.
  const bool overUpDown =
      UpDown_ && UpDown_->isVisible() && UpDown_->rect().contains(UpDown_->mapFromGlobal(PointerPos()));
  if (!hasFocus() && !overUpDown) SetBigUpDown(false);
  TMaskedLineEdit::leaveEvent(e);
}

void TKvMaskEdit::changeEvent(QEvent* e) {
  TMaskedLineEdit::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) {
    // Not being a child, the up-down does not inherit the disabled state.
    if (UpDown_ && (ButtonStyle_ == ebsUpDown || ButtonStyle_ == ebsUpDownLR)) UpDown_->setEnabled(isEnabled());
    update();
  } else if (e->type() == QEvent::FontChange) {
    SetEditRect();
  }
}

bool TKvMaskEdit::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::ParentChange:
      // The up-down has to follow the edit to its new parent.
      if (ButtonStyle_ == ebsUpDown) PlaceUpDown();
      break;
    // Showing or hiding the edit alone would leave the up-down beside it unchanged, so both events
    // are passed on.
    case QEvent::ShowToParent:
      if (ButtonStyle_ == ebsUpDown && UpDown_ && UpDown_->parentWidget()) UpDown_->show();
      break;
    case QEvent::HideToParent:
      if (ButtonStyle_ == ebsUpDown && UpDown_ && UpDown_->parentWidget()) UpDown_->hide();
      break;
    default:
      break;
  }
  return TMaskedLineEdit::event(e);
}

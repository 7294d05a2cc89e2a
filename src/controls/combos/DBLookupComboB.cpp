/*
 * Extends the lookup combo with three sibling widgets that it owns and places: a label at its
 * left, a value text at its right, and a panel that shows the same value inside the combo when the
 * text's border style is sbsHide. Moves, resizes, shows and parent changes lead to
 * LayoutCompanions. A new key reaches KeyValueChanged, which locates its row in the list dataset
 * and copies fields to the value text and ListVal1 to ListVal4. Keys and the wheel step through
 * rows, move the focus or work the list, depending on the modifiers and on whether the list is
 * open.
 */
#include "controls/combos/DBLookupComboB.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>

#include "components/Dialogs.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "widgetbase/FocusMoves.h"
#include "widgetbase/KelvoLib.h"

namespace {
// The input method's "no sentence conversion" mode.
constexpr int ImeSmodeNoneValue = 0;
}  // namespace

// ---- TLabel_

TLabel_::TLabel_(QWidget* parent) : TKvLabelA(parent) { SetBorderStyle(sbsNone); }

// The label's right edge stays at the combo, so a new width has to move its left edge.
void TLabel_::resizeEvent(QResizeEvent* e) {
  TKvLabelA::resizeEvent(e);
  if (owner_) owner_->LayoutCompanions();
}

// ---- TDBText_

TDBText_::TDBText_(QWidget* parent) : TKvLabelA(parent) {}

// Under sbsHide the hidden text's x is the panel's offset inside the combo, so a change of its
// bounds has to move the panel.
void TDBText_::BoundsChanged() {
  if (owner_ && BorderStyle() == sbsHide) owner_->LayoutCompanions();
}

void TDBText_::SetLeft(int left) {
  if (left == x()) return;
  move(left, y());
  if (!isVisible()) BoundsChanged();  // a visible one hears of it by its move event
}

void TDBText_::moveEvent(QMoveEvent* e) {
  TKvLabelA::moveEvent(e);
  BoundsChanged();
}

void TDBText_::resizeEvent(QResizeEvent* e) {
  TKvLabelA::resizeEvent(e);
  BoundsChanged();
}

// ---- TDBLookupComboBoxB

TDBLookupComboBoxB::TDBLookupComboBoxB(QWidget* parent) : TDBLookupComboBox(parent) {
  resize(80, height());
  fixedColor_ = QApplication::palette().color(QPalette::Button);
  QWidget* host = parentWidget();
  // The companions are children of the combo's parent, not of the combo, so they do not move or
  // die with it: LayoutCompanions places them and the destructor deletes them.
  label_ = new TLabel_(host);
  label_->owner_ = this;
  label_->setBuddy(this);
  dbText_ = new TDBText_(host);
  dbText_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  dbText_->resize(185, dbText_->height());
  dbText_->owner_ = this;
  panel_ = new QLabel(host);
  panel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  panel_->setFocusPolicy(Qt::NoFocus);
  panel_->setAutoFillBackground(true);
  panel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  panel_->setGeometry(QRect());
  panel_->hide();
  if (!host) {
    label_->hide();
    dbText_->hide();
  }
  connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
    if (name.isEmpty()) return;
    if (label_) label_->setObjectName(QStringLiteral("Label"));
    if (dbText_) dbText_->setObjectName(QStringLiteral("DBText"));
  });
}

TDBLookupComboBoxB::~TDBLookupComboBoxB() {
  delete label_.data();
  delete dbText_.data();
  delete panel_.data();
}

void TDBLookupComboBoxB::SetFixedColor(const QColor& c) {
  if (c == fixedColor_) return;
  fixedColor_ = c;
  update();
}

void TDBLookupComboBoxB::LayoutCompanions() {
  // Setting geometry below raises the companions' own move and resize events, which call back
  // here.
  if (layingOut_) return;
  layingOut_ = true;
  const QRect g = geometry();
  const int l = g.left(), t = g.top(), w = g.width(), h = g.height();
  // isHidden rather than isVisible: the combo counts as shown even while its window is not yet on
  // the screen.
  const bool shown = parentWidget() && !isHidden();
  // With the combo at x 100 and 80 wide, a label of 40 starts at 60 and the value text at 177,
  // over the combo's last 3 pixels.
  if (label_) label_->setGeometry(l - label_->width(), t, label_->width(), h);
  const bool onPanel = dbText_ && dbText_->BorderStyle() == sbsHide;
  if (dbText_) {
    if (onPanel) {
      dbText_->hide();
    } else {
      dbText_->setGeometry(l + w - 3, t, dbText_->width(), h);
      if (shown) dbText_->show();
    }
  }
  if (panel_) {
    if (onPanel) {
      QPalette pal = panel_->palette();
      pal.setColor(QPalette::Window, ControlColor(dbText_));
      pal.setColor(QPalette::WindowText, dbText_->palette().color(QPalette::WindowText));
      panel_->setPalette(pal);
      panel_->setFont(dbText_->font());
      const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
      // With the combo at x 100 and 80 wide, the text's x at 30 and an arrow of 17, the panel
      // starts at 130 and is 30 wide, which leaves the drop button free.
      panel_->setGeometry(l + dbText_->x(), t + 1, w - dbText_->x() - arrow - 3, h - 2);
      if (shown) {
        panel_->show();
        panel_->raise();
      }
    } else {
      panel_->hide();
    }
  }
  layingOut_ = false;
}

void TDBLookupComboBoxB::ReparentCompanions() {
  QWidget* host = parentWidget();
  for (QWidget* w : {static_cast<QWidget*>(label_.data()), static_cast<QWidget*>(dbText_.data())})
    if (w && w->parentWidget() != host) {
      w->setParent(host);
      // setParent hides a widget, so it must be shown again; without a parent it would become a
      // window of its own and stays hidden.
      w->setVisible(host != nullptr);
    }
  if (panel_ && panel_->parentWidget() != host) {
    panel_->setParent(host);
    panel_->hide();
  }
  LayoutCompanions();
}

void TDBLookupComboBoxB::DoLoaded() {
  TDBLookupComboBox::DoLoaded();
  if (dbText_) dbText_->clear();
  if (panel_) panel_->clear();
  // Text and combo share 3 pixels, so the default list spans both: 185 + 80 - 3 = 262.
  if (DropDownWidth() == 0) SetDropDownWidth((dbText_ ? dbText_->width() : 0) + width() - 3);
  LayoutCompanions();
}

void TDBLookupComboBoxB::SetValueText(const QString& text) {
  if (dbText_) dbText_->setText(text);
  if (panel_) panel_->setText(text);
}

void TDBLookupComboBoxB::ClearValues() {
  SetValueText(QString());
  ListVal1.clear();
  ListVal2.clear();
  ListVal3.clear();
  ListVal4.clear();
}

void TDBLookupComboBoxB::KeyValueChanged() {
  TClientDataSet* list = ListSource();
  bool located = false;
  if (ListActive() && !KeyField().isEmpty() && KeyValue().isValid() && !KeyValue().isNull()) {
    try {
      // Locate also makes the found row the list's current record, from which the fields are read
      // below.
      located = list->Locate(KeyField(), KeyValue());
    } catch (const Exception&) {
      located = false;  // a key field the list does not have
    }
  }
  if (!located) {
    ClearValues();
    return;
  }
  const QString dataField = dbText_ ? dbText_->DataField_ : QString();
  if (const TField* f = list->FindField(dataField)) {
    SetValueText(QStringLiteral(" ") + f->AsString());
    // Runs before ListVal1 to ListVal4 are filled; the dataset passed along already stands on the
    // new row.
    if (OnKeyValueChanged) OnKeyValueChanged(this, list);
  } else if (!dataField.trimmed().isEmpty()) {
    ShowMessage(objectName() + QStringLiteral(" DataField_=") + dataField);
  }
  const QString* names[] = {&ListFld1, &ListFld2, &ListFld3, &ListFld4};
  QString* values[] = {&ListVal1, &ListVal2, &ListVal3, &ListVal4};
  for (int n = 0; n < 4; ++n) {
    const QString& name = *names[n];
    if (name.trimmed().isEmpty()) continue;
    if (const TField* f = list->FindField(name))
      *values[n] = f->AsString();
    else
      ShowMessage(objectName() + QStringLiteral(" ListFld%1=").arg(n + 1) + name);
  }
}

void TDBLookupComboBoxB::CloseUp() {
  TDBLookupComboBox::CloseUp();
  // Only an accepted choice moves the focus on, with the same 3 as Enter; a list closed without
  // one leaves it here. The focusWidget test also holds when the combo is its window's focus
  // widget without having the keyboard focus.
  if (ListAccepted() && (hasFocus() || (window() && window()->focusWidget() == this))) FocusNextCtl(this, 3);
}

bool TDBLookupComboBoxB::ListKeyPress(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers();
  int key = e->key();
  // Left and Right stand for Up and Down, so the modifier rules below hold for them too.
  if (key == Qt::Key_Left) key = Qt::Key_Up;
  if (key == Qt::Key_Right) key = Qt::Key_Down;
  if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
  if (mods & Qt::AltModifier) {
    // Alt with Up or Down closes the list, taking the highlighted row.
    ChooseItem(view()->currentIndex().row());
    return true;
  }
  if (mods & (Qt::ControlModifier | Qt::ShiftModifier)) {
    CloseList();  // without taking the highlighted row
    return true;
  }
  if (e->key() == key) return false;  // the list's own navigation
  // From row 0 Left stays at 0; with no highlight the row is -1 and Right gives 0.
  const int row = qBound(0, view()->currentIndex().row() + (key == Qt::Key_Down ? 1 : -1), count() - 1);
  view()->setCurrentIndex(model()->index(row, modelColumn()));
  return true;
}

void TDBLookupComboBoxB::keyPressEvent(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers();
  if (mods & Qt::AltModifier) {
    QComboBox::keyPressEvent(e);
    return;
  }
  switch (e->key()) {
    case Qt::Key_Left:
      StepRecord(-1);
      return;
    case Qt::Key_Right:
      StepRecord(1);
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (mods & (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (DroppedDown())
          CloseList();
        else
          showPopup();
      } else {
        // Plain Up and Down leave the combo instead of changing its item; Left and Right do the
        // stepping.
        FocusNextCtl(this, e->key() == Qt::Key_Up ? 2 : 1);
      }
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      FocusNextCtlShift(this, 3, mods & Qt::ShiftModifier);
      return;
    default:
      QComboBox::keyPressEvent(e);
  }
}

void TDBLookupComboBoxB::wheelEvent(QWheelEvent* e) {
  if (!ListActive()) {
    e->ignore();
    return;
  }
  // A delta of 120 gives Up, 0 or less gives Down. The closed combo treats a turn like an arrow
  // key: plain it moves the focus, with Ctrl or Shift it opens the list. Alt is masked out below,
  // so its branch is not reached from here.
  const int key = e->angleDelta().y() <= 0 ? Qt::Key_Down : Qt::Key_Up;
  QKeyEvent k(QEvent::KeyPress, key, e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
  if (DroppedDown()) {
    // What ListKeyPress leaves alone, plain Up and Down, goes to the list itself.
    if (!ListKeyPress(&k)) QApplication::sendEvent(view(), &k);
  } else {
    keyPressEvent(&k);
  }
  e->accept();
}

void TDBLookupComboBoxB::DoEnter() {
  QGuiApplication::inputMethod()->reset();
  if (ImeSmodeNone) savedImeMode_ = SetImeSentenceMode(ImeSmodeNoneValue);
  TDBLookupComboBox::DoEnter();
}

void TDBLookupComboBoxB::DoExit() {
  // A saved 0 equals the mode set at entry, so there is nothing to put back.
  if (ImeSmodeNone && savedImeMode_ != 0) SetImeSentenceMode(savedImeMode_);
  TDBLookupComboBox::DoExit();
}

bool TDBLookupComboBoxB::event(QEvent* e) {
  const bool result = TDBLookupComboBox::event(e);
  switch (e->type()) {
    case QEvent::ParentChange:
      ReparentCompanions();
      break;
    case QEvent::EnabledChange:
      if (dbText_) dbText_->setEnabled(isEnabled());
      break;
    case QEvent::LayoutDirectionChange:
      if (label_) label_->setLayoutDirection(layoutDirection());
      if (dbText_) dbText_->setLayoutDirection(layoutDirection());
      break;
    case QEvent::ShowToParent:
      LayoutCompanions();
      break;
    case QEvent::HideToParent:
      if (dbText_) dbText_->hide();
      if (panel_) panel_->hide();  // the value must not float where the combo was
      break;
    default:
      break;
  }
  return result;
}

void TDBLookupComboBoxB::moveEvent(QMoveEvent* e) {
  TDBLookupComboBox::moveEvent(e);
  LayoutCompanions();
}

void TDBLookupComboBoxB::resizeEvent(QResizeEvent* e) {
  TDBLookupComboBox::resizeEvent(e);
  LayoutCompanions();
}

void TDBLookupComboBoxB::showEvent(QShowEvent* e) {
  TDBLookupComboBox::showEvent(e);
  LayoutCompanions();
}

void TDBLookupComboBoxB::paintEvent(QPaintEvent* e) {
  TDBLookupComboBox::paintEvent(e);
  if (Hover() || hasFocus()) return;
  // The idle drop button: flat, in FixedColor, with the shared arrow.
  const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // With a width of 80 and sb 17 the button covers x 64 to 78, inside the border. It is drawn
  // after the base call, which would otherwise paint over it.
  const QRect button(QPoint(width() - sb + 1, 1), QPoint(width() - 2, height() - 2));
  QPainter p(this);
  p.fillRect(button, fixedColor_);
  if (KelvoLibF && !KelvoLibF->KvArrDn.isNull()) p.drawPixmap(button.left() + 3, button.top() + 5, KelvoLibF->KvArrDn);
}

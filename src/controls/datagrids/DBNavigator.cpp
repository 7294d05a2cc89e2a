/*
 * Turns a click on one of seven buttons into one call on the dataset. BtnClick asks ButtonEnabled,
 * calls the dataset, updates the buttons and then tells the owner through OnClick. Enum values
 * index both buttons_ and kFaces, so the three must keep the same order.
 */
#include "controls/datagrids/DBNavigator.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "platform/ClientDataSet.h"

namespace {

struct TNavFace {
  const char* Name;
  const char* Glyph;
  const char* Hint;
};

constexpr std::array<TNavFace, TDBNavigator::ButtonCount> kFaces{{
    {"nbFirst", "|◀", "先頭レコード"},
    {"nbPrior", "◀", "前のレコード"},
    {"nbNext", "▶", "次のレコード"},
    {"nbLast", "▶|", "最終レコード"},
    {"nbEdit", "▲", "レコードの編集"},
    {"nbPost", "✓", "編集の確定"},
    {"nbCancel", "✕", "編集のキャンセル"},
}};

bool Editing(const TClientDataSet& ds) {
  return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

}  // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(kFaces[i].Name));
    b->setText(QString::fromUtf8(kFaces[i].Glyph));
    b->setToolTip(QString::fromUtf8(kFaces[i].Hint));
    b->setAutoRaise(false);
    // A click leaves the keyboard focus where it is, for example in the grid.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(24, 22);
    const auto which = static_cast<TNavButton>(i);
    connect(b, &QToolButton::clicked, this, [this, which] { BtnClick(which); });
    row->addWidget(b);
    buttons_[i] = b;
  }
  UpdateButtons();
}

void TDBNavigator::SetDataSet(TClientDataSet* ds) {
  // Held as a plain pointer and not owned, so the owner must set null before the dataset goes.
  dataSet_ = ds;
  UpdateButtons();
}

void TDBNavigator::SetVisibleButtons(std::initializer_list<TNavButton> shown) {
  // All are hidden first, so an earlier choice leaves nothing behind and a button named twice does
  // no harm.
  for (QToolButton* b : buttons_) b->setVisible(false);
  for (TNavButton b : shown) Button(b)->setVisible(true);
  adjustSize();
}

// isHidden tells the owner's choice even while the window itself is not yet shown, when isVisible
// would be false.
bool TDBNavigator::ButtonVisible(TNavButton b) const { return !Button(b)->isHidden(); }

bool TDBNavigator::ButtonEnabled(TNavButton b) const {
  if (!dataSet_ || !dataSet_->Active()) return false;
  const bool editing = Editing(*dataSet_);
  const bool empty = dataSet_->IsEmpty();
  switch (b) {
    case TNavButton::First:
    case TNavButton::Prior:
      // While editing, a move is allowed even at the first record, since it posts the pending
      // edit.
      return !empty && (editing || !dataSet_->Bof());
    case TNavButton::Next:
    case TNavButton::Last:
      return !empty && (editing || !dataSet_->Eof());
    case TNavButton::Edit:
      return !empty && !editing;
    case TNavButton::Post:
    case TNavButton::Cancel:
      return editing;
  }
  return false;
}

void TDBNavigator::UpdateButtons() {
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setEnabled(ButtonEnabled(static_cast<TNavButton>(i)));
}

void TDBNavigator::BtnClick(TNavButton b) {
  if (!ButtonEnabled(b)) return;
  // Moving off an edited record posts it first, as every move of the dataset does.
  switch (b) {
    case TNavButton::First:
      dataSet_->First();
      break;
    case TNavButton::Prior:
      dataSet_->Prior();
      break;
    case TNavButton::Next:
      dataSet_->Next();
      break;
    case TNavButton::Last:
      dataSet_->Last();
      break;
    case TNavButton::Edit:
      dataSet_->Edit();
      break;
    case TNavButton::Post:
      dataSet_->Post();
      break;
    case TNavButton::Cancel:
      dataSet_->Cancel();
      break;
  }
  UpdateButtons();
  // Called last, so the owner finds the dataset moved and the buttons up to date.
  if (OnClick) OnClick(b);
}

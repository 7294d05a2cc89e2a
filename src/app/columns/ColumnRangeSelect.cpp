/*
 * Lets the user pick rows of the stock list whose value in one column lies in either of two
 * numeric ranges. Toggle ties the panel to a header slot by storing it in the "Tag" property;
 * SelectRange later reads it back through Slot() and asks the host which column it means. The host
 * walks the stocks and calls back a test that converts each raw value to display units before
 * comparing. The selection itself belongs to the host, so the count label is refreshed after each
 * change made here.
 */
#include "app/columns/ColumnRangeSelect.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "app/mainwindow/ObjectNames.h"
#include "components/numbers/NumberFormat.h"

// Raw values must pass through here before they meet the edits' numbers: a kind 0, sub-index 2
// value of 2500000 is compared as 2.5.
double RangeDisplayValue(int kind, int subIndex, double value) {
  if (kind == 0 && subIndex == 2) return value / 1000000;
  if (kind == 0 && subIndex == 3) return value / 1000;
  if (kind == 2 && (subIndex == 2 || subIndex == 3)) return value / 1000;
  if ((kind == 23 || kind == 130) && subIndex == 1) return value * 1000;
  return value;
}

// Typing 5 and 2 gives Lo 2 and Hi 5. Equal edits match exactly one value, so edits left at 0 pick
// the rows whose value is 0.
TValueRange MakeValueRange(double a, double b) { return {std::min(a, b), std::max(a, b)}; }

bool InValueRanges(double v, const TValueRange& r1, bool second, const TValueRange& r2) {
  return r1.Contains(v) || (second && r2.Contains(v));
}

QString RangeCountText(int count) { return FormatFloat(QStringLiteral("[ ,0 ]"), count); }

namespace {
// Both the edits' bound and what a double click enters as an open end, in display units; a value
// beyond it is not matched.
constexpr double RangeLimit = 99999999;

}  // namespace

TColumnRangePanel::TColumnRangePanel(TColumnRangeHost& host, QWidget* parent) : QFrame(parent), Host(host) {
  setObjectName(QStringLiteral("pnlIDHani"));
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
  // No slot yet; Toggle overwrites it before the panel is first shown.
  setProperty("Tag", -1);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 2, 4, 4);
  pnlIDHaniL = Named(new QLabel(this), "pnlIDHaniL");
  pnlIDHaniClose = Named(new QToolButton(this), "pnlIDHaniClose");
  pnlIDHaniClose->setText(QStringLiteral("×"));
  grid->addWidget(pnlIDHaniL, 0, 0, 1, 3);
  grid->addWidget(pnlIDHaniClose, 0, 3);
  auto edit = [this](const char* name) {
    auto* e = Named(new QDoubleSpinBox(this), name);
    e->setRange(-RangeLimit, RangeLimit);
    e->setDecimals(3);
    e->setSingleStep(0.1);
    e->setGroupSeparatorShown(true);
    // Mouse events reach the spin box's inner line edit, not the spin box, so the filter sits
    // there and eventFilter compares against the same child.
    e->findChild<QLineEdit*>()->installEventFilter(this);
    return e;
  };
  IdHaniS1E = edit("IdHaniS1E");
  IdHaniE1E = edit("IdHaniE1E");
  IdHaniS2E = edit("IdHaniS2E");
  IdHaniE2E = edit("IdHaniE2E");
  grid->addWidget(IdHaniS1E, 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("～"), this), 1, 1);
  grid->addWidget(IdHaniE1E, 1, 2);
  chkIDHani2 = Named(new QCheckBox(QStringLiteral("複合条件"), this), "chkIDHani2");
  grid->addWidget(chkIDHani2, 2, 0, 1, 3);
  grid->addWidget(IdHaniS2E, 3, 0);
  grid->addWidget(new QLabel(QStringLiteral("～"), this), 3, 1);
  grid->addWidget(IdHaniE2E, 3, 2);
  btnIDHaniNew = Named(new QPushButton(QStringLiteral("新規選択"), this), "btnIDHaniNew");
  btnIDHaniAdd = Named(new QPushButton(QStringLiteral("追加選択"), this), "btnIDHaniAdd");
  btnlIDHaniGClear = Named(new QPushButton(QStringLiteral("行選択クリア"), this), "btnlIDHaniGClear");
  btnlIDHaniEClear = Named(new QPushButton(QStringLiteral("入力クリア"), this), "btnlIDHaniEClear");
  IDHaniCntL = Named(new QLabel(this), "IDHaniCntL");
  grid->addWidget(btnIDHaniNew, 4, 0);
  grid->addWidget(btnIDHaniAdd, 4, 2);
  grid->addWidget(btnlIDHaniGClear, 5, 0);
  grid->addWidget(btnlIDHaniEClear, 5, 2);
  grid->addWidget(IDHaniCntL, 6, 0, 1, 3);
  connect(btnIDHaniNew, &QPushButton::clicked, this, [this] { SelectRange(true); });
  connect(btnIDHaniAdd, &QPushButton::clicked, this, [this] { SelectRange(false); });
  connect(btnlIDHaniGClear, &QPushButton::clicked, this, &TColumnRangePanel::ClearRows);
  connect(btnlIDHaniEClear, &QPushButton::clicked, this, &TColumnRangePanel::ClearInputs);
  connect(pnlIDHaniClose, &QToolButton::clicked, this, &QWidget::hide);
  hide();
}

void TColumnRangePanel::Toggle(int slot, QPoint pos, const QString& title) {
  if (!isHidden() && Slot() == slot) {
    hide();
    return;
  }
  setProperty("Tag", slot);
  pnlIDHaniL->setText(title);
  // The new title can change the width, so the size must be settled before the clamp below uses
  // width().
  adjustSize();
  // With a parent 800 wide and a panel 300 wide, x 700 becomes 500. The outer max keeps the left
  // edge visible when the parent is narrower than the panel.
  if (QWidget* p = parentWidget()) pos.setX(std::max(0, std::min(pos.x(), p->width() - width())));
  move(pos.x(), std::max(0, pos.y() - 1));
  ShowCount();
  show();
  raise();
  IdHaniS1E->setFocus();
}

void TColumnRangePanel::SelectRange(bool clearFirst) {
  if (clearFirst) Host.ClearSelection();
  // Stays -1 when the slot has no column; then nothing is selected, though a requested clear has
  // already happened.
  int kind = -1, sub = -1;
  Host.SlotColumn(Slot(), kind, sub);
  const TValueRange r1 = MakeValueRange(IdHaniS1E->value(), IdHaniE1E->value());
  const TValueRange r2 = MakeValueRange(IdHaniS2E->value(), IdHaniE2E->value());
  const bool second = chkIDHani2->isChecked();
  if (kind >= 0 && sub >= 0)
    Host.SelectStocksWhere(kind, sub, [&](double v) {
      // Captures locals by reference, so the host must finish with the test before
      // SelectStocksWhere returns.
      return InValueRanges(RangeDisplayValue(kind, sub, v), r1, second, r2);
    });
  ShowCount();
}

void TColumnRangePanel::ClearRows() {
  Host.ClearSelection();
  ShowCount();
}

// Leaves the second-condition check and the selection as they are.
void TColumnRangePanel::ClearInputs() {
  for (QDoubleSpinBox* e : {IdHaniS1E, IdHaniE1E, IdHaniS2E, IdHaniE2E}) e->setValue(0);
}

void TColumnRangePanel::ShowCount() { IDHaniCntL->setText(RangeCountText(Host.SelectedCount())); }

bool TColumnRangePanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    // A double click opens a "from" edit downwards and a "to" edit upwards.
    for (QDoubleSpinBox* e : {IdHaniS1E, IdHaniS2E})
      if (watched == e->findChild<QLineEdit*>()) e->setValue(-RangeLimit);
    for (QDoubleSpinBox* e : {IdHaniE1E, IdHaniE2E})
      if (watched == e->findChild<QLineEdit*>()) e->setValue(RangeLimit);
  }
  // The event is passed on, so the line edit still does its own double-click handling.
  return QFrame::eventFilter(watched, event);
}

/*
 * Builds one radio button per item and keeps the checked button and FItemIndex in step. A left
 * click arrives through the button's clicked signal, a right click through contextMenuEvent, which
 * works out the row itself. RadioGroupRowAt and LayoutButtons use the same row height and must
 * change together.
 */
#include "controls/buttons/RadioGroupA.h"

#include <QContextMenuEvent>
#include <QRadioButton>
#include <algorithm>

int RadioGroupRowAt(int height, int count, int y) {
  if (count <= 0) return -1;  // no rows to divide the height into
  // Height 100 with 4 items gives h = 22: y 32 is row 0, y 33 row 1, and y 99 lies past the last
  // row's end at 98, so -1.
  const int h = (height - 10) / count;
  for (int i = 0; i < count; ++i)
    if ((i + 1) * h + 10 >= y) return i;
  return -1;
}

TRadioGroupA::TRadioGroupA(QWidget* parent) : QGroupBox(parent) {}

void TRadioGroupA::SetItems(const QStringList& items) {
  for (QRadioButton* b : FButtons) delete b;
  FButtons.clear();
  FItems = items;
  for (int i = 0; i < FItems.size(); ++i) {
    auto* b = new QRadioButton(FItems[i], this);
    connect(b, &QAbstractButton::clicked, this, [this, i] {
      FItemIndex = i;
      if (OnClick) OnClick(this);
    });
    // A child added to a parent that is already visible stays hidden until shown.
    b->show();
    FButtons.push_back(b);
  }
  if (FItemIndex >= FItems.size()) FItemIndex = -1;
  SetItemIndex(FItemIndex);
  LayoutButtons();
}

void TRadioGroupA::SetItemIndex(int index) {
  FItemIndex = index >= 0 && index < FItems.size() ? index : -1;
  for (int i = 0; i < static_cast<int>(FButtons.size()); ++i) {
    QRadioButton* b = FButtons[i];
    b->setAutoExclusive(false);  // so that the last checked one can be cleared
    // setChecked emits no clicked signal, so OnClick stays silent here.
    b->setChecked(i == FItemIndex);
    b->setAutoExclusive(true);
  }
}

void TRadioGroupA::LayoutButtons() {
  if (FButtons.empty()) return;
  const int h = (height() - 10) / static_cast<int>(FButtons.size());
  for (int i = 0; i < static_cast<int>(FButtons.size()); ++i)
    FButtons[i]->setGeometry(8, 10 + i * h, std::max(0, width() - 16), std::max(0, h));
}

void TRadioGroupA::resizeEvent(QResizeEvent* e) {
  QGroupBox::resizeEvent(e);
  LayoutButtons();
}

void TRadioGroupA::contextMenuEvent(QContextMenuEvent* e) {
  if (OnClickR) {
    const int index = RadioGroupRowAt(height(), static_cast<int>(FItems.size()), e->pos().y());
    if (index >= 0) {
      e->accept();  // handled: no context menu
      // Selected first, so that the handler already reads the new ItemIndex.
      SetItemIndex(index);
      OnClickR(this, index);
      return;
    }
  }
  QGroupBox::contextMenuEvent(e);
}

#pragma once
// TRadioGroupA: a radio group (a framed column of exclusive radio buttons,
// one per item) that also answers a right click on an item: with OnClickR
// set, the item under the pointer is selected and reported, and no context
// menu opens. Items are laid out in equal rows below a 10-pixel caption band,
// the rows the right click is measured against.

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <vector>

#include "widgetbase/FormColors.h"

class QRadioButton;

// The item under Y for a right click on a group of Height with Count items:
// rows of (Height - 10) div Count below a 10-pixel band; -1 for none (also
// with no items).
int RadioGroupRowAt(int height, int count, int y);

class TRadioGroupA : public QGroupBox, public TThemeColorable {
  Q_OBJECT

 public:
  explicit TRadioGroupA(QWidget* parent = nullptr);

  // An item was chosen by a (left) click.
  std::function<void(QObject* sender)> OnClick;
  // An item was chosen by a right click.
  std::function<void(QObject* sender, int index)> OnClickR;

  const QStringList& Items() const { return FItems; }
  void SetItems(const QStringList& items);
  int ItemIndex() const { return FItemIndex; }
  // -1: no item checked.
  void SetItemIndex(int index);

  TThemeKind ThemeKind() const override { return TThemeKind::ShadedBar; }
  void SetThemeColor(const QColor& c) override { SetControlColor(this, c); }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void LayoutButtons();

  QStringList FItems;
  std::vector<QRadioButton*> FButtons;
  int FItemIndex = -1;
};

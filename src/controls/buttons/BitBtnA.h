#pragma once
// The push button of the dialogs: the arrow keys move the focus to the
// neighbours named in FocusLeft, FocusPrior (Up), FocusRight and FocusNext
// (Down); without one, Left and Up act as Shift+Tab, Right and Down as Tab.
// A removed neighbour is forgotten.

#include <QPointer>
#include <QPushButton>

#include "widgetbase/FormColors.h"

class TBitBtnA : public QPushButton, public TThemeColorable {
  Q_OBJECT

 public:
  explicit TBitBtnA(QWidget* parent = nullptr);

  QPointer<QWidget> FocusNext;
  QPointer<QWidget> FocusPrior;
  QPointer<QWidget> FocusLeft;
  QPointer<QWidget> FocusRight;

  TThemeKind ThemeKind() const override { return TThemeKind::BitmapButton; }
  void SetFaceColor(const QColor& c) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

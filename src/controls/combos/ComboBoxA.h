#pragma once
// TComboBoxA: the combo of the chart's period selector and of two windows.
// It tells a committed choice (Enter, or the list closing on an item) from
// mere browsing with the arrow keys or the open list: leaving the combo while
// browsing brings the previous choice back. A typed text is committed as far
// as the user typed it, never with an automatic completion.

#include <QColor>
#include <functional>

#include "controls/combos/ComboBase.h"
#include "widgetbase/FormColors.h"

class TComboBoxA : public TComboBoxBase, public TThemeColorable {
  Q_OBJECT

 public:
  explicit TComboBoxA(QWidget* parent = nullptr);

  // A typed text was committed.
  std::function<void(QObject* sender)> OnChange_;
  // An item was committed.
  std::function<void(QObject* sender)> OnSelect_;

  // Whether the list was opened or a key pressed since the last commit.
  bool Browsing() const { return browsing_; }

  QColor FixedColor() const { return fixedColor_; }
  TThemeKind ThemeKind() const override { return TThemeKind::Combo; }
  void SetFixedColor(const QColor& c) override;

 protected:
  void DoEnter() override;
  void DoExit() override;
  void DropDown() override;
  void CloseUp() override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void CommitChoice();
  void CommitText();

  int indexAtEntry_ = -1;
  QString textAtEntry_;
  bool browsing_ = false;
  QColor fixedColor_;
};

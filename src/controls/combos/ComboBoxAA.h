#pragma once
// TComboBoxAA: the combo of the indicator windows and the main window. It
// remembers recent entries at the top of its list, walks the focus with
// Enter and the arrow keys to four neighbours while its list is closed, may
// open its list when the mouse comes over it, and tells a changed choice
// when its list closes.

#include <QPointer>
#include <functional>

#include "controls/combos/ComboBase.h"

class TComboBoxAA : public TComboBoxBase {
  Q_OBJECT

 public:
  explicit TComboBoxAA(QWidget* parent = nullptr);

  QString DataField_;  // data field name, for the windows' own code
  // Most items the recent-entries memory keeps; 0 = no memory.
  int DropSaveCount = 0;
  QPointer<QWidget> FocusNext, FocusPrior, FocusLeft, FocusRight;
  // Open the list when the mouse comes over the combo (not in tablet mode).
  bool AutoMouseDrop = false;

  // Called before the combo's own key handling; setting Key to 0 consumes it.
  std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)> OnKeyDown_;
  // The list closed on another item than the one it opened with.
  std::function<void(QObject* sender)> OnSelect_;

  // Puts the text at the top of the list when it is new there, drops blank
  // entries and keeps at most DropSaveCount.
  void RememberEntry();

 protected:
  void DoExit() override;
  void DropDown() override;
  void CloseUp() override;
  void MouseEnter() override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // Moves to a neighbour (or the next / previous control) and remembers the entry.
  void MoveTo(QWidget* neighbour, bool forward);

  int indexAtDropDown_ = -1;
};

#pragma once
// TKvCheckBox and TKvRadioButton: the plain check box and radio button with
// the keyboard walk of the typed edits. Enter moves to the next control and
// Shift+Enter to the previous one, Up to the previous and Down to the next
// (Alt held: no move); the key is consumed.
//
// A radio button's click is its becoming checked, by the user or in code (as
// a panel's RadioIndex does); a click on the button that is already checked
// is none. A radio button placed directly on a TPanelBvl tells the panel its
// Tag after its own OnClick.

#include <QCheckBox>
#include <QRadioButton>
#include <functional>

class TKvCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit TKvCheckBox(QWidget* parent = nullptr);
  TKvCheckBox(const QString& text, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

class TKvRadioButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit TKvRadioButton(QWidget* parent = nullptr);
  TKvRadioButton(const QString& text, QWidget* parent = nullptr);

  // The button became checked; the panel it sits on is told after this.
  std::function<void(QObject* sender)> OnClick;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Clicked();
};

// The focus walk of the check boxes and radio buttons: true when Key moved
// the focus from Control (the key is then consumed).
bool KvFocusWalkKey(QWidget* control, int key, Qt::KeyboardModifiers modifiers);

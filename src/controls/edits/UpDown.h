#pragma once
// The plain up-down: two arrow buttons side by side or one above the other.
// A press steps Position by Increment between Min and Max and reports the
// button through OnClick; holding the button repeats the step.

#include <QTimer>
#include <QWidget>
#include <functional>

#include "controls/edits/KvEditRules.h"

class TUpDown : public QWidget {
  Q_OBJECT

 public:
  explicit TUpDown(QWidget* parent = nullptr);

  Qt::Orientation Orientation() const { return Orientation_; }
  void SetOrientation(Qt::Orientation orientation);
  int Position() const { return Position_; }
  void SetPosition(int position);
  int Min() const { return Min_; }
  int Max() const { return Max_; }
  void SetRange(int min, int max);
  int Increment() const { return Increment_; }
  void SetIncrement(int increment) { Increment_ = increment; }
  bool ArrowKeys() const { return ArrowKeys_; }
  void SetArrowKeys(bool on) { ArrowKeys_ = on; }

  // A press of a button (also each repeat while it is held).
  std::function<void(TUDBtnType button)> OnClick;

  // Which button lies under P (client coordinates).
  TUDBtnType ButtonAt(const QPoint& p) const;
  // The rectangle of a button.
  QRect ButtonRect(TUDBtnType button) const;

  // Steps Position and reports the button, as a press does.
  virtual void Click(TUDBtnType button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The platform look: two bevelled buttons with arrows.
  void PaintButtons(QPainter& p);

 private:
  void Repeat();

  Qt::Orientation Orientation_ = Qt::Vertical;
  int Position_ = 0;
  int Min_ = 0;
  int Max_ = 100;
  int Increment_ = 1;
  bool ArrowKeys_ = true;
  bool Pressed_ = false;
  TUDBtnType PressedButton_ = btNext;
  QTimer RepeatTimer_;
};

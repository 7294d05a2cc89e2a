#pragma once
// An oval outline drawn over its parent's whole area (the splash's and the
// maxim's frames); the mouse passes through it.

#include <QColor>
#include <QWidget>

class TOvalFrame : public QWidget {
 public:
  TOvalFrame(QWidget* parent, const QColor& color, int penWidth);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QColor Color;
  int PenWidth;
};

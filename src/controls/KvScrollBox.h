#pragma once
// The editable grid's companion strip at its right edge: an empty, framed
// strip of scroll-bar width that the grid shows or hides (ShowScrollBox).

#include <QWidget>

class TKvScrollBox : public QWidget {
  Q_OBJECT

 public:
  // A hidden strip of width 0 along Grid's right edge.
  explicit TKvScrollBox(QWidget* grid);
  // The width it takes when shown: the scroll-bar width + 1.
  int ShownWidth() const;
  void SetShown(bool on);
  // Keeps the strip at the grid's right edge, as tall as the grid.
  void Place();

 protected:
  void paintEvent(QPaintEvent* e) override;
};

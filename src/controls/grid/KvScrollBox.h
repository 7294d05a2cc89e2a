#pragma once
// The editable grid's companion strip at its right edge: an empty, framed
// strip of scroll-bar width that the grid shows or hides (ShowScrollBox).

#include <QWidget>

class QAbstractScrollArea;

class TKvScrollBox : public QWidget {
  Q_OBJECT

 public:
  // A hidden strip of width 0 along the right edge of Grid's cells.
  explicit TKvScrollBox(QAbstractScrollArea* grid);
  // The width it takes when shown: the scroll-bar width + 1.
  int ShownWidth() const;
  void SetShown(bool on);
  // Keeps the strip right of the grid's cells, as tall as they are.
  void Place();

 protected:
  void paintEvent(QPaintEvent* e) override;
};

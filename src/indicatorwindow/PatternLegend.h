#pragma once
// The legend of the 27 three-point price patterns on the price-pattern page:
// three rows of nine cells, each with the pattern's name of H, M and L and
// its path through three points in the pattern's colour. Painted on any
// painter, so a test paints it into an image.

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <array>

class QPainter;

// Where pattern I (1..27) is drawn in a box of Box with text height Th.
struct TPatternCell {
  int Row = 0, Column = 0;
  int X = 0, Y = 0;         // the cell's left and the top of its name
  int CellW = 0, RowH = 0;  // box width div 9; (box height - 3 th) div 3
  std::array<QPoint, 3> Points;
};
TPatternCell PatternLegendCell(int i, QSize box, int th);

// The whole legend: names in navy (on silver for even patterns), each
// pattern's path in its colour with 3 x 3 squares on its points, a grey
// frame round each row's band of names.
void PaintPatternLegend(QPainter& p, QSize box);

// The paint box pntKBPn that shows the legend at its size.
class TPatternLegendBox : public QWidget {
 public:
  explicit TPatternLegendBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

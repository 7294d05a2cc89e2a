#pragma once
// The header labels of the stock list's twelve value columns (ColumnAL ..
// ColumnLL, one per slot). A press forwards to ColumnHeaderClick; a drag
// with Shift moves a column step by step while the button is held: each time
// the pointer enters another label the two slots swap and the drag goes on
// from there.

#include <QLabel>
#include <QWidget>
#include <array>

#include "app/columns/ColumnPages.h"

class TColumnHeaderBar : public QWidget {
  Q_OBJECT
 public:
  explicit TColumnHeaderBar(QWidget* parent = nullptr);

  QLabel* Label(int slot) const { return Labels_.at(size_t(slot)); }
  // The label's captions from the current page (empty for empty slots).
  void ApplyCaptions(const TColumnContext& ctx);
  // The slot under a point of the bar, -1 for none.
  int SlotAt(const QPoint& pos) const;
  // The labels line up with the tree's cells: label n stands at
  // NameWidth + n * CellWidth and is CellWidth wide, whatever the bar's
  // width; those beyond the bar's right edge are cut off, as the tree's
  // cells are.
  void SetCellGeometry(int nameWidth, int cellWidth);
  // Only the first Count labels show: the rows paint no cells beyond them.
  void SetCellCount(int count);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 signals:
  // A sort state changed or all were cleared: re-sort the tree.
  void SortChanged();
  // The right button cleared every sort state (before SortChanged): the
  // tree's selection goes too.
  void SortsCleared();
  // Ctrl or middle button on a slot: toggle the range panel there.
  void RangePanelRequested(int slot, const QPoint& labelPos, const QString& title);
  // Two slots of the current page were swapped.
  void SlotsSwapped(int a, int b);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void PlaceLabels();

  std::array<QLabel*, ColumnSlotCount> Labels_{};
  int NameWidth_ = 0;
  int CellWidth_ = 64;
  int CellCount_ = ColumnSlotCount;
  TColumnContext Ctx_;
  int DragSlot_ = -1;
};

#pragma once
// The indicator tree of the indicator settings panel: one node per group
// (0..10) and one per catalogue row, five columns (the check box and
// caption, the buy cell, the sell cell, the mark cell "◇", the optimise
// cell "最適"). The cells are painted from the panel's row state; what a
// press or a check means is left to the panel through the callbacks.

#include <QPersistentModelIndex>
#include <QTreeView>
#include <array>
#include <functional>
#include <vector>

class QStandardItemModel;
class TIndexTreeRows;

class TIdxTree : public QTreeView {
  Q_OBJECT
 public:
  explicit TIdxTree(QWidget* parent = nullptr);

  // The rows the cells paint from (not owned).
  void SetRows(const TIndexTreeRows* rows) { Rows_ = rows; }
  // The tool window: no mark and optimise cells, no mark counts, and the
  // captions of those columns empty.
  void SetScrMode(bool on);
  bool ScrMode() const { return ScrMode_; }

  // Clears and builds every node, with a check box for the rows that have
  // one.
  void Build();
  bool Built() const { return !Nodes_.empty(); }
  // The catalogue row of a node (-1 a group node, a missing node).
  int NodeRow(const QModelIndex& node) const;
  // The node of a row (invalid when none).
  QModelIndex FindNodeByRow(int row) const;
  // The node at an absolute index (its place in the order of every node).
  QModelIndex NodeAt(int absolute) const;
  int AbsoluteIndex(const QModelIndex& node) const;
  int NodeCount() const { return int(Nodes_.size()); }
  // Sets a node's box without calling OnChecked; false for a missing node.
  bool SetNodeChecked(const QModelIndex& node, bool checked);
  bool NodeChecked(const QModelIndex& node) const;

  // The expand button's step: 0, 1 or 2 (see TreeExpandState).
  int ExpandState() const;
  // 0 everything closed but the groups, 1 everything open, 2 everything closed.
  void ExpandTree(int kind);
  // The expanded flag of every node and the selected node by absolute index.
  template <size_t N>
  void SaveState(std::array<bool, N>& expanded, int& selected) const {
    std::vector<bool> v;
    SaveStateTo(v, selected);
    for (size_t i = 0; i < N; ++i) expanded[i] = i < v.size() && v[i];
  }
  template <size_t N>
  void RestoreState(const std::array<bool, N>& expanded, int selected) {
    RestoreStateFrom(std::vector<bool>(expanded.begin(), expanded.end()), selected);
  }

  // The cell under the mouse (row and column -1 when none) and the row
  // whose optimise cell is pressed.
  int HotRow() const { return HotRow_; }
  int HotCol() const { return HotCol_; }
  int OptRow = -1;
  // The cell column (1 buy, 2 sell, 3 mark, 4 optimise; 0 none) of a point
  // in the viewport, with its row.
  int CellAt(const QPoint& pos, int& row) const;

  std::function<void(int row, bool checked)> OnChecked;
  std::function<void(int row, int col)> OnCellPressed;
  std::function<void(int row)> OnOptReleased;
  // A row (-1 a group) became the selected node.
  std::function<void(int row)> OnRowSelected;
  std::function<void()> OnExpandChanged;

  static constexpr int ColumnWidths[5] = {155, 38, 38, 16, 36};

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class TIdxTreeDelegate;
  void SaveStateTo(std::vector<bool>& expanded, int& selected) const;
  void RestoreStateFrom(const std::vector<bool>& expanded, int selected);
  void SetHot(int row, int col);
  void SetHeaderCaptions();

  QStandardItemModel* Model_ = nullptr;
  const TIndexTreeRows* Rows_ = nullptr;
  std::vector<QPersistentModelIndex> Nodes_;
  bool ScrMode_ = false;
  bool Setting_ = false;  // a box set by program
  bool Busy_ = false;     // an expand command runs
  int HotRow_ = -1, HotCol_ = -1;
  QPersistentModelIndex ScrollNode_;
};

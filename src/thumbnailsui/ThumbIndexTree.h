#pragma once
// The indicator tree of the thumbnail indicator panel: a node per group
// (seven) and per catalogue row, a check box on every row that has one. A
// node carries its catalogue row (-1 for a group) under a role of its own,
// so the row of a node never depends on its place in the view. Nodes are
// numbered in tree order (the absolute index) for the expanded flags and the
// selected node kept in the chart settings.

#include <QTreeView>
#include <functional>
#include <vector>

class QStandardItemModel;
class QStandardItem;

class TThumbIndexTree : public QTreeView {
  Q_OBJECT
 public:
  explicit TThumbIndexTree(QWidget* parent = nullptr);

  // Clears and builds every node.
  void Build();
  int NodeCount() const { return int(Nodes_.size()); }
  // The catalogue row of a node; -1 for a group node or an invalid one.
  int NodeRow(const QModelIndex& node) const;
  // The first node, in tree order, of a row (invalid when none).
  QModelIndex NodeOfRow(int row) const;
  QModelIndex NodeAt(int absolute) const;
  int AbsoluteIndex(const QModelIndex& node) const;
  bool NodeHasCheck(const QModelIndex& node) const;
  bool NodeChecked(const QModelIndex& node) const;
  // Ticks or unticks a node's box without telling OnChecked.
  void SetNodeChecked(const QModelIndex& node, bool checked);

  // The expand button's state (0, 1, 2) and the expand commands: 0 every
  // node folded but the groups, 1 everything open, 2 everything closed.
  int TreeState() const;
  void ExpandTree(int kind);
  // Expanded flags by absolute index, and the selected node.
  void SaveState(std::vector<bool>& expanded, int& selected) const;
  void RestoreState(const std::vector<bool>& expanded, int selected);
  // The nodes that have children, by absolute index, as Build makes them:
  // the flags a tree restored from some state saves back are these and'ed
  // with it.
  static std::vector<bool> ParentNodes();

  // A box was clicked (row, ticked).
  std::function<void(int row, bool checked)> OnChecked;
  // The selection moved to a node (row, -1 for a group).
  std::function<void(int row)> OnRowSelected;
  // A node opened or closed by the user.
  std::function<void()> OnExpandChanged;

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QStandardItemModel* Model_ = nullptr;
  std::vector<QStandardItem*> Nodes_;
  bool Setting_ = false;  // boxes set by program
  bool Busy_ = false;     // an expand command runs
  QPersistentModelIndex Pending_;
};

/*
 * Shows the indicator catalogue as a tree with check boxes and reports ticks, selection and
 * folding through callbacks. Build fills the model and lists its nodes in tree order; that
 * position is the absolute index used to save and restore folding and selection, so Build has to
 * run before RestoreState. ParentNodes repeats Build's nesting rules without a tree, and the two
 * must change together. Two flags separate program changes from the user's: Setting_ silences box
 * changes and Busy_ silences folding.
 */
#include "thumbnailsui/ThumbIndexTree.h"

#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>

#include "thumbnails/ThumbIndexCatalogue.h"

namespace {

constexpr int RowRole = Qt::UserRole + 1;
constexpr int TreeColumnWidth = 165;

}  // namespace

TThumbIndexTree::TThumbIndexTree(QWidget* parent) : QTreeView(parent) {
  setObjectName(QStringLiteral("IdxTree"));
  Model_ = new QStandardItemModel(this);
  Model_->setHorizontalHeaderLabels({QStringLiteral("    　　　　表示　指標")});
  setModel(Model_);
  setIndentation(14);
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  header()->setStretchLastSection(false);
  header()->resizeSection(0, TreeColumnWidth);
  // itemChanged is raised for other changes of an item too, and for boxes set by code, so Setting_
  // and the checkable test filter it before the owner hears of it.
  connect(Model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
    if (Setting_ || !item->isCheckable()) return;
    const int row = NodeRow(item->index());
    if (row >= 0 && OnChecked) OnChecked(row, item->checkState() == Qt::Checked);
  });
  // setModel gives the view a new selection model, so this connection can only be made after it. A
  // current node set by code, as in RestoreState, is reported as well.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cur) {
    if (cur.isValid() && OnRowSelected) OnRowSelected(NodeRow(cur));
  });
  auto changed = [this](const QModelIndex&) {
    if (!Busy_ && OnExpandChanged) OnExpandChanged();
  };
  connect(this, &QTreeView::expanded, this, changed);
  connect(this, &QTreeView::collapsed, this, changed);
}

void TThumbIndexTree::Build() {
  Setting_ = true;
  // This deletes the items Nodes_ points to, so the list is emptied right after and filled again
  // below.
  Model_->removeRows(0, Model_->rowCount());
  Nodes_.clear();
  const auto items = ThumbIndex::TreeItems();
  for (int g = 0; g < ThumbIndex::GroupCount; ++g) {
    auto* group = new QStandardItem(ThumbIndex::TreeGroups()[size_t(g)]);
    group->setData(-1, RowRole);
    Model_->appendRow(group);
    Nodes_.push_back(group);
    QStandardItem* top = nullptr;
    for (int r = 0; r < ThumbIndex::RowCount; ++r) {
      const ThumbIndex::TTreeItem& t = items[size_t(r)];
      if (t.GrpNo != g) continue;
      auto* node = new QStandardItem(QString::fromUtf8(t.Cap));
      node->setData(r, RowRole);
      if (t.HasCheck()) {
        node->setCheckable(true);
        node->setCheckState(Qt::Unchecked);
      }
      // A row marked as having a parent hangs under the latest top row of its group. If the group
      // has no top row yet, it goes directly under the group and becomes the top row itself, so
      // nesting never goes deeper than group, row, subrow.
      if (t.HasParent() && top) {
        top->appendRow(node);
      } else {
        group->appendRow(node);
        top = node;
      }
      Nodes_.push_back(node);
    }
  }
  // Tree order: a node's children follow it at once.
  std::vector<QStandardItem*> ordered;
  // Numbers a node before its children. A group with row A, its subrow A1 and row B gives 0 for
  // the group, 1 for A, 2 for A1 and 3 for B.
  std::function<void(QStandardItem*)> walk = [&](QStandardItem* it) {
    ordered.push_back(it);
    for (int i = 0; i < it->rowCount(); ++i) walk(it->child(i));
  };
  for (int i = 0; i < Model_->rowCount(); ++i) walk(Model_->item(i));
  Nodes_ = std::move(ordered);
  Setting_ = false;
}

int TThumbIndexTree::NodeRow(const QModelIndex& node) const {
  if (!node.isValid() || !node.parent().isValid()) return -1;
  const int r = node.data(RowRole).toInt();
  return r >= 0 && r < ThumbIndex::RowCount ? r : -1;
}

QModelIndex TThumbIndexTree::NodeOfRow(int row) const {
  for (QStandardItem* n : Nodes_)
    if (NodeRow(n->index()) == row) return n->index();
  return {};
}

QModelIndex TThumbIndexTree::NodeAt(int absolute) const {
  return absolute >= 0 && absolute < NodeCount() ? Nodes_[size_t(absolute)]->index() : QModelIndex();
}

int TThumbIndexTree::AbsoluteIndex(const QModelIndex& node) const {
  // An invalid index yields a null item, which matches no entry, so the result is -1.
  QStandardItem* it = Model_->itemFromIndex(node);
  for (int i = 0; i < NodeCount(); ++i)
    if (Nodes_[size_t(i)] == it) return i;
  return -1;
}

bool TThumbIndexTree::NodeHasCheck(const QModelIndex& node) const {
  QStandardItem* it = Model_->itemFromIndex(node);
  return it && it->isCheckable();
}

bool TThumbIndexTree::NodeChecked(const QModelIndex& node) const {
  QStandardItem* it = Model_->itemFromIndex(node);
  return it && it->isCheckable() && it->checkState() == Qt::Checked;
}

void TThumbIndexTree::SetNodeChecked(const QModelIndex& node, bool checked) {
  QStandardItem* it = Model_->itemFromIndex(node);
  if (!it || !it->isCheckable()) return;
  Setting_ = true;
  it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  Setting_ = false;
}

// Groups with rows count among the parents too. With seven filled groups and three rows that have
// subrows there are 10 parents: groups open alone gives 7 and 7 of 10, everything open gives 7 and
// 10 of 10.
int TThumbIndexTree::TreeState() const {
  int groupsOpen = 0, parents = 0, parentsOpen = 0;
  for (QStandardItem* n : Nodes_) {
    const QModelIndex i = n->index();
    if (!i.parent().isValid() && isExpanded(i)) ++groupsOpen;
    if (n->hasChildren()) {
      ++parents;
      if (isExpanded(i)) ++parentsOpen;
    }
  }
  return ThumbIndex::TreeState(groupsOpen, parents, parentsOpen);
}

void TThumbIndexTree::ExpandTree(int kind) {
  if (kind < 0 || kind > 2) return;
  // Opening many nodes would otherwise report each one through OnExpandChanged. Nothing is
  // reported at the end either, so a caller that shows the state has to refresh it itself.
  Busy_ = true;
  setUpdatesEnabled(false);
  // Every command starts from a closed tree, so kind 0 leaves subrows folded even if they were
  // open, and kind 2 needs no further step.
  collapseAll();
  if (kind == 0)
    for (int i = 0; i < Model_->rowCount(); ++i) expand(Model_->index(i, 0));
  else if (kind == 1)
    expandAll();
  setUpdatesEnabled(true);
  Busy_ = false;
}

std::vector<bool> TThumbIndexTree::ParentNodes() {
  // Build's shape: within its group a row follows the row it hangs under,
  // so the tree order is the group's rows in catalogue order.
  std::vector<bool> parents;
  const auto items = ThumbIndex::TreeItems();
  for (int g = 0; g < ThumbIndex::GroupCount; ++g) {
    const size_t group = parents.size();
    parents.push_back(false);
    // Zero can mean "no top row yet" because index 0 always belongs to the first group, never to a
    // row.
    size_t top = 0;
    for (int r = 0; r < ThumbIndex::RowCount; ++r) {
      const ThumbIndex::TTreeItem& t = items[size_t(r)];
      if (t.GrpNo != g) continue;
      parents[group] = true;
      if (t.HasParent() && top)
        parents[top] = true;
      else
        top = parents.size();
      // The entry is added after top took the vector's size, so top is this row's own index. For a
      // group with A, its subrow A1 and B, top is 1 and later 3, and the flags come out as true,
      // true, false, false.
      parents.push_back(false);
    }
  }
  return parents;
}

void TThumbIndexTree::SaveState(std::vector<bool>& expanded, int& selected) const {
  expanded.assign(Nodes_.size(), false);
  for (size_t i = 0; i < Nodes_.size(); ++i)
    expanded[i] = Nodes_[i]->hasChildren() && isExpanded(Nodes_[i]->index());
  const QModelIndex cur = currentIndex();
  // Without a current node, selected keeps the value the caller passed in.
  if (cur.isValid()) selected = AbsoluteIndex(cur);
}

void TThumbIndexTree::RestoreState(const std::vector<bool>& expanded, int selected) {
  Busy_ = true;
  for (size_t i = 0; i < Nodes_.size(); ++i) {
    if (!Nodes_[i]->hasChildren()) continue;
    // Flags are matched by absolute index; a parent beyond the end of a shorter list is closed.
    setExpanded(Nodes_[i]->index(), i < expanded.size() && expanded[i]);
  }
  Busy_ = false;
  const QModelIndex sel = NodeAt(selected);
  if (sel.isValid()) {
    setCurrentIndex(sel);
    // Scrolling waits for the next paint, when the view has its real size and can centre the node.
    // The index is persistent, so it turns invalid if the node is removed before then.
    Pending_ = sel;
  }
}

void TThumbIndexTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QTreeView::drawRow(painter, option, index);
  // A thin rule under each item, from the check boxes to the right edge.
  if (!index.parent().isValid()) return;
  painter->save();
  painter->setPen(palette().color(QPalette::Button));
  const int y = option.rect.bottom();
  painter->drawLine(55, y, option.rect.right(), y);
  // The same painter goes on to draw the following rows, so the pen must not carry over.
  painter->restore();
}

void TThumbIndexTree::paintEvent(QPaintEvent* event) {
  QTreeView::paintEvent(event);
  if (Pending_.isValid()) {
    const QModelIndex node = Pending_;
    // Cleared before scrolling, because scrolling causes another paint, which would otherwise
    // centre the node again and override the user's own scrolling.
    Pending_ = QPersistentModelIndex();
    scrollTo(node, QAbstractItemView::PositionAtCenter);
  }
}

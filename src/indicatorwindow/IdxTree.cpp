/*
 * Shows the catalogue as a five-column tree and turns mouse and check actions into callbacks.
 * Build fills the model in the order of TreeNodeOrder and keeps one persistent index per node in
 * Nodes_, so place i means the same node in both lists; the expand, save and restore methods
 * depend on that. TIdxTreeDelegate paints columns 1 to 4 from Rows_, the hot cell and OptRow, and
 * CellAt finds the matching cell for the mouse. Setting_ and Busy_ mute callbacks while the
 * program itself changes boxes or expansion. Build has to run before nodes can be found, and
 * SetRows before the cells show anything.
 */
#include "indicatorwindow/IdxTree.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include "components/ErrorReport.h"
#include "indicatorwindow/IndexCatalogue.h"
#include "indicatorwindow/IndexTreeImages.h"
#include "indicatorwindow/IndexTreeRows.h"
#include "indicatorwindow/IndexTreeState.h"

namespace {

constexpr int RowRole = Qt::UserRole + 1;
const char* const ColumnCaptions[5] = {"　　　　　表示　指標　　　　　", "買い", "売り", "◇", "最適"};

// The header: a grey frame on the button face, the caption centred 3 pixels
// below the top, in navy.
class TIdxHeader : public QHeaderView {
 public:
  explicit TIdxHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

 protected:
  void paintSection(QPainter* p, const QRect& rect, int section) const override {
    p->save();
    // Reaching one pixel left and up lets neighbouring frames share a line. A section at x 155
    // that is 38 wide draws its sides at 154 and 192; the next one starts at 193 and draws its
    // left side on 192 too.
    const QRect r = rect.adjusted(-1, -1, 0, 0);
    p->fillRect(r, palette().color(QPalette::Button));
    p->setPen(Qt::gray);
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->setPen(QColor(0, 0, 128));
    const QString text = model() ? model()->headerData(section, Qt::Horizontal).toString() : QString();
    p->drawText(rect.adjusted(0, 3, 0, 0), Qt::AlignHCenter | Qt::AlignTop, text);
    p->restore();
  }
};

}  // namespace

// The buy, sell, mark and optimise cells of the rows with signals.
class TIdxTreeDelegate : public QStyledItemDelegate {
 public:
  explicit TIdxTreeDelegate(TIdxTree* tree) : QStyledItemDelegate(tree), Tree(tree) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int col = index.column();
    if (col == 0) {
      QStyledItemDelegate::paint(p, option, index);
      return;
    }
    try {
      // The row number is stored on column 0 only, so the cell goes back to its sibling there. A
      // group gives -1 and its cells stay blank.
      const int row = Tree->NodeRow(index.siblingAtColumn(0));
      if (row < 0 || !Tree->Rows_) return;
      const TTreeItem& t = TreeItems[size_t(row)];
      if (!t.HasSignal()) return;
      // CellAt has the same condition, so that a cell that is not drawn does not react to the
      // mouse. Change both together.
      if (col >= 3 && (Tree->ScrMode_ || !t.HasMarks())) return;
      const TTreeRowState& s = (*Tree->Rows_)[row];
      const bool hot = Tree->HotRow_ == row && Tree->HotCol_ == col;
      int image = 0;
      switch (col) {
        case 1:
          // On wins over hot: a cell that is on keeps its picture under the mouse, and only one
          // that is off changes, here from 17 to 30.
          image = s.BuyOn ? (t.IsForecast() ? 21 : 3) : hot ? 30 : 17;
          break;
        case 2:
          image = s.SellOn ? (t.IsForecast() ? 22 : 4) : hot ? 31 : 18;
          break;
        case 3:
          image = s.MarkOn ? 5 : hot ? 29 : 28;
          break;
        default:
          image = row == Tree->OptRow ? 25 : hot ? 27 : 26;
          break;
      }
      const QRect r = option.rect;
      const QPixmap pm = IndexTreeImage(image);
      p->drawPixmap(r.left() + 1, r.top() + (r.height() - pm.height()) / 2, pm);
      if (!Tree->ScrMode_ && s.Counted && (col == 1 || col == 2)) {
        const int count = col == 1 ? s.BuyCnt : s.SellCnt;
        p->save();
        QFont f = p->font();
        // Two points smaller but at least 6: a size of 9 becomes 7, and 7 becomes 6. A font set in
        // pixels reports -1 and so gets 6 as well.
        f.setPointSizeF(std::max(6.0, f.pointSizeF() - 2));
        p->setFont(f);
        p->setPen(col == 1 ? QColor(200, 0, 0) : QColor(0, 0, 200));
        // The count is padded to two places, so 7 reads "[ 7]" and 12 reads "[12]".
        p->drawText(r.adjusted(0, 0, -1, 0), Qt::AlignRight | Qt::AlignVCenter,
                    QStringLiteral("[%1]").arg(count, 2, 10, QLatin1Char(' ')));
        p->restore();
      }
    } catch (const std::exception& e) {
      ReportError(Tree, QString::fromUtf8(e.what()), QStringLiteral("TChartIndexAF.IdxTreeAfterItemPaint"));
    }
  }

 private:
  TIdxTree* Tree;
};

TIdxTree::TIdxTree(QWidget* parent) : QTreeView(parent) {
  setObjectName(QStringLiteral("IdxTree"));
  Model_ = new QStandardItemModel(0, 5, this);
  setModel(Model_);
  setHeader(new TIdxHeader(this));
  header()->setSectionResizeMode(QHeaderView::Fixed);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  SetHeaderCaptions();
  for (int c = 1; c < 5; ++c) setColumnWidth(c, ColumnWidths[c]);
  // The caption column takes what the cells leave of the panel's width.
  header()->setSectionResizeMode(0, QHeaderView::Stretch);
  header()->setMinimumSectionSize(16);
  setItemDelegate(new TIdxTreeDelegate(this));
  setMouseTracking(true);
  setUniformRowHeights(true);
  setIndentation(12);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(Model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
    // The model reports a box set by program just like one ticked by the user. Setting_ holds back
    // those from SetNodeChecked, which would otherwise reach OnChecked as user input.
    if (Setting_ || item->column() != 0 || !item->isCheckable()) return;
    const int row = item->data(RowRole).toInt();
    if (row >= 0 && OnChecked) OnChecked(row, item->checkState() == Qt::Checked);
  });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (OnRowSelected) OnRowSelected(NodeRow(current.siblingAtColumn(0)));
  });
  auto expandChanged = [this](const QModelIndex&) {
    // ExpandTree and RestoreStateFrom raise Busy_ because they may open or close many nodes;
    // without it the callback could run once for each.
    if (!Busy_ && OnExpandChanged) OnExpandChanged();
  };
  connect(this, &QTreeView::expanded, this, expandChanged);
  connect(this, &QTreeView::collapsed, this, expandChanged);
}

void TIdxTree::SetHeaderCaptions() {
  for (int c = 0; c < 5; ++c)
    Model_->setHeaderData(c, Qt::Horizontal, (ScrMode_ && c >= 3) ? QString() : QString::fromUtf8(ColumnCaptions[c]));
}

void TIdxTree::SetScrMode(bool on) {
  ScrMode_ = on;
  SetHeaderCaptions();
  viewport()->update();
}

void TIdxTree::Build() {
  Setting_ = true;
  Model_->removeRows(0, Model_->rowCount());
  Nodes_.clear();
  std::vector<QStandardItem*> items;
  // The four cells beside a node hold nothing but their flags and are never
  // written: copies of one blank cell share its value list.
  QStandardItem blank;
  blank.setEditable(false);
  for (const TTreeNodeDef& n : TreeNodeOrder()) {
    // A parent has to stand before its children in the order, since its item is looked up among
    // those already made.
    QStandardItem* parent = n.Parent < 0 ? Model_->invisibleRootItem() : items[size_t(n.Parent)];
    const QString caption = n.Row < 0 ? TreeGroups[size_t(n.Group)].toString() : TreeItems[size_t(n.Row)].CaptionText();
    auto* item = new QStandardItem(caption);
    item->setData(n.Row, RowRole);
    item->setEditable(false);
    if (n.Row >= 0 && TreeItems[size_t(n.Row)].HasCheck()) {
      item->setCheckable(true);
      item->setCheckState(Qt::Unchecked);
    }
    QList<QStandardItem*> line{item};
    for (int c = 1; c < 5; ++c) line << blank.clone();
    parent->appendRow(line);
    items.push_back(item);
  }
  Nodes_.reserve(items.size());
  // Taken when all rows are in place and in the order of creation, which keeps Nodes_[i] and
  // TreeNodeOrder()[i] on the same node.
  for (QStandardItem* item : items) Nodes_.emplace_back(item->index());
  Setting_ = false;
}

int TIdxTree::NodeRow(const QModelIndex& node) const {
  if (!node.isValid() || !node.parent().isValid()) return -1;  // missing, or a group on level 0
  const QVariant v = node.siblingAtColumn(0).data(RowRole);
  if (!v.isValid()) return -1;
  const int row = v.toInt();
  return row >= 0 && row < TreeItemCount ? row : -1;
}

// A linear search over the nodes. Groups report row -1, so without the test on row a search for -1
// would return the first group instead of an invalid index.
QModelIndex TIdxTree::FindNodeByRow(int row) const {
  for (const QPersistentModelIndex& n : Nodes_)
    if (NodeRow(n) == row && row >= 0) return n;
  return QModelIndex();
}

QModelIndex TIdxTree::NodeAt(int absolute) const {
  return absolute >= 0 && absolute < int(Nodes_.size()) ? QModelIndex(Nodes_[size_t(absolute)]) : QModelIndex();
}

int TIdxTree::AbsoluteIndex(const QModelIndex& node) const {
  // Nodes_ holds column 0 indexes, so an index on another cell of the line would match none of
  // them.
  const QModelIndex n = node.siblingAtColumn(0);
  for (size_t i = 0; i < Nodes_.size(); ++i)
    if (Nodes_[i] == n) return int(i);
  return -1;
}

bool TIdxTree::SetNodeChecked(const QModelIndex& node, bool checked) {
  if (!node.isValid()) return false;
  QStandardItem* item = Model_->itemFromIndex(node.siblingAtColumn(0));
  // Groups and rows without a box end here too; giving them a check state would make a box appear.
  if (!item || !item->isCheckable()) return false;
  Setting_ = true;
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  Setting_ = false;
  viewport()->update();
  return true;
}

bool TIdxTree::NodeChecked(const QModelIndex& node) const {
  // A node without a box has no value for this role, which reads as 0 and so as not checked.
  return node.isValid() && node.siblingAtColumn(0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

int TIdxTree::ExpandState() const {
  int groups = 0, groupsOpen = 0, parents = 0, parentsOpen = 0;
  const std::vector<TTreeNodeDef>& order = TreeNodeOrder();
  for (size_t i = 0; i < Nodes_.size() && i < order.size(); ++i) {
    const TTreeNodeDef& d = order[i];
    if (d.Parent < 0) {
      ++groups;
      if (isExpanded(Nodes_[i])) ++groupsOpen;
    } else if (d.HasChildren) {
      // A node below a group is visible when every node above it is open.
      bool visible = true;
      // An inner node stays marked as expanded while a node above it is closed, so every ancestor
      // is asked, up to the group, whose Parent is below 0.
      for (int p = d.Parent; p >= 0; p = order[size_t(p)].Parent)
        if (!isExpanded(Nodes_[size_t(p)])) visible = false;
      if (!visible) continue;
      ++parents;
      if (isExpanded(Nodes_[i])) ++parentsOpen;
    }
  }
  return TreeExpandState(groups, groupsOpen, parents, parentsOpen);
}

void TIdxTree::ExpandTree(int kind) {
  Busy_ = true;
  setUpdatesEnabled(false);
  if (kind == 1) {
    expandAll();
  } else {
    collapseAll();
    // Closing everything first also closes the inner nodes, so opening the groups shows their
    // direct children and nothing deeper.
    if (kind == 0)
      for (size_t i = 0; i < Nodes_.size(); ++i)
        if (TreeNodeOrder()[i].Parent < 0) expand(Nodes_[i]);
  }
  setUpdatesEnabled(true);
  Busy_ = false;
  if (OnExpandChanged) OnExpandChanged();
}

void TIdxTree::SaveStateTo(std::vector<bool>& expanded, int& selected) const {
  const std::vector<TTreeNodeDef>& order = TreeNodeOrder();
  expanded.assign(Nodes_.size(), false);
  for (size_t i = 0; i < Nodes_.size(); ++i) expanded[i] = order[i].HasChildren && isExpanded(Nodes_[i]);
  const int sel = AbsoluteIndex(currentIndex());
  // With no current node, selected keeps the value the caller passed in.
  if (sel >= 0) selected = sel;
}

void TIdxTree::RestoreStateFrom(const std::vector<bool>& expanded, int selected) {
  Busy_ = true;
  const std::vector<TTreeNodeDef>& order = TreeNodeOrder();
  // A node beyond the end of the saved list is closed, not left as it was.
  for (size_t i = 0; i < Nodes_.size(); ++i)
    if (order[i].HasChildren) setExpanded(Nodes_[i], i < expanded.size() && expanded[i]);
  Busy_ = false;
  const QModelIndex sel = NodeAt(selected);
  if (sel.isValid()) {
    setCurrentIndex(sel);
    // The centring is left to the next paintEvent, when the view is on screen and its size is
    // known.
    ScrollNode_ = sel;
  }
}

int TIdxTree::CellAt(const QPoint& pos, int& row) const {
  row = -1;
  const QModelIndex index = indexAt(pos);
  if (!index.isValid()) return 0;
  const int r = NodeRow(index.siblingAtColumn(0));
  if (r < 0 || !TreeItems[size_t(r)].HasSignal()) return 0;
  const int col = index.column();
  // The right and bottom edges of a cell count as inside it.
  if (col < 1) return 0;
  if (col >= 3 && (ScrMode_ || !TreeItems[size_t(r)].HasMarks())) return 0;
  row = r;
  return col;
}

void TIdxTree::SetHot(int row, int col) {
  // Mouse moves arrive for every small step of the pointer; this limits the repaints to real
  // changes of cell.
  if (row == HotRow_ && col == HotCol_) return;
  HotRow_ = row;
  HotCol_ = col;
  viewport()->update();
}

void TIdxTree::mouseMoveEvent(QMouseEvent* event) {
  int row = -1;
  const int col = CellAt(event->position().toPoint(), row);
  SetHot(col > 0 ? row : -1, col > 0 ? col : -1);
  QTreeView::mouseMoveEvent(event);
}

void TIdxTree::mousePressEvent(QMouseEvent* event) {
  int row = -1;
  const int col = CellAt(event->position().toPoint(), row);
  if (event->button() == Qt::LeftButton && col > 0) {
    SetHot(row, col);
    // If this changes the current node, OnRowSelected runs from here, so the panel hears of the
    // row before it hears of the pressed cell.
    setCurrentIndex(FindNodeByRow(row));
    if (OnCellPressed) OnCellPressed(row, col);
    viewport()->update();
    return;
  }
  QTreeView::mousePressEvent(event);
}

void TIdxTree::mouseReleaseEvent(QMouseEvent* event) {
  // While OptRow is set, a left release ends the press even if the pointer has left the cell it
  // began on. This class only reads OptRow after its initial -1; setting and clearing it falls to
  // its user.
  if (event->button() == Qt::LeftButton && OptRow >= 0) {
    const int row = OptRow;
    if (OnOptReleased) OnOptReleased(row);
    return;
  }
  QTreeView::mouseReleaseEvent(event);
}

void TIdxTree::leaveEvent(QEvent* event) {
  SetHot(-1, -1);
  QTreeView::leaveEvent(event);
}

void TIdxTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QTreeView::drawRow(painter, option, index);
  // A button-face line along the bottom of every row, from x 55.
  painter->save();
  painter->setPen(palette().color(QPalette::Button).darker(110));
  const int y = option.rect.bottom();
  painter->drawLine(55, y, viewport()->width(), y);
  painter->restore();
}

void TIdxTree::paintEvent(QPaintEvent* event) {
  QTreeView::paintEvent(event);
  if (ScrollNode_.isValid()) {
    const QModelIndex n = ScrollNode_;
    // Cleared before the scroll, because scrolling can ask for another paint, and that one would
    // pull the view back to this node again.
    ScrollNode_ = QPersistentModelIndex();
    scrollTo(n, QAbstractItemView::PositionAtCenter);
  }
}

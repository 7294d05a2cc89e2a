/*
 * Serves a TStockTree to Qt views, using the node's position in Nodes as the internal id of its
 * index. SetTree installs a rebuilt tree as both Built_ and Tree_, and SortByKeys derives a new
 * Tree_ from Built_. The lookups read Tree_, so it may change only between the matching begin and
 * end signals.
 */
#include "app/stocktree/StockTreeModel.h"

#include "app/stocktree/TreeColumnSort.h"
#include "datastore/market/PriceRules.h"

TStockTreeModel::TStockTreeModel(QObject* parent) : QAbstractItemModel(parent), Tree_(std::make_shared<TStockTree>()) {}

// A null tree becomes an empty one, so the other methods can use Tree_ without a null test.
void TStockTreeModel::SetTree(std::shared_ptr<const TStockTree> tree) {
  beginResetModel();
  Tree_ = tree ? std::move(tree) : std::make_shared<TStockTree>();
  Built_ = Tree_;
  endResetModel();
}

void TStockTreeModel::SortByKeys(const std::vector<double>& keys, const std::vector<char>* visible, bool keepList) {
  emit layoutAboutToBeChanged();
  // The old indexes are collected before the swap. NodeOf reads only their id, so it still works
  // on them afterwards.
  const QModelIndexList before = persistentIndexList();
  // Starts from Built_, not from the last sorted tree, so nodes hidden by an earlier filter can
  // return.
  Tree_ = SortTreeByKeys(*Built_, keys, visible, keepList);
  QModelIndexList after;
  after.reserve(before.size());
  // Both lists must match entry by entry. A hidden node yields an invalid index, which drops its
  // selection.
  for (const QModelIndex& index : before) after << IndexOf(NodeOf(index));
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

QModelIndex TStockTreeModel::IndexOf(int node) const {
  if (node < 0 || node >= int(Tree_->Nodes.size()) || Tree_->Nodes[size_t(node)].Row < 0) return {};
  return createIndex(Tree_->Nodes[size_t(node)].Row, 0, quintptr(node));
}

const TTreeRow* TStockTreeModel::RowAt(const QModelIndex& index) const {
  const int node = NodeOf(index);
  return node >= 0 && node < int(Tree_->Nodes.size()) ? Tree_->RowOf(Tree_->Nodes[size_t(node)]) : nullptr;
}

// An invalid parent stands for the root. Stocks give null, which callers treat as no children.
const std::vector<int>* TStockTreeModel::KidsOf(const QModelIndex& parent) const {
  if (!parent.isValid()) return &Tree_->RootNodes;
  const int node = NodeOf(parent);
  if (node < 0 || node >= int(Tree_->Nodes.size())) return nullptr;
  const int kids = Tree_->Nodes[size_t(node)].Kids;
  return kids >= 0 ? &Tree_->Children[size_t(kids)] : nullptr;
}

QModelIndex TStockTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const std::vector<int>* kids = KidsOf(parent);
  if (!kids || row < 0 || row >= int(kids->size()) || column != 0) return {};
  return createIndex(row, column, quintptr((*kids)[size_t(row)]));
}

QModelIndex TStockTreeModel::parent(const QModelIndex& child) const {
  const int node = NodeOf(child);
  if (node < 0 || node >= int(Tree_->Nodes.size())) return {};
  // A top-level node has parent -1, for which IndexOf returns the invalid index that Qt takes as
  // the root.
  return IndexOf(Tree_->Nodes[size_t(node)].Parent);
}

int TStockTreeModel::rowCount(const QModelIndex& parent) const {
  // By Qt convention only column 0 carries children.
  if (parent.column() > 0) return 0;
  const std::vector<int>* kids = KidsOf(parent);
  return kids ? int(kids->size()) : 0;
}

int TStockTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool TStockTreeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant TStockTreeModel::data(const QModelIndex& index, int role) const {
  const int node = NodeOf(index);
  if (node < 0 || node >= int(Tree_->Nodes.size())) return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return ShortenFundNam(Tree_->Nodes[size_t(node)].Caption);
  return {};
}

Qt::ItemFlags TStockTreeModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

#pragma once
// The stock tree's model: a read-only tree over one TStockTree, rows made on
// demand from its flat node arrays (no item object per row). A rebuild hands
// the model a new tree; lists handed out earlier are copies and stay as they
// were.

#include <QAbstractItemModel>
#include <memory>

#include "app/stocktree/StockTree.h"

class TStockTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit TStockTreeModel(QObject* parent = nullptr);

  // Replaces the tree (a model reset).
  void SetTree(std::shared_ptr<const TStockTree> tree);
  // Orders every folder's children (and the roots) of the tree as it was
  // built by Keys, one per node, smaller first; the nodes keep their
  // identity, so selection and current index follow them (a layout change,
  // not a reset). With Visible the hidden nodes leave the view (and a
  // selection on them); the tree's code list then holds the shown stocks in
  // order, or nothing unless KeepList.
  void SortByKeys(const std::vector<double>& keys, const std::vector<char>* visible = nullptr,
                  bool keepList = true);
  const TStockTree& Tree() const { return *Tree_; }
  std::shared_ptr<const TStockTree> TreePtr() const { return Tree_; }

  // The node of an index, -1 for the invisible root.
  int NodeOf(const QModelIndex& index) const { return index.isValid() ? int(index.internalId()) : -1; }
  QModelIndex IndexOf(int node) const;
  // The row of the master behind a stock index; null for a folder.
  const TTreeRow* RowAt(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const std::vector<int>* KidsOf(const QModelIndex& parent) const;
  std::shared_ptr<const TStockTree> Tree_;
  std::shared_ptr<const TStockTree> Built_;  // the tree as the rebuild made it
};

// The main window's side of the stock tree: the tree panel in pnlLeft and
// the main-window link's rebuild and code lists.

#include <QTreeView>

#include "app/stocktree/MainFTreeHost.h"
#include "app/stocktree/StockTree.h"

void TMainF::CreateStockTree() {
  TreeHost = std::make_unique<TTreeHost>(*this);
  Tree_ = std::make_unique<TMainTree>(*TreeHost, pnlLeft);
}

void TMainF::CdsCdToVTree() {
  if (Tree_) Tree_->CdsCdToVTree();
}

void TMainF::TreeOpenAllIfAsked() {
  if (!Tree_ || !StartupTreeOpenAsked(ChartToTree, ColumnGyosh, TreeExpand, ColumnNkExp)) return;
  Tree_->btnTreeFullClick(true);
  Tree_->VTree->scrollToTop();
}

TCdNams TMainF::CdNams(int mode) { return Tree_ ? Tree_->CdNams(mode) : TCdNams{}; }

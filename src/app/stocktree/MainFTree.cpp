// The main window's side of the stock tree: the tree panel in pnlLeft and
// the main-window link's rebuild and code lists.

#include <QAction>
#include <QTreeView>
#include <algorithm>

#include "app/mainwindow/MainActions.h"
#include "app/stocktree/MainFTreeHost.h"
#include "app/stocktree/StockTree.h"
#include "datastore/settings/Settings.h"
#include "thumbnails/ThumbHost.h"

namespace {

// The thumbnail charts' selection marks in the stock tree; a child of the
// main window, so the registration ends with it.
class TTreeThumbHost : public QObject, public TThumbHost {
 public:
  explicit TTreeThumbHost(TMainF& form) : QObject(&form), Form(form) {}
  void ToggleTreeSelect(const QString& code) override { Form.StockTree().ToggleTreeSelect(code); }
  bool InCdList(const QString& code) const override { return Form.StockTree().InCdList(code); }

 private:
  TMainF& Form;
};

}  // namespace

void TMainF::CreateStockTree() {
  TreeHost = std::make_unique<TTreeHost>(*this);
  Tree_ = std::make_unique<TMainTree>(*TreeHost, pnlLeft);
  SetThumbHost(new TTreeThumbHost(*this), this);
}

void TMainF::CdsCdToVTree() {
  if (Tree_) Tree_->CdsCdToVTree();
}

void TMainF::ReloadSijoChecks() {
  if (!Tree_) return;
  // Rebuilds the tree when the ticks change.
  Tree_->SetSijoChecks(TreeSijos[size_t(std::clamp(Tree_->SijoIndex(), 0, 9))]);
}

void TMainF::TreeOpenAllIfAsked() {
  if (!Tree_ || !StartupTreeOpenAsked(ChartToTree, ColumnGyosh, TreeExpand, ColumnNkExp)) return;
  Tree_->btnTreeFullClick(true);
  Tree_->VTree->scrollToTop();
}

TCdNams TMainF::CdNams(int mode) { return Tree_ ? Tree_->CdNams(mode) : TCdNams{}; }

void TMainF::TTreeHost::ShowRealInterval(int kind) {
  Form.RedrawMenuBar();
  if (kind == 0 && Form.Actions_)
    if (QAction* a = Form.Actions_->Action(QStringLiteral("actGetRealTh0"))) a->setChecked(true);
}

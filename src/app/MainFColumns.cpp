// The main window's side of the list columns: the column panel over the
// stock tree and the settings panels, the page actions, and the tree's
// order by the sorted columns.

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QTreeView>

#include "app/ColumnFieldValues.h"
#include "app/ColumnPanel.h"
#include "app/MainActions.h"
#include "app/MainF.h"
#include "app/MainTree.h"
#include "app/StockTreeModel.h"
#include "components/Dialogs.h"
#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"

namespace {
TClientDataSet* OpenMaster() { return LibDmF && LibDmF->cdsCd && LibDmF->cdsCd->Active() ? LibDmF->cdsCd : nullptr; }
}  // namespace

class TMainF::TColumnHost : public TColumnPanelHost {
 public:
  explicit TColumnHost(TMainF& form) : Form(form) {}
  TColumnContext ColumnContext() override {
    std::function<bool(const QString&)> hasField;
    if (OpenMaster()) hasField = [](const QString& name) { return OpenMaster() && OpenMaster()->FindField(name); };
    return ColumnContextFromSettings(std::move(hasField));
  }
  void RefreshTreeColumns() override { Form.RefreshTreeColumns(); }
  void ClearTreeSelection() override {
    if (Form.Tree_) Form.Tree_->ClearSelection();
  }
  bool AskYesNoDefNo(const QString& text) override { return ::AskYesNoDefNo(text, &Form); }
  void Beep() override { QApplication::beep(); }

 private:
  TMainF& Form;
};

void TMainF::CreateColumnPanel() {
  ColumnHost = std::make_shared<TColumnHost>(*this);
  // The header bar sits right above the tree's rows.
  QWidget* treeBox = Tree_->VTree->parentWidget();
  auto* box = qobject_cast<QBoxLayout*>(treeBox->layout());
  const int at = box ? box->indexOf(Tree_->VTree) : 0;
  ColumnPanel_ = new TColumnPanel(*ColumnHost, treeBox, at, expColumn, pnlColumnInit);
  std::array<QAction*, ColumnSetCount> pages{};
  for (int page = 0; page < ColumnSetCount; ++page)
    pages[size_t(page)] = Actions_->Action(QStringLiteral("actColumn%1").arg(QChar('A' + page)));
  ColumnPanel_->SetPageActions(pages);
  CreateColumnNavButtons();
  // The settings panel and its buttons show on demand.
  expColumn->hide();
  pnlColumnInit->hide();
  if (QAction* a = Actions_->Action(QStringLiteral("actExpColumn"))) {
    a->setChecked(false);
    connect(a, &QAction::toggled, this, [this](bool on) {
      expColumn->setVisible(on);
      pnlColumnInit->setVisible(on);
    });
  }
}

void TMainF::ShowListColumns() {
  ColumnPanel_->FillColumnGrid(false);
  ColumnPanel_->ApplyColumns();
}

void TMainF::ApplyColumns() {
  if (ColumnPanel_) ColumnPanel_->ApplyColumns();
}

void TMainF::RefreshTreeColumns() {
  if (!Tree_ || !ColumnPanel_) return;
  if (!IsColumnSort()) {
    Tree_->CdsCdToVTree();
    return;
  }
  auto* model = qobject_cast<TStockTreeModel*>(Tree_->VTree->model());
  if (!model) return;
  const TStockTree& tree = model->Tree();
  model->SortByKeys(ColumnSortKeys(tree, MasterColumnValues(OpenMaster(), tree, ColumnPanel_->Context())));
}

Currency TMainF::CdsCdByNameAsC(const QString& fieldName) const {
  TClientDataSet* cds = OpenMaster();
  return cds ? ::CdsCdByNameAsC(*cds, fieldName, this) : Currency();
}

// The main window's side of the list columns: the column panel over the
// stock tree and the settings panels, the page actions, and the tree's
// order by the sorted columns.

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeView>

#include "app/columns/ColumnFieldValues.h"
#include "app/columns/ColumnHeaderBar.h"
#include "app/columns/ColumnPanel.h"
#include "app/columns/ColumnRangeSelect.h"
#include "app/columns/TreeRowPainter.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainFTreeHost.h"
#include "app/stocktree/MainTree.h"
#include "app/stocktree/StockTreeModel.h"
#include "app/stocktree/TreeImages.h"
#include "components/Dialogs.h"
#include "components/numbers/NumberFormat.h"
#include "controls/ControlEnvironment.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"
#include "platform/TextCodec.h"
#include "screening/TrendLineMark.h"

namespace {
// Null when the data module, its dataset or an open master is missing. The users below ask again
// instead of keeping the pointer for later, since the master can close in between.
TClientDataSet* OpenMaster() { return LibDmF && LibDmF->cdsCd && LibDmF->cdsCd->Active() ? LibDmF->cdsCd : nullptr; }
}  // namespace

// Carries the column panel's requests back to the form. It holds a plain reference, so the form
// must outlive it; the form keeps it in ColumnHost.
class TMainF::TColumnHost : public TColumnPanelHost {
 public:
  explicit TColumnHost(TMainF& form) : Form(form) {}
  TColumnContext ColumnContext() override {
    std::function<bool(const QString&)> hasField;
    // With no master HasField stays empty, which GetColumn takes as every field being present. The
    // lambda looks up the master afresh on each call, so a context kept after the master has
    // closed finds no fields instead of using an old pointer.
    if (OpenMaster()) hasField = [](const QString& name) { return OpenMaster() && OpenMaster()->FindField(name); };
    return ColumnContextFromSettings(std::move(hasField));
  }
  void RefreshTreeColumns() override { Form.RefreshTreeColumns(); }
  void ClearTreeSelection() override {
    if (Form.Tree_) Form.Tree_->ClearSelection();
  }
  // The leading :: picks the global function; without it the method would find its own name first.
  bool AskYesNoDefNo(const QString& text) override { return ::AskYesNoDefNo(text, &Form); }
  void Beep() override { QApplication::beep(); }
  void ToggleRangePanel(int slot, QPoint labelPos, const QString& title) override {
    if (!Form.RangePanel_) return;
    const QWidget* label = Form.ColumnPanel_->Header->Label(std::clamp(slot, 0, ColumnSlotCount - 1));
    Form.RangePanel_->Toggle(slot, label->parentWidget()->mapTo(&Form, labelPos), title);
  }
  void ColumnsApplied() override { Form.UpdateRowPainter(false); }

 private:
  TMainF& Form;
};

// The range panel's side of the tree: selections and the columns' values.
class TMainF::TRangeHost : public TColumnRangeHost {
 public:
  explicit TRangeHost(TMainF& form) : Form(form) {}
  void ClearSelection() override { Form.Tree_->ClearSelection(); }
  int SelectedCount() const override { return Form.Tree_->SelectedCount(); }
  void SlotColumn(int slot, int& kind, int& subIndex) const override {
    const TColumnSlot s = CurrentColumnSlot(slot);
    kind = s.Kind, subIndex = s.SubIndex;
  }
  void SelectStocksWhere(int kind, int subIndex, const std::function<bool(double)>& pick) override {
    TClientDataSet* master = OpenMaster();
    if (!master) return;
    TClientDataSet cursor;
    // The clone has its own position, so walking the stocks leaves the master's current record
    // where it is. The row reads whichever record the cursor stands on, which is why Locate has to
    // succeed before ColumnValue runs.
    cursor.CloneCursor(*master);
    TCdsColumnRow row(cursor);
    const QString field = GetColumn(kind, subIndex, Form.ColumnPanel_->Context()).FieldName;
    const TStockTree& tree = Form.Tree_->Tree();
    const QString cdName = CdFieldName(TCdField::Cd);
    Form.Tree_->SelectStocksWhere([&](int node) {
      const TTreeRow* r = tree.RowOf(tree.Nodes[size_t(node)]);
      if (!r || !cursor.Locate(cdName, r->Cd)) return false;
      // The sort state is fixed at 1: the mark scores depend on it, so the range compares the same
      // figures however the column is sorted at the moment.
      return pick(double(ColumnValue(row, kind, 1, subIndex, field)));
    });
  }

 private:
  TMainF& Form;
};

namespace {
// The trend-line mark of a stock under the up/down-break mode, with the
// trend-line counters of its row.
int RowTrendMark(const TColumnRow& row, const QString& code, int mode, Currency close) {
  static const QString names[] = {CdFieldName(TCdField::TrFg, 0), CdFieldName(TCdField::TrFg, 1),
                                  CdFieldName(TCdField::TrFg, 2)};
  std::array<int, 3> trFg{};
  for (size_t i = 0; i < 3; ++i) trFg[i] = int(double(row.Curr(names[i])));
  return TrendLineMark(code, mode, close, trFg);
}
}  // namespace

// Builds in dependency order: the host before the column panel and the range host before the range
// panel, because both panels are handed their host when constructed. Tree_ and Actions_ must exist
// already.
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
  // The rows paint their value cells; the header labels line up with them.
  RowDelegate_ = new TTreeRowDelegate(Tree_->VTree);
  Tree_->VTree->setItemDelegate(RowDelegate_);
  // The tree's cells start inside its frame; the bar stands level with the
  // tree's outer edge.
  ColumnPanel_->Header->SetCellGeometry(Tree_->VTree->frameWidth() + TreeNameWidth, TreeCellWidth);
  // After a rebuild the rows are new, so the break mode ends first, then the painter receives the
  // master and the new order, and last the preset's saved order is put on the new rows.
  Tree_->OnRebuilt = [this] {
    UpDnMode = 0;
    UpdateRowPainter(true);
    ApplyTreeSjJun();
  };
  connect(Tree_->chkTreeSjJun, &QCheckBox::clicked, this, &TMainF::chkTreeSjJunClick);
  CreateTreeOut();
  RangeHost = std::make_shared<TRangeHost>(*this);
  RangePanel_ = new TColumnRangePanel(*RangeHost, this);
  // The up/down-break modes.
  static const struct {
    int Mode, Image;
    const char* Name;
    const char* Caption;
  } upDn[] = {{0, 30, "mnuUpDn0", "上抜・下抜ソート解除...確定のみ表示(&C)"},
              {1, 35, "mnuUpDn1", "上抜・下抜監視銘柄(&K)"},
              {2, 8, "mnuUpDn2", "上抜・下抜銘柄(&U)"},
              {10, 32, "mnuUpDn10", "トレンドライン監視銘柄(&T)"},
              {11, 40, "mnuUpDn11", "トレンドライン上抜・下抜...スクリーニング後(&S)"}};
  for (const auto& m : upDn) {
    QAction* a = popUpDn->addAction(QIcon(TreeImage(m.Image)), QString::fromUtf8(m.Caption));
    a->setObjectName(QLatin1String(m.Name));
    a->setProperty("Tag", m.Mode);
    connect(a, &QAction::triggered, this, [this, mode = m.Mode] { popUdClick(mode); });
  }
  btnUpDnSort->setIcon(QIcon(TreeImage(30)));
  // The settings panels show on demand.
  CreateFoldOuts();
}

// Needs CreateColumnPanel to have run; the two methods after it may be called earlier and then do
// nothing.
void TMainF::ShowListColumns() {
  ColumnPanel_->FillColumnGrid(false);
  ColumnPanel_->ApplyColumns();
}

void TMainF::ApplyColumns() {
  if (ColumnPanel_) ColumnPanel_->ApplyColumns();
}

void TMainF::FillColumnGrid(bool keepTop) {
  if (ColumnPanel_) ColumnPanel_->FillColumnGrid(keepTop);
}

// Sorts the tree again by the sorted columns: collects the slots to sort by, lets
// RefreshColumnKeys read the values through callbacks, and gives its keys and visible set to the
// model. With no column sort active it falls back to CdsCdToVTree.
void TMainF::RefreshTreeColumns() {
  if (!Tree_ || !ColumnPanel_) return;
  if (TreeDsp == 2 || TreeDsp == 3) {
    // Stocks without prices and the dust bin have nothing to sort by.
    ControlBeep();
    return;
  }
  if (!IsColumnSort()) {
    Tree_->CdsCdToVTree();
    return;
  }
  auto* model = qobject_cast<TStockTreeModel*>(Tree_->VTree->model());
  if (!model) return;
  ColumnPanel_->Header->update();
  // Paired with restoreOverrideCursor at the end: override cursors stack, so a return added in
  // between would leave the wait cursor showing.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A column sort replaces the saved order of the preset.
  const int preset = std::clamp(Tree_->SijoIndex(), 0, TreeSijoCount - 1);
  if (TreeSjJuns[size_t(preset)]) {
    TreeSjJuns[size_t(preset)] = false;
    const QSignalBlocker block(Tree_->chkTreeSjJun);
    Tree_->chkTreeSjJun->setChecked(false);
  }
  TClientDataSet* master = OpenMaster();
  TClientDataSet cursor;
  std::unique_ptr<TCdsColumnRow> row;
  if (master) {
    cursor.CloneCursor(*master);
    row = std::make_unique<TCdsColumnRow>(cursor);
  }
  const TStockTree& tree = model->Tree();
  const QString cdName = CdFieldName(TCdField::Cd), edName = CdFieldName(TCdField::Ed);
  TColumnRefreshIn in;
  in.Order = tree.Order;
  in.Dsp = TreeDsp;
  in.RowOf = [&](int node) -> const TColumnRow* {
    const TTreeRow* r = tree.RowOf(tree.Nodes[size_t(node)]);
    if (!row || !r) return nullptr;
    // The record number stored with the tree row is a quick first guess. It may no longer point at
    // this stock, so the code is compared and Locate searches when they differ. One row object
    // serves all nodes, so a returned pointer shows this stock just until the next call.
    if (r->RecNo <= cursor.RecordCount()) cursor.SetRecNo(r->RecNo);
    if (row->Str(cdName) != r->Cd && !cursor.Locate(cdName, r->Cd)) return nullptr;
    return row.get();
  };
  if (UpDnMode != 0)
    in.UpDnMark = [&](int node) {
      // Reads the row where RowOf left the cursor and doesn't move it, so RowOf must have
      // succeeded for the same node right before. A mark above 0 passes the stock.
      const TTreeRow* r = tree.RowOf(tree.Nodes[size_t(node)]);
      return r && RowTrendMark(*row, r->Cd, UpDnMode, row->Curr(edName)) > 0;
    };
  const TColumnContext& ctx = ColumnPanel_->Context();
  for (int slot = 0; slot < ColumnSortCount; ++slot) {
    const int state = ColumnSorts[size_t(slot)];
    // Slots in another state take no part in the sort. The rest go in by slot number, with the
    // field resolved once here instead of per stock.
    if (state != 1 && state != 2) continue;
    const TColumnSlot s = CurrentColumnSlot(slot);
    in.Slots.push_back({slot, s.Kind, s.SubIndex, state, GetColumn(s.Kind, s.SubIndex, ctx).FieldName});
  }
  const TColumnRefresh result = RefreshColumnKeys(tree, in);
  model->SortByKeys(result.Keys, &result.Visible, ChartToTree);
  Tree_->VTreeCntL->setText(FormatFloat(QStringLiteral(",0"), result.Count));
  UpdateRowPainter(false);
  // The thumbnails follow the list's new order when they are tied to it.
  if (ChartToTree && TreeHost) TreeHost->ThumbReDsp();
  QApplication::restoreOverrideCursor();
}

// Under a break mode new prices can change which stocks pass, so keys and visibility are worked
// out again; otherwise repainting the visible rows is enough.
void TMainF::RefreshTree() {
  if (UpDnMode != 0)
    RefreshTreeColumns();
  else if (Tree_)
    Tree_->VTree->viewport()->update();
}

void TMainF::UpdateRowPainter(bool master) {
  if (!RowDelegate_ || !ColumnPanel_ || !Tree_) return;
  // Passing false keeps the dataset and order the delegate already has, which is enough when
  // columns or sorts changed; a rebuilt tree needs true.
  if (master) RowDelegate_->SetMaster(OpenMaster(), Tree_->Tree().Order);
  TPaintColumns cols;
  const TColumnContext& ctx = ColumnPanel_->Context();
  for (int slot = 0; slot < ColumnSortCount; ++slot) {
    const TColumnSlot s = CurrentColumnSlot(slot);
    TPaintColumn& c = cols[size_t(slot)];
    c.Kind = s.Kind;
    c.SubIndex = s.SubIndex;
    if (s.Kind >= 0 && s.SubIndex >= 0) c.Field = GetColumn(s.Kind, s.SubIndex, ctx).FieldName;
    c.Sorted = ColumnSorts[size_t(slot)] != 0;
    c.Tint = SortTintOf(slot);
  }
  TRowGeometry g;
  g.NameWidth = TreeNameWidth;
  g.CellWidth = TreeCellWidth;
  // The number of columns shown beside the names belongs to the tree
  // panel's layout; at the bottom all twelve show.
  g.Count = ColumnPos == 1 ? ColumnSortCount : std::clamp(ColumnCount, 0, ColumnSortCount);
  ColumnPanel_->Header->SetCellCount(g.Count);
  TRowPaintEnv env;
  env.IndicatorMode = ScrIniMode < ChtSetCount ? ScrIniMode : 0;
  env.UnitsOut = TreeOutEx;
  env.InfoBack = palette().color(QPalette::ToolTipBase);
  env.ButtonFace = palette().color(QPalette::Button);
  RowDelegate_->SetColumns(cols, g, env);
  // UpDnMode is read when a row is painted and not copied here, so the painter follows a change of
  // mode with the next repaint.
  RowDelegate_->TrendMark = [this](const TColumnRow& row, const QString& code, Currency close) {
    return RowTrendMark(row, code, UpDnMode, close);
  };
  Tree_->VTree->viewport()->update();
}

void TMainF::ApplyTreeSjJun() {
  if (!Tree_) return;
  const int preset = std::clamp(Tree_->SijoIndex(), 0, TreeSijoCount - 1);
  QFile file(GetTreeSjJunFileName(preset));
  Tree_->chkTreeSjJun->setEnabled(file.exists());
  Tree_->btnTreeSjJunFile->setEnabled(file.exists());
  if (!Tree_->chkTreeSjJun->isChecked() || !file.open(QIODevice::ReadOnly)) return;
  // Line 0 is the file's title: a code found nowhere keys 0 with it.
  const QStringList lines = FromSjis(file.readAll()).split(QRegularExpression(QStringLiteral("\\r?\\n")));
  QStringList codes;
  // Blank lines are kept so that a code's index stays equal to its line number in the file.
  for (const QString& line : lines) codes << line.trimmed();
  auto* model = qobject_cast<TStockTreeModel*>(Tree_->VTree->model());
  if (model) model->SortByKeys(SavedOrderKeys(model->Tree(), codes));
}

// A saved order and a column sort exclude each other: ticking clears the sorts here, and
// RefreshTreeColumns unticks the box when it sorts by columns. The tick is stored per preset.
void TMainF::chkTreeSjJunClick(bool on) {
  const int preset = std::clamp(Tree_->SijoIndex(), 0, TreeSijoCount - 1);
  TreeSjJuns[size_t(preset)] = on;
  if (!on) {
    Tree_->CdsCdToVTree();
    return;
  }
  ResetColumnSorts();
  ColumnPanel_->Header->update();
  UpdateRowPainter(false);
  ApplyTreeSjJun();
}

void TMainF::popUdClick(int mode) {
  UpDnMode = mode;
  TreeSortMode = std::max(mode, 0);
  // The images repeat the table in CreateColumnPanel, mode 10 giving 32 for instance, so both must
  // change together. Modes not named here show 30, the image of mode 0.
  const int image = mode == 1 ? 35 : mode == 2 ? 8 : mode == 10 ? 32 : mode == 11 ? 40 : 30;
  btnUpDnSort->setIcon(QIcon(TreeImage(image)));
  if (mode <= 0) {
    Tree_->CdsCdToVTree();
    return;
  }
  RefreshTreeColumns();
}

// Gives a default Currency when no master is open. The :: calls the free function of the same name
// instead of this method.
Currency TMainF::CdsCdByNameAsC(const QString& fieldName) const {
  TClientDataSet* cds = OpenMaster();
  return cds ? ::CdsCdByNameAsC(*cds, fieldName, this) : Currency();
}

// The stock tree's selection: the stock made current on every page, the
// per-page code slots, the tree's answers to the thumbnail page (top row,
// toggles, the selected list), the Top-N and sector selections, the detail
// panel with the memo, and the tree's mouse, key and scroll events.

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeView>

#include "app/navigation/CodeCombos.h"
#include "app/stocktree/MainTree.h"
#include "app/stocktree/TreeCodeLists.h"
#include "components/Dialogs.h"
#include "controls/edits/KvMemo.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"

// ------------------------------------------------------------------ selection

QStringList TMainTree::SelectedCodes() const {
  QStringList codes;
  for (const TCdNam& c : FSelList) codes << c.Code;
  // FSelList holds stocks only and is the first choice. The view's own selection is asked when the
  // list is empty, as it can be between a selection change and the next RebuildSelList.
  if (codes.isEmpty())
    for (const QModelIndex& i : VTree->selectionModel()->selectedIndexes())
      if (const TTreeRow* row = Model->RowAt(i)) codes << row->Cd;
  return codes;
}

// Counts the view's indexes rather than FSelList, so it is current even while a pressed mouse
// button holds back the rebuild of the list.
int TMainTree::SelectedCount() const { return int(VTree->selectionModel()->selectedIndexes().size()); }

// Refills FSelList from the view, in the order the selection model gives its indexes; an index
// without a stock row (a folder) is skipped.
void TMainTree::RebuildSelList() {
  FSelList.clear();
  for (const QModelIndex& i : VTree->selectionModel()->selectedIndexes())
    if (const TTreeRow* row = Model->RowAt(i)) AddCdNam(FSelList, row->Cd, row->Nam, row->Value);
}

void TMainTree::VTreeSelectionChanged() {
  // While the left button is down the change is left to the release handler in eventFilter, which
  // calls VTreeChange itself once the view has applied the click.
  if (FMouseDown) return;
  const QModelIndexList sel = VTree->selectionModel()->selectedIndexes();
  VTreeChange(sel.isEmpty() ? -1 : Model->NodeOf(sel.first()));
}

void TMainTree::VTreeChange(int node) {
  // With nothing selected only the list is refreshed; FTreeCd and the detail panel keep the last
  // stock.
  if (node < 0) {
    RebuildSelList();
    return;
  }
  // Kept because FTreeCd is cleared next; the comparison below decides whether the stock really
  // changed.
  const QString old = FTreeCd;
  FTreeCd.clear();
  FCdReadTime = 0;
  const TTreeNode& n = Tree().Nodes[size_t(node)];
  const TTreeRow* row = Tree().RowOf(n);
  RebuildSelList();
  if (row) {
    FTreeCd = row->Cd;
    ShowCdPanel(*row);
    // With two or more stocks selected the memo and labels are emptied, but the dust box stays
    // usable with this stock's value, because its click writes to every selected stock.
    // ClearCdPanel ends by resetting FShowingPanel, so the flag has to be raised again here.
    if (FSelList.size() >= 2) {
      const bool dust = chkDust->isChecked();
      ClearCdPanel();
      FShowingPanel = true;
      chkDust->setEnabled(true);
      chkDust->setChecked(dust);
      FShowingPanel = false;
    }
  } else {
    ClearCdPanel();
  }
  Host.ShowReadTimes(FCdReadTime);
  // While this is 0 or more, TreeTopToCd does nothing, so the redisplay of the thumbnail page
  // cannot scroll the tree under the user. It must go back to -1 at the end.
  FTopNodeHold = TopNode();
  // FToggling marks a selection made by code: SelectNodes redisplays once itself when it is done.
  if (!FToggling) Host.ThumbReDsp();
  if (FSelList.size() <= 1 && ChartToTree) {
    if (FTreeCd != old) {
      // The row at the top is noted before the pages follow and is put back afterwards. FTreeCd
      // already holds the new code, so TreeSelectCd returns early and does not select again.
      const int top = TopNode();
      SelectCd(FTreeCd, false);
      if (top >= 0) VTree->scrollTo(Model->IndexOf(top), QAbstractItemView::PositionAtTop);
    } else if ((Host.PageNo() == 1 || Host.PageNo() == 2) && Host.ChartWindowCd() != FTreeCd) {
      SelectCd(FTreeCd, false);
    }
  }
  FTopNodeHold = -1;
}

void TMainTree::ClearCdPanel() {
  // TxtMChange returns while this is set; otherwise emptying the memo could be stored as the
  // current stock's text.
  FShowingPanel = true;
  TxtM->setPlainText(QString());
  TxtM->setEnabled(false);
  chkDust->setChecked(false);
  chkDust->setEnabled(false);
  for (QLabel* l : {SjL, GsL, N225L, JPX4L, TpxL}) l->clear();
  FShowingPanel = false;
}

void TMainTree::ShowCdPanel(const TTreeRow& row) {
  // The fields below are read from the master record FindCd_ finds, so nothing may move the
  // dataset in between.
  if (!LibDmF || !FindCd_(row.Cd)) {
    ClearCdPanel();
    return;
  }
  const TClientDataSet& cds = *LibDmF->cdsCd_;
  using F = TCdField;
  const auto text = [&](F f) { return FieldText(cds, CdFieldName(f)); };
  const auto is1 = [&](F f) { return text(f) == u"1"; };
  FShowingPanel = true;
  TxtM->setPlainText(text(F::Txt));
  TxtM->setEnabled(true);
  chkDust->setChecked(is1(F::Dust));
  chkDust->setEnabled(true);
  // Without the field the read time stays 0, as VTreeChange set it.
  if (const TField* up = cds.FindField(CdFieldName(F::Up))) FCdReadTime = up->AsDateTime();
  SjL->setText(GetSijoNam(text(F::Sj), text(F::Kn)));
  GsL->setText(ListValue(GetGyoshList(), text(F::Gs)));
  // One label for several indexes, and the first match wins: a stock flagged for both DJIA and
  // NQ100 shows "NYDow 30".
  N225L->setText(is1(F::N225)    ? QStringLiteral("日経２２５")
                 : is1(F::DJIA)  ? QStringLiteral("NYDow 30")
                 : is1(F::NQ100) ? QStringLiteral("NSDQ 100")
                 : is1(F::HSI)   ? QStringLiteral("ハンセン")
                                 : QString());
  JPX4L->setText(is1(F::JPX4)    ? QStringLiteral("ＪＰＸ４００")
                 : is1(F::SP500) ? QStringLiteral("S＆P 500")
                                 : QString());
  TpxL->setText(GetTpxNam(text(F::Tpx)));
  FShowingPanel = false;
}

void TMainTree::TxtMChange() {
  // Ignores changes made by the panel itself, then finds the record again, since other lookups may
  // have moved the dataset since the panel was filled.
  if (FShowingPanel || !LibDmF || FTreeCd.isEmpty() || !FindCd_(FTreeCd)) return;
  TClientDataSet& cds = *LibDmF->cdsCd_;
  cds.Edit();
  cds.FieldByName(CdFieldName(TCdField::Txt))->SetAsString(TxtM->toPlainText());
  cds.Post();
}

// Page 0 has slot 0, while pages 1 and 2 share slot 1, so the browser page takes over the chart's
// code and the other way round. Other pages have no slot and are ignored. The name is looked up
// when withName is set; otherwise the given one is stored.
void TMainTree::SetPageCd(int page, const QString& code, bool withName, const QString& name) {
  if (page < 0 || page > 2) return;
  const int slot = page == 2 ? 1 : page;
  PageCds[size_t(slot)] = code;
  PageNams[size_t(slot)] = withName ? GetCdNam(code) : name;
  ShowPageCd(page);
}

void TMainTree::ShowPageCd(int page) {
  if (page < 0 || page > 2) return;
  const int slot = page == 2 ? 1 : page;
  // The browser page's pseudo codes show names of their own.
  const QString special = SpecialCdNam(PageCds[size_t(slot)]);
  // Upper case is for display only; the slot keeps the code as it was given.
  Host.ShowCode(PageCds[size_t(slot)].toUpper(), special.isEmpty() ? PageNams[size_t(slot)] : special);
}

QString TMainTree::PageCd(int page) const {
  if (page < 0 || page > 2) return QString();
  return PageCds[size_t(page == 2 ? 1 : page)];
}

QString TMainTree::GetCurCd() const { return PageCd(Host.PageNo()); }

QString TMainTree::GetFirstCd() const {
  const int page = Host.PageNo();
  if (page == 0) return Tree().TreeList.empty() ? QString() : Tree().TreeList.front().Code;
  return page == 1 || page == 2 ? PageCd(1) : QString();
}

void TMainTree::UpdateCdPosFlags() {
  // The flags are a snapshot against the tree list: AtFirst and AtLast report the state of the
  // last call, so this has to run again after the code or the list changes.
  const TCdPosFlags f = CdPosFlags(Tree().TreeList, GetCurCd());
  FAtFirst = f.AtFirst;
  FAtLast = f.AtLast;
}

void TMainTree::SelectCd(const QString& code, bool noLink) {
  if (!IsSelectableCd(code)) return;
  const int page = Host.PageNo();
  // Goes first because LoadChart below takes its name from the slot this fills. On the record
  // pages it does nothing, and neither branch below applies.
  SetPageCd(page, code, true);
  if (page == 0) {
    Host.ThumbGotoCd(code, false);
    TreeSelectCd(code);
  } else if ((page == 1 || page == 2) && Host.ChartWindowCd() != code) {
    Host.LoadChart(code, PageNams[1]);
    if (PCCodeLink == 1 && !noLink) Host.SendCodeToOthers(code);
    TreeSelectCd(code);
    UpdateCdPosFlags();
  }
  if (Host.CodeComboFocused()) Host.SelectCodeComboText();
}

bool TMainTree::TreeSelectCd(const QString& code) {
  if (!ChartToTree) return false;
  // Already the tree's stock: this stops the loop in which VTreeChange calls SelectCd and SelectCd
  // calls back here.
  if (code == FTreeCd) return true;
  if (!FindCd_(code)) {
    Host.SetStatusText(QStringLiteral("[%1]はコード登録がありません").arg(code));
    return false;
  }
  // Both are read before the selection changes, because showing a selected stock's panel runs
  // FindCd_ again and may leave the dataset on another record.
  const bool dust = FieldText(*LibDmF->cdsCd_, CdFieldName(TCdField::Dust)) == u"1";
  const QString name = FieldText(*LibDmF->cdsCd_, CdFieldName(TCdField::Nam));
  QItemSelectionModel* sel = VTree->selectionModel();
  // A single selection is replaced, a larger one is kept and extended: with A selected, B leaves
  // only B; with A and B selected, C gives A, B and C.
  if (sel->selectedIndexes().size() == 1) sel->clearSelection();
  const int node = Tree().FindStockNode(code);
  if (node >= 0) {
    const QModelIndex index = Model->IndexOf(node);
    sel->setCurrentIndex(index, QItemSelectionModel::Select);
    VTree->scrollTo(index);
  }
  Host.SetStatusText(
      node < 0 && dust
          ? QStringLiteral("銘柄リストへ[%1：%2]が見つかりません。「ごみ箱」に入っております").arg(code, name)
          : QString());
  // True means the master knows the code, even when the tree has no node for it.
  return true;
}

void TMainTree::ToggleTreeSelect(const QString& code) {
  const int node = Tree().FindStockNode(code);
  if (node < 0) return;
  // Keeps VTreeChange from redisplaying the thumbnails for this change.
  FToggling = true;
  VTree->selectionModel()->select(Model->IndexOf(node), QItemSelectionModel::Toggle);
  FToggling = false;
}

bool TMainTree::InCdList(const QString& code) const {
  for (const TCdNam& c : FSelList)
    if (c.Code.compare(code, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void TMainTree::ReSelectTree() {
  const QModelIndexList sel = VTree->selectionModel()->selectedIndexes();
  // Runs the whole change handling again for the first selected node; with no selection nothing is
  // refreshed, not even FSelList.
  if (!sel.isEmpty()) VTreeChange(Model->NodeOf(sel.first()));
}

int TMainTree::TopNode() const { return Model->NodeOf(VTree->indexAt(QPoint(1, 1))); }

QString TMainTree::TreeTopCd() const {
  // Empty when a folder is the top row, or when there is no row at all.
  const TTreeRow* row = Model->RowAt(VTree->indexAt(QPoint(1, 1)));
  return row ? row->Cd : QString();
}

void TMainTree::TreeTopToCd(const QString& code) {
  // Three reasons to stay put: the stock is already on top, the coupling is switched off, or
  // VTreeChange is holding the position.
  if (code == TreeTopCd() || !ChartToTree || FTopNodeHold >= 0) return;
  const int node = Tree().FindStockNode(code);
  if (node < 0) return;
  // The former value is restored instead of 0, so a call made while the state is already 2 does
  // not end it early.
  const int navi = FThumbNavi;
  FThumbNavi = 2;  // the page moved the tree: no scroll back
  VTree->scrollTo(Model->IndexOf(node), QAbstractItemView::PositionAtTop);
  FThumbNavi = navi;
}

void TMainTree::VTreeScroll() {
  // State 2 means TreeTopToCd is scrolling; answering it would send the page back and forth.
  if (!ChartToTree || FThumbNavi == 2) return;
  const QString top = TreeTopCd();
  if (top.isEmpty()) return;
  FTreeCd = top;
  const QStringList thumbs = Host.ThumbCodes();
  // The page is moved only if it does not already start with this stock, so the two scroll
  // positions settle.
  if (thumbs.isEmpty() || thumbs.first() != top) Host.ThumbGotoCd(top, true);
}

// ------------------------------------------------------------------ Top N

std::vector<int> TMainTree::VisibleStockNodes() const {
  // Visible means inside open folders, not on screen: indexBelow skips the children of closed
  // folders but goes on past the lower edge of the view.
  std::vector<int> nodes;
  for (QModelIndex i = Model->index(0, 0); i.isValid(); i = VTree->indexBelow(i)) {
    const int n = Model->NodeOf(i);
    if (Tree().Nodes[size_t(n)].IsStock()) nodes.push_back(n);
  }
  return nodes;
}

void TMainTree::SelectNodes(const std::vector<int>& nodes, bool clearFirst) {
  QItemSelection selection;
  for (int n : nodes) {
    const QModelIndex i = Model->IndexOf(n);
    selection.select(i, i);
  }
  // The nodes go to the model as one selection, and the flag holds back the redisplay meanwhile,
  // so the thumbnails are redrawn once, after FSelList is complete.
  FToggling = true;
  VTree->selectionModel()->select(selection,
                                  clearFirst ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select);
  FToggling = false;
  RebuildSelList();
  Host.ThumbReDsp();
  VTree->setFocus();
}

void TMainTree::SelectTop(int n) {
  if (Tree().Order >= 2) return;  // the folder orders select per folder
  std::vector<int> nodes = VisibleStockNodes();
  // N is limited to what exists: 50 with 30 visible stocks selects 30, and -3 becomes 0, which
  // clears the selection.
  nodes.resize(size_t(std::clamp(n, 0, int(nodes.size()))));
  SelectNodes(nodes, true);
}

void TMainTree::SelectFolderTop(int n) {
  if (Tree().Order < 2) return;
  std::vector<int> nodes;
  if (n > 0)
    for (const std::vector<int>& kids : Tree().Children) {
      // Counted afresh for each list of children: N = 2 with folders of 5, 1 and 3 stocks selects
      // 2 + 1 + 2 = 5. With N at 0 or below the empty list clears the selection.
      int taken = 0;
      for (int k : kids)
        if (Tree().Nodes[size_t(k)].IsStock() && taken < n) {
          nodes.push_back(k);
          ++taken;
        }
    }
  SelectNodes(nodes, true);
}

void TMainTree::SelectTopStep(int delta) {
  // Steps from the number of stocks selected now, however they were chosen: 10 selected and a
  // delta of 5 gives the top 15.
  const int n = int(FSelList.size()) + delta;
  if (Tree().Order >= 2) return;
  SelectTop(n);
}

void TMainTree::SelectStocksWhere(const std::function<bool(int node)>& pick) {
  const QItemSelectionModel* sel = VTree->selectionModel();
  std::vector<int> nodes;
  // Walks the tree's own nodes and not the view, so stocks in closed folders are found too. Kids
  // is the index into Children, negative for a node without any. Nothing is selected until the
  // walk ends, so pick sees an unchanged selection.
  std::function<void(const std::vector<int>&)> walk = [&](const std::vector<int>& kids) {
    for (int n : kids) {
      const TTreeNode& node = Tree().Nodes[size_t(n)];
      if (node.IsStock() && !sel->isSelected(Model->IndexOf(n)) && pick(n)) nodes.push_back(n);
      if (node.Kids >= 0) walk(Tree().Children[size_t(node.Kids)]);
    }
  };
  walk(Tree().RootNodes);
  if (!nodes.empty()) SelectNodes(nodes, false);
}

void TMainTree::ClearSelection() {
  // The view's current index survives this, so actGyoMultiExecute can still start from the focused
  // node.
  VTree->selectionModel()->clearSelection();
  FSelList.clear();
  Host.ThumbReDsp();
}

void TMainTree::SelectFolderStocks(int folder) {
  // Folder must be a node with children, because its Kids is used as the index into Children. Only
  // direct stocks are taken, not those of subfolders.
  const TTreeNode& f = Tree().Nodes[size_t(folder)];
  std::vector<int> stocks;
  for (int k : Tree().Children[size_t(f.Kids)])
    if (Tree().Nodes[size_t(k)].IsStock()) stocks.push_back(k);
  // Everything is closed first and then the folder and its parents are opened; the other way round
  // the folder would be closed again.
  ExpandAll(false);
  for (int p = folder; p >= 0; p = Tree().Nodes[size_t(p)].Parent) VTree->expand(Model->IndexOf(p));
  SelectNodes(stocks, true);
  VTree->scrollTo(Model->IndexOf(folder), QAbstractItemView::PositionAtTop);
}

void TMainTree::actGyoMultiExecute() {
  if (Tree().Order < 2) return;
  // The starting node is the focused one, else the first selected, else the top row, else the
  // first node of the tree.
  int node = Model->NodeOf(VTree->currentIndex());
  const QModelIndexList sel = VTree->selectionModel()->selectedIndexes();
  if (node < 0 && !sel.isEmpty()) node = Model->NodeOf(sel.first());
  if (node < 0) node = TopNode();
  if (node < 0 && !Tree().Nodes.empty()) node = 0;
  if (node < 0) {
    Host.SetStatusText(QStringLiteral("業種か銘柄を選択して下さい"));
    BeepKind(false);
    return;
  }
  VTree->selectionModel()->select(Model->IndexOf(node), QItemSelectionModel::Deselect);
  // Nodes are stored in tree order: the first stock at or after the node.
  int folder = -1;
  // A stock as start gives its own folder. A folder gives the parent of the next stock: with 0 a
  // folder, 1 its subfolder and 2 a stock in that, starting at 0 selects folder 1.
  for (size_t i = size_t(node); i < Tree().Nodes.size() && folder < 0; ++i)
    if (Tree().Nodes[i].IsStock() && Tree().Nodes[i].Parent >= 0) folder = Tree().Nodes[i].Parent;
  QString caption = QStringLiteral("*** NoName ***");
  if (folder >= 0) {
    caption = Tree().Nodes[size_t(folder)].Caption;
    SelectFolderStocks(folder);
  }
  Host.SetStatusText(QStringLiteral("[ %1 ]の全銘柄を選択し、サムネイル表示しました").arg(caption));
  Host.ThumbReDsp();
}

void TMainTree::GyoMultiStep(int step) {
  if (Tree().Order < 2 || Tree().Nodes.empty()) return;
  const QModelIndexList sel = VTree->selectionModel()->selectedIndexes();
  int start = sel.isEmpty() ? TopNode() : Model->NodeOf(sel.first());
  if (start < 0) start = 0;
  const TTreeNode& s = Tree().Nodes[size_t(start)];
  const int from = s.IsStock() ? s.Parent : start;
  // Walks the stored order until a stock of another folder turns up. With folder 0, stocks 1 and
  // 2, folder 3 and stocks 4 and 5, a step of +1 from 1 passes 2 and 3 and takes folder 3 at node
  // 4. There is no wrap-around: past either end it beeps and keeps the selection. Step must not be
  // 0, or i never moves.
  for (int i = start + step; i >= 0 && i < int(Tree().Nodes.size()); i += step) {
    const TTreeNode& n = Tree().Nodes[size_t(i)];
    if (n.IsStock() && n.Parent >= 0 && n.Parent != from) {
      SelectFolderStocks(n.Parent);
      return;
    }
  }
  BeepKind(false);
}

bool TMainTree::TopCntEntered(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  // A refused entry leaves the panel open with the focus in the edit, and the stored count
  // unchanged.
  if (!ok || v < 1 || v > 10000) {
    TopCntE->setFocus();
    return false;
  }
  pnlTopCnt->hide();
  // The folder orders keep a count of their own, so switching the order does not overwrite the
  // other one.
  if (Tree().Order >= 2) {
    TreeGTopCnt = v;
    SelectFolderTop(v);
  } else {
    TreeTopCnt = v;
    SelectTop(v);
  }
  return true;
}

// ------------------------------------------------------------------ tree events

bool TMainTree::eventFilter(QObject* watched, QEvent* event) {
  if (watched == VTree->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* me = static_cast<QMouseEvent*>(event);
      // With the coupling off FMouseDown stays false, so VTreeSelectionChanged handles the click
      // directly and the release does nothing.
      if (me->button() == Qt::LeftButton && ChartToTree) {
        FMouseDown = true;
        // The page's first code, and the one after the clicked stock, are noted at the press,
        // because the redisplay after the click can change the list.
        const QStringList thumbs = Host.ThumbCodes();
        FThumbTopAtDown = thumbs.isEmpty() ? QString() : thumbs.first();
        FThumbNextAtDown.clear();
        if (const TTreeRow* row = Model->RowAt(VTree->indexAt(me->position().toPoint()))) {
          const qsizetype at = thumbs.indexOf(row->Cd);
          if (at >= 0 && at < thumbs.size() - 1) FThumbNextAtDown = thumbs.at(at + 1);
        }
      }
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(event);
      const bool wasDown = FMouseDown;
      FMouseDown = false;
      const QModelIndex at = VTree->indexAt(me->position().toPoint());
      if (me->button() == Qt::LeftButton && at.isValid() && wasDown) {
        // Let the view apply the click first.
        QMetaObject::invokeMethod(
            this,
            [this, at] {
              VTreeChange(Model->NodeOf(at));
              // Only a click that took the stock out of the selection goes on. With thumbnails A,
              // B, C, switching off A moves the page to B, while switching off B returns it to A.
              if (!ChartToTree || VTree->selectionModel()->isSelected(at) || FThumbTopAtDown.isEmpty()) return;
              // A de-selection keeps the page, except that the first
              // thumbnail's stock gives way to the next one.
              const TTreeRow* row = Model->RowAt(at);
              if (row && row->Cd == FThumbTopAtDown && !FThumbNextAtDown.isEmpty())
                Host.ThumbGotoCd(FThumbNextAtDown, true);
              else
                Host.ThumbGotoCd(FThumbTopAtDown, true);
            },
            Qt::QueuedConnection);
      }
    } else if (event->type() == QEvent::MouseMove) {
      if (!VTree->hasFocus()) VTree->setFocus();
    } else if (event->type() == QEvent::Wheel) {
      // With nothing to scroll the wheel event ends here and is not passed on to the widgets
      // around the tree.
      if (VTree->verticalScrollBar()->maximum() <= 0) return true;
    }
  } else if (watched == VTree && event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    // Both keys make the first selected stock current, and are consumed even without a selection,
    // so the view's own handling of them does not run.
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
      const QModelIndexList sel = VTree->selectionModel()->selectedIndexes();
      if (!sel.isEmpty())
        if (const TTreeRow* row = Model->RowAt(sel.first())) SelectCd(row->Cd, false);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

namespace {
// Every stock index under Parent in tree order, closed folders included.
void CollectStockIndexes(const TStockTreeModel& model, const QModelIndex& parent, QModelIndexList& out) {
  const int n = model.rowCount(parent);
  for (int r = 0; r < n; ++r) {
    const QModelIndex i = model.index(r, 0, parent);
    // A node with a stock row is taken as a leaf; anything else is a folder and is searched in
    // turn. The model is asked, not the view, so open or closed makes no difference.
    if (model.RowAt(i))
      out << i;
    else
      CollectStockIndexes(model, i, out);
  }
}
}  // namespace

QModelIndexList TMainTree::ExportIndexes() const {
  QModelIndexList out;
  // Column 0 stands for the row, so a row selected across several columns is exported once. A
  // selection of folders only counts as none and exports everything.
  for (const QModelIndex& i : VTree->selectionModel()->selectedIndexes())
    if (i.column() == 0 && Model->RowAt(i)) out << i;
  if (out.isEmpty()) CollectStockIndexes(*Model, {}, out);
  return out;
}

QStringList TMainTree::ShownCodes() const {
  QModelIndexList all;
  CollectStockIndexes(*Model, {}, all);
  QStringList codes;
  codes.reserve(all.size());
  // RowAt needs no test here, since CollectStockIndexes gathers only indexes that have a row.
  for (const QModelIndex& i : all) codes << Model->RowAt(i)->Cd;
  return codes;
}

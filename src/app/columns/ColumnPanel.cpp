/*
 * Connects the header labels, page tabs, page actions, settings grid and buttons to the column
 * layout. A user action first changes the shared layout or sort states through the functions of
 * ColumnPages, then ApplyColumns copies the result into the controls and informs the host, and the
 * tree is refreshed last if a sort was lost. The host must be able to answer ColumnContext during
 * construction, because the grid is filled there.
 */
#include "app/columns/ColumnPanel.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QWidget>

#include "app/columns/ColumnHeaderBar.h"
#include "app/columns/ColumnPages.h"
#include "app/mainwindow/ObjectNames.h"
#include "controls/grid/KvGrid.h"
#include "datastore/settings/Settings.h"

namespace {

// Gives the box layout to insert into and creates a vertical one for a widget that has none. A
// null widget gives null, and the callers then skip the placing.
QBoxLayout* BoxOf(QWidget* w) {
  if (!w) return nullptr;
  if (auto* box = qobject_cast<QBoxLayout*>(w->layout())) return box;
  return new QVBoxLayout(w);
}

}  // namespace

TColumnPanel::TColumnPanel(TColumnPanelHost& host, QWidget* headerParent, int headerIndex, QWidget* settingsParent,
                           QWidget* buttonParent)
    : QObject(headerParent), Host(host) {
  Header = Named(new TColumnHeaderBar(headerParent), "pnlColumnHeader");
  if (QBoxLayout* box = BoxOf(headerParent)) box->insertWidget(headerIndex, Header);
  // The header emits SortsCleared before SortChanged, so the selection is gone by the time the
  // tree refreshes.
  connect(Header, &TColumnHeaderBar::SortsCleared, this, [this] { Host.ClearTreeSelection(); });
  connect(Header, &TColumnHeaderBar::SortChanged, this, [this] { Host.RefreshTreeColumns(); });
  connect(Header, &TColumnHeaderBar::RangePanelRequested, this,
          [this](int slot, const QPoint& pos, const QString& title) { Host.ToggleRangePanel(slot, pos, title); });
  // The header has already swapped the slots in the layout; only the controls and the host still
  // have to follow.
  connect(Header, &TColumnHeaderBar::SlotsSwapped, this, [this](int, int) { ApplyColumns(); });

  // The page tabs sit right above the header labels.
  tbcColumnId = Named(new QTabBar(headerParent), "tbcColumnId");
  tbcColumnId->setToolTip(QStringLiteral("カラム頁を選ぶ"));
  tbcColumnId->setExpanding(false);
  for (int page = 0; page < ColumnSetCount; ++page) tbcColumnId->addTab(QString(QChar(0xFF21 + page)));  // Ａ..Ｌ
  // Connected after the tabs are added, because the first tab added to a QTabBar becomes current
  // and emits currentChanged, which would count as a page choice.
  connect(tbcColumnId, &QTabBar::currentChanged, this, [this](int page) {
    if (!FApplying && page >= 0) SelectColumnPage(page);
  });
  // Inserting at the same index as the header pushes the header one place down, which puts the
  // tabs above it.
  if (QBoxLayout* box = BoxOf(headerParent)) box->insertWidget(headerIndex, tbcColumnId);
  CreateGrid(settingsParent);

  btnColumnInitA = Named(new QPushButton(QStringLiteral("全初期化"), buttonParent), "btnColumnInitA");
  btnColumnInit = Named(new QPushButton(buttonParent), "btnColumnInit");
  btnColumnCls = Named(new QPushButton(buttonParent), "btnColumnCls");
  chkColumnICheck = Named(new QCheckBox(QStringLiteral("クリア前確認"), buttonParent), "chkColumnICheck");
  chkColumnICheck->setToolTip(QStringLiteral("カラム初期化・クリア時、確認ダイアログを表示する"));
  connect(btnColumnInitA, &QPushButton::clicked, this, [this] { InitClick(TColumnInit::All); });
  connect(btnColumnInit, &QPushButton::clicked, this, [this] { InitClick(TColumnInit::Page); });
  connect(btnColumnCls, &QPushButton::clicked, this, [this] { InitClick(TColumnInit::Clear); });
  connect(chkColumnICheck, &QCheckBox::toggled, this, [this](bool on) {
    if (!FApplying) ColumnICheck = on;
  });
  if (QBoxLayout* box = BoxOf(buttonParent)) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(btnColumnInitA), static_cast<QWidget*>(btnColumnInit),
                       static_cast<QWidget*>(btnColumnCls), static_cast<QWidget*>(chkColumnICheck)})
      row->addWidget(w);
    box->addLayout(row);
  }
}

TColumnPanel::~TColumnPanel() = default;

// Entries may be null and are skipped, here and in ApplyColumns. The handler listens to triggered,
// which setChecked does not emit, so ticking an action from code never selects a page.
void TColumnPanel::SetPageActions(const std::array<QAction*, ColumnSetCount>& actions) {
  PageActions = actions;
  for (int page = 0; page < ColumnSetCount; ++page) {
    QAction* a = PageActions[size_t(page)];
    if (!a) continue;
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, page] { SelectColumnPage(page); });
  }
}

// Tabs and page actions both end here. The :: in the body reaches the free function of the same
// name; without it the method would call itself.
void TColumnPanel::SelectColumnPage(int page) {
  // A page change clears the sort states; a tree sorted by them goes back
  // to its own order.
  const bool wasSorted = IsColumnSort();
  ::SelectColumnPage(page);
  // The sort check has to come before the page selection above, which clears the very states it
  // looks at.
  ApplyColumns();
  if (wasSorted) Host.RefreshTreeColumns();
}

void TColumnPanel::InitClick(TColumnInit what) {
  // The question is asked only while ColumnICheck is on; any answer but yes leaves the layout and
  // the sorts untouched.
  if (ColumnICheck && !Host.AskYesNoDefNo(ColumnInitQuestion())) return;
  InitColumnPages(what);
  // Initialising selects the pages anew, and a page selection clears the
  // sort states.
  const bool unsort = what != TColumnInit::Clear && IsColumnSort();
  // A clear empties the slots but keeps the sort states, so it causes no tree refresh.
  if (what != TColumnInit::Clear) ResetColumnSorts();
  ApplyColumns();
  if (unsort) Host.RefreshTreeColumns();
}

void TColumnPanel::ApplyColumns() {
  // Setting the check box and the tab below emits their change signals, and this flag makes the
  // handlers ignore them. Otherwise a tab set from code would run SelectColumnPage, which clears
  // the sorts and enters this method again.
  FApplying = true;
  // Fetched anew each time, as the captions, the grid texts and the drop-down lists all depend on
  // it.
  Ctx_ = Host.ColumnContext();
  const int page = CurrentColumnPage();
  Header->ApplyCaptions(Ctx_);
  Header->update();
  ShowGridPicks();
  chkColumnICheck->setChecked(ColumnICheck);
  tbcColumnId->setCurrentIndex(page);
  for (int p = 0; p < ColumnSetCount; ++p)
    if (QAction* a = PageActions[size_t(p)]) a->setChecked(p == page);
  btnColumnInit->setText(ColumnInitCaption(page));
  btnColumnCls->setText(ColumnClsCaption(page));
  FApplying = false;
  // Called after the flag is off, so control changes the host makes in response count as input
  // again.
  Host.ColumnsApplied();
}

// ------------------------------------------------------------------ the settings grid

namespace {
// Column 0 the indicator, 1 the group caption, 2..13 the slots 1..12.
constexpr int FirstSlotCol = 2;
// These names, "1" for slot 0 up to "12", are how ShowGridPicks addresses the columns set up in
// CreateGrid.
QString SlotCellName(int slot) { return QString::number(slot + 1); }
// Row 0 holds the titles, so row 1 shows the first kind of ColumnGridOrder. The title row and rows
// past the last kind give -1.
int KindOfRowEx(int rowEx) {
  const int i = rowEx - 1;
  return i >= 0 && i < ColumnKindCount ? ColumnGridOrder()[size_t(i)] : -1;
}
}  // namespace

void TColumnPanel::CreateGrid(QWidget* parent) {
  kvgColumns = Named(new TKvGrid(parent), "kvgColumns");
  kvgColumns->SetRowSplit(rsSingle);
  kvgColumns->SetColCount(FirstSlotCol + ColumnSlotCount);
  kvgColumns->SetRowCount(1 + ColumnKindCount);
  kvgColumns->SetFixedRows(1);
  kvgColumns->SetFixedCols(FirstSlotCol);
  kvgColumns->SetOptions(kvgColumns->Options() | goEditing);
  kvgColumns->Columns(0).SetWidth(12);
  kvgColumns->Columns(1).SetRaCellName(QStringLiteral("FixedCap"));
  kvgColumns->Columns(1).SetWidth(150);
  for (int slot = 0; slot < ColumnSlotCount; ++slot) {
    TColumn& c = kvgColumns->Columns(FirstSlotCol + slot);
    c.SetFxTitle(QString::number(slot + 1));
    c.SetRaCellName(SlotCellName(slot));
    c.SetRaEditStyle(esPickFull);
    c.SetRaAlignment(taCenter);
    c.SetRaDropDownRows(37);
    c.SetWidth(48);
  }
  QStringList separators;
  for (int row : ColumnGridSeparators()) separators << QString::number(row);
  kvgColumns->SetRowSplitLine(separators);
  // The list is built at each opening and so follows the current context. On a row without a kind
  // it stays as it was.
  kvgColumns->OnBeforeDropDown = [this](QObject*, int, int rowEx, const QString&, QString& list) {
    const int kind = KindOfRowEx(rowEx);
    if (kind >= 0) list = ColumnSubList(kind, Ctx_);
  };
  kvgColumns->OnListCloseUp = [this](QObject*, int col, int rowEx, const QString&, int item, QString& text) {
    const int slot = col - FirstSlotCol;
    if (slot < 0 || slot >= ColumnSlotCount) return;
    // Copied before the text is cleared, because PickColumnSlot recognises a refused item by its
    // name.
    const QString picked = text;
    if (picked.contains(QStringLiteral("非対応"))) text.clear();  // the cell stays empty
    // Both indexes lose their fixed part: grid column 5 in row 3 becomes slot 3 and order position
    // 2.
    GridPick(rowEx - 1, slot, item, picked);
  };
  // The grid never scrolls sideways: the slot columns stay in view.
  kvgColumns->OnTopLeftChanged = [this](QObject*) {
    if (kvgColumns->LeftCol() != FirstSlotCol) kvgColumns->SetLeftCol(FirstSlotCol);
  };
  if (QBoxLayout* box = BoxOf(parent)) box->addWidget(kvgColumns, 1);
  // ApplyColumns cannot be used yet, since the constructor creates the buttons and the check box
  // it sets only after this call.
  FillColumnGrid(false);
}

void TColumnPanel::FillColumnGrid(bool keepTop) {
  // Read before the cells are cleared, so that keepTop can restore the scroll position; without
  // keepTop the grid goes to the first row below the titles.
  const int top = kvgColumns->TopRow();
  Ctx_ = Host.ColumnContext();
  kvgColumns->ClearCells();
  for (int i = 0; i < ColumnKindCount; ++i) {
    const int kind = ColumnGridOrder()[size_t(i)];
    kvgColumns->SetCellByName(QStringLiteral("FixedCap"), i + 1, GetColumn(kind, 0, Ctx_).GroupCap);
  }
  ShowGridPicks();
  kvgColumns->SetTopRow(keepTop ? top : kvgColumns->FixedRows());
}

// Writes empty texts too, so a slot that changed its kind disappears from its former row.
void TColumnPanel::ShowGridPicks() {
  const int page = CurrentColumnPage();
  for (int i = 0; i < ColumnKindCount; ++i) {
    const int kind = ColumnGridOrder()[size_t(i)];
    for (int slot = 0; slot < ColumnSlotCount; ++slot)
      kvgColumns->SetCellByName(SlotCellName(slot), i + 1, ColumnGridText(page, slot, kind, Ctx_));
  }
}

// The row is a position in ColumnGridOrder, not a kind. A refused pick is applied as well, because
// it has emptied the slot.
void TColumnPanel::GridPick(int row, int slot, int item, const QString& text) {
  if (row < 0 || row >= ColumnKindCount) return;
  const TColumnPick pick = PickColumnSlot(CurrentColumnPage(), slot, ColumnGridOrder()[size_t(row)], item, text);
  if (pick.Refused) Host.Beep();
  ApplyColumns();
  if (pick.WasSorted) Host.RefreshTreeColumns();
}

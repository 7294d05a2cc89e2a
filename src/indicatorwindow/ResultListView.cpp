/*
 * Shows a list of result rows under hand-made header labels, sorts them and reports clicks on
 * them. FRows holds the data: Fill rebuilds the tree from it, while ShowFlags refreshes only check
 * boxes and pictures, and both count on tree item i standing for FRows[i]. New rows come in
 * through SetRows and a new order through SortResults; each sorts before it fills. Mouse presses
 * on labels and list arrive in eventFilter, which does the sorting itself but hands a row click to
 * OnRowClick.
 */
#include "indicatorwindow/ResultListView.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "indicatorwindow/IndexTreeImages.h"

namespace {

// The visible columns' widths within the result tabs' panel width; the check
// box and number share the first, the marks their picture and count, the
// rates the room of five digits.
constexpr int ResultColumnWidths[] = {52, 72, 46, 44, 46, 44, 44, 16};
// The name column's least width when the panel is narrower than the columns.
constexpr int MinNameWidth = 40;

// Tag is the column number passed to SortResultRows. For the sortable labels, indexes 1 to 6, it
// is one less than the index: 利益計 at index 6 sorts by 5.
struct TColumnLabel {
  const char* Name;
  const char* Caption;
  Qt::GlobalColor Color;
  int Tag;
};
constexpr TColumnLabel ColumnLabels[] = {
    {"ColumnL", "", Qt::black, 0},        {"Column0L", "指　標　名", Qt::black, 0}, {"Column1L", "▲買ﾏｰｸ", Qt::red, 1},
    {"Column2L", "利益率", Qt::red, 2},   {"Column3L", "▼売ﾏｰｸ", Qt::blue, 3},      {"Column4L", "利益率", Qt::blue, 4},
    {"Column5L", "利益計", Qt::black, 5}, {"Column6L", "◇", Qt::black, 6},          {"Column7L", "&", Qt::black, 6},
};

}  // namespace

TResultListView::TResultListView(QWidget* parent) : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("pnlListColum"));
  auto* h = new QHBoxLayout(header);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  for (size_t i = 0; i < std::size(ColumnLabels); ++i) {
    const TColumnLabel& c = ColumnLabels[i];
    auto* l = new QLabel(QString::fromUtf8(c.Caption), header);
    l->setObjectName(QString::fromLatin1(c.Name));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c.Color);
    l->setPalette(pal);
    // ColumnL spans the check box and number, the rest their column; "&"
    // takes what is left.
    if (i < std::size(ResultColumnWidths)) l->setFixedWidth(ResultColumnWidths[i]);
    // ShowSortMark and eventFilter loop over the same indexes 1 to 6, so the three ranges have to
    // change together.
    if (i >= 1 && i <= 6) {
      l->setToolTip(QStringLiteral("左クリックで項目別にソートします"));
      l->installEventFilter(this);
    }
    if (i == 7) l->setToolTip(QStringLiteral("マーク表示"));
    h->addWidget(l);
    FColumnLabels.push_back(l);
  }
  btnCopy = new QToolButton(header);
  btnCopy->setObjectName(QStringLiteral("btnCopy"));
  btnCopy->setText(QStringLiteral("コピー"));
  btnCopy->setToolTip(QStringLiteral("クリップボードへ「コピー」"));
  connect(btnCopy, &QToolButton::clicked, this, [this] { CopyToClipboard(); });
  h->addWidget(btnCopy);
  h->addStretch(1);
  v->addWidget(header);

  ListView = new QTreeWidget(this);
  ListView->setObjectName(QStringLiteral("ListView"));
  ListView->setColumnCount(8);
  ListView->setHeaderHidden(true);
  ListView->setRootIsDecorated(false);
  ListView->setIndentation(0);
  ListView->setUniformRowHeights(true);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Qt's own sorting would move the items without moving FRows, and a clicked row number would
  // then point at the wrong result.
  ListView->setSortingEnabled(false);
  for (int c = 0; c < 8; ++c) ListView->setColumnWidth(c, ResultColumnWidths[c]);
  ListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The signal cells' state pictures leave their counts room.
  ListView->setIconSize(QSize(12, 12));
  // An item view gets its mouse presses on the viewport, not on the QTreeWidget, so the filter has
  // to sit there.
  ListView->viewport()->installEventFilter(this);
  v->addWidget(ListView, 1);
  ShowSortMark();
}

// The sort mark needs no refresh here because the sort column stays the same.
void TResultListView::SetRows(std::vector<TResultRow> rows, bool icons) {
  FRows = std::move(rows);
  FIcons = icons;
  SortResultRows(FRows, FSortColumn);
  Fill();
}

// The column is remembered, so rows set later arrive in the order last picked. No direction is
// kept: a second click on the same label repeats the same sort.
void TResultListView::SortResults(int column) {
  FSortColumn = column;
  SortResultRows(FRows, FSortColumn);
  Fill();
  ShowSortMark();
}

// clear() deletes the old items, so no item pointer may be kept across a refill. Updates stay off
// until ShowFlags has run, which keeps a half-filled list from being painted.
void TResultListView::Fill() {
  ListView->setUpdatesEnabled(false);
  ListView->clear();
  for (const TResultRow& r : FRows) {
    auto* item = new QTreeWidgetItem(ListView);
    for (int c = 0; c <= 6; ++c) item->setText(c, ResultColumnText(r, c));
    for (int c : {2, 3}) item->setForeground(c, Qt::red);
    for (int c : {4, 5}) item->setForeground(c, Qt::blue);
    item->setTextAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 2; c <= 6; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  ShowFlags();
  ListView->setUpdatesEnabled(true);
}

// Both bounds are tested because a caller can resize the vector through Rows() without a refill.
// Where no picture applies an empty QIcon is set, which clears one left from before.
void TResultListView::ShowFlags() {
  for (int i = 0; i < ListView->topLevelItemCount() && size_t(i) < FRows.size(); ++i) {
    QTreeWidgetItem* item = ListView->topLevelItem(i);
    const TResultRow& r = FRows[size_t(i)];
    item->setCheckState(0, r.Shown ? Qt::Checked : Qt::Unchecked);
    // The signal cells' states, as the tree draws them.
    item->setIcon(2, FIcons && r.Buy != smNone ? QIcon(IndexTreeImage(r.BuyOn ? 3 : 17)) : QIcon());
    item->setIcon(4, FIcons && r.Buy != smNone ? QIcon(IndexTreeImage(r.SellOn ? 4 : 18)) : QIcon());
    item->setIcon(7, FIcons && r.Buy != smNone ? QIcon(IndexTreeImage(r.MarkOn ? 5 : 28)) : QIcon());
  }
}

// Each caption is rebuilt from the table, so the previous mark disappears. With the starting sort
// column 5, index 6 reads 利益計▼; only column 0 gets ▲.
void TResultListView::ShowSortMark() {
  for (size_t i = 1; i <= 6 && i < FColumnLabels.size(); ++i) {
    QString caption = QString::fromUtf8(ColumnLabels[i].Caption);
    if (ColumnLabels[i].Tag == FSortColumn) caption += FSortColumn == 0 ? QStringLiteral("▲") : QStringLiteral("▼");
    FColumnLabels[i]->setText(caption);
  }
}

TResultEdges TResultListView::Edges() const {
  // Column0L, Column1L, Column2L, Column3L, Column4L, Column6L, Column7L.
  const int at[] = {1, 2, 3, 4, 5, 7, 8};
  // The positions are read from the laid-out labels at each call, so they follow FitColumns.
  // Column5L has no edge of its own.
  TResultEdges e{};
  for (size_t i = 0; i < e.size(); ++i) e[i] = FColumnLabels[size_t(at[i])]->x();
  return e;
}

// Copies all rows in their current order, whatever is selected.
void TResultListView::CopyToClipboard() const { QApplication::clipboard()->setText(ResultClipboardText(FRows)); }

// The other columns add up to 292, so a viewport 364 wide gives the name 72, and one 300 wide
// gives it the minimum of 40 rather than 8. The label gets the same width to keep the header edges
// over the columns.
void TResultListView::FitColumns() {
  int others = 0;
  for (size_t c = 0; c < std::size(ResultColumnWidths); ++c)
    if (c != 1) others += ResultColumnWidths[c];
  const int name = std::max(MinNameWidth, ListView->viewport()->width() - others);
  ListView->setColumnWidth(1, name);
  if (FColumnLabels.size() > 1) FColumnLabels[1]->setFixedWidth(name);
}

bool TResultListView::eventFilter(QObject* watched, QEvent* event) {
  // The name takes the width the panel gives beyond the other columns: they
  // show whole at the docked width, and a widened panel leaves no strip.
  if (event->type() == QEvent::Resize && watched == ListView->viewport()) FitColumns();
  if (event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
  auto* me = static_cast<QMouseEvent*>(event);
  if (me->button() != Qt::LeftButton) return QWidget::eventFilter(watched, event);
  for (size_t i = 1; i <= 6 && i < FColumnLabels.size(); ++i)
    if (watched == FColumnLabels[i]) {
      SortResults(ColumnLabels[i].Tag);
      return true;
    }
  if (watched == ListView->viewport()) {
    const QPoint p = me->position().toPoint();
    // Blank space below the rows gives no item and so index -1; the press is then left to the
    // tree.
    const int row = ListView->indexOfTopLevelItem(ListView->itemAt(p));
    if (row < 0) return false;
    // The scroll offset turns the viewport position into a position in the full row, which is what
    // the label edges are compared with.
    const TResultHit hit = ResultHitAt(p.x() + ListView->horizontalScrollBar()->value(), Edges());
    if (hit != TResultHit::None && OnRowClick) {
      // Returning true afterwards keeps the press from the tree, so Qt does not toggle the check
      // box itself; its state follows Shown through ShowFlags.
      OnRowClick(row, hit);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

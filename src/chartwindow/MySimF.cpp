/*
 * Edits a chart's simulated orders in a grid bound to the chart's own dataset and shows the
 * figures the chart derives from them. A post or delete there runs a handler that saves the
 * entries and refreshes the chart, while Bulk_ holds this back during a mass deletion. ShowResults
 * copies the cursor bar's cells and, on a full request, a freshly built table into the two display
 * grids. The dataset's handlers capture the window, so Detach must clear them while the chart
 * still exists; it is called on closing and again from the destructor, where a second run does
 * nothing.
 */
#include "chartwindow/MySimF.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/ToolWindowPlace.h"
#include "components/Dialogs.h"
#include "components/numbers/NumberFormat.h"
#include "controls/datagrids/DBNavigator.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "widgetbase/FormColors.h"

namespace {

// The QPointer turns null by itself when the window is destroyed. It is returned by reference so
// that callers can also assign it.
QPointer<TChartMySimF>& MySimForm() {
  static QPointer<TChartMySimF> form;
  return form;
}

// The result grid's columns.
enum TMySimCol { mscDt, mscNehaba, mscMxRi, mscMxSo, mscRiHa, mscRiMn, mscSiSu, mscSiMn, mscKeSu, mscKeMn, mscHidden, mscYoSu, mscYkSu,
                 // mscCount is no column but their number; it sizes the grid, the width list and
                 // the text array, so a new column goes before it and needs a width in
                 // BuildResultGrid.
                 mscCount };
constexpr int MySimHeadRows = 2;
constexpr int MySimRowH = 16;
// The entry grid's columns: the date, then flag, quantity and price of the
// buy side and of the sell side (the same three fields twice).
constexpr int MySimEntryBuyFlag = 1, MySimEntrySellFlag = 4;

QString MySimMoney(Currency V) { return FormatFloat(QStringLiteral(",0.##"), V.ToDouble()); }

// ItemIsEnabled alone makes the cell neither selectable nor editable. The caller passes the item
// to setItem, which takes ownership.
QTableWidgetItem* MySimCell(const QString& text, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
  auto* it = new QTableWidgetItem(text);
  it->setTextAlignment(align);
  it->setFlags(Qt::ItemIsEnabled);
  return it;
}

}  // namespace

// Draws the row candles over the date cells of the period rows.
class TMySimCalcDelegate : public QStyledItemDelegate {
 public:
  // The grid is made the delegate's parent and so frees it; setItemDelegate does not take
  // ownership.
  TMySimCalcDelegate(TChartMySimF& AForm) : QStyledItemDelegate(AForm.sgCalc), Form(AForm) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The normal cell comes first, so the candle lies on top of the date text and background.
    QStyledItemDelegate::paint(p, option, index);
    TChartA* c = Form.Chart();
    if (!c || index.column() != mscDt) return;
    // FillResultGrid stores the 1-based result number under UserRole. Title cells carry no such
    // value and read as 0, so the range test below skips them. The carry-over row and unused rows
    // get past it, but MySimCandleOf gives them no candle.
    const int logical = index.data(Qt::UserRole).toInt();
    if (logical < 1 || logical > MySimResultRows || logical == Form.Table_.TotalsRow) return;
    const TMySimRow& row = Form.Table_.Rows[size_t(logical - 1)];
    PaintMySimCandle(*p, MySimCandleOf(option.rect, row, Form.Table_.MaxRange), *c);
  }
  TChartMySimF& Form;
};

// Runs before the base grid sees the text, so picking "6：▼X：決済" enters just "6". Dates, quantities
// and prices pass unchanged.
void TMySimEntryGrid::SetEditText(int dataCol, int row, const QString& text) {
  const bool flag = dataCol == MySimEntryBuyFlag || dataCol == MySimEntrySellFlag;
  TKvDBGrid::SetEditText(dataCol, row, flag ? MySimFlagInput(text) : text);
}

TChartMySimF::TChartMySimF(TChartA& AChart) : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), Chart_(&AChart) {
  setObjectName(QStringLiteral("ChartMySimF"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("マイ・シミュレーション　入力・結果リスト"));
  // Held in a QPointer, which turns null when the chart's view is destroyed. If the view is of
  // another type the cast gives null, and Chart() answers null from the start.
  ChartWidget_ = dynamic_cast<TChartAWidget*>(AChart.View());
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);
  auto* left = new QVBoxLayout;
  body->addLayout(left, 0);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QStringLiteral("チャートデータ\r\n(ローソク１本)"), this));
  DtL = new QLabel(this);
  DtL->setObjectName(QStringLiteral("DtL"));
  head->addWidget(DtL, 1);
  left->addLayout(head);

  kvgData = new QTableWidget(4, 6, this);
  kvgData->setObjectName(QStringLiteral("kvgData"));
  kvgData->setHorizontalHeaderLabels({QStringLiteral("買い指示"), QStringLiteral("数量"), QStringLiteral("単　価"),
                                      QStringLiteral("売り指示"), QStringLiteral("数量"), QStringLiteral("単　価")});
  kvgData->verticalHeader()->hide();
  kvgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
  kvgData->setSelectionMode(QAbstractItemView::NoSelection);
  for (int r = 0; r < 4; ++r) {
    kvgData->setRowHeight(r, 18);
    // Row r stands for flag r + 1 on the buy side and r + 5 on the sell side, so row 1 shows flags
    // 2 and 6. All items are created here because ShowResults writes to them without testing for
    // null.
    kvgData->setItem(r, 0, MySimCell(MySimFlagText(r + 1), Qt::AlignCenter));
    kvgData->setItem(r, 3, MySimCell(MySimFlagText(r + 5), Qt::AlignCenter));
    for (int c : {1, 2, 4, 5}) kvgData->setItem(r, c, MySimCell(QString()));
  }
  for (int c = 0; c < 6; ++c) kvgData->setColumnWidth(c, c % 3 == 0 ? 70 : 58);
  kvgData->setFixedHeight(4 * 18 + kvgData->horizontalHeader()->sizeHint().height() + 4);
  left->addWidget(kvgData);

  auto* dels = new QHBoxLayout;
  btnDelBefo = new QPushButton(QStringLiteral("選択行以前を削除"), this);
  btnDelBefo->setObjectName(QStringLiteral("btnDelBefo"));
  btnDelAll = new QPushButton(QStringLiteral("全削除"), this);
  btnDelAll->setObjectName(QStringLiteral("btnDelAll"));
  dels->addWidget(btnDelBefo);
  dels->addWidget(btnDelAll);
  dels->addStretch();
  left->addLayout(dels);

  auto* nav = new QHBoxLayout;
  dbnCdsMySim = new TDBNavigator(this);
  dbnCdsMySim->setObjectName(QStringLiteral("dbnCdsMySim"));
  btnInsert = new QToolButton(this);
  btnInsert->setText(QStringLiteral("＋"));
  btnInsert->setToolTip(QStringLiteral("挿入"));
  btnDelete = new QToolButton(this);
  btnDelete->setText(QStringLiteral("－"));
  btnDelete->setToolTip(QStringLiteral("削除"));
  nav->addWidget(dbnCdsMySim);
  nav->addWidget(btnInsert);
  nav->addWidget(btnDelete);
  nav->addStretch();
  left->addLayout(nav);

  dbgMySim = new TMySimEntryGrid(this);
  dbgMySim->setObjectName(QStringLiteral("dbgMySim"));
  left->addWidget(dbgMySim, 1);

  sgCalc = new QTableWidget(MySimHeadRows + 2 * MySimResultRows, mscCount, this);
  sgCalc->setObjectName(QStringLiteral("sgCalc"));
  body->addWidget(sgCalc, 1);

  auto* status = new QHBoxLayout;
  chkShowEditor = new QCheckBox(QStringLiteral("直接入力モード"), this);
  chkShowEditor->setObjectName(QStringLiteral("chkShowEditor"));
  btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setToolTip(QStringLiteral("フォームを閉じる"));
  status->addWidget(chkShowEditor);
  status->addStretch();
  status->addWidget(btnClose);
  outer->addLayout(status);
  BuildResultGrid();

  // The entries: the chart's dataset, the side read-only by the flag.
  TClientDataSet& ds = AChart.CdsMySim;
  // One record is drawn as two sides: the same Flag, Suryo and Tanka fields appear in both column
  // groups, and the side that the flag does not belong to is left blank. Column 0, the date, keeps
  // the grid's own text.
  dbgMySim->OnDrawSingle = [this](QObject*, int dataCol, TRowCollect&, TAlignment& align, QString& text) {
    TClientDataSet* d = dbgMySim->DrawDataSet();
    TChartA* c = Chart();
    if (!d || !c || dataCol == 0) return;
    const TField* flag = d->FindField(QStringLiteral("Flag"));
    const TField* qty = d->FindField(QStringLiteral("Suryo"));
    const TField* price = d->FindField(QStringLiteral("Tanka"));
    if (!flag || !qty || !price) return;
    const TMySimEntryCells cells = MySimEntryCellsOf(*c, MySimFlagOf(flag->AsString()), qty->AsInteger(), price->AsCurrency());
    // The place within a side: column 5 gives k = 1, the quantity, and being above 3 takes it from
    // Sell.
    const int k = (dataCol - 1) % 3;
    text = dataCol <= 3 ? cells.Buy[size_t(k)] : cells.Sell[size_t(k)];
    align = k == 0 ? taCenter : taRightJustify;
  };
  dbgMySim->SetDataSet(&ds);
  SetEntryColumns({});
  dbnCdsMySim->SetDataSet(&ds);
  // Moving to another entry can change which side may be edited, so the read-only state is worked
  // out again on each change of the current cell.
  if (dbgMySim->selectionModel())
    connect(dbgMySim->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { CdsMySimAfterScroll(); });
  // Changed_ is set even during a mass deletion, so closeEvent knows that there is something to
  // save. Only the save and redraw for the single record is skipped while Bulk_ is set.
  ds.AfterPost = [this](TClientDataSet&) {
    Changed_ = true;
    if (!Bulk_) SaveAndRedraw();
  };
  ds.AfterDelete = ds.AfterPost;
  const bool client = LanMode == TLanMode::Client;
  dbgMySim->SetBrowseMode();
  chkShowEditor->setEnabled(!client);
  connect(chkShowEditor, &QCheckBox::toggled, this, [this] { ShowEditorClick(); });
  // The dataset and the LAN mode are looked up at the click, not captured, because Detach takes
  // the dataset away from the grid.
  connect(btnInsert, &QToolButton::clicked, this, [this] {
    TClientDataSet* d = dbgMySim->DataSet();
    if (d && d->Active() && LanMode != TLanMode::Client) d->Insert();
  });
  connect(btnDelete, &QToolButton::clicked, this, [this] {
    TClientDataSet* d = dbgMySim->DataSet();
    if (d && d->Active() && !d->IsEmpty() && LanMode != TLanMode::Client) d->Delete();
  });
  btnInsert->setEnabled(!client);
  btnDelete->setEnabled(!client);
  btnDelBefo->setEnabled(!client);
  btnDelAll->setEnabled(!client);
  connect(btnDelBefo, &QPushButton::clicked, this, [this] { btnDelClick(btnDelBefo); });
  connect(btnDelAll, &QPushButton::clicked, this, [this] { btnDelClick(btnDelAll); });
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  resize(1008, 455);
}

TChartMySimF::~TChartMySimF() {
  Detach();
  // Closing deletes the window only later, from the event loop. By then ShowChartMySim may have
  // registered a new window, which the old one must not clear.
  if (MySimForm() == this) MySimForm() = nullptr;
}

// Chart_ is a plain pointer and cannot tell when the chart is gone, so the guarded view pointer
// decides. Callers have to test the answer for null, and nothing else should use Chart_ directly.
TChartA* TChartMySimF::Chart() const { return ChartWidget_ ? Chart_ : nullptr; }

void TChartMySimF::SetEntryColumns(const TMySimReadOnly& AReadOnly) {
  const auto col = [](const QString& field, const QString& title, int width, TAlignment align, bool readOnly,
                      QStringList pick = {}) {
    TDBColumn c;
    c.FieldName = field;
    c.Title = title;
    c.Width = width;
    c.Alignment = align;
    c.AlignmentSet = true;
    c.ReadOnly = readOnly;
    c.PickList = std::move(pick);
    return c;
  };
  // The selected column is remembered over the replacement of the columns and set again below; a
  // negative index means that there was none.
  const int cur = dbgMySim->SelectedIndex();
  // Other code relies on this order: MySimEntryBuyFlag and MySimEntrySellFlag are indexes into the
  // list, and the drawing handler takes columns 1 to 3 as the buy side and those after them as the
  // sell side.
  dbgMySim->SetColumns({
      col(QStringLiteral("Dt"), QStringLiteral("日　　付"), 115, taLeftJustify, false),
      col(QStringLiteral("Flag"), QStringLiteral("買い指示"), 70, taCenter, AReadOnly.Buy, MySimPickList(true)),
      col(QStringLiteral("Suryo"), QStringLiteral("数量"), 50, taRightJustify, AReadOnly.Buy),
      col(QStringLiteral("Tanka"), QStringLiteral("単　価"), 64, taRightJustify, AReadOnly.Buy),
      col(QStringLiteral("Flag"), QStringLiteral("売り指示"), 70, taCenter, AReadOnly.Sell, MySimPickList(false)),
      col(QStringLiteral("Suryo"), QStringLiteral("数量"), 50, taRightJustify, AReadOnly.Sell),
      col(QStringLiteral("Tanka"), QStringLiteral("単　価"), 64, taRightJustify, AReadOnly.Sell),
  });
  if (cur >= 0) dbgMySim->SetSelectedIndex(cur);
}

// The flag decides the side: 3 locks the sell columns, 7 the buy columns, and a flag that is no
// number counts as 0 and locks neither, so a new entry can be started on either side.
void TChartMySimF::CdsMySimAfterScroll() {
  TClientDataSet* d = dbgMySim->DataSet();
  TMySimReadOnly ro;
  if (d && d->Active() && !d->IsEmpty())
    if (const TField* f = d->FindField(QStringLiteral("Flag"))) ro = MySimReadOnlyOf(MySimFlagOf(f->AsString()));
  const TDBColumn& buy = dbgMySim->Columns(MySimEntryBuyFlag);
  const TDBColumn& sell = dbgMySim->Columns(MySimEntrySellFlag);
  // The columns are rebuilt only when a side really changes, not on each move within entries of
  // the same side.
  if (buy.ReadOnly != ro.Buy || sell.ReadOnly != ro.Sell) SetEntryColumns(ro);
}

void TChartMySimF::ShowEditorClick() {
  if (chkShowEditor->isChecked())
    dbgMySim->SetEditMode();
  else
    dbgMySim->SetBrowseMode();
  dbgMySim->setFocus();
}

// The titles take two rows with cells spanning several columns, which the built-in header does not
// offer, so both headers are hidden and the first MySimHeadRows rows serve instead.
void TChartMySimF::BuildResultGrid() {
  sgCalc->horizontalHeader()->hide();
  sgCalc->verticalHeader()->hide();
  sgCalc->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgCalc->setSelectionMode(QAbstractItemView::NoSelection);
  sgCalc->setItemDelegate(new TMySimCalcDelegate(*this));
  const int widths[mscCount] = {130, 62, 62, 62, 62, 72, 44, 80, 44, 80, 0, 44, 44};
  for (int c = 0; c < mscCount; ++c) sgCalc->setColumnWidth(c, widths[c]);
  sgCalc->setColumnHidden(mscHidden, true);
  for (int r = 0; r < sgCalc->rowCount(); ++r) sgCalc->setRowHeight(r, MySimRowH);
  const QColor face = QGuiApplication::palette().color(QPalette::Button);
  const auto head = [&](int row, int col, const QString& text, int span = 1) {
    QTableWidgetItem* it = MySimCell(text, Qt::AlignCenter);
    it->setBackground(face);
    sgCalc->setItem(row, col, it);
    if (span > 1) sgCalc->setSpan(row, col, 1, span);
  };
  // Each title cell first gets an empty item so that untitled ones have the button colour too. The
  // calls below replace some of them, and setItem deletes the item it replaces.
  for (int c = 0; c < mscCount; ++c) {
    head(0, c, QString());
    head(1, c, QString());
  }
  head(0, mscDt, QStringLiteral("日　付"));
  head(0, mscNehaba, QStringLiteral("利　益"), 5);
  head(0, mscSiSu, QStringLiteral("仕　掛"), 2);
  head(0, mscKeSu, QStringLiteral("決　済"), 2);
  head(0, mscYoSu, QStringLiteral("指　値"), 2);
  head(1, mscNehaba, QStringLiteral("値幅／Max利／Max損／利幅／　利益"), 5);
  head(1, mscSiSu, QStringLiteral("数量 ／ 金額"), 2);
  head(1, mscKeSu, QStringLiteral("数量 ／ 金額"), 2);
  head(1, mscYoSu, QStringLiteral("指値/約定"), 2);
  for (int l = 1; l <= MySimResultRows; ++l) {
    // A result takes two grid rows, one for each side: result 1 starts at row 2, result 3 at row
    // 6. Date and range hold for both sides, so their cells span the pair. FillResultGrid must use
    // the same formula.
    const int top = MySimHeadRows + 2 * (l - 1);
    sgCalc->setSpan(top, mscDt, 2, 1);
    sgCalc->setSpan(top, mscNehaba, 2, 1);
  }
}

void TChartMySimF::FillResultGrid() {
  const QColor window = QGuiApplication::palette().color(QPalette::Base);
  const QColor face = QGuiApplication::palette().color(QPalette::Button);
  for (int l = 1; l <= MySimResultRows; ++l) {
    const TMySimRow& row = Table_.Rows[size_t(l - 1)];
    const int top = MySimHeadRows + 2 * (l - 1);
    // With a totals row of 5, results 5 and later get the button colour. Without a totals row,
    // which happens when the chart has no periods, only the first result keeps the base colour.
    const bool totalsOrAfter = Table_.TotalsRow > 0 ? l >= Table_.TotalsRow : l > 1;
    const QColor back = totalsOrAfter ? face : window;
    for (int side : {MySimBuySide, MySimSellSide}) {
      // The side constant serves both as the index into Cells and as the row offset within the
      // pair.
      const int r = top + side;
      const TMySimCells& c = row.Cells[size_t(side)];
      QString t[mscCount];
      // Rows without values keep empty texts, and they are still written, so figures from an
      // earlier and longer table disappear. The carry-over row has values but no extremes.
      if (row.Values) {
        if (row.Extremes) {
          t[mscMxRi] = MySimMoney(c.MxRi);
          t[mscMxSo] = MySimMoney(c.MxSo);
          t[mscRiHa] = MySimMoney(c.RiHa);
        }
        t[mscRiMn] = MySimMoney(c.RiMn);
        t[mscSiSu] = FormatFloat(QStringLiteral("0"), c.SiSu);
        t[mscSiMn] = MySimMoney(c.SiMn);
        t[mscKeSu] = FormatFloat(QStringLiteral("0"), c.KeSu);
        t[mscKeMn] = MySimMoney(c.KeMn);
        t[mscYoSu] = FormatFloat(QStringLiteral("0"), c.YoSu);
        t[mscYkSu] = FormatFloat(QStringLiteral("0"), c.YkSu);
      }
      if (side == MySimBuySide) {
        t[mscDt] = row.Date;
        // In the totals row this is the mean range, not a sum.
        if (row.Kind == TMySimRow::rkPeriod || row.Kind == TMySimRow::rkTotals) t[mscNehaba] = MySimMoney(row.Nehaba);
      }
      for (int col = 0; col < mscCount; ++col) {
        QTableWidgetItem* it =
            MySimCell(t[col], col == mscDt ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        it->setBackground(back);
        it->setForeground(col == mscDt || col == mscNehaba ? QColor(Qt::black) : side == MySimBuySide ? QColor(Qt::red) : QColor(Qt::blue));
        // TMySimCalcDelegate reads this number back to find the result that belongs to the cell.
        it->setData(Qt::UserRole, l);
        sgCalc->setItem(r, col, it);
      }
    }
  }
}

void TChartMySimF::ShowResults(TChartA& AChart, bool AFull) {
  // Chart() is null once the chart's view is gone, so the window then closes as it does for
  // another chart.
  if (&AChart != Chart()) {
    close();
    return;
  }
  const int bar = AChart.CursorIdx;
  if (AChart.InDspRange(bar)) {
    const TMySimBarCells cells = MySimBarCellsOf(AChart, bar);
    DtL->setText(cells.Date);
    const QColor window = QGuiApplication::palette().color(QPalette::Base);
    for (int r = 0; r < 4; ++r) {
      kvgData->item(r, 0)->setBackground(cells.BuyOn[size_t(r)] ? ColorToQColor(AChart.GetClKaiB()) : window);
      kvgData->item(r, 3)->setBackground(cells.SellOn[size_t(r)] ? ColorToQColor(AChart.GetClUriB()) : window);
      kvgData->item(r, 1)->setText(cells.BuyQty[size_t(r)]);
      kvgData->item(r, 2)->setText(cells.BuyPrice[size_t(r)]);
      kvgData->item(r, 4)->setText(cells.SellQty[size_t(r)]);
      kvgData->item(r, 5)->setText(cells.SellPrice[size_t(r)]);
    }
    // The entry grid goes to the bar's entry.
    TClientDataSet& ds = AChart.CdsMySim;
    // Only in browse state, so that a cursor move on the chart does not leave an entry that is
    // still being typed.
    if (ds.Active() && ds.State() == TDataSetState::dsBrowse &&
        ds.Locate(QStringLiteral("Dt"), QVariant(AChart.Datas[size_t(bar)].Dt), loCaseInsensitive))
      dbgMySim->SyncFromDataSet();
  }
  // A plain cursor move ends here; the table covers whole periods and is rebuilt only on request.
  if (!AFull) return;
  Table_ = BuildMySimTable(AChart);
  FillResultGrid();
  sgCalc->viewport()->update();
}

void TChartMySimF::btnDelClick(QObject* ASender) {
  TChartA* c = Chart();
  if (!c || !c->CdsMySim.Active() || c->CdsMySim.IsEmpty()) return;
  const bool before = ASender && ASender == btnDelBefo;
  if (ASender &&
      !AskYesNoDefNo(QStringLiteral("「%1」しますか？").arg(before ? QStringLiteral("選択行以前を削除") : QStringLiteral("全削除")),
                     this))
    return;
  // The chart pointer from above is not used after the question; DeleteEntries looks the chart up
  // and tests it again.
  DeleteEntries(before);
}

void TChartMySimF::DeleteEntries(bool ABefore) {
  TChartA* c = Chart();
  if (!c || !c->CdsMySim.Active() || c->CdsMySim.IsEmpty()) return;
  TClientDataSet& ds = c->CdsMySim;
  // A half-typed entry is dropped, so the deletions start from browse state.
  if (ds.State() != TDataSetState::dsBrowse) ds.Cancel();
  Bulk_ = true;
  try {
    if (ABefore)
      MySimDeleteBefore(ds);
    else
      MySimDeleteAll(ds);
  } catch (...) {
    // If Bulk_ stayed set after an exception, later posts would no longer be saved or drawn.
    Bulk_ = false;
    throw;
  }
  Bulk_ = false;
  // One save and one redraw for the whole batch, in place of those the handler skipped.
  SaveAndRedraw();
}

void TChartMySimF::SaveAndRedraw() {
  TChartA* c = Chart();
  if (!c) return;
  c->SaveCdsMySim();
  c->RefreshChart(false, false);
}

// Ends the tie to the chart's dataset. The handlers go first, so the post below cannot start a
// save and redraw from a window that is closing; Changed_ is therefore set by hand, and closeEvent
// does the saving.
void TChartMySimF::Detach() {
  if (Detached_) return;
  Detached_ = true;
  TChartA* c = Chart();
  if (!c) return;
  TClientDataSet& ds = c->CdsMySim;
  ds.AfterPost = nullptr;
  ds.AfterDelete = nullptr;
  dbgMySim->SetDataSet(nullptr);
  dbnCdsMySim->SetDataSet(nullptr);
  if (!ds.Active()) return;
  try {
    if (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert) {
      ds.Post();
      Changed_ = true;
    }
  } catch (...) {
    // A refused entry is dropped, as the cancel below would.
  }
  // Covers a refused post, which leaves the dataset in its editing state, so that the chart gets
  // it back in browse state.
  if (ds.State() != TDataSetState::dsBrowse) ds.Cancel();
}

void TChartMySimF::closeEvent(QCloseEvent* e) {
  TChartA* c = Chart();
  Detach();
  // Cleared before the refresh, so ChartMySimForm already answers null while the chart redraws.
  if (MySimForm() == this) MySimForm() = nullptr;
  // Tested after Detach, because the entry posted there also counts as a change.
  if (c && Changed_) {
    c->SaveCdsMySim();
    c->RefreshChart(false, false);
  }
  QWidget::closeEvent(e);
}

TChartMySimF* ChartMySimForm() { return MySimForm(); }

void ShowChartMySim(TChartA& AChart, const QPoint& AScreenPos) {
  if (TChartMySimF* old = MySimForm()) {
    // Closing posts and saves the old window's pending entry before the new window binds to a
    // dataset, which may be the same one.
    old->close();
    MySimForm() = nullptr;
  }
  auto* f = new TChartMySimF(AChart);
  MySimForm() = f;
  int left = AScreenPos.x() + 4;
  const QScreen* s = QGuiApplication::screenAt(AScreenPos) ? QGuiApplication::screenAt(AScreenPos) : QGuiApplication::primaryScreen();
  // For a work area of x 0 to 1919, a width of 1008 and a point at 1000, left is 1004, would end
  // at 2012, and is moved back to 912.
  if (s && left + f->frameGeometry().width() > s->availableGeometry().right() + 1)
    left = s->availableGeometry().right() + 1 - f->frameGeometry().width();
  // The window sits 6 pixels above the point, but not above y 0: a point at 300 with a height of
  // 455 gives -161 and therefore 0.
  f->move(left, std::max(0, AScreenPos.y() - f->frameGeometry().height() - 6));
  // Filled before it is shown, so the window does not appear with empty grids.
  f->ShowResults(AChart, true);
  f->show();
  FitOnScreen(f);
}

/*
 * Shows the profit list as one grid with two column blocks, and fills a block by running
 * CalcUsRiekiBlock on the window's chart. ReCalc starts block 0 the first time, the buttons start
 * or empty either block, and finished rows come back through WriteRow while the calculation is
 * still running. FBusy keeps a second calculation from starting in the meantime. CellClick goes
 * the other way and sends the clicked row's mode to the main window.
 */
#include "chartwindow/analysis/UsRiekiF.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>
#include <exception>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "components/Dialogs.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/ServiceLinks.h"
#include "platform/Exception.h"

TUsRiekiF::TUsRiekiF(QWidget* AParent)
    : TChartAnalyzeF(QStringLiteral("指標モード利益一覧表"), QSize(1010, 470), AParent) {
  // One window for the run: closing hides it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* tools = new QWidget(this);
  auto* h = new QHBoxLayout(tools);
  h->setContentsMargins(2, 1, 2, 1);
  h->setSpacing(2);
  h->addSpacing(112);
  for (int b = 0; b < 2; ++b) {
    btnCalc[size_t(b)] = new QToolButton(tools);
    btnCalc[size_t(b)]->setObjectName(QStringLiteral("btnCalc%1").arg(b));
    btnCalc[size_t(b)]->setText(QStringLiteral("計算"));
    btnCalc[size_t(b)]->setToolTip(QStringLiteral("計算する"));
    btnCls[size_t(b)] = new QToolButton(tools);
    btnCls[size_t(b)]->setObjectName(QStringLiteral("btnCls%1").arg(b));
    btnCls[size_t(b)]->setText(QStringLiteral("クリア"));
    btnCls[size_t(b)]->setToolTip(QStringLiteral("クリアする"));
    connect(btnCalc[size_t(b)], &QToolButton::clicked, this, [this, b] { CalcBlock(b); });
    connect(btnCls[size_t(b)], &QToolButton::clicked, this, [this, b] { ClearBlock(b); });
    h->addWidget(btnCalc[size_t(b)]);
    h->addWidget(btnCls[size_t(b)]);
    h->addSpacing(b == 0 ? 420 : 0);
  }
  h->addStretch();
  Body()->addWidget(tools);

  Grid = new QTableWidget(UsRiekiRows, UsRiekiColumns, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->verticalHeader()->setDefaultSectionSize(17);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setFocusPolicy(Qt::NoFocus);
  // Each cell gets its item here. The code below and WriteRow use Grid->item() without a null
  // test, and a new QTableWidget has no items.
  for (int r = 0; r < UsRiekiRows; ++r)
    for (int c = 0; c < UsRiekiColumns; ++c) SetGridText(Grid, r, c, QString());
  SetGridText(Grid, 0, 0, QStringLiteral("指標ﾓｰﾄﾞ"));
  Grid->setColumnWidth(0, 56);
  Grid->setColumnWidth(1, 54);
  static const std::array<int, UsRiekiBlockCols> widths = {24, 120, 44, 66, 96, 62, 58, 60};
  for (int b = 0; b < 2; ++b) {
    const int first = UsRiekiBlockCol(b);
    // Both blocks have the same columns: kinds, alignments and widths.
    for (int o = 0; o < UsRiekiBlockCols; ++o) {
      Grid->setColumnWidth(first + o, widths[size_t(o)]);
      for (int r = 1; r < UsRiekiRows; ++r)
        Grid->item(r, first + o)->setTextAlignment((o == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      if (o == 6)
        for (int r = 1; r < UsRiekiRows; ++r) Grid->item(r, first + o)->setBackground(ColorToQColor(clInfoBk));
    }
    SetGridText(Grid, 0, first, QStringLiteral("分"));
    // The title cell covers the block's last seven columns, 3 to 9 for block 0 and 11 to 17 for
    // block 1, so titles are written to column first + 1.
    Grid->setSpan(0, first + 1, 1, UsRiekiBlockCols - 1);
  }
  for (int r = 1; r < UsRiekiRows; ++r) {
    SetGridText(Grid, r, 0, UsRiekiIndiText(r));
    SetGridText(Grid, r, 1, UsRiekiNameText(r));
    Grid->item(r, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only cells without a brush turn grey, so the profit column keeps the tint set above. This
    // loop therefore has to come after that one.
    if (IsUsRiekiAverageRow(r))
      for (int c = 0; c < UsRiekiColumns; ++c)
        if (Grid->item(r, c)->background().style() == Qt::NoBrush)
          Grid->item(r, c)->setBackground(QColor(0xEE, 0xEE, 0xEE));
  }
  connect(Grid, &QTableWidget::cellClicked, this, [this](int row, int) { CellClick(row); });
  Body()->addWidget(Grid, 1);
  // As wide as its columns, so neither block needs a scroll bar.
  int width = 2 * Grid->frameWidth();
  for (int c = 0; c < UsRiekiColumns; ++c) width += Grid->columnWidth(c);
  int height = 2 * Grid->frameWidth();
  for (int r = 0; r < UsRiekiRows; ++r) height += Grid->rowHeight(r);
  Grid->setFixedSize(width, height);
  adjustSize();
}

// FPending is cleared before the calculation, so a further call while it runs only places the
// window. repaint() draws at once, where update() would wait for the event loop.
void TUsRiekiF::ReCalc() {
  SetPosition();
  if (!FPending) return;
  FPending = false;
  // The list paints once before the long calculation.
  show();
  repaint();
  CalcBlock(0);
}

// All eight cells are rewritten, so a default TUsRiekiCells empties the row. The position cell's
// background is reset too, otherwise a colour from an earlier run would remain.
void TUsRiekiF::WriteRow(int ABlock, int ARow, const TUsRiekiCells& ACells) {
  const int first = UsRiekiBlockCol(ABlock);
  for (int o = 0; o < UsRiekiBlockCols; ++o) SetGridText(Grid, ARow, first + o, ACells.Cells[size_t(o)]);
  QTableWidgetItem* pos = Grid->item(ARow, first + 7);
  if (ACells.HasPosColor)
    pos->setBackground(ColorToQColor(ACells.PosColor));
  else
    pos->setBackground(IsUsRiekiAverageRow(ARow) ? QBrush(QColor(0xEE, 0xEE, 0xEE)) : QBrush());
  // Draws the row now, so that progress shows before CalcBlock returns to the event loop.
  Grid->viewport()->repaint();
}

void TUsRiekiF::CalcBlock(int ABlock) {
  if (!FChart || FBusy || ABlock < 0 || ABlock > 1) return;
  FBusy = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QDateTime at = Now();
  const int first = UsRiekiBlockCol(ABlock);
  SetGridText(Grid, 0, first + 1, UsRiekiTitle(at));
  // Emptied in advance: after a stop, the rows not reached stay blank instead of showing the
  // previous run.
  for (int r = 1; r < UsRiekiRows; ++r) WriteRow(ABlock, r, {});
  // self turns null if the window is destroyed during the run, so the callbacks and the code after
  // them test it before touching a member.
  QPointer<TUsRiekiF> self(this);
  // Between two modes the chart holds a calculation without its series:
  // its widget neither paints nor takes input until the chart is shown
  // again.
  QPointer<QWidget> chartWidget = dynamic_cast<QWidget*>(FChart->View());
  const bool wasEnabled = chartWidget && chartWidget->isEnabled();
  const bool wasUpdating = chartWidget && chartWidget->updatesEnabled();
  if (chartWidget) {
    chartWidget->setUpdatesEnabled(false);
    chartWidget->setEnabled(false);
  }
  try {
    // The returned block is not needed, as its rows have already arrived through the callback. A
    // destroyed window counts as a stop request. The chart's own state is already restored when an
    // exception reaches the catch below.
    CalcUsRiekiBlock(
        *FChart, [self] { return !self || IsAnalyzeStop(self); },
        [self, ABlock](int row, const TUsRiekiCells& cells) {
          if (self) self->WriteRow(ABlock, row, cells);
        },
        at);
  } catch (const std::exception& e) {
    if (self && self->FChart) self->FChart->ErrLog(ExceptionMessage(e), QStringLiteral("TUsRiekiF.btnCalcClick"));
  }
  if (chartWidget) {
    chartWidget->setEnabled(wasEnabled);
    chartWidget->setUpdatesEnabled(wasUpdating);
    chartWidget->update();
  }
  QApplication::restoreOverrideCursor();
  if (!self) return;
  FBusy = false;
  // CalcUsRiekiBlock clears AnalyzeCancelled when it starts, so true here belongs to this run.
  if (AnalyzeCancelled) ShowMsg(QStringLiteral("[Esc] 中断しました"), mtConfirmation, {mbOK});
}

void TUsRiekiF::ClearBlock(int ABlock) {
  if (ABlock < 0 || ABlock > 1) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SetGridText(Grid, 0, UsRiekiBlockCol(ABlock) + 1, QString());
  for (int r = 1; r < UsRiekiRows; ++r) WriteRow(ABlock, r, {});
  QApplication::restoreOverrideCursor();
}

// For example, a click on average row 12 moves to row 11, which is setting 11 - 11 / 6 = 10 and so
// mode 10 + 8 - 1 = 17.
void TUsRiekiF::CellClick(int ARow) {
  int cur = ARow;
  const int mode = UsRiekiClickMode(ARow, cur);
  if (mode < 0) return;
  Grid->setCurrentCell(cur, 0);
  PagesLink().SetIniMode(mode);
}

void TUsRiekiF::CloseClick() {
  // As every panel's close (the chart's panel kind goes to 0), then hidden.
  TChartAnalyzeF::CloseClick();
  hide();
}

// Refusing the event keeps the window alive, with both blocks still filled for the next show.
void TUsRiekiF::closeEvent(QCloseEvent* AEvent) {
  AEvent->ignore();
  hide();
}

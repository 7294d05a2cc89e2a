/*
 * Builds the five analysis panels on a common frameless base that supplies the title strip, the
 * move buttons, dragging and the placement. Each panel lays out its table in the constructor,
 * colours it in SetColors and fills it from the chart in ShowResults. The owner must set FChart
 * before calling these, as they return early without it. The longer fills poll a stop callback,
 * share the AnalyzeCancelled flag that Esc sets, and guard against the panel being deleted
 * meanwhile.
 */
#include "chartwindow/analysis/AnalyzePanels.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/ToolWindowPlace.h"
#include "components/Dialogs.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/settings/ChartSettingValues.h"
#include "widgetbase/Windows.h"

namespace {

// The 18 pixel buttons plus a margin of 1 above and below.
constexpr int TitleHeight = 20;

// White text on a background whose grey value is below 128, black from 128 up.
QColor TextOn(const QColor& ABack) { return qGray(ABack.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black); }

// A cell's background, with a text colour that stays readable on it.
void Paint(QTableWidget* AGrid, int ARow, int ACol, TColor AColor) {
  QTableWidgetItem* item = AGrid->item(ARow, ACol);
  if (!item) {
    SetGridText(AGrid, ARow, ACol, QString());
    item = AGrid->item(ARow, ACol);
  }
  const QColor back = ColorToQColor(AColor);
  item->setBackground(back);
  item->setForeground(TextOn(back));
}

// Makes a display-only grid with an item in every cell, so later code can set alignment and
// colours through item() without a null test. The minimum section size of 2 allows the very narrow
// gap column of the profit table.
QTableWidget* MakeGrid(int ARows, int ACols, QWidget* AParent) {
  auto* g = new QTableWidget(ARows, ACols, AParent);
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::NoSelection);
  g->setFocusPolicy(Qt::NoFocus);
  g->verticalHeader()->setDefaultSectionSize(17);
  g->horizontalHeader()->setMinimumSectionSize(2);
  g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int r = 0; r < ARows; ++r)
    for (int c = 0; c < ACols; ++c) SetGridText(g, r, c, QString());
  return g;
}

// Column widths in digits of the grid's font, and the grid made exactly as
// large as its cells, so the panel fits its table with any font.
void SetWidths(QTableWidget* AGrid, std::initializer_list<int> ADigits) {
  // With digits 7 pixels wide, a column of 6 digits becomes 6 * 7 + 8 = 50 pixels. Row heights are
  // summed as they stand, so a caller that changes them must do so before this call.
  const int digit = AGrid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  int c = 0, width = 0;
  for (int n : ADigits) {
    AGrid->setColumnWidth(c++, n * digit + 8);
    width += n * digit + 8;
  }
  int height = 0;
  for (int r = 0; r < AGrid->rowCount(); ++r) height += AGrid->rowHeight(r);
  AGrid->setFixedSize(width + 2 * AGrid->frameWidth(), height + 2 * AGrid->frameWidth());
}

// A strip of column titles over a list, each label as wide as its column.
QWidget* MakeHeaderStrip(const std::vector<std::pair<QString, int>>& ALabels, QWidget* AParent) {
  auto* strip = new QWidget(AParent);
  // A plain child widget does not paint its palette background by itself; FillStrip's colour would
  // not show without this.
  strip->setAutoFillBackground(true);
  auto* h = new QHBoxLayout(strip);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  for (const auto& [text, width] : ALabels) {
    auto* l = new QLabel(text, strip);
    l->setFixedWidth(width);
    l->setAlignment(Qt::AlignCenter);
    l->setToolTip(QStringLiteral("左クリックで項目別にソートします"));
    h->addWidget(l);
  }
  h->addStretch();
  return strip;
}

void FillStrip(QWidget* AStrip, TColor AColor) {
  QPalette pal = AStrip->palette();
  const QColor back = ColorToQColor(AColor);
  pal.setColor(QPalette::Window, back);
  AStrip->setPalette(pal);
  // The coloured titles keep their colour; the others follow the strip.
  for (QLabel* l : AStrip->findChildren<QLabel*>())
    if (!l->property("ownColor").toBool()) {
      QPalette lp = l->palette();
      lp.setColor(QPalette::WindowText, TextOn(back));
      l->setPalette(lp);
    }
}

void ColorLabel(QWidget* AStrip, int AIndex, const QColor& AColor) {
  // Direct children come in the order they were added, so the index is the label's position in the
  // strip, counted without the gap column.
  const QList<QLabel*> labels = AStrip->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  if (AIndex < 0 || AIndex >= labels.size()) return;
  QLabel* l = labels[AIndex];
  QPalette lp = l->palette();
  lp.setColor(QPalette::WindowText, AColor);
  l->setPalette(lp);
  // Marks the label so that a later FillStrip leaves its text colour alone.
  l->setProperty("ownColor", true);
}

// The candle pictures of the gap list: 3 bullish, 4 bearish, 5 doji.
QIcon CandleIcon(int AImage) {
  QPixmap pm(12, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  switch (AImage) {
    case 3:
      p.setPen(Qt::red);
      p.drawLine(6, 0, 6, 15);
      p.fillRect(3, 3, 6, 9, Qt::white);
      // The outline drawn by a one pixel pen covers 7 by 10 pixels, the same area as the filled
      // bearish body below.
      p.drawRect(3, 3, 6, 9);
      break;
    case 4:
      p.setPen(Qt::blue);
      p.drawLine(6, 0, 6, 15);
      p.fillRect(3, 3, 7, 10, Qt::blue);
      break;
    case 5:
      p.setPen(Qt::black);
      p.drawLine(6, 0, 6, 15);
      p.drawLine(2, 8, 10, 8);
      break;
    default:
      break;
  }
  return QIcon(pm);
}

}  // namespace

// An existing item is reused, which keeps its colours and alignment. A new one is enabled only, so
// it can be neither selected nor edited.
void SetGridText(QTableWidget* AGrid, int ARow, int ACol, const QString& AText) {
  if (QTableWidgetItem* item = AGrid->item(ARow, ACol)) {
    item->setText(AText);
    return;
  }
  auto* item = new QTableWidgetItem(AText);
  item->setFlags(Qt::ItemIsEnabled);
  AGrid->setItem(ARow, ACol, item);
}

// ---- the base

QString TChartAnalyzeF::MoveHint(int ATag) {
  static const std::array<QString, 6> hints = {
      QStringLiteral("チャート左上に移動します"), QStringLiteral("チャート最上部左に移動します"),
      QStringLiteral("フォーム左上に移動します"), QStringLiteral("フォーム右上に移動します"),
      QStringLiteral("フォーム右下に移動します"), QStringLiteral("フォーム左下に移動します")};
  // A tag outside 0..5 gives an empty hint.
  return ATag >= 0 && ATag < 6 ? hints[size_t(ATag)] : QString();
}

// AClientSize leaves out the title strip and the one pixel border: 442 by 108 becomes a window of
// 444 by 130. Panels that call adjustSize afterwards take the size of their grid instead.
TChartAnalyzeF::TChartAnalyzeF(const QString& ACaption, QSize AClientSize, QWidget* AParent)
    : QWidget(AParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  // Closing destroys the panel, so whoever keeps a pointer to it needs a guarded one.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ACaption);
  setFocusPolicy(Qt::StrongFocus);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(1, 1, 1, 1);
  outer->setSpacing(0);

  Top_ = new QWidget(this);
  Top_->setObjectName(QStringLiteral("cstTop"));
  Top_->setFixedHeight(TitleHeight);
  Top_->setAutoFillBackground(true);
  QPalette pal = Top_->palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::WindowText, pal.color(QPalette::Active, QPalette::HighlightedText));
  Top_->setPalette(pal);
  Top_->setCursor(Qt::SizeAllCursor);
  auto* h = new QHBoxLayout(Top_);
  h->setContentsMargins(1, 1, 1, 1);
  h->setSpacing(0);
  static const std::array<QString, 6> glyphs = {QStringLiteral("┏"), QStringLiteral("┳"), QStringLiteral("◤"),
                                                QStringLiteral("◥"), QStringLiteral("◢"), QStringLiteral("◣")};
  for (int tag = 0; tag < 6; ++tag) {
    auto* b = new QToolButton(Top_);
    b->setObjectName(QStringLiteral("btnMove%1").arg(tag));
    b->setText(glyphs[size_t(tag)]);
    b->setToolTip(MoveHint(tag));
    b->setFixedSize(18, 18);
    b->setAutoRaise(true);
    b->setCursor(Qt::ArrowCursor);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, tag] {
      // The button sends its tag 0..5 as the x value; the panel is not moved here but left to the
      // chart.
      if (FChart) FChart->MoveAnalyze(QPoint(tag, 0));
    });
    h->addWidget(b);
  }
  CapL_ = new QLabel(ACaption, Top_);
  CapL_->setObjectName(QStringLiteral("CapL"));
  CapL_->setPalette(pal);
  h->addSpacing(6);
  h->addWidget(CapL_, 1);
  auto* close = new QToolButton(Top_);
  close->setObjectName(QStringLiteral("btnClose"));
  close->setText(QStringLiteral("×"));
  close->setFixedSize(18, 18);
  close->setAutoRaise(true);
  close->setCursor(Qt::ArrowCursor);
  close->setFocusPolicy(Qt::NoFocus);
  connect(close, &QToolButton::clicked, this, [this] { CloseClick(); });
  h->addWidget(close);
  // The caption label stretches over the free width of the strip, so both are watched to let a
  // drag start on either.
  Top_->installEventFilter(this);
  CapL_->installEventFilter(this);
  outer->addWidget(Top_);

  Body_ = new QVBoxLayout;
  Body_->setContentsMargins(0, 0, 0, 0);
  Body_->setSpacing(0);
  outer->addLayout(Body_, 1);
  resize(AClientSize.width() + 2, AClientSize.height() + TitleHeight + 2);
}

TChartAnalyzeF::~TChartAnalyzeF() = default;

void TChartAnalyzeF::keyPressEvent(QKeyEvent* AEvent) {
  if (AEvent->key() == Qt::Key_Escape) {
    // Esc only raises the flag and leaves the panel open; a running fill has to notice it and
    // stop.
    AnalyzeCancelled = true;
    AEvent->accept();
    return;
  }
  QWidget::keyPressEvent(AEvent);
}

void TChartAnalyzeF::closeEvent(QCloseEvent* AEvent) {
  QWidget::closeEvent(AEvent);
  // Deletion follows the close with a delay. The flag lets the owner treat the panel as gone
  // during that time.
  if (AEvent->isAccepted() && testAttribute(Qt::WA_DeleteOnClose)) Closed_ = true;
}

bool TChartAnalyzeF::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == Top_ || AWatched == CapL_) {
    if (AEvent->type() == QEvent::MouseButtonPress) {
      auto* e = static_cast<QMouseEvent*>(AEvent);
      if (e->button() == Qt::LeftButton) {
        // Keeps the distance from the frame's corner to the pointer. Pressed at (520, 310) on a
        // frame at (500, 300) it is (20, 10), so a move to (620, 360) asks for the corner (600,
        // 350).
        DownAt_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
        Dragging_ = true;
      }
    } else if (AEvent->type() == QEvent::MouseMove) {
      auto* e = static_cast<QMouseEvent*>(AEvent);
      if (Dragging_ && (e->buttons() & Qt::LeftButton) && FChart)
        FChart->MoveAnalyze(e->globalPosition().toPoint() - DownAt_);
    } else if (AEvent->type() == QEvent::MouseButtonRelease) {
      Dragging_ = false;
    }
  }
  // The drag events are not consumed; they go on to the strip and the caption as usual.
  return QWidget::eventFilter(AWatched, AEvent);
}

void TChartAnalyzeF::CloseClick() {
  // The button changes the chart's setting instead of closing the window directly, so the chart
  // does not go on asking for a panel the user dismissed.
  if (FChart) FChart->SetDspAnalyze(0);
}

// Collects the geometry of the chart, the main window and the screen in global coordinates and
// leaves the choice of the spot to PlaceAnalyzePanel. Parts that do not exist keep the defaults of
// TPanelPlace.
void TChartAnalyzeF::SetPosition() {
  if (!FChart) return;
  TPanelPlace place;
  place.Pos = MainAnalyzePos();
  const auto* chartWidget = dynamic_cast<const QWidget*>(FChart->View());
  if (chartWidget) place.ChartOrigin = chartWidget->mapToGlobal(QPoint(0, 0));
  // The icon area runs over the chart's full width, from its top down to the lower edge of the
  // tool base.
  if (const auto* w = dynamic_cast<const TChartAWidget*>(FChart->View()); w && w->FToolBaseL)
    place.ChartIcons = QRect(place.ChartOrigin, QSize(w->width(), w->FToolBaseL->geometry().bottom() + 1));
  place.MainBars = MainBarsRect();
  const QWidget* main = MainForm();
  if (main) {
    place.MainClientOrigin = main->mapToGlobal(QPoint(0, 0));
    place.MainFrame = main->frameGeometry();
    place.MainMaximized = main->isMaximized();
    // Half the width the frame adds is one border: 1016 outside and 1000 inside give 8.
    const int fw = std::max(0, (main->frameGeometry().width() - main->geometry().width()) / 2);
    place.Frame = QSize(fw, fw);
  }
  // The chart's screen comes first, as the main window may stand on another one.
  QScreen* screen = chartWidget ? chartWidget->screen() : (main ? main->screen() : QGuiApplication::primaryScreen());
  if (!screen) return;
  place.WorkArea = screen->availableGeometry();
  place.Panel = frameGeometry().size();
  move(PlaceAnalyzePanel(place));
}

// ---- "期間足分析表"

TChartCntF::TChartCntF(QWidget* AParent) : TChartAnalyzeF(QStringLiteral("期間足分析表"), QSize(442, 108), AParent) {
  // Row 0 holds the titles; two blocks of two lines follow. Line p of block k is grid row 1 + 2 *
  // k + p, so the last one is 1 + 2 + 1 = 4.
  Grid = MakeGrid(5, 9, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  SetWidths(Grid, {6, 7, 6, 8, 6, 8, 6, 7, 7});
  Grid->setSpan(0, 0, 1, 4);
  Grid->setSpan(0, 4, 1, 5);
  SetGridText(Grid, 0, 0, QString::fromUtf8(CntTitles[0]));
  SetGridText(Grid, 0, 4, QString::fromUtf8(CntTitles[1]));
  // The one-line cells of a row span both of its lines.
  for (int k = 0; k < 2; ++k)
    for (int c : {0, 1, 2}) Grid->setSpan(1 + 2 * k, c, 2, 1);
  const TCntTable labels = CntTableLabels();
  // Empty labels are skipped; those cells are left for ShowResults.
  for (int k = 0; k < 2; ++k)
    for (int c = 0; c < 9; ++c)
      for (int p = 0; p < 2; ++p)
        if (!labels.Cells[size_t(k)][size_t(c)][size_t(p)].isEmpty())
          SetGridText(Grid, 1 + 2 * k + p, c, labels.Cells[size_t(k)][size_t(c)][size_t(p)]);
  Body()->addWidget(Grid);
  adjustSize();
}

void TChartCntF::SetColors() {
  if (!FChart) return;
  for (int c = 0; c < 9; ++c) Paint(Grid, 0, c, FChart->Color);
  // Columns 0, 2, 4 and 6 get the label colour, the value columns 1, 3, 5, 7 and 8 the chart's
  // background.
  for (int r = 1; r < 5; ++r)
    for (int c = 0; c < 9; ++c) Paint(Grid, r, c, c % 2 == 0 && c <= 6 ? FChart->Color : FChart->BackColor);
}

void TChartCntF::ShowResults() {
  if (!FChart) return;
  const TCntTable t = CntTableOf(*FChart);
  // Rewrites the value columns only, so the labels placed by the constructor stay.
  for (int k = 0; k < 2; ++k)
    for (int c : {1, 3, 5, 7, 8})
      for (int p = 0; p < 2; ++p) SetGridText(Grid, 1 + 2 * k + p, c, t.Cells[size_t(k)][size_t(c)][size_t(p)]);
}

// ---- "トレンド分析表"

TChartTrendF::TChartTrendF(QWidget* AParent)
    : TChartAnalyzeF(QStringLiteral("トレンド分析表"), QSize(355, 91), AParent) {
  Grid = MakeGrid(4, 7, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  // Set before SetWidths, which fixes the grid's height from the rows as they are then.
  Grid->verticalHeader()->setDefaultSectionSize(21);
  SetWidths(Grid, {4, 8, 8, 6, 8, 8, 6});
  Grid->setSpan(0, 1, 1, 3);
  Grid->setSpan(0, 4, 1, 3);
  SetGridText(Grid, 0, 1, QString::fromUtf8(TrendTitles[0]));
  SetGridText(Grid, 0, 4, QString::fromUtf8(TrendTitles[1]));
  const std::array<QString, 3> labels = {QStringLiteral("最小"), QStringLiteral("平均"), QStringLiteral("最大")};
  for (int r = 0; r < 3; ++r) SetGridText(Grid, r + 1, 0, labels[size_t(r)]);
  Body()->addWidget(Grid);
  adjustSize();
}

void TChartTrendF::SetColors() {
  if (!FChart) return;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 7; ++c) Paint(Grid, r, c, r == 0 || c == 0 ? FChart->Color : FChart->BackColor);
}

void TChartTrendF::ShowResults() {
  if (!FChart) return;
  const TTrendTable t = TrendTableOf(*FChart);
  // Column 0 keeps the row labels, so the values start at column 1.
  for (int r = 0; r < 3; ++r)
    for (int c = 1; c < 7; ++c) SetGridText(Grid, r + 1, c, t.Cells[size_t(r)][size_t(c)]);
}

// ---- "トレンド幅一覧表"

TChartTrHbF::TChartTrHbF(QWidget* AParent)
    : TChartAnalyzeF(QStringLiteral("トレンド幅一覧表"), QSize(243, 176), AParent) {
  Grid = MakeGrid(1 + TrendWidthRowsMax, 5, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->verticalHeader()->setDefaultSectionSize(19);
  SetWidths(Grid, {9, 8, 8, 7, 6});
  Grid->setSpan(0, 1, 1, 2);
  // Column 2 lies under the span of column 1 and gets no title.
  for (int c : {0, 1, 3, 4}) SetGridText(Grid, 0, c, QString::fromUtf8(TrendWidthTitles[size_t(c)]));
  Body()->addWidget(Grid);
  adjustSize();
}

void TChartTrHbF::SetColors() {
  if (!FChart) return;
  for (int r = 0; r <= TrendWidthRowsMax; ++r)
    for (int c = 0; c < 5; ++c) Paint(Grid, r, c, r == 0 || c == 0 ? FChart->Color : FChart->BackColor);
}

void TChartTrHbF::ShowResults() {
  if (!FChart) return;
  AnalyzeCancelled = false;
  // A new fill may bring fewer rows than the last, so the old ones are emptied first.
  for (int r = 1; r <= TrendWidthRowsMax; ++r)
    for (int c = 0; c < 5; ++c) SetGridText(Grid, r, c, QString());
  QPointer<TChartTrHbF> self(this);
  // The callback ends the calculation on a stop request and also when the panel has been destroyed
  // meanwhile.
  const std::vector<TTrendWidthRow> rows = TrendWidthRowsOf(*FChart, [self] { return !self || IsAnalyzeStop(self); });
  // With the panel gone, Grid and the other members must not be touched any more.
  if (!self) return;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = int(i) + 1;
    const TTrendWidthRow& row = rows[i];
    SetGridText(Grid, r, 0, row.Date);
    SetGridText(Grid, r, 1, row.From);
    SetGridText(Grid, r, 2, row.To);
    SetGridText(Grid, r, 3, row.Hendo);
    SetGridText(Grid, r, 4, row.Honsu);
    for (int c : {3, 4}) Grid->item(r, c)->setForeground(row.Rising ? QColor(Qt::red) : QColor(Qt::blue));
  }
  // After a stop the rows found so far stay on show, and the panel remains open.
  if (AnalyzeCancelled) ShowMsg(QStringLiteral("[Esc] 中断しました"), mtConfirmation, {mbOK});
}

// ---- "親足利益一覧表"

namespace {
constexpr std::array<int, prColCount> PtRiekiWidths = {110, 58, 64, 64, 58, 64, 64, 66, 66, 2, 64, 64};
}

TPtRiekiF::TPtRiekiF(QWidget* AParent) : TChartAnalyzeF(QStringLiteral("親足利益一覧表"), QSize(790, 410), AParent) {
  std::vector<std::pair<QString, int>> labels;
  int col = 0;
  for (const char* text : PtRiekiHeaders) {
    // The header texts have no entry for the gap column, so the column index steps over it. The
    // gap's width goes to the prRiekiKU label instead, which keeps the labels in line with the
    // grid.
    if (col == prGap) ++col;
    int w = PtRiekiWidths[size_t(col)];
    if (col == prRiekiKU) w += PtRiekiWidths[prGap];
    labels.emplace_back(QString::fromUtf8(text), w);
    ++col;
  }
  pnlListColum = MakeHeaderStrip(labels, this);
  pnlListColum->setObjectName(QStringLiteral("pnlListColum"));
  ColorLabel(pnlListColum, 2, Qt::red);
  ColorLabel(pnlListColum, 4, Qt::blue);
  ColorLabel(pnlListColum, 5, Qt::blue);
  Body()->addWidget(pnlListColum);
  // The table's rows count from 1 and the grid's from 0: table row i is shown in grid row i - 1,
  // with the averages last.
  Grid = MakeGrid(PtRiekiAverageRow, prColCount, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  for (int c = 0; c < prColCount; ++c) Grid->setColumnWidth(c, PtRiekiWidths[size_t(c)]);
  for (int r = 0; r < PtRiekiAverageRow; ++r)
    for (int c = 1; c < prColCount; ++c) Grid->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Body()->addWidget(Grid);
}

void TPtRiekiF::SetColors() {
  if (FChart) FillStrip(pnlListColum, FChart->Color);
}

void TPtRiekiF::ShowResults() {
  // A request during a fill or while closing is dropped, not queued.
  if (!FChart || FClosing || FBusy) return;
  // The reload below and the messages between rows bring this request
  // back; it does nothing until the fill is over.
  FBusy = true;
  AnalyzeCancelled = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QPointer<TPtRiekiF> self(this);
  TPtRiekiTable t;
  try {
    // The hold taken here is given back in closeEvent, not at the end of the fill, so it lasts as
    // long as the panel is open.
    Hold_.Take(*FChart);
    t = PtRiekiTableOf(*FChart, [self] { return !self || IsAnalyzeStop(self); });
  } catch (...) {
    // Override cursors stack, so the exception path must also remove the one set above. FBusy is
    // cleared too, or each later request would be ignored.
    QApplication::restoreOverrideCursor();
    if (self) FBusy = false;
    throw;
  }
  QApplication::restoreOverrideCursor();
  if (!self) return;
  for (int i = 1; i <= PtRiekiAverageRow; ++i) {
    const int r = i - 1;
    // Odd rows are grey and even ones white, the average row has its own colour. The prRiekiKU
    // column stands out in every row except the averages.
    TColor back = clWhite;
    if (i == PtRiekiAverageRow)
      back = 0xEECCCC;
    else if (i % 2 == 1)
      back = 0xEEEEEE;
    for (int c = 0; c < prColCount; ++c) {
      SetGridText(Grid, r, c, t.Rows[size_t(i)][size_t(c)]);
      Paint(Grid, r, c, c == prRiekiKU && i != PtRiekiAverageRow ? clInfoBk : back);
    }
  }
  // Cleared before the message, so the panel accepts requests again while it is shown.
  FBusy = false;
  if (AnalyzeCancelled) {
    ShowMsg(QStringLiteral("[Esc] 中断しました"), mtConfirmation, {mbOK});
    close();
  }
}

void TPtRiekiF::closeEvent(QCloseEvent* AEvent) {
  // Set before the hold is given back, so a ShowResults call that this brings about returns at
  // once.
  FClosing = true;
  if (FChart) Hold_.Give(*FChart);
  TChartAnalyzeF::closeEvent(AEvent);
}

// ---- "親足ＧＡＰ一覧表"

namespace {
constexpr std::array<int, 9> PtGuGdWidths = {110, 64, 44, 20, 64, 64, 64, 64, 64};
}

TPtGuGdF::TPtGuGdF(QWidget* AParent) : TChartAnalyzeF(QStringLiteral("親足ＧＡＰ一覧表"), QSize(600, 410), AParent) {
  std::vector<std::pair<QString, int>> labels;
  // Headers 0..2 stand over the columns of the same number and later ones one column further
  // right, so header 3 is over column 4. Header 2 is 44 + 20 = 64 pixels wide.
  for (size_t i = 0; i < PtGuGdHeaders.size(); ++i) {
    // "陰陽" stands over the kind and its picture.
    const size_t col = i < 3 ? i : i + 1;
    const int w = i == 2 ? PtGuGdWidths[2] + PtGuGdWidths[3] : PtGuGdWidths[col];
    labels.emplace_back(QString::fromUtf8(PtGuGdHeaders[i]), w);
  }
  pnlListColum = MakeHeaderStrip(labels, this);
  pnlListColum->setObjectName(QStringLiteral("pnlListColum"));
  Body()->addWidget(pnlListColum);
  ListView = new QTreeWidget(this);
  ListView->setObjectName(QStringLiteral("ListView"));
  ListView->setColumnCount(9);
  ListView->setHeaderHidden(true);
  ListView->setRootIsDecorated(false);
  ListView->setSortingEnabled(false);
  ListView->setFocusPolicy(Qt::NoFocus);
  for (int c = 0; c < 9; ++c) ListView->setColumnWidth(c, PtGuGdWidths[size_t(c)]);
  Body()->addWidget(ListView);
}

void TPtGuGdF::SetColors() {
  if (FChart) FillStrip(pnlListColum, FChart->Color);
}

void TPtGuGdF::ShowResults() {
  if (!FChart) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Painting is held off while the rows are added, so the list is drawn once instead of row by
  // row.
  ListView->setUpdatesEnabled(false);
  ListView->clear();
  ListView->setSortingEnabled(false);
  const std::vector<TPtGuGdRow> rows = PtGuGdRowsOf(*FChart);
  for (const TPtGuGdRow& row : rows) {
    auto* item = new QTreeWidgetItem(ListView);
    item->setText(0, row.Cap);
    for (int s = 0; s < 8; ++s) {
      // Column 0 is the caption, so Sub[s] goes to column s + 1. Columns 2 and 3, the kind and its
      // picture, stay left-aligned; the rest are right-aligned.
      item->setText(s + 1, row.Sub[size_t(s)]);
      if (s != 1 && s != 2) item->setTextAlignment(s + 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The picture is chosen from the kind text in Sub[1]; a negative result means no icon.
    const int image = PtGuGdImage(row.Sub[1]);
    if (image >= 0) item->setIcon(3, CandleIcon(image));
  }
  ListView->setUpdatesEnabled(true);
  QApplication::restoreOverrideCursor();
}

// Gives a new panel that still has no chart. An unknown kind gives null, which the caller has to
// test.
TChartAnalyzeF* MakeAnalyzePanel(int AKind, QWidget* AParent) {
  switch (AKind) {
    case 1:
      return new TChartCntF(AParent);
    case 2:
      return new TChartTrendF(AParent);
    case 3:
      return new TChartTrHbF(AParent);
    case 4:
      return new TPtRiekiF(AParent);
    case 5:
      return new TPtGuGdF(AParent);
    default:
      return nullptr;
  }
}

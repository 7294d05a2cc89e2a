/*
 * Builds a modal editor for the layout table, in which each grid row is a working copy of one
 * table entry. Showing the dialog copies the table into the grid, and typing changes just the
 * grid. The set button sends a row's texts and hidden modes to the table's check, while the reset
 * button changes the table first and refills the row from it. Both then call OnApply with the row
 * number, unless the check found an error. Painting is tied to the grid too: the current row's
 * placement text decides which picture gets the frame.
 */
#include "chartwindow/LayoutF.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ControlEnvironment.h"
#include "controls/grid/KvGrid.h"
#include "datastore/chartshared/ChartLookups.h"
#include "datastore/services/ServiceLinks.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

const QColor ErrorColor(Qt::red);

// One placement picture: a caption above and its slots as labelled boxes.
QWidget* MakePicture(QWidget* parent, int place) {
  // The place number picks both the arrangement here and the entry of LayoutPlaces used as
  // caption, so the cases must keep the order of that list. A number outside 0..6 gives an empty
  // picture.
  auto* pic = new QWidget(parent);
  pic->setObjectName(QStringLiteral("cstPlace%1").arg(place));
  pic->setFixedSize(84, 60);
  auto* g = new QGridLayout(pic);
  g->setContentsMargins(0, 0, 0, 0);
  g->setSpacing(2);
  auto box = [pic](const QString& text) {
    auto* l = new QLabel(text, pic);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    return l;
  };
  switch (place) {
    case 0:
      g->addWidget(box(QStringLiteral("足種１")), 0, 0);
      break;
    case 1:
      g->addWidget(box(QStringLiteral("足１")), 0, 0);
      g->addWidget(box(QStringLiteral("足２")), 0, 1);
      break;
    case 2:
      for (int k = 0; k < 3; ++k) g->addWidget(box(QString::number(k + 1)), 0, k);
      break;
    case 3:
      g->addWidget(box(QStringLiteral("足１")), 0, 0);
      g->addWidget(box(QStringLiteral("足２")), 1, 0);
      break;
    case 4:
      for (int k = 0; k < 3; ++k) g->addWidget(box(QString::number(k + 1)), k, 0);
      break;
    case 5:
      g->addWidget(box(QStringLiteral("１")), 0, 0);
      g->addWidget(box(QStringLiteral("２")), 1, 0);
      // The third box starts at row 0, column 1 and spans two rows and one column, so it stands
      // beside both boxes of the left column.
      g->addWidget(box(QStringLiteral("３")), 0, 1, 2, 1);
      break;
    case 6:
      g->addWidget(box(QStringLiteral("１")), 0, 0);
      g->addWidget(box(QStringLiteral("２")), 1, 0);
      g->addWidget(box(QStringLiteral("３")), 0, 1);
      g->addWidget(box(QStringLiteral("４")), 1, 1);
      break;
    default:
      break;
  }
  return pic;
}

}  // namespace

TLayoutF::TLayoutF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LayoutF"));
  setWindowTitle(QStringLiteral("レイアウト設定"));
  setWindowFlag(Qt::Tool, true);
  setProperty("Tag", 10);
  // The default goes through the chart page link, so the dialog needs no pointer to the chart
  // window. A caller can replace it or set it empty, since both buttons test it before the call.
  OnApply = [](int r) { ChartPageLink().SetLayout(r); };

  auto* root = new QVBoxLayout(this);
  Grid = new TKvGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  BuildGrid();
  root->addWidget(Grid);

  auto* pictures = new QWidget(this);
  pictures->setObjectName(QStringLiteral("cstPictures"));
  BuildPictures(pictures);
  root->addWidget(pictures);

  const char* help[] = {"【タイトル】　チャート上部　[分|⇔|日|⇔|週|⇔|月|全|Ａ|Ｂ|Ｃ|Ｄ|Ｅ|Ｆ]　全角１文字程度です",
                        "【配置】　下の図形から選んで下さい",
                        "【足種１】【足種２】【足種３】【足種４】　配置上の足種へ表示する分足・日足・週足・月足",
                        "【初期化】　元の設定へ戻します",
                        "【設　 定】　入力を確定し、チャート画面でレイアウトを表示します",
                        "※この画面で主に配置を決めて下さい、足種や指標モードはチャート画面で変更できます"};
  for (const char* line : help) root->addWidget(new QLabel(QString::fromUtf8(line), this));

  auto* bottom = new QHBoxLayout;
  StatusBar = new QLabel(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setFrameShape(QFrame::Panel);
  StatusBar->setFrameShadow(QFrame::Sunken);
  bottom->addWidget(StatusBar, 1);
  btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  bottom->addWidget(btnClose);
  root->addLayout(bottom);
  ApplyFormColors(this, 10);
}

void TLayoutF::BuildGrid() {
  TKvGrid& g = *Grid;
  g.SetRowSplit(rsSingle);
  g.SetColCount(colCount);
  g.SetFixedCols(1);
  g.SetFixedRows(2);
  g.SetRowCount(2 + LayoutCount);
  g.SetOptions(g.Options() | goEditing | goAlwaysShowEditor);
  struct TColDef {
    const char* Title;
    const char* Second;
    int Width;
    TEditStyle Style;
  };
  // One entry per column in the order of the col enum, because the loop below uses the column
  // number as index. A new column needs its entry at the same position in both. Second is the text
  // for the lower of the two fixed title rows.
  const TColDef defs[colCount] = {{"", "", 12, esReadOnly},
                                  {"タイトル", "", 56, esSimple},
                                  {"レイアウト", "配　置", 84, esPickFull},
                                  {"足種１", "足種１", 56, esPickFull},
                                  {"足種２", "足種２", 56, esPickFull},
                                  {"足種３", "足種３", 56, esPickFull},
                                  {"足種４", "足種４", 56, esPickFull},
                                  {"チャート画面", "初期化", 80, esButtonAL},
                                  {"設定", "設　定", 56, esButtonAL}};
  QStringList places;
  for (const QString& p : LayoutPlaces) places << p;
  const QStringList styles = {QStringLiteral("----"), QStringLiteral("分足"), QStringLiteral("日足"),
                              QStringLiteral("週足"), QStringLiteral("月足")};
  QStringList second;
  for (int c = 0; c < colCount; ++c) {
    TColumn& col = g.Columns(c);
    col.SetFxTitle(QString::fromUtf8(defs[c].Title));
    col.SetWidth(defs[c].Width);
    col.SetRaEditStyle(defs[c].Style);
    second << QString::fromUtf8(defs[c].Second);
  }
  g.SetRow1Caption(second);
  g.Columns(colTitle).SetRaAlignment(taCenter);
  g.Columns(colTitle).SetRaImeMode(imHira);
  g.Columns(colPlace).SetRaPickList(places);
  g.Columns(colPlace).SetRaMaxLength(9);
  for (int c = colStyle1; c <= colStyle4; ++c) {
    g.Columns(c).SetRaPickList(styles);
    g.Columns(c).SetRaMaxLength(9);
  }
  g.Columns(colReset).SetRaCellName(QStringLiteral("Reset"));
  g.Columns(colSet).SetRaCellName(QStringLiteral("Set"));
  // Four hidden integers per row, reached by index 0..3. They carry the modes of the four slots,
  // which no visible column shows, from FillRow to RowTexts, so that storing an edited row hands
  // them back with the texts.
  g.SetColuMem({{QStringLiteral("Ini1"), dtInteger},
                {QStringLiteral("Ini2"), dtInteger},
                {QStringLiteral("Ini3"), dtInteger},
                {QStringLiteral("Ini4"), dtInteger}});
  g.OnGetBtnText = [](QObject*, int col, int, QString& text, QFont&) {
    if (col == colReset) text = QStringLiteral("初期化");
    if (col == colSet) text = QStringLiteral("設　定");
  };
  // Data rows count from 1 in the grid and from 0 in the layout table, hence the minus 1. A rowEx
  // of 0 becomes -1, which both handlers reject.
  g.OnButtonClick = [this](QObject*, int col, int rowEx, TColumnState, const QString&, const QRect&) {
    if (col == colReset) ResetClick(rowEx - 1);
    if (col == colSet) SetClick(rowEx - 1);
  };
  // Every cell drawing repaints the form, so the frame follows the current row.
  g.OnDrawCell = [this](QObject*, QPainter&, int, int, const QRect&, TGridDrawState) { update(); };
  // Height allows 22 pixels for each row including the two title rows: with 14 layouts, 22 * 16 +
  // 4 = 356. The column widths add up to 512, so 560 leaves 48 to spare.
  g.setMinimumSize(560, 22 * (2 + LayoutCount) + 4);
}

void TLayoutF::BuildPictures(QWidget* area) {
  auto* row = new QHBoxLayout(area);
  // The top margin and the spacing leave room for the frame that paintEvent draws outside a
  // picture, 16 pixels up and 3 to each side.
  row->setContentsMargins(6, 20, 6, 6);
  row->setSpacing(14);
  for (int p = 0; p < 7; ++p) {
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* caption = new QLabel(LayoutPlaces[size_t(p)], area);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    cstPlace[size_t(p)] = MakePicture(area, p);
    column->addWidget(cstPlace[size_t(p)]);
    row->addLayout(column);
  }
  row->addStretch(1);
}

// Runs at each show, so texts that were typed but not set give way to the stored ones.
void TLayoutF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TLayoutF::FormActivate() {
  for (int r = 0; r < LayoutCount; ++r) FillRow(r);
  // The editor stays open on the current cell, so it has to take over the text that FillRow has
  // just put beneath it.
  Grid->RefreshEditor();
}

void TLayoutF::FillRow(int r) {
  const TLayoutRowTexts t = LayoutRowTexts(Layouts[size_t(r)]);
  const int rowEx = r + 1;
  Grid->SetCellA(colTitle, rowEx, t.Title);
  Grid->SetCellA(colPlace, rowEx, t.Place);
  for (int k = 0; k < 4; ++k) {
    Grid->SetCellA(colStyle1 + k, rowEx, t.Styles[size_t(k)]);
    Grid->SetMem(k, rowEx, t.Inis[size_t(k)]);
  }
}

// The inverse of FillRow: both must use the same columns and the same hidden indexes, or a set
// would store values in the wrong slot.
TLayoutRowTexts TLayoutF::RowTexts(int r) const {
  const int rowEx = r + 1;
  TLayoutRowTexts t;
  t.Title = Grid->GetCellA(colTitle, rowEx).toString();
  t.Place = Grid->GetCellA(colPlace, rowEx).toString();
  for (int k = 0; k < 4; ++k) {
    t.Styles[size_t(k)] = Grid->GetCellA(colStyle1 + k, rowEx).toString();
    t.Inis[size_t(k)] = Grid->GetMem(k, rowEx).toInt();
  }
  return t;
}

// Goes over all rows because the marked cell may belong to another row than the one whose button
// was clicked.
void TLayoutF::ClearRowColors() {
  for (int r = 1; r <= LayoutCount; ++r) Grid->SetRowColor(r, QColor());
}

void TLayoutF::ResetClick(int r) {
  if (r < 0 || r >= LayoutCount) return;
  ClearRowColors();
  // The table entry must be reset before FillRow, which reads it, and before OnApply, which passes
  // just the row number.
  ResetLayoutRow(Layouts, r);
  FillRow(r);
  if (OnApply) OnApply(r);
}

void TLayoutF::SetClick(int r) {
  if (r < 0 || r >= LayoutCount) return;
  const TLayoutRowResult res = StoreLayoutRow(Layouts, r, RowTexts(r));
  if (res.ErrorCol != lcNone) {
    ControlBeep();
    // ErrorCol is used directly as a grid column, so the lc values must match the col enum. The
    // return skips OnApply and leaves the typed texts in place for correction; marks from earlier
    // failures also stay until a row is accepted or reset.
    Grid->SetCellColorA(res.ErrorCol, r + 1, ErrorColor);
    StatusBar->setText(res.Status);
    return;
  }
  ClearRowColors();
  StatusBar->clear();
  if (OnApply) OnApply(r);
}

// The result indexes cstPlace directly, so a title row, no current row or an unknown text falls
// back to 0.
int TLayoutF::FramedPlace() const {
  const int rowEx = Grid->GetCurRowEx();
  if (rowEx < 1 || rowEx > LayoutCount) return 0;
  const int p = GetLayoutPlaceIndex(Grid->GetCellA(colPlace, rowEx).toString());
  return p < 0 ? 0 : p;
}

void TLayoutF::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QWidget* pic = cstPlace[size_t(FramedPlace())];
  if (!pic) return;
  QRect r(pic->mapTo(this, QPoint(0, 0)), pic->size());
  // Widens the 84 x 60 picture to 90 x 79, the 16 pixels at the top taking in the caption. The
  // dialog paints before its children, so the slot boxes with their own background lie on top of
  // the fill.
  r.adjust(-3, -16, 3, 3);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::red, 1));
  p.setBrush(QColor(0xFF, 0xEE, 0xEE));
  p.drawRoundedRect(r, 3, 3);
}

void ShowLayoutF(QWidget* owner) {
  // The form lives on the stack and ends with this call, so unset edits are lost on closing while
  // accepted rows are already in the table.
  TLayoutF form(owner);
  ExecModal(form);
}

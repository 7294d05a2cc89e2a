/*
 * Shows the modes as rows of a grid, with a source name, an editable destination name and a reset
 * button in each, and paints an arrow with a copy button between the two chosen rows. A click sets
 * the source or destination row, and MarkSelection then brings the cell marks and the arrow into
 * line with both. The copy button and a double click lead to Copy, which writes the chart's mode
 * first and then stores the typed names through SaveNames. Grid rows are modes plus one
 * throughout, because row 0 is the header.
 */
#include "indicatorwindow/IniCopy.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/ChartA.h"
#include "components/Dialogs.h"
#include "controls/ControlEnvironment.h"
#include "controls/grid/KvGrid.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "indicatorwindow/ChartIndexA.h"
#include "indicatorwindow/ModeCopy.h"
#include "widgetbase/FormColors.h"

namespace {

enum { IniCopyColSrc, IniCopyColArrow, IniCopyColDst, IniCopyColInit, IniCopyColCount };
constexpr int IniCopyHeaderH = 18;
constexpr int IniCopyRowH = 16;
const QColor IniCopyInfoBk(255, 255, 225);  // the hint window's yellow

}  // namespace

// Without a panel the window has no parent and starts on mode 0. Closing it deletes the object, so
// FPanel is a guarded pointer on the one side and close() comes last in the methods on the other.
TIniCopyF::TIniCopyF(TChartIndexAF* panel) : QWidget(panel ? panel->window() : nullptr, Qt::Tool), FPanel(panel) {
  setObjectName(QStringLiteral("IniCopyF"));
  setWindowTitle(QStringLiteral("指標モード・コピーと指標名変更"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 4, 4, 4);
  root->setSpacing(4);

  kvgIniCopy = new TKvGrid(this);
  kvgIniCopy->setObjectName(QStringLiteral("kvgIniCopy"));
  TKvGrid& g = *kvgIniCopy;
  g.SetRowSplit(rsSingle);
  g.SetColCount(IniCopyColCount);
  g.SetFixedCols(0);
  g.SetFixedRows(1);
  g.SetRowCount(1 + ChtSetCount);
  g.SetDefaultRowHeight(IniCopyRowH);
  g.SetRowHeights(0, IniCopyHeaderH);
  g.SetOptions(g.Options() | goEditing);
  struct TColDef {
    const char* Name;
    const char* Title;
    int Width;
    TEditStyle Style;
  };
  const TColDef defs[IniCopyColCount] = {{"Src", "コピー元", 80, esReadOnly},
                                         {"", "モード・コピー", 80, esReadOnly},
                                         {"Dst", "コピー先", 80, esSimple},
                                         {"tInit", "初期", 27, esButtonAL}};
  for (int c = 0; c < IniCopyColCount; ++c) {
    TColumn& col = g.Columns(c);
    col.SetFxTitle(QString::fromUtf8(defs[c].Title));
    col.SetWidth(defs[c].Width);
    col.SetRaEditStyle(defs[c].Style);
    col.SetRaCellName(QString::fromLatin1(defs[c].Name));
  }
  g.Columns(IniCopyColSrc).SetRaColor(IniCopyInfoBk);
  g.Columns(IniCopyColDst).SetRaImeMode(imHira);
  g.Columns(IniCopyColDst).SetRaMaxLength(ModeNameBytes);
  g.OnGetBtnText = [](QObject*, int, int, QString& text, QFont&) { text = QStringLiteral("初期"); };
  g.OnButtonClick = [this](QObject*, int col, int rowEx, TColumnState, const QString&, const QRect&) {
    if (col == IniCopyColInit) InitName(rowEx);
  };
  g.OnCellClick = [this](QObject*, int col, int rowEx, TColumnState, const QString&, const QRect&) {
    SelectCell(col, rowEx);
  };
  // Names are held to their bytes in the settings file.
  g.OnSelectCellEx = [](QObject*, int col, int rowEx, TColumnState, const QString&, TCheckMode, QVariant& value,
                        bool& canSelect, QString& errMsg, int&, int&) {
    // Six full-width characters take 12 bytes and pass, a seventh makes 14 and is refused. The
    // mode goes along because its built-in and present names are accepted at greater length.
    if (col != IniCopyColDst || ModeNameFits(rowEx - 1, value.toString())) return;
    canSelect = false;
    errMsg = QStringLiteral("指標名は全角６文字（%1バイト）以内で入力してください").arg(ModeNameBytes);
  };
  // Mouse and resize events of the cell area arrive at the viewport, not at the grid, so the
  // filter has to sit there.
  g.viewport()->installEventFilter(this);
  g.setMinimumSize(80 * 3 + 27 + 24, IniCopyHeaderH + IniCopyRowH * ChtSetCount + 6);
  root->addWidget(kvgIniCopy, 1);

  // As a child of the viewport the box shares the coordinates of the grid's cell rectangles, which
  // PaintCopy relies on.
  pntCopy = new QWidget(g.viewport());
  pntCopy->setObjectName(QStringLiteral("pntCopy"));
  // Without tracking, move events come just while a mouse button is held, and the hover colours
  // would not follow the pointer.
  pntCopy->setMouseTracking(true);
  pntCopy->installEventFilter(this);

  auto* bottom = new QHBoxLayout;
  chkClose = new QCheckBox(QStringLiteral("作業後、閉じる"), this);
  chkClose->setObjectName(QStringLiteral("chkClose"));
  chkClose->setChecked(true);
  bottom->addWidget(chkClose);
  bottom->addStretch(1);
  btnSaveNam = new QPushButton(QStringLiteral("名称変更"), this);
  btnSaveNam->setObjectName(QStringLiteral("btnSaveNam"));
  btnSaveNam->setToolTip(QStringLiteral("名称変更を保存します"));
  connect(btnSaveNam, &QPushButton::clicked, this, [this] { SaveNames(true); });
  bottom->addWidget(btnSaveNam);
  root->addLayout(bottom);

  ApplyFormColors(this, 9);
  Fill();
  const int mode = FPanel ? FPanel->IniMode() : 0;
  // Both rows start on the panel's mode, so mode 5 selects row 6 twice and Copy beeps until one of
  // them is changed.
  FSrcRow = FDstRow = std::clamp(mode, 0, ChtSetCount - 1) + 1;
  MarkSelection();
}

// Both columns are read from the stored names, so typed text that was not stored yet is
// overwritten.
void TIniCopyF::Fill() {
  for (int mode = 0; mode < ChtSetCount; ++mode) {
    kvgIniCopy->SetCellA(IniCopyColSrc, mode + 1, SimNames[1][size_t(mode)]);
    kvgIniCopy->SetCellA(IniCopyColDst, mode + 1, SimNames[1][size_t(mode)]);
  }
}

// The paint box is placed at every show, but the cursor goes to the destination cell just the
// first time, so a later show leaves it where the user put it.
void TIniCopyF::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  PlacePaintBox();
  if (!FFirstActivate) return;
  FFirstActivate = false;
  kvgIniCopy->MoveToCell(IniCopyColDst, kvgIniCopy->RowExToRow(FDstRow));
}

void TIniCopyF::PlacePaintBox() {
  // Over the arrow column's data cells.
  const int left = kvgIniCopy->ColWidths(IniCopyColSrc);
  // The height is held at 0 or more, since the viewport can be lower than the header while the
  // window is laid out.
  pntCopy->setGeometry(left, IniCopyHeaderH, kvgIniCopy->ColWidths(IniCopyColArrow),
                       std::max(0, kvgIniCopy->viewport()->height() - IniCopyHeaderH));
  pntCopy->raise();
  pntCopy->show();
}

// The header row and rows past the last mode change nothing. A click in the arrow or the reset
// column keeps both rows and just renews the marks.
void TIniCopyF::SelectCell(int col, int row) {
  if (row < 1 || row > ChtSetCount) return;
  if (col == IniCopyColSrc) FSrcRow = row;
  if (col == IniCopyColDst) FDstRow = row;
  MarkSelection();
}

void TIniCopyF::MarkSelection() {
  kvgIniCopy->MarkColRow(IniCopyColSrc, kvgIniCopy->RowExToRow(FSrcRow));
  kvgIniCopy->MarkColRow(IniCopyColDst, kvgIniCopy->RowExToRow(FDstRow));
  // Marking takes the highlight's text colour for the whole grid; the names
  // around the marks must stay readable.
  kvgIniCopy->SetFontColor(Qt::black);
  // The candidate modes' names are never stored here.
  for (int row : {1, 2})
    if (row != FDstRow) kvgIniCopy->SetCellColorA(IniCopyColDst, row, IniCopyInfoBk);
  // The chosen source row is left out so that the background does not cover its mark.
  for (int row = 1; row <= ChtSetCount; ++row)
    if (row != FSrcRow) kvgIniCopy->SetCellColorA(IniCopyColSrc, row, IniCopyInfoBk);
  kvgIniCopy->viewport()->update();
  // The arrow is drawn by a widget of its own and needs its own update to follow the rows.
  pntCopy->update();
}

void TIniCopyF::Copy() {
  TChartA* chart = FPanel ? FPanel->Chart() : nullptr;
  if (FSrcRow <= 0 || FDstRow <= 0 || FSrcRow == FDstRow || !chart) {
    ControlBeep();
    return;
  }
  // Rows 4 and 7, for example, copy mode 3 onto mode 6.
  const TModeCopy done = CopyIndicatorMode(*chart, FSrcRow - 1, FDstRow - 1);
  if (done == TModeCopy::Refused) {
    ControlBeep();
    return;
  }
  // False leaves the closing to this method. The mode is already written here, so a refused name
  // does not undo the copy.
  SaveNames(false);
  if (done == TModeCopy::CopiedCurrent) chart->RefreshChart(false, false);
  if (chkClose->isChecked()) close();
}

// The grid checks its cells first and gives the message to show; StoreModeNames then checks the
// lengths again and takes either the whole list or nothing. The panel's combo boxes are refreshed
// after that, when the new names are in place.
bool TIniCopyF::SaveNames(bool byButton) {
  QString msg;
  if (!kvgIniCopy->CheckAllCells(msg, true)) {
    if (!msg.isEmpty()) ShowMessage(msg);
    return false;
  }
  std::array<QString, ChtSetCount> names;
  for (int mode = 0; mode < ChtSetCount; ++mode)
    names[size_t(mode)] = kvgIniCopy->GetCellA(IniCopyColDst, mode + 1).toString();
  if (!StoreModeNames(names)) return false;
  if (FPanel) FPanel->UpdateModeCombos();
  if (chkClose->isChecked() && byButton) {
    close();
    return true;
  }
  // Reading the names back also restores the cells of modes 0 and 1, which StoreModeNames passes
  // over.
  Fill();
  MarkSelection();
  return true;
}

// The built-in name is stored at once, without the rename button, and text typed in other rows
// stays. The row also becomes the destination.
void TIniCopyF::InitName(int row) {
  if (row < 1 || row > ChtSetCount) return;
  ResetModeName(row - 1);
  kvgIniCopy->SetCellA(IniCopyColDst, row, SimNames[1][size_t(row - 1)]);
  FDstRow = row;
  MarkSelection();
}

void TIniCopyF::PaintCopy(QWidget& box) {
  QPainter p(&box);
  p.fillRect(box.rect(), Qt::white);
  const QPoint origin = box.pos();
  const QRect src = kvgIniCopy->CellRect(IniCopyColSrc, kvgIniCopy->RowExToRow(FSrcRow)).translated(-origin);
  const QRect dst = kvgIniCopy->CellRect(IniCopyColDst, kvgIniCopy->RowExToRow(FDstRow)).translated(-origin);
  // Without both cells there is nothing to join, and the emptied rectangle makes hover and press
  // tests fail.
  if (src.isEmpty() || dst.isEmpty()) {
    FButtonRect = QRect();
    return;
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::red);
  p.setBrush(QColor(0xFF, 0xCC, 0xCC));
  // The triangle's base is the right edge of the source cell, and its tip lies 8 pixels below the
  // top of the destination cell, half of the 16 pixel row.
  const QPoint tri[3] = {QPoint(src.right() + 1, src.top()), QPoint(dst.left(), dst.top() + 8),
                         QPoint(src.right() + 1, src.bottom() + 1)};
  p.drawPolygon(tri, 3);
  const QPoint m((src.right() + 1 + dst.left()) / 2, (src.top() + dst.top()) / 2);
  // The button sits around the middle of the arrow: with edges at x 0 and 80 and cell tops at y 0
  // and 48, m is (40, 24) and the button runs from (20, 14) to (60, 50).
  FButtonRect = QRect(QPoint(m.x() - 20, m.y() - 10), QPoint(m.x() + 20, m.y() + 26));
  QFont f = p.font();
  f.setBold(FHover && FPressed);
  p.setFont(f);
  if (FHover) {
    p.setPen(Qt::black);
    p.setBrush(Qt::red);
  } else {
    p.setPen(Qt::red);
    p.setBrush(Qt::white);
  }
  p.drawRoundedRect(FButtonRect, 5, 5);
  p.setPen(FHover ? Qt::white : Qt::black);
  const QFontMetrics fm(f);
  p.drawText(FButtonRect.left() + 3, FButtonRect.top() + 4 + fm.ascent(), QStringLiteral(" 指標 "));
  p.drawText(FButtonRect.left() + 5, FButtonRect.top() + 20 + fm.ascent() - 4, QStringLiteral("コピー"));
}

bool TIniCopyF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pntCopy) {
    switch (event->type()) {
      case QEvent::Paint:
        PaintCopy(*pntCopy);
        // True keeps the plain widget's own paint handler from running after the drawing.
        return true;
      case QEvent::MouseMove: {
        const bool hover = FButtonRect.contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (hover != FHover) {
          FHover = hover;
          pntCopy->update();
        }
        return true;
      }
      case QEvent::Leave:
        FHover = false;
        pntCopy->update();
        return false;
      case QEvent::MouseButtonPress:
        if (FButtonRect.contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
          FPressed = true;
          pntCopy->update();
        }
        return true;
      case QEvent::MouseButtonRelease:
        if (FPressed) {
          // The flag is lowered and the redraw requested before Copy, which may show a message or
          // close the window.
          FPressed = false;
          pntCopy->update();
          Copy();
        }
        return true;
      default:
        return false;
    }
  }
  if (watched == kvgIniCopy->viewport()) {
    // Both viewport events are still passed on below, so the grid handles them as well.
    if (event->type() == QEvent::MouseButtonDblClick) Copy();
    if (event->type() == QEvent::Resize) PlacePaintBox();
  }
  return QWidget::eventFilter(watched, event);
}

/*
 * Builds the stock group window, turns its clicks into calls on the group book and shows what the
 * book then holds. The constructor creates the controls, takes the open stock master and fills the
 * grid, whose columns come from one table. A click on an operation cell reaches KvGridCellClick,
 * which hands the work, except for Init, to RunOp; that runs it, recounts and refills the rows.
 * File and clipboard text passes through CheckLines first, and the checked lines wait there until
 * an add operation fetches them with MarkingEntries. Titles live in the book while the window is
 * open, and done() writes them back to the global settings, saves the master if needed and offers
 * the index rebuild.
 */
#include "screeningui/ScrGrpF.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <iterator>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/GrpCodes.h"
#include "components/numbers/NumberFormat.h"
#include "controls/grid/KvGrid.h"
#include "controls/grid/KvInplaceEdit.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "screening/GroupBackup.h"
#include "widgetbase/KelvoLib.h"

namespace {

// The grid's columns: cell name, title, width and the operation of the cell.
struct TGrpColumn {
  // Name is the key for SetCellByName and for the status texts. Op counts only when IsOp is true;
  // the plain columns carry Clear as a filler, so IsOp has to be tested before Op is used.
  const char* Name;
  const char* Title;
  int Width;
  bool IsOp;
  TGrpOp Op;
  const char* Face;  // what an available operation cell shows
};

// The order matters: BuildGrid addresses Title as column 4 and Cnt and Dust as columns 12 and 13,
// and the paired operations must stay neighbours with equal titles to share a title cell.
const TGrpColumn GrpColumns[] = {
    {"Clear", "－", 26, true, TGrpOp::Clear, "－"},
    {"ClearAdd", "±", 26, true, TGrpOp::ClearAdd, "±"},
    {"Add", "＋", 26, true, TGrpOp::Add, "＋"},
    {"Id", "", 26, false, TGrpOp::Clear, ""},
    {"Title", "グループ名称", 290, false, TGrpOp::Clear, ""},
    {"Init", "初期化", 52, true, TGrpOp::Init, "初期化"},
    {"Cut", "Cut/Copy", 40, true, TGrpOp::Cut, "Cut"},
    {"Copy", "Cut/Copy", 44, true, TGrpOp::Copy, "Copy"},
    {"Paste", "Paste/Repl", 46, true, TGrpOp::Paste, "Paste"},
    {"Repl", "Paste/Repl", 42, true, TGrpOp::Repl, "Repl"},
    {"Ins", "Ins/Del", 36, true, TGrpOp::Ins, "Ins"},
    {"Del", "Ins/Del", 36, true, TGrpOp::Del, "Del"},
    {"Cnt", "件　数", 60, false, TGrpOp::Clear, ""},
    {"Dust", "ごみ箱", 52, false, TGrpOp::Clear, ""},
    {"ToDust", "ごみ箱/復帰", 44, true, TGrpOp::ToDust, "ごみ"},
    {"FromDust", "ごみ箱/復帰", 44, true, TGrpOp::FromDust, "復帰"},
};
constexpr int GrpColumnCount = static_cast<int>(std::size(GrpColumns));

// Gives null for a column outside the table, which includes the -1 used when the pointer is over
// no cell.
const TGrpColumn* GrpColumnOf(int col) { return col >= 0 && col < GrpColumnCount ? &GrpColumns[col] : nullptr; }

// The unit arrives as UTF-8. 1234 with "行" gives "1,234 行 ", the trailing blank keeping the text
// off the label's edge.
QString GrpCountText(int n, const char* unit) {
  return FormatFloat(QStringLiteral(",0"), n) + QLatin1Char(' ') + QString::fromUtf8(unit) + QLatin1Char(' ');
}

// Indexed by the page number of pgcGrpMark, so the order must follow the order in which the
// constructor adds the tabs.
const char* const GrpSourceNames[] = {"サムネイル", "外部ファイル", "クリップボード"};

}  // namespace

// Example: a 1000x720 dialog, a main window at (0,0) sized 1600x900 and a button whose right() is
// 39 give x = 40 and y = 899 + 1 - 4 - 720 = 176.
QPoint ScrGrpFPosition(const QSize& dialog, const QRect& mainFrame, const QRect& workArea, const QRect& button) {
  QPoint p;
  if (button.isValid()) {
    // QRect::right() and bottom() name the last pixel inside the rectangle, hence the + 1 to reach
    // the edge itself.
    p = QPoint(button.right() + 1, mainFrame.bottom() + 1 - 4 - dialog.height());
    // Only y is replaced here; x stays beside the button.
    if (!workArea.contains(QRect(p, dialog))) p.setY(mainFrame.top() + (mainFrame.height() - dialog.height()) / 2);
  } else {
    p = QPoint(mainFrame.left() + (mainFrame.width() - dialog.width()) / 2,
               mainFrame.top() + (mainFrame.height() - dialog.height()) / 2);
  }
  // The bottom limit comes before the top limit, so the top wins when the dialog is taller than
  // the work area. With a height of 720 in an area from 0 to 700, y first becomes -20 and then 0,
  // which keeps the title bar reachable.
  if (p.y() + dialog.height() > workArea.bottom() + 1) p.setY(workArea.bottom() + 1 - dialog.height());
  if (p.y() < workArea.top()) p.setY(workArea.top());
  return p;
}

TScrGrpF::TScrGrpF(const TGrpThumbSource& source, QWidget* parent) : QDialog(parent), Source_(source) {
  setObjectName(QStringLiteral("ScrGrpF"));
  setWindowTitle(QStringLiteral(" グループ管理とグループへインポート"));
  // The hooks get their real dialogs here, before any signal is connected, so the handlers can
  // call them without a null test. A caller may replace them after construction.
  Ask = [this](const QString& text, bool defaultYes) {
    return defaultYes ? AskYesNo(text, this) : AskYesNoDefNo(text, this);
  };
  Warn = [this](const QString& text) { WarningMsg(text, this); };
  Inform = [](const QString& text) { ShowMsg(text, mtInformation, {mbOK}); };
  Beep = [] { BeepKind(false); };
  StartRead = [](int mode) { return StartGetWeb(mode, false, false); };
  // An empty result means that the user cancelled; the name already typed is the starting point of
  // the file dialog.
  PickFile = [this] {
    return QFileDialog::getOpenFileName(
        this, QString(), GrpInFileE->text().trimmed(),
        QStringLiteral("CSVファイル(*.csv),TXTファイル(*.txt) (*.csv *.txt);;総てのファイル(*.*) (*)"));
  };
  RegisterCd = RegisterGrpCodeFromWeb;

  auto* main = new QVBoxLayout(this);

  // ---- the marking source
  auto* top = new QHBoxLayout;
  pgcGrpMark = new QTabWidget(this);
  pgcGrpMark->setObjectName(QStringLiteral("pgcGrpMark"));
  auto* thumbTab = new QWidget(pgcGrpMark);
  auto* thumbBox = new QHBoxLayout(thumbTab);
  ThumbL = new QLabel(thumbTab);
  ThumbL->setObjectName(QStringLiteral("ThumbL"));
  ThumbCntL = new QLabel(thumbTab);
  ThumbCntL->setObjectName(QStringLiteral("ThumbCntL"));
  thumbBox->addWidget(ThumbL, 1);
  thumbBox->addWidget(ThumbCntL);
  pgcGrpMark->addTab(thumbTab, QStringLiteral("サムネイル表示"));

  auto* fileTab = new QWidget(pgcGrpMark);
  auto* fileBox = new QHBoxLayout(fileTab);
  GrpInFileE = new QLineEdit(fileTab);
  GrpInFileE->setObjectName(QStringLiteral("GrpInFileE"));
  btnGrpInFile = new QToolButton(fileTab);
  btnGrpInFile->setObjectName(QStringLiteral("btnGrpInFile"));
  btnGrpInFile->setText(QStringLiteral("…"));
  FileLineL = new QLabel(fileTab);
  FileLineL->setObjectName(QStringLiteral("FileLineL"));
  FileCdL = new QLabel(fileTab);
  FileCdL->setObjectName(QStringLiteral("FileCdL"));
  fileBox->addWidget(GrpInFileE, 1);
  fileBox->addWidget(btnGrpInFile);
  fileBox->addWidget(FileLineL);
  fileBox->addWidget(FileCdL);
  pgcGrpMark->addTab(fileTab, QStringLiteral("外部ファイル読込"));

  auto* clipTab = new QWidget(pgcGrpMark);
  auto* clipBox = new QHBoxLayout(clipTab);
  btnPaste = new QPushButton(QStringLiteral("ペースト取込み"), clipTab);
  btnPaste->setObjectName(QStringLiteral("btnPaste"));
  ClipLineL = new QLabel(clipTab);
  ClipLineL->setObjectName(QStringLiteral("ClipLineL"));
  ClipCdL = new QLabel(clipTab);
  ClipCdL->setObjectName(QStringLiteral("ClipCdL"));
  clipBox->addWidget(btnPaste);
  clipBox->addStretch(1);
  clipBox->addWidget(ClipLineL);
  clipBox->addWidget(ClipCdL);
  pgcGrpMark->addTab(clipTab, QStringLiteral("クリップボード読込"));
  top->addWidget(pgcGrpMark, 1);

  auto* options = new QVBoxLayout;
  chkGrpCnv5To4 = new QCheckBox(QStringLiteral("５桁→４桁.HK"), this);
  chkGrpCnv5To4->setObjectName(QStringLiteral("chkGrpCnv5To4"));
  chkGrpCnv5To4->setToolTip(
      QStringLiteral("中国株の証券会社などのスクリーニング結果を読込む目的で[01234]→[1234.HK]へコードを自動変換する"));
  chkGrpCnv5To4->setChecked(GrpCnv5To4);
  chkGrpCdMst = new QCheckBox(QStringLiteral("未登録銘柄を銘柄マスタへ簡易登録"), this);
  chkGrpCdMst->setObjectName(QStringLiteral("chkGrpCdMst"));
  chkGrpCdMst->setChecked(GrpCdMst);
  options->addWidget(chkGrpCnv5To4);
  options->addWidget(chkGrpCdMst);
  auto* clearBox = new QGroupBox(QStringLiteral("「－」クリア対象"), this);
  clearBox->setObjectName(QStringLiteral("rdgGrpClear"));
  auto* clearLayout = new QHBoxLayout(clearBox);
  rbGrpClear0 = new QRadioButton(QStringLiteral("サムネイル表示銘柄"), clearBox);
  rbGrpClear0->setObjectName(QStringLiteral("rbGrpClear0"));
  rbGrpClear1 = new QRadioButton(QStringLiteral("グループの全銘柄"), clearBox);
  rbGrpClear1->setObjectName(QStringLiteral("rbGrpClear1"));
  clearLayout->addWidget(rbGrpClear0);
  // The choice is read from the setting here and goes back to it in done(), unlike the two check
  // boxes above, which write their settings on each toggle.
  clearLayout->addWidget(rbGrpClear1);
  (GrpClear == 0 ? rbGrpClear0 : rbGrpClear1)->setChecked(true);
  options->addWidget(clearBox);
  top->addLayout(options);
  main->addLayout(top);

  // ---- the grid
  KvGrid = new TKvGrid(this);
  KvGrid->setObjectName(QStringLiteral("KvGrid"));
  BuildGrid();
  main->addWidget(KvGrid, 1);

  // ---- the copy buffer, backup and closing
  auto* bottom = new QHBoxLayout;
  auto* copyBox = new QGroupBox(QStringLiteral("コピー元"), this);
  copyBox->setObjectName(QStringLiteral("grpCopy"));
  auto* copyLayout = new QVBoxLayout(copyBox);
  CopyGrpL = new QLabel(copyBox);
  CopyGrpL->setObjectName(QStringLiteral("CopyGrpL"));
  CopyCntL = new QLabel(copyBox);
  CopyCntL->setObjectName(QStringLiteral("CopyCntL"));
  CopyCdL = new QLabel(copyBox);
  CopyCdL->setObjectName(QStringLiteral("CopyCdL"));
  for (QLabel* l : {CopyGrpL, CopyCntL, CopyCdL}) copyLayout->addWidget(l);
  bottom->addWidget(copyBox, 1);
  auto* buttons = new QVBoxLayout;
  btnBackup = new QPushButton(QStringLiteral("バックアップ"), this);
  btnBackup->setObjectName(QStringLiteral("btnBackup"));
  btnRestore = new QPushButton(QStringLiteral("リストア"), this);
  btnRestore->setObjectName(QStringLiteral("btnRestore"));
  chkVtree = new QCheckBox(QStringLiteral("終了時、リスト更新"), this);
  chkVtree->setObjectName(QStringLiteral("chkVtree"));
  chkVtree->setChecked(true);
  btnCancel = new QPushButton(QStringLiteral("閉じる"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (QWidget* w : std::initializer_list<QWidget*>{btnBackup, btnRestore, chkVtree, btnCancel}) buttons->addWidget(w);
  bottom->addLayout(buttons);
  main->addLayout(bottom);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setVisible(false);
  main->addWidget(ProgressBar);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  main->addWidget(StatusBar);

  connect(btnBackup, &QPushButton::clicked, this, &TScrGrpF::btnBackupClick);
  connect(btnRestore, &QPushButton::clicked, this, &TScrGrpF::btnRestoreClick);
  connect(btnPaste, &QPushButton::clicked, this, &TScrGrpF::btnPasteClick);
  connect(btnGrpInFile, &QToolButton::clicked, this, &TScrGrpF::GrpInFileEButtonClick);
  connect(GrpInFileE, &QLineEdit::editingFinished, this, &TScrGrpF::GrpInFileEValidate);
  // reject() ends in done(), so this button stores the same things as Esc or the window's close
  // box.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(chkGrpCnv5To4, &QCheckBox::toggled, this, [](bool on) { GrpCnv5To4 = on; });
  connect(chkGrpCdMst, &QCheckBox::toggled, this, [](bool on) { GrpCdMst = on; });

  // The thumbnail page.
  if (Source_.Selected) {
    ThumbL->setText(QStringLiteral("サムネイルで選択している銘柄を対象にグループ番号を付けます"));
    ThumbL->setToolTip(QStringLiteral("複数銘柄を選択している"));
  } else {
    ThumbL->setText(QStringLiteral("サムネイルへ表示している銘柄を対象にグループ番号を付けます"));
    ThumbL->setToolTip(QStringLiteral("銘柄選択が１銘柄以下です"));
  }
  ThumbCntL->setText(GrpCountText(static_cast<int>(Source_.Codes.size()), "銘柄"));
  GrpInFileE->setText(GrpInFile);
  pgcGrpMark->setCurrentIndex(GrpMark >= 0 && GrpMark <= 2 ? GrpMark : 0);
  // Connected after the stored page is set, so the constructor does not run pgcGrpMarkChange. That
  // could read the file while Cds_ is still null, and no code would then be found in the master.
  connect(pgcGrpMark, &QTabWidget::currentChanged, this, &TScrGrpF::pgcGrpMarkChange);

  // Cds_ only points at the data module's dataset and does not own it; null means no open master,
  // and RunOp and RenameIndexStock then do nothing.
  if (LibDmF && LibDmF->cdsCd->Active()) Cds_ = LibDmF->cdsCd;
  // Without an open master the book counts nothing and every operation is
  // refused (ShowScrGrpF does not open the dialog then).
  if (!Cds_) NoMaster_ = std::make_unique<TClientDataSet>();
  // NoMaster_ is declared before Book_ in the class and so is destroyed after it, which keeps the
  // substitute dataset alive as long as the book.
  Book_ = std::make_unique<TGrpBook>(Cds_ ? *Cds_ : *NoMaster_);
  // The maximum goes first because QProgressBar ignores a value outside its range: 150 of 200
  // would be lost while the maximum was still 100.
  Book_->OnProgress = [this](int pos, int max) {
    ProgressBar->setMaximum(max);
    ProgressBar->setValue(pos);
  };
  // The titles must be in the book before Recount, since FillRow reads them from there. Groups
  // count from 1, and GrpTitle is indexed by the group number directly.
  for (int g = 1; g <= GrpRowCount; ++g) Book_->SetTitle(g, GrpTitle[static_cast<size_t>(g)]);
  Recount();
  ShowCopyBuffer();
  resize(1000, 720);
}

// Defined here and not in the header, because the unique_ptr to TClientDataSet needs the complete
// type to delete it and the header only declares the class.
TScrGrpF::~TScrGrpF() = default;

void TScrGrpF::BuildGrid() {
  TKvGrid& g = *KvGrid;
  g.SetRowSplit(rsSingle);
  g.SetIndicator(false);
  g.SetColCount(GrpColumnCount);
  // One row more than there are groups: row 0 holds the titles, so a grid row number is also the
  // group number.
  g.SetRowCount(GrpRowCount + 1);
  g.SetFixedCols(0);
  g.SetFixedRows(1);
  g.SetDefaultRowHeight(20);
  // Each column starts read-only and centred; the exceptions are set after the loop.
  for (int c = 0; c < GrpColumnCount; ++c) {
    const TGrpColumn& d = GrpColumns[c];
    TColumn& col = g.Columns(c);
    col.SetRaCellName(QLatin1String(d.Name));
    col.SetFxTitle(QString::fromUtf8(d.Title));
    col.SetWidth(d.Width);
    col.SetRaEditStyle(esReadOnly);
    col.SetRaAlignment(taCenter);
    // The paired operations share one title cell.
    if (c > 0 && qstrcmp(d.Title, GrpColumns[c - 1].Title) == 0) col.SetFxColCollect(ccLeft);
  }
  // The only column that takes typing, at most 30 characters, with the input method starting in
  // hiragana.
  TColumn& title = g.Columns(4);
  title.SetRaEditStyle(esSimple);
  title.SetRaAlignment(taLeftJustify);
  title.SetRaMaxLength(30);
  title.SetRaImeMode(imHira);
  for (int c : {12, 13}) g.Columns(c).SetRaAlignment(taRightJustify);
  g.OnCellClick = [this](QObject*, int col, int rowEx, TColumnState state, const QString&, const QRect&) {
    if (state == csRowA) KvGridCellClick(col, rowEx);
  };
  // Called when the grid wants to take over an edited cell. Only input the grid still accepts
  // (canSelect) in the Title cell is passed on.
  g.OnSelectCellEx = [this](QObject*, int, int rowEx, TColumnState, const QString& cellName, TCheckMode mode,
                            QVariant& value, bool& canSelect, QString&, int&, int&) {
    if (mode != chInput || !canSelect || cellName != QLatin1String("Title")) return;
    // The last key tells a deliberate Enter, on the main keys or the keypad, from merely leaving
    // the cell; TitleEntered asks about the stock's name only for Enter.
    const int key = KvGrid->LastKey();
    TitleEntered(rowEx, value.toString(), key == Qt::Key_Return || key == Qt::Key_Enter);
  };
  // Painted over the finished cell. With the pointer outside the grid HoverCol_ is -1 and matches
  // no column, so nothing is marked.
  g.OnDrawCell = [this](QObject*, QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) {
    // The operation under the pointer is marked as the one a click runs.
    if (state & gdFixed || col != HoverCol_ || KvGrid->RowToRowEx(row) != HoverRow_) return;
    const TGrpColumn* d = GrpColumnOf(col);
    if (!d || !d->IsOp || !Book_->Available(d->Op, HoverRow_)) return;
    p.save();
    p.setPen(QPen(QColor(0, 120, 215), 2));
    p.drawRoundedRect(rect.adjusted(2, 2, -2, -2), 3, 3);
    p.restore();
  };
  // Without tracking Qt sends mouse moves only while a button is held, and neither the marking nor
  // the status text would follow the pointer.
  g.viewport()->setMouseTracking(true);
  g.viewport()->installEventFilter(this);
}

void TScrGrpF::keyPressEvent(QKeyEvent* event) {
  // Returning without the base class call is what keeps the window open, as QDialog rejects on
  // Esc. An editor that is hidden or unmodified falls through to that normal closing.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
    if (TKvInplaceEdit* edit = KvGrid->InplaceEditor(); edit && edit->isVisible() && edit->isModified()) {
      KvGrid->UpdateEditor();  // the cell's own text again, nothing taken
      KvGrid->SetEdited(false);
      edit->selectAll();
      return;
    }
  QDialog::keyPressEvent(event);
}

// Only watches the viewport's events: the result comes from the base class, so the grid still
// handles its own mouse moves.
bool TScrGrpF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == KvGrid->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      int col = -1, row = -1;
      KvGrid->MouseCoord(at.x(), at.y(), col, row);
      // MouseCoord gives the row as displayed, while the book needs the group number, hence
      // RowToRowEx. The title row is turned into -1, so it counts as no group.
      KvGridMouseMove(col, row >= KvGrid->FixedRows() ? KvGrid->RowToRowEx(row) : -1);
    } else if (event->type() == QEvent::Leave) {
      // Clears the hover cell so that the frame does not stay behind when the pointer leaves.
      KvGridMouseMove(-1, -1);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TScrGrpF::KvGridMouseMove(int col, int rowEx) {
  // Mouse moves arrive far more often than the cell changes; without this test each of them would
  // repaint the whole grid.
  if (col == HoverCol_ && rowEx == HoverRow_) return;
  HoverCol_ = col;
  HoverRow_ = rowEx;
  // Repaints everything, since the frame has to vanish from the old cell as well as appear on the
  // new one.
  KvGrid->viewport()->update();
  const TGrpColumn* d = GrpColumnOf(col);
  if (!d || rowEx < 1 || rowEx > GrpRowCount) return;
  // An operation that cannot run now gets an empty status line, so the text of the previous cell
  // does not seem to belong to it.
  if (d->IsOp && !Book_->Available(d->Op, rowEx)) {
    SetStatus(QString());
    return;
  }
  // The clamp covers a current index of -1, which QTabWidget returns when it has no current page.
  const QString source = QString::fromUtf8(GrpSourceNames[std::clamp(pgcGrpMark->currentIndex(), 0, 2)]);
  const QString name = QLatin1String(d->Name);
  // Cells without an entry (Id, Cnt, Dust) leave the status line as it was. %1 takes the marking
  // source: Add on the file page reads "外部ファイル銘柄を「追加」します".
  static const std::pair<const char*, const char*> texts[] = {
      {"Clear", "グループ銘柄を「クリア(消去)」します"},
      {"ClearAdd", "グループ銘柄を「クリア(消去)」し、%1銘柄を「追加」します"},
      {"Add", "%1銘柄を「追加」します"},
      {"Title", "グループ名称を入力して下さい"},
      {"Init", "グループ名称を「初期化」します"},
      {"Cut", "グループ銘柄を「切取」ます"},
      {"Copy", "グループ銘柄を「複写」します"},
      {"Paste", "グループ銘柄を「貼付」します"},
      {"Repl", "グループ銘柄を「置換」します"},
      {"Ins", "空白行を「挿入」します"},
      {"Del", "この行を「削除」します"},
      {"ToDust", "グループ銘柄を「ごみ箱へ移動」します"},
      {"FromDust", "グループ銘柄を「ごみ箱から復帰」します"},
  };
  for (const auto& [cell, text] : texts) {
    if (name != QLatin1String(cell)) continue;
    QString t = QString::fromUtf8(text);
    // Calling arg() on a text without a place marker makes Qt log a warning, so the marker is
    // looked for first.
    if (t.contains(QLatin1String("%1"))) t = t.arg(source);
    SetStatus(t);
    return;
  }
}

void TScrGrpF::SetStatus(const QString& text) { StatusBar->showMessage(text); }

QString TScrGrpF::StatusText() const { return StatusBar->currentMessage(); }

// Shows the counts of the last Book_->Count(); it does not count itself, so a caller that changed
// memberships must count first.
void TScrGrpF::FillRow(int row) {
  TKvGrid& g = *KvGrid;
  const TGrpRow& r = Book_->Row(row);
  for (int c = 0; c < GrpColumnCount; ++c) {
    const TGrpColumn& d = GrpColumns[c];
    if (!d.IsOp) continue;
    // An unavailable operation shows "－" in place of its face. The face of Clear is the same sign,
    // so that column looks alike in both states.
    g.SetCellByName(QLatin1String(d.Name), row,
                    Book_->Available(d.Op, row) ? QString::fromUtf8(d.Face) : QStringLiteral("－"));
  }
  g.SetCellByName(QStringLiteral("Id"), row, GrpLabel(row, false, expEx80));
  g.SetCellByName(QStringLiteral("Title"), row, Book_->Title(row));
  g.SetCellByName(QStringLiteral("Cnt"), row, FormatFloat(QStringLiteral(",0"), r.Members));
  // An empty trash stays blank so that filled ones stand out, whereas a group without members
  // shows 0.
  g.SetCellByName(QStringLiteral("Dust"), row, r.Trash > 0 ? FormatFloat(QStringLiteral(",0"), r.Trash) : QString());
}

// Ends by writing its own status text, so a caller with a message of its own must set it after
// this call.
void TScrGrpF::Recount() {
  Book_->Count();
  for (int g = 1; g <= GrpRowCount; ++g) FillRow(g);
  SetStatus(QStringLiteral("更新しました"));
}

void TScrGrpF::ShowCopyBuffer() {
  const TGrpClip& c = Book_->Clip();
  if (!c.Filled) {
    CopyGrpL->setText(QStringLiteral("グループ："));
    CopyCntL->setText(QStringLiteral("銘 柄 数："));
    CopyCdL->setText(QStringLiteral("銘柄："));
    return;
  }
  // A group copied without a title is named by the default title of the row it came from.
  CopyGrpL->setText(QStringLiteral("グループ：%1").arg(c.Title.isEmpty() ? DefaultGrpTitle(c.Source) : c.Title));
  CopyCntL->setText(QStringLiteral("銘 柄 数：　%1 銘柄")
                        .arg(FormatFloat(QStringLiteral(",0"), static_cast<double>(c.Codes.size()))));
  QString codes = c.Codes.mid(0, 10).join(QStringLiteral(", "));
  if (c.Codes.size() > 9) codes += QStringLiteral(",,,");
  CopyCdL->setText(QStringLiteral("銘柄：%1").arg(codes));
}

// Returns the lines kept by the last check, not the text now in the file box or on the clipboard.
// The default branch also covers a page index of -1.
QStringList TScrGrpF::MarkingEntries() const {
  switch (pgcGrpMark->currentIndex()) {
    case 1:
      return FileLines_;
    case 2:
      return ClipLines_;
    default:
      return Source_.Codes;
  }
}

// Must name the same pages as the file and clipboard cases of MarkingEntries; RunOp uses it to
// choose the wording of the error message.
bool TScrGrpF::MarkingInLines() const { return pgcGrpMark->currentIndex() == 1 || pgcGrpMark->currentIndex() == 2; }

void TScrGrpF::RunOp(const QString& routine, const std::function<TGrpResult()>& op) {
  if (!Cds_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TGrpResult r;
  bool failed = false;
  try {
    r = op();
  } catch (const std::exception& e) {
    failed = true;
    // The cursor is restored before the report opens, so that the message does not appear under
    // the busy cursor. The failed flag then prevents a second restore, as each override must be
    // undone exactly once.
    QApplication::restoreOverrideCursor();
    ReportError(this, ExceptionMessage(e), routine);
  }
  if (!failed) QApplication::restoreOverrideCursor();
  ProgressBar->setVisible(false);
  // Runs after a failure too, so the grid shows what the master holds even if the operation
  // stopped partway.
  Recount();
  ShowCopyBuffer();
  if (failed) return;
  if (r.Refused) Beep();
  // Set after Recount, which would overwrite it. An operation without a status text leaves
  // Recount's message standing.
  if (!r.Status.isEmpty()) SetStatus(r.Status);
  if (r.Errors > 0) {
    // The routine name is a key here as well as a label for error reports: Add and ClearAdd must
    // go on passing exactly this string, or their errors are no longer worded as lines.
    const bool lines = routine == QLatin1String("TScrGrpF.AddGrp") && MarkingInLines();
    Warn(GrpErrorText(r.Errors, lines));
  }
}

// Two ways of refusing meet here. Init, Cut, Copy, Paste and Repl ask Available first and return
// silently, while Clear, ClearAdd, Add, Ins and Del go straight to RunOp, which beeps when the
// result says Refused.
void TScrGrpF::KvGridCellClick(int col, int rowEx) {
  const TGrpColumn* d = GrpColumnOf(col);
  if (!d || !d->IsOp || rowEx < 1 || rowEx > GrpRowCount) return;
  const int g = rowEx;
  TGrpBook& book = *Book_;
  switch (d->Op) {
    case TGrpOp::Clear: {
      // With the first choice the thumbnail stocks are passed whichever marking page is open;
      // otherwise the group's own codes are.
      const bool thumbs = !rbGrpClear1->isChecked();
      RunOp(QStringLiteral("TScrGrpF.SubGrp"), [&] {
        // Counts first so that Row(g).Codes is the current membership when the whole group is to
        // be cleared.
        book.Count();
        return book.Clear(g, thumbs ? Source_.Codes : book.Row(g).Codes);
      });
      return;
    }
    case TGrpOp::ClearAdd:
      RunOp(QStringLiteral("TScrGrpF.AddGrp"), [&] { return book.ClearAdd(g, MarkingEntries()); });
      return;
    case TGrpOp::Add:
      RunOp(QStringLiteral("TScrGrpF.AddGrp"), [&] { return book.Add(g, MarkingEntries()); });
      return;
    case TGrpOp::Init:
      if (!book.Available(TGrpOp::Init, g)) return;
      // Runs outside RunOp: no recount follows, and only this row is filled again.
      book.Init(g);
      FillRow(g);
      return;
    case TGrpOp::Cut:
    case TGrpOp::Copy:
      if (!book.Available(d->Op, g)) return;
      RunOp(QStringLiteral("TScrGrpF.CopyPaste"), [&] { return d->Op == TGrpOp::Cut ? book.Cut(g) : book.Copy(g); });
      return;
    case TGrpOp::Paste:
    case TGrpOp::Repl:
      if (!book.Available(d->Op, g)) return;
      RunOp(QStringLiteral("TScrGrpF.CopyPaste"),
            [&] { return d->Op == TGrpOp::Paste ? book.Paste(g) : book.Repl(g); });
      return;
    case TGrpOp::Ins:
    case TGrpOp::Del:
      ProgressBar->setValue(0);
      // The bar is shown before RunOp starts, which hides it again at the end. Fixed rows get no
      // bar.
      ProgressBar->setVisible(!IsFixedGrpRow(g));
      RunOp(QStringLiteral("TScrGrpF.CopyPaste"), [&] { return d->Op == TGrpOp::Ins ? book.Ins(g) : book.Del(g); });
      return;
    case TGrpOp::ToDust:
    case TGrpOp::FromDust: {
      // Counts again so that the number in the question is the current one; with nothing to move
      // the click ends without a question.
      book.Count();
      const bool to = d->Op == TGrpOp::ToDust;
      const int n = to ? book.Row(g).Members : book.Row(g).Trash;
      if (n <= 0) return;
      const QString ask = (to ? QStringLiteral("「%1：%2 銘柄」をごみ箱へ移動します")
                              : QStringLiteral("「%1：%2 銘柄」をごみ箱から復帰します"))
                              .arg(book.Title(g))
                              .arg(n) +
                          QStringLiteral("\r\nよろしいですか？");
      if (!Ask(ask, false)) return;
      RunOp(QStringLiteral("TScrGrpF.DoDust"), [&] { return to ? book.ToDust(g) : book.FromDust(g); });
      return;
    }
  }
}

void TScrGrpF::TitleEntered(int rowEx, const QString& title, bool enter) {
  if (rowEx < 1 || rowEx > GrpRowCount) return;
  // Surrounding blanks are dropped before the title is stored. It stays in the book until done()
  // copies it to the settings.
  Book_->SetTitle(rowEx, title.trimmed());
  FillRow(rowEx);
  // The title is read back from the book, so the stock is offered the name the group really has
  // and not the raw input.
  if (enter) RenameIndexStock(rowEx, Book_->Title(rowEx));
}

void TScrGrpF::RenameIndexStock(int row, const QString& title) {
  if (!Cds_) return;
  const QString code = GrpIndexToCode(row);
  // Locate also moves the master to the found record, and the field read and the edit below rely
  // on that position. A row without an index code, or whose code is not in the master, ends here.
  if (code.isEmpty() || !Cds_->Locate(CdFieldName(TCdField::Cd), code, loCaseInsensitive)) return;
  TField* nam = Cds_->FieldByName(CdFieldName(TCdField::Nam));
  if (nam->AsString() == title) return;
  if (!Ask(QStringLiteral("銘柄マスタの銘柄名は「%1」です\r\n「%2」へ修正しますか？").arg(nam->AsString(), title),
           true))
    return;
  Cds_->Edit();
  nam->SetAsString(title);
  Cds_->Post();
  // The book knows nothing of this edit; the flag makes done() save the master even when no
  // membership changed.
  NamChanged_ = true;
}

// Shared by both import pages; file selects which labels and which stored list are filled. The two
// check boxes are read now, so toggling one later does not alter a list already stored.
void TScrGrpF::CheckLines(const QStringList& lines, bool file) {
  TClientDataSet* cds = Cds_;
  const auto inMaster = [cds](const QString& code) { return cds && GrpCodeInMaster(*cds, code); };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Codes are tested with inMaster, and RegisterCd is handed over for registering unknown ones.
  // With no open master inMaster answers false for every code.
  const TGrpImport r =
      CheckGrpImport(lines, chkGrpCnv5To4->isChecked(), chkGrpCdMst->isChecked(), inMaster, RegisterCd);
  QApplication::restoreOverrideCursor();
  (file ? FileLineL : ClipLineL)->setText(GrpCountText(static_cast<int>(lines.size()), "行"));
  (file ? FileCdL : ClipCdL)->setText(GrpCountText(static_cast<int>(r.Lines.size()), "銘柄"));
  (file ? FileLines_ : ClipLines_) = r.Lines;
  if (!r.Registered.isEmpty()) {
    NamChanged_ = true;
    Inform(GrpRegisteredText(r));
  }
  if (!r.Errors.isEmpty()) Warn(GrpImportErrorText(r));
}

void TScrGrpF::GrpInFileEValidate() {
  const QString file = GrpInFileE->text().trimmed();
  // editingFinished comes on Enter and again when the focus leaves, so a name already handled is
  // not read twice.
  if (file == LoadedFile_) return;
  // Remembered before reading: the warning box below takes the focus, which can fire
  // editingFinished again, and the same file would otherwise be read and reported once more.
  LoadedFile_ = file;
  // The old list goes first, so after an empty name or a failed read no entries of the previous
  // file can be added to a group.
  FileLines_.clear();
  FileLineL->clear();
  FileCdL->clear();
  if (file.isEmpty()) return;
  QStringList lines;
  if (!ReadGrpLines(file, lines)) {
    Warn(QStringLiteral("ファイル[%1]を読込めません").arg(file));
    return;
  }
  CheckLines(lines, true);
}

void TScrGrpF::GrpInFileEButtonClick() {
  const QString file = PickFile ? PickFile() : QString();
  if (file.isEmpty()) return;
  GrpInFileE->setText(file);
  // Picking a file is a request to read it, so the remembered name is dropped and the same file is
  // loaded again. setText does not emit editingFinished, hence the direct call.
  LoadedFile_.clear();
  GrpInFileEValidate();
}

void TScrGrpF::btnPasteClick() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (!mime || !mime->hasText()) {
    Warn(QStringLiteral("クリップボードへテキスト形式がありません"));
    return;
  }
  // Trimming keeps line breaks around the copied text out of the split. When nothing usable is
  // found, the lines of an earlier paste stay in place.
  const QStringList lines = SplitGrpLines(mime->text().trimmed());
  if (lines.isEmpty()) {
    Warn(QStringLiteral("クリップボードへデータがありません"));
    return;
  }
  CheckLines(lines, false);
}

void TScrGrpF::pgcGrpMarkChange(int page) {
  // The page is remembered at once, not in done(). Turning to the file page loads the named file
  // unless it was the last one handled.
  GrpMark = page;
  if (page == 1) GrpInFileEValidate();
}

void TScrGrpF::btnBackupClick() {
  if (IsLanClient(LanMode)) {
    Warn(QStringLiteral("LANクライアントでは、グループのバックアップは出来ません"));
    return;
  }
  QStringList titles;
  // Takes the titles from the book, so edits made in this window are included although the
  // settings do not have them yet. Entry 0 belongs to group 1, and btnRestoreClick reads them back
  // with the same shift.
  for (int g = 1; g <= GrpRowCount; ++g) titles << Book_->Title(g);
  QString err;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = BackupGrpMaster(titles, err);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    Warn(QStringLiteral("バックアップ出来ませんでした\r\n") + err);
    return;
  }
  SetStatus(QStringLiteral("バックアップしました"));
}

void TScrGrpF::btnRestoreClick() {
  if (IsLanClient(LanMode)) {
    Warn(QStringLiteral("LANクライアントでは、グループのリストアは出来ません"));
    return;
  }
  const QString bk = GrpBkMasterFileName();
  if (!QFileInfo::exists(bk)) return;
  // The default answer is No, since the current list is replaced.
  if (!Ask(QStringLiteral(
               "前回バックアップした銘柄リストを「リストア(復元)」します\r\n現在の銘柄リストが失われます\r\n\r\n"
               "は い：実行する\r\nいいえ：中止します"),
           false))
    return;
  QString err;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TGrpRestore r = RestoreGrpMaster(bk, err);
  QApplication::restoreOverrideCursor();
  // The dataset is looked up again because the restore works on the master beneath it; if it is
  // not open afterwards, Cds_ becomes null and row operations are ignored.
  Cds_ = LibDmF && LibDmF->cdsCd->Active() ? LibDmF->cdsCd : nullptr;
  if (r != TGrpRestore::Done) {
    Recount();
    // A missing backup is not reported, just like the test for the file above; other failures are.
    if (r != TGrpRestore::Missing) Warn(QStringLiteral("リストア出来ませんでした\r\n") + err);
    return;
  }
  // Makes done() treat the session as changed whatever the book reports.
  Restored_ = true;
  const QStringList titles = ReadGrpBkTitles(GrpBkTitleFileName());
  // A shorter title list changes only the groups it covers: with 3 entries, groups 1 to 3 are
  // renamed and the rest keep their titles.
  for (int g = 1; g <= GrpRowCount && g <= titles.size(); ++g) Book_->SetTitle(g, titles[g - 1].trimmed());
  Recount();
  SetStatus(QStringLiteral("リストアしました"));
}

void TScrGrpF::done(int result) {
  if (!Closed_) {
    // Set before anything else, because the question below runs its own event loop and a second
    // call during it must not store and ask again.
    Closed_ = true;
    GrpClear = rbGrpClear1->isChecked() ? 1 : 0;
    GrpInFile = GrpInFileE->text().trimmed();
    for (int g = 1; g <= GrpRowCount; ++g) GrpTitle[static_cast<size_t>(g)] = Book_->Title(g);
    // Member changes and a restore count as changed. A renamed or newly registered stock alone
    // saves the master but does not offer the rebuild.
    const bool changed = Book_->Changed() || Restored_;
    // The master is saved before the rebuild is offered, so the read started below follows the
    // stored groups.
    if (Cds_ && (changed || NamChanged_)) SaveCdsCd(true, false, true, chkVtree->isChecked(), false);
    // The question comes last in the condition, so it appears only when groups changed, GrpSisu is
    // on and the stock list asked for is not empty.
    if (changed && GrpSisu && !StockChoiceLink().CdNams(20).empty() &&
        Ask(QStringLiteral("***　グループ情報を変更しました　***\r\n[グループ指数]を再作成しますか？\r\n\r\n"
                           "は　い：再作成し指数チャートを更新します\r\nいいえ：何もせず戻ります\r\n"
                           "----------------------------------------\r\n再作成しない場合\r\n"
                           "グループ指数のチャートは以前のままです\r\n次回の株価読込で指数チャートを更新します"),
            true))
      StartRead(20);
  }
  // Outside the guard, so the window closes even on a repeated call.
  QDialog::done(result);
}

int ShowScrGrpF(QWidget* owner, const TGrpThumbSource& source, const QRect& button) {
  if (!LibDmF || !LibDmF->cdsCd->Active()) return mrCancel;
  TScrGrpF form(source, owner);
  // The owner may be a child widget, so its top-level window supplies the frame and the screen.
  QWidget* main = owner ? owner->window() : nullptr;
  QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
  // The fixed rectangle is used only when no screen is known; without an owner the work area also
  // stands in for the main window's frame.
  const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
  const QRect frame = main ? main->frameGeometry() : work;
  // The constructor has already set the size, so the position can be worked out before the window
  // is shown.
  form.move(ScrGrpFPosition(form.size(), frame, work, button));
  return ExecModal(form) == QDialog::Accepted ? mrOk : mrCancel;
}

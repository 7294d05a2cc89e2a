/*
 * Lets the user pick a file and writes the editor's stock rows to it as CSV, or reads such a file
 * into the master. A folder tree, a file list and a path box stay in step through OpenFolder,
 * while the name field alone decides which file is used. The run works directly on the editor's
 * cdsCd, so btnDoClick first silences the editor's grid and its row following, then hands over to
 * RunExport or RunImport, and afterwards brings the editor back into a consistent state. Ready_ is
 * false during a run, which blocks both a second start and closing.
 */
#include "maintenanceui/CdPortF.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/datagrids/KvDBGrid.h"
#include "datastore/settings/Settings.h"
#include "maintenance/CdCsv.h"
#include "maintenance/CdMasterEdit.h"
#include "maintenanceui/CdMasterF.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

QString Grouped(int n) { return QLocale::c().toString(n); }

// The information box of a finished export or import.
void ShowInfo(const QString& text) { SysModalMsgBox(text, QStringLiteral("情報"), MB_OK | MB_ICONINFORMATION); }

}  // namespace

TCdPortF::TCdPortF(TCdMasterF* editor, bool exportMode, const QString& caption)
    : QDialog(editor), ExportMode(exportMode), Editor_(editor) {
  setObjectName(QStringLiteral("CdPortF"));
  const QString action = exportMode ? QStringLiteral("エクスポート") : QStringLiteral("インポート");
  setWindowTitle(QStringLiteral("銘柄マスタ「%1」の「%2」").arg(caption, action));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto* root = new QVBoxLayout(this);

  cmbPath = new QComboBox(this);
  cmbPath->setObjectName(QStringLiteral("cmbPath"));
  // The activated signal comes only from a user's choice, so the clear and refill of this box
  // inside OpenFolder don't call back into it.
  connect(cmbPath, &QComboBox::activated, this, [this](int i) { OpenFolder(cmbPath->itemText(i)); });
  root->addWidget(cmbPath);

  auto* split = new QSplitter(this);
  Dirs_ = new QFileSystemModel(this);
  Dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  Dirs_->setRootPath(QDir::rootPath());
  tvFolders = new QTreeView(split);
  tvFolders->setObjectName(QStringLiteral("tvFolders"));
  tvFolders->setModel(Dirs_);
  for (int c = 1; c < Dirs_->columnCount(); ++c) tvFolders->hideColumn(c);
  tvFolders->setHeaderHidden(true);
  connect(tvFolders, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    const QString folder = Dirs_->filePath(index);
    OpenFolder(folder);
    // A drive root such as "C:/" already ends in a slash, while "C:/Data" becomes "C:/Data/", so a
    // file name can be typed straight after it. The bare folder has no suffix, so the action
    // button stays off until then.
    FNameE->setText(folder.endsWith(u'/') ? folder : folder + u'/');
  });
  // The tree loads its folders as they are reached: the current folder is
  // scrolled into view again when its part of the tree has come in.
  connect(Dirs_, &QFileSystemModel::directoryLoaded, this, [this] {
    if (tvFolders->currentIndex().isValid()) tvFolders->scrollTo(tvFolders->currentIndex());
  });
  // A second model is needed because this view shows files only and has the current folder as its
  // root, while the tree shows folders only from the top.
  Files_ = new QFileSystemModel(this);
  Files_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
  lvFiles = new QTreeView(split);
  lvFiles->setObjectName(QStringLiteral("lvFiles"));
  lvFiles->setModel(Files_);
  lvFiles->setRootIsDecorated(false);
  lvFiles->setSortingEnabled(true);
  lvFiles->sortByColumn(0, Qt::AscendingOrder);
  lvFiles->header()->resizeSection(0, 260);
  connect(lvFiles, &QTreeView::clicked, this,
          [this](const QModelIndex& index) { FNameE->setText(Files_->filePath(index)); });
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 2);
  root->addWidget(split, 1);

  auto* name = new QHBoxLayout;
  lblFName = new QLabel(QStringLiteral("ファイル名"), this);
  lblFName->setObjectName(QStringLiteral("lblFName"));
  lblFName->installEventFilter(this);
  FNameE = new QLineEdit(this);
  FNameE->setObjectName(QStringLiteral("FNameE"));
  connect(FNameE, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  name->addWidget(lblFName);
  name->addWidget(FNameE, 1);
  root->addLayout(name);

  auto* bottom = new QHBoxLayout;
  Progress = new TProgressBarA(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->SetStepItMode(stpCounter);
  Progress->setVisible(false);
  bottom->addWidget(Progress, 1);
  btnDo = new QPushButton(action, this);
  btnDo->setObjectName(QStringLiteral("btnDo"));
  connect(btnDo, &QPushButton::clicked, this, [this] { btnDoClick(); });
  btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(btnDo);
  bottom->addWidget(btnClose);
  root->addLayout(bottom);

  ErrM = new QPlainTextEdit(this);
  ErrM->setObjectName(QStringLiteral("ErrM"));
  ErrM->setReadOnly(true);
  ErrM->setPlainText(QStringLiteral("ここへインポート・エラー銘柄を表示します"));
  ErrM->setVisible(!exportMode);
  root->addWidget(ErrM, 1);

  // Enabling follows the path and the file system (a file may appear or go).
  Idle_ = new QTimer(this);
  Idle_->setInterval(300);
  connect(Idle_, &QTimer::timeout, this, [this] { UpdateButtons(); });
  Idle_->start();

  ApplyFormColors(this, 0);
  resize(760, exportMode ? 460 : 620);
  UpdateButtons();
}

TCdPortF::~TCdPortF() = default;

// Decides from the name field alone. "C:/Data/a.CSV" passes the suffix test because the suffix is
// lowercased first. An export may name a file that doesn't exist yet; an import needs an existing
// one.
bool TCdPortF::CanDo() const {
  if (!Ready_) return false;
  const QString path = FNameE->text().trimmed();
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix != u"csv" && suffix != u"txt") return false;
  return ExportMode || QFileInfo(path).isFile();
}

void TCdPortF::UpdateButtons() {
  btnDo->setEnabled(CanDo());
  btnClose->setEnabled(Ready_);
}

// Moves the tree, the file list and the path box to one folder. It leaves the name field alone, so
// callers set that themselves.
void TCdPortF::OpenFolder(const QString& folder) {
  const QString dir = QDir::cleanPath(folder);
  const QModelIndex index = Dirs_->index(dir);
  tvFolders->setCurrentIndex(index);
  tvFolders->scrollTo(index);
  tvFolders->expand(index);
  lvFiles->setRootIndex(Files_->setRootPath(dir));
  cmbPath->clear();
  // Fills the box from the folder up to its root: "C:/Data/Csv" gives "C:/Data/Csv", "C:/Data" and
  // "C:/". cdUp returns false at the root, which ends the loop.
  for (QDir d(dir);;) {
    cmbPath->addItem(d.absolutePath());
    if (!d.cdUp()) break;
  }
}

void TCdPortF::FormActivate() {
  try {
    if (!CdPortFile.isEmpty()) {
      const QFileInfo file(CdPortFile);
      OpenFolder(file.absolutePath());
      lvFiles->setCurrentIndex(Files_->index(file.absoluteFilePath()));
      FNameE->setText(CdPortFile);
    } else {
      OpenFolder(ProgramFolder());
    }
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TCdPortF.FormActivate"));
  }
}

void TCdPortF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown more than once; the starting folder is set only the first time, so a
  // later show keeps the user's place.
  if (Activated_) return;
  Activated_ = true;
  FormActivate();
}

bool TCdPortF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblFName && event->type() == QEvent::MouseButtonPress) {
    QApplication::beep();
    const QString root = Files_->rootPath();
    // Setting the same root path again would return without doing anything, so the model is sent
    // to an empty path first and then back.
    lvFiles->setRootIndex(Files_->setRootPath(QString()));
    lvFiles->setRootIndex(Files_->setRootPath(root));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The close button and Escape both arrive here, and both are ignored while a run is in progress.
void TCdPortF::reject() {
  if (Ready_) QDialog::reject();
}

void TCdPortF::closeEvent(QCloseEvent* event) {
  if (!Ready_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Runs the export or import and catches its exceptions here, so the restoring steps below take
// place after a failure too. CdPortFile takes the path before the run, hence also when the run
// fails.
void TCdPortF::btnDoClick() {
  if (!CanDo()) return;
  Ready_ = false;
  UpdateButtons();
  const QString path = FNameE->text().trimmed();
  CdPortFile = path;
  TClientDataSet& cds = Editor_->cdsCd;
  // Taken before the run, since the run and the new filtering can move the cursor.
  const int recNo = cds.RecNo();
  const bool updates = Editor_->dbgCd->updatesEnabled();
  Editor_->dbgCd->setUpdatesEnabled(false);
  Editor_->Follow = false;
  try {
    if (ExportMode)
      RunExport(path);
    else
      RunImport(path);
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TCdPortF.btnDoClick(2)"));
    ShowMsg(ExceptionMessage(e), mtError, {mbOK});
  }
  Ready_ = true;
  // The import dropped the editor's range; it filters again whatever came
  // of the import, so the grid never shows the whole master unasked.
  if (!ExportMode) Editor_->SetKnSjOp();
  // The old position is a row number, not a stock, and is capped to the rows now present: 120 with
  // 80 rows left goes to row 80.
  if (recNo > 0 && cds.RecordCount() > 0) cds.SetRecNo(std::min(recNo, cds.RecordCount()));
  // Following is switched on again only after the cursor has been placed, and before the closing
  // cdsCdAfterScroll call that refreshes the input row.
  Editor_->Follow = true;
  Editor_->dbgCd->setUpdatesEnabled(updates);
  Editor_->dbgCd->SyncFromDataSet();
  Editor_->cdsCdAfterScroll();
  Progress->setVisible(false);
  UpdateButtons();
}

// Builds the whole CSV in memory before the target is touched. A failed write throws to
// btnDoClick, so the success box isn't reached.
void TCdPortF::RunExport(const QString& path) {
  TClientDataSet& cds = Editor_->cdsCd;
  Progress->Setup(std::max(1, cds.RecordCount()), 0, 1, 0, true);
  int rows = 0;
  const QByteArray bytes = CdCsvFile(cds, rows, [this] { Progress->StepItText(); });
  QString error;
  if (!WriteFileAtomic(path, bytes, &error))
    throw Exception(QStringLiteral("「%1」に書き込めませんでした：%2").arg(path, error));
  // The file is already written at this point, so a failure to show it in the list is only
  // reported and the success box still follows.
  try {
    const QFileInfo file(path);
    OpenFolder(file.absolutePath());
    lvFiles->setCurrentIndex(Files_->index(file.absoluteFilePath()));
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TCdPortF.btnDoClick(1)"));
  }
  ShowInfo(QStringLiteral("「%1 銘柄」をエクスポートしました").arg(Grouped(rows)));
}

// Imports against the whole master in Cd order rather than the market item on view. Any exit, by
// return or by exception, leaves the range dropped, and btnDoClick filters again.
void TCdPortF::RunImport(const QString& path) {
  ErrM->setPlainText(QStringLiteral("ここへインポート・エラー銘柄を表示します"));
  TClientDataSet& cds = Editor_->cdsCd;
  DropCdRange(cds);
  cds.SetIndexFieldNames(QStringLiteral("Cd"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("「%1」を読めませんでした：%2").arg(path, file.errorString()));
  const QStringList lines = CdCsvLines(file.readAll(), path);
  // Without lines the import ends here with no message box and with Changed untouched.
  if (lines.isEmpty()) return;
  // Counts one step fewer than there are lines: 101 lines give 100 steps. The lower bound of 1
  // keeps the range from being zero for a single line.
  Progress->Setup(std::max(1, static_cast<int>(lines.size()) - 1), 0, 1, 0, true);
  const TCdImportResult result = ImportCdCsv(cds, lines, [this] { Progress->StepItText(); });
  // Each refused line is shown as it stood, with its reason beneath it.
  for (const TCdCsvRefusal& r : result.Refused) {
    ErrM->appendPlainText(r.Line);
    ErrM->appendPlainText(QStringLiteral("　→ %1").arg(r.Reason));
  }
  // Changed makes the editor save the master when it closes; an import that took no rows doesn't
  // set it.
  if (result.Imported > 0) Editor_->Changed = true;
  ShowInfo(QStringLiteral("「%1 銘柄」をインポートしました\n\n「%2 銘柄」を失敗しました")
               .arg(Grouped(result.Imported), Grouped(result.Failed)));
}

// The form lives on the stack and is gone on return, so the editor must outlive this call.
int ShowCdPort(TCdMasterF* editor, bool exportMode, const QString& caption) {
  TCdPortF form(editor, exportMode, caption);
  PlaceForm(&form, 0, 0);
  return ExecModal(form);
}

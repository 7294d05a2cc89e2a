/*
 * Runs the manual backup and the manual restore in one window, with IsBackupMode deciding the
 * texts, the first ticks and the direction of the copy. The folder edit is the leading value: the
 * tree and SelectFolder write into it, and actDRExecute reads it back into BackUpDir. Two file
 * system models feed the views, one with folders for the tree and one with the backup files for
 * the list beside it. The copy itself is left to KBBackRestore, which needs its Items set and
 * CheckFolders passed first.
 */
#include "maintenanceui/BackRestore.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "controls/grid/KvGrid.h"
#include "datastore/files/DataFolders.h"
#include "datastore/settings/Settings.h"
#include "maintenanceui/BackupItemGrid.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

const QString kBrCrLf = QStringLiteral("\r\n");

// Enter in the folder edit.
class TEnterFilter : public QObject {
 public:
  // The parent owns the filter, so it lives as long as the dialog that its callback refers to.
  TEnterFilter(QObject* parent, std::function<void()> onEnter) : QObject(parent), OnEnter(std::move(onEnter)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        OnEnter();
        // The key is consumed here. Passed on, Enter would reach the dialog and press the default
        // button btnDo, which starts the copy.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> OnEnter;
};

// An empty text stays empty, because a slash alone would mean the root folder. "D:/Save" becomes
// "D:/Save/", and "D:/Save/" is returned as it is.
QString WithSlash(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  return folder;
}

}  // namespace

TBackRestoreF::TBackRestoreF(bool backup, QWidget* parent) : QDialog(parent), IsBackupMode(backup) {
  setObjectName(QStringLiteral("BackRestoreF"));
  // Kind() reads IsBackupMode, which the initializer list has already set.
  const QString k = Kind();
  setWindowTitle(QStringLiteral(" %1").arg(k));
  auto* root = new QVBoxLayout(this);

  DirL = new QLabel(backup ? QStringLiteral("バックアップ先のフォルダを選択してください")
                           : QStringLiteral("リストア先のフォルダを選択してください"),
                    this);
  root->addWidget(DirL);
  auto* dirRow = new QHBoxLayout;
  DirE = new QLineEdit(this);
  DirE->setObjectName(QStringLiteral("DirE"));
  DirE->installEventFilter(new TEnterFilter(this, [this] { DirEEnter(); }));
  dirRow->addWidget(DirE, 1);
  btnNewFolder = new QToolButton(this);
  btnNewFolder->setObjectName(QStringLiteral("btnNewFolder"));
  btnNewFolder->setText(QStringLiteral("新フォルダ"));
  btnNewFolder->setToolTip(QStringLiteral("入力したフォルダを作成する"));
  btnNewFolder->setEnabled(backup);
  connect(btnNewFolder, &QToolButton::clicked, this, &TBackRestoreF::btnNewFolderClick);
  dirRow->addWidget(btnNewFolder);
  root->addLayout(dirRow);

  auto* split = new QSplitter(Qt::Horizontal, this);
  Folders_ = new QFileSystemModel(this);
  Folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  Folders_->setReadOnly(false);  // folder names can be edited in the tree
  Folders_->setRootPath(QStringLiteral("/"));
  Treeview = new QTreeView(split);
  Treeview->setObjectName(QStringLiteral("Treeview"));
  Treeview->setModel(Folders_);
  // Column 0 is the name. The size, type and date columns of the model are of no use in a folder
  // tree.
  for (int c = 1; c < Folders_->columnCount(); ++c) Treeview->hideColumn(c);
  Treeview->header()->hide();
  Treeview->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // This fires for a click as well as for the setCurrentIndex call in SelectFolder, so both ways
  // fill the edit and the list.
  connect(Treeview->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { TreeviewChange(); });
  // A rename changes the path while the current index stays the same, so currentChanged would not
  // report it.
  connect(Folders_, &QFileSystemModel::fileRenamed, this, [this] { TreeviewChange(); });
  // The model reads folders as they open: the selection comes into view once
  // its parents are read.
  connect(Folders_, &QFileSystemModel::directoryLoaded, this, [this] {
    if (Treeview->currentIndex().isValid()) Treeview->scrollTo(Treeview->currentIndex());
  });

  Files_ = new QFileSystemModel(this);
  Files_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  Files_->setNameFilters(
      {QStringLiteral("Ruvelo.ini"), QStringLiteral("*.db"), QStringLiteral("*.cht"), QStringLiteral("*.lin")});
  // Files that do not match the filters are hidden instead of greyed out. Folders stay visible,
  // because AllDirs exempts them from the name filters.
  Files_->setNameFilterDisables(false);
  Files_->setReadOnly(true);
  Listview = new QTreeView(split);
  Listview->setObjectName(QStringLiteral("Listview"));
  Listview->setModel(Files_);
  Listview->setRootIsDecorated(false);
  Listview->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Listview->setSortingEnabled(true);
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 3);
  root->addWidget(split, 1);

  ItemL = new QLabel(backup ? QStringLiteral("バックアップする項目を選択して下さい(全チェックを推薦)")
                            : QStringLiteral("リストアする項目を選択して下さい"),
                     this);
  root->addWidget(ItemL);
  kvgTarget = new TKvGrid(this);
  kvgTarget->setObjectName(QStringLiteral("kvgTarget"));
  SetupBackupGrid(*kvgTarget);
  // A backup starts with every item ticked, a restore with none, so the user has to choose what
  // gets overwritten.
  FillBackupGrid(*kvgTarget, backup);
  root->addWidget(kvgTarget);

  auto* bottom = new QHBoxLayout;
  StatusText = new QLabel(QStringLiteral("%1先のフォルダと項目を選んで下さい").arg(k), this);
  StatusText->setObjectName(QStringLiteral("sttBottom"));
  StatusText->setFrameShape(QFrame::Panel);
  StatusText->setFrameShadow(QFrame::Sunken);
  bottom->addWidget(StatusText, 1);
  btnDo = new QPushButton(k, this);
  btnDo->setObjectName(QStringLiteral("btnDo"));
  btnDo->setToolTip(QStringLiteral("%1の実行").arg(k));
  btnDo->setDefault(true);
  connect(btnDo, &QPushButton::clicked, this, &TBackRestoreF::actDRExecute);
  bottom->addWidget(btnDo);
  btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(btnClose);
  root->addLayout(bottom);

  ApplyFormColors(this, 0);
  resize(760, 620);
}

// The child widgets are deleted by the base class destructor, after this body, so DirE can still
// be read. An empty edit leaves the former BackUpDir in place.
TBackRestoreF::~TBackRestoreF() {
  // The folder is remembered also when the window just closes.
  if (!DirE->text().trimmed().isEmpty()) BackUpDir = WithSlash(DirE->text().trimmed());
}

QString TBackRestoreF::Kind() const {
  return IsBackupMode ? QStringLiteral("バックアップ") : QStringLiteral("リストア");
}

void TBackRestoreF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  try {
    // The folder is chosen on the first show only. If the remembered one no longer exists, the
    // program folder is taken.
    if (std::exchange(FirstActivate_, false)) SelectFolder(QFileInfo(BackUpDir).isDir() ? BackUpDir : ProgramFolder());
    const int widths[] = {100, 65, 90, 112};
    for (int c = 0; c < 4; ++c) Listview->setColumnWidth(c, widths[c]);
  } catch (const std::exception& e) {
    // An exception must not leave an event handler and pass through Qt's event loop, so it is
    // reported here.
    ReportError(this, ExceptionMessage(e), QStringLiteral("TBackRestoreF.FormActivate"));
  }
}

void TBackRestoreF::SelectFolder(const QString& folder) {
  // The path is made absolute and cleaned, so the edit, the tree and the list receive the same
  // spelling.
  const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  const QModelIndex index = Folders_->index(path);
  if (index.isValid()) {
    Treeview->setCurrentIndex(index);
    Treeview->scrollTo(index);
  }
  // The edit and the list are set here too, because TreeviewChange does not run when the index is
  // invalid or was already current.
  DirE->setText(WithSlash(path));
  // setRootPath makes the model read the folder and returns its index, which the view needs as its
  // root.
  Listview->setRootIndex(Files_->setRootPath(path));
}

void TBackRestoreF::TreeviewChange() {
  const QString path = Folders_->filePath(Treeview->currentIndex());
  // Without a current item the path is empty, and the edit keeps its text.
  if (path.isEmpty()) return;
  DirE->setText(WithSlash(path));
  Listview->setRootIndex(Files_->setRootPath(path));
}

void TBackRestoreF::btnNewFolderClick() {
  const QString n = DirE->text().trimmed();
  if (n.isEmpty()) return;
  // A plain file with this name stops the creation as well.
  if (QFileInfo::exists(n)) {
    ConfirmMsg(QStringLiteral("ディレクトリ「%1」は既にあります").arg(n), this);
    return;
  }
  if (!AskYesNoDefNo(QStringLiteral("ディレクトリ「%1」はありません").arg(n) + kBrCrLf + kBrCrLf +
                         QStringLiteral("新ディレクトリを作成しますか"),
                     this))
    return;
  // mkdir creates just the last level: "D:/A/B" fails if "D:/A" is missing, and the error message
  // follows.
  if (!QDir().mkdir(n)) {
    ErrorMsg(QStringLiteral("新ディレクトリ「%1」作成に失敗しました").arg(n), this);
    return;
  }
  BackUpDir = WithSlash(n);
  SelectFolder(n);
}

void TBackRestoreF::DirEEnter() {
  const QString n = DirE->text().trimmed();
  // An existing folder is opened. Other text goes to the new-folder question, which ignores an
  // empty edit.
  if (!n.isEmpty() && QFileInfo(n).isDir())
    SelectFolder(n);
  else
    btnNewFolderClick();
}

void TBackRestoreF::actDRExecute() {
  // Both buttons are off during the copy, so neither can start a second run or close the window.
  // They come back on after the catch block, hence also after a failure.
  btnDo->setEnabled(false);
  btnClose->setEnabled(false);
  bool done = false;
  try {
    BackUpDir = WithSlash(DirE->text().trimmed());
    KBBackRestore.Items = BackupGridItems(*kvgTarget);
    if (IsBackupMode) {
      // The source comes first and the target second. The data folder is the source of a backup
      // and the target of a restore.
      if (KBBackRestore.CheckFolders(GetDatDir(), BackUpDir)) {
        StatusText->setText(QStringLiteral("・・・バックアップ中・・・"));
        // repaint draws at once, whereas a normal update would wait for the event loop, which does
        // not run until this method returns.
        StatusText->repaint();
        done = KBBackRestore.CopyItems(GetDatDir(), BackUpDir, true, false);
        StatusText->setText(QStringLiteral("バックアップ先のフォルダと項目を選択"));
      }
    } else if (KBBackRestore.CheckFolders(BackUpDir, GetDatDir())) {
      StatusText->setText(QStringLiteral("・・・リストア中・・・"));
      StatusText->repaint();
      done = KBBackRestore.CopyItems(BackUpDir, GetDatDir(), true, false);
      StatusText->setText(QStringLiteral("　リストア元フォルダと項目を選択"));
    }
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TBackRestoreF.actDRExecute") + windowTitle());
  }
  btnDo->setEnabled(true);
  btnClose->setEnabled(true);
  // After a refused, failed or cancelled copy the window stays open for another try.
  if (done) accept();
}

int ShowBackRestore(bool backup) {
  TBackRestoreF* form = nullptr;
  return ShowModalForm(form, backup);
}

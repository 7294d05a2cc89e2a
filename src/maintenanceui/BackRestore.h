#pragma once
// The manual backup and restore window: the user picks a folder in the
// folder tree (the files a backup can hold are listed beside it) and the
// items, and the backup component copies them. The chosen folder is
// remembered in BackUpDir.

#include <QDialog>

#include "maintenance/KBBackRestore.h"

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeView;
class TKvGrid;

class TBackRestoreF : public QDialog {
  Q_OBJECT

 public:
  explicit TBackRestoreF(bool backup, QWidget* parent = nullptr);
  ~TBackRestoreF() override;

  // The button "バックアップ" or "リストア".
  void actDRExecute();
  // The new-folder button and Enter in the folder edit.
  void btnNewFolderClick();
  void DirEEnter();
  // Selects Folder in the tree (and writes it into the edit).
  void SelectFolder(const QString& folder);

  bool IsBackupMode;
  TKBBackRestore KBBackRestore;

  QLabel* DirL = nullptr;
  QLineEdit* DirE = nullptr;
  QToolButton* btnNewFolder = nullptr;
  QTreeView* Treeview = nullptr;
  QTreeView* Listview = nullptr;
  QLabel* ItemL = nullptr;
  TKvGrid* kvgTarget = nullptr;
  QLabel* StatusText = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void TreeviewChange();
  QString Kind() const;

  QFileSystemModel* Folders_ = nullptr;
  QFileSystemModel* Files_ = nullptr;
  bool FirstActivate_ = true;
};

// Opens the window modally in backup (true) or restore mode; the modal
// result.
int ShowBackRestore(bool backup);

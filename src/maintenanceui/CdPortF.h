#pragma once
// The stock-code master's CSV dialog: exports the rows of the editor's
// selected market item to a CSV file or imports such a file into the master
// (maintenance/CdCsv.h). It works on the editor's dataset and flags; a
// folder tree and a file list choose the file, whose path is remembered in
// the setting CdPortFile. Refused import lines are listed in the error memo.

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeView;
class TCdMasterF;
class TProgressBarA;

class TCdPortF : public QDialog {
  Q_OBJECT

 public:
  TCdPortF(TCdMasterF* editor, bool exportMode, const QString& caption);
  ~TCdPortF() override;

  // The action button may run: ready, a ".csv" or ".txt" path (any case)
  // and, for an import, an existing file.
  bool CanDo() const;
  void UpdateButtons();
  // Runs the export or import on the path in FNameE.
  void btnDoClick();
  // Opens the remembered file's folder (or the program folder).
  void FormActivate();
  // Shows Folder in the tree and the list.
  void OpenFolder(const QString& folder);

  bool ExportMode;
  QComboBox* cmbPath = nullptr;
  QTreeView* tvFolders = nullptr;
  QTreeView* lvFiles = nullptr;
  QLabel* lblFName = nullptr;
  QLineEdit* FNameE = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnClose = nullptr;
  TProgressBarA* Progress = nullptr;
  QPlainTextEdit* ErrM = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RunExport(const QString& path);
  void RunImport(const QString& path);

  TCdMasterF* Editor_;
  QFileSystemModel* Dirs_ = nullptr;
  QFileSystemModel* Files_ = nullptr;
  QTimer* Idle_ = nullptr;
  bool Ready_ = true;
  bool Activated_ = false;
};

// Shows the dialog modally over the editor and frees it.
int ShowCdPort(TCdMasterF* editor, bool exportMode, const QString& caption);

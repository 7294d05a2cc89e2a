#pragma once
// TPortF: the common base window of the price CSV import (TImportF) and
// export (TExportF): the stock, the bar kind, a folder tree and file list,
// the column header whose order is the field order of every line (sections
// dragged to rearrange it), the date form, the title lines, the margin and
// memo switches and a preview of the first lines of the chosen file. The
// heirs add what the run button does. The column model and the reading
// rules are in maintenance/PriceCsv.h.

#include <QDialog>
#include <QStringList>
#include <functional>

#include "maintenance/PriceCsv.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class QTreeView;
class QVBoxLayout;
class TKvComboBoxCd;
class TKvComboBoxEx;
class TProgressBarA;

// The main window's lists of indices and futures, foreign indices, group
// indices and rates, for the list button beside the stock box. The main
// window registers them; without them the list stays empty.
struct TPortCdExList {
  // Fills the combo with the section headers and the open sections' rows.
  std::function<void(QComboBox&)> DropDown;
  // A chosen row: a header opens or closes its section and answers "";
  // an entry answers its code.
  std::function<QString(const QString&)> GetCd;
};
void SetPortCdExList(TPortCdExList AList);

class TPortF : public QDialog {
  Q_OBJECT

 public:
  explicit TPortF(QWidget* parent = nullptr);
  ~TPortF() override;

  // Sets the bar kind (1 minute .. 4 month) and resets the header.
  virtual void SetStyle(int Style);
  // 0 one stock, else every thumbnail stock (the export).
  virtual void SetMulti(int Multi);

  // The preview of FileName; true when it has at least one line.
  bool TestRead(const QString& FileName);
  // Header position of Item, -1 when none carries it.
  int ColumnIndex(int Item) const;
  // The item order of the header.
  TPortColumns Columns() const;
  // Selects the date radio that fits Text.
  void GuessDateFormat(const QString& Text);
  int DateFormat() const;
  int ParseDate(const QString& Text) const;
  // Shows Code when the master knows it; false (with a bark in file-name
  // mode) when it does not.
  bool SetCode(const QString& Code);
  // The stock of the main window's current page.
  static QString GetToolCd();
  int GetOldDataMode() const;
  void SetOldDataMode(int Mode);
  // File-name mode ("コード.csv").
  bool CodeNameMode() const;
  // The selected files of the list, in list order.
  QStringList SelectedFiles() const;
  // Shows Folder in the tree and the list (and selects File when given).
  void ShowFolder(const QString& Folder, const QString& File = QString());

  int Style = 2;
  int Multi = 0;
  bool IsFutures = false;
  bool HasSession = false;
  QString Cd;
  QString CdNam;
  QStringList Lines;

  TKvComboBoxCd* cmbCd = nullptr;
  TKvComboBoxEx* cmbCdEx = nullptr;  // "指標／グループ指数／為替の一覧"
  QLineEdit* Nam_ = nullptr;
  QRadioButton* rdoStyle[4] = {};
  QGroupBox* pnlChartStyle = nullptr;
  QGroupBox* pnlOldData = nullptr;
  QRadioButton* rdoOldData[3] = {};
  QRadioButton* rdoFileCd = nullptr;    // "コード.csv"
  QRadioButton* rdoFileFree = nullptr;  // "自由"
  QRadioButton* rdoDate[PortDateFormatCount] = {};
  QComboBox* cmbPortTtlGyo = nullptr;
  QCheckBox* chkUz = nullptr;
  QCheckBox* chkKz = nullptr;
  QCheckBox* chkTxt = nullptr;
  QCheckBox* chkPortClose = nullptr;
  QTableWidget* Grid = nullptr;
  QTreeView* ShellTreeView = nullptr;
  QTreeView* ShellListView = nullptr;
  QLineEdit* FNameE = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnAll = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnClose = nullptr;
  QLabel* MsgL = nullptr;
  QLabel* StatusL = nullptr;
  TProgressBarA* Progress = nullptr;
  // Rows for the heirs' own controls.
  QVBoxLayout* ExtraBox = nullptr;
  QHBoxLayout* OptionRow = nullptr;
  QHBoxLayout* ButtonRow = nullptr;

 protected:
  // The run button: closes the window when PortClose is on.
  virtual void btnDoClick();
  // On idle: the heirs enable their buttons.
  virtual void UpdateIdle();
  // A list item's selection changed.
  virtual void FileSelected(const QString& File);
  void showEvent(QShowEvent* event) override;
  void done(int r) override;
  void PlaceOptionBoxes();
  void ClearPreview();
  QString Folder() const;

  bool Updating = false;
  bool Loading = true;

 private:
  QFileSystemModel* Dirs_ = nullptr;
  QFileSystemModel* Files_ = nullptr;
  QTimer* Idle_ = nullptr;
  bool Activated_ = false;
};

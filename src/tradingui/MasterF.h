#pragma once
// The account master (" 口座マスタ"): the user's brokerage accounts of Kz.db,
// the names of the three composite accounts of the profit/loss page, and the
// trade kinds of Tr.db to look at. It works on the data module's cdsKz and
// cdsTr; Kz.db and Tr.db are written when it closes (KzTrMasterUpdate).

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TDBGrid;
class TKvGrid;
class TKvMaskEdit;
enum class TKzAction;

class TMasterF : public QDialog {
  Q_OBJECT

 public:
  explicit TMasterF(QWidget* parent = nullptr);
  ~TMasterF() override;

  // The buttons: add, correct, delete; clear.
  void KzBtnClick(TKzAction action);
  void KzClear();
  // A click on row RowEx of the account grid.
  void KzRowClick(int rowEx);
  // Reloads the account grid from cdsKz.
  void LoadKzGrid();
  // The "行初期化" button of composite row 1..3.
  void ResetPlKzNam(int rowEx);

  // Answers the Yes/No questions (tests replace it).
  std::function<bool(const QString& question)> Ask;

  QTabWidget* pgcMaster = nullptr;
  TKvMaskEdit* KzE = nullptr;
  TKvMaskEdit* KzNamE = nullptr;
  QComboBox* cmbYt = nullptr;
  TKvMaskEdit* TkE = nullptr;
  TKvMaskEdit* KsE = nullptr;
  TKvMaskEdit* SrcKzE = nullptr;
  QPushButton *btnAdd = nullptr, *btnEdit = nullptr, *btnDel = nullptr, *btnClear = nullptr;
  TKvGrid* kvgKz = nullptr;
  TKvGrid* sgPlKzNam = nullptr;
  TDBGrid* dbgTr = nullptr;
  QLabel* StatusL = nullptr;
  bool NamesChanged = false;

  // Closing: the ranges lifted, Kz.db and Tr.db written when changed.
  void done(int result) override;

 private:
  void Status(const QString& text);
  void SetEditButtons();
  bool Closed_ = false;
};

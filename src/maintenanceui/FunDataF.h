#pragma once
// "　分足データ・メンテナンス": one stock's minute file: its time, row count
// and range, the last trading days or sessions with their row counts, the
// delete up to a listed day or session, a copy under another name, the merge
// of another minute file and a copy over it. The file work lives in
// maintenance/FunMaintenance; every change is preceded by a copy and
// followed by a pack.

#include <QDialog>
#include <functional>
#include <vector>

#include "platform/DateTime.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;
class TClientDataSet;
class TKvComboBoxCd;
class TProgressBarA;

class TFunDataF : public QDialog {
  Q_OBJECT

 public:
  static constexpr int ListRows = 21;

  // Opens on Code (the chart window's stock).
  explicit TFunDataF(const QString& code, QWidget* parent = nullptr);
  ~TFunDataF() override;

  // The file's time, state, range and the block list shown again.
  void RefreshInfo();
  // Packs the file; the duplicates removed (0 when nothing could be done).
  int PackFun();
  // The delete button of list row Row (0-based); Ask answers the question.
  void DeleteBlock(int row);
  // "分足 名前を付けて保存": with Ask the file dialog decides, else the dated
  // ExtData name is used. True when the copy was written.
  bool SaveAs(bool ask);
  // "分足 他ファイルをマージ" (Merge) or "ExtData直接コピー".
  void MergeOrCopy(bool merge);

  // The minute file of the code in the box.
  QString FunPath() const;
  QString Status() const;

  // The file dialogs (tests answer them): Save chooses a target, else a
  // source; Proposed is the name offered; empty when cancelled.
  std::function<QString(bool save, const QString& proposed)> ChooseFile;
  // The Yes/No question of a delete (No focused).
  std::function<bool(const QString& text)> Ask;
  // Today, for the dated copy's name.
  std::function<TDateTime()> Today;

  TKvComboBoxCd* cmbSrcCd = nullptr;
  QLabel* SrcCdL = nullptr;
  QLabel* FunL = nullptr;
  QLabel* FunStateL = nullptr;
  QLabel* StateL = nullptr;
  QRadioButton* rdoGyo[2] = {};
  QCheckBox* chkFunSaveDel = nullptr;
  QTableWidget* kvgDel = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnMarge = nullptr;
  QPushButton* btnExtCopy = nullptr;
  QPushButton* btnClose = nullptr;
  QLineEdit* TempE = nullptr;
  TProgressBarA* Progress = nullptr;
  QStatusBar* StatusBar = nullptr;
  std::vector<TDateTime> BlockEnds;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool OpenFun(TClientDataSet& cds);
  void CloseFun(TClientDataSet& cds, bool redraw);
  void SetStatus(const QString& text);
  void ClearList();
  bool Busy();
  QString Code_;
  bool Starting_ = true;
};

int ShowFunData(const QString& code);

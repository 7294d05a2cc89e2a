#pragma once
// "　株価データの一括修正": a stock's stored prices and volumes corrected
// after a split or a reverse split, from the start of the data up to an end
// day, in the minute file, the daily file (with the weekly and monthly
// files rebuilt) or both. The rules and the file work live in
// maintenance/KBConv; the files are backed up around the run.

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TKvComboBoxCd;
class TKvMaskEdit;

class TKBConvF : public QDialog {
  Q_OBJECT

 public:
  // Opens on Code (the main window's current stock).
  explicit TKBConvF(const QString& code, QWidget* parent = nullptr);

  // The stock chosen in the code combo: its name, the unit-price labels by
  // its market, the focus to the end date.
  void CodeFound(const QString& code);
  // Leaving the new quantity or the new unit price: the other follows.
  void NewSuLeft();
  void NewTaLeft();
  // "実　行": the correction; true when a part succeeded (the window then closes).
  bool btnDoClick();

  TKvComboBoxCd* cmbSrcCd = nullptr;
  QLabel* SrcCdL = nullptr;
  TKvMaskEdit* OldSuE = nullptr;
  TKvMaskEdit* OldTaE = nullptr;
  TKvMaskEdit* NewSuE = nullptr;
  TKvMaskEdit* NewTaE = nullptr;
  QLabel* OldTkL = nullptr;
  QLabel* NewTkL = nullptr;
  QDateEdit* dtpEnd = nullptr;
  QCheckBox* chkFun = nullptr;
  QCheckBox* chkDay = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnClose = nullptr;
};

int ShowKBConv(const QString& code);

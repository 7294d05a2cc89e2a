#pragma once
// The price file editor "「<kind>用」株価マスタ": one stock's price file of
// one bar kind row by row in a data grid, edited, inserted, copied and
// deleted directly, everything before or after a row deleted, and the chart
// redrawn at the end. The rows' rules live in maintenance/KBEditRows. The
// file is written when the editor closes it (at a change of stock or kind,
// and at close); a file left without rows is deleted.

#include <QDialog>

#include "datastore/chartsettings/ChartStyle.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class TClientDataSet;
class TDBNavigator;
class TKvComboBoxCd;
class TKvDBGrid;

class TKBMasterF : public QDialog {
  Q_OBJECT

 public:
  // Opens on Code's file of bar kind Style.
  TKBMasterF(const QString& code, TChartStyle style, QWidget* parent = nullptr);
  ~TKBMasterF() override;

  void SetStyle(TChartStyle style);
  // Opens Code's file of the current kind (closing the one open); False
  // when nothing was opened (no code, a damaged file).
  bool OpenKabu(const QString& code);
  void CloseKabu();
  // "前" / "後": Ask answers the question.
  void DelBeforeAfter(bool after);
  // "行コピー追加".
  void GyoCopy();
  // The navigator's delete: the current row and every other selected row.
  void DeleteRows();
  // The input mode (F2 switches it).
  void SetInputMode(bool on);

  TClientDataSet* cdsKabu = nullptr;
  TChartStyle Style = chtDay;
  QString Ext;
  QString Cd;
  bool Dirty = false;

  // The Yes/No questions (No focused); tests answer them.
  std::function<bool(const QString& text)> Ask;

  TKvComboBoxCd* cmbCd = nullptr;
  QLabel* NamL = nullptr;
  QLabel* RecCntL = nullptr;
  QRadioButton* rdoStyle[4] = {};
  TKvDBGrid* dbgKabu = nullptr;
  TDBNavigator* dbnKabu = nullptr;
  QToolButton* btnInsert = nullptr;
  QToolButton* btnDelete = nullptr;
  QPushButton* btnDelBefore = nullptr;
  QPushButton* btnDelAfter = nullptr;
  QPushButton* btnGyoCopy = nullptr;
  QCheckBox* chkShowEditor = nullptr;
  QCheckBox* chkShowKabuka = nullptr;

 protected:
  void done(int r) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ShowCount();
  void Changed();
  bool Updating_ = false;
};

int ShowKBMaster(const QString& code, TChartStyle style);

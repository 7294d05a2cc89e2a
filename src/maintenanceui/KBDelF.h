#pragma once
// "　株価データ検査・削除": one stock's own files with their last-write
// times and states, and the deletion of the ticked ones, so that damaged or
// wrong prices are read again from scratch by the next price read. The
// files and their states come from maintenance/KBFileSet.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QStatusBar;
class TKvComboBoxCd;

class TKBDelF : public QDialog {
  Q_OBJECT

 public:
  static constexpr int RowCount = 7;  // minute, day, week, month, settings, drawings, my-simulation

  explicit TKBDelF(const QString& code, QWidget* parent = nullptr);

  // Shows the files of the code in the box.
  void ShowCd();
  // "削　除": Ask answers the question; the files deleted (-1 when nothing ran).
  int btnDoClick();

  std::function<bool(const QString& text)> Ask;

  TKvComboBoxCd* cmbSrcCd = nullptr;
  QLabel* SrcCdL = nullptr;
  QLabel* TimeL[RowCount] = {};
  QCheckBox* chkDel[RowCount] = {};
  QLabel* StateL[RowCount] = {};
  QPushButton* btnDo = nullptr;
  QStatusBar* StatusBar = nullptr;
};

int ShowKBDel(const QString& code);

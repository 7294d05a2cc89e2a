#pragma once
// "銘柄マスタを最新の情報へ更新": rebuilds the stock master from the sample
// master (optionally downloaded first), keeping the user's own data, with a
// report line per change (CdUpdate.h does the work). The data module's
// master and trading record are closed for the run and reopened after it.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TProgressBarA;

class TCdUpdateF : public QDialog {
  Q_OBJECT

 public:
  // Mode 0: the user starts the run; 1: the start-up conversion, which runs
  // by itself 100 ms after the first activation and closes with OK or No.
  explicit TCdUpdateF(QWidget* parent = nullptr, int autoMode = 0);

  // "実行" (DustOnly false) and "ごみ箱削除" (true).
  void btnDoClick(bool dustOnly);
  void done(int result) override;

  QLabel* CaptionL = nullptr;
  QRadioButton* rdoAll = nullptr;
  QRadioButton* rdoNoCn = nullptr;
  QRadioButton* rdoNone = nullptr;
  QCheckBox* chkUpperCd = nullptr;
  QCheckBox* chkUpdateTxt = nullptr;
  QCheckBox* chkDustDel = nullptr;
  QCheckBox* chkWeb = nullptr;
  QPlainTextEdit* MsgM = nullptr;
  TProgressBarA* MyProgress = nullptr;
  QLabel* StatusBar = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnDelDust = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* btnCopy = nullptr;

  bool Changed = false;  // the run wrote the master
  bool WasOpen = false;  // the master was open before the run

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void ShowCaption();
  void SetRunning(bool running);
  int AutoMode_ = 0;
  bool FirstActivation_ = true;
  QTimer* AutoTimer_ = nullptr;
};

int ShowCdUpdate();
int ShowCdUpdateAuto(int mode);

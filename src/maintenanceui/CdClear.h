#pragma once
// "銘柄リスト全銘柄の全マーク消し": clears the read and screening results of
// every stock of the stock master, with progress and a cancel button. The
// result is OK once any row was cleared (also after a cancel), so the caller
// saves the master then.

#include <QDialog>

class QLabel;
class QPushButton;
class TClientDataSet;
class TProgressBarA;

class TCdClearF : public QDialog {
  Q_OBJECT

 public:
  // Master: the stock master to clear (the data module's by default).
  explicit TCdClearF(QWidget* parent = nullptr, TClientDataSet* master = nullptr);

  void btnDoClick();
  void btnCancelClick();
  void done(int result) override;

  int ClearedCount = 0;
  bool CancelFlag = false;

  TProgressBarA* MyProgress = nullptr;
  QLabel* StatusBar = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  TClientDataSet* Master_;
};

int ShowCdClear();

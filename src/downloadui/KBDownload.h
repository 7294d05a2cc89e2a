#pragma once
// The price install window "導入時・株価読込市場変更時の株価インストール": the
// user ticks the markets of the price-read list (TreeSijos[0], edited
// directly), and 株価一括読込 downloads the ready daily file of every stock
// of those markets and of the user groups from the update service
// (download/KBInstall.h), one stock after the other with progress and
// cancel. Closing can reload the main window's market list and go straight
// on with the price read of the read markets, which brings the bars up to
// date and builds the weekly and monthly files.

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;
class TProgressBarA;

class TKBDownloadF : public QDialog {
  Q_OBJECT

 public:
  explicit TKBDownloadF(QWidget* Parent = nullptr);
  ~TKBDownloadF() override;

  // Mode 0 counts the stocks into Count and VTreeCntL; Mode 1 downloads
  // them, stopping before the next stock once Cancelled.
  void ScanCodes(int Mode);
  // The ticked markets as a selection (",NK,JX").
  QString GetSijo() const;
  // Ticks the markets of Codes when they differ from the ticks, or are
  // empty; marks the selection changed.
  void SetSijo(const QString& Codes);
  void chkKnSjOpClickCheck(int Row);
  void btnDoClick();
  void btnCancelClick() { Cancelled = true; }

  bool Cancelled = false;
  bool Done = false;
  bool Changed = false;
  int Count = 0;

  // One stock's download, in bytes. Default: DownloadKBFile from the
  // update service (a failure reported, the scan stopped).
  std::function<qint64(const QString& Code)> Download;
  // The price read of the read markets that follows. Default StartGetWeb.
  std::function<void()> StartRead;
  // Whether there is a service to download from (default: the setting
  // UpdateUrl is not empty); without one the run says so and does nothing.
  std::function<bool()> ServiceReady;

  QLabel* InstallL = nullptr;
  QLabel* NoInstL = nullptr;
  QListWidget* chkKnSjOp = nullptr;
  QLabel* VTreeCntL = nullptr;
  QGroupBox* pnlUpdate = nullptr;
  QRadioButton* rdoUpdate[2] = {};
  QCheckBox* chkGetWeb = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnClose = nullptr;
  QWidget* pnlProgress = nullptr;
  QLabel* RetL = nullptr;
  QLabel* StatusL = nullptr;
  TProgressBarA* ProgressBar = nullptr;

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void reject() override;

 private:
  void FormActivate();
  void FormClose();
  int UpdateChoice() const;

  bool FirstActivate_ = true;
  bool Filling_ = false;
  bool Running_ = false;
  bool Closed_ = false;
  QString SijosAtStart_;
};

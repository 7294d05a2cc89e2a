#pragma once
// "株価分割・併合銘柄・株価異常の検索": the daily files of the price-read
// markets or of the thumbnail list scanned over a recent period for a jump
// no trading day can produce (maintenance/KBCheck); the stocks found are
// listed and ticked, and the ticked ones handed to the full-period price
// read (read mode 19) when the window closes. Daily files are only read.

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class TProgressBarA;

class TKBCheckF : public QDialog {
  Q_OBJECT

 public:
  explicit TKBCheckF(QWidget* parent = nullptr);

  // "分割・併合検索": the stocks found (the question or box follows unless
  // Quiet).
  int btnSrcClick(bool quiet = false);
  // Codes, names and dates of the ticked rows.
  QStringList TickedCodes() const;
  // The three columns of every row for the clipboard.
  QString CopyText() const;

  int Source = 0;      // 0 the price-read markets, 1 the thumbnail list
  int Months = 3;      // 1..9999
  int Threshold = 20;  // percent, 10..9999
  bool Cancelled = false;
  bool Reload = false;

  QRadioButton* rdoSrc[2] = {};
  QSpinBox* KikanE = nullptr;
  QSpinBox* HendoE = nullptr;
  QTreeWidget* ListView = nullptr;
  TProgressBarA* Progress = nullptr;
  QPushButton* btnSrc = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* btnGetWeb = nullptr;
  QPushButton* btnCopy = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void UpdateGetWeb();
  void RunReload();
};

// Opens the window modeless and on top of the main window (freed when closed).
void ShowKBCheck();

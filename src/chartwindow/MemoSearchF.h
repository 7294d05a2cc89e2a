#pragma once
// The two memo searches, small stay-on-top tool windows freed on closing:
// the stock memo search "　銘柄メモ検索" of the chart window (the next or
// previous stock whose memos hold a text becomes the current stock) and the
// diary search "　メモ検索" of one chart (its cursor moves to the next bar,
// towards the future or the past, whose diary text holds a text).

#include <QDialog>
#include <QPointer>
#include <functional>

class QLineEdit;
class QPushButton;
class TChartA;

// Esc, like the close button, closes and frees the window (a plain dialog
// would only hide it).
class TMemoSrcDialog : public QDialog {
 public:
  using QDialog::QDialog;
  void reject() override;
};

class TSrcTxtF : public TMemoSrcDialog {
  Q_OBJECT
 public:
  // ACode answers the chart window's current stock.
  TSrcTxtF(QWidget* owner, std::function<QString()> ACode);

  QLineEdit* TxtE = nullptr;
  QPushButton* btnSrcPrior = nullptr;
  QPushButton* btnSrcNext = nullptr;
  QPushButton* btnCancel = nullptr;

  // One search towards the end (AForward) or the beginning of the code
  // order: a hit sets the memo tab and makes the stock current; a miss beeps.
  // True on a hit.
  bool Search(bool AForward);

 private:
  std::function<QString()> Code;
};

// Opens the stock memo search once (owner AOwner, kept in ARef) at the screen
// point moved 5 pixels right and down, kept inside the work area.
void ShowSrcTxt(QPointer<TSrcTxtF>& ARef, QWidget* AOwner, std::function<QString()> ACode, const QPoint& AScreenPos);

class TChartTxtSrcF : public TMemoSrcDialog {
  Q_OBJECT
 public:
  explicit TChartTxtSrcF(TChartA& AChart, QWidget* owner = nullptr);

  QLineEdit* TxtE = nullptr;
  QPushButton* btnSrcPrior = nullptr;
  QPushButton* btnSrcNext = nullptr;
  QPushButton* btnCancel = nullptr;

  TChartA* Chart() const { return Chart_; }
  // The chart's search; True when its cursor moved.
  bool Search(bool AForward);
  // The chart is going away: the window forgets it and closes.
  void ForgetChart();

 private:
  TChartA* Chart_;
};

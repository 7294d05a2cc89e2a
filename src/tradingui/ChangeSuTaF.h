#pragma once
// The split adjustment window ("　銘柄別　数量・単価変更"): one stock's
// recorded quantities and unit prices rescaled after a split, a reverse split
// or a capital change, by "1,000 old shares become N new shares" (or the
// unit price 1,000 becoming the new unit price). It works on the trading
// record page's open record; the page writes the file as usual.

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class TClientDataSet;
class TKvComboBoxCd;
class TKvMaskEdit;

class TChangeSuTaF : public QDialog {
  Q_OBJECT

 public:
  // Trading: the page's record. BeforeAdjust empties the page's entry grid;
  // AfterAdjust puts the page's list range back.
  TChangeSuTaF(TClientDataSet* trading, std::function<void()> beforeAdjust, std::function<void()> afterAdjust,
               QWidget* parent = nullptr);

  // The stock chosen in the code combo: its name, the unit-price labels by
  // its market.
  void CodeFound(const QString& code);
  // Leaving the new quantity or the new unit price: the other follows.
  void NewSuLeft();
  void NewTaLeft();
  // "設　定": the adjustment; the lines changed (0 when refused or failed).
  int Run();

  TKvComboBoxCd* cmbSrcCd = nullptr;
  QLabel* SrcCdL = nullptr;
  TKvMaskEdit* OldSuE = nullptr;
  TKvMaskEdit* OldTaE = nullptr;
  TKvMaskEdit* NewSuE = nullptr;
  TKvMaskEdit* NewTaE = nullptr;
  QLabel* OldTkL = nullptr;
  QLabel* NewTkL = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnClose = nullptr;

 private:
  TClientDataSet* Trading_;
  std::function<void()> BeforeAdjust_;
  std::function<void()> AfterAdjust_;
};

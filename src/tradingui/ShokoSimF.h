#pragma once
// The margin simulation window "証拠金シミュレーション": a small tool window
// over TShokoSim for one instrument, opened from the profit/loss page. Its
// starting data come from the page: the yen account balance and the
// instrument's holdings with their valuation.

#include <QWidget>

#include "trading/MarginSim.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TPLF;

class TShokoSimF : public QWidget {
  Q_OBJECT

 public:
  explicit TShokoSimF(TPLF* page);

  // The grid's columns.
  enum TCol {
    cCap,
    cFlag,
    cSuryo,
    cTateTa,
    cSonTa,
    cRikakuTa,
    cHyokaTa,
    cTankaSa,
    cRieki,
    cHituyoSh,
    cShokoTa,
    cCount
  };

  // "１行".."３行" of either bar (also a click on the selected one): the
  // three settings back to their defaults, then the grid from the page.
  void ResetDefaults();
  // The grid from the page's results (at creation without the defaults).
  void Reset();
  // Moves the evaluation price by Delta and shows everything again.
  void Recalc(int delta);
  // "上限" (Up) or "下限": the limit search.
  TShokoSearchEnd Search(bool up);
  // A cell value typed by the user (row 1..12).
  void CellEdited(int row, int col, const QString& text);
  // The button of a price cell: that price for all rows.
  void UsePrice(int row, int col);

  const TShokoSim& Sim() const { return Sim_; }

  QLineEdit* CdE = nullptr;
  QLabel* NamL = nullptr;
  QSpinBox* StepE = nullptr;
  QSpinBox* KozaZanE = nullptr;
  QPushButton *btnUp = nullptr, *btnDef = nullptr, *btnDown = nullptr;
  QPushButton *btnTop = nullptr, *btnBottom = nullptr, *btnClose = nullptr;
  QButtonGroup* rdoKai = nullptr;
  QButtonGroup* rdoUri = nullptr;
  QTableWidget* Grid = nullptr;
  QLabel *RiekiL = nullptr, *KzRiekiL = nullptr, *ShokoKeL = nullptr, *ShokoYoL = nullptr;
  QLabel *RetRiskL = nullptr, *RetRiskML = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Show();

  TPLF* Page_;
  TShokoSim Sim_;
  bool Showing_ = false;
};

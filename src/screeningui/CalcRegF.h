#pragma once
// The session scores "最適な係数": the minute scan's day or night score lines
// taken into the results table Calc.db, the table filtered by sessions and
// thresholds, the score key that follows the realised trade result best,
// the Trade and Risk map of that error, the Trade column refreshed from the
// chart's user sets, and Trade.csv. Closing hands the chosen key and
// thresholds back to the optimiser window.
//
// The evaluation, the table and the files live in signals/optimiser
// (SessionScoreEval, SessionScoreTable, SetProfitUpdate); this form holds
// the controls and shows what the evaluation tells it.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "platform/ClientDataSet.h"
#include "signals/optimiser/SessionScoreEval.h"
#include "screeningui/SessionScoreMap.h"
#include "signals/optimiser/SetProfitUpdate.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TCalcRegGrid;
class TKvMaskEdit;
class TScoreMapView;

class TCalcRegF : public QDialog, private TSessionScoresView {
  Q_OBJECT

 public:
  // AChart: the chart the profit update runs on (the optimiser's caller);
  // may be null, then the update is refused with a message.
  explicit TCalcRegF(QWidget* parent = nullptr, TSetProfitChart* AChart = nullptr);
  ~TCalcRegF() override;

  // Called after the window closed and stored the settings.
  std::function<void()> OnSettingsStored;

  // The CSV radio: 0 CorrNi.csv, 1 CorrYa.csv; loads the file into the grid.
  void rdoCsvClick(int AIndex);
  // The grid's lines into Calc.db; answers the lines written (-1 when the
  // table could not be kept or saved).
  int btnCsvToDbClick();
  void btnSetTradeClick();
  void btnCalcClick() { Scores_.Evaluate(false); }
  void btnCalc2Click();
  void btnSaveClick();
  void pnlScoreRadioClick(int AKey);
  void pnlNiYaRadioClick(int ARange);
  void chkTradeClick();
  void btnCloseClick() { close(); }

  TSessionScores& Scores() { return Scores_; }
  TClientDataSet& Table() { return Cds_; }
  // The grid's lines, 1..20.
  TScoreRows GridLines() const;
  void SetGridLine(int ARow, const QString& ALine);
  TScoreMapPicture MapPicture();

  // ---- the form's components
  QButtonGroup* rdoCsv = nullptr;
  QPushButton* btnCsvToDb = nullptr;
  QPushButton* btnSetTrade = nullptr;
  QTableWidget* Grid = nullptr;
  QButtonGroup* pnlScore = nullptr;
  QButtonGroup* pnlNiYa = nullptr;
  QCheckBox* chkSess = nullptr;
  TKvMaskEdit* SessE = nullptr;
  QCheckBox* chkCorr = nullptr;
  TKvMaskEdit* CorrE = nullptr;
  QCheckBox* chkTrade = nullptr;
  TKvMaskEdit* TradeE = nullptr;
  QCheckBox* chkRisk = nullptr;
  TKvMaskEdit* RiskE = nullptr;
  QPushButton* btnCalc = nullptr;
  QPushButton* btnCalc2 = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnClose = nullptr;
  QTableWidget* kvgRet = nullptr;
  QTableWidget* kvgCorr = nullptr;
  QLabel* Sum5L = nullptr;
  QLabel* Sum10L = nullptr;
  QLabel* RecL = nullptr;
  TCalcRegGrid* KvDBGrid = nullptr;
  TScoreMapView* pntGraph = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // TSessionScoresView
  void Beep() override;
  void SetGridAttached(bool attached) override;
  void ShowKeyError(int key, Currency value) override;
  void ShowBestKey(int key) override;
  void ShowCorrelations(const std::array<Currency, 5>& values) override;
  void ShowScoreKey(int key) override;
  void ShowSummary(const QString& sum10, const QString& sum5) override;
  void ShowRecordCount(int count) override;
  void ShowFilters() override;
  void MapChanged() override;

  void FormCreate();
  void ReadFilters();
  // Runs AStep; an exception is shown to the user.
  void Guarded(const std::function<void()>& AStep);

  TClientDataSet Cds_;
  TSessionScores Scores_{Cds_};
  TSetProfitChart* Chart_ = nullptr;
  bool Loading_ = false;
  bool Closed_ = false;
};

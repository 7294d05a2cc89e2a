#pragma once
// The profit/loss page (page 4 of the main window, "損益計算"): an account
// (or all, or a free combination) and a period; the calculation of
// CalcProfitLoss on the trading record, shown as the account's cash
// movements, the settled totals of the tax return, the valuation of the
// holdings, the twelve tax months, the holdings list, the per-stock detail
// and monthly lists and the profit chart. It opens the margin simulation.
//
// The page is the profit/loss link of the data store (LoadKz, ReDsp) and the
// profit/loss settings of the settings file (the period item).

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "controls/panels/ChildF.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/SettingsWindows.h"
#include "trading/ProfitLoss.h"
#include "tradingui/ShokoSimF.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QWidget;
class TChart;
class TBarSeries;
class TFastLineSeries;
class TLineSeries;
class TChartWidget;
class TClientDataSet;
class TKvDBGrid;
class TKvGrid;
class TKvMaskEdit;

class TPLF : public TChildF, public TPLLink, public TPLSettings {
  Q_OBJECT

 public:
  explicit TPLF(QWidget* parent = nullptr);
  ~TPLF() override;

  // ---- the link and the settings file's view
  void LoadKz() override;
  void ReDsp(bool now) override;
  int PeriodIndex() const override;

  // ---- the page form
  void FormActivate() override;
  void ReDspNow() override;
  void FormDeactivate() override;

  // "再計算(&C)": the whole calculation on the trading record.
  void Calc();
  // The account combo's item (by the user: stored and recalculated).
  void SelectKz(int index, bool byUser);
  // The period combo's item (by the user: recalculated).
  void SelectPeriod(int index, bool byUser);
  // The evaluation rate of the shown account (0 .. below 1000); false when
  // refused. Stored in Kz.db through the data module.
  bool SetRate(Currency ks, bool byUser);
  // Restricts the detail and monthly lists to Cd ("****": none).
  void SelectStock(const QString& cd);
  // "計算明細書印刷" / "計算明細書プレビュー": the calculation statement of
  // the last calculation (with "損益銘柄" only the account and stock pairs
  // with a profit or loss in the period), printed or previewed.
  void RepMei(bool preview);
  // "月集計" / "ﾌﾟﾚﾋﾞｭｰ": the twelve months of the tax grid.
  void RepZeimu(bool preview);
  // "証拠金ｼﾐｭﾚｰｼｮﾝ": opens the window, or closes it when it is open.
  void ToggleShokoSim();
  TShokoSimF* ShokoSim() const { return ShokoSim_; }
  // The last close (Ed > 0) on or before EndDt (0: any) in the stock's daily
  // price file; 0 when there is none.
  static Currency LastClose(const QString& cd, int endDt = 0);
  // The note the account grid draws in its second column at a logical row
  // (the lower line of a two-line row with Lower) for account kind Yt and
  // currency Tk; empty where there is none.
  static QString KozaNote(int yt, int rowEx, bool lower, const QString& tk);
  // The summary cells shown in bold (grid object name, column, logical row).
  static bool BoldCell(const QString& grid, int col, int rowEx);

  const TPLResult& Result() const { return Result_; }
  // The texts of the three lists' cells (data column, the drawn row).
  QString DayText(int dataCol, const TClientDataSet& row) const;
  QString MonText(int dataCol, const TClientDataSet& row) const;
  QString ZanText(int dataCol, const TClientDataSet& row) const;
  QString Key() const { return Key_; }
  int Yt() const { return Yt_; }
  int Start() const;
  int End() const;

  // The message dialog of a stopped run (tests replace it).
  std::function<void(const QString& msg)> ShowError;
  // Double click on a list: the chart page of a stock (the main window sets it).
  std::function<void(const QString& cd)> OnShowChart;

  // ---- controls
  QComboBox* cmbKz = nullptr;
  QListWidget* chkLstKz = nullptr;
  QComboBox* cmbSelDate = nullptr;
  QDateEdit* dtpStart = nullptr;
  QDateEdit* dtpEnd = nullptr;
  QPushButton* btnCalc = nullptr;
  QWidget* pnlYt = nullptr;
  QLabel* YtL = nullptr;
  QLabel* TkL = nullptr;
  TKvMaskEdit* TsE = nullptr;
  QPushButton* btnWebKs = nullptr;
  QCheckBox* chkPlRiekiPrn = nullptr;
  TKvGrid* sgKoza = nullptr;
  TKvGrid* sgKakutei = nullptr;
  TKvGrid* sgJika = nullptr;
  TKvGrid* sgZeimu = nullptr;
  // The four summary grids side by side, each as wide as its columns; the
  // strip scrolls sideways when the page is narrower.
  QWidget* pnlTop = nullptr;
  QScrollArea* scrTop = nullptr;
  QTabWidget* pgcGrid = nullptr;
  TKvDBGrid* dbgZan = nullptr;
  QTableWidget* ValueList = nullptr;
  TKvDBGrid* dbgDay = nullptr;
  TKvDBGrid* dbgMon = nullptr;
  TChart* PLChart = nullptr;
  TChartWidget* PLChartView = nullptr;
  TBarSeries* srRieki = nullptr;
  TFastLineSeries* srRiekiR = nullptr;
  TLineSeries* srRiekiT = nullptr;
  QPushButton* btnShokoSim = nullptr;
  QPushButton* btnRepMei = nullptr;
  QPushButton* btnPrevMei = nullptr;
  QPushButton* btnRepZeimu = nullptr;
  QPushButton* btnPrevZeimu = nullptr;
  TKvMaskEdit* TaxE = nullptr;
  QCheckBox* chkGenCeil = nullptr;
  QRadioButton* rdoPlDsp0 = nullptr;
  QRadioButton* rdoPlDsp1 = nullptr;

  TClientDataSet* cdsKz = nullptr;  // the page's copy of Kz.db
  TClientDataSet* cdsDay = nullptr;
  TClientDataSet* cdsZan = nullptr;
  TClientDataSet* cdsMon = nullptr;

 private:
  void BuildGrids();
  void BuildLists();
  void LayoutGrids();
  void ShowSummaries();
  // Every column of the summary grids and of the three lists as wide as the
  // widest text it holds for the period (the lists over every stock, not only
  // the one shown), so no figure is cut.
  void FitSummaryColumns();
  void FitListColumns();
  // The holdings list's account column shows only where several accounts are.
  void ShowZanAccountColumn();
  void FillDataSets();
  void FillChart();
  void FillStockList();
  void ApplyChecks();
  const TPLAccount* Account(const QString& kz) const;
  std::vector<TPLAccount> Accounts() const;

  QString Key_ = QStringLiteral("***");
  int Yt_ = -1;
  QString Tk_;
  Currency Ks_;
  QStringList KeyList_;
  bool ReloadPending_ = true;
  bool Filling_ = false;
  bool Calculating_ = false;
  qint64 TradingAge_ = -1;
  QString SelCd_ = QStringLiteral("****");
  TPLResult Result_;
  std::vector<TPLAccount> Accounts_;
  QPointer<TShokoSimF> ShokoSim_;
  std::unique_ptr<TChart> ChartOwner_;
};

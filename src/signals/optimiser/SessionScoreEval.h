#pragma once
// The session scores' evaluation over the results table ("Calc.db"): the
// session range and thresholds as a filter, which of the five score keys
// follows the realised trade result most closely, the correlations of the
// figures with it, the view's order and the top-ten summary, and the map of
// that error over a grid of Trade and Risk thresholds. Without widgets: the
// window shows what the view interface is told.

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Currency.h"

class TClientDataSet;

// The range choice (the radio's index): -1 none.
enum TScoreRange : int { srNone = -1, srDay = 0, srNight = 1, srDayNight = 2, srAll = 3 };

inline constexpr int ScoreKeyCount = 5;
// The value of an unevaluated cell or evaluation.
inline constexpr Currency NoScoreError = Currency(999);

// The error of the map by Trade step 0..20 and Risk step 0..10 (the map
// fills steps 1..20 by 1..10).
using TScoreErrorMap = std::array<std::array<Currency, 11>, 21>;
TScoreErrorMap EmptyScoreErrorMap();

// The date (day serial) the last ASessions sessions start on: walking back
// from the last record in key order, a record starts a new session where
// its date differs from the next record's (with ABySession also where its
// session differs); the first record's date when there are fewer; 0 with
// AUseSessions off or an empty table. Works on the unfiltered key order.
int SessionStartYmd(TClientDataSet& ACds, int ASessions, bool ABySession, bool AUseSessions);

struct TScoreFilter {
  int Range = srNone;
  int StartYmd = 0;
  Currency Corr, Trade, Risk;
  bool Narrow = false;  // one cell of the map
};
// The table's filter expression; empty for "全Rec" and no range. The narrow
// form takes [Trade, Trade + 0.1) (from 2.00 on, [2.00, 11.90)) and
// (Risk - 0.1, Risk].
QString ScoreFilterText(const TScoreFilter& AFilter);

// The top-ten summary over the first ACount records in view order: the
// records with Trade > 0, and the Trade sum divided by ACount.
std::pair<int, Currency> TopTradeSummary(TClientDataSet& ACds, int ACount);

// What the window shows of an evaluation.
class TSessionScoresView {
 public:
  virtual ~TSessionScoresView() = default;
  virtual void Beep() {}
  // The table shown in the grid or not.
  virtual void SetGridAttached(bool /*attached*/) {}
  // The deviation of key AKey's errors (kvgRet row AKey + 1).
  virtual void ShowKeyError(int /*key*/, Currency /*value*/) {}
  // The winning key's row marked (normal evaluations).
  virtual void ShowBestKey(int /*key*/) {}
  // The correlations of Trade with Corr, StdCorr, Stable, Profit, 1 / Risk.
  virtual void ShowCorrelations(const std::array<Currency, 5>& /*values*/) {}
  virtual void ShowScoreKey(int /*key*/) {}
  virtual void ShowSummary(const QString& /*sum10*/, const QString& /*sum5*/) {}
  virtual void ShowRecordCount(int /*count*/) {}
  // The check boxes and threshold edits as the state holds them.
  virtual void ShowFilters() {}
  virtual void MapChanged() {}
};

class TSessionScores {
 public:
  explicit TSessionScores(TClientDataSet& ACds) : Cds(ACds) {}

  TClientDataSet& Cds;
  TSessionScoresView* View = nullptr;

  int Range = srNone;
  int Key = -1;  // the score key 0..4, -1 none chosen
  bool UseSessions = true;
  int Sessions = 20;
  bool UseCorr = false, UseTrade = false, UseRisk = false;
  Currency CorrE, TradeE, RiskE;
  // The title the user sorted by ("" none).
  QString SortField;
  TScoreErrorMap ErrorMap = EmptyScoreErrorMap();
  // While the map is computed (the check and key reactions rest).
  bool MapRunning = false;

  // One evaluation; narrow for a cell of the map (the chosen key only).
  // AFromKeyClick: the score radio was clicked, so it is not moved. Answers
  // the deviation of the last key evaluated, 999.00 when fewer than five
  // records pass.
  Currency Evaluate(bool ANarrow, bool AFromKeyClick = false);
  // The Trade and Risk map; the checks, thresholds and key are restored
  // afterwards, also when an evaluation throws (which is then rethrown).
  void CalcMap();
  // A title click: a figure column orders by it, any other the key order.
  void TitleClick(const QString& AField);
  // The reactions to the window's controls.
  void FiltersChanged();   // a check box, the range, the sessions, CorrE
  void ThresholdChanged();  // TradeE or RiskE
  void KeyClicked(int AKey);

  // Trade > 0 records and Trade sum / n of the first 10 and 5 records.
  void ShowSummary();
  // (Risk, Trade) of the first ACount records in view order.
  std::vector<std::pair<double, double>> FirstPoints(int ACount);
  bool RangeChosen() const { return Range == srDay || Range == srNight || Range == srDayNight; }

 private:
  void ApplySortField();
};

// "0.00" of a money value.
QString ScoreText(Currency AValue);

#pragma once
// The Trade column of a score file refreshed from a chart's own simulations:
// user parameter sets 8..27 stand for the file's lines 1..20; each set is
// selected on the chart, the chart computed again, and the realised trade
// result (long and short rate sums) written as the line's last field.

#include <QString>
#include <QStringList>
#include <array>

#include "platform/Currency.h"

class TChartA;

// The chart a profit update runs on.
class TSetProfitChart {
 public:
  virtual ~TSetProfitChart() = default;
  virtual int IniMode() const = 0;
  // Selects parameter set AMode and computes the chart's stock on it.
  virtual void ShowSet(int AMode) = 0;
  // The long and short rate sums of the simulated trades.
  virtual Currency TradeResult() = 0;
  // The long and short amount sums.
  virtual Currency MoneyResult() = 0;
};

// A TChartA as the profit update's chart.
class TChartSetProfit : public TSetProfitChart {
 public:
  explicit TChartSetProfit(TChartA& AChart) : Chart_(AChart) {}
  int IniMode() const override;
  void ShowSet(int AMode) override;
  Currency TradeResult() override;
  Currency MoneyResult() override;

 private:
  TChartA& Chart_;
};

// The lines of the result grid: index 1..20 (index 0 unused).
using TScoreRows = std::array<QString, 21>;

// The first user set of the update; line k takes set FirstProfitSet + k - 1.
inline constexpr int FirstProfitSet = 8;

// The line's text before its seventh comma, then ", " and ATrade with two
// decimals.
QString TradeLineText(const QString& ALine, Currency ATrade);

struct TSetProfitResult {
  QStringList Lines;  // the header, then each updated line
  TScoreRows Para;    // the grid's lines, updated
  std::array<Currency, 21> Money{};
  int Count = 0;  // lines updated
};

// Walks sets 8..27 on AChart; the chart's set is put back afterwards, also
// when a computation throws (which is then rethrown).
TSetProfitResult UpdateSetProfits(TSetProfitChart& AChart, const QString& AHeader, const TScoreRows& ARows);

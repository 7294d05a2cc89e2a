/*
 * Runs a chart through parameter sets 8..27 and puts the trade result of set 7 + k into score line
 * k, working through TSetProfitChart so that the loop does not depend on TChartA.
 */
#include "signals/optimiser/SetProfitUpdate.h"

#include "chart/ChartA.h"

int TChartSetProfit::IniMode() const { return Chart_.IniMode; }

void TChartSetProfit::ShowSet(int AMode) {
  Chart_.SetIniMode(AMode);
  Chart_.ShowKabuka(-1, -1, false);
}

Currency TChartSetProfit::TradeResult() { return Chart_.GetBuyProfit() + Chart_.GetSellProfit(); }

Currency TChartSetProfit::MoneyResult() { return Chart_.SimTotals.AmountSum[0] + Chart_.SimTotals.AmountSum[1]; }

// A line with fewer than seven commas is kept whole: "key, 1, 2" becomes "key, 1, 2, 0.50" for a
// trade of 0.5.
QString TradeLineText(const QString& ALine, Currency ATrade) {
  qsizetype cut = -1;
  for (int i = 0; i < 7; ++i) {
    cut = ALine.indexOf(QLatin1Char(','), cut + 1);
    if (cut < 0) break;
  }
  const QString head = cut < 0 ? ALine : ALine.left(cut);
  return head + QString::asprintf(", %.2f", ATrade.ToDouble());
}

TSetProfitResult UpdateSetProfits(TSetProfitChart& AChart, const QString& AHeader, const TScoreRows& ARows) {
  TSetProfitResult out;
  out.Para = ARows;
  out.Lines.push_back(AHeader);
  const int mode = AChart.IniMode();
  try {
    for (int k = 1; k <= 20; ++k) {
      AChart.ShowSet(FirstProfitSet + k - 1);
      const Currency trade = AChart.TradeResult();
      const Currency money = AChart.MoneyResult();
      // A blank line still costs its chart computation but yields no output line, and its Money
      // entry keeps its initial value.
      if (!ARows[size_t(k)].trimmed().isEmpty()) {
        out.Para[size_t(k)] = TradeLineText(ARows[size_t(k)], trade);
        out.Lines.push_back(out.Para[size_t(k)]);
        out.Money[size_t(k)] = money;
        ++out.Count;
      }
    }
  } catch (...) {
    AChart.ShowSet(mode);
    throw;
  }
  AChart.ShowSet(mode);
  return out;
}

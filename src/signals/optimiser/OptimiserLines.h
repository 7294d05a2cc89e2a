#pragma once
// What one evaluated combination of the optimiser leaves: the trade figures
// of the chart (whole range or summed over chosen minute sessions), whether
// the combination is kept, its comma-separated result line, and the
// treatment of the kept lines after a run (sort and trim, the graph run's
// row choice by the smoothed profit, the message of a run without results).
//
// Result line: "%f,%d,%f,%f,%f,%f,%d,%f,%d,%f,%f,%f,%d," (two decimals) with
// the total profit, the minute length, parameters 1..4, buy count, buy
// profit, sell count, sell profit, the buy and sell lowest excursions and
// the highest session number.

#include <QString>
#include <QStringList>
#include <span>

#include "platform/Currency.h"
#include "signals/optimiser/OptimiserSearch.h"

class TChartA;

// The minute sessions a run sums: mode 1 a list of session numbers, mode 2
// the first N sessions; mode 0 none.
struct TSessionChoice {
  int Mode = 0;
  QString List;
  // Mode 2: the number of sessions (CalcSess).
  int Count = 0;
  // The highest session number (mode 1 the largest of the list, mode 2 Count).
  int HighNo = 0;
};

// The choice of a session run from CalcSetSess and the list text: mode 1
// the list as it stands, mode 2 its first number as the count.
TSessionChoice SessionChoiceOf(int ASetSess, const QString& AList);

struct TCandidateFigures {
  int BuyCnt = 0, SellCnt = 0;
  Currency BuyProfit, SellProfit;
  Currency BuyMinExc, SellMinExc;
  // Sessions summed (1 for the whole range; 0 when a session run found none
  // of its sessions on the chart).
  int Sessions = 1;
};

// The per-session figures of one chart session, for the sums below.
struct TSessionFigures {
  int BuyCnt = 0, SellCnt = 0;
  Currency BuyProfit, SellProfit, BuyMinExc, SellMinExc;
};

// The sums over the chosen sessions of ASessions (index = session number,
// newest first): mode 1 the list field by field (at most HighNo + 1 fields,
// up to the first empty one; a field that is negative, no number or beyond
// the last session is skipped), mode 2 the sessions 0..Count - 1 that exist.
TCandidateFigures SumSessions(std::span<const TSessionFigures> ASessions, const TSessionChoice& AChoice);

// The figures of AChart's last computation: with a session mode and a chart
// that has sessions, the session sums; otherwise the whole range.
TCandidateFigures ChartFigures(TChartA& AChart, const TSessionChoice& AChoice);

// Whether a combination is kept: a graph run keeps every one that has
// figures; otherwise it needs a trade, a total above AThreshold, and (with
// AMinTrades > 0) AMinTrades x the sessions summed trades.
bool AcceptCandidate(const TCandidateFigures& AFig, bool AGraph, Currency AThreshold, int AMinTrades);

// The result line; in a session run (ASessionRun) the figures are per
// session averages: the factor 1/n rounded to money, counts and excursions
// rounded to whole numbers (halves to even), profits multiplied as money.
QString ResultLine(const TCandidateFigures& AFig, const TParaVector& APara, bool ASessionRun, int AHighNo);

// A graph run keeps at most this many lines, in the order found.
inline constexpr int GraphLineLimit = 1000;

// The kept lines after a run: sorted by field 0, largest first, and cut to
// ALimit (a stable sort: equal totals keep their order); a graph run keeps
// its first 100 lines as found.
void TrimResultLines(QStringList& ALines, bool AGraph, int ALimit);

// The smoothed total of row ARow (1-based) of ATotals (row r = ATotals[r-1]):
// (t(r-1) + 2 t(r) + t(r+1)) x 3 / 4, the neighbours clamped to the rows.
Currency GetSmoothedProfit(std::span<const Currency> ATotals, int ARow);

// The best row of a run (1-based; 0 when there is none): the first row, or in
// a graph run the first row of the highest smoothed total.
int BestResultRow(std::span<const Currency> ATotals, bool AGraph);

// The message of a run that kept nothing, by mode (0 and 1 add the hint of
// the other parameter kind).
QString NoResultMessage(int ACalcIdx, bool AKikan);

#pragma once
// The user's trading records of one stock as the trade marks of a chart:
// which records belong to the code (as written, else upper-cased, else
// lower-cased) and the trade each record makes.

#include <QString>
#include <vector>

#include "chart/ChartA.h"

class TClientDataSet;

// One trading record as the marks read it.
struct TTradeRow {
  QString Cd;
  int Dt = 0;  // day serial
  QString Tr;  // the kind; its first character counts
  int Su = 0;
  int Yt = 0;
  int Mny = 0;
  Currency Mny_{};
};

// The records of Code in index order ("Cd;Dt"): those of the code as
// written; when there are none, of the code upper-cased, then lower-cased.
std::vector<TTradeRow> SelectTradeRows(const std::vector<TTradeRow>& rows, const QString& code);

// The trades of one code's records (in their order). The amount is Mny_
// when the first record's Yt is non-zero, else Mny, for every record. Kinds
// other than 1..4 and A..F make nothing.
TTrades MakeTrades(const std::vector<TTradeRow>& rows);

// Every record of an open trading dataset.
std::vector<TTradeRow> ReadTradeRows(TClientDataSet& cds);

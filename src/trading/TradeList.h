#pragma once
// The listed part of the trading record: the list range (dates, account,
// trade kind, stock) as a filter predicate, the search over the listed lines
// and the deletion of every listed line.
//
// The range is a predicate on the record's OnFilterRecord, never filter
// text, so a code or account with quotes or operators in it cannot change
// what is listed.

#include <QString>
#include <QVariant>
#include <set>

#include "platform/ClientDataSet.h"

// What the list shows: contract dates From..To (day serials, both
// included); an account, kind or stock narrows it unless it is the
// all-row ("0", "0", "0000" or empty).
struct TTradeRange {
  int From = 0;
  int To = 0;
  QString Kz = QStringLiteral("0");
  QString Tr = QStringLiteral("0");
  QString Cd = QStringLiteral("0000");
};

// Whether the current line of Trading (the row under filter) lies in Range.
bool InTradeRange(const TTradeRange& range, const TClientDataSet& trading);
// The predicate of Range for OnFilterRecord.
TClientDataSet::TFilterRecordEvent TradeRangeFilter(const TTradeRange& range);
// Puts Range on Trading (predicate on, filter text empty) and moves to the
// last listed line.
void ApplyTradeRange(TClientDataSet& trading, const TTradeRange& range);

// The searchable fields of the search box.
enum class TTradeSearchKey { Dt, Kz, Tr, Cd };

// The first listed line whose Key equals Value (a code compared ignoring
// case; an empty account, kind or code is never found). Found: the line is
// current; not found: the position is kept.
bool FindFirstListed(TClientDataSet& trading, TTradeSearchKey key, const QVariant& value);
// The next listed line after the current one whose Key equals Value
// exactly; not found: the position is kept.
bool FindNextListed(TClientDataSet& trading, TTradeSearchKey key, const QVariant& value);

// The report numbers of every listed line.
std::set<int> ListedReports(TClientDataSet& trading);
// Deletes every listed line; lines outside the filter stay. Answers how many.
int DeleteListed(TClientDataSet& trading);

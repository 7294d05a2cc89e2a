#pragma once
// The stock memo search without a window: from a stock of the code-ordered
// master cursor to the next (or previous) stock whose three memo fields
// hold a text.

#include <QString>

class TClientDataSet;

struct TStockMemoHit {
  bool Found = false;
  QString Cd;
  // The memo tab that opens on the hit: 0 "銘柄" (Txt, or a match across
  // two fields), 1 (Txt2), 2 "３" (Txt3).
  int Tab = 0;
};

// Positions ACds (ordered by Cd) on ACode, upper-cased first and then
// ignoring case, and walks from there towards its end (AForward) or its
// beginning. The memos are joined without separator, so a text across the
// end of one memo and the start of the next is found too. Nothing is
// searched for an empty (blank) text, a closed cursor or an unknown code.
TStockMemoHit FindStockMemo(TClientDataSet& ACds, const QString& ACode, const QString& AText, bool AForward);

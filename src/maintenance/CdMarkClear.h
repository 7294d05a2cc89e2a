#pragma once
// Clearing, for every stock of the stock master, the price-reading results
// and the screening results the stock list shows (delisted stocks that keep
// turning up among the results, for instance).

#include <functional>

class TClientDataSet;

// Clears the result fields of every row from the first; Step runs after
// each row with the rows cleared so far and answers false to stop there.
// Answers the rows cleared (rows cleared before a stop stay cleared).
int ClearAllCdMarks(TClientDataSet& cds, const std::function<bool(int cleared)>& step);

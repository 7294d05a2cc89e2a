#pragma once
// The record rules of the drawn-line file, without a chart: reading one
// record into a line (older files lack fields), writing one, which lines
// belong to a chart, the time order of a line's ends, and the rounding of
// an own-simulation price. TChartA's file routines apply them.

#include <vector>

#include "datastore/chartshared/TrendLineStyles.h"
#include "platform/Currency.h"

class TClientDataSet;

// The current record of a .lin dataset as a line. Missing "Axis" reads 0,
// missing "TrCnt", "TrVal", "TrDk" false, missing "Visi" true. Without
// "Style_" and "DspId" a channel keeps its sub-kind in the whole part of
// "StDt" and both dates read 0. A Style_ above 9 (straight line) or 6
// (channel) reads 0.
void ReadTrLineRecord(const TClientDataSet& ADs, TTrLine& ALine);
// Appends ALine as a record with Chart := AChart. Lines of Axis 5 or more
// or Style 8 or more are never written: false then.
bool WriteTrLineRecord(TClientDataSet& ADs, const TTrLine& ALine, int AChart);
// A line of bar kind ALineChart and kind ALineStyle belongs to the chart
// of AChartStyle (1 minute .. 4 monthly); with ADspTrUpDn watch levels
// (kinds 2, 3) belong to every bar kind.
bool IsTrLineOfChart(int ALineChart, int ALineStyle, int AChartStyle, bool ADspTrUpDn);
// ASrc with its ends in time order: kinds 1, 5, 6 and 7 with both dates
// set and the start after the end swap dates and prices; others stay.
void TrLineInTimeOrder(const TTrLine& ASrc, TTrLine& ADst);
// The own-simulation entry price: whole yen (halves away from zero) when
// ARound, else unchanged.
Currency RoundEntryPrice(Currency APrice, bool ARound);

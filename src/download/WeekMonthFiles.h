#pragma once
// The weekly and monthly price files, derived from the daily one.
//
// Daily bars are cut into Monday-based weeks and calendar months. A weekly
// or monthly bar carries the date of its first daily bar, the first open,
// the highest high, the lowest low, the last close, adjusted close and
// margin figures, and the summed volume. Margin figures, published weekly,
// are carried forward through the daily file onto the days after their
// publication. The volume of the last, unfinished week and month may be
// extrapolated to a whole week or month (the option DekiSuitei).
//
// After a normal read only the last ten weeks before the first day read are
// walked again; rows before them are never touched. An empty weekly or
// monthly file, or Rebuild, makes a full run.

#include <QChar>

#include "datastore/chartshared/BarData.h"
#include "download/DownloadRecords.h"
#include "platform/ClientDataSet.h"

// Adds one daily bar to a week or month accumulator (an empty one has every
// field 0). True when the accumulator's date, open, high, low and close are
// all above 0; an arithmetic failure empties it, is reported and gives
// false.
bool AddBar(const TDataPrice& Day, TDataPrice& Acc);

// Writes Bar into the row of its date (edited; its memo stays) or a new
// row. Nothing is written, and false returned, unless Bar's date, open,
// high, low and close are all above 0.
bool WriteBar(TClientDataSet& Cds, const TDataPrice& Bar);

// The volume of an unfinished period extrapolated to a whole one when Dk >
// 0 (the build applies it with the option DekiSuitei on): Kind 'w' on Monday to Thursday
// (weekday d = 1..4) gives Dk x 5/d, Kind 'm' on the days 1..25 gives
// Dk x 30.5/d, the ratio taken to four decimals. Dk otherwise.
Currency EstimateDk(QChar Kind, TDateTime Date, Currency Dk);

// Rebuilds the weekly and monthly datasets from the daily one; all three
// must be open on their files and stay open (the caller stores them by
// closing). FromDt is the first day read (0: no limit). GetKB is reset to an
// empty summary of kind 4 and receives: Ret, the number of weekly plus
// monthly bars written (0 on failure); StD, HiD, LoD, EdD, Sb of the last
// daily bar with a close; KzW, UzW of the last week with margin figures; and
// the margin comparisons KzHW, UzHW, SbHW against the previous different
// week, KzHM, UzHM, SbHM against the previous different month.
// Estimate: the option DekiSuitei, the volume of the unfinished last week
// and month extrapolated (EstimateDk).
void DayToWeekMon(TClientDataSet& Kabu, TClientDataSet& Week, TClientDataSet& Mon, bool Rebuild, int FromDt,
                  TGetKB& GetKB, bool Estimate);

#pragma once
// The split, merge and price-anomaly search: a stock's daily file walked
// from its last bar back over a recent period, stopping at the first bar
// that no real trading day can produce. Daily files are only read: a
// missing one is passed over and nothing is created or written.

#include <QString>

#include "platform/Currency.h"

// Whether a bar triggers against the previous close. Domestic stocks (by the
// price-limit width W of the previous close): an open more than 1.5 x W away
// from it, or an open, high or low more than 5 x W away from the close.
// Others: an open at least ThresholdPct percent away from the previous close.
bool KBCheckTriggers(bool domestic, int thresholdPct, Currency st, Currency hi, Currency lo, Currency ed,
                     Currency prevEd);

// The date of the most recent triggering bar of the daily file Path, or 0.
// The walk stops at a trigger, at the file's first bar, or after the first
// examined bar dated before StartDt; a bar whose open or previous close is
// not above 0 is passed over (the first bar's previous close is its own
// close). A missing or unreadable file gives 0.
int ScanKBSplit(const QString& path, int startDt, bool domestic, int thresholdPct);

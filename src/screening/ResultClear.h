#pragma once
// Clearing the results of the current stock-master row, by field order: the
// download fields ("Up" .. "SHLEM" and "InYoD" .. "BDaiM") and the
// screening fields (every field after "BDaiM"). The master data before "Up"
// and the company figures between the two download ranges stay.

#include "platform/ClientDataSet.h"

// Edits the current row, sets the chosen ranges to null and posts (also
// when both flags are false). A master without one of the four bounding
// fields has nothing cleared.
void ClearCdResultFields(TClientDataSet& cds, bool clearDownload, bool clearScreening);

#pragma once
// Writing one daily row of a price dataset by its date: the row of that day
// is edited when it exists, else one is appended.

#include "datastore/files/PriceFile.h"
#include "platform/ClientDataSet.h"

// Writes Dt, St, Hi, Lo, Ed, Dk and Ch of Rec; with AllFields also Uz, Kz,
// Uzz, Kzz and Sb. Other fields of an existing row stay.
void WriteDayRow(TClientDataSet& Ds, const TPriceRec& Rec, bool AllFields);
// The date of the last row in date order; 0 when there is none.
int LastDayOf(TClientDataSet& Ds);
// Monday or Tuesday.
bool IsMonTue(int Day);

#pragma once
// The stocks a price read of the price-read markets reads, taken straight
// from the stock master: every stock not in the dust bin and not excluded as
// abnormal (group "z", unless the tree's current preset lists "z" among its
// groups) that carries any group other than "z"/"Z" or belongs to a market
// of preset 0 (TreeSijos[0]). The stock tree builds the same list while it
// fills itself; until it does, the main window answers the reads with this.

#include "datastore/masters/CodeLists.h"

class TClientDataSet;

// The list in the master's current order, each entry with its name and
// GetCsvInt3 of SHLEW as Value; the control row "0000" is never listed.
// Cds keeps its current row. A closed master gives an empty list.
TCdNams PriceReadCdNams(TClientDataSet& Cds, const QString& PresetMarkets, bool AbnormalShown);

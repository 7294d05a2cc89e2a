#pragma once
// The market selection on a check-list whose rows are the 42 market list
// items (datastore/masters/MarketLists.h).

#include <QString>

#include "datastore/masters/MarketLists.h"

class QListWidget;

// The selection of the ticked items of a check-list whose rows are the 42
// items; rows without a check box are headings and are skipped.
void GetSijoItem(const QListWidget& list, QString& codes);
// Ticks exactly the items whose code occurs in Codes.
void SetSijoItem(QListWidget& list, const QString& codes);

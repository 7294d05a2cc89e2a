#pragma once
// The master tables of the sample folder: the stock master with a few dozen
// well-known listed stocks, indices and exchange rates (codes, names,
// markets and industries are public facts) and its control row, the fixed
// trade kinds, the accounts, an empty trading record and the empty
// own-simulation template "MySim.db".

#include <QString>
#include <map>

#include "platform/Currency.h"

// Last closes of the codes that have sample prices, written into their
// master rows.
void WriteSampleMasters(const QString& folder, const std::map<QString, Currency>& lastCloses);

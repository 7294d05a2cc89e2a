#pragma once
// The master tables of the sample folder: the stock master with a few dozen
// well-known listed stocks, indices and exchange rates (codes, names,
// markets and industries are public facts) and its control row, the fixed
// trade kinds, the accounts, an empty trading record and the empty
// own-simulation template "MySim.db".

#include <QString>
#include <map>

#include "download/DownloadRecords.h"

// The price summaries of the codes that have sample prices (as a price read
// makes them), written into their master rows the way a read writes them:
// close, changes, volumes, trading values, margin ratio.
void WriteSampleMasters(const QString& folder, const std::map<QString, TGetKB>& summaries);

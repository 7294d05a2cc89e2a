#pragma once
// The layout of the stock master Cd.db, built from the field catalogue
// (CdFields).
//
// A row holds the code's identity, classification and company figures, then
// the results of the latest price read and screening per bar kind: most
// result fields are a stem followed by "D", "W" or "M" (daily, weekly,
// monthly). Field names are matched ignoring case, so the screening writes
// the weekly member of "RsMZG" into the field spelt "RsMZGw".
//
// The sample Cd.db is written from this layout; a data-folder Cd.db is in
// the current layout when its fields equal the sample's (SameCdsFields).

#include <QString>

#include "datastore/masters/CdFields.h"
#include "platform/FieldDefs.h"

// The code of the control row: no instrument, left out of every list built
// for the user unless the caller asks for it. In the LAN modes its N225 and
// JPX4 fields carry the news of a save between PCs.
inline const QString CdCtrlCode = QStringLiteral("0000");

// The first result field: the screening copies carry back the fields from it
// to the last one.
inline const QString CdFirstResultField = CdFieldName(TCdField::InYo, 0);

// Every field of Cd.db in file order.
TFieldDefs CdFieldDefs();
// Number of identity fields before CdFirstResultField.
int CdIdentityFieldCount();

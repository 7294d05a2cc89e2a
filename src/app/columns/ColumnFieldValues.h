#pragma once
// What the stock list's columns read of the stock master directly: one
// field of the current row, and the values of the sorted columns whose kind
// has a field of its own, read for the whole tree in one pass.

#include <QString>

#include "app/columns/ListColumns.h"
#include "app/stocktree/TreeColumnSort.h"
#include "platform/Currency.h"

class QObject;
class TClientDataSet;

// The value of field FieldName of the current row of Cds. An empty name
// gives 0; a name Cds lacks gives 0 and is reported ("AFld:< %s >= nil").
Currency CdsCdByNameAsC(const TClientDataSet& cds, const QString& fieldName, const QObject* sender = nullptr);

// The values of the slots sorted now (ColumnSorts) whose definition under
// Ctx names a field of the master: the field's value in each stock's row,
// found by its code through a second cursor (the master's own row does not
// move). Computed kinds ("*"), missing fields and folders give 0.
TColumnValueFn MasterColumnValues(TClientDataSet* cds, const TStockTree& tree, const TColumnContext& ctx);

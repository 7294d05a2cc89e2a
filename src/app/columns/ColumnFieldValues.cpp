/*
 * Reads the stock master in two ways: one field of the row the data set stands on, and a table of
 * the sorted slots' fields for the whole tree. The table is filled once through a cloned cursor,
 * and the returned function only looks numbers up in it, so calling it during a sort reads nothing
 * from the data set.
 */
#include "app/columns/ColumnFieldValues.h"

#include <QHash>
#include <memory>
#include <vector>

#include "app/columns/ColumnPages.h"
#include "components/ErrorReport.h"
#include "datastore/masters/CdFields.h"
#include "platform/ClientDataSet.h"

Currency CdsCdByNameAsC(const TClientDataSet& cds, const QString& fieldName, const QObject* sender) {
  if (fieldName.isEmpty()) return Currency();
  const TField* f = cds.FindField(fieldName);
  if (!f) {
    ReportError(sender, QStringLiteral("AFld:< %1 >= nil").arg(fieldName), QStringLiteral("TMainF.CdsCdByNameAsC"));
    return Currency();
  }
  return f->IsNull() ? Currency() : f->AsCurrency();
}

TColumnValueFn MasterColumnValues(TClientDataSet* cds, const TStockTree& tree, const TColumnContext& ctx) {
  // Per slot the value of each node (empty: the slot reads 0).
  auto values = std::make_shared<std::vector<std::vector<double>>>(ColumnSortCount);
  // A null or closed data set skips the reading, and the returned function then gives 0 for every
  // node and slot.
  if (cds && cds->Active()) {
    std::vector<std::pair<int, QString>> fields;  // slot, field
    for (int slot = 0; slot < ColumnSortCount; ++slot) {
      if (ColumnSorts[size_t(slot)] == 0) continue;
      const TColumnSlot s = CurrentColumnSlot(slot);
      const QString name = GetColumn(s.Kind, s.SubIndex, ctx).FieldName;
      if (!name.isEmpty() && name != u"*" && cds->FindField(name)) fields.emplace_back(slot, name);
    }
    if (!fields.empty()) {
      // Hashing node positions by code lets one walk over the master fill all slots. Nodes without
      // a row get no entry and keep 0.
      QHash<QString, int> nodeOfCode;
      for (size_t i = 0; i < tree.Nodes.size(); ++i)
        if (const TTreeRow* row = tree.RowOf(tree.Nodes[i])) nodeOfCode.insert(row->Cd, int(i));
      TClientDataSet clone;
      clone.CloneCursor(*cds);
      // The fields are taken from the clone so that they follow its cursor; handles[k] belongs to
      // fields[k].
      std::vector<const TField*> handles;
      for (const auto& [slot, name] : fields) {
        handles.push_back(clone.FindField(name));
        (*values)[size_t(slot)].assign(tree.Nodes.size(), 0.0);
      }
      const TField* cd = clone.FindField(CdFieldName(TCdField::Cd));
      if (cd)
        for (clone.First(); !clone.Eof(); clone.Next()) {
          const auto it = nodeOfCode.constFind(cd->AsString());
          if (it == nodeOfCode.constEnd()) continue;
          for (size_t k = 0; k < fields.size(); ++k)
            if (handles[k] && !handles[k]->IsNull())
              (*values)[size_t(fields[k].first)][size_t(*it)] = handles[k]->AsFloat();
        }
    }
  }
  // The function shares ownership of the table, which therefore outlives this call. A slot that
  // was not read has an empty vector, so the size test gives 0 for it.
  return [values](int node, int slot, int, int, int) {
    if (slot < 0 || slot >= ColumnSortCount) return 0.0;
    const auto& v = (*values)[size_t(slot)];
    return node >= 0 && size_t(node) < v.size() ? v[size_t(node)] : 0.0;
  };
}

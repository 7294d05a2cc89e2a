/*
 * Writes, checks and merges the table files that carry codes out to a child process and results
 * back. The result fields are those from the first InYo field to the end of the table, found by
 * position; a value there marks a file as having results, and the merge copies that same range by
 * field name. Rows are matched by code, so their order in the two tables does not matter.
 */
#include "screening/SplitFiles.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "datastore/masters/CdFields.h"
#include "platform/Exception.h"

namespace {

const QString FirstResultField = CdFieldName(TCdField::InYo, 0);

}  // namespace

QString SplitFileName(const QString& masterFile, int part) {
  const qsizetype slash = masterFile.lastIndexOf(u'/');
  const qsizetype dot = masterFile.lastIndexOf(u'.');
  // The dot counts only after the last slash, so a dotted folder is left alone: "data.v1/Cd" with
  // part 3 gives "data.v1/Cd.db3".
  const QString stem = dot > slash ? masterFile.left(dot) : masterFile;
  return stem + QStringLiteral(".db%1").arg(part);
}

void WriteSplitFile(const QString& path, const TFieldDefs& fields, const QStringList& codes) {
  TClientDataSet cds;
  cds.FieldDefs() = fields;
  cds.CreateDataSet();
  TField* cd = cds.FieldByName(CdFieldName(TCdField::Cd));
  const int blanks = std::min(4, cds.FieldCount());
  for (const QString& code : codes) {
    cds.Append();
    for (int i = 0; i < blanks; ++i)
      if (cds.Fields(i) != cd) cds.Fields(i)->SetAsString(QStringLiteral(" "));
    cd->SetAsString(code);
    cds.Post();
  }
  cds.SaveToFile(path);
}

QStringList ReadSplitCodes(const QString& path) {
  if (!QFileInfo::exists(path)) throw Exception(QStringLiteral("Not Found: %1").arg(path));
  TClientDataSet cds;
  cds.LoadFromFile(path);
  const TField* cd = cds.FieldByName(CdFieldName(TCdField::Cd));
  QStringList codes;
  codes.reserve(cds.RecordCount());
  for (cds.First(); !cds.Eof(); cds.Next()) codes.append(cd->AsString());
  return codes;
}

bool SplitFileHasResults(const QString& path) {
  if (!QFileInfo::exists(path)) return false;
  TClientDataSet cds;
  try {
    cds.LoadFromFile(path);
  } catch (const std::exception&) {
    // An unreadable file counts as one without results instead of raising, unlike in
    // ReadSplitCodes and MergeSplitFile.
    return false;
  }
  const TField* first = cds.FindField(FirstResultField);
  if (!first) return false;
  for (cds.First(); !cds.Eof(); cds.Next())
    for (int i = first->Index(); i < cds.FieldCount(); ++i)
      if (!cds.Fields(i)->IsNull()) return true;
  return false;
}

TMergeResult MergeSplitFile(const QString& path, TClientDataSet& master) {
  TMergeResult result;
  TClientDataSet split;
  split.LoadFromFile(path);
  const QString cdName = CdFieldName(TCdField::Cd);
  split.SetIndexFieldNames(cdName);
  const TField* first = master.FindField(FirstResultField);
  // A master without the first result field takes nothing: Merged stays 0 and no unknown codes are
  // reported.
  if (!first) return result;
  // Master field -> file field, by name, from the first result field to the last.
  std::vector<std::pair<TField*, const TField*>> pairs;
  // Pairing by name once before the loop lets the two tables differ in field order and saves a
  // lookup per row.
  for (int i = first->Index(); i < master.FieldCount(); ++i)
    if (const TField* s = split.FindField(master.Fields(i)->FieldName())) pairs.emplace_back(master.Fields(i), s);
  const TField* cd = split.FieldByName(cdName);
  for (split.First(); !split.Eof(); split.Next()) {
    const QString code = cd->AsString();
    if (!master.Locate(cdName, code, loCaseInsensitive)) {
      result.UnknownCodes.append(code);
      continue;
    }
    master.Edit();
    for (const auto& [to, from] : pairs)
      if (!from->IsNull()) to->Assign(*from);
    master.Post();
    ++result.Merged;
  }
  return result;
}

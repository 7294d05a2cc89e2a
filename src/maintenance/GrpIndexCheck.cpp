/*
 * Finds the days a group index has but its members lack. GrpIndexMembers has AddGrpMembers pick
 * the members, and CheckGrpIndexDates compares each member's set of days with the set of the
 * index. File errors become an empty path or false, so one unreadable member does not end the
 * check.
 */
#include "maintenance/GrpIndexCheck.h"

#include <QFile>
#include <set>
#include <vector>

#include "components/text/CsvFields.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "download/GrpIndex.h"
#include "platform/ClientDataSet.h"

namespace {

// The days of a daily file, read without writing; false when it cannot be read.
bool GrpCheckDays(const QString& path, std::set<int>& days) {
  // An empty path from GrpCheckPath ends here as unreadable. After a false, Days may be partly
  // filled and must not be used.
  if (path.isEmpty() || !QFile::exists(path)) return false;
  try {
    TClientDataSet ds;
    ds.LoadFromFile(path);
    // Detached from its file, the dataset has nowhere to write when it closes.
    ds.SetFileName(QString());
    const TField* dt = PriceField(ds, TPriceField::Dt);
    for (ds.First(); !ds.Eof(); ds.Next()) days.insert(dt->AsInteger());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

QString GrpCheckPath(const QString& code) {
  try {
    return GetCdFileName(code, QStringLiteral("d"));
  } catch (const std::exception&) {
    return QString();
  }
}

}  // namespace

QStringList GrpIndexMembers(const TClientDataSet& cds, const QString& grpCode, QStringList* skipped) {
  std::vector<TGrpMembers> groups(1);
  // The group's own code takes field 0 with weight 0, so the members are read from field 1.
  groups[0].Cd = grpCode;
  groups[0].Members = grpCode;
  groups[0].Weights = QStringLiteral("0");
  QStringList left;
  AddGrpMembers(cds, groups, {}, &left);
  if (skipped) *skipped = left;
  const TGrpMembers& g = groups[0];
  QStringList out;
  for (int i = 1; i <= g.MemberCount(); ++i) out << GetCsvField(g.Members, i);
  return out;
}

TGrpIndexCheck CheckGrpIndexDates(const QString& grpCode, const QStringList& members, int baseDt,
                                  const std::function<void(const QString& path)>& missing,
                                  const std::function<void()>& step) {
  TGrpIndexCheck r;
  std::set<int> index;
  if (members.isEmpty() || !GrpCheckDays(GrpCheckPath(grpCode), index)) return r;
  r.Checked = true;
  r.Members = int(members.size());
  for (const QString& code : members) {
    std::set<int> days;
    const QString path = GrpCheckPath(code);
    if (!GrpCheckDays(path, days)) {
      if (missing) missing(path);
    } else {
      bool lacking = false;
      // Goes back from the newest index day and stops before BaseDt. With index days 10, 11, 12,
      // base 11 and a member having only 12, day 11 alone is recorded.
      for (auto it = index.rbegin(); it != index.rend() && *it >= baseDt; ++it) {
        if (days.count(*it)) continue;
        QString& row = r.Rows[*it];
        // The text is cut at the width, but ErrDays goes on counting.
        row = (row.isEmpty() ? code : QStringLiteral("%1, %2").arg(row, code)).left(GrpIndexCdsWidth);
        ++r.ErrDays;
        lacking = true;
      }
      if (lacking) ++r.ErrMembers;
    }
    if (step) step();
  }
  return r;
}

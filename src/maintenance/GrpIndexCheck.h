#pragma once
// The group index date check: for one group index, every index day since
// the base date on which members have no price, with those members' codes.
// The members are the group-index build's own (download/GrpIndex), so the
// check looks at exactly the stocks the index is made of. Every file is
// only read.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class TClientDataSet;

// The member codes of group index GrpCode by the build's member rule, in
// master order. A stock without a close or shares issued, which would stop
// the build, is left out so the rest can be checked: Skipped receives each
// such code with its reason.
QStringList GrpIndexMembers(const TClientDataSet& cds, const QString& grpCode, QStringList* skipped = nullptr);

struct TGrpIndexCheck {
  bool Checked = false;         // the index's daily file was read
  int Members = 0;              // members checked
  int ErrMembers = 0;           // members lacking at least one day
  int ErrDays = 0;              // member-days lacking
  std::map<int, QString> Rows;  // index day -> the codes lacking it, ", " joined, at most 100 characters
};

// The longest code list of a day.
inline constexpr int GrpIndexCdsWidth = 100;

// Checks the index GrpCode against Members from BaseDt on. Missing, when
// set, is told the path of a member's daily file that cannot be read (the
// member is then passed over); Step after each member.
TGrpIndexCheck CheckGrpIndexDates(const QString& grpCode, const QStringList& members, int baseDt,
                                  const std::function<void(const QString& path)>& missing = {},
                                  const std::function<void()>& step = {});

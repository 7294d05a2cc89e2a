#pragma once
// The user groups' index files. A group code is "_" and one group
// character; its price files hold a market-value-weighted index of the
// stocks that carry that character in their master row: close, open, high
// and low, and an index of the traded value, all 100 on the first index
// date (the first member's first trading day on or after the base date).
//
// The member rule (which stocks make up which group, and which stocks keep
// a group from being built) walks the stock master without moving its
// cursor. The build reads the members' daily files, writes the group's
// daily file in one step and rebuilds its weekly and monthly files; it runs
// on a group worker's own TWebDmF (GrpSisuThread.h) and touches no widget.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "download/DownloadRecords.h"
#include "platform/DateTime.h"

class TClientDataSet;
class TWebDmF;

// Why a group cannot be built before any worker starts.
enum class TGrpFail { None, ZeroPrice, ShareCount, NoMembers };

struct TGrpMembers {
  QString Cd;       // the group code
  QString Nam;      // its name in the stock master
  QString Members;  // the group code, then each member code, comma separated
  QString Weights;  // "0", then each member's shares issued / 1,000, parallel to Members
  TGrpFail Fail = TGrpFail::None;
  QString FailedBy;  // the name of the stock that dropped the group
  // Members besides the group code.
  int MemberCount() const;
};

// The group codes of the stock master (not in the recycle bin, Dust "1"), each with
// its code alone and weight "0", in master order. Stop ends the walk early.
std::vector<TGrpMembers> FindGrpCodes(const TClientDataSet& Cds, const std::function<bool()>& Stop);
// Adds every stock of the master (not in the recycle bin) with group
// characters to the groups it belongs to, in list order. A stock whose
// last close or shares issued is not above 0 drops the first group it
// belongs to (ZeroPrice when the close is the reason, else ShareCount; its
// lists are emptied) and joins no further group. Groups left with no member
// are marked NoMembers. False when Stop ended the walk.
// With Skipped (a check of the members, not a build) such a stock drops no
// group: it is left out of every group and noted in Skipped as its code and
// the reason ("1005 (株価０)" or "1005 (発行済株数０)").
bool AddGrpMembers(const TClientDataSet& Cds, std::vector<TGrpMembers>& Groups, const std::function<bool()>& Stop,
                   QStringList* Skipped = nullptr);

// Rebuilds the group's index files from its members' daily files. BaseDt:
// the base date; Estimate: the volume estimate of an unfinished week or
// month. Cancelled is asked after each member and before the weekly and
// monthly rebuild; a cancel during the member loop, or no index date,
// leaves the group's files as they were (a missing daily file is created
// empty). Summary: Kind 4, Cd the group code; Ret the member count when the
// three files were built; Tm notes "Last" (a member's last date differs
// from the first usable member's) and "Rec" (its number of dates differs);
// ReadDt the last index date; the last-bar figures of the three files.
// Raises on a failure of the files; the summary is then empty.
void BuildGrpIndex(TWebDmF& Dm, const QString& Members, const QString& Weights, int BaseDt, bool Estimate,
                   const std::function<bool()>& Cancelled, TGetKB& Summary);

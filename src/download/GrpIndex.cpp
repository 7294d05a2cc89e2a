/*
 * Builds the price files of stock groups as if each group were a stock. FindGrpCodes picks the
 * group codes out of the master, AddGrpMembers then attaches the matching stocks, and
 * BuildGrpIndex turns one group's lists into an index weighted by issued shares, with daily,
 * weekly and monthly files. Members and Weights are parallel comma-separated lists: field 0 stands
 * for the group itself and stocks start at field 1. A group that cannot be computed carries a Fail
 * reason. The stop callbacks are polled between rows and between members.
 */
#include "download/GrpIndex.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <map>

#include "components/numbers/Dates.h"
#include "components/numbers/MoneyMath.h"
#include "components/numbers/NumberFormat.h"
#include "components/text/CsvFields.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/MarketLists.h"
#include "download/WebDm.h"
#include "platform/ClientDataSet.h"

namespace {

const QString kDay = QStringLiteral("d");

// Column indexes looked up once, because the scans below read cells by row and column across the
// whole master.
struct TMasterCols {
  int Cd, Nam, Grp, Dust, Hako, Ed;
  explicit TMasterCols(const TClientDataSet& cds)
      : Cd(cds.FieldByName(CdFieldName(TCdField::Cd))->Index()),
        Nam(cds.FieldByName(CdFieldName(TCdField::Nam))->Index()),
        Grp(cds.FieldByName(CdFieldName(TCdField::Grp))->Index()),
        Dust(cds.FieldByName(CdFieldName(TCdField::Dust))->Index()),
        Hako(cds.FieldByName(CdFieldName(TCdField::Hako))->Index()),
        Ed(cds.FieldByName(CdFieldName(TCdField::Ed))->Index()) {}
};

bool Stopped(const std::function<bool()>& stop) { return stop && stop(); }

// A row in the recycle bin ("1"); an empty mark counts as "0", as everywhere
// in the program.
bool InDust(const TClientDataSet& cds, int row, int field) {
  return cds.ValueAt(row, field).toString() == QLatin1String("1");
}

Currency MoneyAt(const TClientDataSet& cds, int row, int field) { return Currency(cds.ValueAt(row, field).toDouble()); }

// One member's daily bars by date.
struct TMemberBar {
  Currency St, Hi, Lo, Ed, Dk;
};

// Half away from zero to two decimals.
Currency Round2(Currency v) {
  const int64_t raw = v.Raw();
  const int64_t mag = (raw < 0 ? -raw : raw) + 50;
  const int64_t r = mag - mag % 100;
  return Currency::FromRaw(raw < 0 ? -r : r);
}

// The index sums of one date.
struct TGrpSums {
  // St, Hi and Lo hold weighted distances from the close, Ed the weighted close, and Dk close
  // times volume.
  Currency St, Hi, Lo, Ed, Dk;
};

void AddNote(QString& notes, const QString& note) {
  if (!notes.contains(note, Qt::CaseInsensitive)) notes += note;
}

}  // namespace

// One less than the fields, as field 0 is the group code: three fields mean two stocks.
int TGrpMembers::MemberCount() const { return Members.isEmpty() ? 0 : GetCsvCount(Members) - 1; }

std::vector<TGrpMembers> FindGrpCodes(const TClientDataSet& Cds, const std::function<bool()>& Stop) {
  std::vector<TGrpMembers> groups;
  if (!Cds.Active()) return groups;
  const TMasterCols c(Cds);
  for (int i = 0; i < Cds.RecordCount(); ++i) {
    if (Stopped(Stop)) break;
    const QString code = Cds.ValueAt(i, c.Cd).toString();
    if (GrpCodeToIndex(code) <= 0 || InDust(Cds, i, c.Dust)) continue;
    TGrpMembers g;
    g.Cd = code;
    g.Nam = Cds.ValueAt(i, c.Nam).toString();
    g.Members = code;
    g.Weights = QStringLiteral("0");
    groups.push_back(g);
  }
  return groups;
}

bool AddGrpMembers(const TClientDataSet& Cds, std::vector<TGrpMembers>& Groups, const std::function<bool()>& Stop,
                   QStringList* Skipped) {
  if (!Cds.Active()) return !Stopped(Stop);
  const TMasterCols c(Cds);
  bool complete = true;
  for (int i = 0; i < Cds.RecordCount(); ++i) {
    if (Stopped(Stop)) {
      complete = false;
      break;
    }
    const QString grp = Cds.ValueAt(i, c.Grp).toString();
    if (grp.isEmpty() || InDust(Cds, i, c.Dust)) continue;
    const QString code = Cds.ValueAt(i, c.Cd).toString();
    if (GrpCodeToIndex(code) > 0) continue;  // a group code is nobody's member
    // The weight is in thousands of shares: 2,500,000 issued shares become 2500, which keeps the
    // later price products a thousand times smaller.
    const Currency shares = MoneyAt(Cds, i, c.Hako) / Currency(1000);
    const Currency close = MoneyAt(Cds, i, c.Ed);
    for (TGrpMembers& g : Groups) {
      // An emptied list marks a group that has already failed, so later stocks cannot refill it.
      if (g.Members.isEmpty() || g.Cd.size() < 2) continue;
      // Group characters differ by case ("f" and "F" are two groups).
      if (!grp.contains(g.Cd.at(1))) continue;
      // Without a price or a share count a stock cannot be weighted. Given Skipped, it is listed
      // once and left out, and the group goes on; otherwise the group fails and records the
      // stock's name.
      if (close <= Currency() || shares <= Currency()) {
        if (Skipped) {
          *Skipped << QStringLiteral("%1 (%2)").arg(
              code, close <= Currency() ? QStringLiteral("株価０") : QStringLiteral("発行済株数０"));
          break;
        }
        g.Fail = close <= Currency() ? TGrpFail::ZeroPrice : TGrpFail::ShareCount;
        g.FailedBy = Cds.ValueAt(i, c.Nam).toString();
        g.Members.clear();
        g.Weights.clear();
        break;  // the stock joins no other group
      }
      g.Members += u',' + code;
      g.Weights += u',' + CurrToStr(shares);
    }
  }
  // Keeps a reason set earlier. This also runs after a stop, when NoMembers may only mean that the
  // scan had not reached the group's stocks.
  for (TGrpMembers& g : Groups)
    if (g.Fail == TGrpFail::None && g.MemberCount() <= 0) g.Fail = TGrpFail::NoMembers;
  return complete;
}

void BuildGrpIndex(TWebDmF& Dm, const QString& Members, const QString& Weights, int BaseDt, bool Estimate,
                   const std::function<bool()>& Cancelled, TGetKB& Summary) {
  const int memberCnt = GetCsvCount(Members) - 1;
  const QString groupCd = GetCsvField(Members, 0);
  InitGetKB(Summary, 4, groupCd);
  // The group's daily file must be usable before anything is built (a
  // damaged one is set aside, a missing one created empty).
  if (!Dm.MakeCds(groupCd, kDay, Dm.cdsTemp, false, true)) return;
  Dm.CloseCds(Dm.cdsTemp);

  std::vector<int> dates;  // ascending index dates
  std::map<int, TGrpSums> sums;
  int refLast = 0, refCnt = 0;
  TClientDataSet member;
  for (int j = 1; j <= memberCnt; ++j) {
    const QString code = GetCsvField(Members, j);
    const Currency w = GetCsvCurr(Weights, j);
    const QString file = GetCdFileName(code, kDay);
    if (!code.isEmpty() && w > Currency() && QFile::exists(file)) {
      // Read only: the binding is dropped without saving.
      member.SetFileName(file);
      member.Open();
      member.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
      const TPriceFileFields f(member);
      // Keyed by date, so of two rows with the same date the later one read counts.
      std::map<int, TMemberBar> bars;
      for (int i = 0; i < member.RecordCount(); ++i) {
        const auto at = [&](const TField* fld) { return Currency(member.ValueAt(i, fld->Index()).toDouble()); };
        bars[member.ValueAt(i, f.Dt->Index()).toInt()] = {at(f.St), at(f.Hi), at(f.Lo), at(f.Ed), at(f.Dk)};
      }
      member.SetFileName(QString());
      member.Close();
      const int lastMember = bars.empty() ? 0 : bars.rbegin()->first;
      // The first member sets the calendar: only its dates from BaseDt on become index dates.
      // Without its file no dates exist, no sums arise, and Ret stays 0.
      if (j == 1)
        for (auto it = bars.lower_bound(BaseDt); it != bars.end(); ++it) dates.push_back(it->first);
      int matched = 0;
      Currency prevEd;
      for (const int d : dates) {
        Currency s, h, l, e, v;
        const auto bar = bars.find(d);
        if (bar != bars.end()) {
          s = bar->second.St;
          h = bar->second.Hi;
          l = bar->second.Lo;
          e = bar->second.Ed;
          v = bar->second.Dk / Currency(1000);
          prevEd = e;
        } else {
          // A day the member lacks repeats its last matched close as a flat bar with no volume.
          // Before its first matched bar prevEd is still 0, and the test below skips the day.
          s = h = l = e = prevEd;
        }
        if (e <= Currency()) continue;
        TGrpSums& row = sums[d];
        row.St += (s - e) * w;
        row.Hi += (h - e) * w;
        row.Lo += (l - e) * w;
        row.Ed += e * w;
        // Turnover in thousands: the volume was divided by 1000 above, and no weight is applied.
        row.Dk += e * v;
        ++matched;
      }
      // The first member with matched days becomes the reference. Others ending on another date
      // add the note Last, those with another number of counted days Rec; neither stops the build.
      if (refLast == 0 || refCnt == 0) {
        refLast = lastMember;
        refCnt = matched;
      } else {
        if (lastMember != refLast) AddNote(Summary.Tm, QStringLiteral("Last"));
        if (matched != refCnt) AddNote(Summary.Tm, QStringLiteral("Rec"));
      }
    }
    if (Cancelled && Cancelled()) return;  // the group's files as they were
  }
  if (sums.empty()) {
    // InitGetKB clears Tm as well, so the notes are carried around the reset.
    const QString notes = Summary.Tm;
    InitGetKB(Summary, 4, groupCd);
    Summary.Tm = notes;
    return;
  }

  std::vector<TPriceRec> recs;
  recs.reserve(sums.size());
  Currency baseEd, baseDk;
  const Currency hundred(100);
  for (const auto& entry : sums) {
    const int d = entry.first;
    const TGrpSums& row = entry.second;
    Currency idxEd = hundred, idxDk = hundred;
    // The map runs in date order, so the first entry is the base day and scores 100. If its
    // weighted close is 5000, a later day with 5500 scores 110.
    if (recs.empty()) {
      baseEd = row.Ed;
      baseDk = row.Dk;
    } else {
      idxEd = hundred * DivCurrDef(row.Ed, baseEd, Currency());
      idxDk = hundred * DivCurrDef(row.Dk, baseDk, Currency());
    }
    // Turns a summed distance back into an index price. One stock with weight 50, open 102 and
    // close 100 gives row.St 100 and row.Ed 5000, so on the base day the open is (1 + 0.02) x 100
    // = 102.
    const auto level = [&](Currency dev) { return (Currency(1) + DivCurrDef(dev, row.Ed, Currency())) * idxEd; };
    TPriceRec r;
    r.Dt = d;
    r.St = Round2(level(row.St));
    r.Hi = Round2(level(row.Hi));
    r.Lo = Round2(level(row.Lo));
    r.Ed = Round2(idxEd);
    r.Dk = Round2(idxDk);
    // For an index these two fields repeat the base day's sums in every row.
    r.Uz = baseDk;
    r.Kz = baseEd;
    recs.push_back(r);
  }
  // Written in one step: a failure leaves the old file.
  WritePriceFile(GetCdFileName(groupCd, kDay), recs, false);
  // Leaving here keeps the daily file as written above, while the weekly and monthly files are
  // untouched and Ret is still 0.
  if (Cancelled && Cancelled()) return;

  TClientDataSet* d = Dm.cdsKabu;
  TClientDataSet* wk = Dm.cdsWeek;
  TClientDataSet* m = Dm.cdsMon;
  try {
    if (Dm.MakeCds(groupCd, kDay, d, true, true) && Dm.MakeCds(groupCd, QStringLiteral("w"), wk, true, true) &&
        Dm.MakeCds(groupCd, QStringLiteral("m"), m, true, true)) {
      // Takes the conversion's own figures and is dropped; Summary is filled from the finished
      // rows, which must be read before the datasets are closed.
      TGetKB conv;
      Dm.DayToWeekMon(true, 0, conv, Estimate);
      TWebDmF::GetLastBar(d, Summary.EdD, Summary.EdD0, Summary.DkD, Summary.DkD0, Summary.StD, Summary.HiD,
                          Summary.LoD);
      TWebDmF::GetLastBar(wk, Summary.EdW, Summary.EdW0, Summary.DkW, Summary.DkW0, Summary.StW, Summary.HiW,
                          Summary.LoW);
      TWebDmF::GetLastBar(m, Summary.EdM, Summary.EdM0, Summary.DkM, Summary.DkM0, Summary.StM, Summary.HiM,
                          Summary.LoM);
      const int lastDt = static_cast<int>(recs.back().Dt);
      // Closing stores the three files.
      d->Close();
      wk->Close();
      m->Close();
      // Set only after all three closes, so an earlier failure leaves Ret at 0. It counts the
      // listed members, including those whose file was missing.
      Summary.Ret = memberCnt;
      Summary.Up = Now();
      Summary.ReadDt = lastDt;
    }
  } catch (...) {
    // The datasets belong to Dm and outlive this call, so they are closed before the exception
    // goes on.
    for (TClientDataSet* ds : {d, wk, m}) Dm.CloseCds(ds);
    throw;
  }
  for (TClientDataSet* ds : {d, wk, m}) Dm.CloseCds(ds);
}
